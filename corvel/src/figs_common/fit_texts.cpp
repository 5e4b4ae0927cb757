// Keeps centred labels inside the 520-wide canvas: one that would run past x 516 is anchored
// at its end there instead. Rotated, start- and end-anchored labels are left alone.
#include <cstdlib>
#include <optional>
#include <string>

#include "corvel/figs_common.h"
#include "figs_common/text_edit.h"
#include "velk/text.h"

namespace corvel {
namespace {

constexpr double kRightEdge = 516.0;
constexpr double kCharWidth = 7.6;
constexpr std::string_view kOpen = "<text ";
constexpr std::string_view kClose = "</text>";
constexpr std::string_view kX = " x=\"";
constexpr std::string_view kMiddle = "text-anchor=\"middle\"";
constexpr std::string_view kEnd = "text-anchor=\"end\"";

std::optional<double> read_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string copy(text);
  char* end = nullptr;
  const double v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return v;
}

// The element rewritten when its centred label runs past the right edge, else unchanged.
std::string fitted(std::string element) {
  const std::size_t x_at = element.find(kX);
  if (x_at == std::string::npos) return element;
  const std::size_t x_start = x_at + kX.size();
  const std::size_t x_end = element.find('"', x_start);
  if (x_end == std::string::npos) return element;
  const std::string x_text = element.substr(x_start, x_end - x_start);
  const std::optional<double> x = read_number(x_text);
  const std::size_t open_end = element.find('>');
  const std::size_t label_end = element.find('<', open_end);
  if (!x || open_end == std::string::npos || label_end == std::string::npos) return element;
  const std::size_t n = velk::code_point_count(std::string_view(element).substr(open_end + 1, label_end - open_end - 1));
  if (element.find(kMiddle) == std::string::npos || element.find("transform=") != std::string::npos) return element;
  if (!(*x + 0.5 * kCharWidth * static_cast<double>(n) > kRightEdge)) return element;
  replace_all(element, kMiddle, kEnd);
  replace_all(element, std::string(kX) + x_text + "\"", std::string(kX) + velk::whole_text(kRightEdge) + "\"");
  return element;
}

}  // namespace

std::string fit_texts_to_canvas(std::string_view svg) {
  std::string out;
  out.reserve(svg.size());
  std::size_t pos = 0;
  while (true) {
    const std::size_t open = svg.find(kOpen, pos);
    if (open == std::string_view::npos) break;
    const std::size_t close = svg.find(kClose, open);
    if (close == std::string_view::npos) break;
    out.append(svg.substr(pos, open - pos));
    out += fitted(std::string(svg.substr(open, close + kClose.size() - open)));
    pos = close + kClose.size();
  }
  out.append(svg.substr(pos));
  return out;
}

}  // namespace corvel
