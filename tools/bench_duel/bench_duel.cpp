// bench_duel.cpp -- one-on-one duels between the hornet and each enemy design
//
// Ship 0 is the hornet flown by a scripted pilot; ship 1 is the enemy, flown
// by the enemy autopilot. Both start as a fresh engagement would, in the
// default region, with the fresh-install scatter. For every enemy design the
// bench runs 50 seeded duels (-n) and as many seeded runs with an idle hornet, and
// prints one line per pairing at each difficulty level, easiest first:
//
//   PAIR hornet vs <enemy> at <level>: player wins N/50, mean duel S s, idle player survives T s
//
// A duel ends at the first fatal hit; the player wins when the enemy is hit
// fatally and the hornet is not. A duel nobody wins within the time limit
// counts as a loss lasting the whole limit, and so does an idle hornet
// still alive at the limit. Nothing here draws or reads a device: the pilot's
// hands reach the ship through the joystick hook, as a stick or the keypad do.
//
// Usage: bench_duel [-v] [-n DUELS] [-l LEVEL ...] [enemy.spa ...]
//   (default: 50 duels at Cadet, Pilot and Ace against the shipped enemy designs)
// ORBRIX_SOURCE_DIR names the folder holding "Orbrix Resources".
#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "core/io_utils.h"
#include "region/region_gen.h"
#include "region/ship_files.h"
#include "sim/rules.h"
#include "sim/trajectory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int g_duels = 50;   // -n: duels per pairing and level
constexpr float FRAME_DT = 1.0f / 60.0f;
constexpr float TIME_LIMIT = 300.0f;
constexpr float FRESH_SCATTER = 1000.0f;   // the scatter of a fresh install
constexpr unsigned SEED_BASE = 4100;

bool g_verbose = false;   // -v: one line per seed on stderr

constexpr int PLAYER = 0;
constexpr int ENEMY = 1;

// The pilot's hands, a little softer than the autopilot's so that it does not
// overshoot with the keypad's full deflections.
constexpr float PILOT_K_BEARING = 0.08f;
constexpr float PILOT_K_RATE = 0.03f;
constexpr float TORP_MIN_DIST = 2000.0f;   // torpedoes only beyond their own blast
constexpr float TORP_CONE_DEG = 5.0f;
constexpr float TORP_INTERVAL = 1.5f;      // seconds between presses
constexpr float CRUISE_CLOSING = 150.0f;   // m/s: the pilot throttles up below this

constexpr float R2D = 57.29577951f;

// --- [SECTION] the scripted pilot ------------------------------------------------

struct pilot_state {
    bool idle = false;
    int laser_slot = -1, torp_slot = -1;
    float last_torp = -1e9f;
    bool torp_key_down = false;
    float pitch = 0, heading = 0, throttle = 0;
} g_pilot;

// Delivered through the joystick hook: pitch, heading and throttle, exactly
// where a stick or the keypad would put them.
void pilot_joy_get(float* axis, int* assigned, int)
{
    if (g_pilot.idle) return;
    axis[1] = g_pilot.pitch;
    axis[3] = g_pilot.heading;
    axis[4] = g_pilot.throttle;
    assigned[1] = assigned[3] = assigned[4] = 1;
}

int first_slot(int s, int type)
{
    for (int e = 0; e < MAX_WEAPONS; e++)
        if (veh[s].wpn_type[e] == type) return e;
    return -1;
}

