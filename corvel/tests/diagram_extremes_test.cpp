// Diagrams of answers at extreme inputs: each input of a worked example scaled by a table of
// factors; whatever solves is drawn without a non-finite number in its document.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "diagram_test_support.h"
#include "figures_draw/diagram_table.h"
#include "velk/figkit.h"
#include "velk/num.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

using testing::InputTexts;
using testing::model_description;
using testing::solved_request;

TEST(DiagramExtremes, NoDocumentHoldsANonFiniteNumber) {
  const std::vector<const char*> factors = {"-1", "0", "1e-30", "1e30", "-1e30", "1e-300", "1e300", "-1e-300"};
  std::set<std::string> done;
  std::map<std::string, std::size_t> drawn_at;  // figures drawn with each factor
  std::size_t drawn = 0;
  for (const DiagramRow& row : diagram_table()) {
    const std::string key(row.key);
    if (!done.insert(key).second) continue;
    const velk::Json& cap = model_description()["caps"][key];
    const velk::JsonObject& example = cap["example"].as_object();
    std::optional<std::string> target;
    if (cap["target"].is_string()) target = cap["target"].as_string();
    for (std::size_t changed = 0; changed < example.size(); ++changed) {
      for (const char* factor : factors) {
        InputTexts inputs;
        for (std::size_t i = 0; i < example.size(); ++i) {
          std::string value = example[i].value[0].string_or();
          // Shortest round-trip digits: a tiny product stays tiny ("5e-301"), never "0.000000".
          if (i == changed) value = velk::float_repr(std::stod(value) * std::stod(factor));
          const std::string unit = example[i].value[1].string_or();
          inputs.emplace_back(example[i].key, unit.empty() ? value : value + " " + unit);
        }
        velk::SolvedCapability request = solved_request(key, inputs, target);
        if (request.answer.outcome != "SOLVED") continue;
        for (const velk::Figure& figure : diagram_figures(request)) {
          ++drawn;
          ++drawn_at[factor];
          EXPECT_FALSE(velk::has_non_finite_text(figure.svg))
              << figure.slug << " with " << example[changed].key << " x " << factor;
        }
      }
    }
  }
  EXPECT_GT(drawn, 100u);
  for (const char* factor : factors) EXPECT_GT(drawn_at[factor], 0u) << "nothing drawn with a factor of " << factor;
}

}}  // namespace
}  // namespace corvel
