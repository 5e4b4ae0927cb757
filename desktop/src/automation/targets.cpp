// Targets, regions and pictures:
//
//   targets    the region name of each kind of action, then its lookup
//   numbers    "x,y,w,h" read as single-precision numbers
//   regions    named or typed rectangles, clipped to the picture
//   pictures   the RGBA bytes checked, copied and cropped
#include "automation/targets.h"

#include <fmt/format.h>

#include <locale.h>  // newlocale
#include <stdlib.h>  // strtof_l

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>
#include <variant>

#include "app/lookups.h"
#include "velk/text.h"

namespace telmor {
namespace {

using RegionName = std::optional<std::string>;

// Used both to scan the region map and to build a name, so it has to match the way the window
// names its input rows, colon included.
inline constexpr std::string_view kInputPrefix = "input:";
inline constexpr std::string_view kNoPixels = "the picture has no pixels";
// One byte each for red, green, blue and alpha.
inline constexpr std::size_t kBytesPerPixel = 4;

// ---------------------------------------------------------------------------------------------
// Targets

std::string_view tab_word(TabName tab) {
  // All three tabs return from the switch; the line after it serves only a value outside the enum.
  switch (tab) {
    case TabName::Inputs: return "inputs";
    case TabName::Figures: return "figures";
    case TabName::Explanation: return "explanation";
  }
  return "inputs";
}

// Empty when the model or the capability is unknown: no region has that name.
std::string capability_id(const Open& open) {
  const velk::Result<std::string_view> model = resolve_model(open.model);
  if (!model) return {};
  // The capability is read without a test, so the caller must have checked that it is set, as
  // TargetName does for Open. An empty result makes the name "capability:", which the final lookup
  // then drops.
  velk::Result<std::string> capability = find_capability_in_model(*model, *open.capability);
  return capability ? std::move(*capability) : std::string();
}

// The input row as the window spelled it, found up to ASCII case; else the name as given.
std::string input_region(const RegionMap& regions, std::string_view input) {
  // The map is sorted, so all names with this prefix stand together and the scan can stop at the
  // first one without it. The map's own spelling is returned because the later lookup is exact:
  // "MASS" finds "input:mass".
  for (auto it = regions.lower_bound(kInputPrefix); it != regions.end() && it->first.starts_with(kInputPrefix);
       ++it) {
    if (same_ascii(std::string_view(it->first).substr(kInputPrefix.size()), input)) return it->first;
  }
  return fmt::format("{}{}", kInputPrefix, input);
}

// Figures are numbered from 1 in their regions; a selector that picks nothing points nowhere.
RegionName figure_region(const App& app, std::string_view prefix, const ItemSelector& selector) {
  // The picked index counts from 0, so the first figure gives "figure_tab:1" or "figure:1",
  // depending on the prefix.
  const velk::Result<std::size_t> picked = picked_figure(app, selector);
  if (!picked) return std::nullopt;
  return fmt::format("{}{}", prefix, *picked + 1);
}

// The readings list shows "closest:{n}" for the entry it marks closest, "reading:{n}" otherwise.
RegionName reading_region(const RegionMap& regions, const ItemSelector& selector) {
  // Only a selector that holds a number can name a reading; any other kind has no target.
  const auto* number = std::get_if<ItemSelector::Number>(&selector.item);
  if (number == nullptr) return std::nullopt;
  std::string closest = fmt::format("closest:{}", number->value);
  // For reading 3, "closest:3" is tried first. "reading:3" is returned unchecked, since
  // action_target_region looks up every name anyway.
  if (regions.contains(closest)) return closest;
  return fmt::format("reading:{}", number->value);
}

// The region name of each action, before the lookup.
struct TargetName {
  // Both members are references, so the visitor must not outlive the call that makes it. The map
  // is the previous frame's, taken from the same App.
  const App& app;
  const RegionMap& regions;

