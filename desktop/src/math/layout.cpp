// Formula layout: the dispatch on tags, glyph runs, rows and measuring.
//
//   glyph runs   one laid-out run, with nominal ascent and descent by letter class
//   rows         operator spacing, punctuation and function words
//   dispatch     the tag table
//   measuring    the self-test's size of a tree
#include "math/layout.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "math/constants.h"
#include "math/constructions.h"

namespace telmor {
namespace {

using namespace math_metrics;

// ---------------------------------------------------------------------------------------------
// Glyph runs

constexpr std::u32string_view kTallSymbols = U"bdfhklt()[]{}|/∑∏∫√‖⌊⌋⌈⌉ℓ∂";
constexpr std::u32string_view kDeepSymbols = U"gjpqyβγζημξρφχψ()[]{}|/,;∫⌊⌋";

// Decodes UTF-8 into one entry per code point, so later tests count characters and not bytes: "é"
// is two bytes but one entry. U8_NEXT moves `at` on even over an ill-formed sequence, so the loop
// ends on any input and each such sequence leaves one U+FFFD.
std::u32string code_points(std::string_view text) {
  std::u32string out;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::int32_t at = 0; at < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, at, length, c);
    out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
  }
  return out;
}

bool is_tall(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || u_isupper(static_cast<UChar32>(c)) ||
         kTallSymbols.find(c) != std::u32string_view::npos;
}

bool is_deep(char32_t c) { return kDeepSymbols.find(c) != std::u32string_view::npos; }

FontFamily family_for(std::string_view name) { return family_named(name).value_or(FontFamily::Math); }

// ---------------------------------------------------------------------------------------------
// Rows

// The kinds a placed node leaves behind for the spacing of the next one.
constexpr std::string_view kNone = "";
constexpr std::string_view kOpening = "(open)";
constexpr std::string_view kClosing = "(close)";

// Tags next to which a function word gets a thin space. "r" is not among them, so sin followed by
// an opening bracket stays tight.
constexpr std::array<std::string_view, 11> kOperandTags{"^_", "^", "_", "a", "d", "f", "g", "i", "k", "n", "q"};
constexpr std::u32string_view kBinaryOperators = U"+−·×÷±∓∩∪∖∧∨⊕⊗⊙∘∗∙⊔";

bool is_operand_tag(std::string_view tag) {
  for (std::string_view operand : kOperandTags) {
    if (operand == tag) return true;
  }
  return false;
}

// A closing bracket ends an operand, so a function word after it is set apart as it would be after
// a letter; an opening bracket does not count.
bool is_operand_kind(std::string_view kind) { return kind == kClosing || is_operand_tag(kind); }

std::string_view text_argument(const Formula& node) {
  const Formula& text = node[1];
  return text.is_string() ? std::string_view(text.as_string()) : std::string_view();
}

// Two or more code points, all alphabetic: "sin" qualifies, while "d", "log2" and "(" do not and
// are spaced like plain symbols.
bool is_function_word(const Formula& node) {
  if (formula_tag(node) != "r") return false;
  const std::u32string word = code_points(text_argument(node));
  if (word.size() < 2) return false;
  for (char32_t c : word) {
    if (!u_isUAlphabetic(static_cast<UChar32>(c))) return false;
  }
  return true;
}

// Refines "r" for the row's spacing when its whole text is one bracket; "()" or "f(" stays "r".
// Brackets under another tag keep that tag.
std::string_view kind_of(const Formula& node) {
  const std::string_view tag = formula_tag(node);
  if (tag == "r") {
    const std::string_view text = text_argument(node);
    if (text == "(" || text == "[" || text == "{") return kOpening;
    if (text == ")" || text == "]" || text == "}") return kClosing;
  }
  return tag;
}

// Each side of an operator, as a share of the size.
float operator_space(std::string_view text, bool prefix) {
  const std::u32string chars = code_points(text);
  // Only a lone code point can be binary, and only a binary operator loses its space as a prefix:
  // a leading "−" gets 0, while a leading "=" or a word such as "mod" still gets the relation
  // space.
  if (chars.size() == 1 && kBinaryOperators.find(chars.front()) != std::u32string_view::npos) {
    return prefix ? 0.0f : kBinarySpace;
  }
  return kRelationSpace;
}

