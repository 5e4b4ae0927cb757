/*
 * Checks how a complete figure is put together as SVG text, from escaping and shortening strings
 * to the finished caption, and how broken numbers are spotted in the result. Most tests walk a
 * table of inputs and expected texts, so a new case is usually one more row. The expected strings
 * are exact, which makes attribute order, class names and rounding part of what is fixed here. The
 * figure-building tests start from one solved kinetic energy answer and vary its value, unit,
 * caption or drawn case. No state is shared between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "text_counts.h"
#include "velk/figkit.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using testing::count_of;

TEST(FigkitDocument, HeadStyleSheetTitleAndDescription) {
  // One call covers four rules: 339.5 becomes 340, the title has its markup characters escaped,
  // the apostrophe in the description stays as it is, and CLIPID turns into the document id plus
  // "-k".
  const std::string doc = svg_document("velkr-ohm-2", "a < b & c", "it's", "<g clip-path=\"url(#CLIPID)\"/>", 339.5);
  const std::string head =
      "<svg class=\"velkp\" viewBox=\"0 0 520 340\" role=\"img\" aria-labelledby=\"velkr-ohm-2-t\" "
      "aria-describedby=\"velkr-ohm-2-d\" xmlns=\"http://www.w3.org/2000/svg\" font-family=\"system-ui, sans-serif\" "
      "font-size=\"12\" width=\"520\" height=\"340\"><style>.velkp-g{stroke:#8a879455;stroke-width:1}";
  // Comparing a prefix of the same length lets a failure print the two heads side by side. The
  // prefix runs into the style sheet, so it also fixes .velkp-g as the first rule.
  ASSERT_EQ(doc.substr(0, head.size()), head);
  const std::string tail_of_sheet =
      ".velkp-ht{fill:#7f7c8a;font-family:ui-monospace,Menlo,Consolas,monospace}</style>"
      "<title id=\"velkr-ohm-2-t\">a &lt; b &amp; c</title><desc id=\"velkr-ohm-2-d\">it's</desc>"
      "<g clip-path=\"url(#velkr-ohm-2-k)\"/></svg>";
  EXPECT_TRUE(doc.ends_with(tail_of_sheet)) << doc;
  // Counts closing braces, one per flat rule, so adding or removing a rule in the sheet means
  // changing 32 as well.
  EXPECT_EQ(count_of(figure_style_sheet(), "}"), 32u);
  // The opening brace is the ninth character of ".velkp-g{", hence the offset of 8. Equality means
  // that no other rule comes before it.
  EXPECT_EQ(figure_style_sheet().find('{'), figure_style_sheet().find(".velkp-g{") + 8);
}

TEST(FigkitDocument, HeightsAreRoundedWholeNumbers) {
  // Halves round away from zero: 0.5 gives 1 and 2.5 gives 3, where rounding to even would give 0
  // and 2. The -0.4 row makes sure that a rounded negative is written "0" and not "-0".
  const struct {
    double height;
    const char* written;
  } rows[] = {{339.5, "340"}, {340.0, "340"}, {0.5, "1"}, {680.0, "680"}, {-0.4, "0"}, {2.5, "3"}};
  for (const auto& row : rows) {
    const std::string doc = svg_document("velkr-k-1", "", "", "", row.height);
    EXPECT_NE(doc.find(std::string("viewBox=\"0 0 520 ") + row.written + "\""), std::string::npos) << row.height;
    // The closing "> ties this match to the height attribute at the end of the svg tag. It must
    // carry the same number as the viewBox, or the drawing would be scaled.
    EXPECT_NE(doc.find(std::string("height=\"") + row.written + "\">"), std::string::npos) << row.height;
  }
}

TEST(FigkitDocument, EveryClipPlaceholderIsRenamed) {
  // Two placeholders are needed here, since replacing just the first would pass with one.
  const std::string doc = svg_document("velkr-ohm-2", "t", "d", "url(#CLIPID) url(#CLIPID)", 340);
  EXPECT_EQ(count_of(doc, "url(#velkr-ohm-2-k)"), 2u);
  EXPECT_EQ(doc.find("CLIPID"), std::string::npos);
}

TEST(FigkitDocument, Escaping) {
  // Input is taken as plain text, so "&lt;" is escaped again to "&amp;lt;" and escaping twice
  // changes the result. Control characters that XML 1.0 forbids become U+FFFD (EF BF BD), while
  // tab, line feed and carriage return stay. Some literals are split because a hex escape swallows
  // following hex digits: "\x07esc" would read the e as part of the number.
  const struct {
    const char* text;
    const char* escaped;
  } rows[] = {
      {"a < b & c", "a &lt; b &amp; c"},
      {"it's", "it's"},
      {"&lt;", "&amp;lt;"},
      {"\"q\" > p", "&quot;q&quot; &gt; p"},
      {"tab\tline\ncr\r", "tab\tline\ncr\r"},
      {"bell\x07" "esc\x1b" "vt\x0b" "ff\x0c", "bell\xEF\xBF\xBD" "esc\xEF\xBF\xBD" "vt\xEF\xBF\xBD" "ff\xEF\xBF\xBD"},
      {"\xCE\xB8 = 30\xC2\xB0", "\xCE\xB8 = 30\xC2\xB0"},
  };
  for (const auto& row : rows) EXPECT_EQ(svg_escape(row.text), row.escaped) << row.text;
  // The explicit length carries the NUL into the string; built from a plain C string, the text
  // would end after "a".
  EXPECT_EQ(svg_escape(std::string("a\0b", 3)), "a\xEF\xBF\xBD" "b");
}

TEST(FigkitDocument, TruncateCountsCharacters) {
  const std::string t28(28, 'x');
  const std::string t29(29, 'x');
  // The limit includes the dots: 29 characters cut to 28 keep 25 and add three. Characters are
  // counted, not bytes, so five two-byte letters fit in 5 and six become two letters plus dots.
  // Below a limit of 3 only that many dots remain, but text that already fits comes back whole, as
  // "a" does at 1.
  const struct {
    std::string text;
    std::size_t n;
    std::string expected;
  } rows[] = {
      {t28, 28, t28},
      {t29, 28, std::string(25, 'x') + "..."},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 5, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 5, "\xC3\xA9\xC3\xA9..."},
      {"abcdef", 3, "..."},
      {"abcdef", 2, ".."},
      {"abcdef", 0, ""},
      {"ab", 1, "."},
      {"a", 1, "a"},
  };
  for (const auto& row : rows) EXPECT_EQ(truncate_chars(row.text, row.n), row.expected) << row.text << " " << row.n;
}

TEST(FigkitDocument, InputsTail) {
  NamedInputs nine;
  for (int i = 1; i <= 9; ++i) nine.emplace_back("x" + std::to_string(i), InputValue{std::int64_t{i}});
  // The tail begins with a space so it can be appended to a caption, and it is empty when there
  // are no inputs. Only the first eight of the nine inputs are listed, with nothing to mark the
  // cut. The 40-letter text is shortened to 25 letters and three dots, and the sentence's own full
  // stop makes the fourth dot.
  const struct {
    NamedInputs inputs;
    std::string tail;
  } rows[] = {
      {{}, ""},
      {nine, " Your inputs: x1 = 1, x2 = 2, x3 = 3, x4 = 4, x5 = 5, x6 = 6, x7 = 7, x8 = 8."},
      {{{"v", InputValue{Json(JsonArray{Json(1), Json(2)})}}}, " Your inputs: v = (list)."},
      {{{"s", InputValue{std::string(40, 'a')}}}, " Your inputs: s = " + std::string(25, 'a') + "...."},
      {{{"m", InputValue{2.5}}, {"ok", InputValue{Json(true)}}, {"n", InputValue{std::int64_t{-3}}}},
       " Your inputs: m = 2.5, ok = true, n = -3."},
  };
  for (const auto& row : rows) EXPECT_EQ(summarize_values(row.inputs), row.tail);
}

// Builds the solved answer the caption tests share. Target and solved_for differ on purpose, so a
// caption shows which of the two names was used. One input is text and appears as written; the
// other is a double and appears as 5.0.
SolvedCapability kinetic(std::optional<double> value, std::optional<std::string> unit) {
  SolvedCapability solved;
  solved.key = "kinetic_energy";
  solved.answer.outcome = "SOLVED";
  solved.answer.value = value;
  solved.answer.unit = std::move(unit);
  solved.answer.target = "E";
  solved.answer.solved_for = "K";
  solved.inputs = {{"m", InputValue{std::string("1 kg")}}, {"v", InputValue{5.0}}};
  return solved;
}

TEST(FigkitDocument, DomainFigureSlugIdAndCaption) {
  // The slug is the key with underscores turned into hyphens, followed by the kind; the element
  // ids put "velkm-" in front of it. The title stays unescaped in the figure's field and is
  // escaped only inside the SVG.
  const Figure figure = build_figure(kinetic(12.5, "J"), "curve", "Energy & speed", "Energy grows.", "<g/>", 340);
  EXPECT_EQ(figure.slug, "kinetic-energy-curve");
  EXPECT_EQ(figure.kind, "curve");
  EXPECT_EQ(figure.title, "Energy & speed");
  EXPECT_EQ(figure.caption, "Energy grows. In SI units: E = 12.5 J. Your inputs: m = 1 kg, v = 5.0.");
  EXPECT_NE(figure.svg.find("aria-labelledby=\"velkm-kinetic-energy-curve-t\""), std::string::npos);
  EXPECT_NE(figure.svg.find("<title id=\"velkm-kinetic-energy-curve-t\">Energy &amp; speed</title>"), std::string::npos);

  // The SI sentence is left out when the value is absent or infinite, or when the caption already
  // contains the value with its unit, as "Marked at 12.5 J." does. A unit of "1", an empty one and
  // an absent one all print the bare number. Values are written to four significant digits, so
  // 1234567 becomes 1.235e+06.
  const struct {
    std::optional<double> value;
    std::optional<std::string> unit;
    const char* caption;
    const char* expected_start;
  } rows[] = {
      {12.5, "1", "C.", "C. In SI units: E = 12.5. Your"},
      {12.5, "", "C.", "C. In SI units: E = 12.5. Your"},
      {12.5, std::nullopt, "C.", "C. In SI units: E = 12.5. Your"},
      {12.5, "J", "Marked at 12.5 J.", "Marked at 12.5 J. Your"},
      {std::nullopt, "J", "C.", "C. Your"},
      {HUGE_VAL, "J", "C.", "C. Your"},
      {1234567.0, "J", "C.", "C. In SI units: E = 1.235e+06 J. Your"},
  };
  for (const auto& row : rows) {
    const Figure f = build_figure(kinetic(row.value, row.unit), "bars", "T", row.caption, "", 340);
    // Ending the expected text at "Your" proves that nothing stands between the SI sentence, or
    // its absence, and the inputs.
    EXPECT_TRUE(f.caption.starts_with(row.expected_start)) << f.caption;
  }
  SolvedCapability no_target = kinetic(2.0, "J");
  // With no target, the caption falls back to the solved_for name. The answer 2.0 prints as "2"
  // here, although an input of 5.0 keeps its decimal.
  no_target.answer.target.reset();
  EXPECT_NE(build_figure(no_target, "k", "", "", "", 340).caption.find("K = 2 J."), std::string::npos);
}

TEST(FigkitDocument, AFigureOfAnotherCaseGivesItsOwnValueInSiUnits) {
  // The answer is E = 12.5 J; the figure may draw another case of the inputs.
  const struct {
    std::optional<ShownValue> shown;
    const char* caption;
    const char* expected;
  } rows[] = {
      {std::nullopt, "C.", "C. In SI units: E = 12.5 J. Your"},
      {ShownValue{"E", -0.075}, "C.", "C. In SI units: E = -0.075 J. Your"},
      {ShownValue{"E", 12.5}, "C.", "C. In SI units: E = 12.5 J. Your"},
      {ShownValue{"E", 30.0}, "Drawn at 12.5 J.", "Drawn at 12.5 J. In SI units: E = 30 J. Your"},
      {ShownValue{"E", 30.0}, "Drawn at 30 J.", "Drawn at 30 J. Your"},
      {ShownValue{"E", HUGE_VAL}, "C.", "C. Your"},
      // The case's value of another quantity says nothing of the answered one in that case.
      {ShownValue{"K", 3.0}, "C.", "C. Your"},
  };
  for (const auto& row : rows) {
    const Figure f = build_figure(kinetic(12.5, "J"), "bars", "T", row.caption, "", 340, row.shown);
    EXPECT_TRUE(f.caption.starts_with(row.expected)) << f.caption;
    // The plain search works because these captions hold no character that escaping would change.
    EXPECT_NE(f.svg.find(f.caption), std::string::npos) << "the description is the finished caption";
  }
}

TEST(FigkitDocument, NumberTexts) {
  // Exact ties go to the even digit, so 0.25 gives 0.2 and 0.125 gives 0.12. 0.35 gives 0.3 for
  // another reason: the stored double lies slightly below 0.35.
  const struct {
    double x;
    int decimals;
    const char* text;
  } rows[] = {{150, 1, "150.0"}, {-3.5, 1, "-3.5"}, {0.25, 1, "0.2"}, {0.35, 1, "0.3"}, {0.125, 2, "0.12"},
              {NAN, 1, "NaN"},   {HUGE_VAL, 1, "inf"}, {-HUGE_VAL, 1, "-inf"}, {283.44, 1, "283.4"}};
  for (const auto& row : rows) EXPECT_EQ(fixed_text(row.x, row.decimals), row.text) << row.x;
  // 1e300 written out in full is a 1 and 300 more digits.
  EXPECT_EQ(whole_text(1e300).size(), 301u);
  // Values beyond long long are clamped to its ends and NaN becomes 0, because the result of plain
  // llround is unspecified for them. In range, halves move away from zero, as -6.5 to -7 shows.
  EXPECT_EQ(saturating_llround(1e300), std::numeric_limits<long long>::max());
  EXPECT_EQ(saturating_llround(-1e300), std::numeric_limits<long long>::min());
  EXPECT_EQ(saturating_llround(NAN), 0);
  EXPECT_EQ(saturating_llround(-6.5), -7);
}

TEST(FigkitDocument, NonFiniteTextIsFound) {
  // A spelling counts only as a whole word, so "infinite", "Conan" and "Info" pass. A path command
  // letter directly in front does not hide it: "Minf,2.0" is found.
  const struct {
    const char* svg;
    bool found;
  } rows[] = {
      {"<path d=\"M10.0,NaN L3.0,4.0\"/>", true},
      {"<circle cx=\"inf\"/>", true},
      {"<circle cx=\"-inf\"/>", true},
      {"<path d=\"M10.0,inf L3.0,4.0\"/>", true},
      {"<path d=\"Minf,2.0\"/>", true},
      {"<text>x = nan m</text>", true},
      {"<text>x = -inf</text>", true},
      {"<text>infinite series of a nanometre, Conan, Info</text>", false},
      {"<svg class=\"velkp\"></svg>", false},
  };
  for (const auto& row : rows) EXPECT_EQ(has_non_finite_text(row.svg), row.found) << row.svg;
  // "Infinity" written in full is ordinary text to the scan, and the built-in style sheet must not
  // trigger it either.
  EXPECT_FALSE(has_non_finite_text(svg_document("velkr-a-1", "Information", "Infinity aside", "", 340)));
}

// Spellings in any case that only the letter-by-letter scan finds.
TEST(FigkitDocument, NonFiniteTextIsFoundInAnyCase) {
  for (const char* svg : {"<text>x = INF</text>", "<text>NAN</text>", "<text>-Inf m</text>", "<text>nAn</text>"}) {
    EXPECT_TRUE(has_non_finite_text(svg)) << svg;
  }
  EXPECT_FALSE(has_non_finite_text("<text>INFO, NANO, Nine</text>"));
  // Long documents are scanned eight bytes at a time: a spelling is found wherever it starts.
  for (std::size_t n = 0; n < 20; ++n) {
    // Lengths 0 to 19 shift the spelling through every position within an eight-byte block, and
    // into later blocks.
    const std::string run(n, '0');
    EXPECT_TRUE(has_non_finite_text(run + " Inf " + run)) << n;
    // Here the spelling ends the text, so the scan must accept the end as a word boundary.
    EXPECT_TRUE(has_non_finite_text(run + " nan")) << n;
    EXPECT_FALSE(has_non_finite_text(run + " Info nine " + run)) << n;
  }
}

}}  // namespace
}  // namespace velk
