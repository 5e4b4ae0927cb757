/*
 * Drives figures_for from the JSON request text to the JSON list it returns. A request is read,
 * then solved or matched with the thread's stored reference solve, and the solved answer goes to
 * the model's figure hook, whose domain figures are followed by generic ones. The hooks here
 * record what they receive or return figures with NaN and inf in them, which shows what is reused,
 * dropped or cut off. The reference solve outlives a single test, so tests that depend on it set
 * or clear it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "figures_fixture.h"
#include "velk/engine.h"
#include "velk/figkit.h"
#include "velk/figures.h"
#include "velk/solve_request.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using testing::hooked_model;
using testing::kKineticRequest;
using testing::plain_model;

// A hook that records what it was handed and draws one figure per answer, with non-ASCII text.
struct Recorder {
  int calls = 0;
  std::size_t inputs = 0;
  std::optional<double> value;
};

// The hook keeps a reference to seen, so the Recorder must outlive the model. The texts are
// spelled as UTF-8 bytes (a dash, a theta, a degree sign), so the result does not depend on the
// encoding of the source.
Model recording_model(Recorder& seen) {
  return hooked_model([&seen](SolvedCapability& solved) {
    ++seen.calls;
    seen.inputs = solved.inputs.size();
    seen.value = solved.answer.value;
    return std::vector<Figure>{build_figure(solved, "curve", "Energy \xE2\x80\x93 speed", "\xCE\xB8 at 30\xC2\xB0.",
                                            "<g/>", 340)};
  });
}

// Covers text that is not JSON, JSON without a usable question, an unknown key, and kinetic energy
// without its v. The hook must not run for them, as there is no solved answer to hand over.
TEST(FiguresEntry, UnreadableOrEmptyRequestsGiveNoFigures) {
  Recorder seen;
  const Model model = recording_model(seen);
  for (const char* request : {"", "{", "{} x", "null", "{} ", "[1, 2]", "{\"key\":\"no_such_capability\"}",
                              "{\"key\":\"kinetic_energy\",\"inputs\":{\"m\":\"3 kg\"}}"}) {
    EXPECT_EQ(figures_for(model, request), "[]") << request;
  }
  EXPECT_EQ(seen.calls, 0);
}

TEST(FiguresEntry, KineticEnergyFigureAsCompactJson) {
  Recorder seen;
  const Model model = recording_model(seen);
  reference_solve_cache().reset();
  const std::string json = figures_for(model, kKineticRequest);
  EXPECT_EQ(seen.calls, 1);
  ASSERT_TRUE(json.starts_with("[{\"slug\":\"kinetic-energy-curve\",\"kind\":\"curve\","
                               "\"title\":\"Energy \xE2\x80\x93 speed\",\"svg\":\"<svg class=\\\"velkp\\\""))
      << json.substr(0, 200);
  // Non-ASCII text has to stay raw UTF-8 and not turn into escapes.
  EXPECT_EQ(json.find("\\u"), std::string::npos);
  Result<Json> parsed = parse_json(json);
  ASSERT_TRUE(parsed.ok());
  ASSERT_GE(parsed->size(), 2u);
  // K = 0.5 * 3 * 4 * 4 = 24 J.
  EXPECT_EQ((*parsed)[0]["caption"].as_string(),
            "\xCE\xB8 at 30\xC2\xB0. In SI units: K = 24 J. Your inputs: m = 3 kg, v = 4 m/s.");
  // The generic figures follow the domain one, numbered from 1.
  for (std::size_t i = 1; i < parsed->size(); ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ((*parsed)[i]["slug"].as_string(), "kinetic-energy-live-" + n);
    EXPECT_NE((*parsed)[i]["svg"].as_string().find("id=\"velkr-kinetic-energy-" + n + "-t\""), std::string::npos);
    EXPECT_TRUE((*parsed)[i]["caption"].as_string().ends_with(" Your inputs: m = 3 kg, v = 4 m/s."));
  }
  std::vector<std::string> keys;
  for (const JsonMember& member : (*parsed)[0].as_object()) keys.push_back(member.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"slug", "kind", "title", "svg", "caption"}));
}

// Inputs written as an object or as a list of pairs must give the same text, byte for byte, and so
// must a repeated request.
TEST(FiguresEntry, RepeatsAndInputForms) {
  Recorder seen;
  const Model model = recording_model(seen);
  const std::string object = R"({"key":"kinetic_energy","inputs":{"m":"3 kg","v":"4 m/s"},"clock":false})";
  const std::string array = R"({"key":"kinetic_energy","inputs":[["m","3 kg"],["v","4 m/s"]],"clock":false})";
  const std::string first = figures_for(model, object);
  EXPECT_NE(first, "[]");
  EXPECT_EQ(figures_for(model, object), first);
  EXPECT_EQ(figures_for(model, array), first);
}

// A budget counts when it is written as a whole number that fits 64 unsigned bits: 50.0 and 5e1
// equal 50 but are ignored, 0 is kept, and one more than UINT64_MAX is ignored instead of wrapping
// to 0. ms must be positive and finite, so 1e400, which overflows a double, is ignored while the
// tiny 1e-320 stays. The literal false turns clock off, the text does not.
TEST(FiguresEntry, ReadingTheRequest) {
  auto read = [](const char* text) { return read_figure_request(*parse_json(text)); };
  const struct {
    const char* text;
    std::optional<std::uint64_t> budget;
  } budgets[] = {{R"({"budget":50})", 50}, {R"({"budget":50.0})", std::nullopt}, {R"({"budget":5e1})", std::nullopt},
                 {R"({"budget":-3})", std::nullopt}, {R"({"budget":"50"})", std::nullopt}, {R"({"budget":0})", 0},
                 {R"({"budget":18446744073709551615})", UINT64_MAX}, {R"({"budget":18446744073709551616})", std::nullopt}};
  for (const auto& row : budgets) EXPECT_EQ(read(row.text).budget, row.budget) << row.text;
  EXPECT_FALSE(read(R"({"ms":0})").ms);
  EXPECT_FALSE(read(R"({"ms":-5})").ms);
  EXPECT_FALSE(read(R"({"ms":1e400})").ms);
  EXPECT_EQ(read(R"({"ms":1e-320})").ms, 1e-320);
  EXPECT_TRUE(read(R"({"clock":"false"})").clock);
  EXPECT_FALSE(read(R"({"clock":false})").clock);
  EXPECT_EQ(read(R"({"target":3})").target, std::nullopt);

  // Malformed pairs keep their place in the list: the bare x becomes an empty name with a null
  // value, and the pair without a value still yields the name v.
  const FigureRequest pairs = read(R"({"inputs":[["m",2],"x",["v"]]})");
  ASSERT_EQ(pairs.inputs.size(), 3u);
  EXPECT_EQ(pairs.inputs[0].first, "m");
  EXPECT_EQ(pairs.inputs[0].second, InputValue{std::int64_t{2}});
  EXPECT_EQ(pairs.inputs[1].first, "");
  EXPECT_EQ(pairs.inputs[1].second, InputValue{Json()});
  EXPECT_EQ(pairs.inputs[2].first, "v");
  std::string many = "{\"inputs\":{";
  // Writes x0 to x64, one input more than the 64 that are kept.
  for (int i = 0; i < 65; ++i) many += (i ? ",\"x" : "\"x") + std::to_string(i) + "\":1";
  many += "}}";
  EXPECT_EQ(read_figure_request(*parse_json(many)).inputs.size(), 64u);
}

// The stored answer is altered to 99 while a real solve gives 24, so seen.value tells which one
// was used. Swapping m and v inside inputs changes the key and forces a solve. That solve leaves
// the stored entry alone, since the third call gets 99 again.
TEST(FiguresEntry, TheThreadsReferenceSolveIsUsedOnlyForTheSameRequest) {
  Recorder seen;
  const Model model = recording_model(seen);
  const Json request = *parse_json(kKineticRequest);
  AnswerRecord crafted = solve(model.pack, "kinetic_energy", read_figure_request(request).inputs, std::nullopt);
  crafted.value = 99.0;
  reference_solve_cache() = ReferenceSolve{figure_request_key(request), crafted, 0};
  figures_for(model, kKineticRequest);
  EXPECT_EQ(seen.value, 99.0);
  figures_for(model, R"({"key":"kinetic_energy","inputs":{"v":"4 m/s","m":"3 kg"}})");
  EXPECT_EQ(seen.value, 24.0);
  figures_for(model, R"({ "inputs":{"m":"3 kg","v":"4 m/s"}, "key":"kinetic_energy" })");
  EXPECT_EQ(seen.value, 99.0);  // blanks and top-level order do not change the key
  EXPECT_TRUE(reference_solve_cache());
  // The altered answer must not reach later tests on this thread.
  reference_solve_cache().reset();
}

// Figures with NaN or inf are dropped before the limit of four applies: k1 and k3 go, then k0, k2,
// k4 and k5 fill the places and k6 is cut. Limiting first would leave just k0 and k2. Up to four
// generic figures follow, hence the bound of 8.
TEST(FiguresEntry, DomainFiguresShowingNonFiniteNumbersAreDropped) {
  const Model model = hooked_model([](SolvedCapability& solved) {
    std::vector<Figure> figures;
    const char* bodies[] = {"<g/>", "<path d=\"M1.0,NaN\"/>", "<g/>", "<circle cx=\"inf\"/>", "<g/>", "<g/>", "<g/>"};
    for (int i = 0; i < 7; ++i) figures.push_back(build_figure(solved, "k" + std::to_string(i), "", "", bodies[i], 340));
    return figures;
  });
  const Result<Json> parsed = parse_json(figures_for(model, kKineticRequest));
  ASSERT_TRUE(parsed.ok());
  std::vector<std::string> kinds;
  for (const Json& figure : parsed->as_array()) kinds.push_back(figure["kind"].as_string());
  ASSERT_GE(kinds.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(kinds.begin(), kinds.begin() + 4), (std::vector<std::string>{"k0", "k2", "k4", "k5"}));
  for (std::size_t i = 4; i < kinds.size(); ++i) EXPECT_FALSE(kinds[i].starts_with("k")) << kinds[i];
  EXPECT_LE(kinds.size(), 8u);
}

TEST(FiguresEntry, SixDomainFiguresTheSecondShowingNaN) {
  const Model model = hooked_model([](SolvedCapability& solved) {
    std::vector<Figure> figures;
    for (int i = 1; i <= 6; ++i) {
      figures.push_back(build_figure(solved, "d" + std::to_string(i), "", "", i == 2 ? "<text>NaN</text>" : "<g/>", 340));
    }
    return figures;
  });
  const Result<Json> parsed = parse_json(figures_for(model, kKineticRequest));
  ASSERT_TRUE(parsed.ok());
  std::vector<std::string> kinds;
  for (const Json& figure : parsed->as_array()) kinds.push_back(figure["kind"].as_string());
  ASSERT_GT(kinds.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(kinds.begin(), kinds.begin() + 4), (std::vector<std::string>{"d1", "d3", "d4", "d5"}));
  EXPECT_EQ(kinds[4], "curve");
}

// The call without a drawing uses up no number, so the third drawn figure is still number 3. The
// fifth drawing is ignored, and one with nan in its body is not added. The suffix is appended to
// the caption unchanged, so it brings its own leading blank.
TEST(FiguresEntry, GenericFiguresAreNumberedAndLimitedToFour) {
  std::vector<Figure> generic;
  push_figure(" Your inputs: m = 1.", "kinetic-energy", generic, "bars", std::nullopt);
  EXPECT_TRUE(generic.empty());
  for (int i = 0; i < 5; ++i) {
    push_figure(" Your inputs: m = 1.", "kinetic-energy", generic, "curve", FigureDrawing{"T", "<g/>", "Cap."});
  }
  ASSERT_EQ(generic.size(), 4u);
  EXPECT_EQ(generic[2].slug, "kinetic-energy-live-3");
  EXPECT_EQ(generic[2].caption, "Cap. Your inputs: m = 1.");
  EXPECT_NE(generic[2].svg.find("aria-labelledby=\"velkr-kinetic-energy-3-t\""), std::string::npos);
  EXPECT_NE(generic[2].svg.find("viewBox=\"0 0 520 340\""), std::string::npos);
  std::vector<Figure> broken;
  push_figure("", "k", broken, "curve", FigureDrawing{"T", "<path d=\"M1.0,nan\"/>", ""});
  EXPECT_TRUE(broken.empty());
}

// Every capability's first solved documented question, as a request of SI values.
std::vector<std::string> documented_requests() {
  std::vector<std::string> requests;
  const Result<Json> document = parse_json(testing::model_pack_text());
  if (!document) return requests;
  std::vector<std::string> seen;
  for (const Json& form : (*document)["forms"].as_array()) {
    const std::string key = form["key"].string_or();
    // A key is marked as seen after the outcome check, so an unsolved form does not hide a later
    // solved one with the same key.
    if (form["outcome"].string_or() != "SOLVED" || std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    Json inputs = Json::object();
    for (const JsonMember& member : form["inputs"].as_object()) {
      const Json& si = member.value["si"];
      if (si.is_number()) {
        // A number is joined with its unit into text, in the form of 3 kg; other values go in
        // unchanged.
        inputs.set(member.key, si.number_text() + " " + member.value["unit"].string_or());
      } else {
        inputs.set(member.key, si);
      }
    }
    Json request = Json::object();
    request.set("key", key);
    request.set("inputs", inputs);
    request.set("target", form["target"]);
    requests.push_back(write_json(request));
  }
  return requests;
}

TEST(FiguresEntry, NoFigureOfTheModelShowsANonFiniteNumber) {
  const std::vector<std::string> requests = documented_requests();
  // If the pack cannot be parsed, documented_requests returns an empty list and the loop would
  // pass without checking anything; this line catches that.
  EXPECT_GT(requests.size(), 100u);
  for (const std::string& request : requests) {
    const std::string json = figures_for(plain_model(), request);
    for (const char* word : {"NaN", "inf\""}) EXPECT_EQ(json.find(word), std::string::npos) << request;
    const Result<Json> parsed = parse_json(json);
    ASSERT_TRUE(parsed.ok()) << request;
    for (const Json& figure : parsed->as_array()) EXPECT_FALSE(has_non_finite_text(figure["svg"].as_string())) << request;
  }
}

}}  // namespace
}  // namespace velk
