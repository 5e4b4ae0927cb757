/*
 * Tells whether a reading put the value said to be in front of the lens into the object-distance
 * slot. The wording has to be unambiguous first: "front" occurs once among the words and in the
 * context of one value, and that value's own words name no image. The value is then compared with
 * the one held by the first filled object-distance slot. A false result thus covers unclear
 * wording as well as a different placement.
 */
#include "ask/lens_sides.h"

#include <algorithm>
#include <array>
#include <string>

#include "ask/words.h"

namespace velk {
namespace {

// Words of what a lens makes: a distance said with them may be the image's.
constexpr std::array<std::string_view, 4> kImageWords = {"image", "images", "screen", "picture"};

bool has_context_word(const StatedValue& value, std::string_view word) {
  return std::any_of(value.context.begin(), value.context.end(), [&](const ContextWord& w) { return w.word == word; });
}

bool names_image(const StatedValue& value) {
  return std::any_of(kImageWords.begin(), kImageWords.end(), [&](std::string_view w) { return has_context_word(value, w); }) ||
         std::any_of(value.lead.begin(), value.lead.end(), [](const std::string& w) { return listed(kImageWords, w); });
}

}  // namespace

bool object_in_front_read(std::span<const SymbolSpec* const> slots, std::span<const StatedValue* const> stated,
                          std::span<const StatedValue> values, std::span<const std::string> words) {
  if (std::count(words.begin(), words.end(), "front") != 1) return false;
  const auto in_front = [](const StatedValue& v) { return has_context_word(v, "front"); };
  if (std::count_if(values.begin(), values.end(), in_front) != 1) return false;
  const StatedValue& value = *std::find_if(values.begin(), values.end(), in_front);
  if (names_image(value)) return false;
  for (std::size_t c = 0; c < slots.size() && c < stated.size(); ++c) {
    if (slots[c]->role != "object_distance" || stated[c] == nullptr) continue;
    // Values are compared by text and leading words, so two distances both written "5.0 cm" are
    // told apart by what precedes them.
    return stated[c]->text == value.text && stated[c]->lead == value.lead;
  }
  return false;
}

}  // namespace velk
