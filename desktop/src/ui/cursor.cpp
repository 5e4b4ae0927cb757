/*
 * Maps the program's pointer shapes to Dear ImGui cursors and requests one for the current frame,
 * either at once or only while the last item is hovered.
 */
#include "ui/cursor.h"

#include <imgui.h>

namespace telmor {
namespace {

ImGuiMouseCursor toolkit_cursor(Pointer pointer) {
  switch (pointer) {
    case Pointer::Default: return ImGuiMouseCursor_Arrow;
    case Pointer::PointingHand: return ImGuiMouseCursor_Hand;
    case Pointer::Text: return ImGuiMouseCursor_TextInput;
    case Pointer::ResizeHorizontal: return ImGuiMouseCursor_ResizeEW;
    case Pointer::ResizeVertical: return ImGuiMouseCursor_ResizeNS;
    case Pointer::Move: return ImGuiMouseCursor_ResizeAll;
    case Pointer::NotAllowed: return ImGuiMouseCursor_NotAllowed;
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return ImGuiMouseCursor_Arrow;
}

}  // namespace

void set_pointer(Pointer pointer) { ImGui::SetMouseCursor(toolkit_cursor(pointer)); }

void pointer_on_hover(Pointer pointer) {
  if (ImGui::IsItemHovered()) set_pointer(pointer);
}

}  // namespace telmor
