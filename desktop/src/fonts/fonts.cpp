// The window's fonts.
//
//   files and families   the nine embedded files by name; families as ordered name lists
//   code points          what the atlas bakes: fixed blocks, model texts, interface texts
//   atlas                each family at its baked sizes, first font plus merged fallbacks
//   lookup               font_for: the atlas's fonts sit in family-major, size-minor order
//
// The toolkit's built-in ProggyClean is not used: it has no place in any family, and the
// atlas holds only the fonts added here.
#include "fonts/fonts.h"

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <list>
#include <mutex>
#include <utility>

#include "front/data.h"
#include "front/embedded.h"

namespace telmor {
namespace {

// ---------------------------------------------------------------------------------------------
// Files and families

FontDefinitions build_definitions() {
  FontDefinitions d;
  d.files = {
      {"ui", embedded::font_liberation_sans()},
      {"ui-bold", embedded::font_liberation_sans_bold()},
      {"ui-mono", embedded::font_noto_sans_mono()},
      {"sans", embedded::font_dejavu_sans()},
      {"bold", embedded::font_dejavu_sans_bold()},
      {"mono", embedded::font_dejavu_sans_mono()},
      {"serif", embedded::font_dejavu_serif()},
      {"serif-it", embedded::font_dejavu_serif_italic()},
      {"serif-bf", embedded::font_dejavu_serif_bold()},
  };
  // The toolkit brings no fallback fonts of its own, so the lists hold only the nine files.
  const std::vector<std::string_view> proportional = {"ui", "sans"};
  auto then_proportional = [&](std::vector<std::string_view> head) {
    head.insert(head.end(), proportional.begin(), proportional.end());
    return head;
  };
  d.families = {
      {FontFamily::Proportional, "proportional", proportional},
      {FontFamily::Monospace, "monospace", {"ui-mono", "mono", "sans"}},
      {FontFamily::Bold, "bold", then_proportional({"ui-bold", "bold", "sans"})},
      {FontFamily::Math, "math", then_proportional({"serif"})},
      {FontFamily::MathItalic, "math-it", then_proportional({"serif-it", "serif"})},
      {FontFamily::MathBold, "math-bf", then_proportional({"serif-bf", "serif"})},
  };
  return d;
}

// A TrueType file starts with the version 1.0 or "true" (OpenType "OTTO" is not TrueType).
bool looks_like_truetype(std::span<const unsigned char> bytes) {
  if (bytes.size() < 12) return false;
  static constexpr unsigned char kVersion1[4] = {0, 1, 0, 0};
  return std::memcmp(bytes.data(), kVersion1, 4) == 0 || std::memcmp(bytes.data(), "true", 4) == 0;
}

// ---------------------------------------------------------------------------------------------
// Code points

struct CodeRange {
  char32_t first;
  char32_t last;
};

// Blocks that interface and model texts draw from, baked in every family.
constexpr CodeRange kTextRanges[] = {
    {0x0020, 0x007E},  // Basic Latin
    {0x00A0, 0x017F},  // Latin-1 Supplement, Latin Extended-A
    {0x0370, 0x03FF},  // Greek and Coptic
    {0x2010, 0x2027},  // dashes, quotes, bullet, ellipsis, double bar
    {0x2030, 0x2044},  // per mille, primes, angle quotes, fraction slash
    {0x2070, 0x209F},  // superscripts and subscripts
    {0xFFFD, 0xFFFD},  // replacement character
};

// The interface's symbols and the common operators, baked in every family.
constexpr std::string_view kSymbols = "☰ ☾ ☀ ✕ ✓ ▾ ▴ ▸ ◂ − × · ° ² ³ √ ∑ ∏ ∫ ∂ ∞ ≤ ≥ ≠ ≈ ∝ ∼ → ← ↑ ↓ ↔ ⇒ ± ∓ ℓ ℏ Ω";

// Whole symbol blocks, baked only in the proportional and upright math families (the others
// get the symbols above and every character of the known texts): they are most of the atlas.
constexpr CodeRange kSymbolRanges[] = {
    {0x2100, 0x214F},  // letterlike symbols
    {0x2190, 0x21FF},  // arrows
    {0x2200, 0x22FF},  // mathematical operators
    {0x2308, 0x230B},  // floor and ceiling
    {0x25B2, 0x25BF},  // triangles
};

bool bakes_symbol_blocks(FontFamily family) {
  return family == FontFamily::Proportional || family == FontFamily::Math;
}

// Appends the scalars of UTF-8 text; malformed bytes are skipped.
void append_code_points(std::string_view text, std::vector<char32_t>& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= text.size()) {
      ++i;
      continue;
    }
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    bool good = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) good = false;
      c = (c << 6) | (next & 0x3F);
    }
    if (!good) {
      ++i;
      continue;
    }
    out.push_back(c);
    i += extra + 1;
  }
}