// ---------------------------------------------------------------------------------------------
// Dispatch

MathBox layout_text_node(const MathContext& context, const Formula& node, std::string_view family, float size,
                         Rgba colour) {
  return layout_glyphs(context.fonts, text_argument(node), family, size, colour);
}

const Formula* optional_argument(const Formula& node, std::size_t index) {
  return index < node.size() ? &node[index] : nullptr;
}

bool rule_wanted(const Formula& node) {
  // 0.0 and false keep the rule: only the integer 0 removes it.
  return node.size() < 4 || !node[3].is_number() || node[3].as_int64() != std::int64_t{0};
}

std::string_view string_argument(const Formula& node, std::size_t index) {
  const Formula& value = node[index];
  return value.is_string() ? std::string_view(value.as_string()) : std::string_view();
}

const Formula* limit(const Formula& node, std::size_t index) {
  const Formula* value = optional_argument(node, index);
  return value != nullptr && !value->is_null() ? value : nullptr;
}

}  // namespace

// The width comes from the real text layout, but the heights come from the letters' classes,
// whatever the font reports. One matching letter decides for the whole run: "ab" is tall and not
// deep, "gp" deep and not tall.
MathBox layout_glyphs(const ImFontAtlas* fonts, std::string_view text, std::string_view family, float size,
                      Rgba colour) {
  TextStyle style;
  style.family = family_for(family);
  style.size = size;
  style.colour = imgui_colour(colour);
  TextLayoutOptions options;
  options.atlas = fonts;
  auto laid = std::make_shared<TextLayout>(layout_plain(text, style, options));

  MathBox box;
  box.width = laid->width;
  const float baseline = laid->first_baseline.value_or(kEmptyBaseline * size);
  bool tall = false;
  bool deep = false;
  for (char32_t c : code_points(text)) {
    tall = tall || is_tall(c);
    deep = deep || is_deep(c);
  }
  box.ascent = (tall ? kTallAscent : kShortAscent) * size;
  box.descent = (deep ? kDeepDescent : kShallowDescent) * size;
  // The layout measures down from its top, so moving it up by the baseline puts the text's
  // baseline at y = 0 of the box. The move empties `laid`, so its width and baseline have to be
  // read before this.
  box.items.push_back(GlyphRun{std::move(laid), {0, -baseline}});
  return box;
}

MathBox layout_row(const MathContext& context, const velk::JsonArray& nodes, const MathStyle& style) {
  const float s = style.size;
  // Operator spacing is reduced only outside display style, and only once the size has dropped
  // below a set share of the base size.
  const bool full = style.display || s >= kFullSizeShare * style.base;
  MathBox row;
  float pen = 0;
  std::string_view prev = kNone;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Formula& node = nodes[i];
    const std::string_view tag = formula_tag(node);
    if (tag.empty()) continue;
    if (tag == "o") {
      // At the row's start or after an opening bracket, operator, punctuation or space there is no
      // left operand, so a binary sign is a prefix. In a = −b the "=" sets `prev` to "o" and the
      // "−" gets no space; in a − b it gets kBinarySpace on both sides.
      const bool prefix = prev == kNone || prev == kOpening || prev == "o" || prev == "p" || prev == "s";
      const std::string_view text = text_argument(node);
      const float space = operator_space(text, prefix) * s * (full ? 1.0f : kReducedSpacing);
      pen += space;
      MathBox glyphs = layout_glyphs(context.fonts, text, "math", s, context.math);
      const float width = glyphs.width;
      shift_box(row, std::move(glyphs), pen, 0);
      pen += width + space;
      prev = "o";
      continue;
    }
    const bool function_word = is_function_word(node);
    if (function_word && is_operand_kind(prev)) pen += kThinSpace * s;
    // A radical sign after a letter or number keeps a hair apart from it (2π√x).
    if (tag == "q" && (prev == "i" || prev == "n")) pen += kRootLeadSpace * s;
    MathBox box = layout_formula(context, node, style);
    const float width = box.width;
    shift_box(row, std::move(box), pen, 0);
    pen += width;
    if (tag == "p") pen += kPunctuationSpace * s;
    // Looks ahead, since the next node adds no space of its own for a function word before it. x
    // sin y gets one thin space on each side of sin; sin followed by "(" gets none after it.
    if (function_word && i + 1 < nodes.size() && is_operand_tag(formula_tag(nodes[i + 1]))) pen += kThinSpace * s;
    prev = kind_of(node);
  }
  // The pen also counts trailing space, such as that after a last comma, so the row can be wider
  // than its ink.
  row.width = pen;
  return row;
}

