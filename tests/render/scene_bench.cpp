// scene_bench.cpp -- flies scripted scenes through the real scene code: PNG shots to look at, frame-time figures
//
//   scene_bench shots OUT_DIR [BITMAPS_DIR]   one PNG per scripted scene
//   scene_bench bench [SECONDS] [BITMAPS_DIR] per scene: mean and 95th-percentile wall time per
//                                             frame, CPU time per frame (process and main thread),
//                                             GL calls, draw calls, vertices and primitives per frame,
//                                             and each scene's ratio to the empty frame; at
//                                             1024 x 768 and at 1920 x 1080 in one run
//   --size=WxH anywhere: that screen size only (shots are taken at 1024 x 768 unless it is given)
//
// Needs a display (Xvfb is fine). Ships and regions come from the repository's
// "Orbrix Resources"; textures from BITMAPS_DIR when given.
#include <GL/gl.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "app/hl_event.h"
#include "core/hl_mnw.h"
#include "core/io_utils.h"
#include "platform/plat.h"
#include "region/region_gen.h"
#include "region/ship_files.h"
#include "render/hl_bitmap.h"
#include "render/hl_graph.h"
#include "render/plot.h"
#include "render/scene_lists.h"
#include "render/plot_ship.h"
#include "core/ren.h"
#include "render/world.h"
#include "sim/fight.h"
#include "sim/frames.h"
#include "sim/sim_random.h"
#include "sim/trajectory.h"
#include "ui/hl_windows.h"
#include "render/hl_palette.h"

#ifndef ORBRIX_SOURCE_DIR
#define ORBRIX_SOURCE_DIR "."
#endif

// The screen the scenes are drawn on; the logical screen follows it as in the game.
static int WIN_W = 1024, WIN_H = 768;

static void use_size(int w, int h)
{
    WIN_W = w;
    WIN_H = h;
    mnw.x_res_now = w;
    mnw.y_res_now = h;
    MACIBM_compute_screen();
    if (!PLAT_window_handle()) return;
    PLAT_set_full_screen(false, w, h);
    // The new size reaches the drawable once the desktop has answered.
    const double give_up = PLAT_seconds() + 5.0;
    int dw = 0, dh = 0;
    plat_event e;
    do {
        while (PLAT_poll_event(&e)) {
        }
        PLAT_window_size(&dw, &dh);
        if (dw == w && dh == h) break;
        PLAT_sleep(0.01);
    } while (PLAT_seconds() < give_up);
    if (dw != w || dh != h) std::fprintf(stderr, "the window is %dx%d, not %dx%d\n", dw, dh, w, h);
}

