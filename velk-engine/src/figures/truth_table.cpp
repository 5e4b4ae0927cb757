// The logic figure: every assignment of true and false to a few named variables, each row a
// re-solve of the capability. Two modes, by what the text inputs hold:
//
//   assignments   a text like "a=1, b=0": each row writes other truth words into that text
//   formulas      texts like "a and not b": each row writes 1/0 (or true/false) for the variables
//   drawing       a table up to four variables, a Karnaugh map for five or six
#include <algorithm>
#include <string>

#include "ask/words.h"
#include "figures/declared.h"
#include "velk/num.h"
#include "velk/figure_families.h"
#include "velk/figures.h"
#include "velk/text.h"

namespace velk {
namespace {

// Above this many variables the drawing switches from a table to a Karnaugh map, and the captions
// switch their wording with it.
constexpr std::size_t kMaxTableVariables = 4;
// Each variable doubles the rows, so six already means 64 of them, and a column can cost one solve
// per row.
constexpr std::size_t kMaxVariables = 6;
constexpr std::size_t kMaxFormulas = 3;
constexpr std::size_t kTruthTitleChars = 40;
constexpr std::size_t kFormulaTitleChars = 30;
constexpr std::size_t kAssignmentChars = 40;

struct TextInput {
  std::string name;
  std::string text;
};

struct FormulaInput {
  std::string name;
  std::string text;
  // Offsets into text, used in ascending order when values are substituted, so text must not be
  // changed once they are read.
  std::vector<FormulaOccurrence> occurrences;
};

using Bits = std::vector<bool>;

// ---- shared ----------------------------------------------------------------------------------

std::vector<TextInput> text_input_texts(const FigureContext& context) {
  std::vector<TextInput> texts;
  for (const auto& [name, value] : context.given_inputs) {
    const FigureInputSpec* spec = declared_for(context, name);
    // Inputs without a declaration, or declared as another type, cannot hold assignments or
    // formulas and are passed over.
    if (!spec || spec->type != "text") continue;
    if (std::optional<std::string> text = input_value_text(value)) texts.push_back({name, std::move(*text)});
  }
  return texts;
}

// The pointer refers into the given vector and is valid only while that vector lives unchanged. It
// is null when no entry has the name.
const AnswerEntry* first_named(const std::vector<AnswerEntry>& entries, std::string_view name) {
  for (const AnswerEntry& entry : entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// A boolean as 1 or 0, a finite number as itself.
std::optional<double> truth_value(const Json& value) {
  // Booleans and numbers end up on one scale, so answers can be compared with each other and
  // counted as nonzero.
  if (value.is_bool()) return value.as_bool() ? 1.0 : 0.0;
  return finite_number(value);
}

// The value named like the solved symbol when it qualifies, else the first that does.
const AnswerEntry* answer_symbol(const FigureContext& context, bool booleans_only) {
  // The formula figure asks for a real boolean, while the assignment figure also accepts a finite
  // number.
  const auto qualifies = [&](const AnswerEntry& e) { return booleans_only ? e.value.is_bool() : truth_value(e.value).has_value(); };
  if (const AnswerEntry* solved = first_named(context.named_values, context.primary_name); solved && qualifies(*solved)) {
    return solved;
  }
  for (const AnswerEntry& entry : context.named_values) {
    // Only the first entry of a name may qualify. solved_value later looks the symbol up by name
    // and would read that first entry, so choosing a later duplicate would compare different
    // values.
    if (first_named(context.named_values, entry.name) == &entry && qualifies(entry)) return &entry;
  }
  return nullptr;
}

// Re-solves with the changed inputs and reads one named value. No answer, a missing symbol and a
// value that is neither boolean nor finite number all come back as nullopt, which callers store as
// an empty cell.
std::optional<double> solved_value(FigureBudget& budget, const NamedInputs& inputs, const std::string& symbol) {
  const std::optional<AnswerRecord> answer = resolve_with(budget, inputs);
  if (!answer) return std::nullopt;
  const std::vector<AnswerEntry> entries = answer_symbol_values(budget, *answer);
  const AnswerEntry* entry = first_named(entries, symbol);
  return entry ? truth_value(entry->value) : std::nullopt;
}

Bits row_bits(std::size_t r, std::size_t n) {
  Bits bits;
  // The first variable is the highest bit, so rows count upward as in a written truth table: row 5
  // of three variables is 1, 0, 1. The given row and the ringed row are packed in the same order.
  for (std::size_t i = 0; i < n; ++i) bits.push_back((r >> (n - 1 - i)) & 1U);
  return bits;
}

bool variable_bit(std::string_view name, const std::vector<std::string>& variables, const Bits& bits) {
  const auto found = std::find(variables.begin(), variables.end(), name);
  // A name that is not in the list counts as false.
  return found != variables.end() && bits[static_cast<std::size_t>(found - variables.begin())];
}

std::string value_text(const std::optional<double>& v) { return v ? format_sig(*v, kFigureDigits) : std::string(); }

std::size_t nonzero_count(const std::vector<std::optional<double>>& values) {
  // Cells without an answer are not counted, so the total in a caption covers solved rows only.
  return static_cast<std::size_t>(std::count_if(values.begin(), values.end(), [](const auto& v) { return v && *v != 0.0; }));
}

std::string drawn_body(const std::vector<std::string>& variables, const std::vector<ValueColumn>& columns,
                       std::optional<std::size_t> ringed, std::string_view headline) {
  if (variables.size() <= kMaxTableVariables) return truth_table_svg(variables, columns, ringed, headline);
  // A map has room for one value per cell and shows the last column. Callers must therefore pass
  // at least one column and put the one to be mapped last.
  return karnaugh_map_svg(variables, columns.back().values, ringed, headline);
}

// ---- assignments -----------------------------------------------------------------------------

bool true_word(std::string_view word) {
  const std::string lower = lower_ascii(word);
  // Any other word counts as false.
  return lower == "true" || lower == "1" || lower == "t";
}

bool upper_letter(char c) { return c >= 'A' && c <= 'Z'; }

// The truth word for `bit` in the style of the word it replaces: digit, letter or word, and
// the same capitals.
std::string styled_word(std::string_view old, bool bit) {
  // Digits stay digits, so "1" turns into "0" and never into a word.
  if (old == "0" || old == "1") return bit ? "1" : "0";
  std::string word = old.size() == 1 ? (bit ? "t" : "f") : (bit ? "true" : "false");
  // Tested before the first letter alone, so "TRUE" becomes "FALSE" and "T" becomes "F", while
  // "True" falls through and becomes "False".
  if (std::all_of(old.begin(), old.end(), upper_letter)) {
    // Shifting by the distance between the cases is enough, as word holds only lower-case ASCII
    // letters here.
    for (char& c : word) c = static_cast<char>(c - 'a' + 'A');
    return word;
  }
  if (upper_letter(old.front())) word.front() = static_cast<char>(word.front() - 'a' + 'A');
  return word;
}

// Swaps only the truth words and copies everything between them, so separators and spacing stay as
// typed: "a=1, b=0" with bits 0, 1 becomes "a=0, b=1". The entries must be in ascending order and
// bits must hold one value for each.
std::string rewritten(const std::string& text, const std::vector<BoolAssignment>& entries, const Bits& bits) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out += text.substr(at, entries[i].start - at);
    out += styled_word(std::string_view(text).substr(entries[i].start, entries[i].end - entries[i].start), bits[i]);
    at = entries[i].end;
  }
  return out + text.substr(at);
}

// Solves one row per assignment, except the one the user entered, whose answer is already known.
// Returns nullopt when no value qualifies, the budget is too small or too few rows have an answer.
MaybeDrawing assignment_figure(FigureBudget& budget, const FigureContext& context, const TextInput& input,
                               const std::vector<BoolAssignment>& entries) {
  const AnswerEntry* symbol = answer_symbol(context, false);
  if (!symbol) return std::nullopt;
  std::vector<std::string> variables;
  for (const BoolAssignment& entry : entries) variables.push_back(entry.name);
  const std::size_t n = variables.size();
  const std::size_t rows = std::size_t{1} << n;
  // The entered row needs no solve, so three variables with eight rows need a budget of seven.
  // Checking first avoids spending solves on a table that could not be completed.
  if (figure_budget(budget) < rows - 1) return std::nullopt;
  std::size_t given = 0;
  for (const BoolAssignment& entry : entries) {
    // Packs the entered words with the first as the highest bit, to match row_bits: "a=1, b=0"
    // gives row 2.
    given = given * 2 + (true_word(std::string_view(input.text).substr(entry.start, entry.end - entry.start)) ? 1 : 0);
  }
  const std::optional<double> reference = truth_value(symbol->value);
  ValueColumn column{symbol->name, {}};
  for (std::size_t r = 0; r < rows; ++r) {
    if (r == given) {
      column.values.push_back(reference);
      continue;
    }
    const std::string text = rewritten(input.text, entries, row_bits(r, n));
    // A row that fails to solve leaves an empty cell and the table goes on.
    column.values.push_back(solved_value(budget, inputs_with(context.given_inputs, input.name, text), symbol->name));
  }
  // The entered row already supplies one value, so at least one re-solve must have succeeded; a
  // single value would show no dependence on the variables.
  if (std::count_if(column.values.begin(), column.values.end(), [](const auto& v) { return v.has_value(); }) < 2) {
    return std::nullopt;
  }
  const bool map = n > kMaxTableVariables;
  const std::string label = input_text_by_name(context.named_values, symbol->name);
  FigureDrawing drawing;
  drawing.body = drawn_body(variables, {column}, given, context.answer_note);
  drawing.title = "Truth table: " + symbol->name + " for every value of " + truncate_chars(join(variables, ", "), kTruthTitleChars);
  // The label may end in a bracketed unit, which would interrupt the sentence, so it is cut off
  // first.
  drawing.caption = capitalize_first(split_unit_suffix(label)) + " for each of the " + std::to_string(rows) +
                    " assignments of 0 and 1 to " + join(variables, ", ") +
                    (map ? " (cells ordered as a Karnaugh map)" : "") + ", each computed with that assignment as " +
                    input.name + " and your other inputs as entered; " + std::to_string(nonzero_count(column.values)) +
                    " of " + std::to_string(rows) + " give a nonzero value. " + (map ? "Ringed cell" : "Ringed row") +
                    ": your " + input.name + " (" + truncate_chars(input.text, kAssignmentChars) + ") gives " +
                    symbol->name + " = " + value_text(reference) + ".";
  return drawing;
}

// ---- formulas --------------------------------------------------------------------------------

std::vector<FormulaInput> formula_inputs(const std::vector<TextInput>& texts) {
  // Keeps the first three texts that can be read as formulas, in input order. A text that cannot
  // be read is skipped and does not use up a place.
  std::vector<FormulaInput> formulas;
  for (const TextInput& text : texts) {
    if (formulas.size() == kMaxFormulas) break;
    if (std::optional<FormulaReading> reading = formula_variables(text.text)) {
      formulas.push_back({text.name, text.text, std::move(reading->occurrences)});
    }
  }
  return formulas;
}

// Gives every formula the same constant text in place of its whole content; formula_figure uses
// this to learn how the capability answers when all formulas are true.
NamedInputs replace_formula_inputs(const NamedInputs& inputs, const std::vector<FormulaInput>& formulas,
                                   std::string_view text) {
  NamedInputs out = inputs;
  for (const FormulaInput& formula : formulas) out = inputs_with(out, formula.name, text);
  return out;
}

// Replaces each occurrence of a variable by its value in this row and leaves operators and spacing
// alone: "a and not b" with a = 1 and b = 0 becomes "1 and not 0".
std::string substitute_variables(const FormulaInput& formula, std::string_view true_text, std::string_view false_text,
                                 const std::vector<std::string>& variables, const Bits& bits) {
  std::string out;
  std::size_t at = 0;
  for (const FormulaOccurrence& occurrence : formula.occurrences) {
    out += formula.text.substr(at, occurrence.start - at);
    out += variable_bit(occurrence.name, variables, bits) ? true_text : false_text;
    at = occurrence.end;
  }
  return out + formula.text.substr(at);
}

// The row a named value of the answer assigns: an object of 1 to n truth members, every
// member a variable.
std::optional<std::pair<std::string, std::size_t>> ringed_row(const FigureContext& context,
                                                              const std::vector<std::string>& variables) {
  // The first object that fits wins. Variables it does not mention count as 0: with a, b, c, an
  // object setting a and c to true gives row 4 + 1 = 5.
  for (const AnswerEntry& entry : context.named_values) {
    // An empty object would pass the member check without a single test and ring row 0, so it is
    // ruled out here.
    if (!entry.value.is_object() || entry.value.size() < 1 || entry.value.size() > variables.size()) continue;
    std::size_t row = 0;
    bool fits = true;
    for (const JsonMember& member : entry.value.as_object()) {
      const auto found = std::find(variables.begin(), variables.end(), member.key);
      const std::optional<double> v = truth_value(member.value);
      // One unknown member or one value without a truth reading rejects the whole object, as it is
      // then not an assignment to these variables.
      if (found == variables.end() || !v) {
        fits = false;
        break;
      }
      if (*v != 0.0) row |= std::size_t{1} << (variables.size() - 1 - static_cast<std::size_t>(found - variables.begin()));
    }
    if (fits) return std::pair{entry.name, row};
  }
  return std::nullopt;
}

// One column with two solved rows is enough to keep the figure; it is dropped only if no column
// has that many.
bool columns_too_sparse(const std::vector<ValueColumn>& columns) {
  return std::none_of(columns.begin(), columns.end(), [](const ValueColumn& c) {
    return std::count_if(c.values.begin(), c.values.end(), [](const auto& v) { return v.has_value(); }) >= 2;
  });
}

std::string formula_caption(const std::vector<std::string>& variables, const std::vector<std::string>& names,
                            const std::vector<ValueColumn>& columns, const AnswerEntry& symbol,
                            const FigureContext& context, const std::optional<std::pair<std::string, std::size_t>>& ring) {
  const std::size_t rows = std::size_t{1} << variables.size();
  const bool map = variables.size() > kMaxTableVariables;
  // The count is taken from the last column, which is also the one a map shows.
  const std::string count = std::to_string(nonzero_count(columns.back().values));
  std::vector<std::string> others;
  for (const ValueColumn& column : columns) {
    if (column.name != symbol.name) others.push_back(column.name);
  }
  std::string caption = "Every assignment of true (1) and false (0) to " + join(variables, ", ") + " (" +
                        std::to_string(rows) + " " + (map ? "cells, ordered as a Karnaugh map" : "rows") +
                        "), each computed with the variables of " + join(names, " and ") + " replaced by those values. ";
  // A lone formula column with no answer column beside it: the sentence then speaks of the
  // formula's value and not of the answer.
  if (others.size() == 1 && columns.back().name != symbol.name) {
    caption += "Column " + others.front() + ": the formula's value in that row; " + count + " of " + std::to_string(rows) +
               " rows make it true.";
  } else {
    // On a map the formula columns are not drawn, so the caption leaves them out.
    if (!others.empty() && !map) caption += "Columns " + join(others, ", ") + ": each formula's value in that row; ";
    caption += "column " + symbol.name + " (" + uncapitalize_first(input_text_by_name(context.named_values, symbol.name)) +
               "): the answer for that row's values alone; " + count + " of " + std::to_string(rows) + " rows give true.";
  }
  if (ring) {
    std::vector<std::string> pairs;
    // Unpacks the ringed row with the same bit order used to fill the table, so the pairs in the
    // caption match the ringed place.
    const Bits bits = row_bits(ring->second, variables.size());
    for (std::size_t i = 0; i < variables.size(); ++i) pairs.push_back(variables[i] + " = " + (bits[i] ? "1" : "0"));
    caption += " Ringed: " + ring->first + " (" + join(pairs, ", ") + ").";
  }
  return caption;
}

// First learns the answer with all formulas true, then finds which formulas affect it on their
// own, then fills a column for each of those and usually one for the answer. The capability itself
// does the evaluating; no formula is computed here. Each solve draws on the same budget, so the
// order of the phases matters.
MaybeDrawing formula_figure(FigureBudget& budget, const FigureContext& context, const std::vector<TextInput>& texts) {
  const AnswerEntry* symbol = answer_symbol(context, true);
  if (!symbol) return std::nullopt;
  const std::vector<FormulaInput> formulas = formula_inputs(texts);
  if (formulas.empty()) return std::nullopt;
  std::vector<std::string> variables;
  for (const FormulaInput& formula : formulas) {
    for (const FormulaOccurrence& occurrence : formula.occurrences) variables.push_back(occurrence.name);
  }
  // unique removes only neighbouring repeats, so the names must be sorted first. The sorted order
  // also fixes the columns and the bit positions of the rows.
  std::sort(variables.begin(), variables.end());
  variables.erase(std::unique(variables.begin(), variables.end()), variables.end());
  if (variables.size() > kMaxVariables) return std::nullopt;
  const std::size_t n = variables.size();
  const std::size_t rows = std::size_t{1} << n;
  // The least that makes a figure is the reference solve plus one full column: five solves for two
  // variables.
  if (figure_budget(budget) < rows + 1) return std::nullopt;
  std::string true_text = "1";
  std::string false_text = "0";
  // Doubles as a test of spelling: if the capability gives no value for "1", the words true and
  // false are tried, and the spelling that worked is used for every row.
  std::optional<double> reference = solved_value(budget, replace_formula_inputs(context.given_inputs, formulas, "1"), symbol->name);
  if (!reference) {
    true_text = "true";
    false_text = "false";
    reference = solved_value(budget, replace_formula_inputs(context.given_inputs, formulas, "true"), symbol->name);
    if (!reference) return std::nullopt;
  }
  // Holding all formulas true lets the loops below change one at a time, so a different answer can
  // only come from that formula.
  const NamedInputs base = replace_formula_inputs(context.given_inputs, formulas, true_text);
  std::vector<const FormulaInput*> relevant;
  for (const FormulaInput& formula : formulas) {
    const std::uint64_t b = figure_budget(budget);
    // The budget is unsigned, so taking one from zero would wrap to a huge number. The one set
    // aside is the probe below.
    const std::uint64_t left = b == 0 ? 0 : b - 1;
    // Leaves room for the columns already accepted, this one and the answer column. With four
    // rows, the first formula needs eight solves after its probe, so a budget below nine skips it.
    if ((relevant.size() + 2) * rows > left) continue;
    const std::optional<double> v = solved_value(budget, inputs_with(base, formula.name, false_text), symbol->name);
    // If switching a formula to false does not change the answer, its truth cannot be read from
    // the answer, and it gets no column. The stored pointers rely on formulas not changing from
    // here on.
    if (v && *v != *reference) relevant.push_back(&formula);
  }
  std::vector<ValueColumn> columns;
  for (const FormulaInput* formula : relevant) {
    ValueColumn& column = columns.emplace_back(ValueColumn{formula->name, {}});
    for (std::size_t r = 0; r < rows; ++r) {
      const std::string text = substitute_variables(*formula, true_text, false_text, variables, row_bits(r, n));
      const std::optional<double> v = solved_value(budget, inputs_with(base, formula->name, text), symbol->name);
      // The other formulas are held true, so an answer equal to the reference means this formula
      // is true in the row, and a different one means it is false. If the reference is 1 and the
      // row answers 0, the cell is 0.
      column.values.push_back(v ? std::optional<double>(*v == *reference ? 1.0 : 0.0) : std::nullopt);
    }
  }
  // With one formula that has its own column, an answer column would repeat exactly the same
  // solves. In every other case the answer is added last, where the map and the caption look for
  // it; this also keeps columns from being empty when no formula was relevant.
  if (!(formulas.size() == 1 && columns.size() == 1)) {
    ValueColumn& column = columns.emplace_back(ValueColumn{symbol->name, {}});
    for (std::size_t r = 0; r < rows; ++r) {
      // Starts from the inputs as entered and puts the same row into all formulas, so this column
      // shows their joint effect.
      NamedInputs inputs = context.given_inputs;
      for (const FormulaInput& formula : formulas) {
        inputs = inputs_with(inputs, formula.name, substitute_variables(formula, true_text, false_text, variables, row_bits(r, n)));
      }
      column.values.push_back(solved_value(budget, inputs, symbol->name));
    }
  }
  if (columns_too_sparse(columns)) return std::nullopt;
  const auto ring = ringed_row(context, variables);
  std::vector<std::string> names;
  for (const FormulaInput& formula : formulas) names.push_back(formula.name);
  FigureDrawing drawing;
  // No ring is drawn when the answer names no assignment to these variables.
  drawing.body = drawn_body(variables, columns, ring ? std::optional(ring->second) : std::nullopt, context.answer_note);
  drawing.title = "Truth table of " + truncate_chars(join(names, " and "), kFormulaTitleChars) + " over " +
                  truncate_chars(join(variables, ", "), kFormulaTitleChars);
  drawing.caption = formula_caption(variables, names, columns, *symbol, context, ring);
  return drawing;
}

}  // namespace

MaybeDrawing truth_table_figure(FigureBudget& budget, const FigureContext& context) {
  const std::vector<TextInput> texts = text_input_texts(context);
  if (texts.empty()) return std::nullopt;
  for (const TextInput& text : texts) {
    // Assignments go first, and the first text that reads as such decides the figure. If its
    // drawing comes back empty, the formula mode is not tried.
    if (const auto entries = read_bool_assignments(text.text)) return assignment_figure(budget, context, text, *entries);
  }
  return formula_figure(budget, context, texts);
}

}  // namespace velk
