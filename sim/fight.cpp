// fight.cpp -- the enemy pick, the laser's on-target test, attitude control
// health, the progressive system failures and the record of hits the HUD reads
#include "sim/fight.h"

#include "core/hl_mnw.h"
#include "core/hl_util.h"
#include "sim/rules.h"
#include "sim/trajectory.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cmath>
#include <cstring>

fight_struct fight;

namespace {

int ships_in_engagement() { return intlim(set.num_ships, 0, MAX_SHIPS); }

float dist_from_player(int s) { return pythag(flt[s].x - flt[0].x, flt[s].y - flt[0].y, flt[s].z - flt[0].z); }

// Live enemies, nearest first; ties keep slot order.
int enemies_by_distance(int* out)
{
    int n = 0;
    for (int s = 1; s < ships_in_engagement(); s++)
        if (is_live_enemy(s)) out[n++] = s;
    std::stable_sort(out, out + n, [](int a, int b) { return dist_from_player(a) < dist_from_player(b); });
    return n;
}

float now() { return mnw.REAL_time; }

// The player was hit: what the HUD's edge flash and the log need of it.
void note_player_hurt(int by, int cause)
{
    fight.hurt_time = now();
    fight.hurt_cause = cause;
    fight.hurt_by = by;
    fight.hurt_from_xyz[0] = flt[by].x;
    fight.hurt_from_xyz[1] = flt[by].y;
    fight.hurt_from_xyz[2] = flt[by].z;
    fight.hurts++;
}

} // namespace

int fight_laser_hit_ship_in_play()
{
    const int s = fight.laser_hit_ship;
    return s >= 0 && s < MAX_SHIPS && flt[s].in_play ? s : -1;
}

void fight_reset()
{
    std::memset(&fight, 0, sizeof fight);
    fight.laser_hit_time = fight.torp_end_time = fight.hurt_time = fight.no_enemy_time = -1e9f;
    fight.laser_hit_ship = fight.hurt_by = fight.kill_ship = -1;
    fight.kill_time = -1e9f;
    fight.level = RULES_level_chosen();
}

bool is_live_enemy(int s)
{
    return s > 0 && s < ships_in_engagement() && flt[s].is_enemy && flt[s].in_play && !flt[s].is_tweaked;
}

int next_enemy_target()
{
    int order[MAX_SHIPS];
    const int n = enemies_by_distance(order);
    if (n == 0) return -1;
    if (flt[0].targ_type == 1)
        for (int k = 0; k < n; k++)
            if (order[k] == flt[0].targ_index) return order[(k + 1) % n];
    return order[0];
}

void FIGHT_set_target(int type, int index)
{
    flt[0].targ_type = type;
    flt[0].targ_index = index;
}

bool target_next_enemy()
{
    const int s = next_enemy_target();
    if (s < 0) {
        fight.no_enemy_time = now();
        return false;
    }
    flt[0].targ_type = 1;
    flt[0].targ_index = s;
    target_geometry_now(0);
    return true;
}

void target_nearest_enemy_at_start()
{
    int order[MAX_SHIPS];
    fight.had_enemy = enemies_by_distance(order) > 0 ? 1 : 0;
    if (!fight.had_enemy) return;
    fight.enemies_met = 1;
    flt[0].targ_type = 1;
    flt[0].targ_index = order[0];
    target_geometry_now(0);
}

void fight_track_enemies()
{
    int order[MAX_SHIPS];
    const int n = enemies_by_distance(order);
    const bool aimed = flt[0].targ_type == 1 && is_live_enemy(flt[0].targ_index);
    if (n > 0 && !fight.had_enemy && !aimed) {
        flt[0].targ_type = 1;
        flt[0].targ_index = order[0];
        target_geometry_now(0);
    }
    fight.had_enemy = n > 0 ? 1 : 0;
    if (n > 0) fight.enemies_met = 1;
}

void target_geometry_now(int s)
{
    flt_struct& f = flt[s];
    const float ar = f.targ_fwd_alph_rate, br = f.targ_fwd_beta_rate;
    weapons_target_geometry(s);
    f.targ_fwd_alph_rate = ar;
    f.targ_fwd_beta_rate = br;
}