static bool write_png(const char* path, int w, int h)
{
    std::vector<unsigned char> px((size_t)w * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_write_struct(&p, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(p, f);
    png_set_IHDR(p, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(p, info);
    for (int y = h - 1; y >= 0; y--) png_write_row(p, px.data() + (size_t)y * w * 3);
    png_write_end(p, info);
    png_destroy_write_struct(&p, &info);
    std::fclose(f);
    return true;
}

static void setup_window(const char* bitmaps)
{
    if (!PLAT_init()) {
        std::fprintf(stderr, "no display\n");
        std::exit(2);
    }
    use_size(WIN_W, WIN_H);
    if (!PLAT_create_window("scene bench", WIN_W, WIN_H, 32, 24)) {
        std::fprintf(stderr, "no GL window\n");
        std::exit(2);
    }
    fill_lookup_tables();
    MACIBM_set_palette();
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    ren.num_tex_units = units;
    // The fixed state the framework sets at start-up.
    const GLfloat ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glAlphaFunc(GL_GREATER, 0.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);

    std::snprintf(app_path, sizeof app_path, "%s/", ORBRIX_SOURCE_DIR);
    IO_init_paths();
    if (bitmaps && *bitmaps) std::snprintf(bmp_path, sizeof bmp_path, "%s/", bitmaps);
    else std::snprintf(bmp_path, sizeof bmp_path, "%s", bmp_dir);
    OGL_texbmp(-100, TEX_INTERFACE, -109, "interface.png");
    mnw.tex_res = 5;
    mnw.top_win = 0;
    init_randrat();
    sim_srand(7);
    init_world_rendering(1);
    init_world_rendering(2);
    ren.FOV = 90.0f;
    ren.circ_dist = 4.0f;
    ren.circ_psi_rad = ren.circ_the_rad = 0.785398f;
    set.rat_number = set.rat_size = set.rat_detail = 1.0f;
    set.ship_scatter = 1000.0f;
    set.show_targ_info = 1;
}

static void join_path(char* out, const char* dir, const char* name)
{
    size_t n = std::min(std::strlen(dir), (size_t)PATH_LEN - 1);
    std::memcpy(out, dir, n);
    size_t m = std::min(std::strlen(name), (size_t)PATH_LEN - 1 - n);
    std::memcpy(out + n, name, m);
    out[n + m] = 0;
}

static void load_ships(int n, const char* first, const char* others)
{
    set.num_ships = n;
    for (int s = 0; s < n; s++) {
        const char* f = s == 0 ? first : others;
        std::snprintf(set.spa_file[s], PATH_LEN, "%s", f);
        join_path(set.spa_path[s], spa_dir, f);
        load_save_ship(FILE_OPEN, s);
    }
}

static void region(int code)
{
    if (code >= 307 && code <= 312) {
        rand_space_region(code);
    } else if (code == 0) {
        join_path(set.reg_path, reg_dir, "default.reg");
        load_space_region();
    } else {
        clear_space_region();
    }
    init_trajectories();
}

static double physics_time = 0.0, scene_time = 0.0;

static void frame(bool physics)
{
    mnw.prd_FM = 1.0f / 60.0f;
    mnw.REAL_time += mnw.prd_FM;
    const double t0 = PLAT_seconds();
    if (physics) {
        for (int s = 0; s < set.num_ships; s++)
            if (flt[s].in_play) manage_ship_physics(s);
        manage_space();
    }
    const double t1 = PLAT_seconds();
    WORLD_math_per_frame();
    manage_scene();
    const double t2 = PLAT_seconds();
    physics_time += t1 - t0;
    scene_time += t2 - t1;
    mnw.first_miss_cycle = 0;
}

// Puts the camera straight onto its eased values so that a shot shows the
// wanted framing without flying the easing out.
static void orbit_now(int view, float dist, float psi_deg, float the_deg)
{
    ren.view_menu_TYPE = view;
    ren.circ_dist = dist;
    ren.circ_psi_rad = psi_deg / R2D;
    ren.circ_the_rad = the_deg / R2D;
    view_free_psi = ren.circ_psi_rad;
    view_free_the = ren.circ_the_rad;
    circle_dist = dist;
}

// One ship alone in empty space, lit from the upper left and seen from an
// orbit; `full_thrust` lights its engines.
static void ship_portrait(const char* file, float dist, float psi_deg, float the_deg, bool full_thrust = false)
{
    load_ships(1, file, file);
    region(-1);
    reg.lit_psi = 45;
    reg.lit_the = -45;
    if (full_thrust) flt[0].YK_thro = 1.0f;
    orbit_now(VIEW_ORBIT, dist, psi_deg, the_deg);
}

struct scene_case {
    const char* name;
    void (*setup)();
    bool physics;
};

static void setup_hornet() { ship_portrait("hornet.spa", 16.0f, 215.0f, 20.0f); }
static void setup_hornet_rear() { ship_portrait("hornet.spa", 20.0f, 20.0f, 15.0f, true); }
static void setup_agamemnon() { ship_portrait("agamemnon.spa", 1.0f, 230.0f, 25.0f); }
static void setup_jackal() { ship_portrait("jackal.spa", 16.0f, 215.0f, 20.0f); }
static void setup_mantis() { ship_portrait("mantis.spa", 16.0f, 215.0f, 20.0f); }
static void setup_ringship() { ship_portrait("ringship.spa", 1.0f, 220.0f, 30.0f); }
static void setup_courier() { ship_portrait("courier.spa", 1.0f, 225.0f, 25.0f); }
static void setup_orion() { ship_portrait("orion.spa", 1.0f, 240.0f, 20.0f, true); }
static void setup_default_cockpit()
{
    load_ships(2, "hornet.spa", "agamemnon.spa");
    region(0);
    ren.view_menu_TYPE = VIEW_FORWARD;
    flt[0].YK_thro = 0.5f;
}
static void setup_default_chase()
{
    load_ships(2, "hornet.spa", "agamemnon.spa");
    region(0);
    orbit_now(VIEW_CHASE, 30.0f, 0.0f, 10.0f);
    ren.circ_psi_rad = view_free_psi = 0.3f;
    flt[0].YK_thro = 0.5f;
}
static void setup_asteroids()
{
    load_ships(1, "hornet.spa", "hornet.spa");
    set.rat_number = 2.0f;
    set.rat_size = 2.0f;
    set.rat_detail = 2.0f;
    region(308);
    set.rat_number = set.rat_size = set.rat_detail = 1.0f;
    ren.view_menu_TYPE = VIEW_FORWARD;
    flt[0].YK_thro = 1.0f;
}
static void setup_planet()
{
    load_ships(1, "hornet.spa", "hornet.spa");
    region(312);
    ren.view_menu_TYPE = VIEW_FORWARD;
}
// Low over the planet, looking ahead and down across the ground.
static void setup_planet_low()
{
    setup_planet();
    const obj_struct& p = obj[reg.planet_ind];
    // Over the equator, on the side the ship's nose points away from, nose
    // raised to 25 degrees below the horizon.
    flt[0].x = p.xyz[0];
    flt[0].y = p.xyz[1];
    flt[0].z = p.xyz[2] + p.radius + 2500.0f;
    flt[0].the = 65.0f;
    flt[0].psi = flt[0].phi = 0.0f;
}
// Low over the north pole's ice, looking across it.
static void setup_planet_pole()
{
    setup_planet();
    const obj_struct& p = obj[reg.planet_ind];
    flt[0].x = p.xyz[0];
    flt[0].y = p.xyz[1] + p.radius + 2500.0f;
    flt[0].z = p.xyz[2];
    flt[0].the = -25.0f;
    flt[0].psi = flt[0].phi = 0.0f;
}
static void setup_comet()
{
    load_ships(1, "hornet.spa", "hornet.spa");
    region(307);
    ren.view_menu_TYPE = VIEW_FORWARD;
}
static void setup_battle()
{
    load_ships(9, "hornet.spa", "agamemnon.spa");
    for (int s = 1; s < 9; s++) flt[s].is_enemy = 1;
    set.ship_scatter = 400.0f;
    region(0);
    set.ship_scatter = 1000.0f;
    orbit_now(VIEW_ORBIT2, 700.0f, 200.0f, 25.0f);
}
static void setup_fire()
{
    load_ships(2, "hornet.spa", "agamemnon.spa");
    region(-1);
    reg.lit_psi = 45;
    reg.lit_the = -45;
    flt[1].x = 0;
    flt[1].y = 0;
    flt[1].z = -300;
    orbit_now(VIEW_ORBIT2, 60.0f, 25.0f, 12.0f);
}

static void setup_blasts()
{
    load_ships(2, "hornet.spa", "agamemnon.spa");
    region(-1);
    reg.lit_psi = 45;
    reg.lit_the = -45;
    flt[1].x = 60;
    flt[1].y = 20;
    flt[1].z = -500;
    start_explosion(4, flt[1].x, flt[1].y, flt[1].z, 0, 0, 0);
    blo[blast_index - 1].age = 1.2f;
    start_explosion(1, -900, -200, -2500, 0, 0, 0);
    blo[blast_index - 1].age = 0.3f;
    start_explosion(3, flt[1].x - 30, flt[1].y + 10, flt[1].z + 40, 0, 0, 0);
    blo[blast_index - 1].age = 0.4f;
    for (int t = 0; t < 3; t++) {
        flt[0].torp_mode[t] = 1;
        flt[0].torp_dur[t] = 3.0f + t;
        flt[0].torp_xyz[t][0] = 8.0f * t - 8.0f;
        flt[0].torp_xyz[t][1] = 3.0f * t;
        flt[0].torp_xyz[t][2] = -80.0f - 120.0f * t;
    }
    orbit_now(VIEW_ORBIT2, 40.0f, 10.0f, 8.0f);
}

// Blasts held at their ages, wrapping round, so that a timed run sees the
// same fill from its first frame to its last.
static void blasts_keep_going()
{
    for (blo_struct& b : blo) {
        if (b.type < 1 || b.type > 5) continue;
        b.age += mnw.prd_FM;
        const float dur = blast_dur[b.type];
        if (b.age > dur - 0.05f) b.age -= b.type == 4 ? dur - 1.0f : dur;
    }
}

// The player's ship fatally hit in a fight with four enemies: the fly-by
// camera the game switches to stands in the death blast, and every laser
// still hitting the wreck adds a blast of its own (four ships at ten hits
// a second, a second each).
static void setup_death_spot()
{
    load_ships(5, "hornet.spa", "jackal.spa");
    region(0);
    for (int s = 1; s < 5; s++) flt[s].is_enemy = 1;
    flt[0].is_tweaked = 1;
    start_explosion(4, flt[0].x, flt[0].y, flt[0].z, 0, 0, 0);
    blo[blast_index - 1].age = 1.5f;
    for (int k = 0; k < 40; k++) {
        start_explosion(3, flt[0].x, flt[0].y, flt[0].z, 0, 0, 0);
        blo[blast_index - 1].age = 0.025f * k;
    }
    ren.view_menu_TYPE = VIEW_FLYBY;
}

// A torpedo bursting a few metres ahead of the cockpit, the blasts it
// starts on the ship, and a second torpedo behind it.
static void setup_torpedo_at_cockpit()
{
    load_ships(2, "hornet.spa", "jackal.spa");
    region(0);
    ren.view_menu_TYPE = VIEW_FORWARD;
    float d[3];
    veh_to_wrl(0, 0, -15, &d[0], &d[1], &d[2], 0);
    start_explosion(1, flt[0].x + d[0], flt[0].y + d[1], flt[0].z + d[2], 0, 0, 0);
    blo[blast_index - 1].age = 0.3f;
    veh_to_wrl(0, 0, -120, &d[0], &d[1], &d[2], 0);
    start_explosion(1, flt[0].x + d[0], flt[0].y + d[1], flt[0].z + d[2], 0, 0, 0);
    blo[blast_index - 1].age = 0.6f;
    for (int k = 0; k < 4; k++) {
        start_explosion(3, flt[0].x, flt[0].y, flt[0].z, 0, 0, 0);
        blo[blast_index - 1].age = 0.25f * k;
    }
}

// The HUD of a fight at its busiest: the jackal ahead and targeted, ON
// TARGET under a laser hit, the hornet moving, hit from below and damaged, a
// torpedo on its way and the news of the last one.
static void setup_hud_fight()
{
    load_ships(2, "hornet.spa", "jackal.spa");
    region(0);
    flt[1].is_enemy = 1;
    ren.view_menu_TYPE = VIEW_FORWARD;
    float d[3];
    veh_to_wrl(160.0f, 70.0f, -900.0f, &d[0], &d[1], &d[2], 0);
    flt[1].x = flt[0].x + d[0], flt[1].y = flt[0].y + d[1], flt[1].z = flt[0].z + d[2];
    FIGHT_set_target(1, 1);
    set.show_targ_info = 1;
    veh_to_wrl(30.0f, 20.0f, -120.0f, &d[0], &d[1], &d[2], 0);
    flt[0].vx = d[0], flt[0].vy = d[1], flt[0].vz = d[2];
    flt[0].V_msc = pythag(d[0], d[1], d[2]);
    flt[0].integrity = 0.35f * veh[0].integrity;
    flt[1].integrity = 0.6f * veh[1].integrity;
    for (int i : {2, 5, 11, 20, 23, 26, 29, 31}) {
        flt[0].sys_failed[i] = 1;
        fight.fail_cause[i] = (i % 2) ? HIT_LASER : HIT_TORPEDO;
    }
    flt[0].torp_mode[0] = TORP_RUNNING;
    flt[0].torp_dur[0] = 4.2f;
    flt[0].torp_targ_dxyz[0][2] = 2400.0f;
    mnw.fine_aim = 1;
    fight.torp_ends = 1;
    fight.torp_hit = 0;
    fight.torp_end_dist = 340.0f;
    weapons_target_geometry(0);
}

// The same fight with the jackal behind on the left: the edge arrow, drawn
// in past the G-meter, with the target box beside it.
static void setup_hud_behind()
{
    setup_hud_fight();
    float d[3];
    veh_to_wrl(-500.0f, 150.0f, 700.0f, &d[0], &d[1], &d[2], 0);
    flt[1].x = flt[0].x + d[0], flt[1].y = flt[0].y + d[1], flt[1].z = flt[0].z + d[2];
    weapons_target_geometry(0);
}

// Each frame of the shot: the last torpedo's news, a laser hit on the
// jackal and a hit on the hornet from below stay fresh.
static void hud_fight_keep_going()
{
    fight.torp_end_time = mnw.REAL_time;
    fight.laser_hit_time = mnw.REAL_time;
    fight.laser_hit_ship = 1;
    fight.laser_hit_xyz[0] = flt[1].x, fight.laser_hit_xyz[1] = flt[1].y, fight.laser_hit_xyz[2] = flt[1].z;
    fight.hurt_time = mnw.REAL_time - 0.3f;
    float d[3];
    veh_to_wrl(0.0f, -800.0f, -100.0f, &d[0], &d[1], &d[2], 0);
    fight.hurt_from_xyz[0] = flt[0].x + d[0], fight.hurt_from_xyz[1] = flt[0].y + d[1],
    fight.hurt_from_xyz[2] = flt[0].z + d[2];
    mnw.fire_key_is_down = 1;
}

static const scene_case cases[] = {
    {"hornet", setup_hornet, false},
    {"hornet_rear_thrust", setup_hornet_rear, true},
    {"agamemnon", setup_agamemnon, false},
    {"jackal", setup_jackal, false},
    {"mantis", setup_mantis, false},
    {"ringship", setup_ringship, true},
    {"courier", setup_courier, false},
    {"orion", setup_orion, true},
    {"default_cockpit", setup_default_cockpit, true},
    {"default_chase", setup_default_chase, true},
    {"asteroids_308", setup_asteroids, true},
    {"planet_312", setup_planet, true},
    {"planet_low", setup_planet_low, false},
    {"planet_pole", setup_planet_pole, false},
    {"comet_307", setup_comet, true},
    {"battle_9", setup_battle, true},
    {"fire", setup_fire, true},
    {"blasts", setup_blasts, false},
    {"death_spot", setup_death_spot, false},
    {"torpedo_at_cockpit", setup_torpedo_at_cockpit, false},
    {"hud_fight", setup_hud_fight, false},
    {"hud_behind", setup_hud_behind, false},
};

// Every case starts from the same random sequence, so a region is the same
// from run to run whatever the earlier cases drew.
static void reset_state()
{
    sim_srand(7);
    std::memset(blo, 0, sizeof blo);
    mnw.miss_time = 1.0f;
    mnw.totl_time = 0.0f;
    mnw.keylist_up = 0;
    mnw.paused = 0;
}

static int run_shots(const char* out_dir, const char* only)
{
    int n = 0;
    for (const scene_case& c : cases) {
        if (only && *only && std::strcmp(only, c.name) != 0) continue;
        reset_state();
        c.setup();
        const bool fire = std::strcmp(c.name, "fire") == 0;
        const bool hud_fight = c.setup == setup_hud_fight || c.setup == setup_hud_behind;
        for (int i = 0; i < 90; i++) {
            if (hud_fight) hud_fight_keep_going();
            if (fire && i == 30) {
                mnw.fire_key_is_down = 1;
            }
            if (fire && i == 40) {
                // A torpedo on the way and a fading blast beside the target.
                flt[0].weapon_sel = 0;
                start_explosion(3, flt[1].x + 60, flt[1].y + 20, flt[1].z, 0, 0, 0);
                start_explosion(2, flt[1].x - 300, flt[1].y - 100, flt[1].z + 200, 0, 0, 0);
            }
            frame(c.physics);
            if (i == 89) break;
            PLAT_swap();
        }
        if (fire) {
            // Force a beam on the first laser so the shot always shows one.
            for (int e = 0; e < MAX_WEAPONS; e++)
                if (veh[0].wpn_type[e] == 1) {
                    flt[0].laser_is_firing[e] = 1;
                    float d[3];
                    veh_to_wrl(0, 0, -300, &d[0], &d[1], &d[2], 0);
                    const float p[3] = {flt[0].x, flt[0].y, flt[0].z};
                    for (int k = 0; k < 3; k++) {
                        flt[0].laser_xyz_0[e][k] = p[k];
                        flt[0].laser_xyz_1[e][k] = p[k] + d[k];
                    }
                }
            frame(false);
        }
        if (std::getenv("SCENE_DEBUG")) {
            std::printf("%s: view %d cam %.0f %.0f %.0f the %.1f psi %.1f phi %.1f zoom %.2f\n", c.name,
                        ren.view_type_act, ren.view_xyz[0], ren.view_xyz[1], ren.view_xyz[2], ren.basic_the,
                        ren.basic_psi, ren.basic_phi, ren.zoom_act);
            for (int s = 0; s < set.num_ships; s++)
            {
                int parts = 0;
                for (int e = 0; e < MAX_PARTS; e++) parts += veh[s].prt_type[e] != 0;
                std::printf("  ship %d (%s) play %d at %.0f %.0f %.0f size %.1f parts %d\n", s, set.spa_path[s],
                            flt[s].in_play, flt[s].x, flt[s].y, flt[s].z, veh[s].size_tot, parts);
            }
        }
        char path[1000];
        std::snprintf(path, sizeof path, "%s/scene_%s.png", out_dir, c.name);
        if (write_png(path, WIN_W, WIN_H)) {
            std::printf("wrote %s\n", path);
            n++;
        }
        PLAT_swap();
    }
    return n;
}

// [SECTION] frame-time bench --------------------------------------------------------

#ifdef SCENE_BENCH_COUNTS_GL
// Bumped by the link-time trampolines (tests/render/CMakeLists.txt).
extern "C" {
unsigned long long scene_bench_gl_calls = 0;
unsigned long long scene_bench_gl_draws = 0;
}
#else
static unsigned long long scene_bench_gl_calls = 0, scene_bench_gl_draws = 0;
#endif

static double cpu_seconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return (double)ts.tv_sec + 1e-9 * (double)ts.tv_nsec;
}

// What the driver was handed, whether in immediate mode or from stored lists:
// the pipeline-statistics queries count it, where the driver has them.
namespace gl_stats {
constexpr GLenum VERTICES_SUBMITTED = 0x82EE;
constexpr GLenum PRIMITIVES_SUBMITTED = 0x82EF;
constexpr GLenum QUERY_RESULT = 0x8866;
typedef void (*gen_fn)(GLsizei, GLuint*);
typedef void (*begin_fn)(GLenum, GLuint);
typedef void (*end_fn)(GLenum);
typedef void (*get_fn)(GLuint, GLenum, unsigned long long*);
gen_fn gen = nullptr;
begin_fn begin = nullptr;
end_fn end = nullptr;
get_fn get = nullptr;
GLuint q[2] = {0, 0};
bool ok = false;

void init()
{
    const char* ext = (const char*)glGetString(GL_EXTENSIONS);
    if (!ext || !std::strstr(ext, "GL_ARB_pipeline_statistics_query")) return;
    gen = (gen_fn)PLAT_gl_proc("glGenQueries");
    begin = (begin_fn)PLAT_gl_proc("glBeginQuery");
    end = (end_fn)PLAT_gl_proc("glEndQuery");
    get = (get_fn)PLAT_gl_proc("glGetQueryObjectui64v");
    ok = gen && begin && end && get;
    if (ok) gen(2, q);
}
void start()
{
    if (!ok) return;
    begin(VERTICES_SUBMITTED, q[0]);
    begin(PRIMITIVES_SUBMITTED, q[1]);
}
void stop(unsigned long long* verts, unsigned long long* prims)
{
    if (!ok) return;
    end(VERTICES_SUBMITTED);
    end(PRIMITIVES_SUBMITTED);
    unsigned long long v = 0, p = 0;
    get(q[0], QUERY_RESULT, &v);
    get(q[1], QUERY_RESULT, &p);
    *verts += v;
    *prims += p;
}
} // namespace gl_stats

struct bench_figures {
    double mean_ms = 0, p95_ms = 0, proc_cpu_ms = 0, main_cpu_ms = 0;
};

// Whole frame (physics, scene, swap, finish): wall time mean and 95th
// percentile, CPU time of the process (the driver's raster threads too) and
// of the main thread; the physics and scene-building shares are wall-time
// means of the CPU side alone. Call and vertex counts are per frame.
static bench_figures stats(const char* name, std::vector<double>& t, double proc_cpu, double main_cpu,
                           unsigned long long calls, unsigned long long draws, unsigned long long verts,
                           unsigned long long prims, double empty_mean_ms)
{
    bench_figures b;
    if (t.empty()) return b;
    double sum = 0;
    for (double v : t) sum += v;
    std::sort(t.begin(), t.end());
    const double n = (double)t.size();
    b.mean_ms = 1000.0 * sum / n;
    b.p95_ms = 1000.0 * t[std::min(t.size() - 1, (size_t)(0.95 * n))];
    b.proc_cpu_ms = 1000.0 * proc_cpu / n;
    b.main_cpu_ms = 1000.0 * main_cpu / n;
    std::printf("%-28s frames %5zu  mean %7.2f ms (%5.1f fps)  p95 %7.2f ms  cpu %7.2f ms  main %7.2f ms", name,
                t.size(), b.mean_ms, 1000.0 / b.mean_ms, b.p95_ms, b.proc_cpu_ms, b.main_cpu_ms);
    if (empty_mean_ms > 0) std::printf("  x%5.1f empty", b.mean_ms / empty_mean_ms);
    std::printf("\n%-28s physics %6.2f ms  scene %6.2f ms  rocks %5d  planet patches %3d  gl calls %8.0f  draws %7.0f",
                "", 1000.0 * physics_time / n, 1000.0 * scene_time / n, scene_rocks_drawn, planet_patches_drawn,
                calls / n, draws / n);
    if (gl_stats::ok) std::printf("  vertices %8.0f  primitives %8.0f", verts / n, prims / n);
    std::printf("\n");
    return b;
}

// Every case, or only those whose name holds `only`.
static int run_bench(float seconds, const char* only)
{
    struct bench_case {
        const char* name;
        void (*setup)();
        void (*frame_fn)();
    };
    const bench_case bc[] = {
        {"default region (cockpit)", setup_default_cockpit, [] { frame(true); }},
        {"region 308, top asteroids", setup_asteroids, [] { frame(true); }},
        {"region 312, planet", setup_planet, [] { frame(true); }},
        {"planet low, ground detail", setup_planet_low, [] { frame(false); }},
        {"9 ships engaged", setup_battle, [] { frame(true); }},
        {"death blast, spot camera", setup_death_spot, [] { blasts_keep_going(); frame(false); }},
        {"torpedo blast at cockpit", setup_torpedo_at_cockpit, [] { blasts_keep_going(); frame(false); }},
    };
    gl_stats::init();
    std::printf("GL: %s | %s | pipeline statistics %s | GL call counting %s\n", (const char*)glGetString(GL_RENDERER),
                (const char*)glGetString(GL_VERSION), gl_stats::ok ? "yes" : "no",
#ifdef SCENE_BENCH_COUNTS_GL
                "yes"
#else
                "no"
#endif
    );
    // Runs one timed loop; frame_fn draws one frame without the swap.
    auto timed = [&](const char* name, void (*frame_fn)(), double empty_ms) {
        std::vector<double> t;
        unsigned long long verts = 0, prims = 0;
        const unsigned long long calls0 = scene_bench_gl_calls, draws0 = scene_bench_gl_draws;
        const double p0 = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID), m0 = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
        const double end = PLAT_seconds() + seconds;
        while (PLAT_seconds() < end) {
            const double t0 = PLAT_seconds();
            gl_stats::start();
            frame_fn();
            gl_stats::stop(&verts, &prims);
            PLAT_swap();
            glFinish();
            t.push_back(PLAT_seconds() - t0);
        }
        const double p1 = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID), m1 = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
        return stats(name, t, p1 - p0, m1 - m0, scene_bench_gl_calls - calls0, scene_bench_gl_draws - draws0, verts,
                     prims, empty_ms);
    };
    // The empty frame: clear and swap only, same window, same run.
    physics_time = scene_time = 0.0;
    const bench_figures empty = timed("empty frame (clear+swap)", [] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }, 0.0);
    for (const bench_case& c : bc) {
        if (only && !std::strstr(c.name, only)) continue;
        reset_state();
        c.setup();
        c.frame_fn();   // the first frame loads what it needs
        PLAT_swap();
        physics_time = scene_time = 0.0;
        timed(c.name, c.frame_fn, empty.mean_ms);
    }
    return 0;
}

