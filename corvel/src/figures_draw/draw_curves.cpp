// Point lists of curves that the diagrams draw: a travelling wave's samples and the field lines
// that return outside a solenoid.
#include <cmath>
#include <numbers>

#include "figures_draw/draw_primitives.h"

namespace corvel {
namespace {

constexpr double kWaveLeft = 60.0;
constexpr double kWaveAxis = 170.0;
constexpr double kWaveAmplitude = 70.0;
constexpr double kWaveSpan = 2.5;  // wavelengths over 200 samples
constexpr double kWaveSamples = 200.0;

constexpr double kLoopCentreX = 260.0;
constexpr double kLoopHalfWidth = 190.0;
constexpr double kLoopAxis = 150.0;
constexpr double kLoopBand = 75.0;
constexpr double kLoopBulge = 50.0;
constexpr double kLoopSteps = 30.0;

}  // namespace

std::vector<SvgPoint> wave_points(double lam, double scale, double shift, int first, int last) {
  std::vector<SvgPoint> points;
  for (int k = first; k <= last; ++k) {
    const double xm = k * kWaveSpan * lam / kWaveSamples;
    points.push_back(
        {kWaveLeft + scale * xm, kWaveAxis - kWaveAmplitude * std::sin(2 * std::numbers::pi * (xm - shift) / lam)});
  }
  return points;
}

std::vector<SvgPoint> return_loop_points(bool above, int first, int last) {
  std::vector<SvgPoint> points;
  for (int k = first; k <= last; ++k) {
    const double theta = k * std::numbers::pi / kLoopSteps;
    const double off = kLoopBand + kLoopBulge * std::sin(theta);
    points.push_back({kLoopCentreX - kLoopHalfWidth * std::cos(theta), above ? kLoopAxis - off : kLoopAxis + off});
  }
  return points;
}

}  // namespace corvel
