// The real program's self-test over this model: every capability solved with its figures drawn,
// every formula typeset, PASS and exit code 0, with no window and no file.
#include <gtest/gtest.h>

#include <string>

#include "shell_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

TEST(SelftestProgram, TheRealModelPasses) {
  ProgramRun run;
  run.set("TELMOR_SELFTEST_VERBOSE", "");  // set, though empty: verbose
  const Outcome outcome = run.run({"--selftest"});
  EXPECT_EQ(outcome.exit_code, 0) << outcome.out << outcome.err;
  // The sanitizer build adds its report of used suppressions after it.
  EXPECT_TRUE(outcome.err.starts_with("start corvel\n")) << outcome.err;
  EXPECT_EQ(outcome.err.find("panicked"), std::string::npos) << outcome.err;
  const std::vector<std::string> lines = lines_of(outcome.out);
  ASSERT_GE(lines.size(), 6u) << outcome.out;
  EXPECT_EQ(lines[0], "TELMOR Corvel 1.5.0 self-test: 1 models");
  EXPECT_EQ(lines[1], "model                       caps  solved  figures  explain        ms");
  EXPECT_TRUE(lines[2].starts_with("corvel                       134     134 ")) << lines[2];
  EXPECT_TRUE(lines[3].starts_with("ASK example_questions=134 read_as_own_capability=")) << lines[3];
  EXPECT_TRUE(lines[4].starts_with("MATH formulas=134 typeset=134 (100.00%) shown_as_text=0 ")) << lines[4];
  EXPECT_TRUE(lines[4].ends_with(" failed=0")) << lines[4];
  const std::string& summary = lines[5];
  EXPECT_TRUE(summary.starts_with("SUMMARY models=1 capabilities=134 solved=134 not_answered=0 crashed=0 figures="))
      << summary;
  EXPECT_NE(summary.find(" figures_not_drawn=0 "), std::string::npos) << summary;
  EXPECT_TRUE(summary.ends_with(" => PASS")) << summary;
  EXPECT_FALSE(fs::exists(run.data())) << "the self-test writes no file";
}

}}  // namespace
}  // namespace shell_test