// Glyph ranges must outlive the atlas's fonts; each distinct list is kept for the process.
const ImWchar* stored_ranges(const std::vector<char32_t>& code_points) {
  ImFontGlyphRangesBuilder builder;
  for (char32_t c : code_points) {
    // The toolkit's characters are 16-bit: scalars beyond the first plane cannot be drawn.
    if (c >= 0x20 && c <= 0xFFFF) builder.AddChar(static_cast<ImWchar>(c));
  }
  ImVector<ImWchar> built;
  builder.BuildRanges(&built);
  std::vector<ImWchar> ranges(built.begin(), built.end());

  static std::mutex mutex;
  static std::list<std::vector<ImWchar>> kept;
  std::lock_guard lock(mutex);
  auto found = std::find(kept.begin(), kept.end(), ranges);
  if (found == kept.end()) found = kept.insert(kept.end(), std::move(ranges));
  return found->data();
}

// ---------------------------------------------------------------------------------------------
// Atlas

constexpr std::size_t kAtlasFontCount = kFontFamilyCount * kBakedSizeCount;
constexpr float kDefaultSizePoints = 14.5f;

const FontFamilyDefinition& definition_of(FontFamily family) {
  return font_definitions().families[static_cast<std::size_t>(family)];
}

}  // namespace

const FontDefinitions& font_definitions() {
  static const FontDefinitions definitions = build_definitions();
  return definitions;
}

const FontFile* find_font_file(const FontDefinitions& definitions, std::string_view name) {
  for (const FontFile& file : definitions.files) {
    if (file.name == name) return &file;
  }
  return nullptr;
}

std::optional<FontFamily> family_named(std::string_view name) {
  if (name == "prose") return FontFamily::Proportional;
  for (const FontFamilyDefinition& family : font_definitions().families) {
    if (family.name == name) return family.family;
  }
  return std::nullopt;
}

std::string_view family_name(FontFamily family) { return definition_of(family).name; }

// Chosen around the sizes the window draws: body 12.5–14.5, headings 11.5 and 22 in bold,
// monospace 14, formulas 15.5 and 21 with scripts down to half of that.
std::array<float, kBakedSizeCount> baked_sizes(FontFamily family) {
  switch (family) {
    case FontFamily::Proportional: return {13.0f, 14.5f, 22.0f};
    case FontFamily::Monospace: return {12.0f, 14.0f, 18.0f};
    case FontFamily::Bold: return {11.5f, 14.5f, 22.0f};
    case FontFamily::Math:
    case FontFamily::MathItalic:
    case FontFamily::MathBold: return {11.0f, 15.5f, 22.0f};
  }
  return {13.0f, 14.5f, 22.0f};
}