bool target_exists(int s)
{
    const int i = flt[s].targ_index;
    if (flt[s].targ_type == 0) return i >= 0 && i < MAX_OBJS && i < reg.num_objs && obj[i].type != OBJ_EMPTY;
    if (flt[s].targ_type == 1) return i >= 0 && i < ships_in_engagement() && i != s && flt[i].in_play != 0;
    return false;
}

bool laser_on_target(int s)
{
    if (!target_exists(s)) return false;
    const flt_struct& f = flt[s];
    const veh_struct& v = veh[s];
    const int ti = f.targ_index;
    for (int e = 0; e < MAX_WEAPONS; e++) {
        if (v.wpn_type[e] != WPN_LASER || !(v.laser_range[e] > 0.0f)) continue;
        float a[3], b[3], bx, by, bz;
        veh_point_to_wrl(s, v.wpn_xyz[e][0], v.wpn_xyz[e][1], v.wpn_xyz[e][2], a);
        get_weapons_specs(s, e, &bx, &by, &bz, v.laser_range[e]);
        veh_point_to_wrl(s, v.wpn_xyz[e][0] + bx, v.wpn_xyz[e][1] + by, v.wpn_xyz[e][2] + bz, b);
        bool cut = false;
        if (f.targ_type == 1) {
            const flt_struct& o = flt[ti];
            // A ship's harm fades to nothing at the laser's range (centre to
            // centre): a cut beyond it does nothing, so it is no shot.
            if (get_laser_damage(s, e, pythag(o.x - f.x, o.y - f.y, o.z - f.z)) <= 0.0f) continue;
            const float pos[3] = {o.x, o.y, o.z};
            const float half[3] = {veh[ti].size_x, veh[ti].size_y, veh[ti].size_z};
            cut = segment_cuts_box(a, b, pos, half, o.sin_psi, o.cos_psi, o.sin_the, o.cos_the, o.sin_phi, o.cos_phi,
                                   veh[ti].size_tot, nullptr);
        } else {
            const obj_struct& o = obj[ti];
            // Only what a beam can break: hoops and comets take no harm.
            if (o.type != OBJ_ASTEROID && o.type != OBJ_TARGET) return false;
            cut = segment_cuts_box(a, b, o.xyz, o.dxyz, o.sin_psi, o.cos_psi, o.sin_the, o.cos_the, o.sin_phi,
                                   o.cos_phi, o.radius, nullptr);
        }
        if (cut) return true;
    }
    return false;
}

bool attitude_control_failed(int s)
{
    const veh_struct& v = veh[s];
    // Roll, pitch and heading, each both ways.
    for (int axis = 0; axis < 3; axis++) {
        for (int sense = -1; sense <= 1; sense += 2) {
            float fc[6] = {0, 0, 0, 0, 0, 0};
            fc[axis] = (float)sense;
            bool fitted = false, working = false;
            for (int e = 0; e < MAX_ENGINES; e++) {
                if (v.engn_type[e] == ENGN_NONE || !(v.engn_thrust[e] > 0.0f)) continue;
                if (v.engn_dir[e] < 0 || v.engn_dir[e] > DIR_LAST_THRUSTER) continue;
                float r[3];
                control_thruster_request(v, e, fc, r);
                if (r[0] == 0.0f && r[1] == 0.0f && r[2] == 0.0f) continue;
                fitted = true;
                if (!flt[s].sys_failed[e]) working = true;
            }
            if (fitted && !working) return true;
        }
    }
    return false;
}

namespace {

// A hull at nothing has every system but one down.
constexpr int MOST_FAILURES = MAX_SYSTEMS - 1;

int failed_count(int s)
{
    int failed = 0;
    for (int i = 0; i < MAX_SYSTEMS; i++)
        if (flt[s].sys_failed[i]) failed++;
    return failed;
}

} // namespace

