// Rectangles and margins in screen points.
#pragma once

#include <algorithm>

namespace telmor {

struct Rect {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  float width() const { return right - left; }
  float height() const { return bottom - top; }
  bool empty() const { return !(left < right && top < bottom); }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Inner margins of a box, each side apart.
struct Margins {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

inline Rect intersect(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace telmor
