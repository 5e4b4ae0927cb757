// Framed boxes.
//
//   open frames    one draw list splitter per nesting level
//   drawing        shadow, fill, stroke
//   begin and end  two groups: the box (one item in the line) and the content inside it
//
// The content is drawn first and its height is known only at its end, so the window's draw list is
// split in two: content on the top channel, the box later on the bottom one. A splitter supports
// no nesting of its own, hence one per level.
#include "ui/frame.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace telmor {
namespace {

// ---- open frames ----

struct OpenFrame {
  FrameStyle style;
  float width = 0;
  ImVec2 origin;  // the box's top left
  ImGuiWindow* window = nullptr;
  ImDrawList* list = nullptr;
};

struct FrameStack {
  std::vector<OpenFrame> open;
  // Kept across frames for their buffers; the splitter at index i serves level i.
  std::vector<std::unique_ptr<ImDrawListSplitter>> splitters;
};

// The toolkit's contexts are used from one thread, so one stack serves them all.
FrameStack& frame_stack() {
  static FrameStack stack;
  return stack;
}

// ---- drawing ----

bool visible(std::uint32_t colour) { return (colour & IM_COL32_A_MASK) != 0; }

void draw_box(ImDrawList& list, const Rect& box, const FrameStyle& style) {
  if (style.shadow) {
    ShadowStyle shadow = *style.shadow;
    shadow.rounding = style.rounding;
    draw_shadow(list, box, shadow);
  }
  if (box.empty()) return;
  if (visible(style.fill)) {
    list.AddRectFilled({box.left, box.top}, {box.right, box.bottom}, style.fill, style.rounding);
  }
  const float stroke = style.stroke_width;
  if (stroke > 0 && visible(style.stroke_colour) && box.width() > stroke && box.height() > stroke) {
    // Centred half a stroke inside the edge, so that the whole stroke lies within the box.
    const float half = stroke / 2;
    list.PathRect({box.left + half, box.top + half}, {box.right - half, box.bottom - half},
                  std::max(0.0f, style.rounding - half));
    list.PathStroke(style.stroke_colour, ImDrawFlags_Closed, stroke);
  }
}

}  // namespace

// ---- begin and end ----

void begin_frame(const FrameStyle& style, float width) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  FrameStack& stack = frame_stack();
  const std::size_t level = stack.open.size();
  if (stack.splitters.size() == level) stack.splitters.push_back(std::make_unique<ImDrawListSplitter>());
  ImDrawList* list = window->DrawList;
  stack.splitters[level]->Split(list, 2);
  stack.splitters[level]->SetCurrentChannel(list, 1);

  width = std::max(width, 0.0f);
  const Margins& m = style.margins;
  ImGui::BeginGroup();  // the box
  const ImVec2 origin = window->DC.CursorPos;
  stack.open.push_back({style, width, origin, window, list});
  ImGui::SetCursorScreenPos({origin.x + m.left, origin.y + m.top});
  ImGui::BeginGroup();  // the content
  // An item width of 0 would mean the toolkit's default, not none.
  ImGui::PushItemWidth(std::max(width - m.left - m.right, 1.0f));
}

Rect end_frame() {
  FrameStack& stack = frame_stack();
  IM_ASSERT(!stack.open.empty() && "end_frame() without begin_frame()");
  if (stack.open.empty()) return {};
  const OpenFrame frame = stack.open.back();
  stack.open.pop_back();
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  IM_ASSERT(window == frame.window && "a frame ends in the window it began in");

  ImGui::PopItemWidth();
  // The content group started its extent at the content's top left.
  const float content_bottom = window->DC.CursorMaxPos.y;
  ImGui::EndGroup();
  const Rect box{frame.origin.x, frame.origin.y, frame.origin.x + frame.width,
                 std::max(content_bottom, frame.origin.y + frame.style.margins.top) + frame.style.margins.bottom};

  ImDrawListSplitter& splitter = *stack.splitters[stack.open.size()];
  splitter.SetCurrentChannel(frame.list, 0);
  draw_box(*frame.list, box, frame.style);
  splitter.Merge(frame.list);

  // The box alone is the extent of the outer group, which makes it one item of the line.
  window->DC.CursorMaxPos = {box.right, box.bottom};
  ImGui::EndGroup();
  return box;
}

}  // namespace telmor
