// flight.cpp -- one ship's flight step: engines, attitude, gravity, clocks, ring
#include "sim/trajectory.h"

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "core/hl_hooks.h"
#include "region/region_gen.h"
#include "sim/fight.h"
#include "sim/replay.h"

#include <cmath>

namespace {

// Speed is held just short of light so the mass ratio stays finite.
constexpr float MAX_C_RAT = 0.9999f;

float light_speed() { return con.c > 0.0f ? con.c : 299792448.0f; }
float std_g() { return con.g > 0.0f ? con.g : 9.79828f; }

float finite_or(float x, float fallback) { return std::isfinite(x) ? x : fallback; }

void read_joystick(flt_struct& f)
{
    if (!hooks.joy_get) return;
    float axis[5] = {0.0f, f.YK_ptch, f.YK_roll, f.YK_hdng, f.YK_thro};
    int assigned[27] = {};
    hooks.joy_get(axis, assigned, 1);
    if (assigned[1]) f.YK_ptch = fltlim(finite_or(axis[1], 0), -1, 1);
    if (assigned[2]) f.YK_roll = fltlim(finite_or(axis[2], 0), -1, 1);
    if (assigned[3]) f.YK_hdng = fltlim(finite_or(axis[3], 0), -1, 1);
    if (assigned[4]) f.YK_thro = fltlim(finite_or(axis[4], 0), 0, 1);
}

int supply_tank(int s)
{
    const veh_struct& v = veh[s];
    int best = -1;
    for (int t = 0; t < MAX_TANKS; t++) {
        if (v.fuel_type[t] == ENGN_NONE || !(v.fuel_mass_now[t] > 0.0f)) continue;
        if (best < 0 || v.fuel_mass_now[t] > v.fuel_mass_now[best]) best = t;
    }
    return best < 0 ? 0 : best;
}

void run_engines(int s, float dt)
{
    flt_struct& f = flt[s];
    veh_struct& v = veh[s];

    f.fxyz_spa[0] = f.fxyz_spa[1] = f.fxyz_spa[2] = 0.0f;
    f.L = f.M = f.N = 0.0f;
    for (int e = 0; e < MAX_ENGINES; e++) f.engn_thrust[e][0] = f.engn_thrust[e][1] = f.engn_thrust[e][2] = 0.0f;

    if (!(get_fuel(s) > 0.0f)) return;
    const int tank = supply_tank(s);
    const float g = std_g();

    for (int e = 0; e < MAX_ENGINES; e++) {
        if (v.engn_type[e] == ENGN_NONE || f.sys_failed[e] != 0) continue;
        float r[3];
        control_engine_request(s, e, &r[0], &r[1], &r[2]);
        // A solid rocket cannot be throttled or shut down: the first real
        // request lights it and it burns until the fuel is gone.
        if (v.engn_type[e] == ENGN_SOLID_ROCKET && !f.SRB_lit[e] &&
            (std::fabs(r[0]) > 0.005f || std::fabs(r[1]) > 0.005f || std::fabs(r[2]) > 0.005f))
            f.SRB_lit[e] = 1;
        if (f.SRB_lit[e]) {
            r[0] = v.engn_diruse[e][0];
            r[1] = v.engn_diruse[e][1];
            r[2] = v.engn_diruse[e][2];
        }
        const float thrust = finite_or(v.engn_thrust[e], 0.0f);
        const float Fx = r[0] * thrust, Fy = r[1] * thrust, Fz = r[2] * thrust;
        const float x = v.engn_xyz[e][0], y = v.engn_xyz[e][1], z = v.engn_xyz[e][2];
        f.fxyz_spa[0] += Fx;
        f.fxyz_spa[1] += Fy;
        f.fxyz_spa[2] += Fz;
        f.L += -Fy * x + Fx * y;
        f.M += Fz * y - Fy * z;
        f.N += Fz * x - Fx * z;
        f.engn_thrust[e][0] = std::fabs(Fx);
        f.engn_thrust[e][1] = std::fabs(Fy);
        f.engn_thrust[e][2] = std::fabs(Fz);

        // An engine without a specific impulse would burn without limit;
        // it burns nothing instead of poisoning the tank.
        const float denom = g * v.engn_ISP[e];
        float burn = denom > 0.0f ? (std::fabs(Fx) + std::fabs(Fy) + std::fabs(Fz)) / denom * dt : 0.0f;
        if (!std::isfinite(burn)) burn = 0.0f;
        v.fuel_mass_now[tank] = fltlim(v.fuel_mass_now[tank] - burn, 0.0f, v.fuel_mass_max[tank]);
    }
    // Moments from engines placed absurdly far away must not break the state.
    if (!std::isfinite(f.L)) f.L = 0;
    if (!std::isfinite(f.M)) f.M = 0;
    if (!std::isfinite(f.N)) f.N = 0;
    for (float& c : f.fxyz_spa)
        if (!std::isfinite(c)) c = 0;
}

// Rate change from a moment; a ship with no inertia on an axis cannot be
// turned about it.
float rate_change(float moment, float J_unitmass, float m, float dt)
{
    const float I = J_unitmass * m;
    if (!(I > 0.0f) || !std::isfinite(I)) return 0.0f;
    const float d = moment / I * dt;
    return std::isfinite(d) ? d : 0.0f;
}

void set_trig(flt_struct& f)
{
    f.sin_psi = std::sin(f.psi * D2R);
    f.cos_psi = std::cos(f.psi * D2R);
    f.sin_the = std::sin(f.the * D2R);
    f.cos_the = std::cos(f.the * D2R);
    f.sin_phi = std::sin(f.phi * D2R);
    f.cos_phi = std::cos(f.phi * D2R);
}

} // namespace

