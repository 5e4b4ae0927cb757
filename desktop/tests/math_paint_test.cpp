// Formula painting: fitting to a width, the equation text fallback, and a frame of real formulas
// rasterised on the processor and written to math_formulas.png in the build folder for a look.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "front/data.h"
#include "json_support.h"
#include "math/layout.h"
#include "math/lines.h"
#include "math/paint.h"
#include "shared_atlas_fixture.h"
#include "platform/png_file.h"
#include "theme/palette.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Checks how formulas are split, fitted and painted. The fitting tests compare the trees, sizes
// and widths returned for chosen widths. The last test draws blocks of formulas in an ImGui
// window, turns the resulting draw data into pixels with Raster, saves the picture and then counts
// the pixels that stand out in each block. Layout works in points, and this one factor is used for
// baking the atlas, rasterising and counting, so the three agree.
constexpr float kPixelsPerPoint = 2.0f;
// In points; at two pixels per point the raster is 1280 by 1120.
const ImVec2 kFrame{640, 560};

// A small rasteriser of the toolkit's triangles: vertex colours and the font texture, clipped,
// blended over an opaque background. Enough to look at text and strokes without a GPU.
class Raster {
 public:
  // Three floats per pixel on a 0 to 255 scale, so repeated blending does not round at each layer;
  // image() rounds once at the end.
  Raster(int width, int height, Rgba background) : width_(width), height_(height), rgb_(3 * width * height) {
    for (int i = 0; i < width * height; ++i) {
      rgb_[3 * i] = background.r;
      rgb_[3 * i + 1] = background.g;
      rgb_[3 * i + 2] = background.b;
    }
  }

