// The figures of a solved capability: the engine's one figures entry, the chooser behind it,
// the records its families share, the re-solve budget and the figure texts.
//
//   figures_for          request JSON text -> JSON array text of Figure objects ("[]" at worst)
//   choose_figures       the domain hook's figures first, then at most four generic ones
//   push_figure          files one generic drawing as "velkr-{key}-{n}" / "{key}-live-{n}"
//   FigureBudget         solve cap, step allowance and the 250 ms clock of one call
//   records              AnswerEntry, EntryKey, FigureInputSpec, FigureContext, VariedInput
//   texts                short_value_text, values_text, entry_label, ... inputs_at_sample
//   readers              read_bool_assignments, formula_variables, parse_figure_number
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velk/answer.h"
#include "velk/input_value.h"
#include "velk/json.h"
#include "velk/model.h"

namespace velk {

// ---- records ---------------------------------------------------------------------------------

// One named value of a solved answer.
struct AnswerEntry {
  std::string name;
  std::string unit;  // may be empty, or "1" for a pure number
  std::string meaning;
  Json value;  // a complex number is an object with "re" and "im"
};

// A whole named value, or one element of a list-valued one.
struct EntryKey {
  std::string name;
  std::optional<std::size_t> index;

  friend bool operator==(const EntryKey&, const EntryKey&) = default;
};

// A declared input as the figures see it (the pack's InputSpec, or a relation's symbol).
struct FigureInputSpec {
  std::string symbol;
  std::string meaning;
  std::string type;  // "number", "integer", "boolean", "choice", "text", "vector", "matrix", "edges" ...
  std::optional<double> lower;
  std::optional<double> upper;
  std::string unit;  // SI unit text of its kind, empty when none
  std::vector<std::string> choices;
};

// The chooser's view of the solved capability, handed to every generic family.
struct FigureContext {
  std::string primary_name;
  std::vector<AnswerEntry> named_values;
  std::vector<EntryKey> targets;
  std::string answer_note;  // at most 64 characters
  std::vector<FigureInputSpec> declared_inputs;
  std::optional<std::string> text_output;
  NamedInputs given_inputs;
};

// A number inside a text input: the whole text and the byte range of the number.
struct SourceText {
  std::string text;
  std::size_t start = 0;
  std::size_t end = 0;
};

// One input, or one number inside an input, that a sweep may vary.
struct VariedInput {
  std::uint64_t kind = 0;  // 0 whole number or number in a text; 1 entry of a vector or matrix
  std::uint64_t entry_index = 0;
  std::optional<double> lower;
  std::optional<double> upper;
  std::optional<double> step;
  std::optional<std::uint64_t> columns;
  std::string name;
  std::string written_unit;
  std::string label;
  std::string unit;
  std::vector<double> all_entries;
  std::vector<EntryKey> outputs;
  std::optional<SourceText> source_text;
  std::optional<std::string> text_output;
  std::optional<std::vector<double>> samples;
  double value = 0.0;
  bool integer = false;
  bool symmetric = false;
  bool logarithmic = false;
  bool integer_walk = false;
};

// What a generic family draws: title, body for a 520 x 340 canvas, caption.
struct FigureDrawing {
  std::string title;
  std::string body;
  std::string caption;
};

// ---- re-solve budget -------------------------------------------------------------------------

// The per-thread solver step state. The solver of this system takes no counted steps, so the
// counter stays where it is and the flag is never set; the budget's arithmetic holds anyway.
struct SolverSteps {
  std::uint64_t counter = 0;
  std::uint64_t limit = UINT64_MAX;
  bool stop = false;
};
SolverSteps& solver_steps();

inline constexpr std::uint64_t kSolveCap = 400;
inline constexpr std::uint64_t kSolveCapWithoutClock = 120;
inline constexpr std::uint64_t kReferenceStepFloor = 2000;
inline constexpr std::int64_t kClockMicroseconds = 250000;

// One figures call's budget, fields in the documented order.
struct FigureBudget {
  std::optional<double> ms;
  std::optional<std::uint64_t> reference_steps;
  std::chrono::steady_clock::time_point start;
  const Model* model = nullptr;
  // Copies: a budget may outlive the request texts it was made from.
  std::string key;
  std::optional<std::string> target;
  // The key's capability, looked up once (procedures first): a figure solves it many times.
  // Used only while it still bears the key.
  const Procedure* procedure = nullptr;
  const Relation* relation = nullptr;
  std::uint64_t used = 0;
  std::uint64_t cap = kSolveCap;
  std::uint64_t limited_steps = 0;
  std::uint64_t limited_count = 0;
  std::uint64_t steps_used = 0;
  bool stopped = false;
  bool clock = true;
};

// cap = the budget held to 1..400 when given, else 400 with the clock and 120 without.
FigureBudget make_figure_budget(const Model& model, std::string_view key, const std::optional<std::string>& target,
                                std::optional<std::uint64_t> budget, std::optional<double> ms, bool clock);
// The step allowance once the reference steps are known.
std::uint64_t step_allowance(const FigureBudget& budget);
// How many re-solves may still start now.
std::uint64_t figure_budget(const FigureBudget& budget);
// Whether a re-solve would be allowed now (solve count, step allowance, clock).
bool resolve_allowed(const FigureBudget& budget);
// One counted solve with these inputs; the answer only when allowed and "SOLVED".
std::optional<AnswerRecord> resolve_with(FigureBudget& budget, const NamedInputs& inputs);

std::vector<AnswerEntry> answer_symbol_values(const Model& model, std::string_view key, const AnswerRecord& answer);
// The same for the budget's own capability.
std::vector<AnswerEntry> answer_symbol_values(const FigureBudget& budget, const AnswerRecord& answer);
std::optional<double> lookup_entry_value(const std::vector<AnswerEntry>& entries, const EntryKey& key);
std::optional<std::vector<double>> finite_numbers(const JsonArray& values);
// A JSON number whose text reads as a finite double.
std::optional<double> finite_number(const Json& value);

// ---- figure texts ----------------------------------------------------------------------------

std::optional<std::string> short_value_text(const Json& value);
std::optional<std::string> values_text(const AnswerEntry& entry);
std::string entry_label(const std::vector<AnswerEntry>& entries, const EntryKey& key);
std::string capitalize_first(std::string_view text);
std::string uncapitalize_first(std::string_view text);
std::string split_unit_suffix(std::string_view text);
std::vector<std::string> format_pairs(const std::vector<std::string>& labels,
                                      const std::vector<std::optional<double>>& values);
std::string bar_chart_of_values(const std::vector<std::string>& labels, const std::vector<std::optional<double>>& series,
                                std::optional<std::size_t> highlight, std::string_view x_title,
                                std::string_view y_title, std::string_view headline);
NamedInputs inputs_with(const NamedInputs& inputs, std::string_view name, std::string_view text);
// The inputs with the varied input set to x; an entry index outside its list changes nothing.
NamedInputs inputs_at_sample(const NamedInputs& inputs, const VariedInput& varied, double x);
// "{}[{}]" for an element key (1-based), else the name.
std::string entry_name(const EntryKey& key);

// ---- readers of input texts ------------------------------------------------------------------

struct BoolAssignment {
  std::string name;
  std::size_t start = 0;  // byte range of the truth word
  std::size_t end = 0;
};

struct FormulaOccurrence {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string name;
};

struct FormulaReading {
  std::vector<std::string> variables;  // distinct, byte order
  std::vector<FormulaOccurrence> occurrences;
};

struct FigureNumber {
  double value = 0.0;
  std::string unit;
};

std::optional<std::vector<BoolAssignment>> read_bool_assignments(std::string_view text);
std::optional<FormulaReading> formula_variables(std::string_view text);
std::optional<FigureNumber> parse_figure_number(std::string_view text);

// ---- the entry and the chooser ---------------------------------------------------------------

inline constexpr std::size_t kMaxRequestInputs = 64;
inline constexpr std::size_t kMaxGenericFigures = 4;
inline constexpr std::size_t kMaxDomainFigures = 4;

// A figures request as read: wrong-typed members take their defaults.
struct FigureRequest {
  std::string key;
  NamedInputs inputs;  // at most 64
  std::optional<std::string> target;
  std::optional<std::uint64_t> budget;  // an unsigned decimal integer only
  std::optional<double> ms;             // finite and above 0 only
  bool clock = true;
};
FigureRequest read_figure_request(const Json& request);

// A cached reference solve handed to the chooser.
struct CachedReference {
  AnswerRecord answer;
  std::uint64_t steps = 0;
};

std::vector<Figure> choose_figures(const Model& model, std::string_view key, const NamedInputs& inputs,
                                   const std::optional<std::string>& target, std::optional<std::uint64_t> budget,
                                   std::optional<double> ms, std::optional<CachedReference> reference, bool clock);

// Appends "velkr-{slug_key}-{n}" unless the drawing is absent or the list holds four figures.
void push_figure(std::string_view caption_tail, std::string_view slug_key, std::vector<Figure>& generic,
                 std::string_view kind, const std::optional<FigureDrawing>& drawing);

// The figure list as compact JSON: members slug, kind, title, svg, caption; "[]" when empty.
std::string figures_json(const std::vector<Figure>& figures);

// The engine's one figures entry; never fails ("[]").
std::string figures_for(const Model& model, std::string_view request);

}  // namespace velk
