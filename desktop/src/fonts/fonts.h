// The window's fonts: the nine compiled-in TrueType files, the six font families built from
// them, and the toolkit font atlas that bakes every family at a few sizes for the window's
// pixel scale. (The figure fonts of the SVG renderer are front/fonts.h.)
//
//   font_definitions       the files by name and the families as ordered lists of names
//   install_window_fonts   bakes the atlas into a toolkit context; works without a window
//   font_for               the baked font and the draw size for a family and a size in points
//
// Sizes are in points, and so are the toolkit's coordinates; the glyphs are baked at
// `pixels_per_point` (the --scale option times the monitor's content scale) so that they stay
// sharp on the frame buffer.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ImFont;
struct ImFontAtlas;
struct ImGuiIO;

namespace telmor {

enum class FontFamily { Proportional, Monospace, Bold, Math, MathItalic, MathBold };
inline constexpr std::size_t kFontFamilyCount = 6;

// One compiled-in font file under its name ("ui", "sans", "serif-it", ...).
struct FontFile {
  std::string_view name;
  std::span<const unsigned char> bytes;
};

// A family: a glyph missing from the first font is taken from the next.
struct FontFamilyDefinition {
  FontFamily family = FontFamily::Proportional;
  std::string_view name;  // "proportional", "monospace", "bold", "math", "math-it", "math-bf"
  std::vector<std::string_view> fonts;
};

struct FontDefinitions {
  std::vector<FontFile> files;                  // the nine files, in registration order
  std::vector<FontFamilyDefinition> families;   // in FontFamily order
};

// Built on the first call from any thread; immutable afterwards.
const FontDefinitions& font_definitions();
const FontFile* find_font_file(const FontDefinitions& definitions, std::string_view name);

// "proportional" (also "prose"), "monospace", "bold", "math", "math-it", "math-bf".
std::optional<FontFamily> family_named(std::string_view name);
std::string_view family_name(FontFamily family);

// The sizes in points at which each family is baked, smallest first.
inline constexpr std::size_t kBakedSizeCount = 3;
std::array<float, kBakedSizeCount> baked_sizes(FontFamily family);

// The code points that the atlas bakes for a family: Latin-1, Latin Extended-A, Greek,
// punctuation, super- and subscripts, the interface's symbols, every character of the
// compiled-in model description and catalogue and of `texts`; for the proportional and "math"
// families also the whole letterlike, arrow and mathematical operator blocks. Sorted, without
// duplicates.
std::vector<char32_t> window_code_points(FontFamily family, std::span<const std::string_view> texts = {});

struct FontInstall {
  bool ok = false;
  std::string error;          // why the atlas could not be built
  float pixels_per_point = 1;
  int atlas_width = 0;        // of the texture, in pixels
  int atlas_height = 0;
  int code_points = 0;        // asked of the family that asks most
  double build_seconds = 0;
};

// Replaces the fonts of io.Fonts with the families at baked_sizes() × pixels_per_point and builds
// the atlas (no renderer needed). io.FontDefault becomes the proportional family at 14.5 points.
// Call outside a frame. After a rebuild the renderer must upload the font texture again.
// `texts`: the interface's own texts, whose code points are baked as well.
FontInstall install_window_fonts(ImGuiIO& io, float pixels_per_point,
                                 std::span<const std::string_view> texts = {});

struct FontChoice {
  ImFont* font = nullptr;  // null when the atlas holds no window fonts
  float draw_size = 0;     // in draw-list units, which are points; the glyphs are baked at pixels
};

// The baked font nearest at or above size_points (else the largest), of the current context's
// atlas or of `atlas`.
FontChoice font_for(FontFamily family, float size_points);
FontChoice font_for(const ImFontAtlas& atlas, FontFamily family, float size_points);

// Characters that reach the screen although the atlas lacks them. The window's text painters note
// what they draw; the characters the current context's default font has no glyph for are kept
// (window thread only) and baked by the next build of the atlas, which passes
// wanted_glyph_text() among its texts. A character that no font has is asked for only once.
void note_drawn_text(std::string_view text);
// True once after new characters were noted: the atlas should be built again.
bool take_wanted_glyphs();
// Every character noted so far, as UTF-8.
std::string wanted_glyph_text();

// The pixel scale the current context's atlas was built for; 1 without window fonts.
float window_pixels_per_point();
float window_pixels_per_point(const ImFontAtlas& atlas);

}  // namespace telmor
