// The diagram builders, one per capability (the thin lens and the energy flow take a mode).
// Each draws into the dispatcher's canvas and returns its caption (figures_draw/diagram_common.h).
#pragma once

#include "figures_draw/diagram_common.h"

namespace corvel {

#define CORVEL_DIAGRAM(name) \
  std::optional<std::string> name(SolvedCapability& request, SvgCanvas& canvas, std::string_view mode)

// Forces
CORVEL_DIAGRAM(draw_work);
CORVEL_DIAGRAM(draw_spring_force);
CORVEL_DIAGRAM(draw_normal_on_level);
CORVEL_DIAGRAM(draw_newton_second);
CORVEL_DIAGRAM(draw_hanging_tension);
CORVEL_DIAGRAM(draw_kinetic_friction);
CORVEL_DIAGRAM(draw_net_force_friction);
CORVEL_DIAGRAM(draw_spring_launch);
// Motion
CORVEL_DIAGRAM(draw_centripetal_acceleration);
CORVEL_DIAGRAM(draw_travelling_wave);
CORVEL_DIAGRAM(draw_fall_from_rest);
CORVEL_DIAGRAM(draw_uniform_motion);
CORVEL_DIAGRAM(draw_centripetal_force);
CORVEL_DIAGRAM(draw_projectile_paths);
// Rotation
CORVEL_DIAGRAM(draw_turning_disc);
CORVEL_DIAGRAM(draw_swept_angle);
// Incline, pulley, hoop and collision
CORVEL_DIAGRAM(draw_incline_forces);
CORVEL_DIAGRAM(draw_atwood_machine);
CORVEL_DIAGRAM(draw_bead_hoop);
CORVEL_DIAGRAM(draw_elastic_collision);
// Torque, angular momentum and oscillation
CORVEL_DIAGRAM(draw_lever_torque);
CORVEL_DIAGRAM(draw_orbiting_mass);
CORVEL_DIAGRAM(draw_pendulums);
CORVEL_DIAGRAM(draw_spring_masses);
// Pressure and orbits
CORVEL_DIAGRAM(draw_tank_pressure);
CORVEL_DIAGRAM(draw_orbit_speeds);
CORVEL_DIAGRAM(draw_vis_viva_orbits);
// Optics
CORVEL_DIAGRAM(draw_thin_lens);
CORVEL_DIAGRAM(draw_wave_in_medium);
CORVEL_DIAGRAM(draw_concave_mirror);
// Circuits
CORVEL_DIAGRAM(draw_resistor_pair);
CORVEL_DIAGRAM(draw_ohm_circuit);
CORVEL_DIAGRAM(draw_rc_discharge);
// Electric fields
CORVEL_DIAGRAM(draw_charge_in_field);
CORVEL_DIAGRAM(draw_point_charge_field);
CORVEL_DIAGRAM(draw_point_charge_potential);
CORVEL_DIAGRAM(draw_uniform_field_potential);
// Magnetic fields
CORVEL_DIAGRAM(draw_moving_charge_force);
CORVEL_DIAGRAM(draw_wire_force);
CORVEL_DIAGRAM(draw_solenoid_field);
CORVEL_DIAGRAM(draw_current_loops);
CORVEL_DIAGRAM(draw_cyclotron_paths);
CORVEL_DIAGRAM(draw_sliding_rod);
// Heat engines
CORVEL_DIAGRAM(draw_energy_flow);

#undef CORVEL_DIAGRAM

}  // namespace corvel
