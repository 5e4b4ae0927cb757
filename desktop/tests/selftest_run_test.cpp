// The self-test run over a made-up model: which capabilities pass, which failures make it FAIL
// and exit with 1, the panic hook while the workers run, and the order of the records.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "json_support.h"
#include "selftest/selftest.h"
#include "platform/crash.h"
#include "velk/fault.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// A capability of the made-up model: how its computation and figures come out.
struct FakeCapability {
  // False makes the plan's lookup return nothing, the same as for an id that is not in the table.
  bool in_data = true;
  // True makes the computation throw a velk::ProgramFault, which the run has to catch and list as
  // crashed.
  bool throws = false;
  // The result counts as solved just for the exact text "SOLVED"; another outcome is printed with
  // the message.
  std::string outcome = "SOLVED";
  std::string message;
  // False leaves the explanation unset, which lowers the explained count but does not fail the
  // run.
  bool explained = true;
  std::vector<std::pair<std::string, bool>> figures;  // slug, drawn
};

// The outcome stays "SOLVED", so an undrawn figure is the one thing that can go wrong with such a
// capability.
FakeCapability solved_with(std::vector<std::pair<std::string, bool>> figures) {
  FakeCapability fake;
  fake.figures = std::move(figures);
  return fake;
}
FakeCapability unsolved(std::string outcome, std::string message) {
  FakeCapability fake;
  fake.outcome = std::move(outcome);
  fake.message = std::move(message);
  return fake;
}

const std::map<std::string, FakeCapability>& fake_capabilities() {
  // Built once on first use and constant afterwards, so the callbacks can read it from several
  // worker threads without a lock.
  static const std::map<std::string, FakeCapability> capabilities = [] {
    std::map<std::string, FakeCapability> made;
    made["solved"] = solved_with({{"sweep", true}, {"diagram", true}});
    // Indexing the map creates a capability with the defaults, solved and without figures, and
    // then changes one field.
    made["bare"].explained = false;
    made["unsolved"] = unsolved("NEEDS_INPUT", "Give m.");
    made["crashes"].throws = true;
    made["missing"].in_data = false;
    made["undrawn"] = solved_with({{"sweep", true}, {"heat", false}});
    return made;
  }();
  return capabilities;
}

// The null and empty fields do no harm here, because the plan's callbacks ignore the link they are
// given.
ModelLink link(std::string_view id) { return ModelLink{id, nullptr, ""}; }

SearchHit hit(std::string key) {
  SearchHit found;
  found.key = std::move(key);
  return found;
}

// The hit is the best match and the alternatives follow it in order, which decides whether a
// capability is among the first six.
QuestionReading reading(std::string key, std::vector<SearchHit> alternatives = {}) {
  QuestionReading read;
  read.hit = hit(std::move(key));
  read.alternatives = std::move(alternatives);
  return read;
}

CapData with_question(std::string question) {
  CapData cap;
  cap.question = std::move(question);
  return cap;
}

// The text is parsed as JSON, so a tree here is a quoted string such as "good" or "bad", which the
// fake typesetter tells apart.
CapData with_math(const char* tree) {
  CapData cap;
  cap.math = json(tree);
  return cap;
}

struct RunOutput {
  // Starts at a value that is neither the pass code 0 nor the fail code 1.
  int code = -1;
  std::string out;
  std::string err;
};

class SelftestRunTest : public ::testing::Test {
 protected:
  // One topic per list of capability ids.
  void set_topics(std::vector<std::vector<std::string>> topics, std::string model = "corvel") {
    // Each call appends another model to the catalogue, so a test that wants a fresh one has to
    // clear it first.
    IndexModel entry{model, "Corvel", "", "", "1.5.0", {}};
    for (const auto& ids : topics) {
      IndexTopic topic{"topic", {}};
      for (const std::string& id : ids) topic.caps.push_back({id, id, "formula"});
      entry.topics.push_back(topic);
    }
    catalogue_.push_back(entry);
  }