void init_quaternion(float psi_deg, float the_deg, float phi_deg, float* q)
{
    const float hps = psi_deg * D2R * 0.5f, hth = the_deg * D2R * 0.5f, hph = phi_deg * D2R * 0.5f;
    const float sps = std::sin(hps), cps = std::cos(hps);
    const float sth = std::sin(hth), cth = std::cos(hth);
    const float sph = std::sin(hph), cph = std::cos(hph);
    q[0] = cph * cth * cps + sph * sth * sps;
    q[1] = sph * cth * cps - cph * sth * sps;
    q[2] = cph * sth * cps + sph * cth * sps;
    q[3] = cph * cth * sps - sph * sth * cps;
}

void mul_quat(float* a, float* b, float* q)
{
    const float a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3];
    const float b0 = b[0], b1 = b[1], b2 = b[2], b3 = b[3];
    q[0] = a0 * b0 - a1 * b1 - a2 * b2 - a3 * b3;
    q[1] = a0 * b1 + a1 * b0 + a2 * b3 - a3 * b2;
    q[2] = a0 * b2 - a1 * b3 + a2 * b0 + a3 * b1;
    q[3] = a0 * b3 + a1 * b2 - a2 * b1 + a3 * b0;
}

void update_quaternion(float P_rad, float Q_rad, float R_rad, float* psi_deg, float* the_deg, float* phi_deg,
                       float* q)
{
    float q_rot[4];
    init_quaternion(R_rad * R2D, Q_rad * R2D, P_rad * R2D, q_rot);
    mul_quat(q, q_rot, q);
    const float n2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    if (n2 > 0.0f && std::isfinite(n2)) {
        const float k = std::sqrt(1.0f / n2);
        for (int i = 0; i < 4; i++) q[i] *= k;
    } else {
        // A lost attitude restarts from level rather than spreading NaN.
        q[0] = 1.0f;
        q[1] = q[2] = q[3] = 0.0f;
    }
    const float b11 = q[0] * q[0] + q[1] * q[1] - q[2] * q[2] - q[3] * q[3];
    const float b12 = 2.0f * (q[1] * q[2] + q[0] * q[3]);
    const float b13 = 2.0f * (q[1] * q[3] - q[0] * q[2]);
    const float b23 = 2.0f * (q[2] * q[3] + q[0] * q[1]);
    const float b33 = q[0] * q[0] - q[1] * q[1] - q[2] * q[2] + q[3] * q[3];
    *psi_deg = fltwrap(std::atan2(b12, b11) * R2D, 0.0f, 360.0f);
    *the_deg = fltwrap(-std::asin(fltlim(b13, -1.0f, 1.0f)) * R2D, -180.0f, 180.0f);
    *phi_deg = fltwrap(std::atan2(b23, b33) * R2D, -180.0f, 180.0f);
}

// 9: body rates from the moments, then the attitude.
static void step_rotation(int s, float m, float dt)
{
    flt_struct& f = flt[s];
    const veh_struct& v = veh[s];
    f.Prad += rate_change(f.L, v.Jzz_unitmass, m, dt);
    f.Qrad += rate_change(f.M, v.Jxx_unitmass, m, dt);
    f.Rrad += rate_change(f.N, v.Jyy_unitmass, m, dt);
    update_quaternion(f.Prad * dt, f.Qrad * dt, f.Rrad * dt, &f.psi, &f.the, &f.phi, f.q);
    set_trig(f);
}

