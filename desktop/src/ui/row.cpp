// Rows placed by hand: the row and wrapping arithmetic, and the cursor put at each item.
#include "ui/row.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace telmor {
namespace {

// Sums of item widths and spacings that fill a line exactly must still fit it.
constexpr float kFitSlack = 1e-3f;

Rect put_cursor(const Rect& item) {
  ImGui::SetCursorScreenPos({item.left, item.top});
  return item;
}

}  // namespace

Rect Row::place(float width, float height) {
  const float near = next_;
  const float far = near + direction_ * width;
  next_ = far + direction_ * spacing_;
  const float top = top_ + std::floor((height_ - height) / 2);
  return put_cursor({std::min(near, far), top, std::max(near, far), top + height});
}

Rect Row::place(float width) { return place(width, ImGui::GetFrameHeight()); }

Rect WrappingRow::place(float width, float height) {
  float x = line_empty_ ? 0 : next_x_ + spacing_x_;
  if (!line_empty_ && x + width > width_ + kFitSlack) {
    line_top_ += line_height_ + spacing_y_;
    line_height_ = 0;
    x = 0;
  }
  line_empty_ = false;
  next_x_ = x + width;
  line_height_ = std::max(line_height_, height);
  return put_cursor({left_ + x, line_top_, left_ + x + width, line_top_ + height});
}

Rect WrappingRow::place(float width) { return place(width, ImGui::GetFrameHeight()); }

}  // namespace telmor
