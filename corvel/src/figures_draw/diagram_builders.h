// The diagram builders, one per capability (the thin lens and the energy flow take a mode),
// each declared with the builder's type (figures_draw/diagram_table.h).
#pragma once

#include "figures_draw/diagram_common.h"

namespace corvel {

// Forces
DiagramDraw draw_work;
DiagramDraw draw_spring_force;
DiagramDraw draw_normal_on_level;
DiagramDraw draw_newton_second;
DiagramDraw draw_hanging_tension;
DiagramDraw draw_kinetic_friction;
DiagramDraw draw_net_force_friction;
DiagramDraw draw_spring_launch;
// Motion
DiagramDraw draw_centripetal_acceleration;
DiagramDraw draw_travelling_wave;
DiagramDraw draw_fall_from_rest;
DiagramDraw draw_uniform_motion;
DiagramDraw draw_centripetal_force;
DiagramDraw draw_projectile_paths;
// Rotation
DiagramDraw draw_turning_disc;
DiagramDraw draw_swept_angle;
// Incline, pulley, hoop and collision
DiagramDraw draw_incline_forces;
DiagramDraw draw_atwood_machine;
DiagramDraw draw_bead_hoop;
DiagramDraw draw_elastic_collision;
// Torque, angular momentum and oscillation
DiagramDraw draw_lever_torque;
DiagramDraw draw_orbiting_mass;
DiagramDraw draw_pendulums;
DiagramDraw draw_spring_masses;
// Pressure and orbits
DiagramDraw draw_tank_pressure;
DiagramDraw draw_orbit_speeds;
DiagramDraw draw_vis_viva_orbits;
// Optics
DiagramDraw draw_thin_lens;
DiagramDraw draw_wave_in_medium;
DiagramDraw draw_concave_mirror;
// Circuits
DiagramDraw draw_resistor_pair;
DiagramDraw draw_ohm_circuit;
DiagramDraw draw_rc_discharge;
// Electric fields
DiagramDraw draw_charge_in_field;
DiagramDraw draw_point_charge_field;
DiagramDraw draw_point_charge_potential;
DiagramDraw draw_uniform_field_potential;
// Magnetic fields
DiagramDraw draw_moving_charge_force;
DiagramDraw draw_wire_force;
DiagramDraw draw_solenoid_field;
DiagramDraw draw_current_loops;
DiagramDraw draw_cyclotron_paths;
DiagramDraw draw_sliding_rod;
// Heat engines
DiagramDraw draw_energy_flow;

}  // namespace corvel
