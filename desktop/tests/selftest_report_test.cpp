// The self-test's report lines, its verdict and its thread count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selftest/report.h"
#include "selftest/threads.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Checks the text and verdicts the self-test builds from its counts, without running a model. Each
// test fills records or counts by hand and compares the returned string or value. Per-model
// records go straight into the table, or through add_up into the totals that failure_lists,
// summary_line and passes read; the example-question and formula counts have lines of their own.
// The verdict needs both the totals and the formula counts, so a test of passes supplies the two
// together. The two helpers make lists long enough to be cut and count how often a label was
// printed.
std::vector<std::string> numbered(const std::string& stem, std::size_t count) {
  std::vector<std::string> entries;
  for (std::size_t i = 1; i <= count; ++i) entries.push_back(stem + std::to_string(i));
  return entries;
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search resumes one character past the last hit, so it moves on even when matches overlap.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(SelftestReport, ThreadCountIsTheProcessorsAtMostEightAndTwoWhenUnknown) {
  const struct {
    unsigned processors;
    unsigned threads;
  } rows[] = {{0, 2}, {1, 1}, {2, 2}, {4, 4}, {8, 8}, {16, 8}, {256, 8}};
  // The streamed processor count names the failing row, since all rows share this one line.
  for (const auto& row : rows) EXPECT_EQ(selftest_thread_count(row.processors), row.threads) << row.processors;
  // The real machine's count is unknown here, so just the lower bound of one can be checked.
  EXPECT_GE(reported_processors(), 1u);
}

TEST(SelftestReport, TableHasAFixedHeaderAndOneRowPerModel) {
  ModelRecord first;
  first.model_number = 0;
  first.caps = 134;
  first.solved = 133;
  first.figures = 771;
  first.explained = 120;
  // Times are printed as whole milliseconds: 1234.4 becomes 1234, and 0.4 below becomes 0.
  first.total_ms = 1234.4;
  ModelRecord second;
  // The counts left unset here must print as zeros, so the row also checks the record's defaults.
  second.model_number = 1;
  second.total_ms = 0.4;
  // The ids stand at positions 0 and 1, matching the records' model_number. The second id is long
  // enough to show that the columns stay aligned beside a wide name.
  const std::vector<ModelLink> models = {{"corvel", nullptr, ""}, {"a_model_id_of_28_characters_", nullptr, ""}};
  EXPECT_EQ(model_table({first, second}, models),
            "model                       caps  solved  figures  explain        ms\n"
            "corvel                       134     133      771      120      1234\n"
            "a_model_id_of_28_characters_     0       0        0        0         0\n");
}

TEST(SelftestReport, TotalsJoinTheListsAndKeepTheStrictlySlowest) {
  ModelRecord first;
  first.caps = 2;
  first.solved = 1;
  // An entry already holds the path, outcome and message; failure_lists just puts the label before
  // it.
  first.not_answered = {"a/x: NEEDS_INPUT m"};
  first.slowest_ms = 50;
  first.slowest_path = "a/slow";
  ModelRecord second;
  second.model_number = 1;
  second.caps = 3;
  second.solved = 3;
  second.figures = 4;
  second.caps_with_figures = 2;
  second.explained = 1;
  second.crashed = {"b/y"};
  second.figures_not_drawn = {"b/z#sweep"};
  second.slowest_ms = 50;  // a tie keeps the earlier record's
  second.slowest_path = "b/tie";
  const RunTotals totals = add_up({first, second}, 2);
  EXPECT_EQ(totals.models, 2u);
  // Counts are summed over the records: 2 + 3 capabilities here, 1 + 3 solved below.
  EXPECT_EQ(totals.caps, 5u);
  EXPECT_EQ(totals.solved, 4u);
  EXPECT_EQ(totals.figures, 4u);
  EXPECT_EQ(totals.caps_with_figures, 2u);
  EXPECT_EQ(totals.explained, 1u);
  EXPECT_EQ(totals.slowest_path, "a/slow");
  // The lines are grouped by kind of failure in a fixed order, not by the record they came from.
  EXPECT_EQ(failure_lists(totals),
            "  not answered: a/x: NEEDS_INPUT m\n"
            "  crashed: b/y\n"
            "  figure not drawn: b/z#sweep\n");
}

TEST(SelftestReport, LongListsAreCutButCountedInFull) {
  RunTotals totals;
  totals.models = 1;
  totals.caps = 50;
  totals.solved = 5;
  totals.not_answered = numbered("corvel/c", 45);
  // 41 is one more than the 40 lines the other two lists may print, so a limit applied to crashes
  // by mistake would show.
  totals.crashed = numbered("corvel/k", 41);
  totals.figures_not_drawn = numbered("corvel/f#s", 45);
  const std::string lists = failure_lists(totals);
  EXPECT_EQ(count_of(lists, "  not answered: "), 40u);
  EXPECT_EQ(count_of(lists, "  crashed: "), 41u) << "crashed paths are never cut";
  EXPECT_EQ(count_of(lists, "  figure not drawn: "), 40u);
  // Entries are numbered from 1, so c40 is the last one printed and c41 the first one dropped.
  EXPECT_NE(lists.find("  not answered: corvel/c40\n"), std::string::npos);
  EXPECT_EQ(lists.find("corvel/c41"), std::string::npos);
  // The summary must give the full list sizes, 45 and 41, and not the number of lines printed
  // above.
  const std::string summary = summary_line(totals, 1.0, 2, false);
  EXPECT_NE(summary.find(" not_answered=45 crashed=41 "), std::string::npos) << summary;
  EXPECT_NE(summary.find(" figures_not_drawn=45 "), std::string::npos) << summary;

  MathCounts math;
  math.formulas = 30;
  math.typeset = 5;
  // Formula failures have a lower limit: 20 of these 25 are printed, while the MATH line still
  // says 25.
  math.failures = numbered("corvel/m: empty or not finite: 0 x 0+0 #", 25);
  const std::string lines = math_lines(math);
  EXPECT_EQ(count_of(lines, "  formula not typeset: "), 20u);
  EXPECT_NE(lines.find(" failed=25\n"), std::string::npos) << lines;
}

TEST(SelftestReport, AskAndMathLinesGivePercentagesOfTheirCounts) {
  const struct {
    AskCounts counts;
    std::string line;
  } asks[] = {
      {{0, 0, 0}, "ASK example_questions=0 read_as_own_capability=0 (0.0%) own_in_top6=0 (0.0%)\n"},
      {{134, 120, 131}, "ASK example_questions=134 read_as_own_capability=120 (89.6%) own_in_top6=131 (97.8%)\n"},
      {{3, 3, 3}, "ASK example_questions=3 read_as_own_capability=3 (100.0%) own_in_top6=3 (100.0%)\n"},
  };
  // With no questions the share is 0.0%, so the zero count must not be divided by. Otherwise one
  // decimal is kept: 120 of 134 is 89.55 and prints as 89.6%.
  for (const auto& row : asks) EXPECT_EQ(ask_line(row.counts), row.line);

  const struct {
    MathCounts counts;
    std::string lines;
  } maths[] = {
      {{}, "MATH formulas=0 typeset=0 (0.00%) shown_as_text=0 conditions=0 conditions_with_typeset_math=0 failed=0\n"},
      {{134, 134, 210, 77, {}},
       "MATH formulas=134 typeset=134 (100.00%) shown_as_text=0 conditions=210 conditions_with_typeset_math=77 "
       "failed=0\n"},
      {{3, 1, 2, 0, {"corvel/a: bad", "corvel/b (condition): worse"}},
       "  formula not typeset: corvel/a: bad\n"
       "  formula not typeset: corvel/b (condition): worse\n"
       "MATH formulas=3 typeset=1 (33.33%) shown_as_text=2 conditions=2 conditions_with_typeset_math=0 failed=2\n"},
  };
  // The text count is formulas less typeset, so the last row gives 3 - 1 = 2 whatever its failures
  // are. Its share is 1 of 3, printed with two decimals as 33.33%. The failure lines come before
  // the MATH line.
  for (const auto& row : maths) EXPECT_EQ(math_lines(row.counts), row.lines);
}

TEST(SelftestReport, SummaryLineAndVerdict) {
  RunTotals totals;
  totals.models = 1;
  totals.caps = 134;
  totals.solved = 134;
  totals.figures = 771;
  totals.caps_with_figures = 134;
  totals.explained = 130;
  totals.slowest_ms = 87.6;
  totals.slowest_path = "corvel/projectile_motion";
  // The slowest time is rounded to whole milliseconds, 87.6 to 88, and the total to tenths of a
  // second, 1.26 to 1.3. The verdict is passed in as the last argument.
  EXPECT_EQ(summary_line(totals, 1.26, 8, true),
            "SUMMARY models=1 capabilities=134 solved=134 not_answered=0 crashed=0 figures=771 (capabilities with "
            "figures 134) figures_not_drawn=0 explained=130 slowest=88ms (corvel/projectile_motion) total=1.3s "
            "threads=8 => PASS\n");

  const MathCounts typeset{3, 2, 0, 0, {}};  // one formula shown as text does not fail
  // The unspoiled totals have to pass first; otherwise the rows below would prove nothing about
  // the one thing each changes.
  EXPECT_TRUE(passes(totals, typeset));
  const struct {
    const char* why;
    void (*spoil)(RunTotals&, MathCounts&);
  } failures[] = {
      {"one not solved", [](RunTotals& t, MathCounts&) { t.solved -= 1; }},
      {"one crashed", [](RunTotals& t, MathCounts&) { t.crashed.push_back("corvel/x"); }},
      {"one figure not drawn", [](RunTotals& t, MathCounts&) { t.figures_not_drawn.push_back("corvel/x#s"); }},
      {"one formula not typeset", [](RunTotals&, MathCounts& m) { m.failures.push_back("corvel/x: bad"); }},
  };
  for (const auto& row : failures) {
    // Fresh copies for each row keep the failures apart, so each one is shown to be enough alone.
    RunTotals spoiled = totals;
    MathCounts math = typeset;
    row.spoil(spoiled, math);
    EXPECT_FALSE(passes(spoiled, math)) << row.why;
  }
}

}}  // namespace
}  // namespace telmor
