/*
 * Puts laid-out boxes together and picks the style of scripts. shift_box first grows the parent's
 * ascent and descent, then visits each child item with a MoveItem, which changes the item's points
 * in place, and hands the item over to the parent. Stroke widths and radii stay as they are, so a
 * shift does not scale anything.
 */
#include "math/box.h"

#include <cmath>

#include "math/constants.h"

namespace telmor {
namespace {

struct MoveItem {
  float dx;
  float dy;
  void move(MathPoint& p) const {
    p.x += dx;
    p.y += dy;
  }
  void operator()(GlyphRun& run) const { move(run.at); }
  void operator()(FilledRect& rect) const {
    move(rect.min);
    move(rect.max);
  }
  void operator()(Polyline& line) const {
    for (MathPoint& p : line.points) move(p);
  }
  void operator()(Dot& dot) const { move(dot.centre); }
  void operator()(Ring& ring) const { move(ring.centre); }
};

}  // namespace

float max_of(float a, float b) {
  // With both operands NaN the result is still NaN.
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return a < b ? b : a;
}

float min_of(float a, float b) {
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return b < a ? b : a;
}

MathStyle script_style(const MathStyle& style) {
  using namespace math_metrics;
  return {max_of(kScriptScale * style.size, kScriptFloor * style.base), style.base, false};
}

MathBox empty_box(float width) {
  MathBox box;
  box.width = width;
  return box;
}

void shift_box(MathBox& parent, MathBox&& child, float dx, float dy) {
  // As y grows downward, a positive dy lowers the child: ascent 10 and descent 2 with dy 3 count
  // as 7 and 5.
  parent.ascent = max_of(parent.ascent, child.ascent - dy);
  parent.descent = max_of(parent.descent, child.descent + dy);
  const MoveItem mover{dx, dy};
  parent.items.reserve(parent.items.size() + child.items.size());
  for (MathItem& item : child.items) {
    std::visit(mover, item);
    parent.items.push_back(std::move(item));
  }
  child.items.clear();
}

}  // namespace telmor
