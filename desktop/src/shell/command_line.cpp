/*
 * Finds options in the argument list by a plain search and turns their text into numbers, sizes
 * and recording settings. The readers build on each other: parse_size and parse_scale go through
 * parse_decimal_float, and the frame rate goes through flag_value and parse_unsigned. No state is
 * kept between calls, and text that does not read gives an empty optional or leaves a default in
 * place.
 */
#include "shell/command_line.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "front/data.h"
#include "velk/text.h"

namespace telmor {

bool has_switch(const Arguments& arguments, std::string_view name) {
  return std::find(arguments.begin(), arguments.end(), name) != arguments.end();
}

std::optional<std::string> flag_value(const Arguments& arguments, std::string_view name) {
  auto found = std::find(arguments.begin(), arguments.end(), name);
  if (found == arguments.end() || found + 1 == arguments.end()) return std::nullopt;
  return *(found + 1);
}

std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
  // from_chars takes no plus sign, so one is removed here; in "++5" the second one then fails the
  // digit test.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

RecordSettings parse_record_options(const Arguments& arguments, std::string file) {
  RecordSettings settings;
  settings.file = std::move(file);
  if (auto text = flag_value(arguments, "--fps")) {
    auto fps = parse_unsigned(*text);
    // A rate outside 1 to 120 keeps the default of the settings: "240" reads as a number but is
    // not taken over.
    if (fps && *fps >= 1 && *fps <= 120) settings.fps = static_cast<std::uint32_t>(*fps);
  }
  settings.frames = has_switch(arguments, "--frames");
  return settings;
}

std::optional<float> parse_decimal_float(std::string_view text) {
  std::string_view body = text;
  if (!body.empty() && body.front() == '+') {
    body.remove_prefix(1);
    // Once the plus is gone, from_chars would accept the minus of "+-5", so a second sign is
    // refused here.
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) return std::nullopt;
  }
  // from_chars also reads "nan(...)", which is no decimal number.
  if (body.empty() || body.find('(') != std::string_view::npos) return std::nullopt;
  float value = 0;
  auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  // The whole text has to be used up: "3kg" stops after the 3 and gives none.
  if (error != std::errc() || end != body.data() + body.size()) return std::nullopt;
  return value;
}

std::optional<SizeValue> parse_size(std::string_view text) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  // "1280 x 720" splits into "1280 " and " 720", which read only because each side is trimmed.
  // Signs and ranges are not tested here.
  auto width = parse_decimal_float(velk::trim_unicode(text.substr(0, x)));
  auto height = parse_decimal_float(velk::trim_unicode(text.substr(x + 1)));
  if (!width || !height) return std::nullopt;
  return SizeValue{*width, *height};
}

std::optional<float> parse_scale(std::string_view text) { return parse_decimal_float(text); }

std::string version_text() {
  return fmt::format("{} {} (model {})\n", window_title(), kProgramVersion, kModelId);
}

std::string usage_text() {
  return fmt::format(
      "usage: {0} [--open <model>/<capability>] [--theme dark|light] [--ask \"question\"] [--size WxH] "
      "[--scale S] [--renderer dx12|vulkan|gl|glow] [--screenshot file.png [--enlarge N]]\n"
      "       {0} --script tour.json [--out <folder>] [--headless] [--record video.mp4 [--fps N] [--frames]]\n"
      "       {0} --do \"open kinetic energy and set m to 3 kg\" [--plan] [--open <model>/<capability>] [--headless]\n"
      "       {0} --control [--out <folder>] [--headless]\n"
      "       {0} --course course.json --out <folder> [--headless] [--only <lesson id>]\n"
      "       {0} --selftest | --version\n",
      app_id());
}

}  // namespace telmor