// 10: forces into world axes, the planet's pull and ground contact (ship 0 only).
static void step_forces_and_gravity(int s, float m, float* grav)
{
    flt_struct& f = flt[s];
    veh_to_wrl(f.fxyz_spa[0], f.fxyz_spa[1], f.fxyz_spa[2], &f.fxyz_wrl[0], &f.fxyz_wrl[1], &f.fxyz_wrl[2], s);
    grav[0] = grav[1] = grav[2] = 0.0f;
    // A table overfilled by a region file may have reused the planet's slot.
    if (s == 0 && reg.planet_here && reg.planet_ind >= 0 && reg.planet_ind < MAX_OBJS &&
        obj[reg.planet_ind].type == OBJ_PLANET) {
        const obj_struct& p = obj[reg.planet_ind];
        const float R = p.radius;
        const double planet_mu = 3.986012e14 * (double)R * R * R / (6378145.0 * 6378145.0 * 6378145.0);
        const float d[3] = {p.xyz[0] - f.x, p.xyz[1] - f.y, p.xyz[2] - f.z};
        const float dist = pythag(d[0], d[1], d[2]);
        // At the planet's very centre there is no direction to fall in.
        if (dist > 1e-3f) {
            const float accel_gravity = (float)(planet_mu / ((double)dist * dist));
            f.altitude = dist - R;
            f.orbital_v = std::sqrt(accel_gravity * dist);
            f.vert_v = -(f.vx * d[0] + f.vy * d[1] + f.vz * d[2]) / dist;
            for (int i = 0; i < 3; i++) grav[i] = accel_gravity * d[i] / dist;
            if (f.altitude < 0.0f) {
                const float f_contact = m * (-(10.0f * f.altitude + f.vert_v));
                for (int i = 0; i < 3; i++) f.fxyz_wrl[i] -= f_contact * d[i] / dist;
                if (f_contact > 100.0f * m) {
                    __MACIBM_alert(0, "Planetary collision! You hit too hard!",
                                   "You need to have less than 10-G's of acceleration from the landing gear for a "
                                   "surviveable touchdown.",
                                   "",
                                   "You can still do planetary touchdowns here, though... just touch down gently.",
                                   ALERT_WARNING, "TRAJECTORY", __LINE__);
                    // The new engagement's record starts once this step is done.
                    REPLAY_restart_within_step();
                    init_trajectories();
                    // The rest of the step runs on the reset ship: at rest, no
                    // contact force left over from the crash.
                    grav[0] = grav[1] = grav[2] = 0.0f;
                    f.fxyz_wrl[0] = f.fxyz_wrl[1] = f.fxyz_wrl[2] = 0.0f;
                }
            }
        }
    }
}

// 12: acceleration, velocity (held below the speed cap) and position.
static void step_translation(int s, float m, const float* grav, float dt)
{
    flt_struct& f = flt[s];
    float c_rat = f.V_msc / light_speed();
    if (!std::isfinite(c_rat) || c_rat < 0.0f) c_rat = 0.0f;
    f.c_rat = fltlim(c_rat, 0.0f, MAX_C_RAT);
    f.mass_rat = 1.0f / std::sqrt(1.0f - f.c_rat * f.c_rat);
    const float m_eff = m * f.mass_rat;
    for (int i = 0; i < 3; i++) {
        const float a = m_eff > 0.0f ? f.fxyz_wrl[i] / m_eff : 0.0f;
        f.axyz_wrl[i] = std::isfinite(a) ? a : 0.0f;
    }
    f.vx += (grav[0] + f.axyz_wrl[0]) * dt;
    f.vy += (grav[1] + f.axyz_wrl[1]) * dt;
    f.vz += (grav[2] + f.axyz_wrl[2]) * dt;
    const float vmag = pythag(f.vx, f.vy, f.vz);
    const float vmax = MAX_C_RAT * light_speed();
    if (vmag > vmax && std::isfinite(vmag)) {
        const float k = vmax / vmag;
        f.vx *= k;
        f.vy *= k;
        f.vz *= k;
    }
    f.x += f.vx * dt;
    f.y += f.vy * dt;
    f.z += f.vz * dt;
    f.g_nrml = m_eff > 0.0f ? f.fxyz_spa[1] / m_eff / std_g() : 0.0f;
    if (!std::isfinite(f.g_nrml)) f.g_nrml = 0.0f;
    f.h_path = std::atan2(f.vx, -f.vz) * R2D;
    f.v_path = std::atan2(f.vy, pythag(f.vx, f.vz)) * R2D;
}

// 13: a habitat ring spins so that its rim plus the ship's push feels like one g.
static void step_habitat_ring(int s, float dt)
{
    flt_struct& f = flt[s];
    // The design may have changed since the start reset (the editor).
    f.ring_rad = habitat_ring_radius(veh[s]);
    if (f.ring_rad > 1.0f) {
        const float a_z = f.axyz_wrl[2];
        const float k = 0.1f * dt;
        const float g = std_g();
        const float des_acc_spin = std::sqrt(std::fmax(g * g - a_z * a_z, 0.0f));
        const float act_acc_spin = f.ring_omega_rad * f.ring_omega_rad * f.ring_rad;
        f.ring_hang_ang = closer_assymp(f.ring_hang_ang, std::atan2(a_z, act_acc_spin) * R2D + 90.0f, k);
        f.ring_omega_rad = closer_assymp(f.ring_omega_rad, std::sqrt(des_acc_spin / f.ring_rad), k);
        f.ring_phi = fltwrap(f.ring_phi + f.ring_omega_rad * dt * R2D, 0.0f, 360.0f);
    }
}

