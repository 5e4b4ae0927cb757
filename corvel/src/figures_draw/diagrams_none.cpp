// Until the diagrams are drawn, no capability has one; a real definition takes precedence.
#include "figures_draw/diagrams.h"

namespace corvel {

__attribute__((weak)) std::vector<velk::Figure> diagram_figures(velk::SolvedCapability&) { return {}; }

}  // namespace corvel
