// The energy flow of a heat engine, a refrigerator and a heat pump: hot and cold reservoirs and
// the device between them, joined by band arrows whose widths are drawn to one scale.
#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "figures_draw/diagram_builders.h"

namespace corvel {
namespace {

using velk::fixed_text;
using velk::svg_value_text;

// The x of the vertical bands. The reservoirs (160 + 200 / 2) and the device box (200 + 120 / 2)
// are centred on it through literals of their own, so moving one means moving the others.
constexpr double kFlowCentre = 260.0;
constexpr double kFlowHead = 18.0;
// Keeps a band visible when its heat is tiny or zero, as Qc may be; such a band is no longer to
// scale.
constexpr double kFlowMinWidth = 4.0;
constexpr double kWidest = 70.0;
// The mid-height of the device box, 170 + 36 / 2. The tips in the path texts of draw_work_arrow
// repeat 188 as a literal and must follow any change.
constexpr double kWorkY = 188.0;

enum class Device { engine, refrigerator, pump };

// What each mode names and reads; any mode but "engine" and "refrigerator" is a heat pump.
struct DeviceTexts {
  Device device;
  std::string_view hot_name;
  std::string_view cold_name;
};

// The returned views point at string literals, so they outlive the call. A mode other than the
// three names tested here still counts as a pump, but with neutral reservoir names.
DeviceTexts device_texts(std::string_view mode) {
  if (mode == "engine") return {Device::engine, "hot reservoir", "cold reservoir"};
  if (mode == "refrigerator") return {Device::refrigerator, "room (hot)", "cold space"};
  return {Device::pump, mode == "heat pump" ? "house (hot)" : "hot reservoir",
          mode == "heat pump" ? "outdoors (cold)" : "cold reservoir"};
}

// A vertical band from y1 to its tip at y2, never narrower than 4, with a head 10 wider each side.
void draw_flow_arrow(SvgCanvas& canvas, double y1, double y2, double width, std::string_view css_class) {
  const double hw = std::max(width, kFlowMinWidth) / 2;
  // The head's base lies 18 back from the tip on the tail's side: 52 to 168 puts it at 150, and
  // 168 to 52 at 70. This lets one outline serve both directions.
  const double yb = y2 > y1 ? y2 - kFlowHead : y2 + kFlowHead;
  // The outline goes down one side of the shaft, round the head and back along the other; the
  // closing Z joins the two tail corners.
  const std::array<SvgPoint, 7> points{{{kFlowCentre - hw, y1},
                                        {kFlowCentre - hw, yb},
                                        {kFlowCentre - 10 - hw, yb},
                                        {kFlowCentre, y2},
                                        {kFlowCentre + 10 + hw, yb},
                                        {kFlowCentre + hw, yb},
                                        {kFlowCentre + hw, y1}}};
  std::string d;
  for (std::size_t i = 0; i < points.size(); ++i) {
    d += (i == 0 ? "M" : " L") + fixed_text(points[i].x) + "," + fixed_text(points[i].y);
  }
  canvas.body += "<path class=\"" + std::string(css_class) + "\" d=\"" + d + " Z\"/>";
}

// The work arrow: out of the engine to the right, or into the other devices from the right.
void draw_work_arrow(SvgCanvas& canvas, bool leaving, double h) {
  // The shaft lies h either side of the centre line and the head 8 further: h = 10 gives 178 and
  // 198 for the shaft, 170 and 206 for the head. The fixed 8 keeps the head visible even when h is
  // almost 0.
  const std::string a = fixed_text(kWorkY - h);
  const std::string b = fixed_text(kWorkY - h - 8);
  const std::string c = fixed_text(kWorkY + h + 8);
  const std::string e = fixed_text(kWorkY + h);
  const std::string_view path =
      leaving ? R"(<path class="velkp-s2" d="M322,{0} L440,{0} L440,{1} L470,188 L440,{2} L440,{3} L322,{3} Z"/>)"
              : R"(<path class="velkp-s2" d="M470,{0} L350,{0} L350,{1} L322,188 L350,{2} L350,{3} L470,{3} Z"/>)";
  // The template is picked at run time, so it cannot be checked as a constant format string and
  // has to go through fmt::runtime.
  canvas.body += fmt::format(fmt::runtime(path), a, b, c, e);
}

std::string efficiency_text(double eff) { return "efficiency W/Qh = " + s4(eff); }
// Reuses the line drawn beside the device, so the picture and the caption quote the same
// efficiency.
std::string efficiency_note(const std::string& line) { return ", and the " + line + " from its efficiency formula"; }

void draw_reservoir(SvgCanvas& canvas, std::string_view css_class, int y, double name_y, std::string_view name) {
  velk::svg_raw(canvas,
                fmt::format(R"(<rect class="{}" x="160" y="{}" width="200" height="32" rx="5"/>)", css_class, y));
  svg_value_text(canvas, 260, name_y, "middle", "velkp-bt", name);
}

}  // namespace

// Each device supplies two of Qh, Qc and W as givens. The engine's result is the third, W; the
// other two devices return a COP, so their missing heat is derived from the energy balance. From
// there one drawing path serves them all.
std::optional<DiagramCaption> draw_energy_flow(SolvedCapability& request, SvgCanvas& canvas, std::string_view mode) {
  const DeviceTexts texts = device_texts(mode);
  std::optional<double> qh;
  std::optional<double> qc;
  std::optional<double> w;
  std::optional<std::string> performance;
  if (texts.device == Device::engine) {
    qh = given_si_value(request, "Qh");
    qc = given_si_value(request, "Qc");
    w = result_value(request, "W");
    if (!qh || !qc || !w) return std::nullopt;
    // The efficiency is an extra: if this solve fails, the text is left out and the diagram is
    // still drawn.
    if (std::optional<double> eff = solve_points(request, "engine_efficiency", {{"W", *w}, {"Qh", *qh}}, "eff")) {
      performance = efficiency_text(*eff);
    }
  } else if (texts.device == Device::refrigerator) {
    qc = given_si_value(request, "Qc");
    w = given_si_value(request, "W");
    const std::optional<double> cop = result_value(request, "cop");
    if (!qc || !w || !cop) return std::nullopt;
    // Set on every path that gets past the check above, here and in the pump branch, which is what
    // lets their captions dereference it without a test.
    performance = "COP = Qc/W = " + s4(*cop);
    // Energy balance: Qc = 300 J and W = 100 J reject 400 J, with a COP of 3.
    qh = *qc + *w;
  } else {
    qh = given_si_value(request, "Qh");
    w = given_si_value(request, "W");
    const std::optional<double> cop = result_value(request, "cop");
    if (!qh || !w || !cop) return std::nullopt;
    performance = "COP = Qh/W = " + s4(*cop);
    // The same balance the other way: Qh = 400 J with W = 100 J draws 300 J, with a COP of 4. Work
    // above Qh makes this negative, and the next check turns it away.
    qc = *qh - *w;
  }
  // Written as negated comparisons so that NaN fails too. Qc may be zero, but a positive Qh also
  // guarantees a nonzero divisor for the scale below.
  if (!(*qh > 0) || !(*qc >= 0) || !(*w > 0)) return std::nullopt;

  draw_reservoir(canvas, "velkp-b", 20, 41, texts.hot_name);
  draw_reservoir(canvas, "velkp-b3", 328, 349, texts.cold_name);
  velk::svg_raw(canvas, R"(<rect class="velkp-ka" x="200.0" y="170.0" width="120.0" height="36.0"/>)"
                        R"(<rect class="velkp-k" x="200.0" y="170.0" width="120.0" height="36.0" rx="4"/>)");
  svg_value_text(canvas, 260, 193, "middle", "velkp-bt", mode);
  // One scale for the three bands: 1000, 600 and 400 J become 70, 42 and 28 wide, so the Qc and W
  // bands together are as wide as the Qh band.
  const double s = kWidest / std::max({*qh, *qc, *w});
  const double h = s * *w / 2;
  const bool engine = texts.device == Device::engine;
  // Swapping start and tip reverses the flow, from hot to cold for the engine and upwards for the
  // others. The ends stop at or just short of the boxes, whose edges are at y 52, 170, 206 and
  // 328.
  if (engine) {
    draw_flow_arrow(canvas, 52, 168, s * *qh, "velkp-s");
    draw_flow_arrow(canvas, 208, 326, s * *qc, "velkp-s3");
  } else {
    draw_flow_arrow(canvas, 168, 52, s * *qh, "velkp-s");
    draw_flow_arrow(canvas, 326, 208, s * *qc, "velkp-s3");
  }
  draw_work_arrow(canvas, engine, h);
  svg_value_text(canvas, 300, 110, "start", "velkp-vt", "Qh = " + fq(*qh, "J"));
  svg_value_text(canvas, 300, 270, "start", "velkp-vt", "Qc = " + fq(*qc, "J"));
  // Sits 14 above the shaft, clear of the head, which rises 8 above it.
  svg_value_text(canvas, 400, kWorkY - h - 14, "middle", "velkp-vt", "W = " + fq(*w, "J"));
  if (performance) svg_value_text(canvas, 16, 190, "start", "velkp-bt", *performance);

  switch (texts.device) {
    case Device::engine:
      return fmt::format(
          "Energy flow through a heat engine that takes Qh = {} from a hot reservoir and rejects Qc = {} to a cold "
          "one; arrow widths to scale. Marked: the work the model returns, W = Qh - Qc = {}{}.",
          fq(*qh, "J"), fq(*qc, "J"), fq(*w, "J"), performance ? efficiency_note(*performance) : "");
    case Device::refrigerator:
      return fmt::format(
          "A refrigerator moving Qc = {} out of the cold space with W = {} of work; it rejects Qh = Qc + W = {} "
          "(derived) to the room. Marked: the coefficient of performance the model returns, {}. Arrow widths to "
          "scale.",
          fq(*qc, "J"), fq(*w, "J"), fq(*qh, "J"), *performance);
    // Leaves the switch for the return after it, so the function ends in a return whatever the
    // enum holds.
    case Device::pump:
      break;
  }
  return fmt::format(
      "A heat pump delivering Qh = {} into a house with W = {} of work; it draws Qc = Qh - W = {} (derived) from "
      "outdoors. Marked: the coefficient of performance the model returns, {}. Arrow widths to scale.",
      fq(*qh, "J"), fq(*w, "J"), fq(*qc, "J"), *performance);
}

}  // namespace corvel
