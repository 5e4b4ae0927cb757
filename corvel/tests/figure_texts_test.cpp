// Every text of every figure lies inside its canvas and clear of the others: the figures of each
// worked example, and of its numbers scaled by 1e30, 1e-30 and 0, drawn once per case.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "corvel/lib.h"
#include "figure_text_boxes.h"
#include "velk/figures.h"
#include "velk/num.h"
#include "velk/solve_request.h"
#include "worked_examples.h"

namespace corvel {
namespace { namespace CORVEL_UNITY_ID {

// The worked example's inputs with every plain number multiplied by the factor.
velk::NamedInputs scaled_inputs(std::string_view key, double factor) {
  velk::NamedInputs inputs = example_request(key).inputs;
  for (auto& [name, value] : inputs) {
    // An input that is not text becomes an empty string here and is skipped below, keeping its
    // value.
    const std::string text = value.is_str() ? value.str() : std::string();
    const std::size_t blank = text.find(' ');
    // Without a blank the position is npos, and substr then takes the whole text as the number.
    const std::string number = text.substr(0, blank);
    char* end = nullptr;
    const double v = std::strtod(number.c_str(), &end);
    // Scales a value only when strtod consumed all of the number part. The empty case needs its
    // own test, because there the end pointer also equals the end of the string.
    if (number.empty() || end != number.c_str() + number.size()) continue;
    // The unit keeps its leading blank, so "30 cm" splits into "30" and " cm" and can be joined
    // again as it was.
    const std::string unit = blank == std::string::npos ? std::string() : text.substr(blank);
    value = velk::InputValue{velk::float_repr(v * factor) + unit};
  }
  return inputs;
}

TEST(FigureTexts, StayInsideTheCanvasAndApartForEveryWorkedExampleAndItsExtremes) {
  const std::vector<std::string> keys = example_keys();
  // Guards against an empty or shortened list, with which the loops below would pass without
  // checking much.
  ASSERT_GT(keys.size(), 100u);
  std::size_t figures = 0;
  std::string faults;
  for (const std::string& key : keys) {
    const velk::SolvedCapability example = example_request(key);
    for (const double factor : {1.0, 1e30, 1e-30, 0.0}) {
      // Factor 1 takes the inputs as they stand, so their texts are not rewritten by float_repr.
      const velk::NamedInputs inputs = factor == 1.0 ? example.inputs : scaled_inputs(key, factor);
      // Reset before each case, so that no case starts with solves kept from the one before.
      velk::reference_solve_cache().reset();
      for (const velk::Figure& figure :
           velk::choose_figures(model(), key, inputs, example.target, std::nullopt, std::nullopt, std::nullopt, false)) {
        ++figures;
        for (const std::string& fault : testing::text_faults(figure.svg)) {
          // Gathered instead of failing at once, so one run lists every fault with its key, factor
          // and figure.
          faults += key + " x" + velk::float_repr(factor) + " " + figure.slug + ": " + fault + "\n";
        }
      }
    }
  }
  // Counts over all four factors together, so a run that draws few or no figures cannot pass as
  // free of faults.
  EXPECT_GT(figures, 2 * keys.size());
  EXPECT_EQ(faults, "");
}

TEST(FigureTexts, TheBoxesFollowSizeAnchorGroupAndRotation) {
  const std::string svg =
      "<svg width=\"520\" height=\"340\"><text class=\"velkp-lt\" x=\"10\" y=\"40\">abcd</text>"
      "<g transform=\"translate(0,340)\"><text class=\"velkp-t\" x=\"100\" y=\"20\" text-anchor=\"end\">ab</text></g>"
      "<text class=\"velkp-l\" transform=\"translate(16,160) rotate(-90)\" text-anchor=\"middle\">ab&amp;</text></svg>";
  const std::vector<testing::TextBox> boxes = testing::text_boxes(svg);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_DOUBLE_EQ(boxes[0].right, 10 + 4 * 13 * 0.55);
  EXPECT_DOUBLE_EQ(boxes[1].left, 100 - 2 * 14 * 0.6);
  // The group moves the baseline from 20 to 360, and the descent of 0.22 * 14 = 3.08 is added
  // below it.
  EXPECT_DOUBLE_EQ(boxes[1].bottom, 360 + 0.22 * 14);
  // The entity counts as one character, so the text has three and is 24.75 long. Turned upwards
  // and centred on 160, it reaches half of that above, to 147.625.
  EXPECT_DOUBLE_EQ(boxes[2].top, 160 - 1.5 * 15 * 0.55);
  EXPECT_DOUBLE_EQ(boxes[2].left, 16 - 0.72 * 15);
  // The first text ends at 500 + 28.6 = 528.6, beyond the canvas width of 520. The other two share
  // about 7.2 units each way, well over the slack of 0.5.
  const std::vector<std::string> faults = testing::text_faults(
      "<svg width=\"520\" height=\"340\"><text class=\"velkp-lt\" x=\"500\" y=\"40\">abcd</text>"
      "<text class=\"velkp-lt\" x=\"10\" y=\"40\">abcd</text><text class=\"velkp-lt\" x=\"20\" y=\"45\">e</text></svg>");
  EXPECT_EQ(faults, (std::vector<std::string>{"outside the canvas: \"abcd\"", "\"abcd\" over \"e\""}));
}

}}  // namespace
}  // namespace corvel