  SelftestPlan plan() {
    // The plan points at the fixture's catalogue and description instead of copying them. A test
    // may therefore change them after calling plan(), but both must stay alive until the run ends.
    SelftestPlan plan;
    plan.models = {link("corvel")};
    plan.catalogue = &catalogue_;
    plan.description = &description_;
    plan.capability = [](std::string_view id) -> std::optional<CapabilityInfo> {
      const auto found = fake_capabilities().find(std::string(id));
      if (found == fake_capabilities().end() || !found->second.in_data) return std::nullopt;
      CapabilityInfo info;
      info.id = std::string(id);
      return info;
    };
    plan.compute = [](const ModelLink&, const CapabilityInfo& capability) {
      const FakeCapability& fake = fake_capabilities().at(capability.id);
      if (fake.throws) throw velk::ProgramFault("boom in " + capability.id);
      Computation computation;
      // The request carries the capability's id, and the figures callback below looks the same
      // fake up by it.
      computation.request = capability.id;
      computation.result.outcome = fake.outcome;
      computation.result.message = fake.message;
      computation.result.solved = fake.outcome == "SOLVED";
      if (fake.explained) computation.result.explanation = "It follows.";
      return computation;
    };
    plan.figures = [](const ModelLink&, std::string_view request) {
      std::vector<ResultFigure> figures;
      for (const auto& [slug, drawn] : fake_capabilities().at(std::string(request)).figures) {
        ResultFigure figure{slug, slug, "", "<svg/>", nullptr};
        // A figure without an image counts as not drawn, even though its SVG text is there.
        if (drawn) figure.image = std::make_shared<const FigureImage>();
        figures.push_back(figure);
      }
      return figures;
    };
    plan.ask = [](std::string_view question) -> QuestionResult {
      if (question == "own?") return reading("own");
      // "near" comes third, after "other" and "x": it is not read as its own capability but is
      // still within the first six.
      if (question == "near?") return reading("other", {hit("x"), hit("near")});
      return QuestionNotRead{"Not read.", {}};
    };
    plan.typeset = [](const std::function<void(const MeasureFormula&)>& body) {
      // The measuring function is a temporary that lives just for the call of the body, so the
      // body must not keep it. It returns an error text on failure and nothing on success; the
      // size in the text lets a test see which size was asked for.
      body([](const Formula& tree, float size) -> std::optional<std::string> {
        if (tree.is_string() && tree.as_string() == "bad") return "bad tree at " + std::to_string(int(size));
        return std::nullopt;
      });
    };
    // Below the limit of eight, so the summary shows the same number of threads.
    plan.processors = 3;
    return plan;
  }

  RunOutput run(const SelftestPlan& plan) {
    RunOutput result;
    std::mutex err_mutex;
    const SelftestOutput output{[&](std::string_view text) { result.out += text; },
                                [&](std::string_view text) {
                                  // Workers may report their start lines at the same moment, so
                                  // appending to the shared string takes a lock.
                                  std::lock_guard lock(err_mutex);
                                  result.err += text;
                                }};
    result.code = run_selftest(plan, output);
    return result;
  }

  static bool has_line(const std::string& text, const std::string& line) {
    // The newline put in front lets the first line match too, and the two around the line rule out
    // a match on part of a longer one.
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
  }
  static std::string summary_of(const std::string& out) {
    const std::size_t at = out.rfind("SUMMARY ");
    return at == std::string::npos ? "" : out.substr(at);
  }

  std::vector<IndexModel> catalogue_;
  ModelDescription description_;
};

TEST_F(SelftestRunTest, EverythingSolvedDrawnAndTypesetPasses) {
  // "solved" is listed under two topics and tested twice.
  set_topics({{"solved", "bare"}, {"solved"}});
  const RunOutput result = run(plan());
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out.substr(0, result.out.find('\n') + 1), "TELMOR Corvel 1.5.0 self-test: 1 models\n");
  EXPECT_TRUE(has_line(result.out, "model                       caps  solved  figures  explain        ms")) << result.out;
  const std::string summary = summary_of(result.out);
  // The comparison stops before the slowest time, which differs from run to run. "solved" counts
  // twice with two figures each, giving 4 figures from 2 capabilities; "bare" adds a third solved
  // one without an explanation.
  EXPECT_EQ(summary.substr(0, summary.find(" slowest=")),
            "SUMMARY models=1 capabilities=3 solved=3 not_answered=0 crashed=0 figures=4 (capabilities with figures 2) "
            "figures_not_drawn=0 explained=2");
  EXPECT_NE(summary.find(" threads=3 => PASS\n"), std::string::npos) << summary;
}

TEST_F(SelftestRunTest, EachKindOfFailureGivesFailAndExitCode1) {
  const struct {
    std::string capability;
    std::string line;  // in the failure lists
  } rows[] = {
      {"unsolved", "  not answered: corvel/unsolved: NEEDS_INPUT Give m."},
      {"missing", "  not answered: corvel/missing: not in the model's data"},
      {"crashes", "  crashed: corvel/crashes"},
      {"undrawn", "  figure not drawn: corvel/undrawn#heat"},
  };
  for (const auto& row : rows) {
    // set_topics appends, so without this the earlier rows' failures would still be in the run.
    catalogue_.clear();
    // A solved capability beside the bad one shows that a single failure is enough for FAIL.
    set_topics({{"solved", row.capability}});
    const RunOutput result = run(plan());
    EXPECT_EQ(result.code, 1) << row.capability;
    EXPECT_TRUE(has_line(result.out, row.line)) << result.out;
    EXPECT_NE(summary_of(result.out).find(" => FAIL\n"), std::string::npos) << result.out;
  }
}

