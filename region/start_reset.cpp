// start_reset.cpp -- the star field and the start of an engagement
#include "region/region_gen.h"

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_mnw.h"
#include "core/hl_hooks.h"
#include "sim/fight.h"
#include "sim/replay.h"
#include "sim/rules.h"
#include "sim/trajectory.h"

#include <algorithm>
#include <cmath>

void init_star_field()
{
    for (int i = 0; i < MAX_STARS; i++)
        for (int k = 0; k < 3; k++) reg.star_xyz[i][k] = flt_rand(-10000000.0f, 10000000.0f);
    reg.star_serial = geo_serial_new();
}

namespace {

// Turns ship s's nose onto the player at the origin.
void face_the_player(flt_struct& f)
{
    f.psi = std::atan2(-f.x, f.z) * R2D;
    f.the = std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z)) * R2D;
    f.phi = 0.0f;
    init_quaternion(f.psi, f.the, f.phi, f.q);
    f.sin_psi = std::sin(f.psi * D2R);
    f.cos_psi = std::cos(f.psi * D2R);
    f.sin_the = std::sin(f.the * D2R);
    f.cos_the = std::cos(f.the * D2R);
}

// Every other ship starts at a random offset of up to the scatter distance
// along each axis from the player. An enemy starts where the level says: a
// cadet meets it ahead and in view, nose on, within the scatter distance; a
// pilot somewhere in front. Each ship takes the same three draws whatever
// the level, so the ships after it start from the same stream.
void place_other_ship(int s)
{
    flt_struct& f = flt[s];
    const float r = set.ship_scatter;
    const float x = flt_rand(-r, r), y = flt_rand(-r, r), z = flt_rand(-r, r);
    const int start = f.is_enemy ? RULES_of(RULES_level_chosen()).start : START_ANYWHERE;
    if (start == START_AHEAD && r > 0.0f) {
        const float d = r * (AHEAD_NEAR + (AHEAD_FAR - AHEAD_NEAR) * (z / r + 1.0f) * 0.5f);
        const float yaw = x / r * AHEAD_YAW_DEG * D2R, pitch = y / r * AHEAD_PITCH_DEG * D2R;
        f.x = d * std::cos(pitch) * std::sin(yaw);
        f.y = d * std::sin(pitch);
        f.z = -d * std::cos(pitch) * std::cos(yaw);
        face_the_player(f);
        return;
    }
    f.x = x;
    f.y = y;
    f.z = start == START_FORWARD ? -std::fabs(z) : z;
}

} // namespace

void init_trajectories()
{
    const int n = intlim(set.num_ships, 0, MAX_SHIPS);
    const float g = con.g > 0.0f ? con.g : 9.79828f;
    for (int s = 0; s < n; s++) {
        flt_struct& f = flt[s];
        veh_struct& v = veh[s];

        f.YK_ptch = f.YK_roll = f.YK_hdng = f.YK_thro = f.YK_xdir = f.YK_ydir = f.YK_zdir = 0.0f;
        f.AS_ptch = f.AS_roll = f.AS_hdng = f.AS_thro = f.AS_xdir = f.AS_ydir = f.AS_zdir = 0.0f;
        f.FC_ptch = f.FC_roll = f.FC_hdng = f.FC_thro = f.FC_xdir = f.FC_ydir = f.FC_zdir = 0.0f;
        f.rocket_mode = 0;
        f.rocket_timeout = 0.0f;

        f.x = f.y = f.z = 0.0f;
        f.vx = f.vy = f.vz = 0.0f;
        f.the = f.psi = f.phi = 0.0f;
        f.Prad = f.Qrad = f.Rrad = 0.0f;
        init_quaternion(0.0f, 0.0f, 0.0f, f.q);
        f.sin_psi = f.sin_the = f.sin_phi = 0.0f;
        f.cos_psi = f.cos_the = f.cos_phi = 1.0f;
        // Values of the last flight that later steps read before writing.
        f.V_msc = 0.0f;
        f.vxyz_spa[0] = f.vxyz_spa[1] = f.vxyz_spa[2] = 0.0f;

        v.payload_mass_now = v.payload_mass_max;
        v.integrity = v.size_tot;
        f.integrity = v.size_tot;
        for (int t = 0; t < MAX_TANKS; t++) v.fuel_mass_now[t] = v.fuel_mass_max[t];
        f.torp_num = std::clamp(v.torp_num, 0, MAX_TORPS);
        for (int t = 0; t < MAX_TORPS; t++) f.torp_mode[t] = TORP_UNUSED;
        for (int e = 0; e < MAX_ENGINES; e++) f.SRB_lit[e] = 0;
        fight_clear_failures(s);
        for (int e = 0; e < MAX_WEAPONS; e++) f.laser_is_firing[e] = 0;
        f.stab_aug_on = 1;
        f.in_reverse = 0;
        f.is_tweaked = 0;
        f.in_play = 1;

        f.ring_rad = habitat_ring_radius(v);
        f.ring_omega_rad = std::sqrt(g / std::max(f.ring_rad, 100.0f));
        f.ring_hang_ang = 90.0f;
        f.ring_phi = 0.0f;

        if (s != 0) place_other_ship(s);
    }
    weapons_select_first_laser(0);

    for (int b = 0; b < MAX_BLASTS; b++) blo[b].type = 0;
    // A restart replays exactly: explosions fill the ring from its start.
    blast_index = 0;
    weapons_reset_fire_edge();
    fight_reset();
    // A fight starts with the enemy in the sights, not a rock.
    target_nearest_enemy_at_start();
    FLIGHT_start_mission_clock();
    REPLAY_begin();
    if (hooks.start_reset_done) hooks.start_reset_done();
}
