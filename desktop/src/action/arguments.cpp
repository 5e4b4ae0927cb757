// Argument readers of the action language.
//
//   numbers         read_float, read_double, float_text
//   words           take_quoted_word, require_argument, split_trailing_seconds
//   times           parse_time, parse_wait, parse_fps
//   settings        parse_window_size, parse_theme, parse_show_hide, parse_tab_name
//   scrolling       parse_scroll_region, parse_scroll_amount
//   writers         quote_if_spaced, format_optional_seconds, ascii_lowercase
#include "action/arguments.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "velk/text.h"

namespace telmor {
namespace {

using velk::fail;
using velk::Result;

// Whether a number that is out of the type's range is too large (else too small): its first
// significant digit stands at or above the units place once the exponent is applied.
bool overflows(std::string_view digits_and_exponent) {
  // The text has no sign and has passed is_decimal_syntax, so an "e" is followed by at least one
  // digit. read_number calls this because from_chars gives one and the same error for too large
  // and too small.
  std::size_t e = digits_and_exponent.find_first_of("eE");
  long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view tail = digits_and_exponent.substr(e + 1);
    if (!tail.empty() && tail.front() == '+') tail.remove_prefix(1);
    // A huge exponent saturates; its sign is all that matters then.
    long value = 0;
    const bool negative = !tail.empty() && tail.front() == '-';
    if (negative) tail.remove_prefix(1);
    // The value stops growing once it passes 100,000,000, so it is at most 1,000,000,009 and fits
    // a 32-bit long, however many exponent digits were written.
    for (char c : tail) value = value > 100'000'000 ? value : value * 10 + (c - '0');
    exponent = negative ? -value : value;
  }
  std::string_view mantissa = digits_and_exponent.substr(0, e);
  // A mantissa without a point counts as having it after its last digit.
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return false;
  // This is the power of ten of the first significant digit: "250" gives 3 - 0 - 1 = 2, and "0.05"
  // gives -(3 - 1) = -2. So "250e400" ends at 402 and is too large, while "0.05e-400" ends at -402
  // and is too small.
  const long place = first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
  return place + exponent >= 0;
}

template <class Float>
std::optional<Float> read_number(std::string_view text) {
  bool negative = false;
  std::string_view body = text;
  // The sign is taken off here because from_chars accepts no "+" and is_decimal_syntax accepts no
  // sign at all. Just one is removed, so "+-1" fails the syntax check.
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  const std::string lower = velk::lower_ascii(body);
  // The named values are tested before the syntax check, which would refuse their letters.
  if (lower == "inf" || lower == "infinity") return negative ? -INFINITY : INFINITY;
  if (lower == "nan") return negative ? -NAN : NAN;
  if (!is_decimal_syntax(body)) return std::nullopt;
  Float value = 0;
  const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
  // from_chars leaves value untouched when the number is out of range, so the result has to be
  // chosen here. The number still counts as read; a caller that wants finite values must test for
  // that itself.
  if (error == std::errc::result_out_of_range) {
    value = overflows(body) ? INFINITY : 0;
  } else if (error != std::errc() || end != body.data() + body.size()) {
    return std::nullopt;
  }
  // Negating last keeps the sign of a zero: "-0" and "-1e-999" both give -0.0, which is why
  // parse_time passes its result through unsigned_zero.
  return negative ? -value : value;
}

std::string lower_trimmed(std::string_view text) { return velk::lower_ascii(velk::trim_unicode(text)); }

// A zero is kept without its sign, so that it never prints as "-0s".
float unsigned_zero(float x) { return x == 0 ? 0.0f : x; }

}  // namespace

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool is_decimal_syntax(std::string_view text) {
  std::size_t i = 0;
  std::size_t digits = 0;
  while (i < text.size() && velk::is_ascii_digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && velk::is_ascii_digit(text[i])) ++i, ++digits;
  }
  // Digits on both sides of the point share one count, so "5." and ".5" pass while "." alone does
  // not.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponent_start = i;
    while (i < text.size() && velk::is_ascii_digit(text[i])) ++i;
    // "1e" and "1e+" are refused here. from_chars would read the 1 and stop before the exponent.
    if (i == exponent_start) return false;
  }
  return i == text.size();
}

std::optional<float> read_float(std::string_view text) { return read_number<float>(text); }
std::optional<double> read_double(std::string_view text) { return read_number<double>(text); }

