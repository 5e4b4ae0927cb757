// Every formula tree of the compiled-in model description checks, measures at the sizes the
// window draws it at, and finds each of its characters in the fonts.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "front/data.h"
#include "math/layout.h"
#include "shared_atlas_fixture.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Walks the capabilities of the model description and sends each formula and condition formula it
// finds through expect_typesets, which measures the tree, lays it out and fails on characters
// without a glyph. The loop also counts what it visits. The formula count must match this constant
// exactly, so a formula that drops out of the model fails the test, and adding one means raising
// the number.
constexpr std::size_t kModelFormulas = 134;

class MathModelTest : public SharedAtlasTest {
 protected:
  // Characters of the box's runs that their font lacks.
  static std::string missing_glyphs(const MathBox& box) {
    std::string missing;
    for (const MathItem& item : box.items) {
      // Only glyph runs carry text; other kinds of item have no characters to look up.
      const GlyphRun* run = std::get_if<GlyphRun>(&item);
      if (run == nullptr) continue;
      for (const PlacedText& piece : run->text->pieces) {
        const char* at = piece.text.data();
        const char* end = at + piece.text.size();
        while (at < end) {
          unsigned int c = 0;
          const int length = ImTextCharFromUtf8(&c, at, end);
          // The lookup without fallback returns null for an absent character, where the ordinary
          // one would hand back a substitute glyph and hide the gap.
          if (piece.font->FindGlyphNoFallback(static_cast<ImWchar>(c)) == nullptr) {
            missing += std::string(at, static_cast<std::size_t>(length));
          }
          // Moving on by at least one byte keeps the loop finite even if the decoder reports a
          // length of zero.
          at += length > 0 ? length : 1;
        }
      }
    }
    return missing;
  }

  void expect_typesets(const std::string& where, const Formula& tree, float size, bool display) {
    const auto measured = measure_formula(atlas_, tree, size);
    // A failed assertion returns from this helper only, before the result is dereferenced, so the
    // caller still goes on to the remaining formulas.
    ASSERT_TRUE(measured.ok()) << where << ": " << measured.error();
    EXPECT_GT(measured->ascent, 0) << where;
    // Descent may be zero, since a formula can have nothing below its baseline, while the ascent
    // must be positive.
    EXPECT_GE(measured->descent, 0) << where;
    const MathContext context{atlas_, {255, 255, 255, 255}, {255, 255, 255, 255}};
    EXPECT_EQ(missing_glyphs(layout_formula(context, tree, {size, size, display})), "") << where;
  }
};

TEST_F(MathModelTest, EveryFormulaAndConditionFormulaTypesets) {
  std::size_t formulas = 0;
  std::size_t conditions = 0;
  for (const auto& [id, data] : model_description().caps) {
    if (data.math) {
      ++formulas;
      expect_typesets(id, *data.math, 21.0f, true);
    }
    for (std::size_t i = 0; i < data.cond_math.size(); ++i) {
      // Entries may be empty, so they are skipped but still take up an index; the number in the
      // message is the position in the list counted from 1.
      if (!data.cond_math[i]) continue;
      ++conditions;
      expect_typesets(id + " condition " + std::to_string(i + 1), *data.cond_math[i], 15.5f, false);
    }
  }
  EXPECT_EQ(formulas, kModelFormulas);
  EXPECT_GT(conditions, 0u);
}

}}  // namespace
}  // namespace telmor
