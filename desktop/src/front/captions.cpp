/*
 * Turns outcome codes and JSON values into short display texts. outcome_caption looks a code up in
 * a constant table. value_display_text chooses by JSON kind and sends strings through split_text,
 * which relies on leading_number to find where a number ends and its unit may begin.
 */
#include "front/captions.h"

#include <array>
#include <utility>

#include "velk/text.h"

namespace telmor {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kCaptions{{
    {"SOLVED", "Answer"},
    {"AMBIGUOUS", "More than one reading"},
    {"NO_SOLUTION", "No admissible answer"},
    {"OUT_OF_SCOPE", "Outside this model"},
    {"MISSING_INPUT", "A value is missing"},
    {"INVALID_INPUT", "An input cannot be used"},
    {"UNRECOGNIZED_FORMAT", "Not understood"},
}};

bool is_sign(char c) { return c == '+' || c == '-'; }

// The length of the number at the front of the text ("-2.5e-3" of "-2.5e-3 m/s") and whether
// it holds a digit.
std::pair<std::size_t, bool> leading_number(std::string_view text) {
  // This measures a run of characters and does not validate it: "1.2.3" counts as one number of
  // length 5.
  std::size_t end = 0;
  if (end < text.size() && is_sign(text[end])) ++end;
  const std::size_t run_start = end;
  bool digit = false;
  while (end < text.size() && (velk::is_ascii_digit(text[end]) || text[end] == '.')) {
    digit = digit || velk::is_ascii_digit(text[end]);
    ++end;
  }
  if (end > run_start && end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    // The exponent is taken only if a digit follows, so "5eV" gives length 1 and leaves "eV",
    // while "2e-3" gives length 4.
    std::size_t exponent = end + 1;
    if (exponent < text.size() && is_sign(text[exponent])) ++exponent;
    if (exponent < text.size() && velk::is_ascii_digit(text[exponent])) {
      while (exponent < text.size() && velk::is_ascii_digit(text[exponent])) ++exponent;
      end = exponent;
    }
  }
  return {end, digit};
}

// Splits only where white space follows the number: "3 kg" gives "3" and "kg", but "3kg" stays
// whole. As the text is trimmed first, white space after the number means that a unit text
// follows.
ValueText split_text(std::string_view raw) {
  const std::string_view text = velk::trim_unicode(raw);
  const auto [length, digit] = leading_number(text);
  if (digit && length < text.size()) {
    std::size_t next = length;
    if (velk::is_unicode_space(velk::next_code_point(text, next))) {
      return ValueText{std::string(text.substr(0, length)), std::string(velk::trim_unicode_start(text.substr(length)))};
    }
  }
  return ValueText{std::string(text), {}};
}

bool is_scalar(const velk::Json& value) {
  return !value.is_array() && !value.is_object();
}

}  // namespace

std::string_view outcome_caption(std::string_view outcome) {
  for (const auto& [code, caption] : kCaptions) {
    if (code == outcome) return caption;
  }
  return "Not computed";
}

ValueText value_display_text(const velk::Json& value) {
  switch (value.kind()) {
    case velk::JsonKind::Null: return {};
    case velk::JsonKind::Bool: return ValueText{value.as_bool() ? "true" : "false", {}};
    case velk::JsonKind::Number: return ValueText{value.number_text(), {}};
    case velk::JsonKind::String: return split_text(value.as_string());
    case velk::JsonKind::Array: {
      std::string joined;
      const velk::JsonArray& items = value.as_array();
      for (std::size_t i = 0; i < items.size(); ++i) {
        // One nested array or object drops what was joined so far and shows the whole array as
        // JSON.
        if (!is_scalar(items[i])) return ValueText{velk::write_json(value), {}};
        if (i > 0) joined += ", ";
        // Strings are joined without quotes and are not split, so ["3 kg", 2] shows as "3 kg, 2"
        // with no unit.
        joined += items[i].is_string() ? items[i].as_string() : velk::write_json(items[i]);
      }
      return ValueText{std::move(joined), {}};
    }
    // Leaves the switch for the JSON text at the end.
    case velk::JsonKind::Object: break;
  }
  return ValueText{velk::write_json(value), {}};
}

}  // namespace telmor
