// Pointer shapes: the toolkit's mouse cursor for this frame, which the window shows from the
// next frame on (the GLFW back end sets the system cursor).
#pragma once

namespace telmor {

enum class Pointer { Default, PointingHand, Text, ResizeHorizontal, ResizeVertical, Move, NotAllowed };

void set_pointer(Pointer pointer);
// The shape while the last item is hovered: the pointing hand for chips and rows.
void pointer_on_hover(Pointer pointer);

}  // namespace telmor
