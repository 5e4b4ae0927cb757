// Figure captions in the real program under Xvfb: the thin-lens page's diverging-lens and
// magnifier figures give their own image distance in SI units, a diverging lens entered by the
// user is captioned with its own, and the Ohm's-law page asked for the current marks the current;
// read from the figures' entries of the state reports and looked at in screenshots.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "velk/json.h"
#include "window_run_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

constexpr std::uint32_t kImageArrow = 0x7a5cf0;  // the lens figures draw the image in violet
constexpr std::uint32_t kRay = 0xe0306f;
constexpr std::uint32_t kWire = 0x928f9b;  // the schematic's grey lines, as drawn small

class FigureCaptionsWindow : public WindowRunTest {};

// The caption of the figure whose kind (its slug) is `kind`, or "" when there is none.
std::string caption_of(const velk::Json& state, const std::string& kind) {
  for (const velk::Json& item : state["figures"]["items"].as_array()) {
    if (text_of(item["kind"]) == kind) return text_of(item["caption"]);
  }
  return "";
}

bool holds(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

TEST_F(FigureCaptionsWindow, CaptionsGiveTheValuesOfTheirOwnFigures) {
  ProgramRun run;
  const Outcome outcome = control_run(run,
                                      "open corvel/thin_lens\n"                 // 0
                                      "figure diverging\n"                      // 1
                                      "screenshot diverging.png figures\n"      // 2
                                      "set f -10 cm\n"                          // 3
                                      "figure 1\n"                              // 4
                                      "screenshot given.png figures\n"          // 5
                                      "open corvel/ohm\n"                       // 6
                                      "screenshot ohm.png figures\n"            // 7
                                      "quit\n",
                                      {"--theme", "light", "--size", "1400x1000", "--out", "o"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<velk::Json> reports = reports_of(outcome.out);
  ASSERT_EQ(reports.size(), 9u) << outcome.out;
  for (const velk::Json& report : reports) EXPECT_EQ(report["ok"].as_bool(), true) << velk::write_json(report);

  // The worked example, d_o = 30 cm and f = 10 cm: its own lens images at 0.15 m, while the
  // diverging lens and the magnifier image their objects at -75 mm and -100 mm.
  const velk::Json& example = reports[0]["state"];
  EXPECT_EQ(text_of(example["answer"]["values"][0]["value"]) + " " + text_of(example["answer"]["values"][0]["unit"]),
            "0.15 m");
  const struct {
    const char* kind;
    const char* drawn;
    const char* si;
  } lenses[] = {
      {"thin-lens-ray-diagram", "d_i = 150 mm (a real, inverted image)", " In SI units: d_i = 0.15 m."},
      {"thin-lens-diverging", "d_i = -75 mm (a virtual, upright image)", " In SI units: d_i = -0.075 m."},
      {"thin-lens-magnifier", "d_i = -100 mm (a virtual, upright image)", " In SI units: d_i = -0.1 m."},
  };
  for (const auto& lens : lenses) {
    const std::string caption = caption_of(example, lens.kind);
    EXPECT_TRUE(holds(caption, lens.drawn)) << lens.kind << ": " << caption;
    EXPECT_TRUE(holds(caption, lens.si)) << lens.kind << ": " << caption;
  }
  const std::string sweep = caption_of(example, "thin-lens-live-2");
  EXPECT_TRUE(holds(sweep, " Off the plot: d_i from -1.02 to -0.3 m (below it) at d_o from 7.5 to 9.107 cm")) << sweep;
  EXPECT_TRUE(holds(sweep, " Marked: your d_o = 30 cm gives d_i = 0.15 m.")) << sweep;
  EXPECT_EQ(text_of(reports[1]["state"]["figures"]["current"]), "2") << "the diverging lens is shown";

  // A diverging lens entered by the user: the answer and the first figure's caption agree.
  const velk::Json& given = reports[4]["state"];
  EXPECT_EQ(text_of(given["answer"]["values"][0]["value"]), "-0.075");
  const std::string first = caption_of(given, "thin-lens-ray-diagram");
  EXPECT_TRUE(holds(first, "f = -100 mm, object 300 mm")) << first;
  EXPECT_TRUE(holds(first, " In SI units: d_i = -0.075 m.")) << first;

  // Ohm's law asked for the current: the schematic marks the current, not the voltage.
  const velk::Json& ohm = reports[6]["state"];
  EXPECT_EQ(text_of(ohm["answer"]["values"][0]["symbol"]), "I");
  EXPECT_EQ(text_of(ohm["answer"]["values"][0]["value"]) + " " + text_of(ohm["answer"]["values"][0]["unit"]), "3 A");
  const std::string schematic = caption_of(ohm, "ohm-schematic");
  EXPECT_TRUE(holds(schematic, "Ohm's law gives the current through it. Marked: the current the model returns, "
                               "I = V / R = 3 A."))
      << schematic;
  EXPECT_FALSE(holds(schematic, "Marked: the voltage")) << schematic;

  // The pictures: both diverging lenses draw their virtual image left of the lens (violet in the
  // left half of the figure, none right of it) under the two rays; the schematic is drawn.
  const struct {
    std::size_t report;
    const char* file;
    const char* figure;  // shown one at a time, the current figure is the one on screen
  } shots[] = {{2, "diverging.png", "figure:2"}, {5, "given.png", "figure:1"}};
  for (const auto& [report, file, shown] : shots) {
    const velk::Json& state = reports[report]["state"];
    const std::optional<Box> card = rect_of(state, "figures");
    const std::optional<Box> figure = rect_of(state, shown);
    ASSERT_TRUE(card && figure) << velk::write_json(state["rects"]);
    const telmor::FrameImage image = image_of(run.folder() / "o" / file);
    ASSERT_GT(image.width, 300) << file;
    const Box in_shot{figure->x - card->x, figure->y - card->y, figure->w, figure->h};
    const Box left{in_shot.x, in_shot.y, in_shot.w / 2, in_shot.h};
    const Box right{in_shot.x + in_shot.w / 2, in_shot.y, in_shot.w / 2, in_shot.h};
    EXPECT_GT(count_colour(image, left, kImageArrow), 20) << file << ": the virtual image";
    EXPECT_LT(count_colour(image, right, kImageArrow), 5) << file << ": nothing imaged right of the lens";
    EXPECT_GT(count_colour(image, in_shot, kRay), 200) << file << ": the two rays";
  }
  const velk::Json& shot_state = reports[7]["state"];
  const std::optional<Box> card = rect_of(shot_state, "figures");
  const std::optional<Box> drawn = rect_of(shot_state, "figure:1");
  ASSERT_TRUE(card && drawn) << velk::write_json(shot_state["rects"]);
  const telmor::FrameImage schematic_shot = image_of(run.folder() / "o" / "ohm.png");
  ASSERT_GT(schematic_shot.width, 300);
  EXPECT_GT(count_colour(schematic_shot, Box{drawn->x - card->x, drawn->y - card->y, drawn->w, drawn->h}, kWire), 100)
      << "the schematic's wires";
}

}}  // namespace
}  // namespace shell_test