// Arguments are indexed here without a look at the node's length, which is why the tree must have
// been checked first. The style is handed on unchanged to rows, fence contents and the stacked
// constructions.
MathBox layout_formula(const MathContext& context, const Formula& node, const MathStyle& style) {
  const std::string_view tag = formula_tag(node);
  const float s = style.size;
  if (tag == "g") {
    const Formula& items = node[1];
    return items.is_array() ? layout_row(context, items.as_array(), style) : empty_box();
  }
  if (tag == "i") {
    MathBox box = layout_text_node(context, node, "math-it", s, context.math);
    // Counted in code points, so "α" is a single letter although it takes two bytes.
    box.single_letter = code_points(text_argument(node)).size() == 1;
    return box;
  }
  if (tag == "k") return layout_text_node(context, node, "math-bf", s, context.math);
  if (tag == "n" || tag == "o" || tag == "p" || tag == "r") return layout_text_node(context, node, "math", s, context.math);
  if (tag == "t") return layout_text_node(context, node, "prose", kProseScale * s, context.prose);
  if (tag == "s") {
    const double em = node[1].is_number() ? node[1].as_double() : 0.0;
    return empty_box(static_cast<float>(em) * s);
  }
  if (tag == "f") return layout_fraction(context, node[1], node[2], rule_wanted(node), style);
  if (tag == "q") return layout_root(context, node[1], optional_argument(node, 2), style);
  if (tag == "^") return layout_scripts(context, node[1], nullptr, &node[2], style);
  if (tag == "_") return layout_scripts(context, node[1], &node[2], nullptr, style);
  if (tag == "^_") return layout_scripts(context, node[1], &node[2], &node[3], style);
  if (tag == "L") return layout_big_operator(context, string_argument(node, 1), limit(node, 2), limit(node, 3), style);
  if (tag == "a") return layout_accent(context, string_argument(node, 1), node[2], style);
  if (tag == "d") {
    MathBox content = layout_formula(context, node[3], style);
    return layout_fence(context.fonts, context.math, string_argument(node, 1), string_argument(node, 2),
                        std::move(content), s);
  }
  if (tag == "m") {
    return layout_matrix(context, node[1], string_argument(node, 2), string_argument(node, 3),
                         node.size() > 4 ? string_argument(node, 4) : std::string_view("c"), style);
  }
  return empty_box();
}

std::string math_number_text(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The longest finite float in fixed notation takes fewer than 64 characters, tiny values with
  // their leading zeros included, so the error code of to_chars is not looked at.
  std::array<char, 64> buffer{};
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return std::string(buffer.data(), written.ptr);
}

velk::Result<MathMeasure> measure_formula(const ImFontAtlas* fonts, const Formula& node, float size) {
  if (auto fault = check_formula(node)) return velk::fail(*fault);
  const MathContext context{fonts, {255, 255, 255, 255}, {255, 255, 255, 255}};
  const MathBox box = layout_formula(context, node, {size, size, true});
  // A zero width fails too, so a tree that lays out to nothing counts as a fault.
  if (!std::isfinite(box.width) || !std::isfinite(box.ascent) || !std::isfinite(box.descent) || !(box.width > 0)) {
    return velk::fail("empty or not finite: " + math_number_text(box.width) + " x " + math_number_text(box.ascent) + "+" +
                      math_number_text(box.descent));
  }
  return MathMeasure{box.width, box.ascent, box.descent};
}

}  // namespace telmor