  void draw(const ImDrawData& data, ImFontAtlas& atlas, float scale) {
    atlas.GetTexDataAsRGBA32(&texture_, &texture_width_, &texture_height_);
    for (int n = 0; n < data.CmdListsCount; ++n) {
      const ImDrawList& list = *data.CmdLists[n];
      for (const ImDrawCmd& cmd : list.CmdBuffer) {
        // A command with a user callback stands for a function call and not for triangles to fill.
        if (cmd.UserCallback != nullptr) continue;
        for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
          const ImDrawVert* v[3];
          for (int k = 0; k < 3; ++k) {
            // Indices count from the command's own vertex offset, and its first index sits at its
            // index offset. With VtxOffset 100 and a stored index of 5, the vertex is number 105.
            v[k] = &list.VtxBuffer[static_cast<int>(cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i + k)])];
          }
          triangle(v, cmd.ClipRect, scale);
        }
      }
    }
  }

  FrameImage image() const {
    FrameImage out{width_, height_, std::vector<std::uint8_t>(4 * width_ * height_)};
    for (int i = 0; i < width_ * height_; ++i) {
      for (int c = 0; c < 3; ++c) out.rgba[4 * i + c] = static_cast<std::uint8_t>(std::lround(rgb_[3 * i + c]));
      // The picture is opaque: the drawing's alpha has already been blended into the colours.
      out.rgba[4 * i + 3] = 255;
    }
    return out;
  }

  // Pixels in the rectangle (in points) that differ from the background by more than a little.
  int ink(ImVec2 min, ImVec2 max, float scale, Rgba background) const {
    int count = 0;
    for (int y = std::max(0, int(min.y * scale)); y < std::min(height_, int(max.y * scale)); ++y) {
      for (int x = std::max(0, int(min.x * scale)); x < std::min(width_, int(max.x * scale)); ++x) {
        const float* p = &rgb_[3 * (y * width_ + x)];
        // The comparison adds 0 or 1. The differences are summed over the channels, so 20 in each
        // makes 60 and is not counted, while 21 in each makes 63 and is.
        count += std::abs(p[0] - background.r) + std::abs(p[1] - background.g) + std::abs(p[2] - background.b) > 60;
      }
    }
    return count;
  }

 private:
  // Twice the signed area of the triangle a, b, (x, y); the sign tells on which side of the line
  // the point lies. For a (0,0), b (4,0) and the point (0,3) it gives 4 * 3 - 0 = 12.
  static float edge(ImVec2 a, ImVec2 b, float x, float y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); }

  void triangle(const ImDrawVert* const* v, const ImVec4& clip, float scale) {
    const ImVec2 p[3] = {{v[0]->pos.x * scale, v[0]->pos.y * scale},
                         {v[1]->pos.x * scale, v[1]->pos.y * scale},
                         {v[2]->pos.x * scale, v[2]->pos.y * scale}};
    const float area = edge(p[0], p[1], p[2].x, p[2].y);
    // The weights below are divided by the area, so a triangle without any is dropped first.
    if (std::abs(area) < 1e-6f) return;
    // The loops cover the overlap of the triangle's bounds, the clip rectangle and the image. If
    // there is no overlap, the start is not below the end and nothing is drawn.
    const int x0 = std::max({0, int(std::floor(std::min({p[0].x, p[1].x, p[2].x}))), int(clip.x * scale)});
    const int y0 = std::max({0, int(std::floor(std::min({p[0].y, p[1].y, p[2].y}))), int(clip.y * scale)});
    const int x1 = std::min({width_, int(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))), int(std::ceil(clip.z * scale))});
    const int y1 = std::min({height_, int(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))), int(std::ceil(clip.w * scale))});
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        // Pixels are sampled at their centres.
        const float cx = x + 0.5f;
        const float cy = y + 0.5f;
        // Each weight belongs to the corner opposite the edge it is computed from. Dividing by the
        // signed area makes the weights positive inside the triangle for either winding, so corner
        // order does not matter.
        const float w0 = edge(p[1], p[2], cx, cy) / area;
        const float w1 = edge(p[2], p[0], cx, cy) / area;
        const float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        shade(x, y, v, w0, w1, w2);
      }
    }
  }

  void shade(int x, int y, const ImDrawVert* const* v, float w0, float w1, float w2) {
    const float u = v[0]->uv.x * w0 + v[1]->uv.x * w1 + v[2]->uv.x * w2;
    const float t = v[0]->uv.y * w0 + v[1]->uv.y * w1 + v[2]->uv.y * w2;
    // Takes the nearest texel without filtering. The clamp matters at the far edge: a coordinate
    // of 1.0 in a texture 512 wide gives 512, which becomes 511.
    const int tx = std::clamp(int(u * texture_width_), 0, texture_width_ - 1);
    const int ty = std::clamp(int(t * texture_height_), 0, texture_height_ - 1);
    const unsigned char* texel = texture_ + 4 * (ty * texture_width_ + tx);
    float colour[4];
    for (int c = 0; c < 4; ++c) {
      // Channel 0 is the lowest byte of the packed vertex colour and has to line up with the first
      // byte of the RGBA texel it is multiplied by.
      const auto channel = [&](const ImDrawVert* vertex) { return float((vertex->col >> (8 * c)) & 0xFF); };
      colour[c] = (channel(v[0]) * w0 + channel(v[1]) * w1 + channel(v[2]) * w2) * texel[c] / 255.0f;
    }
    const float alpha = colour[3] / 255.0f;
    float* pixel = &rgb_[3 * (y * width_ + x)];
    // Source over destination: black at alpha 0.5 over a value of 240 leaves 120. Later triangles
    // cover earlier ones, so draw() must keep the order of the lists.
    for (int c = 0; c < 3; ++c) pixel[c] = colour[c] * alpha + pixel[c] * (1 - alpha);
  }

  int width_;
  int height_;
  std::vector<float> rgb_;
  // Borrowed from the atlas in draw() and not freed here; shade() relies on draw() having set it
  // together with the two sizes.
  unsigned char* texture_ = nullptr;
  int texture_width_ = 0;
  int texture_height_ = 0;
};

class MathPaintTest : public SharedAtlasTest {
 protected:
  // GoogleTest runs this once before the suite's first test, so the tests share one baked atlas,
  // while SetUp opens a context for each test.
  static void SetUpTestSuite() { bake_atlas(kPixelsPerPoint); }
  void SetUp() override { open_context(kFrame); }

  MathContext context() const { return {atlas_, {0, 0, 0, 255}, {0, 0, 0, 255}}; }

  static const CapData& capability(std::string_view id) {
    const CapData* data = capability_data(kModelId, id);
    EXPECT_NE(data, nullptr) << id;
    // EXPECT_NE does not leave the function, so an unknown id still needs something to return;
    // being static, the empty record outlives the reference.
    static const CapData kNone;
    return data != nullptr ? *data : kNone;
  }
};

// ---------------------------------------------------------------------------------------------
// Fitting

