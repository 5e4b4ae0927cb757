// The diagram dispatcher: one table row per figure (the thin lens has three rows, so 46
// capabilities have 48 rows), matched by the capability id in table order.
#include "figures_draw/diagrams.h"

#include <array>

#include "figures_draw/diagram_builders.h"
#include "figures_draw/diagram_table.h"

namespace corvel {
namespace {

// The array's size is part of its type: a 49th row does not compile, while a missing one would
// leave an entry with an empty key and a null builder, so change the number together with the
// list. The height belongs to the builder's fixed pixel positions; draw_orbit_speeds, for
// instance, reaches y = 420 and has 440. Rows that share a builder differ in their mode, which is
// why draw_thin_lens and draw_energy_flow can each stand in three rows.
constexpr std::array<DiagramRow, 48> kDiagrams{{
    {"spring_force", "drawing", "A stretched spring and Hooke's law", 520, draw_spring_force, ""},
    {"normal_on_level", "diagram", "Normal force on a level surface", 300, draw_normal_on_level, ""},
    {"newton_second", "diagram", "Net force and acceleration of a body", 300, draw_newton_second, ""},
    {"tension_hanging_at_rest", "diagram", "Tension in a rope holding a mass at rest", 340, draw_hanging_tension, ""},
    {"work", "diagram", "Work done by a force at an angle", 300, draw_work, ""},
    {"kinetic_friction", "diagram", "Kinetic friction on a sliding block", 300, draw_kinetic_friction, ""},
    {"net_force_friction", "diagram", "Applied force, friction and the net force", 300, draw_net_force_friction, ""},
    {"spring_launch_speed", "drawing", "A spring launching a block", 230, draw_spring_launch, ""},
    {"centripetal_acceleration", "diagram", "Velocity and centripetal acceleration on a circle", 400,
     draw_centripetal_acceleration, ""},
    {"wave_speed", "drawing", "A travelling wave: one wavelength each period", 340, draw_travelling_wave, ""},
    {"speed_after_fall_from_rest", "drawing", "A body falling from rest", 380, draw_fall_from_rest, ""},
    {"uniform_motion", "drawing", "Uniform motion: equal distances in equal times", 440, draw_uniform_motion, ""},
    {"centripetal_force", "diagram", "Centripetal force on circles of three radii", 420, draw_centripetal_force, ""},
    {"displacement_time", "drawing", "Projectile paths at three launch angles", 340, draw_projectile_paths, ""},
    {"tangential_speed", "diagram", "Tangential speed across a turning disc", 420, draw_turning_disc, ""},
    {"angular_frequency", "diagram", "Angular frequency: the angle swept each second", 380, draw_swept_angle, ""},
    {"normal_force_incline", "diagram", "Forces on a block on an incline", 360, draw_incline_forces, ""},
    {"atwood_massive_pulley", "drawing", "An Atwood machine with a massive pulley", 380, draw_atwood_machine, ""},
    {"bead_hoop_equilibrium", "drawing", "Where a bead rests on a spinning hoop", 380, draw_bead_hoop, ""},
    {"elastic_collision_first_final", "diagram", "A head-on elastic collision", 330, draw_elastic_collision, ""},
    {"torque_lever", "diagram", "Torque of a force on a lever", 300, draw_lever_torque, ""},
    {"angular_momentum_point_mass", "diagram", "Angular momentum of a point mass", 400, draw_orbiting_mass, ""},
    {"pendulum_period", "drawing", "Pendulum length and period", 360, draw_pendulums, ""},
    {"spring_oscillation_period", "drawing", "Mass on a spring and its period", 340, draw_spring_masses, ""},
    {"hydrostatic_pressure", "diagram", "Pressure on a tank wall grows with depth", 360, draw_tank_pressure, ""},
    {"orbital_speed", "orbit", "Orbital speed falls with distance", 440, draw_orbit_speeds, ""},
    {"vis_viva", "orbit", "Same semi-major axis, same speed at the same radius", 440, draw_vis_viva_orbits, ""},
    {"thin_lens", "ray-diagram", "Ray diagram of a thin lens", 320, draw_thin_lens, "ray-diagram"},
    {"thin_lens", "diverging", "Ray diagram of a diverging lens", 320, draw_thin_lens, "diverging"},
    {"thin_lens", "magnifier", "A converging lens as a magnifier", 320, draw_thin_lens, "magnifier"},
    {"wavelength_in_medium", "drawing", "Light entering a denser medium", 340, draw_wave_in_medium, ""},
    {"mirror_focal_length", "ray-diagram", "Parallel rays and the focal point of a concave mirror", 320,
     draw_concave_mirror, ""},
    {"two_resistors_series_parallel", "schematic", "Two resistors in series and in parallel", 260, draw_resistor_pair,
     ""},
    {"ohm", "schematic", "Ohm's law: a resistor across a source", 300, draw_ohm_circuit, ""},
    {"rc_discharging", "schematic", "A capacitor discharging through a resistor", 434, draw_rc_discharge, ""},
    {"electric_force_in_field", "diagram", "A charge in a uniform electric field", 300, draw_charge_in_field, ""},
    {"point_charge_field", "diagram", "Electric field of a point charge", 420, draw_point_charge_field, ""},
    {"point_charge_potential", "diagram", "Equipotentials round a point charge", 564, draw_point_charge_potential, ""},
    {"uniform_field_potential", "diagram", "Potential across a uniform field", 320, draw_uniform_field_potential, ""},
    {"magnetic_force_charge", "diagram", "Magnetic force on a moving charge", 340, draw_moving_charge_force, ""},
    {"magnetic_force_wire", "diagram", "Magnetic force on a current-carrying wire", 330, draw_wire_force, ""},
    {"solenoid_field", "diagram", "Field of a long solenoid", 300, draw_solenoid_field, ""},
    {"loop_center_field", "diagram", "Magnetic field at the centre of a current loop", 420, draw_current_loops, ""},
    {"cyclotron_radius", "drawing", "Circular paths of a charge in a magnetic field", 380, draw_cyclotron_paths, ""},
    {"motional_emf", "diagram", "A rod sliding on rails in a magnetic field", 300, draw_sliding_rod, ""},
    {"engine_energy_balance", "flow", "Energy flow through an engine", 380, draw_energy_flow, "engine"},
    {"cop_refrigerator", "flow", "Energy flow through a refrigerator", 380, draw_energy_flow, "refrigerator"},
    {"cop_heat_pump", "flow", "Energy flow through a heat pump", 380, draw_energy_flow, "heat pump"},
}};

}  // namespace

// The span refers to a constant array with static storage, so it stays valid for the whole run and
// callers may keep it without copying the rows.
std::span<const DiagramRow> diagram_table() { return kDiagrams; }

// Figures come out in table order. Each matching row gets its own canvas, its builder draws and
// returns a caption, and the drawing and caption are then combined into one figure. A builder that
// returns nothing leaves out just its own figure and later rows are still tried. The request is
// passed on by non-const reference, since the builders use it for their further solves, so one
// request object serves all the matching rows in turn.
std::vector<velk::Figure> diagram_figures(velk::SolvedCapability& request) {
  std::vector<velk::Figure> figures;
  for (const DiagramRow& row : kDiagrams) {
    // The scan goes on after a match, because one key may own several rows: a thin_lens request is
    // offered to three builders' calls and may get up to three figures.
    if (row.key != request.key) continue;
    // A new canvas for each row keeps the drawings separate. It also discards what a builder drew
    // before giving up, as draw_vis_viva_orbits can when no ellipse crosses the radius.
    SvgCanvas canvas{{}, 520.0, row.height};
    // What counts is whether a caption was returned, not whether its text is empty. The builder
    // must run before the figure is put together, since it fills the canvas body read below.
    if (std::optional<DiagramCaption> caption = row.build(request, canvas, row.mode)) {
      // The labels are spaced out here, once the whole body exists, so the builders can place
      // their texts at simple fixed offsets. The row's height goes to both calls and must be the
      // one the canvas was made with. A builder that returns a plain string leaves the shown value
      // unset, through the converting constructor of DiagramCaption.
      figures.push_back(velk::build_figure(request, row.kind, row.title, caption->text,
                                           keep_texts_apart(canvas.body, row.height), row.height, caption->shown));
    }
  }
  // An empty list is a normal result: either no row has this key, or each builder that was tried
  // lacked a usable value.
  return figures;
}

}  // namespace corvel