int main(int argc, char** argv)
{
    // --size=WxH is taken out wherever it stands; the other arguments keep their places.
    int only_w = 0, only_h = 0;
    int kept = 1;
    for (int i = 1; i < argc; i++) {
        if (std::sscanf(argv[i], "--size=%dx%d", &only_w, &only_h) == 2) continue;
        argv[kept++] = argv[i];
    }
    argc = kept;
    if (only_w > 0 && only_h > 0) use_size(only_w, only_h);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s shots OUT_DIR [BITMAPS_DIR] [CASE] | bench [SECONDS] [BITMAPS_DIR] [CASE]\n", argv[0]);
        return 1;
    }
    const char* mode = argv[1];
    if (std::strcmp(mode, "shots") == 0) {
        setup_window(argc > 3 ? argv[3] : nullptr);
        int n = run_shots(argc > 2 ? argv[2] : ".", argc > 4 ? argv[4] : nullptr);
        PLAT_destroy_window();
        return n > 0 ? 0 : 1;
    }
    if (std::strcmp(mode, "bench") == 0) {
        setup_window(argc > 3 ? argv[3] : nullptr);
        const float seconds = argc > 2 ? (float)std::atof(argv[2]) : 3.0f;
        const char* only = argc > 4 ? argv[4] : nullptr;
        const int sizes[2][2] = {{1024, 768}, {1920, 1080}};
        const int runs = only_w > 0 && only_h > 0 ? 1 : 2;
        for (int r = 0; r < runs; r++) {
            if (runs > 1) use_size(sizes[r][0], sizes[r][1]);
            std::printf("screen %dx%d (%.4g pixels a unit)\n", WIN_W, WIN_H, mnw.xy_scale);
            run_bench(seconds, only);
        }
        PLAT_destroy_window();
        return 0;
    }
    return 1;
}
