#include "app/model_page.h"

namespace telmor {

void draw_model_page(App&, const Palette&, std::string_view, const Rect&) {}

}  // namespace telmor
