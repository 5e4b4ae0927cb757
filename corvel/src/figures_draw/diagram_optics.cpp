// Optics ray diagrams: a thin lens drawn three ways, light entering a denser medium, and
// parallel rays through the focal point of a concave mirror.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "figures_draw/diagram_builders.h"

namespace corvel {
namespace {

using velk::svg_value_text;

// The canvas y of the optical axis. An upright object or image has its tip at a smaller y.
constexpr double kAxis = 170.0;
// The canvas x of the lens. The diverging shape in draw_lens writes this as 260, so the two must
// change together.
constexpr double kLens = 260.0;
// The object is drawn this tall at any scale, so heights are not to scale with distances. The
// image's height is this times the magnification.
constexpr double kObjectHeight = 50.0;
constexpr double kHeadlineFloor = 56.0;  // below the headline's lines at y 24 and 44

// What each mode of the thin-lens figure draws: the subject of its caption, and whether it
// takes the given lens and object, a diverging lens, or the lens as a magnifier.
enum class LensCase { given, diverging, magnifier };

// subject is set into the caption straight after "Ray diagram for", so it has to read on from
// there.
struct LensMode {
  std::string_view mode;
  LensCase lens;
  std::string_view subject;
};

// The magnifier must stay last, because lens_mode falls back to the last row for a mode it does
// not find.
constexpr std::array<LensMode, 3> kLensModes{{
    {"ray-diagram", LensCase::given, "the given lens and object"},
    {"diverging", LensCase::diverging,
     "a diverging lens of the same focal length magnitude with the given object distance"},
    {"magnifier", LensCase::magnifier,
     "the given converging lens with an object at half its focal length, inside the focal point"},
}};

const LensMode& lens_mode(std::string_view mode) {
  for (const LensMode& m : kLensModes) {
    if (m.mode == mode) return m;
  }
  return kLensModes.back();  // any other mode is the magnifier
}

// The symbol follows the sign of the focal length and not the mode, so a given lens with negative
// f is drawn as diverging.
void draw_lens(SvgCanvas& canvas, bool converging) {
  if (converging) {
    draw_arrow(canvas, kLens, kAxis, kLens, 50, "velkp-k");
    draw_arrow(canvas, kLens, kAxis, kLens, 290, "velkp-k");
    return;
  }
  velk::svg_path_points(canvas, {{260, 50}, {260, 290}});
  velk::svg_path_points(canvas, {{252, 42}, {260, 50}});
  velk::svg_path_points(canvas, {{268, 42}, {260, 50}});
  velk::svg_path_points(canvas, {{252, 298}, {260, 290}});
  velk::svg_path_points(canvas, {{268, 298}, {260, 290}});
}

}  // namespace

// The end of a ray from `from` (below the headline's two lines) towards `to`, stopped where it
// would run up into them.
SvgPoint below_headline(SvgPoint from, SvgPoint to) {
  // Cuts the ray only if it starts below the floor and ends above it; this also guarantees that
  // the divisor in the next step is not 0.
  if (!(to.y < kHeadlineFloor) || !(from.y > kHeadlineFloor)) return to;
  // The fraction of the ray left below the floor. From (260, 120) to (510, 20) it is 0.64, so the
  // ray ends at (420, 56) with its slope kept.
  const double t = (kHeadlineFloor - from.y) / (to.y - from.y);
  return {from.x + t * (to.x - from.x), kHeadlineFloor};
}

std::optional<DiagramCaption> draw_thin_lens(SolvedCapability& request, SvgCanvas& canvas, std::string_view mode) {
  const std::optional<double> given_do = given_si_value(request, "d_o");
  const std::optional<double> given_f = given_si_value(request, "f");
  if (!given_do || !given_f) return std::nullopt;
  const LensMode& how = lens_mode(mode);
  double f = *given_f;
  double d_o = *given_do;
  // Taking the magnitude first makes a focal length of 0.1 or -0.1 end up as -0.1.
  if (how.lens == LensCase::diverging) f = -std::fabs(*given_f);
  if (how.lens == LensCase::magnifier) {
    f = std::fabs(*given_f);
    // The given object distance is replaced. At half the focal length the lens equation gives d_i
    // = -f, an upright image magnified twice.
    d_o = f / 2;
  }
  // An object at the focal point has its image at infinity, so it is refused. The tolerance is
  // relative to f and so works for lenses of any size.
  if (!(d_o > 0) || f == 0.0 || !(std::fabs(d_o - f) >= 1e-12 * std::fabs(f))) return std::nullopt;
  // The request's answer fits the given lens and object alone; the other cases changed f or d_o
  // and need their own solve.
  const std::optional<double> d_i = how.lens == LensCase::given
                                        ? result_value(request, "d_i")
                                        : solve_points(request, "thin_lens", {{"d_o", d_o}, {"f", f}}, "d_i");
  if (!d_i) return std::nullopt;
  const double m = -*d_i / d_o;

  velk::svg_dashed_line(canvas, 10, kAxis, 510, kAxis);
  draw_lens(canvas, f > 0);
  // The farthest thing drawn lands 220 from the lens, which keeps object, image and foci between x
  // 40 and 480. The factor 1.3 leaves room beyond a focal point.
  const double s = 220 / std::max({d_o, std::fabs(*d_i), 1.3 * std::fabs(f)});
  const double focus = std::fabs(f) * s;
  velk::svg_dot(canvas, kLens - focus, kAxis);
  velk::svg_dot(canvas, kLens + focus, kAxis);
  svg_value_text(canvas, kLens + focus, 188, "middle", "velkp-lt", "F'");
  svg_value_text(canvas, kLens - focus, 188, "middle", "velkp-lt", "F");
  const double x_o = kLens - d_o * s;
  const double top = kAxis - kObjectHeight;
  draw_arrow(canvas, x_o, kAxis, x_o, top, "velkp-c2");
  const double x_i = kLens + *d_i * s;
  // A negative magnification puts the tip below the axis: m = -0.5 gives y 195, an inverted image
  // of half the height.
  const double y_t = kAxis - kObjectHeight * m;
  draw_arrow(canvas, x_i, kAxis, x_i, y_t, "velkp-c3");
  // Past the lens the ray falls by the object's height over one focal length, and is carried 250
  // units on to x 510. With a negative f the same formula makes it rise away from the axis, where
  // below_headline may cut it.
  draw_polyline(canvas, {{x_o, top}, {kLens, top}, below_headline({kLens, top}, {510, top + 250 * kObjectHeight / (f * s)})},
                "velkp-c");
  // Sloped by the object's scaled distance rather than by kLens - x_o, which rounds to 0 for
  // an object very near the lens on a large scale.
  draw_polyline(canvas, {{x_o, top}, below_headline({x_o, top}, {510, kAxis + 250 * kObjectHeight / (d_o * s)})},
                "velkp-c");
  if (*d_i < 0) {  // a virtual image: the rays' backward extensions meet at its top
    velk::svg_dashed_line(canvas, kLens, top, x_i, y_t);
    velk::svg_dashed_line(canvas, kLens, kAxis, x_i, y_t);
  }
  const bool real = *d_i > 0;
  svg_value_text(canvas, 16, 24, "start", "velkp-bt", "f = " + fq(f, "m") + ", object at " + fq(d_o, "m"));
  svg_value_text(
      canvas, 16, 44, "start", "velkp-vt",
      fmt::format("image at d_i = {} ({}), magnification {}", fq(*d_i, "m"), real ? "real" : "virtual", s4(m)));
  DiagramCaption caption = fmt::format(
      "Ray diagram for {}: f = {}, object {} in front of the lens; the ray parallel to the axis is bent through "
      "(or away from) the focal point, the ray through the centre goes straight. The image distance is a solve of "
      "the model's thin-lens equation: d_i = {} ({} image), magnification {} (derived as -d_i / d_o).",
      how.subject, fq(f, "m"), fq(d_o, "m"), fq(*d_i, "m"), real ? "a real, inverted" : "a virtual, upright", s4(m));
  // Set when the drawn d_i comes from a changed lens or object and so is not the request's own
  // answer.
  if (how.lens != LensCase::given) caption.shown = velk::ShownValue{"d_i", *d_i};
  return caption;
}

std::optional<DiagramCaption> draw_wave_in_medium(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> lam = given_si_value(request, "lam");
  const std::optional<double> n = given_si_value(request, "n");
  const std::optional<double> lam_n = result_value(request, "lam_n");
  if (!lam || !n || !lam_n || !(*lam > 0) || !(*lam_n > 0)) return std::nullopt;
  velk::svg_raw(canvas, R"(<rect class="velkp-s3" x="260" y="60" width="250" height="220"/>)");
  // One wavelength in the medium, on the scale where the vacuum wavelength is 100. For n = 1.5 it
  // is about 66.7.
  const double w = 100 * *lam_n / *lam;
  std::vector<SvgPoint> wave;
  for (int k = 0; k <= 300; ++k) {
    const double x = 20 + 490.0 * k / 300;
    // 2.4 vacuum wavelengths up to the boundary, the phase continuous across it.
    const double phase = x <= 260 ? (x - 20) / 100 : 2.4 + (x - 260) / w;
    // The minus sign makes the wave rise first, as canvas y grows downward. The amplitude is 60 on
    // both sides of the boundary.
    wave.push_back({x, 170 + 60 * std::sin(-2 * std::numbers::pi * phase)});
  }
  draw_polyline(canvas, wave, "velkp-c");
  draw_arrow(canvas, 20, 255, 120, 255, "velkp-c2");
  svg_value_text(canvas, 20, 275, "start", "velkp-vt", "λ = " + fq(*lam, "m"));
  // Starts just inside the medium and is exactly w long, so it can be compared with the arrow of
  // 100 on the left.
  draw_arrow(canvas, 270, 255, 270 + w, 255, "velkp-c2");
  svg_value_text(canvas, 270, 275, "start", "velkp-vt", "λn = " + fq(*lam_n, "m"));
  svg_value_text(canvas, 500, 76, "end", "velkp-lt", "medium, n = " + s4(*n));
  svg_value_text(canvas, 16, 24, "start", "velkp-bt", "λn = λ / n = " + fq(*lam_n, "m"));
  return fmt::format(
      "Light of vacuum wavelength λ = {} entering a medium of refractive index n = {} (shaded), drawn as a sine "
      "wave of each wavelength: the frequency is unchanged, so the waves are compressed. Marked: the wavelength in "
      "the medium the model returns, λn = {}.",
      fq(*lam, "m"), s4(*n), fq(*lam_n, "m"));
}

std::optional<DiagramCaption> draw_concave_mirror(SolvedCapability& request, SvgCanvas& canvas, std::string_view) {
  const std::optional<double> radius = given_si_value(request, "R");
  const std::optional<double> f = result_value(request, "f");
  if (!radius || !(*radius > 0) || !f) return std::nullopt;
  // Canvas units per metre. The mirror is drawn with radius 300 for any R, with C at x 140 and the
  // mirror's middle at x 440.
  const double k = 300 / *radius;
  // Half the arc's opening, about 26 degrees, so the mirror reaches 130 above and below the axis
  // and the outer rays, 90 away, still meet it.
  const double phi = std::asin(std::min(130.0 / 300.0, 0.9));
  angle_arc_points(canvas, 140, 160, 300, -phi, phi, "velkp-k");
  velk::svg_dashed_line(canvas, 40, 160, 500, 160);
  velk::svg_dot(canvas, 140, 160);
  svg_value_text(canvas, 140, 178, "middle", "velkp-lt", "C");
  // f is measured back from the mirror's middle. With f = R / 2 this is 440 - 150 = 290, midway to
  // C.
  const double x_f = 440 - k * *f;
  velk::svg_dot(canvas, x_f, 160);
  svg_value_text(canvas, x_f, 178, "middle", "velkp-lt", "F");
  for (double y0 : {70.0, 110.0, 210.0, 250.0}) {
    // Where the incoming ray meets the drawn circle: at y 70 the root is about 286, so x is about
    // 426.
    const double x_m = 140 + std::sqrt(300.0 * 300.0 - (160 - y0) * (160 - y0));
    // The reflected ray is aimed straight at F and carried on by 0.3 of that distance. This is the
    // paraxial picture; the angle of reflection is not worked out at the point of contact.
    draw_polyline(canvas, {{40, y0}, {x_m, y0}, {x_f - 0.3 * (x_m - x_f), 160 + 0.3 * (160 - y0)}}, "velkp-c");
  }
  svg_value_text(canvas, 16, 24, "start", "velkp-bt", "R = " + fq(*radius, "m") + ": f = R/2 = " + fq(*f, "m"));
  return fmt::format(
      "A concave mirror with radius of curvature R = {} (centre C): rays arriving parallel to the axis reflect "
      "through the focal point F, half-way to C (paraxial rays). Marked: the focal length the model returns, "
      "f = R/2 = {}.",
      fq(*radius, "m"), fq(*f, "m"));
}

}  // namespace corvel