  RegionName operator()(const Home&) const { return "home_button"; }
  RegionName operator()(const Search&) const { return "search_box"; }
  RegionName operator()(const Choose& choose) const { return fmt::format("result:{}", choose.index); }
  RegionName operator()(const Open& open) const {
    // Opening a model without naming a capability points at nothing.
    if (!open.capability) return std::nullopt;
    return fmt::format("capability:{}", capability_id(open));
  }
  RegionName operator()(const Ask&) const { return "ask_box"; }
  RegionName operator()(const Set& set) const { return input_region(regions, set.input); }
  RegionName operator()(const Find&) const { return "find"; }
  RegionName operator()(const Compute&) const { return "compute_button"; }
  RegionName operator()(const Reset&) const { return "reset_button"; }
  RegionName operator()(const Tab& tab) const { return fmt::format("tab:{}", tab_word(tab.tab)); }
  RegionName operator()(const Figure& figure) const { return figure_region(app, "figure_tab:", figure.selector); }
  RegionName operator()(const Enlarge& enlarge) const { return figure_region(app, "figure:", enlarge.selector); }
  RegionName operator()(const NextFigure&) const { return "next_button"; }
  RegionName operator()(const PreviousFigure&) const { return "previous_button"; }
  RegionName operator()(const Reading& reading) const { return reading_region(regions, reading.selector); }
  RegionName operator()(const Close&) const { return "close_button"; }
  RegionName operator()(const About&) const { return "about_button"; }
  RegionName operator()(const Theme&) const { return "theme_button"; }
  RegionName operator()(const Nav&) const { return "nav_button"; }
  RegionName operator()(const CopyAnswer&) const { return "copy_button"; }
  // Scrolling, resizing, waiting and the run's own steps point at nothing.
  template <class Untargeted>
  RegionName operator()(const Untargeted&) const {
    // The overloads above are better matches for their own types, so this takes only the rest. A
    // new kind of action compiles without an overload of its own and then has no target.
    return std::nullopt;
  }
};

// ---------------------------------------------------------------------------------------------
// Numbers

// from_chars has no value past the float range; strtof gives the infinity or the zero there.
float out_of_range_float(std::string_view text) {
  // The "C" locale keeps the decimal point a point whatever locale the process has set. It is made
  // once, on the first call, and kept for the rest of the run.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  // strtof_l reads up to a null character, which a view need not have. The text has already passed
  // from_chars, so the end position is not asked for: "1e99" gives infinity and "1e-99" gives 0.
  const std::string terminated(text);
  return strtof_l(terminated.c_str(), nullptr, c_locale);
}

// A whole piece as a float: decimal or exponent form, an optional sign, "inf" and "nan".
std::optional<float> read_float(std::string_view text) {
  // from_chars refuses a leading plus, so one is removed first. It stays in front of a minus,
  // because "+-5" would otherwise be read as -5.
  if (text.starts_with('+') && !text.substr(1).starts_with('-')) text.remove_prefix(1);
  const char* end = text.data() + text.size();
  float value = 0;
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole piece must be used up, so "12px" is refused, and so is an empty piece. When the
  // value is out of range, from_chars still reports where the number ended, so this test has to
  // come before the next one: "1e99x" is refused, "1e99" goes on.
  if (error == std::errc::invalid_argument || stop != end) return std::nullopt;
  if (error == std::errc::result_out_of_range) return out_of_range_float(text);
  return value;
}

// The numbers at the start of a comma-separated text, up to the first piece that is not one.
std::vector<float> leading_numbers(std::string_view text) {
  std::vector<float> numbers;
  while (true) {
    const std::size_t comma = text.find(',');
    // Without a comma the position is npos and the piece is all the remaining text. Spaces around
    // a piece are dropped: "10, 20,x,5" gives 10 and 20 and stops at "x".
    const std::optional<float> number = read_float(velk::trim_unicode(text.substr(0, comma)));
    if (!number) break;
    numbers.push_back(*number);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return numbers;
}

// ---------------------------------------------------------------------------------------------
// Regions

// Pixels before clipping: fractions, negatives and NaN still possible.
struct PixelBox {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

// Regions are kept in points, so each value is scaled and rounded by itself: at 1.5 pixels per
// point, left 10.5 becomes 16 and width 21 becomes 32. None means that no region has exactly this
// name.
std::optional<PixelBox> named_box(std::string_view region, const RegionMap& regions, float pixels_per_point) {
  const auto found = regions.find(region);
  if (found == regions.end()) return std::nullopt;
  const Rect& rect = found->second;  // points
  const auto pixels = [&](float points) { return std::round(pixels_per_point * points); };
  return PixelBox{pixels(rect.left), pixels(rect.top), pixels(rect.width()), pixels(rect.height())};
}

std::optional<PixelBox> typed_box(std::string_view region) {
  const std::vector<float> numbers = leading_numbers(region);
  // A text with fewer or more than four leading numbers is not a rectangle. The numbers are taken
  // as pixels and not scaled.
  if (numbers.size() != 4) return std::nullopt;
  return PixelBox{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::string unknown_region_error(std::string_view region, const RegionMap& regions) {
  std::string names;
  for (const auto& [name, rect] : regions) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  return fmt::format("no region \"{}\" on screen: give x,y,w,h in pixels or one of {}", region, names);
}

// The fraction cut off; NaN and negatives give 0, anything past the range the largest value.
std::uint32_t saturating_whole(float value) {
  // Written as a negated comparison so that NaN, which fails every comparison, also ends here.
  if (!(value > 0)) return 0;
  // 4294967296 is 2 to the power 32, which a float holds exactly; the largest 32-bit value itself
  // it can't hold. Converting a float this large would be undefined, so the test must come before
  // the cast.
  if (value >= 4294967296.0f) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(value);
}

// The test keeps the unsigned subtraction from wrapping: start 1000 in a size of 800 leaves 0, not
// a huge number.
std::uint32_t room_after(std::uint32_t start, std::uint32_t size) { return start < size ? size - start : 0; }

velk::Result<PixelRect> clip_to_picture(const PixelBox& box, std::string_view region, std::uint32_t picture_width,
                                        std::uint32_t picture_height) {
  // A NaN passes through unchanged, because the comparison is false, and saturating_whole then
  // makes it 0. A width or height below 1, such as 0.4, is raised to one pixel.
  const auto at_least = [](float value, float low) { return value < low ? low : value; };
  PixelRect rect{saturating_whole(at_least(box.x, 0)), saturating_whole(at_least(box.y, 0)),
                 saturating_whole(at_least(box.width, 1)), saturating_whole(at_least(box.height, 1))};
  // The size is cut to what remains after the start: x 700 and width 200 in a picture 800 wide
  // leave 100.
  rect.width = std::min(rect.width, room_after(rect.x, picture_width));
  rect.height = std::min(rect.height, room_after(rect.y, picture_height));
  // Nothing is left when the box starts at or past the right or bottom edge, or when a size was
  // NaN.
  if (rect.width == 0 || rect.height == 0) {
    return velk::fail(fmt::format("the region \"{}\" is outside the window", region));
  }
  return rect;
}

// ---------------------------------------------------------------------------------------------
// Pictures

// width * height * 4, or none when a size is negative or the count does not fit.
std::optional<std::size_t> byte_count(int width, int height) {
  // Must come before the casts, which would turn a negative size into a huge one.
  if (width < 0 || height < 0) return std::nullopt;
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);
  // The limit is divided instead of the sizes multiplied, so the test itself can't overflow. The
  // check for zero height keeps it from dividing by zero.
  if (h != 0 && w > std::numeric_limits<std::size_t>::max() / kBytesPerPixel / h) return std::nullopt;
  return w * h * kBytesPerPixel;
}

std::optional<std::size_t> picture_bytes(const FrameImage& picture) {
  const std::optional<std::size_t> count = byte_count(picture.width, picture.height);
  // A buffer longer than the size calls for is accepted; a shorter one is refused, since reading
  // by width and height would run past its end.
  if (!count || picture.rgba.size() < *count) return std::nullopt;
  return count;
}

bool lies_inside(const PixelRect& rect, const FrameImage& picture) {
  // The sums are made in 64 bits, because in 32 bits x 4294967295 plus width 2 would wrap to 1 and
  // pass. The picture's sizes must not be negative here; crop_picture makes sure of that by
  // calling picture_bytes first.
  return std::uint64_t{rect.x} + rect.width <= static_cast<std::uint64_t>(picture.width) &&
         std::uint64_t{rect.y} + rect.height <= static_cast<std::uint64_t>(picture.height);
}

}  // namespace

// The visitor only composes a name, which may belong to nothing on screen. The lookup in the
// previous frame's regions decides, so a returned name is always a key of that map.
std::optional<std::string> action_target_region(const App& app, const Action& action) {
  const RegionMap& regions = app.previous_regions.regions;
  RegionName name = std::visit(TargetName{app, regions}, action);
  if (!name || !regions.contains(*name)) return std::nullopt;
  return name;
}

velk::Result<PixelRect> resolve_region(std::string_view region, const RegionMap& regions, float pixels_per_point,
                                       std::uint32_t picture_width, std::uint32_t picture_height) {
  std::optional<PixelBox> box = named_box(region, regions, pixels_per_point);
  // Names are tried first, so a region whose name reads like four numbers wins over the typed
  // rectangle.
  if (!box) box = typed_box(region);
  if (!box) return velk::fail(unknown_region_error(region, regions));
  return clip_to_picture(*box, region, picture_width, picture_height);
}

velk::Result<std::array<float, 4>> item_rect_pixels(const App& app, float pixels_per_point,
                                                    float content_width_points, float content_height_points,
                                                    std::string_view region) {
  // The content's size is turned into pixels and stands in for the picture's size, so the
  // rectangle is clipped to the content.
  const std::uint32_t width = saturating_whole(std::round(pixels_per_point * content_width_points));
  const std::uint32_t height = saturating_whole(std::round(pixels_per_point * content_height_points));
  VELK_TRY(rect, resolve_region(region, app.previous_regions.regions, pixels_per_point, width, height));
  return std::array<float, 4>{static_cast<float>(rect.x), static_cast<float>(rect.y),
                              static_cast<float>(rect.width), static_cast<float>(rect.height)};
}

// The first field that matches up to ASCII case wins, null if none does. The pointer leads into
// the caller's vector and is valid only while that is unchanged.
const InputField* find_input_field(const std::vector<InputField>& fields, std::string_view name) {
  for (const InputField& field : fields) {
    if (same_ascii(field.symbol, name)) return &field;
  }
  return nullptr;
}

velk::Result<FrameImage> picture_pixels(const FrameImage& picture) {
  const std::optional<std::size_t> count = picture_bytes(picture);
  if (!count) return velk::fail(std::string(kNoPixels));
  const auto begin = picture.rgba.begin();
  // Copies exactly the bytes the size calls for, so extra bytes at the end of the buffer are
  // dropped.
  return FrameImage{picture.width, picture.height, std::vector<std::uint8_t>(begin, begin + *count)};
}

velk::Result<FrameImage> crop_picture(const FrameImage& picture, const PixelRect& rect) {
  if (!picture_bytes(picture)) return velk::fail(std::string(kNoPixels));
  if (!lies_inside(rect, picture)) return velk::fail("the rectangle is not inside the picture");
  // Rows follow each other without padding, so the stride is simply the width times 4.
  const std::size_t stride = static_cast<std::size_t>(picture.width) * kBytesPerPixel;
  const std::size_t row_bytes = std::size_t{rect.width} * kBytesPerPixel;
  FrameImage crop{static_cast<int>(rect.width), static_cast<int>(rect.height), {}};
  crop.rgba.reserve(row_bytes * rect.height);
  for (std::size_t row = rect.y; row < std::size_t{rect.y} + rect.height; ++row) {
    // In a picture 100 pixels wide, a crop at x 10, y 2 with width 5 has a stride of 400 and rows
    // of 20 bytes; its first row starts at 2 * 400 + 10 * 4 = 840 and ends before 860. The checks
    // above keep this range inside the buffer.
    const auto start = picture.rgba.begin() + static_cast<std::ptrdiff_t>(row * stride + rect.x * kBytesPerPixel);
    crop.rgba.insert(crop.rgba.end(), start, start + static_cast<std::ptrdiff_t>(row_bytes));
  }
  return crop;
}

}  // namespace telmor
