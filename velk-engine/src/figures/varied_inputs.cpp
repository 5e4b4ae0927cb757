// Which inputs are worth sweeping: candidates from the given inputs (whole numbers, numbers in
// texts, vector entries, matrix cells), numbers that name graph nodes dropped, then a few trial
// re-solves per candidate measure how much the answer moves and how best to sweep it.
//
//   candidates   by declared type, in three lists
//   probing      probe groups, watched values, scores
#include <algorithm>
#include <cmath>
#include <string>

#include "coerce/coerce.h"
#include "figures/declared.h"
#include "velk/figkit.h"
#include "velk/figure_families.h"
#include "velk/figures.h"

namespace velk {
namespace {

constexpr std::size_t kMaxTextBytes = 400;
constexpr std::size_t kMaxTextNumbers = 2;
constexpr std::size_t kMaxDigitRun = 6;
constexpr std::size_t kTextLabelChars = 24;
constexpr std::size_t kMaxVector = 64;
constexpr std::size_t kMaxCells = 400;
constexpr std::size_t kMaxCandidates = 10;
constexpr std::size_t kMaxFirstForSecond = 9;
constexpr std::size_t kMaxWatched = 12;
constexpr std::size_t kMaxTracked = 4;
constexpr std::size_t kMaxTrialPoints = 14;
constexpr std::size_t kWalkSolved = 8;
constexpr int kWalkReach = 40;
constexpr std::uint64_t kMinProbeBudget = 3;
constexpr std::uint64_t kLowBudget = 9;
constexpr double kMaxInteger = 1e15;
// Smallest relative change that counts as movement; anything at or below it is treated as rounding
// noise.
constexpr double kMoved = 1e-9;
constexpr double kLogSampleFractions[] = {0.5, 0.25, 0.75, 0.125, 0.375, 0.0625, 0.875, 0.03125};

enum class ProbeClass { plain, symmetric, logarithmic, walk };

// A set of trial points together with the way of sweeping they stand for. If the points move the
// answer, `step` and `kind` are carried over to the input.
struct ProbeGroup {
  std::optional<double> step;
  std::vector<double> points;
  ProbeClass kind = ProbeClass::plain;
};

VariedInput base_candidate(const std::string& name, double value) {
  VariedInput varied;
  varied.name = name;
  varied.value = value;
  return varied;
}

std::string label_of(const FigureInputSpec& spec) { return spec.meaning.empty() ? spec.symbol : spec.meaning; }

// Gives nothing when the input has no text or the text is not a number. A declared integer must
// also be whole, at most 1e15 in size and written without a unit, so "12.5" is refused there.
std::optional<VariedInput> number_candidate(const std::string& name, const InputValue& value,
                                            const FigureInputSpec& spec, bool integer) {
  const std::optional<std::string> text = input_value_text(value);
  if (!text) return std::nullopt;
  const std::optional<FigureNumber> number = parse_figure_number(*text);
  if (!number) return std::nullopt;
  if (integer && (number->value != std::floor(number->value) || std::fabs(number->value) > kMaxInteger ||
                  !number->unit.empty())) {
    return std::nullopt;
  }
  VariedInput varied = base_candidate(name, number->value);
  varied.lower = spec.lower;
  varied.upper = spec.upper;
  varied.integer = integer;
  varied.label = label_of(spec);
  // The unit as written is kept even when empty, while `unit` falls back to the declared one.
  varied.written_unit = number->unit;
  varied.unit = number->unit.empty() ? spec.unit : number->unit;
  return varied;
}

bool ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Whole numbers in a text: runs of digits that are not part of a decimal number. A run longer
// than six digits has no agreed meaning as a count and is passed over.
void text_candidates(const std::string& name, const std::string& text, std::vector<VariedInput>& out) {
  // Texts that read as truth assignments or as formulas are passed over whole, since their digits
  // are not counts to vary.
  if (text.size() > kMaxTextBytes || read_bool_assignments(text) || formula_variables(text)) return;
  std::size_t found = 0;
  for (std::size_t i = 0; i < text.size() && found < kMaxTextNumbers;) {
    if (!ascii_digit(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && ascii_digit(text[end])) ++end;
    // Both halves of a decimal are refused: in "3.14" the 3 has a fraction after it and the 14 has
    // a point before it. A full stop at the end of a sentence, as in "take 5.", leaves the 5
    // usable.
    const bool after_point = i > 0 && text[i - 1] == '.';
    const bool before_fraction = end + 1 < text.size() && text[end] == '.' && ascii_digit(text[end + 1]);
    if (end - i <= kMaxDigitRun && !after_point && !before_fraction) {
      const std::string digits = text.substr(i, end - i);
      VariedInput varied = base_candidate(name, std::stod(digits));
      varied.integer = true;
      varied.lower = 0.0;
      // Byte positions of the digits, the end exclusive, so that this one number can be located in
      // the text again.
      varied.source_text = SourceText{text, i, end};
      varied.label = "the number " + digits + " in " + name + " (" + truncate_chars(text, kTextLabelChars) + ")";
      out.push_back(std::move(varied));
      ++found;
    }
    // Jumps past the whole run even when it was refused; otherwise the tail of a long run would be
    // read as a number of its own.
    i = end;
  }
}

// Makes one candidate per entry, each carrying the full list so that one entry can be varied among
// the others. When `columns` is given it must not be zero, because the labels divide by it.
void list_candidates(const std::string& name, const std::vector<double>& numbers, std::optional<std::uint64_t> columns,
                     const FigureInputSpec& spec, std::vector<VariedInput>& out) {
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    VariedInput varied = base_candidate(name, numbers[i]);
    // Marks a list entry; the tests for kind 0 further down leave these out of the sweeps meant
    // for single inputs.
    varied.kind = 1;
    varied.entry_index = i;
    varied.all_entries = numbers;
    varied.columns = columns;
    if (columns) {
      // Entries are stored row by row: index 5 with 3 columns is row 2, column 3.
      varied.label = label_of(spec) + ", row " + std::to_string(i / *columns + 1) + " column " +
                     std::to_string(i % *columns + 1);
    } else {
      varied.label = label_of(spec) + ", entry " + std::to_string(i + 1);
    }
    out.push_back(std::move(varied));
  }
}

// Sorts the given inputs into three lists by declared type, then fills at most 10 places. Single
// numbers come first, then numbers from texts and vectors, and matrix cells only when there is
// nothing else.
std::vector<VariedInput> candidates(const FigureContext& context) {
  std::vector<VariedInput> whole;
  std::vector<VariedInput> inner;
  std::vector<VariedInput> cells;
  for (const auto& [name, value] : context.given_inputs) {
    const FigureInputSpec* spec = declared_for(context, name);
    if (!spec) continue;
    if (spec->type == "number" || spec->type == "integer") {
      if (auto varied = number_candidate(name, value, *spec, spec->type == "integer")) whole.push_back(std::move(*varied));
    } else if (spec->type == "text") {
      if (const std::optional<std::string> text = input_value_text(value)) text_candidates(name, *text, inner);
    } else if (spec->type == "vector") {
      const CoercedInput coerced = coerce_declared(*spec, value);
      if (coerced.is_vector() && !coerced.vector_value().empty() && coerced.vector_value().size() <= kMaxVector) {
        list_candidates(name, coerced.vector_value(), std::nullopt, *spec, inner);
      }
    } else if (spec->type == "matrix") {
      const CoercedInput coerced = coerce_declared(*spec, value);
      if (!coerced.is_matrix() || coerced.matrix_value().empty()) continue;
      const CoercedMatrix& rows = coerced.matrix_value();
      const std::size_t columns = rows.front().size();
      // Matrices without columns, or with more than 400 cells by the first row's width, yield no
      // candidates.
      if (columns == 0 || rows.size() * columns > kMaxCells) continue;
      std::vector<double> flat;
      for (const auto& row : rows) flat.insert(flat.end(), row.begin(), row.end());
      list_candidates(name, flat, columns, *spec, cells);
    }
  }
  std::vector<VariedInput> chosen = std::move(whole);
  if (chosen.size() <= kMaxFirstForSecond) {
    // With 4 single numbers there is room for min(8, 6) = 6 inner ones, with 9 for just one. With
    // 10 or more this step is skipped, which also keeps the subtraction from wrapping below zero.
    const std::size_t take = std::min<std::size_t>(8, kMaxCandidates - chosen.size());
    for (std::size_t i = 0; i < std::min(take, inner.size()); ++i) chosen.push_back(std::move(inner[i]));
  }
  if (chosen.empty()) chosen = std::move(cells);
  if (chosen.size() > kMaxCandidates) chosen.resize(kMaxCandidates);
  return chosen;
}

// Collects both ends of every edge. Repeats do no harm, as the list is only searched.
std::vector<std::string> node_names(const FigureContext& context) {
  std::vector<std::string> names;
  for (const auto& [name, value] : context.given_inputs) {
    const FigureInputSpec* spec = declared_for(context, name);
    if (!spec || spec->type != "edges") continue;
    const CoercedInput coerced = coerce_declared(*spec, value);
    if (!coerced.is_edges()) continue;
    for (const CoercedEdge& edge : coerced.edges_value()) {
      names.push_back(edge.u);
      names.push_back(edge.v);
    }
  }
  return names;
}

// A number equal to a graph node's name names that node rather than a quantity.
bool names_a_node(const FigureContext& context, const VariedInput& varied, const std::vector<std::string>& nodes) {
  // The size limit also keeps the cast to long long below within range.
  if (nodes.empty() || varied.value != std::floor(varied.value) || std::fabs(varied.value) > kMaxInteger) return false;
  const std::string text = std::to_string(static_cast<long long>(varied.value));
  if (std::find(nodes.begin(), nodes.end(), text) == nodes.end()) return false;
  const FigureInputSpec* spec = declared_for(context, varied.name);
  // Only inputs declared as number or vector are dropped. One declared integer stays a quantity
  // even if a node bears the same number.
  return spec && (spec->type == "number" || spec->type == "vector");
}

double round_half_away(double x) { return std::round(x); }

// Picks samples by rule when the budget leaves no room for probing. Inputs that match neither case
// keep the samples they had.
void low_budget_samples(VariedInput& varied, std::uint64_t b) {
  if (varied.kind == 0 && varied.integer && varied.value >= 16 && !varied.source_text && b <= 2) {
    std::vector<double> samples;
    const double floor_value = varied.lower.value_or(0.0);
    // For a value of 16 and no lower limit this gives 8, 4, 12, 2, 6, 1 and 14. The last fraction
    // rounds 0.5 up to 1, which is already there and is dropped.
    for (const double f : kLogSampleFractions) {
      const double s = round_half_away(f * varied.value);
      if (s >= floor_value && s < varied.value && std::find(samples.begin(), samples.end(), s) == samples.end()) {
        samples.push_back(s);
      }
    }
    varied.samples = std::move(samples);
    varied.logarithmic = true;
  } else if (!varied.integer && varied.value != 0 && b <= 5) {
    // Two points at 30 percent either side: 10 gives 7 and 13. Zero is excluded because both
    // points would fall on it.
    varied.samples = std::vector<double>{0.7 * varied.value, 1.3 * varied.value};
  }
}

// The order of the groups matters: probing stops at the first group that moves the answer, so
// earlier groups are preferred and the special sweeps come last.
std::vector<ProbeGroup> probe_groups(const VariedInput& varied) {
  const double x = varied.value;
  std::vector<ProbeGroup> groups;
  if (varied.integer) {
    // About 40 percent of the value but at least 1, so 10 is tried at 6 and 14, while 1 is tried
    // at 0 and 2.
    const double d1 = std::max(std::round(0.4 * std::fabs(x)), 1.0);
    groups.push_back({std::nullopt, {x - d1, x + d1}});
    // Close neighbours follow in case the wide pair has no solution or leaves the answer
    // unchanged.
    for (const double k : {1.0, 2.0, 3.0, 4.0, 6.0}) groups.push_back({std::nullopt, {x - k, x + k}});
  } else if (x != 0) {
    // The distance shrinks from 40 to 10 to 1 percent, so a value that can only be solved near its
    // original still gets a chance: 50 is tried at 30 and 70, then 45 and 55, then 49.5 and 50.5.
    groups.push_back({std::nullopt, {0.6 * x, 1.4 * x}});
    groups.push_back({std::nullopt, {0.9 * x, 1.1 * x}});
    groups.push_back({std::nullopt, {0.99 * x, 1.01 * x}});
  } else {
    // Zero has no relative scale, so fixed distances are used.
    groups.push_back({std::nullopt, {-0.5, 0.5}});
    groups.push_back({std::nullopt, {-0.05, 0.05}});
  }
  if (!varied.integer) {
    // Doubling tests for whole and half values at once: 2.5 passes, 2.3 does not. Such values can
    // be swept in steps of 0.5 or 1, and the step is recorded with the group.
    if (std::fabs(x) <= 50 && 2 * x == std::floor(2 * x) && varied.kind == 0 && !varied.source_text) {
      groups.push_back({0.5, {x - 0.5, x + 0.5}});
      groups.push_back({1.0, {x - 1, x + 1}});
    }
    // Reaches past zero to the other sign: 4 gives -4 and 12, and zero gives -3 and 3.
    const double d = x == 0 ? 3.0 : 2.0 * std::fabs(x);
    groups.push_back({std::nullopt, {x - d, x + d}, ProbeClass::symmetric});
    if (x > 0 && !varied.source_text && !varied.columns) {
      // Factors of 10 and 3 either way, which need a positive value: 30 gives 3, 300, 10 and 90.
      groups.push_back({std::nullopt, {x / 10, x * 10, x / 3, x * 3}, ProbeClass::logarithmic});
    }
  }
  if (varied.integer && std::fabs(x) >= 10 && varied.kind == 0 && !varied.source_text) {
    // The walk moves outward one whole number at a time, below before above, for inputs that can
    // be solved only at scattered values.
    ProbeGroup walk{std::nullopt, {}, ProbeClass::walk};
    for (int k = 1; k <= kWalkReach; ++k) {
      walk.points.push_back(x - k);
      walk.points.push_back(x + k);
    }
    groups.push_back(std::move(walk));
  }
  return groups;
}

// Holds references only, so the four lists must outlive it. They pair up by index: `reference[w]`
// is the original value of `watched[w]`, and the tracked texts pair up the same way.
struct Probe {
  const std::vector<EntryKey>& watched;
  const std::vector<std::optional<double>>& reference;
  const std::vector<std::string>& tracked;
  const std::vector<std::optional<std::string>>& tracked_reference;
};

std::optional<std::string> short_text_of(const std::vector<AnswerEntry>& entries, std::string_view name) {
  for (const AnswerEntry& entry : entries) {
    if (entry.name == name) return short_value_text(entry.value);
  }
  return std::nullopt;
}

// Gathers one group's outcome over all its points. Each change is the largest seen, and a text
// flag stays set once any point differs.
struct GroupResult {
  std::size_t solved = 0;
  std::vector<double> change;      // per watched value
  std::vector<bool> text_changed;  // per tracked value
};

// Copies the winning group's way of sweeping into the input and picks the outputs to plot. The
// original targets stay if they name list entries or if the first target moved; otherwise the
// watched value that moved most is plotted instead.
void apply_winner(VariedInput& varied, const ProbeGroup& group, const GroupResult& result, const Probe& probe,
                  const FigureContext& context) {
  varied.step = group.step;
  varied.symmetric = group.kind == ProbeClass::symmetric;
  varied.logarithmic = group.kind == ProbeClass::logarithmic;
  varied.integer_walk = group.kind == ProbeClass::walk;
  const bool list_target = !context.targets.empty() && context.targets.front().index.has_value();
  bool target_moved = false;
  if (!context.targets.empty()) {
    for (std::size_t w = 0; w < probe.watched.size(); ++w) {
      if (probe.watched[w] == context.targets.front() && result.change[w] > kMoved) target_moved = true;
    }
  }
  if (list_target || target_moved) {
    varied.outputs = context.targets;
  } else {
    std::optional<std::size_t> best;
    for (std::size_t w = 0; w < probe.watched.size(); ++w) {
      // With equal changes the later watched value wins, because the comparison lets an equal one
      // replace the current best.
      if (result.change[w] > kMoved && (!best || result.change[w] >= result.change[*best])) best = w;
    }
    varied.outputs.clear();
    if (best) varied.outputs.push_back(probe.watched[*best]);
  }
  varied.text_output = context.text_output;
  for (std::size_t t = 0; t < probe.tracked.size(); ++t) {
    // The first tracked text that changed takes the place of the context's text output.
    if (result.text_changed[t]) {
      varied.text_output = probe.tracked[t];
      break;
    }
  }
}

// Probes one candidate; its score when some group moved the answer.
std::optional<double> probe_candidate(FigureBudget& budget, const FigureContext& context, VariedInput& varied,
                                      const Probe& probe) {
  const auto [lo, hi] = sweep_range(varied);
  std::size_t tried = 0;
  for (const ProbeGroup& group : probe_groups(varied)) {
    const bool walk = group.kind == ProbeClass::walk;
    // Stops the candidate altogether, since later groups would need budget as well.
    if (figure_budget(budget) < kMinProbeBudget) return std::nullopt;
    // The walk is exempt from the cap on trial points because it has its own limits: 8 solved
    // points and the remaining budget.
    if (tried >= kMaxTrialPoints && !walk) return std::nullopt;
    GroupResult result{0, std::vector<double>(probe.watched.size(), 0.0), std::vector<bool>(probe.tracked.size(), false)};
    for (const double point : group.points) {
      if (walk) {
        if (result.solved >= kWalkSolved || figure_budget(budget) < kMinProbeBudget) break;
        // Walk points are held to the declared limits only, while other whole-number points must
        // lie inside the sweep range and differ from the original value.
        if ((varied.lower && point < *varied.lower) || (varied.upper && point > *varied.upper)) continue;
      } else if (varied.integer && (point < lo || point > hi || point == varied.value)) {
        continue;
      }
      // Counts the attempt before solving, so points without a solution use up the allowance too.
      ++tried;
      const std::optional<AnswerRecord> answer = resolve_with(budget, inputs_at_sample(context.given_inputs, varied, point));
      if (!answer) continue;
      ++result.solved;
      const std::vector<AnswerEntry> entries = answer_symbol_values(budget, *answer);
      for (std::size_t w = 0; w < probe.watched.size(); ++w) {
        const std::optional<double> v = lookup_entry_value(entries, probe.watched[w]);
        const std::optional<double>& v0 = probe.reference[w];
        // A value missing on either side gives no measure of change.
        if (!v || !v0) continue;
        // The relative change lies between 0 and 1: from 10 to 14 it is 4 / 24 = 0.17, and a
        // change of sign gives 1. The tiny term prevents 0 / 0 when both values are zero.
        result.change[w] = std::max(result.change[w], std::fabs(*v - *v0) / (std::fabs(*v0) + std::fabs(*v) + 1e-300));
      }
      for (std::size_t t = 0; t < probe.tracked.size(); ++t) {
        // A text that appears or disappears also counts as changed, because an empty optional
        // differs from any text.
        if (short_text_of(entries, probe.tracked[t]) != probe.tracked_reference[t]) result.text_changed[t] = true;
      }
    }
    if (result.solved == 0) continue;
    double score = 0.0;
    for (const double change : result.change) score = std::max(score, change);
    // A changed text lifts the score by 1, so 0.17 becomes 1.17 and ranks above moderate changes
    // in numbers alone.
    if (std::any_of(result.text_changed.begin(), result.text_changed.end(), [](bool b) { return b; })) score += 1.0;
    if (score > kMoved) {
      apply_winner(varied, group, result, probe, context);
      return score;
    }
  }
  return std::nullopt;
}

// When the first target names a list entry, exactly the targets are watched; otherwise the first
// 12 finite named values are.
std::vector<EntryKey> watched_values(const FigureContext& context) {
  if (!context.targets.empty() && context.targets.front().index) return context.targets;
  std::vector<EntryKey> watched;
  for (const AnswerEntry& entry : context.named_values) {
    if (watched.size() == kMaxWatched) break;
    if (finite_number(entry.value)) watched.push_back({entry.name, std::nullopt});
  }
  return watched;
}

// The context's own text output comes first, so it is preferred when several texts change. The
// list holds at most 4 names without repeats.
std::vector<std::string> tracked_values(const FigureContext& context) {
  std::vector<std::string> tracked;
  if (context.text_output) tracked.push_back(*context.text_output);
  for (const AnswerEntry& entry : context.named_values) {
    if (tracked.size() == kMaxTracked) break;
    if (entry.name.ends_with("_exact") || !short_value_text(entry.value)) continue;
    if (std::find(tracked.begin(), tracked.end(), entry.name) == tracked.end()) tracked.push_back(entry.name);
  }
  return tracked;
}

}  // namespace

// Narrows the candidates by budget, probes each one and returns those that moved the answer,
// strongest first. With a small budget it returns one candidate without probing; the result may be
// empty.
std::vector<VariedInput> choose_varied_inputs(FigureBudget& budget, const FigureContext& context) {
  std::vector<VariedInput> found = candidates(context);
  const std::vector<std::string> nodes = node_names(context);
  // Node names are removed before the cut by budget so that they do not take places from real
  // quantities.
  std::erase_if(found, [&](const VariedInput& v) { return names_a_node(context, v, nodes); });
  // About one candidate per 10 units of budget and never fewer than one: 35 allows 3.
  const std::size_t count = std::max<std::size_t>(figure_budget(budget) / 10, 1);
  if (found.size() > count) found.resize(count);
  if (found.empty()) return found;

  const std::uint64_t b = figure_budget(budget);
  if (b <= kLowBudget) {
    found.resize(1);
    found.front().outputs = context.targets;
    found.front().text_output = context.text_output;
    low_budget_samples(found.front(), b);
    return found;
  }

  const std::vector<EntryKey> watched = watched_values(context);
  std::vector<std::optional<double>> reference;
  // Taken from the original answer, in the order of `watched`. A value that is not found stays
  // empty and is skipped during probing.
  for (const EntryKey& key : watched) reference.push_back(lookup_entry_value(context.named_values, key));
  const std::vector<std::string> tracked = tracked_values(context);
  std::vector<std::optional<std::string>> tracked_reference;
  for (const std::string& name : tracked) tracked_reference.push_back(short_text_of(context.named_values, name));
  const Probe probe{watched, reference, tracked, tracked_reference};

  std::vector<std::pair<double, VariedInput>> kept;
  for (VariedInput& varied : found) {
    // Candidates not yet probed when the budget runs out are left out of the result.
    if (figure_budget(budget) < kMinProbeBudget) break;
    if (const std::optional<double> score = probe_candidate(budget, context, varied, probe)) {
      kept.emplace_back(*score, std::move(varied));
    }
  }
  // A stable sort keeps candidates with equal scores in their original order, single numbers
  // before inner ones.
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<VariedInput> ranked;
  for (auto& [score, varied] : kept) ranked.push_back(std::move(varied));
  return ranked;
}

}  // namespace velk