TEST_F(SelftestRunTest, FaultsAreSilentUnlessVerboseAndTheHookComesBack) {
  set_topics({{"crashes", "solved"}});
  std::vector<std::string> reported;
  std::mutex reported_mutex;
  // The hook can be called from worker threads, hence the lock around the list.
  PanicHook previous = set_panic_hook([&](const PanicInfo& info) {
    std::lock_guard lock(reported_mutex);
    reported.push_back(info.message);
  });

  const RunOutput quiet = run(plan());
  EXPECT_EQ(quiet.code, 1);
  EXPECT_EQ(quiet.err, "");
  EXPECT_TRUE(reported.empty()) << "the silent hook is in place while the workers run";
  // run_caught returns false when its body throws, and the fault goes to whichever hook is in
  // place, which shows that the run put this one back.
  EXPECT_FALSE(run_caught([] { throw velk::ProgramFault("after the run"); }));
  EXPECT_EQ(reported, std::vector<std::string>{"after the run"}) << "the hook is back after the run";

  // Drops the message from the check above, so that the verbose run's fault stands alone in the
  // list.
  reported.clear();
  SelftestPlan verbose = plan();
  verbose.verbose = true;
  const RunOutput loud = run(verbose);
  EXPECT_EQ(loud.code, 1);
  EXPECT_EQ(loud.err, "start corvel\n");
  EXPECT_EQ(reported, std::vector<std::string>{"boom in crashes"});
  EXPECT_TRUE(has_line(loud.out, "  crashed: corvel/crashes"));
  // The test's hook refers to local variables, so it must be replaced before they go out of scope.
  set_panic_hook(std::move(previous));
}

TEST_F(SelftestRunTest, AskAndMathStepsCountTheDescription) {
  // None of the capabilities described below is in the catalogue, so the question and formula
  // steps must take theirs from the description.
  set_topics({{"solved"}});
  description_.caps["own"] = with_question("own?");
  description_.caps["near"] = with_question("near?");
  description_.caps["lost"] = with_math(R"("good")");
  // This question is not read at all, yet it stays in the total: 1 of 3 is 33.3% and 2 of 3 is
  // 66.7%.
  description_.caps["lost"].question = "lost?";
  // An equation without a tree counts as a formula shown as text, the third beside the two "good"
  // trees.
  description_.caps["text_only"].eq = {{"F = m a", 0}};
  CapData& conditions = description_.caps["conditions"] = with_math(R"("good")");
  conditions.conditions = {json(R"("v < c")"), json(R"("m > 0")"), json(R"("no tree")")};
  // The trees run parallel to the conditions above. The third has none, so it is among the 3
  // conditions but not among the 2 with typeset math.
  conditions.cond_math = {json(R"("good")"), json(R"("good")"), std::nullopt};
  RunOutput result = run(plan());
  EXPECT_EQ(result.code, 0) << "ASK counts do not decide, and a formula shown as text does not fail";
  EXPECT_TRUE(has_line(result.out,
                       "ASK example_questions=3 read_as_own_capability=1 (33.3%) own_in_top6=2 (66.7%)"))
      << result.out;
  EXPECT_TRUE(has_line(result.out,
                       "MATH formulas=3 typeset=2 (66.67%) shown_as_text=1 conditions=3 "
                       "conditions_with_typeset_math=2 failed=0"))
      << result.out;

  // One bad condition and one bad formula give failed=2. Formulas are measured at size 21 and
  // conditions at 15, as the error texts show.
  description_.caps["conditions"].cond_math[1] = json(R"("bad")");
  description_.caps["broken"] = with_math(R"("bad")");
  result = run(plan());
  EXPECT_EQ(result.code, 1);
  EXPECT_TRUE(has_line(result.out, "  formula not typeset: corvel/broken: bad tree at 21")) << result.out;
  EXPECT_TRUE(has_line(result.out, "  formula not typeset: corvel/conditions (condition): bad tree at 15")) << result.out;
  EXPECT_NE(result.out.find(" failed=2\n"), std::string::npos) << result.out;
}

TEST_F(SelftestRunTest, EveryModelIsTestedOnceAndReportedInPlanOrder) {
  set_topics({{"solved"}});
  // A capability listed twice in one topic is also tested twice, so the two models make 1 + 2 = 3.
  set_topics({{"bare", "bare"}}, "second");
  const struct {
    unsigned processors;
    std::string threads;
  } rows[] = {{0, " threads=2 "}, {1, " threads=1 "}, {16, " threads=8 "}};
  for (const auto& row : rows) {
    SelftestPlan two = plan();
    two.models = {link("corvel"), link("second")};
    two.processors = row.processors;
    two.verbose = true;
    const RunOutput result = run(two);
    EXPECT_EQ(result.code, 0) << result.out;
    // The newline before and the space after the id pick out its row in the table, not a path in
    // another line.
    const std::size_t first = result.out.find("\ncorvel ");
    const std::size_t second = result.out.find("\nsecond ");
    ASSERT_NE(first, std::string::npos) << result.out;
    ASSERT_NE(second, std::string::npos) << result.out;
    EXPECT_LT(first, second);
    EXPECT_NE(result.out.find("self-test: 2 models\n"), std::string::npos);
    EXPECT_NE(summary_of(result.out).find("models=2 capabilities=3 solved=3 "), std::string::npos) << result.out;
    EXPECT_NE(summary_of(result.out).find(row.threads), std::string::npos) << result.out;
    // The two models may start in either order, so just the length of the text is compared.
    EXPECT_EQ(result.err.size(), std::string("start corvel\nstart second\n").size()) << result.err;
  }
}

}}  // namespace
}  // namespace telmor
