// What the plot builders share: reading the answer, sweeps and single re-solves of the
// request's own capability, series and caption lists.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvel/figs_common.h"

namespace corvel {

using Points = std::vector<std::pair<double, double>>;

// The height of a chart's document.
inline constexpr double kChartHeight = 340.0;
// A value below this share of the scale it is measured against shows as 0.
inline constexpr double kZeroShare = 1e-12;
// Water's specific heat (J/(kg K)) and the warming that the heat plots show (K).
inline constexpr double kWaterHeatCapacity = 4186;
inline constexpr double kWaterWarming = 100;

// The first SI value of the symbol in the answer, when finite.
std::optional<double> given_si_value(const velk::SolvedCapability& request, std::string_view symbol);
// The SI value, else the answer's finite named result.
std::optional<double> result_value(const velk::SolvedCapability& request, std::string_view symbol);

// The (sample, output) pairs of the samples whose re-solve gave the output.
Points sweep(velk::SolvedCapability& request, std::string_view symbol, std::span<const double> samples,
             std::string_view output, std::span<const ValuePoint> fixed = {});
// One re-solve of the own capability with the overrides, read for the output.
std::optional<double> override_result(velk::SolvedCapability& request, std::initializer_list<ValuePoint> overrides,
                                      std::string_view output);
// solve_points of another capability once per sample, the sample placed after `before` and
// before `after`; failing samples are left out.
Points sweep_points(velk::SolvedCapability& request, std::string_view key, std::span<const double> samples,
                    std::string_view symbol, const std::vector<ValuePoint>& before,
                    const std::vector<ValuePoint>& after, std::string_view output);

velk::PlotSeries named_series(std::string_view label, Points points);
// g as a point when the answer holds a finite one (a re-solve then uses the answer's g).
std::vector<ValuePoint> optional_point(const velk::SolvedCapability& request, std::string_view symbol);

// Radians to degrees.
double degrees(double radians);

// Builders, one per capability or group; each draws nothing when the answer lacks what it reads.
std::optional<velk::Figure> plot_spring_energy(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_oscillation_period(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_vertical_throws(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_throw_velocity(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_average_force(velk::SolvedCapability& request);

std::optional<velk::Figure> plot_charge_voltage(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_capacitor_energy(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_plate_gap(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_peak_rms(velk::SolvedCapability& request, std::string_view peak, std::string_view rms,
                                          std::string_view unit, std::string_view noun);
std::optional<velk::Figure> plot_reactances(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_current_decay(velk::SolvedCapability& request);

std::optional<velk::Figure> plot_heating_curve(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_photon_energy(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_absolute_pressure(velk::SolvedCapability& request);

std::optional<velk::Figure> plot_orbital_period(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_kepler_planets(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_damped_motion(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_damping_regimes(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_bead_angle(velk::SolvedCapability& request);

std::optional<velk::Figure> plot_force_for_masses(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_weight_places(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_surface_gravity(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_latent_heats(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_refractive_indices(velk::SolvedCapability& request);

std::optional<velk::Figure> plot_incline_components(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_double_pendulum_modes(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_escape_orbital_speed(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_inertia_shapes(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_rolling_race(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_elastic_collision(velk::SolvedCapability& request);

// The plots drawn for the kinematics, impulse, work and kinetic-energy capabilities.
std::optional<velk::Figure> plot_velocity_time(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_displacement_time(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_velocity_displacement(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_average_velocity(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_impulse(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_work_angle(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_free_fall_energy(velk::SolvedCapability& request);
std::optional<velk::Figure> plot_acceleration_state(velk::SolvedCapability& request);

}  // namespace corvel