// One frame of the pilot, from what the HUD showed after the last step.
void pilot_frame(float t)
{
    flt_struct& f = flt[PLAYER];
    f.targ_type = 1;
    f.targ_index = ENEMY;
    mnw.fire_key_is_down = 0;
    if (g_pilot.idle) return;

    const float a = fltlim(f.targ_fwd_alph, -90, 90), b = fltlim(f.targ_fwd_beta, -90, 90);
    const float ar = fltlim(f.targ_fwd_alph_rate, -180, 180), br = fltlim(f.targ_fwd_beta_rate, -180, 180);
    g_pilot.pitch = fltlim(-a * PILOT_K_BEARING - ar * PILOT_K_RATE, -1, 1);
    g_pilot.heading = fltlim(-b * PILOT_K_BEARING - br * PILOT_K_RATE, -1, 1);

    float rx, ry, rz;
    wrl_to_veh(-f.targ_dvxyz[0], -f.targ_dvxyz[1], -f.targ_dvxyz[2], &rx, &ry, &rz, PLAYER);
    const float closing = -rz;
    const float off_axis = std::sqrt(a * a + b * b);
    g_pilot.throttle = (off_axis < 30.0f && closing < CRUISE_CLOSING && f.targ_dist > 800.0f) ? 1.0f : 0.0f;

    // A torpedo press is one frame down and one up.
    if (g_pilot.torp_key_down) {
        g_pilot.torp_key_down = false;
        return;
    }
    const bool torp_ok = g_pilot.torp_slot >= 0 && f.torp_num > 0 && f.targ_dist > TORP_MIN_DIST &&
                         f.targ_dist < f.best_torp_range && off_axis < TORP_CONE_DEG &&
                         t - g_pilot.last_torp > TORP_INTERVAL;
    if (torp_ok) {
        f.weapon_sel = g_pilot.torp_slot;
        mnw.fire_key_is_down = 1;
        g_pilot.torp_key_down = true;
        g_pilot.last_torp = t;
        return;
    }
    if (g_pilot.laser_slot < 0) return;
    f.weapon_sel = g_pilot.laser_slot;
    const float cone = std::atan(veh[ENEMY].size_tot / std::fmax(f.targ_dist, 1.0f)) * R2D;
    mnw.fire_key_is_down = f.targ_dist < f.best_lase_range && off_axis < cone;
}

// --- [SECTION] duels ------------------------------------------------------------------

void quiet_display(int, const char* l1, const char* l2, const char*, const char*, int)
{
    std::fprintf(stderr, "alert: %s %s\n", l1, l2);
}

[[noreturn]] void fatal_exit(const char* l1, const char*, int)
{
    std::fprintf(stderr, "fatal: %s\n", l1);
    std::exit(2);
}

bool load_ship(int s, const char* name)
{
    std::snprintf(set.spa_file[s], sizeof set.spa_file[s], "%s", name);
    C_plus_C(spa_dir, name, set.spa_path[s]);
    load_save_ship(FILE_OPEN, s);
    // The reader falls back to the default design; a bench of the wrong ship is worse than none.
    return std::strstr(set.spa_path[s], name) != nullptr;
}

void start_duel(unsigned seed, bool idle)
{
    // Nothing of the last duel may steer this one: runs compare only if every
    // duel starts from the same records.
    std::memset(flt, 0, sizeof flt);
    std::memset(blo, 0, sizeof blo);
    weapons_reset_fire_edge();
    sim_srand(seed);
    load_space_region();
    // The level places an enemy as it starts: the switch comes first.
    flt[PLAYER].is_enemy = 0;
    flt[ENEMY].is_enemy = 1;
    init_trajectories();
    flt[PLAYER].weapon_sel = 0;
    g_pilot = pilot_state{};
    g_pilot.idle = idle;
    g_pilot.laser_slot = first_slot(PLAYER, WPN_LASER);
    g_pilot.torp_slot = first_slot(PLAYER, WPN_TORP);
    mnw.totl_time = mnw.miss_time = 0.0f;
}

struct duel_result {
    bool player_won;
    float seconds;
    int torps[2];
};

int launched(int s) { return std::clamp(veh[s].torp_num, 0, MAX_TORPS) - flt[s].torp_num; }

