// The answer's complex values in the complex plane and, with an input worth varying, the path
// each of them takes as that input runs over its sweep range.
#include <algorithm>
#include <string>

#include "velk/num.h"
#include "velk/figure_families.h"
#include "velk/figures.h"

namespace velk {
namespace {

constexpr std::size_t kMaxRoots = 4;
constexpr std::uint64_t kMinSamples = 9;
constexpr std::uint64_t kFewSamples = 3;
constexpr std::uint64_t kMaxSamples = 31;

// The roots are parallel to the list of names: index k belongs to name k, and an empty slot means
// that root could not be read at this sample.
struct RootSample {
  double x = 0.0;
  std::vector<std::optional<PlanePoint>> roots;  // one per root name
};

// Stricter than complex_from_json, which also takes plain numbers. A value must be written with
// both parts to be picked as a root, but once picked it may turn into a plain number during the
// sweep and still be traced along the real axis.
bool holds_complex(const Json& value) { return value.is_object() && value.find("re") && value.find("im"); }

std::vector<std::string> root_names(const std::vector<AnswerEntry>& entries) {
  std::vector<std::string> names;
  for (const AnswerEntry& entry : entries) {
    if (names.size() == kMaxRoots) break;
    if (holds_complex(entry.value)) names.push_back(entry.name);
  }
  return names;
}

// The first entry of that name decides; if it is unreadable, later entries with the same name are
// not tried.
std::optional<PlanePoint> root_value(const std::vector<AnswerEntry>& entries, const std::string& name) {
  for (const AnswerEntry& entry : entries) {
    if (entry.name == name) return complex_from_json(entry.value);
  }
  return std::nullopt;
}

// A case-sensitive search of names and meanings; one hit is enough to have the unit circle drawn.
bool mentions_radius(const std::vector<AnswerEntry>& entries) {
  return std::any_of(entries.begin(), entries.end(), [](const AnswerEntry& e) {
    return e.name == "radius" || e.meaning.find("radius") != std::string::npos;
  });
}

// Spends three tenths of the budget, but at least nine solves where the budget has them, and at
// most 31. A budget of 100 gives 30 samples, 20 gives 9, 5 gives 5, and 200 is cut from 60 to 31.
// Below three the answer is 2, even for a budget of zero; the loop in sweep_roots still asks
// before each solve.
std::size_t sample_count(std::uint64_t b) {
  std::uint64_t n = std::max<std::uint64_t>(std::min(b, kMinSamples), b * 3 / 10);
  if (n < kFewSamples) n = 2;
  return static_cast<std::size_t>(std::min(n, kMaxSamples));
}

std::vector<RootSample> sweep_roots(FigureBudget& budget, const FigureContext& context, const VariedInput& varied,
                                    const std::vector<std::string>& names) {
  const std::vector<double> positions = sample_positions(varied, sample_count(figure_budget(budget)));
  std::vector<RootSample> samples;
  for (const std::size_t i : range_indices(positions.size())) {
    // Running out of budget keeps the samples solved so far. A failed solve just leaves its
    // position out.
    if (!resolve_allowed(budget)) break;
    const std::optional<AnswerRecord> answer = resolve_with(budget, inputs_at_sample(context.given_inputs, varied, positions[i]));
    if (!answer) continue;
    const std::vector<AnswerEntry> entries = answer_symbol_values(budget, *answer);
    RootSample& sample = samples.emplace_back();
    sample.x = positions[i];
    for (const std::string& name : names) sample.roots.push_back(root_value(entries, name));
  }
  // The traces join points in the order of this vector, so it must follow the input's value
  // whatever order the indices were visited in.
  std::stable_sort(samples.begin(), samples.end(), [](const RootSample& a, const RootSample& b) { return a.x < b.x; });
  return samples;
}

}  // namespace

MaybeDrawing complex_roots_figure(FigureBudget& budget, const FigureContext& context,
                                  const std::vector<VariedInput>& varied) {
  const std::vector<std::string> names = root_names(context.named_values);
  if (names.empty()) return std::nullopt;
  std::vector<ComplexMark> marks;
  for (const std::string& name : names) {
    // A name can lack a mark, since root_names checks that both parts are present but not that
    // they are finite. Its trace is still attempted.
    if (const std::optional<PlanePoint> z = root_value(context.named_values, name)) marks.push_back({name, *z});
  }
  std::vector<ComplexTrace> traces;
  if (!varied.empty()) {
    // Just the first varied input is swept; the others keep their given values.
    const std::vector<RootSample> samples = sweep_roots(budget, context, varied.front(), names);
    for (std::size_t k = 0; k < names.size(); ++k) {
      // Every name gets a trace, even an empty one, so trace k and name k stay matched. Samples
      // without this root are passed over, and the points on either side become neighbours.
      ComplexTrace& trace = traces.emplace_back();
      trace.name = names[k];
      for (const RootSample& sample : samples) {
        if (sample.roots[k]) trace.points.push_back(*sample.roots[k]);
      }
    }
  }
  const bool circle = mentions_radius(context.named_values);
  FigureDrawing drawing;
  drawing.body = complex_plane_figure(traces, marks, circle, context.answer_note);
  std::string listed;
  for (const ComplexMark& mark : marks) {
    listed += (listed.empty() ? "" : ", ") + mark.name + " = " + complex_text(mark.at.x, mark.at.y);
  }
  drawing.title = "The roots in the complex plane";
  drawing.caption = "Your inputs give " + listed + ".";
  if (!varied.empty()) {
    const std::string moved = element_name(varied.front());
    const auto [low, high] = sweep_range(varied.front());
    drawing.title += " as " + moved + " varies";
    drawing.caption += " The lines trace each root as " + moved + " runs from " + format_sig(low, kFigureDigits) + " to " +
                       format_sig(high, kFigureDigits) + " (the other inputs as entered).";
  }
  if (circle) drawing.caption += " Dashed: the unit circle.";
  return drawing;
}

}  // namespace velk