std::optional<std::uint64_t> read_whole_number(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // This test follows the removal of the plus, so a lone "+" is no number either.
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (!velk::is_ascii_digit(c)) return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // The test runs before the multiplication, because unsigned arithmetic would wrap silently.
    // With value 1844674407370955161 a next digit 5 gives exactly UINT64_MAX and passes; a 6
    // lowers the limit to 1844674407370955160 and is refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

float to_single(double x) {
  // A NaN fails both comparisons and reaches the cast, which keeps it a NaN.
  if (x > FLT_MAX) return INFINITY;
  if (x < -FLT_MAX) return -INFINITY;
  return static_cast<float>(x);
}

std::string float_text(float x) {
  if (!std::isfinite(x)) return std::isnan(x) ? "nan" : (x < 0 ? "-inf" : "inf");
  // The shortest digits come in exponent form ("1.5e+03"); they are laid out again without it.
  char buffer[64];
  // Without a precision to_chars writes the fewest digits that read back to the same float, so the
  // buffer has ample room.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
  const std::string_view written(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = written.find('e');
  std::string sign;
  std::string digits;
  for (char c : written.substr(0, e)) {
    if (c == '-') sign = "-";
    if (velk::is_ascii_digit(c)) digits += c;
  }
  // atoi needs a terminated string, which a view into the buffer is not, hence the copy. It reads
  // both "+03" and "-02".
  const int exponent = std::atoi(std::string(written.substr(e + 1)).c_str());
  // The number of digits that stand before the point. 1500 is written "1.5e+03": digits "15",
  // before_point 4, so two zeros are appended. 0.025 is "2.5e-02": before_point -1, so one zero
  // goes between "0." and "25". 12.5 is "1.25e+01": before_point 2 splits "125" into "12" and "5".
  const int before_point = exponent + 1;
  const int count = static_cast<int>(digits.size());
  if (before_point <= 0) return sign + "0." + std::string(static_cast<std::size_t>(-before_point), '0') + digits;
  if (before_point >= count) return sign + digits + std::string(static_cast<std::size_t>(before_point - count), '0');
  return sign + digits.substr(0, static_cast<std::size_t>(before_point)) + "." +
         digits.substr(static_cast<std::size_t>(before_point));
}

WordAndRest take_quoted_word(std::string_view text) {
  text = velk::trim_unicode_start(text);
  if (text.empty()) return {};
  if (text.front() == '"') {
    const std::size_t close = text.find('"', 1);
    // Without a closing quote the text is read as plain words and the quote stays in the first:
    // "abc def after a lone quote gives a word that starts with the quote, and the rest def. An
    // empty pair of quotes gives an empty word, so an empty word does not prove that the text has
    // ended.
    if (close != std::string_view::npos) {
      return {text.substr(1, close - 1), velk::trim_unicode_start(text.substr(close + 1))};
    }
  }
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    // next_code_point moves pos past a whole code point, so start is the first byte of the white
    // space even when that takes several bytes.
    if (velk::is_unicode_space(velk::next_code_point(text, pos))) {
      return {text.substr(0, start), velk::trim_unicode_start(text.substr(start))};
    }
  }
  return {text, {}};
}

Result<std::string_view> require_argument(std::string_view text, std::string_view what) {
  const std::string_view trimmed = velk::trim_unicode(text);
  if (trimmed.empty()) return fail("give " + std::string(what));
  return trimmed;
}

std::optional<float> parse_time(std::string_view text) {
  const std::string lower = lower_trimmed(text);
  std::optional<float> seconds;
  // "ms" is tested first because it ends in "s" too: the other branch would be left with "1500m",
  // which is no number. The number must touch its unit, since read_float takes no white space; "3
  // s" is no time here, though parse_wait accepts it.
  if (velk::ends_with(lower, "ms")) {
    if (const auto ms = read_float(std::string_view(lower).substr(0, lower.size() - 2))) seconds = *ms / 1000.0f;
  } else if (velk::ends_with(lower, "s")) {
    seconds = read_float(std::string_view(lower).substr(0, lower.size() - 1));
  }
  // The finite test is needed for NaN, which is neither below 0 nor above 600 and would pass the
  // range tests.
  if (!seconds || !std::isfinite(*seconds) || *seconds < 0 || *seconds > 600) return std::nullopt;
  return unsigned_zero(*seconds);
}

Result<TextAndSeconds> split_trailing_seconds(std::string_view text) {
  text = velk::trim_unicode(text);
  if (text.empty()) return TextAndSeconds{};
  if (text.front() == '"') {
    const std::size_t close = text.find('"', 1);
    // Stricter than take_quoted_word, which reads an unclosed quote as part of a word.
    if (close == std::string_view::npos) return fail("the text has no closing quote");
    const std::string_view tail = velk::trim_unicode(text.substr(close + 1));
    // The text between the quotes is kept as it stands, with any white space at its ends.
    TextAndSeconds split{text.substr(1, close - 1), std::nullopt};
    if (tail.empty()) return split;
    split.seconds = parse_time(tail);
    // After a quoted text the tail can be nothing but a time, so a bad one is an error. In an
    // unquoted text a last word that is no time simply belongs to the text.
    if (!split.seconds) return fail(quoted(tail) + ": write the time as 3s or 1500ms");
    return split;
  }
  // The last white space character, as a byte range.
  std::size_t space_start = std::string_view::npos;
  std::size_t space_end = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    if (velk::is_unicode_space(velk::next_code_point(text, pos))) {
      space_start = start;
      space_end = pos;
    }
  }
  // A single word is text even when it looks like a time: "3s" alone gives the text "3s" and no
  // seconds.
  if (space_start == std::string_view::npos) return TextAndSeconds{text, std::nullopt};
  // "hello world 3s" splits into "hello world" and 3 seconds; "hello world 3" stays whole, because
  // a bare number is no time.
  if (const auto seconds = parse_time(text.substr(space_end))) {
    return TextAndSeconds{velk::trim_unicode(text.substr(0, space_start)), seconds};
  }
  return TextAndSeconds{text, std::nullopt};
}

