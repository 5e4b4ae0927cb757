// The figure chooser: one reference solve, the domain hook's figures first (at most four),
// then the generic families in a fixed order (at most four), all under one re-solve budget.
//
//   context     targets, text output, answer note and declared inputs of the FigureContext
//   choose      the steps in order: budget, reference, hook, sweeps, families, fallbacks
#include <algorithm>
#include <cmath>
#include <string>

#include "velk/figkit.h"
#include "velk/figure_families.h"
#include "velk/figures.h"
#include "velk/text.h"

namespace velk {
namespace {

// Decides which figures accompany a solved answer. choose_figures obtains the reference answer,
// derives a FigureContext from it, lets the domain hook draw, and passes the context and the list
// of varied inputs to generic_figures. That function tries the families from the most to the least
// specific to the inputs, and its later stages depend on how many figures the generic list already
// holds. The families that solve again draw on one FigureBudget, so changing their order also
// changes how much is left for those behind.
constexpr std::size_t kMaxTargets = 3;
constexpr double kTargetRatio = 30.0;
constexpr std::size_t kListTargetMax = 6;
constexpr std::size_t kListTargetsTaken = 4;
constexpr std::size_t kNoteChars = 64;
constexpr std::size_t kNoteFirstBelow = 61;
constexpr std::size_t kNoteShortMax = 34;
constexpr std::size_t kNoteJoinedMax = 55;
constexpr std::size_t kSlotsPushed = 2;
constexpr std::uint64_t kReferenceStepsMin = 2000;

// Prefers single numbers to lists. The primary entry leads when it is a finite number, otherwise
// the first numeric one does, and more are added if they can share its axis. Without a single
// number, the first list of 1 to 6 finite numbers is used, the primary entry being looked at
// first, and up to 4 of its elements become indexed targets.
std::vector<EntryKey> choose_targets(const std::vector<AnswerEntry>& values, const std::string& primary) {
  std::vector<const AnswerEntry*> numeric;
  for (const AnswerEntry& entry : values) {
    if (finite_number(entry.value)) numeric.push_back(&entry);
  }
  std::vector<EntryKey> targets;
  if (!numeric.empty()) {
    const auto named = std::find_if(numeric.begin(), numeric.end(), [&](const AnswerEntry* e) { return e->name == primary; });
    const AnswerEntry* head = named != numeric.end() ? *named : numeric.front();
    targets.push_back({head->name, std::nullopt});
    // Equal plain units do not show that two numbers measure the same thing, so a head without a
    // real unit stays alone.
    if (plain_unit(head->unit)) return targets;
    const double a = std::fabs(*finite_number(head->value));
    for (const AnswerEntry* other : numeric) {
      if (targets.size() >= kMaxTargets) break;
      if (other == head || other->unit != head->unit) continue;
      const double b = std::fabs(*finite_number(other->value));
      // Values must be within a factor of 30 to be readable together: beside 10, a value of 250 is
      // taken and 400 is not. The test for positive sizes comes first and keeps zero out of the
      // division.
      if (a > 0 && b > 0 && std::max(a, b) / std::min(a, b) <= kTargetRatio) targets.push_back({other->name, std::nullopt});
    }
    return targets;
  }
  std::vector<const AnswerEntry*> ordered;
  for (const AnswerEntry& entry : values) {
    if (entry.name == primary) ordered.push_back(&entry);
  }
  for (const AnswerEntry& entry : values) {
    if (entry.name != primary) ordered.push_back(&entry);
  }
  for (const AnswerEntry* entry : ordered) {
    if (!entry->value.is_array() || entry->value.size() < 1 || entry->value.size() > kListTargetMax) continue;
    const std::optional<std::vector<double>> numbers = finite_numbers(entry->value.as_array());
    if (!numbers) continue;
    for (std::size_t i = 0; i < std::min(numbers->size(), kListTargetsTaken); ++i) targets.push_back({entry->name, i});
    break;
  }
  return targets;
}

std::optional<std::string> choose_text_output(const std::vector<AnswerEntry>& values) {
  for (const AnswerEntry& entry : values) {
    // The second test matches "form" anywhere in the name, so an output called "transform" is
    // passed over as well.
    if (entry.name.ends_with("_exact") || entry.name.find("form") != std::string::npos) continue;
    if (short_value_text(entry.value)) return entry.name;
  }
  return std::nullopt;
}

// Picks a head entry in three tries: the primary one if it has a text, then the first target if it
// is not a list element, then the first entry. A second entry is joined to it where there is room.
std::string answer_note(const std::vector<AnswerEntry>& values, const std::string& primary,
                        const std::vector<EntryKey>& targets) {
  if (values.empty()) return {};
  const AnswerEntry* head = nullptr;
  for (const AnswerEntry& entry : values) {
    if (entry.name == primary && values_text(entry)) {
      head = &entry;
      break;
    }
  }
  if (!head && !targets.empty() && !targets.front().index) {
    for (const AnswerEntry& entry : values) {
      if (entry.name == targets.front().name) {
        head = &entry;
        break;
      }
    }
  }
  if (!head) head = &values.front();
  std::string note = values_text(*head).value_or("");
  const std::size_t note_chars = code_point_count(note);
  const AnswerEntry* numeric_other = nullptr;
  if (!finite_number(head->value)) {
    // A head that is not a number gets the first numeric entry beside it, so that the note shows a
    // figure too.
    for (const AnswerEntry& entry : values) {
      if (entry.name != head->name && finite_number(entry.value)) {
        numeric_other = &entry;
        break;
      }
    }
  }
  if (numeric_other) {
    const std::string other = *values_text(*numeric_other);
    // Texts of together at most 60 characters make 63 with the separator and fit the limit of 64.
    // Longer ones put the number first, so that truncation cuts the end of the text instead of the
    // number.
    const bool note_first = note_chars + code_point_count(other) < kNoteFirstBelow;
    note = note_first ? note + ";  " + other : other + ";  " + note;
  } else if (note_chars <= kNoteShortMax) {
    for (const AnswerEntry& entry : values) {
      if (entry.name == head->name) continue;
      const std::optional<std::string> other = values_text(entry);
      if (!other) continue;
      // 30 and 25 characters are joined, 30 and 26 are not. The loop ends at the first entry with
      // a text even if it does not fit, so no later, shorter one takes its place.
      if (note_chars + code_point_count(*other) <= kNoteJoinedMax) note += ";  " + *other;
      break;
    }
  }
  return truncate_chars(note, kNoteChars);
}

// Brings both kinds of capability into one form. An unknown key gives an empty list.
std::vector<FigureInputSpec> declared_inputs(const Pack& pack, std::string_view key) {
  std::vector<FigureInputSpec> specs;
  if (const Procedure* procedure = pack.procedure(key)) {
    for (const InputSpec& input : procedure->inputs) {
      FigureInputSpec& spec = specs.emplace_back();
      spec.symbol = input.symbol;
      spec.meaning = input.meaning;
      spec.type = input.type.empty() ? "number" : input.type;
      if (input.min) spec.lower = input.min->value;
      if (input.max) spec.upper = input.max->value;
      spec.unit = unit_of_kind(pack, input.kind);
      // A boolean declares no options of its own, so it gets two here; this lets
      // choice_bars_figure treat it like any other choice.
      spec.choices = spec.type == "boolean" ? std::vector<std::string>{"true", "false"} : input.choices;
    }
  } else if (const Relation* relation = pack.relation(key)) {
    for (const SymbolSpec& symbol : relation->symbols) {
      FigureInputSpec& spec = specs.emplace_back();
      spec.symbol = symbol.name;
      spec.meaning = symbol.desc;
      spec.type = "number";
      // Both signs give the same lower bound of 0, so a reader of the spec cannot tell whether
      // zero itself is allowed.
      if (symbol.sign == "positive" || symbol.sign == "nonnegative") spec.lower = 0.0;
      spec.unit = unit_of_kind(pack, symbol.kind);
    }
  }
  return specs;
}

std::vector<Figure> domain_figures(const Model& model, std::string_view key, const NamedInputs& inputs,
                                   const AnswerRecord& reference, const std::optional<std::string>& target) {
  std::vector<Figure> kept;
  if (!model.figure_hook) return kept;
  SolvedCapability solved{&model, std::string(key), inputs, reference, target, 0, kSolveCap};
  for (Figure& figure : model.figure_hook(solved)) {
    // A figure with a non-finite number in its markup is dropped before counting, so it does not
    // take the place of a good one.
    if (has_non_finite_text(figure.svg)) continue;
    kept.push_back(std::move(figure));
    if (kept.size() == kMaxDomainFigures) break;
  }
  return kept;
}

std::string sweep_kind(const VariedInput& varied) { return varied.kind == 0 ? "curve" : "sensitivity"; }

// Points of the later sweeps; below 5 there is no later sweep.
std::uint64_t later_sweep_points(const FigureBudget& budget) {
  const std::uint64_t b = figure_budget(budget);
  // Takes 60% of what is left, but up to 9 points when that is more: 20 solves give 12 points, 10
  // give 9, and 4 give 4, which the callers refuse.
  return std::max<std::uint64_t>(std::min<std::uint64_t>(b, 9), b * 6 / 10);
}

// Steps 14 to 22 over the generic list; returns early where the order says "go to the end".
void generic_figures(FigureBudget& budget, const FigureContext& context, std::vector<VariedInput>& varied,
                     const std::string& tail, const std::string& slug_key, bool any_domain,
                     std::vector<Figure>& generic) {
  auto push = [&](std::string_view kind, const MaybeDrawing& drawing) {
    push_figure(tail, slug_key, generic, kind, drawing);
  };
  bool first_drawn = false;
  if (!resolve_allowed(budget)) {
    // Without a solve left the list is emptied, which also switches off the later sweeps and the
    // decision grid below, as they test its size.
    varied.clear();
  } else if (!varied.empty()) {
    const std::uint64_t b = figure_budget(budget);
    // The first sweep gets 40% of the budget, at least 9 points where available and at most 41, so
    // that the families behind it can still solve: 60 solves give 24 points, 20 give 9 and 200
    // give 41.
    const std::uint64_t points = std::min<std::uint64_t>(std::max<std::uint64_t>(std::min<std::uint64_t>(b, 9), b * 4 / 10), 41);
    const MaybeDrawing sweep = sweep_figure(budget, context, varied[0], points);
    first_drawn = sweep.has_value();
    push(sweep_kind(varied[0]), sweep);
  }
  push("bars", choice_bars_figure(budget, context));
  push("truth", truth_table_figure(budget, context));
  for (const MaybeDrawing& drawing : genotype_figure(budget, context)) {
    if (!drawing) break;
    push("punnett", drawing);
  }
  // All seven drawings are built here, in this order, before any is pushed. Those that take the
  // budget can therefore spend solves even when two earlier slots are filled and their result is
  // dropped.
  const std::vector<std::pair<const char*, MaybeDrawing>> slots{
      {"graph", network_figure(context)},
      {"points", plane_figure(context)},
      {"complex", complex_roots_figure(budget, context, varied)},
      {"series", entries_figure(context)},
      {"matrix", matrix_cells_figure(context)},
      {"bars", answer_sentence(context, 2)},
      {"series", letter_shift_figure(budget, context)},
  };
  std::size_t pushed = 0;
  for (const auto& [kind, drawing] : slots) {
    if (!drawing || pushed == kSlotsPushed) continue;
    push(kind, drawing);
    ++pushed;
  }
  // The grid needs two varied inputs of kind 0 without a source text, and a text output to show
  // over them.
  if (varied.size() >= 2 && varied[0].kind == 0 && varied[1].kind == 0 && !varied[0].source_text &&
      !varied[1].source_text && varied[0].text_output) {
    push("decision", grid_sweep_figure(budget, context, varied[0], varied[1]));
  }
  // After a drawn first sweep the next input is taken. If it gave nothing, d is 0 and the same
  // input is tried again, now with the point count of this stage.
  const std::size_t d = first_drawn ? 1 : 0;
  if (varied.size() > d) {
    if (generic.size() >= 3) return;
    std::uint64_t n = later_sweep_points(budget);
    if (n >= 5) {
      const MaybeDrawing second = sweep_figure(budget, context, varied[d], std::min<std::uint64_t>(n, 29));
      push(sweep_kind(varied[d]), second);
      if (!second && varied.size() > d + 1) {
        if (generic.size() > 2) return;
        // Computed again, because the second sweep may have used solves even though it drew
        // nothing.
        n = later_sweep_points(budget);
        if (n >= 5) {
          const MaybeDrawing third = sweep_figure(budget, context, varied[d + 1], std::min<std::uint64_t>(n, 29));
          push(sweep_kind(varied[d + 1]), third);
        }
      }
    }
  }
  if (generic.size() >= 2) return;
  // An indexed target is an element of a list, for which this figure is not asked.
  if (!context.targets.empty() && !context.targets.front().index) push("series", prefix_figure(budget, context));
  if (generic.size() >= 2) return;
  push("bars", values_figure(context, 2));
  // The last two attempts are for an answer that has no figure at all, so a domain figure is
  // enough to skip them.
  if (!generic.empty() || any_domain) return;
  push("bars", answer_sentence(context, 1));
  if (!generic.empty()) return;
  push("bars", values_figure(context, 1));
}

}  // namespace

std::vector<Figure> choose_figures(const Model& model, std::string_view key, const NamedInputs& inputs,
                                   const std::optional<std::string>& target, std::optional<std::uint64_t> budget_cap,
                                   std::optional<double> ms, std::optional<CachedReference> reference, bool clock) {
  FigureBudget budget = make_figure_budget(model, key, target, budget_cap, ms, clock);
  std::optional<AnswerRecord> answer;
  if (reference && reference->answer.outcome == "SOLVED") {
    // A cached reference saves a solve and is not counted in budget.used. Setting reference_steps
    // here makes the next resolve_with run under a step limit instead of treating its solve as the
    // reference; the minimum of 2000 keeps that limit from becoming too small.
    budget.reference_steps = std::max(reference->steps, kReferenceStepsMin);
    answer = std::move(reference->answer);
  } else {
    // Also reached when a cached answer is not SOLVED. This solve takes one from the count, and
    // its failure means no figures.
    answer = resolve_with(budget, inputs);
  }
  if (!answer) return {};

  FigureContext context;
  context.named_values = answer_symbol_values(model, key, *answer);
  if (context.named_values.empty()) return {};
  if (const Procedure* procedure = model.pack.procedure(key)) {
    context.primary_name = procedure->primary;
  } else {
    context.primary_name = answer->target.value_or("");
  }
  // Targets come before the note, since answer_note falls back on the first target, and both need
  // named_values and primary_name.
  context.targets = choose_targets(context.named_values, context.primary_name);
  context.text_output = choose_text_output(context.named_values);
  context.answer_note = answer_note(context.named_values, context.primary_name, context.targets);
  context.declared_inputs = declared_inputs(model.pack, key);
  context.given_inputs = inputs;
  std::string slug_key(key);
  std::replace(slug_key.begin(), slug_key.end(), '_', '-');

  std::vector<Figure> figures = domain_figures(model, key, inputs, *answer, target);
  // Just the clock starts again; the solves and steps already used stay booked.
  budget.start = std::chrono::steady_clock::now();  // the generic figures get their own 250 ms
  const std::string tail = summarize_values(inputs);
  std::vector<VariedInput> varied = choose_varied_inputs(budget, context);
  std::vector<Figure> generic;
  // The domain list is told apart by whether it is empty, and is put before the generic figures in
  // the result.
  generic_figures(budget, context, varied, tail, slug_key, !figures.empty(), generic);
  for (Figure& figure : generic) figures.push_back(std::move(figure));
  return figures;
}

}  // namespace velk