std::vector<char32_t> window_code_points(FontFamily family, std::span<const std::string_view> texts) {
  std::vector<char32_t> points;
  auto add_ranges = [&](std::span<const CodeRange> ranges) {
    for (const CodeRange& range : ranges) {
      for (char32_t c = range.first; c <= range.last; ++c) points.push_back(c);
    }
  };
  add_ranges(kTextRanges);
  if (bakes_symbol_blocks(family)) add_ranges(kSymbolRanges);
  append_code_points(kSymbols, points);
  append_code_points(model_description_document(), points);
  append_code_points(model_index_document(), points);
  for (std::string_view text : texts) append_code_points(text, points);
  std::erase_if(points, [](char32_t c) { return c < 0x20; });
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

FontInstall install_window_fonts(ImGuiIO& io, float pixels_per_point, std::span<const std::string_view> texts) {
  FontInstall result;
  result.pixels_per_point = pixels_per_point;
  if (!(pixels_per_point > 0.0f && pixels_per_point <= 16.0f)) {
    result.error = "pixel scale out of range";
    return result;
  }
  const FontDefinitions& definitions = font_definitions();
  for (const FontFile& file : definitions.files) {
    if (!looks_like_truetype(file.bytes)) {
      result.error = "font file \"" + std::string(file.name) + "\" is not a TrueType file";
      return result;
    }
  }

  const auto start = std::chrono::steady_clock::now();
  ImFontAtlas& atlas = *io.Fonts;
  atlas.Clear();
  atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;  // the texture only as tall as its glyphs
  for (const FontFamilyDefinition& family : definitions.families) {
    const std::vector<char32_t> points = window_code_points(family.family, texts);
    const ImWchar* ranges = stored_ranges(points);
    result.code_points = std::max(result.code_points, static_cast<int>(points.size()));
    for (float size : baked_sizes(family.family)) {
      std::vector<std::string_view> added;
      for (std::string_view name : family.fonts) {
        // A font already in the chain adds no glyph: the first font with a glyph wins.
        if (std::find(added.begin(), added.end(), name) != added.end()) continue;
        const FontFile& file = *find_font_file(definitions, name);
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;  // the bytes are the program's own
        config.MergeMode = !added.empty();
        // Horizontal oversampling keeps small text crisp at fractional positions; at two
        // pixels per point and more the glyphs are large enough without it.
        config.OversampleH = pixels_per_point < 1.75f ? 2 : 1;
        config.OversampleV = 1;
        std::snprintf(config.Name, sizeof config.Name, "%.*s %.*s %.1fpt", static_cast<int>(family.name.size()),
                      family.name.data(), static_cast<int>(file.name.size()), file.name.data(),
                      static_cast<double>(size));
        atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(file.bytes.data()), static_cast<int>(file.bytes.size()),
                                   size * pixels_per_point, &config, ranges);
        added.push_back(name);
      }
    }
  }
  if (!atlas.Build()) {
    result.error = "the font atlas could not be built";
    return result;
  }
  result.build_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.atlas_width = atlas.TexWidth;
  result.atlas_height = atlas.TexHeight;
  io.FontDefault = font_for(atlas, FontFamily::Proportional, kDefaultSizePoints).font;
  // The glyphs are baked in pixels, the toolkit's own text is laid out in points.
  io.FontGlobalScale = 1.0f / pixels_per_point;
  result.ok = true;
  return result;
}

// ---------------------------------------------------------------------------------------------
// Lookup

FontChoice font_for(const ImFontAtlas& atlas, FontFamily family, float size_points) {
  if (static_cast<std::size_t>(atlas.Fonts.Size) < kAtlasFontCount) return {};
  const auto sizes = baked_sizes(family);
  std::size_t index = 0;
  while (index + 1 < sizes.size() && sizes[index] < size_points) ++index;
  ImFont* font = atlas.Fonts[static_cast<int>(static_cast<std::size_t>(family) * kBakedSizeCount + index)];
  return {font, size_points};
}

FontChoice font_for(FontFamily family, float size_points) {
  return font_for(*ImGui::GetIO().Fonts, family, size_points);
}

float window_pixels_per_point(const ImFontAtlas& atlas) {
  if (static_cast<std::size_t>(atlas.Fonts.Size) < kAtlasFontCount) return 1.0f;
  return atlas.Fonts[0]->FontSize / baked_sizes(FontFamily::Proportional)[0];
}

float window_pixels_per_point() { return window_pixels_per_point(*ImGui::GetIO().Fonts); }

// ---------------------------------------------------------------------------------------------
// Characters brought by texts

namespace {

struct WantedGlyphs {
  std::vector<char32_t> asked;  // sorted
  std::string text;
  bool fresh = false;
};

// The window thread's own: painters run there.
WantedGlyphs& wanted_glyphs() {
  static WantedGlyphs wanted;
  return wanted;
}

}  // namespace

void note_drawn_text(std::string_view text) {
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (plain || ImGui::GetCurrentContext() == nullptr) return;
  const ImFont* font = ImGui::GetIO().FontDefault;
  if (font == nullptr || font->ContainerAtlas == nullptr || !font->ContainerAtlas->IsBuilt()) return;
  std::vector<char32_t> points;
  append_code_points(text, points);
  WantedGlyphs& wanted = wanted_glyphs();
  for (const char32_t c : points) {
    if (c < 0x80 || c > 0xFFFF || font->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr) continue;
    const auto at = std::lower_bound(wanted.asked.begin(), wanted.asked.end(), c);
    if (at != wanted.asked.end() && *at == c) continue;
    wanted.asked.insert(at, c);
    char bytes[4];
    const int n = c < 0x800 ? 2 : 3;
    if (n == 2) {
      bytes[0] = static_cast<char>(0xC0 | (c >> 6));
      bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes[0] = static_cast<char>(0xE0 | (c >> 12));
      bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    }
    wanted.text.append(bytes, static_cast<std::size_t>(n));
    wanted.fresh = true;
  }
}

bool take_wanted_glyphs() { return std::exchange(wanted_glyphs().fresh, false); }

std::string wanted_glyph_text() { return wanted_glyphs().text; }

}  // namespace telmor
