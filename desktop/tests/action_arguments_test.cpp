// The argument readers of the action language and the number texts they read and write.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "action/arguments.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// A reader's outcome as one comparable text: the value printed, or "error: " and the message.
template <class T, class Print>
std::string outcome(const velk::Result<T>& result, Print print) {
  // Puts values and failures into one string column, so a table can mix both. The printer is
  // called only on success, as a failed result has no value to read.
  return result.ok() ? print(*result) : "error: " + result.error();
}

// Goes through float_text so that the tables can say "1.5" instead of a fixed number of decimals.
std::string seconds_text(std::optional<float> seconds) { return seconds ? float_text(*seconds) : "none"; }

TEST(ActionArguments, QuotedWords) {
  // A closing quote ends the word even without a space after it, and "\"\"" gives an empty word.
  // Wide spaces such as U+3000 separate words too. Spaces before the rest are dropped, while those
  // inside it stay.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"", "", ""},
      {"  a b  c", "a", "b  c"},
      {"\"a b\"  c", "a b", "c"},
      {"\"a b", "\"a", "b"},  // a lone quote stays part of the word
      {"\"\" c", "", "c"},
      {"\"a\"b", "a", "b"},
      {"a\u3000b", "a", "b"},
      {"word", "word", ""},
  };
  for (const auto& [text, word, rest] : cases) {
    // The input is streamed into each expectation because all rows share these lines; without it a
    // failure would not tell which row broke.
    const WordAndRest split = take_quoted_word(text);
    EXPECT_EQ(split.word, word) << text;
    EXPECT_EQ(split.rest, rest) << text;
  }
  // Outer spaces go and inner ones stay. A lone no-break space counts as no argument, and the
  // second parameter completes the message after "give".
  EXPECT_EQ(*require_argument("  x  y ", "a question"), "x  y");
  EXPECT_EQ(require_argument(" \u00a0", "a question").error(), "give a question");
}

TEST(ActionArguments, Times) {
  // The unit is required, in either case, with no space before it. The limit of 600 seconds is
  // included, so 600000ms passes and 601s does not. "infs" and "nans" must be refused although
  // "inf" and "nan" read as numbers, and "-0s" must print without its sign.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"3s", "3"},       {"1500MS", "1.5"}, {"600s", "600"},   {"600000ms", "600"}, {" 0.5s ", "0.5"},
      {"1e1s", "10"},    {"-0s", "0"},      {"601s", "none"},  {"-1s", "none"},     {"3", "none"},
      {"3 s", "none"},   {"s", "none"},     {"ms", "none"},    {"infs", "none"},    {"nans", "none"},
      {"3m", "none"},
  };
  for (const auto& [text, seconds] : cases) EXPECT_EQ(seconds_text(parse_time(text)), seconds) << text;
}

