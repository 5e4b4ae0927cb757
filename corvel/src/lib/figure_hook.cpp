// The domain figure hook: the long straight wire's figures, then the diagrams, then the plots,
// all spending the one re-solve budget of the request in that order.
#include <optional>

#include "corvel/lib.h"
#include "figures_draw/diagrams.h"
#include "figures_draw/plots.h"
#include "lib/wire_figures.h"

namespace corvel {

std::vector<velk::Figure> draw_figures(velk::SolvedCapability& request) {
  std::vector<velk::Figure> figures;
  auto append = [&figures](std::vector<velk::Figure> more) {
    for (velk::Figure& figure : more) figures.push_back(std::move(figure));
  };
  if (request.key == "long_wire_field") {
    if (std::optional<velk::Figure> diagram = wire_diagram(request)) figures.push_back(std::move(*diagram));
    if (std::optional<velk::Figure> curve = wire_curve(request)) figures.push_back(std::move(*curve));
  }
  append(diagram_figures(request));
  append(plot_figures(request));
  return figures;
}

}  // namespace corvel
