// autopilot.cpp -- the enemy pilot that hunts the player, and the region in motion
#include "sim/trajectory.h"

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_mnw.h"
#include "sim/fight.h"
#include "sim/replay.h"
#include "sim/rules.h"

#include <cmath>

namespace {

// Pitch and heading gains per degree of bearing and per degree/s of bearing rate: a target 20°
// above with no rate gives (-20 × 0.1) × rules.aim = -2 × aim, which control_shape_commands later
// clamps to -1..1.
constexpr float K_BEARING = 0.1f;
constexpr float K_RATE = 0.02f;
// Band of closing speed: below CLOSE_MIN the ship thrusts forward, above CLOSE_MAX it brakes
// astern.
constexpr float CLOSE_MIN = 200.0f;
constexpr float CLOSE_MAX = 400.0f;
// Torpedo cone in degrees off the nose; the chance is per autopilot step, scaled by
// rules.torp_chance.
constexpr float TORP_CONE = 10.0f;
constexpr float TORP_CHANCE = 0.05f;

// A mount counts as forward when its two mount angles combined are under 1.
bool points_forward(int s, int e)
{
    const float th = veh[s].wpn_the[e], ps = veh[s].wpn_psi[e];
    return std::sqrt(th * th + ps * ps) < 1.0f;
}

// Searches from the last slot down, so the highest-numbered matching forward mount wins; -1 when
// none.
int forward_slot(int s, int type)
{
    for (int e = MAX_WEAPONS - 1; e >= 0; e--)
        if (veh[s].wpn_type[e] == type && points_forward(s, e)) return e;
    return -1;
}

} // namespace

// Always hunts ship 0; the throttle and pulse are cleared first, so each step's choice starts
// fresh.
void enemy_autopilot(int s)
{
    flt_struct& f = flt[s];

    f.targ_type = 1;
    f.targ_index = 0;
    f.rocket_mode = 0;
    f.FC_thro = 0.0f;

    // With no torpedoes left it holds 0.75 of laser range, otherwise half of torpedo range (2000
    // gives 1000).
    const float des_range = f.torp_num < 1 ? f.best_lase_range * 0.75f : f.best_torp_range * 0.5f;

    float rx, ry, rz;
    wrl_to_veh(-f.targ_dvxyz[0], -f.targ_dvxyz[1], -f.targ_dvxyz[2], &rx, &ry, &rz, s);
    // Body -z is forward, so a positive value means the two ships are approaching.
    const float closing = -rz;

    // The four tests run in order and later ones override: at distance 300 with des_range 1000 it
    // brakes, but closing at 100 it thrusts forward instead. At exactly half des_range neither
    // range test fires.
    if (f.targ_dist < des_range * 0.5f) {
        f.rocket_mode = ROCKET_AFT;
        f.FC_thro = 1.0f;
        f.in_reverse = 1;
    }
    if (f.targ_dist > des_range * 0.5f) {
        f.rocket_mode = ROCKET_FWD;
        f.FC_thro = 1.0f;
        f.in_reverse = 0;
    }
    if (closing < CLOSE_MIN) {
        f.rocket_mode = ROCKET_FWD;
        f.FC_thro = 1.0f;
        f.in_reverse = 0;
    }
    if (closing > CLOSE_MAX) {
        f.rocket_mode = ROCKET_AFT;
        f.FC_thro = 1.0f;
        f.in_reverse = 1;
    }

    f.YK_xdir = -sign(rx);
    f.YK_ydir = -sign(ry);

    // Clamping bounds each command at 12.6 × aim before scaling.
    const float a = fltlim(f.targ_fwd_alph, -90, 90);
    const float b = fltlim(f.targ_fwd_beta, -90, 90);
    const float ar = fltlim(f.targ_fwd_alph_rate, -180, 180);
    const float br = fltlim(f.targ_fwd_beta_rate, -180, 180);
    const level_rules& rules = RULES_now();
    f.YK_ptch = (-a * K_BEARING - ar * K_RATE) * rules.aim;
    f.YK_hdng = (-b * K_BEARING - br * K_RATE) * rules.aim;

    const float targ_size = veh[0].size_tot;
    // Angular half-size of the player's ship from here: size 50 at 500 gives about 5.7°, times
    // rules.aim.
    const float cone = std::atan(targ_size / f.targ_dist) * R2D * rules.aim;
    const bool in_laser_range = f.targ_dist < f.best_lase_range;
    const bool in_torp_range = f.targ_dist >= 0.0f && f.targ_dist <= f.best_torp_range;
    const float off_axis = std::sqrt(f.targ_fwd_beta * f.targ_fwd_beta + f.targ_fwd_alph * f.targ_fwd_alph);
    const bool in_laser_cone = off_axis < cone;
    const bool in_torp_cone = off_axis < TORP_CONE;

    // On the easier levels the enemy gives the player the first shot.
    const bool may_shoot = fight.flight_time >= rules.hold_fire_s;
    const bool want_laser = may_shoot && in_laser_range && in_laser_cone;
    bool want_torps = false;
    if (may_shoot && in_torp_range && in_torp_cone)
        want_torps = flt_rand(0.0f, 1.0f) < TORP_CHANCE * rules.torp_chance && f.targ_dist > blast_rad[1];

    // The beam follows this step's wish: a laser the pilot no longer wants
    // goes dark instead of sweeping the sky until the ship dies.
    for (int e = 0; e < MAX_WEAPONS; e++)
        if (veh[s].wpn_type[e] == WPN_LASER) f.laser_is_firing[e] = 0;
    if (want_laser) {
        const int e = forward_slot(s, WPN_LASER);
        if (e >= 0) f.laser_is_firing[e] = 1;
    }
    if (want_torps) {
        const int e = forward_slot(s, WPN_TORP);
        if (e >= 0) fire_torp(s, e);
    }
}

void manage_space()
{
    REPLAY_record_step();   // a step with no ship in play still counts
    float dt = mnw.prd_FM;
    // A non-finite or negative period becomes 0, so nothing moves this step.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;

    const int n = intlim(reg.num_objs, 0, MAX_OBJS);
    for (int g = 0; g < n; g++) {
        obj_struct& o = obj[g];
        // Angles wrap into 0..360; the cached sines and cosines use the negated angles.
        o.phi = fltwrap(o.phi + o.PQR[0] * dt, 0.0f, 360.0f);
        o.the = fltwrap(o.the + o.PQR[1] * dt, 0.0f, 360.0f);
        o.psi = fltwrap(o.psi + o.PQR[2] * dt, 0.0f, 360.0f);
        for (int i = 0; i < 3; i++) o.xyz[i] += o.vxyz[i] * dt;
        o.sin_psi = std::sin(-o.psi * D2R);
        o.cos_psi = std::cos(-o.psi * D2R);
        o.sin_the = std::sin(-o.the * D2R);
        o.cos_the = std::cos(-o.the * D2R);
        o.sin_phi = std::sin(-o.phi * D2R);
        o.cos_phi = std::cos(-o.phi * D2R);
    }

    for (int b = 0; b < MAX_BLASTS; b++) {
        blo_struct& x = blo[b];
        if (x.type == 0) continue;
        x.age += dt;
        // A blast ends when its type is out of 0..5 or its age passes that type's duration.
        if (x.type < 0 || x.type > 5 || x.age > blast_dur[x.type]) x.type = 0;
        for (int i = 0; i < 3; i++) x.xyz[i] += x.vxyz[i] * dt;
    }
    // The fight's clock and win test close the step before the recorder does.
    fight_step_done(dt);
    REPLAY_step_done();
}
