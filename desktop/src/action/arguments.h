// The argument readers of the action language: quoted words, trailing times, waits, frame
// rates, window sizes, theme and show/hide words, tabs and scrolling, and the few writers that
// print them back. White space is the Unicode White_Space set; lower-casing is ASCII only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "action/action.h"
#include "velk/result.h"

namespace telmor {

// Views into the text that was read.
struct WordAndRest {
  std::string_view word;
  std::string_view rest;  // leading white space removed
};

struct TextAndSeconds {
  std::string_view text;
  std::optional<float> seconds;
};

struct WindowSize {
  float width = 0;
  float height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The scroll regions, in the order the error message lists them.
inline constexpr std::string_view kScrollRegions[] = {"navigation", "home",        "model", "answer",
                                                      "inputs",     "explanation", "page"};

// The first word, or the text between a leading double quote and the next one (no escapes).
WordAndRest take_quoted_word(std::string_view text);
// The text in double quotes, as a message names what it refuses.
std::string quoted(std::string_view text);
// The trimmed text, or "give {what}" when it is empty.
velk::Result<std::string_view> require_argument(std::string_view text, std::string_view what);
// A text with an optional last word such as 3s or 1500ms; a text in double quotes may be
// followed by nothing or by such a time.
velk::Result<TextAndSeconds> split_trailing_seconds(std::string_view text);
// "3s" or "1500ms", 0 to 600 seconds; anything else (a bare number too) is no time.
std::optional<float> parse_time(std::string_view text);
// Milliseconds, at most 600000, from "500", "500ms" or "2s".
velk::Result<std::uint64_t> parse_wait(std::string_view text);
// 1 to 120, optionally followed by "fps".
velk::Result<std::uint32_t> parse_fps(std::string_view text);
// WIDTHxHEIGHT, within 640x480 to 7680x4320.
velk::Result<WindowSize> parse_window_size(std::string_view text);
velk::Result<ThemeChoice> parse_theme(std::string_view text);
velk::Result<NavChoice> parse_show_hide(std::string_view text);
velk::Result<TabName> parse_tab_name(std::string_view text);
// One of kScrollRegions, as its lower-case name.
velk::Result<std::string> parse_scroll_region(std::string_view text);
velk::Result<ScrollAmount> parse_scroll_amount(std::string_view text);

// In double quotes when it holds white space; inner quotes are not escaped.
std::string quote_if_spaced(std::string_view text);
// " 2.5s", or nothing.
std::string format_optional_seconds(std::optional<float> seconds);
std::string ascii_lowercase(std::string_view text);
std::string_view tab_name_text(TabName tab);

// Numbers as the readers take them: an optional sign, digits with an optional point and
// fraction (".5" and "5." too), an optional exponent, or inf, infinity and nan in any case.
// No white space anywhere. Values beyond the range become infinities or zeros.
std::optional<float> read_float(std::string_view text);
std::optional<double> read_double(std::string_view text);
// Digits with an optional point and fraction (".5" and "5." too) and an optional exponent; the
// sign is already taken off.
bool is_decimal_syntax(std::string_view text);
// ASCII digits after an optional "+" that fit 64 bits.
std::optional<std::uint64_t> read_whole_number(std::string_view text);
// The shortest text that reads back to the same float, never in exponent form ("1600", "0.9").
std::string float_text(float x);
// A double at single precision, without the undefined conversion of values beyond its range.
float to_single(double x);

}  // namespace telmor