int failures_wanted(int s)
{
    // A design without integrity cannot be damaged into failures.
    if (!(veh[s].integrity > 0.0f)) return 0;
    return intround((1.0f - flt[s].integrity / veh[s].integrity) * (float)MOST_FAILURES);
}

void fight_clear_failures(int s)
{
    for (int k = 0; k < MAX_SYSTEMS; k++) flt[s].sys_failed[k] = 0;
}

int fail_system(int s, int pick)
{
    if (failed_count(s) >= failures_wanted(s)) return 0;
    if (pick < 0 || pick >= MAX_SYSTEMS) return 0;
    const int is_new = !flt[s].sys_failed[pick];
    flt[s].sys_failed[pick] = 1;
    // Only hits take the hull down; the last one is what broke this system.
    if (is_new && s == 0) fight.fail_cause[pick] = fight.hurt_cause;
    return is_new;
}

void roll_failures(int s)
{
    // The dice are thrown only when the hull asks for another failure, so an
    // undamaged flight draws the same random sequence as one without the roll.
    if (failed_count(s) >= failures_wanted(s)) return;
    fail_system(s, int_rand(0, MAX_SYSTEMS - 1));
}

float hull_fraction(int s)
{
    // The HUD asks with the player's target, a number from the world.
    if (s < 0 || s >= MAX_SHIPS) return 0.0f;
    const float full = veh[s].integrity;
    if (!(full > 0.0f) || !std::isfinite(flt[s].integrity)) return 0.0f;
    return fltlim(flt[s].integrity / full, 0.0f, 1.0f);
}

void fight_note_laser_hit(int shooter, int victim, const float* at)
{
    if (shooter == 0) {
        fight.laser_hit_time = now();
        fight.laser_hit_ship = victim;
        for (int i = 0; i < 3; i++) fight.laser_hit_xyz[i] = at[i];
    }
    if (victim == 0) note_player_hurt(shooter, HIT_LASER);
}

void fight_note_blast_on(int launcher, int victim)
{
    if (victim == 0) note_player_hurt(launcher, HIT_TORPEDO);
}

void fight_note_torp_end(int launcher, bool hit, float dist)
{
    if (launcher != 0) return;
    fight.torp_end_time = now();
    fight.torp_hit = hit ? 1 : 0;
    if (hit) fight.torps_hit++;
    fight.torp_end_dist = std::isfinite(dist) ? dist : 0.0f;
    fight.torp_ends++;
}

void fight_note_torp_fired(int launcher)
{
    if (launcher == 0) fight.torps_fired++;
}

void fight_note_laser_tick(int shooter, bool hit)
{
    if (shooter != 0) return;
    fight.laser_shots++;
    if (hit) fight.laser_hits++;
}

void fight_note_fatal_hit(int s)
{
    if (s <= 0 || s >= ships_in_engagement() || !flt[s].is_enemy) return;
    fight.kill_ship = s;
    fight.kill_time = now();
}

void fight_step_done(float dt)
{
    if (std::isfinite(dt) && dt > 0.0f) fight.flight_time += dt;
    if (fight.won || !fight.enemies_met || flt[0].is_tweaked || !flt[0].in_play) return;
    // Won when no enemy is left in play: the last one's blast has run its
    // course, so the summary does not cover the explosion.
    for (int s = 1; s < ships_in_engagement(); s++)
        if (flt[s].is_enemy && flt[s].in_play) return;
    fight.won = 1;
    fight.won_time = fight.flight_time;
}

void fight_ship_name(int s, char* out, int dim)
{
    if (!out || dim <= 0) return;
    out[0] = 0;
    const char* file = s >= 0 && s < MAX_SHIPS ? set.spa_file[s] : "";
    const char* base = file;
    for (const char* p = file; *p && p - file < PATH_LEN; p++)
        if (*p == '/' || *p == ':' || *p == '\\') base = p + 1;
    int n = 0;
    for (const char* p = base; *p && *p != '.' && n < dim - 1 && p - file < PATH_LEN; p++)
        out[n++] = (char)std::toupper((unsigned char)*p);
    out[n] = 0;
    if (n == 0) std::snprintf(out, (size_t)dim, "SHIP %d", s);
}