duel_result run_duel(unsigned seed, bool idle)
{
    start_duel(seed, idle);
    const int frames = (int)(TIME_LIMIT / FRAME_DT);
    for (int i = 0; i < frames; i++) {
        const float t = i * FRAME_DT;
        mnw.puff10 = i % 6 == 0;
        mnw.puff20 = i % 3 == 0;
        pilot_frame(t);
        for (int s = 0; s < set.num_ships; s++)
            if (flt[s].in_play) manage_ship_physics(s);
        manage_space();
        const bool player_hit = flt[PLAYER].is_tweaked != 0;
        const bool enemy_hit = flt[ENEMY].is_tweaked != 0;
        if (player_hit || (enemy_hit && !idle))
            return {enemy_hit && !player_hit, t + FRAME_DT, {launched(PLAYER), launched(ENEMY)}};
    }
    return {false, TIME_LIMIT, {launched(PLAYER), launched(ENEMY)}};
}

void bench_pair(const char* enemy_file)
{
    if (!load_ship(ENEMY, enemy_file)) {
        std::fprintf(stderr, "cannot load %s\n", enemy_file);
        return;
    }
    if (g_verbose)
        std::fprintf(stderr, "%s: integrity %.1f, hornet %.1f\n", enemy_file, veh[ENEMY].size_tot, veh[PLAYER].size_tot);
    int wins = 0;
    double duel_sum = 0, idle_sum = 0;
    for (int k = 0; k < g_duels; k++) {
        const duel_result d = run_duel(SEED_BASE + 7 * k, false);
        wins += d.player_won;
        duel_sum += d.seconds;
        const duel_result idle = run_duel(SEED_BASE + 7 * k, true);
        idle_sum += idle.seconds;
        if (g_verbose)
            std::fprintf(stderr, "  seed %u: duel %s after %.1f s, torpedoes %d/%d; idle hornet %.1f s\n",
                         SEED_BASE + 7 * k, d.player_won ? "won" : "lost", d.seconds, d.torps[0], d.torps[1],
                         idle.seconds);
    }
    std::string name = enemy_file;
    name = name.substr(0, name.rfind('.'));
    std::printf("PAIR hornet vs %s at %s: player wins %d/%d, mean duel %.1f s, idle player survives %.1f s\n",
                name.c_str(), RULES_of(RULES_level_chosen()).name, wins, g_duels, duel_sum / g_duels, idle_sum / g_duels);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    hooks.alert_display = quiet_display;
    hooks.alert_fatal = fatal_exit;
    fill_constants();
    fill_lookup_tables();

    const char* src = std::getenv("ORBRIX_SOURCE_DIR");
    if (!src) src = ORBRIX_SOURCE_DIR;
    std::snprintf(app_path, sizeof app_path, "%s/", src);
    IO_init_paths();

    set.num_ships = 2;
    set.ship_scatter = FRESH_SCATTER;
    set.rat_number = set.rat_size = set.rat_detail = 1.0f;
    C_plus_C(reg_dir, "default.reg", set.reg_path);
    mnw.prd_FM = FRAME_DT;
    mnw.paused = 0;
    hooks.joy_get = pilot_joy_get;
    if (!load_ship(PLAYER, "hornet.spa")) {
        std::fprintf(stderr, "cannot load hornet.spa\n");
        return 1;
    }

    std::vector<const char*> enemies;
    std::vector<int> levels;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "-v") == 0) g_verbose = true;
        else if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc) g_duels = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "-l") == 0 && i + 1 < argc) {
            const char* want = argv[++i];
            for (int l = 0; l < LEVEL_COUNT; l++)
                if (std::strcmp(RULES_of(l).name, want) == 0) levels.push_back(l);
        }
        else enemies.push_back(argv[i]);
    }
    if (enemies.empty()) enemies = {"agamemnon.spa", "jackal.spa", "mantis.spa"};
    if (levels.empty())
        for (int level = LEVEL_CADET; level >= LEVEL_ACE; level--) levels.push_back(level);
    for (int level : levels) {
        RULES_choose_level(level);
        for (const char* e : enemies) bench_pair(e);
    }
    return 0;
}
