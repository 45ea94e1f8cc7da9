// trajectory.h -- the ship simulation: specifications, flight step, control,
// weapons and damage, enemy autopilot, region objects in motion
//
// The renderer, the HUD and the windows only read what these functions write
// into veh, flt, obj, reg and blo. Nothing here draws or touches a device;
// the few calls out to other subsystems go through the hook pointers below.
#pragma once

#include "core/hl_types.h"
#include "sim/frames.h"
#include "sim/sim_random.h"

// --- ship specifications (ship_specs.cpp) -----------------------------------
void update_ship_specs(int s);
// What in a design the flight model cannot take (an engine, tank or engine
// direction code out of range), as a sentence naming it; nullptr when none.
const char* ship_design_problem(const veh_struct& v);
float get_fuel(int s);
// Radius of the design's spinning habitat ring (its last spokes part: arm plus
// the hanger), 0 when it has none. The flight step spins the ring with it.
float habitat_ring_radius(const veh_struct& v);

// --- flight step (flight.cpp) -------------------------------------------------
void manage_ship_physics(int s);
// The flight clocks are the simulation's: the frame period each step flies
// (mnw.prd_FM, measured by the frame timing and cut into sub-steps on a slow
// frame) and the mission clock (mnw.miss_time, mnw.first_miss_cycle).
void FLIGHT_set_frame_period(float prd);
void FLIGHT_start_mission_clock();   // a new engagement: time 0, its first cycle
void FLIGHT_first_cycle_done();      // the engagement's first frame has been flown
void update_quaternion(float P_rad, float Q_rad, float R_rad, float* psi_deg, float* the_deg, float* phi_deg,
                       float* q);
void init_quaternion(float psi_deg, float the_deg, float phi_deg, float* q);
void mul_quat(float* q1, float* q2, float* q);

// --- flight control (control.cpp) ---------------------------------------------
void update_rocket(int s, int mode, float duration);
// Thruster pulse, stability augmentation and final commands (flight step 7).
void control_shape_commands(int s);
// The request (-1..1 per body axis) for engine e from the final commands.
void control_engine_request(int s, int e, float* rx, float* ry, float* rz);
// The same for thruster e of design v under the commands fc (roll, pitch,
// heading, x, y, z; each -1..1): r gets the request per body axis.
void control_thruster_request(const veh_struct& v, int e, const float* fc, float* r);

// --- weapons and damage (weapons.cpp) -----------------------------------------
// Thruster pulse codes (flt.rocket_mode): a short push along one body axis.
enum {
    ROCKET_FWD = 380,     // push forwards (r)
    ROCKET_AFT = 381,     // push aft (f)
    ROCKET_RIGHT = 382,   // l
    ROCKET_LEFT = 383,    // j
    ROCKET_UP = 384,      // i
    ROCKET_DOWN = 385,    // k
};

constexpr int WPN_NONE = 0;
constexpr int WPN_LASER = 1;
constexpr int WPN_TORP = 2;
constexpr int TORP_UNUSED = 0;
constexpr int TORP_RUNNING = 1;
constexpr int TORP_CLOSING = 2;
constexpr int TORP_SPENT = 3;

void get_weapons_specs(int s, int e, float* dx, float* dy, float* dz, float len);
float get_laser_range(int s, int e);
float get_torp_fire_v(int s, int e);
float get_torp_range(int s, int e);
float get_laser_damage(int s, int e, float range);
void get_targ_dvxyz(int targ_type, int targ_index, float* dxyz, float* dvxyz, float* dist, float x, float y, float z,
                    float* vxyz);
void fire_torp(int s, int e);
int hit_targ(int s, int e, float* targ_xyz, float* targ_dxyz, float sin_psi, float cos_psi, float sin_the,
             float cos_the, float sin_phi, float cos_phi, float targ_size);
// The segment a..b (world) against a target's box: the box test the laser
// beam uses. On a cut, *t_in is where the segment enters (0 at a, 1 at b).
bool segment_cuts_box(const float* a, const float* b, const float* targ_xyz, const float* targ_dxyz, float sin_psi,
                      float cos_psi, float sin_the, float cos_the, float sin_phi, float cos_phi, float targ_size,
                      float* t_in);
void start_explosion(int type, float x, float y, float z, float vx, float vy, float vz);

// The weapon steps of the flight step, in the order it runs them.
void weapons_best_ranges(int s);     // step 1
void weapons_player_fire(int s);     // step 4, ship 0
void weapons_target_geometry(int s); // step 6
void weapons_destruction(int s);     // step 14 (on the 20 Hz tick)
void weapons_lasers(int s);          // step 16
void weapons_torpedoes(int s);       // step 17
// Forgets the fire key's last state so the next press launches (start reset).
void weapons_reset_fire_edge();
// The player's weapon choice: slot e when it holds a weapon (else unchanged).
void weapons_select(int s, int e);
// The first laser slot (no laser: slot 0), as every engagement starts.
void weapons_select_first_laser(int s);
// That state itself, for the flight recorder's snapshots.
int weapons_fire_edge();
void weapons_set_fire_edge(int down);

// Index of the next explosion record start_explosion writes.
extern int blast_index;

// --- enemy autopilot and the region in motion (autopilot.cpp) ----------------
void enemy_autopilot(int s);
void manage_space();

// The flight step reads the stick through hooks.joy_get (core/hl_hooks.h):
// axis[1..4] pitch, roll, heading, throttle; assigned[] flags the slots
// written this step. Null without a stick, and then the keyboard values stand.
