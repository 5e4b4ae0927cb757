#include "app/navigation_panel.h"

namespace telmor {

void draw_navigation_panel(App&, WindowContext&, const Palette&) {}

}  // namespace telmor
