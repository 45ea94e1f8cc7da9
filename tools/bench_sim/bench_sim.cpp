// bench_sim.cpp -- timing figures for the flight step and the region recipes
//
// Prints: the cost of one flight pass for ten armed ships with torpedoes in
// flight, and the time to build each random region at the highest number,
// size and detail settings (recipe 308 over many seeds, with and without the
// placement grid), and the time to read region files: the shipped ones and
// the fuzzed file whose field asks for far more rocks than a region holds;
// and the flight recorder's cost per frame and its record's size per minute
// in a nine-ship engagement.
#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "core/io_utils.h"
#include "core/hl_hooks.h"
#include "region/region_gen.h"
#include "region/ship_files.h"
#include "sim/replay.h"
#include "sim/trajectory.h"
#include "tests/fixtures/test_ship.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void bench_flight()
{
    set.num_ships = MAX_SHIPS;
    set.ship_scatter = 5000;
    set.rat_number = set.rat_size = set.rat_detail = 1;
    for (int s = 0; s < MAX_SHIPS; s++) arm_ship(s, MAX_TORPS);
    sim_srand(1);
    rand_space_region(REG_TARGET_COURSE);
    init_trajectories();
    mnw.prd_FM = 1.0f / 60.0f;
    // Every ship has 40 torpedoes running at the next ship and its laser on.
    for (int s = 0; s < MAX_SHIPS; s++) {
        flt[s].targ_type = 1;
        flt[s].targ_index = (s + 1) % MAX_SHIPS;
        flt[s].is_enemy = s != 0;
        for (int k = 0; k < 40; k++) fire_torp(s, 1);
        for (int t = 0; t < MAX_TORPS; t++) flt[s].torp_dur[t] = 1e9f; // keep them flying
        flt[s].laser_is_firing[0] = 1;
    }
    const int passes = 2000;
    const double t0 = now();
    for (int i = 0; i < passes; i++) {
        mnw.puff10 = i % 6 == 0;
        mnw.puff20 = i % 3 == 0;
        for (int s = 0; s < MAX_SHIPS; s++) {
            flt[s].in_play = 1;
            flt[s].is_tweaked = 0;
            flt[s].integrity = 1e9f;
            manage_ship_physics(s);
        }
        manage_space();
    }
    const double per = (now() - t0) / passes;
    std::printf("flight pass, 10 ships, 400 torpedoes, lasers on, %d objects: %.1f us per pass (%.2f us per ship)\n",
                reg.num_objs, per * 1e6, per * 1e6 / MAX_SHIPS);
}

rand_stream g_hands{99};

void wandering_stick(float* axis, int* assigned, int)
{
    for (int a = 1; a <= 4; a++) {
        assigned[a] = 1;
        axis[a] = a == 4 ? g_hands.flt(0.0f, 1.0f) : g_hands.flt(-1.0f, 1.0f);
    }
}

// The player against eight enemies in the region `recipe` builds for `minutes` of
// flight at 60 frames a second, with a wandering stick and the fire key
// pressed now and then; the seconds it took.
double fly_engagement(double minutes, int recipe)
{
    set.num_ships = 9;
    set.ship_scatter = 5000;
    set.rat_number = set.rat_size = set.rat_detail = 1;
    arm_ship(0, 30);
    for (int s = 1; s < 9; s++) {
        arm_ship(s, 6);
        flt[s].is_enemy = 1;
    }
    sim_srand(2026);
    g_hands = rand_stream{99};
    rand_space_region(recipe);
    init_trajectories();
    const int frames = (int)(minutes * 60.0 * 60.0);
    const double t0 = now();
    for (int i = 0; i < frames; i++) {
        mnw.REAL_time = (float)i / 60.0f;
        mnw.puff10 = i % 6 == 0;
        mnw.puff20 = i % 3 == 0;
        mnw.fire_key_is_down = (i / 30) % 4 == 0;
        flt[0].weapon_sel = (i / 600) % 2;
        FLIGHT_set_frame_period(1.0f / 60.0f);
        for (int s = 0; s < set.num_ships; s++)
            if (flt[s].in_play) manage_ship_physics(s);
        manage_space();
    }
    return now() - t0;
}