TEST_F(MathPaintTest, PiecesEndAtWideSpacesOnly) {
  struct Case {
    const char* tree;
    const char* pieces;  // the pieces as one JSON array
  };
  // The cases pin the threshold between 0.98, which stays inside a piece, and 0.99, which ends one
  // and is dropped. A wide space with nothing before it in its piece does not break: in the fifth
  // case the leading 1.0 stays, the 2 splits, and the last 1.0 forms a piece of its own. A tree
  // that is not a group is one piece, and an empty group gives none.
  const Case cases[] = {
      {R"~(["g", [["i", "a"], ["s", 1.0], ["i", "b"]]])~", R"~([["g",[["i","a"]]],["g",[["i","b"]]]])~"},
      {R"~(["g", [["i", "a"], ["s", 0.5], ["i", "b"]]])~", R"~([["g",[["i","a"],["s",0.5],["i","b"]]]])~"},
      {R"~(["g", [["i", "a"], ["s", 0.99], ["i", "b"]]])~", R"~([["g",[["i","a"]]],["g",[["i","b"]]]])~"},
      {R"~(["g", [["i", "a"], ["s", 0.98], ["i", "b"]]])~", R"~([["g",[["i","a"],["s",0.98],["i","b"]]]])~"},
      {R"~(["g", [["s", 1.0], ["i", "a"], ["s", 2], ["s", 1.0]]])~", R"~([["g",[["s",1.0],["i","a"]]],["g",[["s",1.0]]]])~"},
      {R"~(["f", ["n", "1"], ["n", "2"]])~", R"~([["f",["n","1"],["n","2"]]])~"},
      {R"~(["g", []])~", R"~([])~"},
  };
  for (const Case& c : cases) {
    const std::vector<Formula> pieces = formula_pieces(json(c.tree));
    // Both sides go through the same writer, so spacing in the literals does not matter and a
    // mismatch prints as readable text.
    EXPECT_EQ(velk::write_json(Formula(velk::JsonArray(pieces.begin(), pieces.end()))), velk::write_json(json(c.pieces)))
        << c.tree;
  }
}

TEST_F(MathPaintTest, ANarrowWidthBreaksAtTheWideSpaces) {
  const Formula& tree = *capability("uniform_acceleration_state").math;
  const std::vector<Formula> pieces = formula_pieces(tree);
  ASSERT_EQ(pieces.size(), 2u);

  const std::vector<FormulaLine> wide = fit_formula(context(), tree, 2000);
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_EQ(wide[0].tree, tree);
  EXPECT_EQ(wide[0].size, 21.0f);

  // The width measured with ample room sets the boundary: one point less must break the line, and
  // exactly this width must not.
  const float whole = wide[0].box.width;
  const std::vector<FormulaLine> narrow = fit_formula(context(), tree, whole - 1);
  ASSERT_EQ(narrow.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    // Each line's tree is a new group around its piece, not the bare piece.
    EXPECT_EQ(velk::write_json(narrow[i].tree), velk::write_json(Formula(velk::JsonArray{"g", velk::JsonArray{pieces[i]}})));
    EXPECT_LE(narrow[i].box.width, whole - 1);
  }
  // Exactly as wide as the room: one line.
  EXPECT_EQ(fit_formula(context(), tree, whole).size(), 1u);
}

TEST_F(MathPaintTest, LinesTooWideShrinkToTheirFloors) {
  // There is no wide space in this tree, so it cannot be broken and shrinking is the only way to
  // make it fit.
  const Formula tree = json(R"~(["g", [["i", "a"], ["o", "="], ["i", "b"], ["o", "+"], ["i", "c"], ["o", "+"], ["i", "d"], ["o", "+"], ["i", "e"]]])~");
  const float whole = fit_formula(context(), tree, 2000)[0].box.width;
  const std::vector<FormulaLine> squeezed = fit_formula(context(), tree, whole * 0.8f);
  ASSERT_EQ(squeezed.size(), 1u);
  EXPECT_NEAR(squeezed[0].size, 21.0f * 0.8f, 0.05f);
  const std::vector<FormulaLine> floor = fit_formula(context(), tree, 10);  // under 80: fitted to 80
  // The scale is the larger of 80 / whole and 0.7. A formula 100 wide would get 0.8 and size 16.8;
  // one 200 wide would stop at 0.7 and size 14.7.
  EXPECT_NEAR(floor[0].size, 21.0f * std::max(80 / whole, 0.7f), 1e-3f);

  const FormulaLine condition = fit_condition_formula(context(), tree, 2000);
  EXPECT_EQ(condition.size, 15.5f);
  // The floor for conditions is higher: 15.5 * 0.75 = 11.625.
  EXPECT_EQ(fit_condition_formula(context(), tree, 10).size, 11.625f);
}

