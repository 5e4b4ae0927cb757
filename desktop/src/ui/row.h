// Items placed by hand in a row: buttons packed from a row's right edge, items from its left edge,
// and chips that wrap onto the next line.
//
//   RightToLeftRow    from a right edge leftwards, each item centred in the row's height
//   LeftToRightRow    the same from a left edge rightwards
//   WrappingRow       left to right in lines of a width, a new line when the next item does not fit
//
// place() returns the item's rectangle in screen points and puts the toolkit's cursor at its top
// left, so that the next widget, given the same size, lands there. The rows do not move the layout
// on: after a row, set the cursor below it (for example ImGui::SetCursorScreenPos, then Dummy or
// ItemSize over the row). Vertical offsets are whole points, as the toolkit's text is drawn on
// whole points. place(width) takes a framed widget's height (ImGui::GetFrameHeight()).
#pragma once

#include "ui/rect.h"

namespace telmor {

class Row {
 public:
  Rect place(float width, float height);
  Rect place(float width);
  // Where the next item's near side would be.
  float next_x() const { return next_; }

 protected:
  // direction: +1 from a left edge, -1 from a right edge.
  Row(float direction, float edge_x, float top, float height, float spacing)
      : direction_(direction), next_(edge_x), top_(top), height_(height), spacing_(spacing) {}

 private:
  float direction_;
  float next_;
  float top_;
  float height_;
  float spacing_;
};

class RightToLeftRow : public Row {
 public:
  RightToLeftRow(float right, float top, float height, float spacing) : Row(-1, right, top, height, spacing) {}
};

class LeftToRightRow : public Row {
 public:
  LeftToRightRow(float left, float top, float height, float spacing) : Row(+1, left, top, height, spacing) {}
};

class WrappingRow {
 public:
  // Lines start at `left` and are at most `width` wide; spacing_x between items, spacing_y between
  // lines. An item wider than the width gets a line of its own. Items are top-aligned in a line,
  // which is as high as its tallest item.
  WrappingRow(float left, float top, float width, float spacing_x, float spacing_y)
      : left_(left), width_(width), spacing_x_(spacing_x), spacing_y_(spacing_y), line_top_(top) {}

  Rect place(float width, float height);
  Rect place(float width);
  // The bottom of the last line; the top while nothing is placed.
  float bottom() const { return line_top_ + line_height_; }

 private:
  float left_;
  float width_;
  float spacing_x_;
  float spacing_y_;
  float line_top_;
  float line_height_ = 0;
  float next_x_ = 0;  // from left_
  bool line_empty_ = true;
};

}  // namespace telmor