TEST(ActionArguments, TrailingSeconds) {
  // The brackets make spaces at the ends of the text visible in the comparison.
  const auto print = [](const TextAndSeconds& split) {
    return "[" + std::string(split.text) + "] " + seconds_text(split.seconds);
  };
  // A time is split off only when text stands before it, so "2s" alone is the text. Quotes protect
  // their content, spaces and "2s" included, and after them only a time may follow. An opening
  // quote without its partner is an error here, whereas take_quoted_word keeps it in the word.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Hello world 2s", "[Hello world] 2"},
      {" Hello world  2s ", "[Hello world] 2"},
      {"Hello world", "[Hello world] none"},
      {"2s", "[2s] none"},
      {"", "[] none"},
      {"a\u00a02s", "[a] 2"},
      {"\"Hello world\" 2s", "[Hello world] 2"},
      {"\"Hello\"", "[Hello] none"},
      {"\" Hello 2s \"", "[ Hello 2s ] none"},
      {"\"Hello\" soon", "error: \"soon\": write the time as 3s or 1500ms"},
      {"\"Hello", "error: the text has no closing quote"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(outcome(split_trailing_seconds(text), print), expected) << text;
}

TEST(ActionArguments, WaitsAndFrameRates) {
  // Generic, so that it prints the results of both parsers whatever number types they return.
  const auto number = [](auto n) { return std::to_string(n); };
  const std::string wait_message = ": wait idle, or a time such as 500, 500ms or 2s (at most 10 minutes)";
  // A bare number means milliseconds here, while parse_time refuses it, and a space before the
  // unit is allowed. Results are whole milliseconds: 0.0004s is 0.4 and gives 0, and 2.5 gives 3,
  // so a half goes up rather than to the even neighbour. 600000 is the last value accepted.
  const std::vector<std::pair<std::string, std::string>> waits = {
      {"500", "500"},          {"500ms", "500"},       {"2s", "2000"},        {"0.0004s", "0"},
      {"2.5", "3"},            {"600000", "600000"},   {" 1.5 S ", "1500"},   {"-0", "0"},
      {"600001", "error: \"600001\"" + wait_message},  {"10.5m", "error: \"10.5m\"" + wait_message},
      {"-1", "error: \"-1\"" + wait_message},          {"nan", "error: \"nan\"" + wait_message},
      {"inf", "error: \"inf\"" + wait_message},        {"", "error: \"\"" + wait_message},
  };
  for (const auto& [text, expected] : waits) EXPECT_EQ(outcome(parse_wait(text), number), expected) << text;

  // Both ends of 1 to 120 are accepted. The unit must be lower case, unlike the time units. A
  // number too large for an integer must give the same range message, not a wrapped value.
  const std::vector<std::pair<std::string, std::string>> rates = {
      {"30", "30"},  {"30fps", "30"}, {"+30", "30"}, {" 30 fps ", "30"}, {"1", "1"}, {"120", "120"},
      {"0", "error: \"0\": frames a second, 1 to 120"},
      {"121", "error: \"121\": frames a second, 1 to 120"},
      {"-5", "error: \"-5\": frames a second, 1 to 120"},
      {"30FPS", "error: \"30FPS\": frames a second, 1 to 120"},
      {"", "error: \"\": frames a second, 1 to 120"},
      {"99999999999999999999999", "error: \"99999999999999999999999\": frames a second, 1 to 120"},
  };
  for (const auto& [text, expected] : rates) EXPECT_EQ(outcome(parse_fps(text), number), expected) << text;
}

TEST(ActionArguments, WindowSizes) {
  const auto print = [](const WindowSize& size) { return float_text(size.width) + "x" + float_text(size.height); };
  // Sizes that read as numbers but lie outside the range are reported as numbers without quotes,
  // so 1e4x1000 appears as 10000x1000; text that is no size is quoted as given. Comparisons with
  // NaN are false, so the range check must be one that NaN fails.
  const std::string range = ": the window is between 640x480 and 7680x4320";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1600x1000", "1600x1000"},
      {" 1600 X 1000 ", "1600x1000"},
      {"640x480", "640x480"},
      {"7680x4320", "7680x4320"},
      {"1600.5x1000", "1600.5x1000"},
      {"639x480", "error: 639x480" + range},
      {"1e4x1000", "error: 10000x1000" + range},
      {"nanx1000", "error: nanx1000" + range},
      {"1600*1000", "error: \"1600*1000\": write the size as WIDTHxHEIGHT, e.g. 1600x1000"},
      {"1600x", "error: \"1600x\": write the size as WIDTHxHEIGHT, e.g. 1600x1000"},
      {"", "error: \"\": write the size as WIDTHxHEIGHT, e.g. 1600x1000"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(outcome(parse_window_size(text), print), expected) << text;
}

TEST(ActionArguments, ChoiceWords) {
  // The expected column holds results, so a row can name either a choice or an error. Empty input
  // means toggle, and the message shows the word trimmed and in lower case.
  const std::vector<std::pair<std::string, velk::Result<ThemeChoice>>> themes = {
      {"", ThemeChoice::Toggle},     {" Dark ", ThemeChoice::Dark}, {"light", ThemeChoice::Light},
      {"TOGGLE", ThemeChoice::Toggle}, {" Blue ", velk::fail("\"blue\": use dark, light or toggle")},
  };
  for (const auto& [text, expected] : themes) {
    const velk::Result<ThemeChoice> theme = parse_theme(text);
    // Must be an ASSERT: the branches below read the value or the error from both results, which
    // makes sense only when both agree. A failure ends the whole test, including the tables after
    // this one.
    ASSERT_EQ(theme.ok(), expected.ok()) << text;
    if (theme.ok()) {
      EXPECT_EQ(*theme, *expected) << text;
    } else {
      EXPECT_EQ(theme.error(), expected.error()) << text;
    }
  }
  // The rows are dereferenced without a check, so only accepted words belong here; a refused one
  // is tested through its error, as below.
  const std::vector<std::pair<std::string, NavChoice>> shows = {
      {"", NavChoice::Toggle},     {"show", NavChoice::Show},  {"ON", NavChoice::Show},    {"open", NavChoice::Show},
      {"true", NavChoice::Show},   {"hide", NavChoice::Hide},  {"Off", NavChoice::Hide},   {"close", NavChoice::Hide},
      {"false", NavChoice::Hide},  {"toggle", NavChoice::Toggle},
  };
  for (const auto& [text, expected] : shows) EXPECT_EQ(*parse_show_hide(text), expected) << text;
  EXPECT_EQ(parse_show_hide("Maybe").error(), "\"maybe\": use show, hide or toggle");

  // Several words lead to the explanation tab, one of them a phrase. Its spacing must match
  // exactly: the doubled space further down is refused.
  const std::vector<std::pair<std::string, TabName>> tabs = {
      {"input", TabName::Inputs},          {"Inputs", TabName::Inputs},        {"figure", TabName::Figures},
      {" FIGURES ", TabName::Figures},     {"explanation", TabName::Explanation}, {"meaning", TabName::Explanation},
      {"details", TabName::Explanation},   {"What this means", TabName::Explanation},
  };
  for (const auto& [text, expected] : tabs) EXPECT_EQ(*parse_tab_name(text), expected) << text;
  // Empty input has no default here, unlike the theme and the show or hide choice.
  EXPECT_EQ(parse_tab_name("").error(), "\"\": use inputs, figures or explanation");
  EXPECT_EQ(parse_tab_name("what  this means").error(), "\"what  this means\": use inputs, figures or explanation");
  EXPECT_EQ(tab_name_text(TabName::Figures), "figures");
}

TEST(ActionArguments, Scrolling) {
  // Goes through the list itself, so a new region is tested without a new row. The message below
  // spells the regions out and has to be changed along with the list.
  for (std::string_view region : kScrollRegions) EXPECT_EQ(*parse_scroll_region(region), region);
  EXPECT_EQ(*parse_scroll_region(" Answer "), "answer");
  // This message keeps the capital of the input, while those for themes and scroll amounts use
  // lower case.
  EXPECT_EQ(parse_scroll_region("Sidebar").error(),
            "\"Sidebar\" does not scroll: use one of navigation, home, model, answer, inputs, explanation, page");

  // The words up and down stand for 300 points, with negative amounts going up; a number is taken
  // as points directly.
  const std::vector<std::pair<std::string, ScrollAmount>> amounts = {
      {"up", ScrollAmount::by(-300)},   {"DOWN", ScrollAmount::by(300)},    {"250", ScrollAmount::by(250)},
      {"-40.5", ScrollAmount::by(-40.5f)}, {"1e3", ScrollAmount::by(1000)}, {"top", ScrollAmount::top()},
      {"bottom", ScrollAmount::bottom()}, {" END ", ScrollAmount::bottom()},
  };
  for (const auto& [text, expected] : amounts) EXPECT_EQ(*parse_scroll_amount(text), expected) << text;
  // 1e50 is finite as written but too large for a float, where it reads as infinity, so it is
  // refused along with "inf".
  for (const char* bad : {"", "inf", "-Infinity", "nan", "1e50", "a lot"}) {
    EXPECT_EQ(parse_scroll_amount(bad).error(),
              "\"" + ascii_lowercase(bad) + "\": give points (positive scrolls down), top or bottom")
        << bad;
  }
}

TEST(ActionArguments, Writers) {
  EXPECT_EQ(quote_if_spaced("clip.mp4"), "clip.mp4");
  EXPECT_EQ(quote_if_spaced("my clip.mp4"), "\"my clip.mp4\"");
  // Wide spaces need quotes as well, since take_quoted_word splits at such characters and would
  // otherwise read the name back as two words.
  EXPECT_EQ(quote_if_spaced("thin\u2009space"), "\"thin\u2009space\"");
  // The leading space is part of the result, so it can be appended straight to a text; without a
  // time nothing is added, not even the space.
  EXPECT_EQ(format_optional_seconds(2.5f), " 2.5s");
  EXPECT_EQ(format_optional_seconds(3.0f), " 3s");
  EXPECT_EQ(format_optional_seconds(std::nullopt), "");
  // Only A to Z change. The bytes of "Ä" lie outside ASCII and must pass through untouched, or the
  // UTF-8 would break.
  EXPECT_EQ(ascii_lowercase("ÄBC Def"), "Äbc def");
}

TEST(ActionArguments, FloatTexts) {
  // The texts have no exponent and only the digits needed to find the same float again: 0.1f is
  // "0.1", not 0.100000001. 1e30f is a 1 and 30 zeros, although the stored value differs slightly
  // from that.
  const std::vector<std::pair<float, std::string>> cases = {
      {1600.0f, "1600"},   {-300.0f, "-300"},   {0.9f, "0.9"},           {0.1f, "0.1"},
      {1.5f, "1.5"},       {0.0f, "0"},         {123.456f, "123.456"},   {16777216.0f, "16777216"},
      {1e-10f, "0.0000000001"}, {1e30f, "1000000000000000000000000000000"}, {INFINITY, "inf"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(float_text(value), text);
    // Infinity is written but not read back here; the next test reads it.
    if (std::isfinite(value)) {
      EXPECT_EQ(*read_float(text), value) << text;  // the text reads back exactly
    }
  }
}

TEST(ActionArguments, NumberTexts) {
  // An empty optional means refused. Too large a number becomes infinity and too small a one 0,
  // rather than an error. The whole text must be the number, so outer spaces, a bare exponent and
  // hexadecimal are refused, as is "nan(1)", which the C library's strtod would accept.
  const std::vector<std::pair<std::string, std::optional<float>>> cases = {
      {".5", 0.5f},        {"5.", 5.0f},         {"+5", 5.0f},          {"-2.5e1", -25.0f},
      {"1E3", 1000.0f},    {"INF", INFINITY},    {"-Infinity", -INFINITY}, {"1e50", INFINITY},
      {"-1e50", -INFINITY}, {"1e-50", 0.0f},     {"1e", std::nullopt},   {"", std::nullopt},
      {" 1", std::nullopt}, {"1 ", std::nullopt}, {"0x10", std::nullopt}, {".", std::nullopt},
      {"e5", std::nullopt}, {"1.2.3", std::nullopt}, {"+-1", std::nullopt}, {"nan(1)", std::nullopt},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(read_float(text), value) << text;
  // NaN is not equal to itself, so it cannot be a row of the table above.
  EXPECT_TRUE(std::isnan(*read_float("NaN")));
  // Fails if the value passes through a float on the way, since 0.1f widened to double is not 0.1.
  EXPECT_EQ(*read_double("0.1"), 0.1);
  EXPECT_EQ(*read_double("1e400"), INFINITY);
  // Values beyond the range of float become infinity with their sign kept.
  EXPECT_EQ(to_single(1e300), INFINITY);
  EXPECT_EQ(to_single(-1e300), -INFINITY);
}

}}  // namespace
}  // namespace telmor