void bench_recorder(int recipe, const char* region)
{
    hooks.joy_get = wandering_stick;
    const double minutes = 2.0;
    const int frames = (int)(minutes * 3600.0);
    // Alternate the runs and keep each one's best, so that a busy machine
    // does not charge its pauses to either side.
    double off = 1e9, on = 1e9;
    replay_figures fig{};
    for (int k = 0; k < 3; k++) {
        REPLAY_set_recording(false);
        off = std::min(off, fly_engagement(minutes, recipe));
        REPLAY_set_recording(true);
        on = std::min(on, fly_engagement(minutes, recipe));
        fig = REPLAY_figures();
    }
    hooks.joy_get = nullptr;
    const double cost = (on - off) / frames;
    const double per_min = (double)(fig.input_bytes + fig.snapshot_bytes) / (fig.seconds / 60.0);
    std::printf("flight recorder, 9 ships, %s (%d objects), 60 Hz: frame %.1f us without, %.1f us with; "
                "%.1f us per frame (%.2f %% of a 60 Hz frame)\n",
                region, reg.num_objs, off / frames * 1e6, on / frames * 1e6, cost * 1e6, cost / (1.0 / 60.0) * 100.0);
    std::printf("  record: %.0f KB per minute (inputs %.0f KB, %d snapshots %.0f KB over %.0f s), start %.0f KB; "
                "30 minutes: %.1f MB\n",
                per_min / 1024.0, fig.input_bytes / 1024.0, fig.snapshots, fig.snapshot_bytes / 1024.0, fig.seconds,
                fig.start_bytes / 1024.0, (per_min * 30.0 + (double)fig.start_bytes) / (1024.0 * 1024.0));
}

double build_time(int recipe, unsigned seed)
{
    sim_srand(seed);
    const double t0 = now();
    rand_space_region(recipe);
    return now() - t0;
}

void bench_regions()
{
    set.rat_number = set.rat_size = set.rat_detail = 2;
    // Touch the whole object table once so that first-use page faults are
    // not counted against the first recipe.
    std::memset(obj, 0, sizeof obj);
    std::memset(obj_mesh, 0, sizeof obj_mesh);
    std::printf("region builds at number 2, size 2, detail 2:\n");
    for (int recipe = REG_COMET_CHASE; recipe <= REG_PLANET_ORBIT; recipe++) {
        double worst = 0, sum = 0;
        int most = 0;
        const int seeds = recipe == REG_ASTEROID_COURSE ? 40 : 10;
        for (int k = 0; k < seeds; k++) {
            const double t = build_time(recipe, 1000 + k * 7);
            sum += t;
            if (t > worst) worst = t;
            if (reg.num_objs > most) most = reg.num_objs;
        }
        std::printf("  recipe %d: mean %.1f ms, worst %.1f ms over %d seeds, up to %d slots\n", recipe,
                    sum / seeds * 1e3, worst * 1e3, seeds, most);
    }

    // The worst field: the seed whose drawn number is largest fills the table.
    unsigned worst_seed = 0;
    double worst = -1;
    for (unsigned k = 0; k < 40; k++) {
        const double t = build_time(REG_ASTEROID_COURSE, 1000 + k * 7);
        if (t > worst) worst = t, worst_seed = 1000 + k * 7;
    }
    g_field_grid_enabled = false;
    const double plain = build_time(REG_ASTEROID_COURSE, worst_seed);
    const int n_plain = reg.num_objs;
    g_field_grid_enabled = true;
    const double grid = build_time(REG_ASTEROID_COURSE, worst_seed);
    std::printf("  recipe 308 worst seed %u (%d slots): %.1f ms with the grid, %.1f ms testing every object\n",
                worst_seed, n_plain, grid * 1e3, plain * 1e3);
}

void quiet_alert(int, const char*, const char*, const char*, const char*, int) {}

void bench_region_files()
{
    set.rat_number = set.rat_size = set.rat_detail = 1;
    hooks.alert_display = quiet_alert;
    xer.open("/dev/null");   // the warning of the fuzzed file is expected
    mnw.top_win = 0;
    const std::string src = ORBRIX_SOURCE_DIR;
    const char* const files[] = {"Orbrix Resources/regions/default.reg", "Orbrix Resources/regions/asteroid_belt.reg",
                                 "Orbrix Resources/regions/comet_run.reg", "tests/fixtures/reg-slow-field.reg"};
    std::printf("region files at number 1:\n");
    for (const char* f : files) {
        std::snprintf(set.reg_path, sizeof set.reg_path, "%s/%s", src.c_str(), f);
        sim_srand(7);
        const double t0 = now();
        load_space_region();
        std::printf("  %-42s %.1f ms, %d slots\n", f, (now() - t0) * 1e3, reg.num_objs);
    }
}

} // namespace

int main()
{
    fill_constants();
    fill_lookup_tables();
    bench_flight();
    bench_recorder(REG_TARGET_COURSE, "target course");
    bench_recorder(REG_ASTEROID_COURSE, "asteroid field");
    bench_regions();
    bench_region_files();
    return 0;
}