Result<std::uint64_t> parse_wait(std::string_view text) {
  const std::string lower = lower_trimmed(text);
  // number is a view into lower, which must therefore stay alive and unchanged until the value is
  // read.
  std::string_view number = lower;
  // Milliseconds for each unit written. A bare number and "ms" share the 1; "2s" becomes 2 * 1000
  // = 2000.
  double scale = 1;
  if (velk::ends_with(lower, "ms")) {
    number.remove_suffix(2);
  } else if (velk::ends_with(lower, "s")) {
    number.remove_suffix(1);
    scale = 1000;
  }
  // The second trim allows white space between number and unit, as in "2 s". The limit is tested
  // before rounding, and fractions round to the nearest millisecond: "1.5ms" gives 2.
  const std::optional<double> value = read_double(velk::trim_unicode(number));
  // Written so that a NaN fails every test.
  if (value && *value >= 0 && *value * scale <= 600000) return static_cast<std::uint64_t>(std::round(*value * scale));
  return fail(quoted(text) + ": wait idle, or a time such as 500, 500ms or 2s (at most 10 minutes)");
}

Result<std::uint32_t> parse_fps(std::string_view text) {
  std::string_view number = velk::trim_unicode(text);
  if (velk::ends_with(number, "fps")) number = velk::trim_unicode(number.substr(0, number.size() - 3));
  const std::optional<std::uint64_t> fps = read_whole_number(number);
  // The range is tested on the 64-bit value, so that a huge number cannot wrap into range when it
  // is narrowed.
  if (fps && *fps >= 1 && *fps <= 120) return static_cast<std::uint32_t>(*fps);
  return fail(quoted(text) + ": frames a second, 1 to 120");
}

Result<WindowSize> parse_window_size(std::string_view text) {
  const std::string_view trimmed = velk::trim_unicode(text);
  // The first x splits the text. A second one stays in the height, which then cannot be read.
  const std::size_t x = trimmed.find_first_of("xX");
  std::optional<float> width;
  std::optional<float> height;
  if (x != std::string_view::npos) {
    width = read_float(velk::trim_unicode(trimmed.substr(0, x)));
    height = read_float(velk::trim_unicode(trimmed.substr(x + 1)));
  }
  if (!width || !height) return fail(quoted(text) + ": write the size as WIDTHxHEIGHT, e.g. 1600x1000");
  // read_float also lets infinities and NaN through; they fail these comparisons and end in the
  // range message, where float_text can print them.
  if (*width >= 640 && *width <= 7680 && *height >= 480 && *height <= 4320) return WindowSize{*width, *height};
  return fail(float_text(*width) + "x" + float_text(*height) + ": the window is between 640x480 and 7680x4320");
}

