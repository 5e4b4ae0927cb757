// The text boxes of a figure document, estimated from each text's size and characters the way the
// figure code estimates them (0.6 em a character in the monospace classes, 0.55 em otherwise),
// and the faults among them: a text outside the canvas, two texts over each other.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::testing {

struct TextBox {
  std::string text;
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

namespace text_boxes_detail {

struct ClassFont {
  std::string_view name;
  double size;
  bool monospace;
};

constexpr ClassFont kClassFonts[] = {
    {"velkp-t", 14, true},  {"velkp-l", 15, false},  {"velkp-mt", 15, true}, {"velkp-bt", 13, false},
    {"velkp-lt", 13, false}, {"velkp-vt", 13, true}, {"velkp-ht", 16, true},
};
constexpr double kAscent = 0.72;   // of the font size, above the baseline
constexpr double kDescent = 0.22;  // below it

inline std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t start = at + key.size();
  const std::size_t end = tag.find('"', start);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(tag.substr(start, end - start));
}

inline double number(const std::optional<std::string>& text, double fallback = 0) {
  return text ? std::strtod(text->c_str(), nullptr) : fallback;
}

// Characters of an escaped text: an entity counts as one, UTF-8 continuation bytes as none.
inline std::size_t characters(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      const std::size_t semi = text.find(';', i);
      if (semi != std::string_view::npos) i = semi;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
      continue;
    }
    ++n;
  }
  return n;
}

// The translate of a group's transform, (0, 0) for any other group.
inline std::pair<double, double> translation(std::string_view tag) {
  const std::optional<std::string> transform = attribute(tag, "transform");
  if (!transform || transform->rfind("translate(", 0) != 0) return {0, 0};
  const char* p = transform->c_str() + 10;
  char* end = nullptr;
  const double dx = std::strtod(p, &end);
  const double dy = *end == ',' || *end == ' ' ? std::strtod(end + 1, nullptr) : 0;
  return {dx, dy};
}

}  // namespace text_boxes_detail

// Every non-empty text of the document, in document coordinates.
inline std::vector<TextBox> text_boxes(std::string_view svg) {
  using namespace text_boxes_detail;
  std::vector<TextBox> boxes;
  std::vector<std::pair<double, double>> groups;
  double dx = 0;
  double dy = 0;
  for (std::size_t at = svg.find('<'); at != std::string_view::npos; at = svg.find('<', at + 1)) {
    const std::size_t close = svg.find('>', at);
    if (close == std::string_view::npos) break;
    const std::string_view tag = svg.substr(at, close - at + 1);
    if (tag.rfind("<g", 0) == 0 && (tag[2] == ' ' || tag[2] == '>')) {
      const auto [tx, ty] = translation(tag);
      if (tag[tag.size() - 2] == '/') continue;
      groups.emplace_back(tx, ty);
      dx += tx;
      dy += ty;
    } else if (tag == "</g>" && !groups.empty()) {
      dx -= groups.back().first;
      dy -= groups.back().second;
      groups.pop_back();
    } else if (tag.rfind("<text ", 0) == 0) {
      const std::size_t end = svg.find("</text>", close);
      if (end == std::string_view::npos) break;
      const std::string_view content = svg.substr(close + 1, end - close - 1);
      const std::size_t n = characters(content);
      if (n == 0) continue;
      const std::string css = attribute(tag, "class").value_or("");
      double size = 16;
      bool mono = false;
      for (const ClassFont& f : kClassFonts) {
        if (f.name == css) {
          size = f.size;
          mono = f.monospace;
        }
      }
      size = number(attribute(tag, "font-size"), size);
      const double width = static_cast<double>(n) * size * (mono ? 0.6 : 0.55);
      const std::string anchor = attribute(tag, "text-anchor").value_or("start");
      const double shift = anchor == "middle" ? -width / 2 : anchor == "end" ? -width : 0;
      double x = number(attribute(tag, "x"));
      double y = number(attribute(tag, "y"));
      TextBox box{std::string(content), 0, 0, 0, 0};
      const std::optional<std::string> transform = attribute(tag, "transform");
      if (transform && transform->find("rotate(-90)") != std::string::npos) {
        // translate(tx,ty) rotate(-90): the text runs upwards from (tx, ty).
        const auto [tx, ty] = translation(std::string(" transform=\"") + *transform + "\"");
        box.left = tx - kAscent * size;
        box.right = tx + kDescent * size;
        box.bottom = ty - (x + shift);
        box.top = box.bottom - width;
      } else {
        box.left = x + shift;
        box.right = box.left + width;
        box.top = y - kAscent * size;
        box.bottom = y + kDescent * size;
      }
      box.left += dx;
      box.right += dx;
      box.top += dy;
      box.bottom += dy;
      boxes.push_back(std::move(box));
      at = end;
    }
  }
  return boxes;
}

// The faults of a document's texts, one line each; empty when every text lies inside the
// width x height canvas and no two overlap by more than `slack` units each way.
inline std::vector<std::string> text_faults(std::string_view svg, double slack = 0.5) {
  std::vector<std::string> faults;
  const std::string_view head = svg.substr(0, svg.find('>') + 1);
  const double width = text_boxes_detail::number(text_boxes_detail::attribute(head, "width"), 520);
  const double height = text_boxes_detail::number(text_boxes_detail::attribute(head, "height"), 340);
  const std::vector<TextBox> boxes = text_boxes(svg);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const TextBox& a = boxes[i];
    if (a.left < -slack || a.right > width + slack || a.top < -slack || a.bottom > height + slack) {
      faults.push_back("outside the canvas: \"" + a.text + "\"");
    }
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const TextBox& b = boxes[j];
      const double across = std::min(a.right, b.right) - std::max(a.left, b.left);
      const double down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
      if (across > slack && down > slack) faults.push_back("\"" + a.text + "\" over \"" + b.text + "\"");
    }
  }
  return faults;
}

}  // namespace corvel::testing