TEST_F(MathPaintTest, TheEquationTextRaisesAndLowersItsScripts) {
  ImGui::NewFrame();
  // The number beside each text places it: 0 on the baseline, 1 raised, 2 lowered. Scripts are set
  // at 13.2 against 20 for the rest.
  const TextLayout raised = equation_layout({{"P = I", 0}, {"2", 1}, {" R", 0}}, {0, 0, 0, 255}, 500);
  const TextLayout lowered = equation_layout({{"v", 0}, {"0", 2}}, {0, 0, 0, 255}, 500);
  ImGui::EndFrame();
  ASSERT_EQ(raised.pieces.size(), 3u);
  EXPECT_EQ(raised.pieces[0].style.size, 20.0f);
  EXPECT_EQ(raised.pieces[1].style.size, 13.2f);
  // The y axis points down, so a raised script has the smaller baseline value.
  EXPECT_LT(raised.pieces[1].baseline, raised.pieces[0].baseline);
  EXPECT_EQ(raised.pieces[2].baseline, raised.pieces[0].baseline);
  ASSERT_EQ(lowered.pieces.size(), 2u);
  EXPECT_GT(lowered.pieces[1].baseline, lowered.pieces[0].baseline);
}

// ---------------------------------------------------------------------------------------------
// A frame of real formulas

TEST_F(MathPaintTest, RealFormulasPaintTypeset) {
  const Palette& palette = palette_for(false);
  CapData rejected = capability("ohm_power_current");
  // Works on a copy, so the shared capability keeps its own tree. The block drawn from this
  // replacement must still pass the ink check below.
  rejected.math = json(R"~(["g", [["x", 1]]])~");
  const CapData& conditions = capability("acceleration_frictionless_incline");
  ASSERT_EQ(conditions.cond_math.size(), 2u);

  std::vector<std::pair<std::string, std::array<ImVec2, 2>>> blocks;  // name, screen rectangle
  // Drawing inside a group makes the whole block one item, so the maximum read after EndGroup
  // covers everything drawn. The top left corner has to be taken beforehand, while the cursor is
  // still there.
  auto block = [&](const std::string& name, auto&& draw) {
    const ImVec2 top = ImGui::GetCursorScreenPos();
    ImGui::BeginGroup();
    draw();
    ImGui::EndGroup();
    blocks.push_back({name, {top, ImGui::GetItemRectMax()}});
    ImGui::Spacing();
  };

  ImGui::NewFrame();
  ImGui::SetNextWindowPos({0, 0});
  ImGui::SetNextWindowSize(kFrame);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, imgui_colour(palette.card));
  ImGui::Begin("formulas", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
  for (const char* id : {"capacitive_reactance", "damped_angular_frequency", "max_height_vertical_throw",
                         "inertia_rod_end", "bead_hoop_equilibrium"}) {
    block(id, [&] { draw_formula(capability(id), palette); });
  }
  block("rejected", [&] { draw_formula(rejected, palette); });
  block("conditions", [&] {
    for (std::size_t i = 0; i < conditions.conditions.size(); ++i) {
      const auto& tree = conditions.cond_math[i];
      // An absent tree is passed as null along with the condition's text, which is taken from the
      // same index.
      paint_formula(palette.text, palette.accent, tree ? &*tree : nullptr, conditions.conditions[i]);
    }
  });
  block("narrow", [&] {
    ImGui::BeginChild("narrow", {230, 110});
    // The child window is 230 points wide, which limits the room this formula is drawn in.
    draw_formula(capability("uniform_acceleration_state"), palette);
    ImGui::EndChild();
  });
  ImGui::End();
  ImGui::PopStyleColor();
  // Draw data exists only after Render, and the raster must read it before another frame begins.
  ImGui::Render();

  // The background matches the window colour pushed above, so the window's own fill does not count
  // as ink.
  Raster raster(int(kFrame.x * kPixelsPerPoint), int(kFrame.y * kPixelsPerPoint), palette.card);
  raster.draw(*ImGui::GetDrawData(), *atlas_, kPixelsPerPoint);
  const std::string path = std::string(CORVEL_BINARY_DIR) + "/math_formulas.png";
  // The picture is written before the blocks are checked, so it is there to look at when one of
  // them fails.
  const auto written = write_png_file(path, raster.image());
  ASSERT_TRUE(written.ok()) << written.error();

  for (const auto& [name, rect] : blocks) {
    // Heights are in points, while the ink is counted in pixels, four to a square point at this
    // scale.
    EXPECT_GT(rect[1].y - rect[0].y, 15) << name;
    EXPECT_GT(raster.ink(rect[0], rect[1], kPixelsPerPoint, palette.card), 150) << name;
  }
}

}}  // namespace
}  // namespace telmor