Result<ThemeChoice> parse_theme(std::string_view text) {
  static constexpr std::pair<std::string_view, ThemeChoice> kWords[] = {
      {"", ThemeChoice::Toggle}, {"dark", ThemeChoice::Dark}, {"light", ThemeChoice::Light},
      {"toggle", ThemeChoice::Toggle}};
  const std::string word = lower_trimmed(text);
  for (const auto& [name, choice] : kWords) {
    if (word == name) return choice;
  }
  return fail(quoted(word) + ": use dark, light or toggle");
}

Result<NavChoice> parse_show_hide(std::string_view text) {
  static constexpr std::pair<std::string_view, NavChoice> kWords[] = {
      {"", NavChoice::Toggle},     {"show", NavChoice::Show}, {"on", NavChoice::Show},    {"open", NavChoice::Show},
      {"true", NavChoice::Show},   {"hide", NavChoice::Hide}, {"off", NavChoice::Hide},   {"close", NavChoice::Hide},
      {"false", NavChoice::Hide},  {"toggle", NavChoice::Toggle}};
  const std::string word = lower_trimmed(text);
  for (const auto& [name, choice] : kWords) {
    if (word == name) return choice;
  }
  return fail(quoted(word) + ": use show, hide or toggle");
}

Result<TabName> parse_tab_name(std::string_view text) {
  static constexpr std::pair<std::string_view, TabName> kWords[] = {
      {"input", TabName::Inputs},         {"inputs", TabName::Inputs},
      {"figure", TabName::Figures},       {"figures", TabName::Figures},
      {"explanation", TabName::Explanation}, {"meaning", TabName::Explanation},
      {"details", TabName::Explanation},  {"what this means", TabName::Explanation}};
  // White space inside the word is not evened out, so "what this means" matches with single spaces
  // only.
  const std::string word = lower_trimmed(text);
  for (const auto& [name, tab] : kWords) {
    if (word == name) return tab;
  }
  return fail(quoted(word) + ": use inputs, figures or explanation");
}

// The words returned here are also in the table of parse_tab_name, so a printed tab reads back as
// the same one.
std::string_view tab_name_text(TabName tab) {
  switch (tab) {
    case TabName::Inputs: return "inputs";
    case TabName::Figures: return "figures";
    case TabName::Explanation: return "explanation";
  }
  // Reached only by a value that is none of the enumerators.
  return "inputs";
}

Result<std::string> parse_scroll_region(std::string_view text) {
  const std::string word = lower_trimmed(text);
  std::string names;
  // The list for the error message grows during the search and is used only when no region
  // matches.
  for (std::string_view region : kScrollRegions) {
    if (word == region) return std::string(region);
    names += (names.empty() ? "" : ", ") + std::string(region);
  }
  return fail(quoted(text) + " does not scroll: use one of " + names);
}

Result<ScrollAmount> parse_scroll_amount(std::string_view text) {
  static constexpr std::pair<std::string_view, ScrollAmount> kWords[] = {
      {"up", ScrollAmount{ScrollAmount::Kind::By, -300}},
      {"down", ScrollAmount{ScrollAmount::Kind::By, 300}},
      {"top", ScrollAmount{ScrollAmount::Kind::Top, 0}},
      {"bottom", ScrollAmount{ScrollAmount::Kind::Bottom, 0}},
      {"end", ScrollAmount{ScrollAmount::Kind::Bottom, 0}}};
  const std::string word = lower_trimmed(text);
  for (const auto& [name, amount] : kWords) {
    if (word == name) return amount;
  }
  const std::optional<float> points = read_float(word);
  // Rules out "inf" and "nan", and numbers such as "1e39" that read_float turns into an infinity.
  if (points && std::isfinite(*points)) return ScrollAmount::by(*points);
  return fail(quoted(word) + ": give points (positive scrolls down), top or bottom");
}

std::string quote_if_spaced(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    // One white space character is enough to need quotes: take_quoted_word would otherwise end the
    // word there.
    if (velk::is_unicode_space(velk::next_code_point(text, pos))) return quoted(text);
  }
  return std::string(text);
}

std::string format_optional_seconds(std::optional<float> seconds) {
  // The leading space lets the result be appended directly to a text, and without seconds nothing
  // is added.
  return seconds ? " " + float_text(*seconds) + "s" : std::string();
}

std::string ascii_lowercase(std::string_view text) { return velk::lower_ascii(text); }

}  // namespace telmor
