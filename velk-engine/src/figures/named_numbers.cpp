// An answer value that is an object of named numbers: one bar per member, the numbers spelled
// out in the caption sentence.
#include <string>

#include "velk/num.h"
#include "velk/charts.h"
#include "velk/figkit.h"
#include "velk/figure_families.h"
#include "velk/figures.h"

namespace velk {
namespace {

constexpr std::size_t kMaxMembers = 30;
constexpr std::size_t kCategoryChars = 10;

}  // namespace

// Draws the first object that qualifies and ignores later ones. The minimum counts members that
// hold finite numbers, not just members.
MaybeDrawing answer_sentence(const FigureContext& context, std::size_t minimum) {
  for (const AnswerEntry& entry : context.named_values) {
    // An object with both "re" and "im" is one complex number, not a set of named numbers.
    if (!entry.value.is_object() || (entry.value.find("re") && entry.value.find("im"))) continue;
    if (entry.value.size() < minimum || entry.value.size() > kMaxMembers) continue;
    std::vector<std::string> categories;
    BarGroup bars{entry.name, {}};
    std::string items;
    for (const JsonMember& member : entry.value.as_object()) {
      const std::optional<double> v = finite_number(member.value);
      // A member that yields no number is dropped from the bars, the categories and the sentence
      // together, so the lists stay aligned by index.
      if (!v) continue;
      categories.push_back(truncate_chars(member.key, kCategoryChars));
      bars.values.push_back(*v);
      items += (items.empty() ? "" : ", ") + member.key + " " + format_sig(*v, kFigureDigits);
    }
    // Skipped members may have brought the count below the minimum, hence the second test. The
    // empty test matters when the minimum is 0.
    if (categories.size() < minimum || categories.empty()) continue;
    const std::string y_title = entry_label(context.named_values, {entry.name, std::nullopt});
    FigureDrawing drawing;
    drawing.body = bar_chart(categories, {bars}, {}, "", y_title, context.answer_note);
    drawing.title = computed_label(split_unit_suffix(y_title));
    drawing.caption = capitalize_first(split_unit_suffix(y_title)) + " for your inputs: " + items + ".";
    return drawing;
  }
  return std::nullopt;
}

}  // namespace velk