// 15: speed, body-axis velocity and the flight-path angles.
static void step_air_data(int s)
{
    flt_struct& f = flt[s];
    f.V_msc = pythag(f.vx, f.vy, f.vz);
    wrl_to_veh(f.vx, f.vy, f.vz, &f.vxyz_spa[0], &f.vxyz_spa[1], &f.vxyz_spa[2], s);
    const float bx = f.vxyz_spa[0], by = f.vxyz_spa[1], bz = f.vxyz_spa[2];
    f.fwd_alph = std::atan2(-by, -bz) * R2D;
    f.fwd_beta = std::atan2(-bx, -bz) * R2D;
    f.rev_alph = std::atan2(by, bz) * R2D;
    f.rev_beta = std::atan2(bx, bz) * R2D;
}

void FLIGHT_set_frame_period(float prd) { mnw.prd_FM = prd; }

namespace {
// The ship flown last. A physics step flies the ships in play in slot order,
// so a ship whose slot is not above the last one begins the next step (a
// test that flies one ship again and again makes each call a step).
int g_last_ship_flown = -1;

bool starts_physics_step(int s)
{
    const bool first = s <= g_last_ship_flown || g_last_ship_flown < 0;
    g_last_ship_flown = s;
    return first;
}
} // namespace

void FLIGHT_start_mission_clock()
{
    mnw.miss_time = 0.0f;
    mnw.first_miss_cycle = 1;
    g_last_ship_flown = -1;
}

void FLIGHT_first_cycle_done() { mnw.first_miss_cycle = 0; }

void manage_ship_physics(int s)
{
    if (s < 0 || s >= MAX_SHIPS) return;
    // The first ship of a physics step: what changed since the last one
    // came from outside the simulation, and the recorder keeps it.
    REPLAY_record_step();
    flt_struct& f = flt[s];
    veh_struct& v = veh[s];
    float dt = mnw.prd_FM;
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;

    // 1-3: ranges, mass, translation inputs.
    weapons_best_ranges(s);
    v.total_mass_now = v.empty_mass_max + v.payload_mass_now + get_fuel(s);
    f.YK_xdir = f.YK_ydir = f.YK_zdir = 0.0f;

    // 4: commands.
    if (s == 0) {
        if (REPLAY_is_playing()) {
            REPLAY_play_stick(f);
        } else {
            const float before[4] = {f.YK_ptch, f.YK_roll, f.YK_hdng, f.YK_thro};
            read_joystick(f);
            REPLAY_record_stick(before, f);
        }
        weapons_player_fire(s);
    } else if (f.is_enemy && !f.is_tweaked) {
        enemy_autopilot(s);
    }

    // 5: a fatally hit ship has no throttle, pulses or lasers.
    if (f.is_tweaked) {
        f.rocket_mode = 0;
        f.FC_thro = 0.0f;
        for (int e = 0; e < MAX_WEAPONS; e++) f.laser_is_firing[e] = 0;
    }

    // 6-8: target geometry, command shaping, engines.
    weapons_target_geometry(s);
    control_shape_commands(s);
    run_engines(s, dt);

    // 9-10: rotation; forces, gravity and ground contact.
    const float m = v.total_mass_now;
    step_rotation(s, m, dt);
    float grav[3];
    step_forces_and_gravity(s, m, grav);

    // 11: game clocks, once a physics step: every ship flies the same dt,
    // and a clock moved by each of them ran as many times too fast as there
    // were ships (a fatal blast of 5 s was over in 1 s with four enemies).
    if (starts_physics_step(s)) {
        mnw.miss_time += dt;
        mnw.totl_time += dt;
        mnw.inet_time += dt;
    }

    // 12-13: translation; the habitat ring.
    step_translation(s, m, grav, dt);
    step_habitat_ring(s, dt);

    // 14: destruction, on the 20 Hz tick.
    if (mnw.puff20) weapons_destruction(s);

    // 15: speed and body-axis velocity.
    step_air_data(s);

    // 16-17: weapons.
    weapons_lasers(s);
    if (!mnw.paused) weapons_torpedoes(s);

    // 18: the player's damaged hull takes a system down, whatever the view;
    // the autopilot flies the enemies without failures.
    if (s == 0) roll_failures(s);
}
