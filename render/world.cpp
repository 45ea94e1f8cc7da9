// world.cpp -- world frame services: start-up of the world, per-frame world update,
// 2-D overlay with the stick marker and load-factor tint, space dust, camera pan and zoom
#include "render/world.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_mnw.h"
#include "core/io_prf.h"
#include "core/io_utils.h"
#include "render/hl_bitmap.h"
#include "render/hl_graph.h"
#include "render/plot.h"
#include "core/ren.h"
#include "core/hl_hooks.h"
#include "region/region_gen.h"
#include "sim/sim_random.h"
#include "sim/trajectory.h"

// Eased red-out and black-out levels, kept between frames by WORLD_g_tint.
float g_redout = 0.0f;
float g_blackout = 0.0f;
// The dust field's drift, each axis wrapped into -1000..1000 by rain_advance so that it never
// leaves one 2000-unit cube.
float vec_os_x = 0.0f, vec_os_y = 0.0f, vec_os_z = 0.0f;
// -1 means no texture set loaded yet; stage 2 compares it with mnw.tex_res, so a change of
// resolution loads the set again.
int world_tex_res_loaded = -1;

static const float PI = 3.1415927f;

// [SECTION] start-up ----------------------------------------------------------------

struct world_tex {
    int slot;
    const char* file;
    int flag;
};

// Each texture slot with its file; the flag is passed to OGL_texbmp unchanged.
static const world_tex world_textures[] = {
    {TEX_BODY_SIDE, "ship:body_side.bmp", -108},
    {TEX_BODY_END, "ship:body_end.bmp", -108},
    {TEX_BRIDGE, "ship:bridge.bmp", -108},
    {TEX_GIRDER, "ship:girder.bmp", -108},
    {TEX_TUNNEL, "ship:tunnel.bmp", -112},
    {TEX_BIODOME, "ship:biodome.bmp", -112},
    {TEX_BIOFLOOR, "ship:biofloor.bmp", -108},
    {TEX_FUELTANK, "ship:fueltank.bmp", -108},
    {TEX_NOZZLE, "ship:nozzle.bmp", -108},
    {TEX_TREE, "ship:tree.bmp", -112},
    {TEX_ASTEROID, "universe:asteroid.bmp", -108},
    {TEX_COMET_TAIL, "universe:comet tail.bmp", -112},
    {TEX_PLANET, "universe:planet.bmp", -108},
    {TEX_PLANET_DETAIL, "universe:planet detail.bmp", -108},
    {TEX_TORPEDO, "fire:torpedo.bmp", -112},
    {TEX_FLAME, "fire:flame.bmp", -112},
};


static void world_defaults()
{
    mnw.prd_max = 0.08f;
    ren.FOV = 70.0f;
    ren.plan_zoom = 7.0f;
    ren.sel_cld_num_rat = ren.sel_cld_rad_rat = 1.0f;
    ren.sel_plot_shadows = 1;
    ren.zoom_req = ren.zoom_act = 1.0f;
    ren.circ_dist = 4.0f;
    ren.circ_psi_rad = ren.circ_the_rad = 45.0f * PI / 180.0f;
    ren.aglevel = 5;
    ren.agdist = 100;
    ren.view_menu_TYPE = -1;
    ren.view_menu_ACTION = -1;
    if (hooks.load_sounds) hooks.load_sounds();
}

void WORLD_reset_distance() { mnw.dis_travelled = 0.0f; }

void WORLD_set_max_period(float prd) { mnw.prd_max = prd; }

void WORLD_set_fov(float deg) { ren.FOV = deg; }

void init_world_rendering(int init_type)
{
    if (init_type == 0) {
        // Defaults come first so that any value the preference file holds overrides them.
        world_defaults();
        handle_prefs(PRF_GENERAL, PRF_READ, prf_gen_path);
    } else if (init_type == 1) {
        init_star_field();
    } else if (init_type == 2) {
        // Stage 2 is called every frame with no window on top, so this check makes all but the
        // first call at a resolution return at once.
        if (world_tex_res_loaded == mnw.tex_res) return;
        for (const world_tex& t : world_textures) OGL_texbmp(-100, t.slot, t.flag, t.file);
        world_tex_res_loaded = mnw.tex_res;
    }
    // Stage 3 (planetary sky tables) has nothing to fill in space.
}

// [SECTION] per-frame world update ---------------------------------------------------

static float last_send = 0.0f;
static int sound_state = -1;

bool WORLD_datagram_due()
{
    // A rate unset or not positive falls back to 20 sends a second.
    const float rate = net.data_rate > 0.0f ? net.data_rate : 20.0f;
    // Half a frame is taken off the interval so that a send falling mid-frame goes out on the
    // nearer frame: at 20 a second and frames of 0.02 s, a send is due once 0.04 s have passed.
    if (mnw.REAL_time > last_send + 1.0f / rate - 0.5f * mnw.prd_FM) {
        last_send = mnw.REAL_time;
        return true;
    }
    return false;
}

void WORLD_math_per_frame()
{
    if (mnw.top_win == WIN_NONE) init_world_rendering(2);

    const int wanted = (mnw.sound_on && mnw.paused == 0 && mnw.top_win == WIN_NONE) ? 1 : 0;
    // Starting as the opposite of the wanted state makes the first call always reach
    // start_stop_sounds.
    if (sound_state == -1) sound_state = 1 - wanted;   // the first call always switches
    if (wanted != sound_state) {
        sound_state = wanted;
        if (hooks.start_stop_sounds) hooks.start_stop_sounds(wanted);
    }
    if (mnw.top_win == WIN_NONE && hooks.maintain_sounds) hooks.maintain_sounds();

    const bool due = WORLD_datagram_due();
    // The distance grows by speed times the frame's period.
    mnw.dis_travelled += flt[0].V_msc * mnw.prd_FM;

    if (hooks.world_outputs) hooks.world_outputs(due);
    // Joystick buttons keep working while the flight stands still (un-pause
    // among them); the axes read here go nowhere.
    if (mnw.paused && hooks.joy_get) {
        float axis[5] = {0.0f, flt[0].YK_ptch, flt[0].YK_roll, flt[0].YK_hdng, flt[0].YK_thro};
        int assigned[27];
        hooks.joy_get(axis, assigned, 1);
    }
}

// [SECTION] 2-D overlay ----------------------------------------------------------------

float WORLD_g_tint(float* r, float* g, float* b)
{
    // Red-out aims at 0 at -2.5 g and 1 at -3.5 g; black-out aims at 0 at 7 g and 1 at 10 g.
    const float gn = flt[0].g_nrml;
    const float red_t = interp(-2.5f, 0.0f, -3.5f, 1.0f, gn, 0);
    const float blk_t = interp(7.0f, 0.0f, 10.0f, 1.0f, gn, 0);
    // The frame period, held to 0..1, sets how far each level moves toward its target this frame.
    const float k = fltlim(mnw.prd_FM, 0.0f, 1.0f);
    g_redout = closer_assymp(g_redout, red_t, k);
    g_blackout = closer_assymp(g_blackout, blk_t, k);
    const float glare = ren.glare_rat * 0.75f;
    // This comes after the easing, so with the display off or on the first cycle both levels
    // restart from zero.
    if (set.draw_g_load == 0 || mnw.first_miss_cycle) g_redout = g_blackout = 0.0f;
    // The parts add into one alpha held to 1, and each colour is its share of that: red gets glare
    // and red-out, green and blue glare alone, and black-out adds alpha with no colour, so it
    // darkens. Red-out 0.4 with glare 0.2 gives a 0.6, r 1 and g = b ≈ 0.33.
    const float a = fltlim(g_redout + g_blackout + glare, 0.0f, 1.0f);
    if (a > 0.0f) {
        *r = fltlim(glare / a + g_redout / a, 0.0f, 1.0f);
        *g = fltlim(glare / a, 0.0f, 1.0f);
        *b = fltlim(glare / a, 0.0f, 1.0f);
    } else {
        *r = *g = *b = 0.0f;
    }
    return a;
}

void WORLD_scene_2d_overlay()
{
    const float cx = VIEW_cntr_x_now(), cy = VIEW_cntr_y_now();
    if (mnw.mouse_is_joy == 0) {
        // A master machine on slots 14..17 owns the stick: no marker of ours then.
        bool master = false;
        for (int i = NET_SLOT_MASTER_FIRST; i <= NET_SLOT_MASTER_LAST; i++) master = master || net.use_ip[i];
        if (mnw.has_joy == 0 && !master) {
            // The marker sits 100 units per unit of stick from the centre, with y going down as
            // pitch rises.
            const float x = cx + 100.0f * mnw.YK_roll, y = cy - 100.0f * mnw.YK_ptch;
            OGL_line(COL_WHITE, 1.0f, x - 5.0f, y, x + 5.0f, y);
            OGL_line(COL_WHITE, 1.0f, x, y - 5.0f, x, y + 5.0f);
        }
    } else {
        // With the mouse as stick, the box shows the stick's whole travel, 100 units either way as
        // the marker uses.
        OGL_framerect(COL_WHITE, 0.5f, cx - 100.0f, cy - 100.0f, 200.0f, 200.0f);
        OGL_line(COL_WHITE, 0.5f, cx - 5.0f, cy, cx + 5.0f, cy);
        OGL_line(COL_WHITE, 0.5f, cx, cy - 5.0f, cx, cy + 5.0f);
    }

    if (hooks.overlay_rows) hooks.overlay_rows();

    float r, g, b;
    const float a = WORLD_g_tint(&r, &g, &b);
    // A tint under 0.01 is not drawn.
    if (a > 0.01f) {
        OGL_setstate(ST_2D_BLEND);
        OGL_setcolorRGBA(r, g, b, a, 0);
        glBegin(GL_QUADS);
        // The quad covers the main window's whole pixel rectangle.
        glVertex2f(mnw.x1_pix, mnw.y1_pix);
        glVertex2f(mnw.x1_pix, mnw.y2_pix);
        glVertex2f(mnw.x2_pix, mnw.y2_pix);
        glVertex2f(mnw.x2_pix, mnw.y1_pix);
        glEnd();
    }
}

// [SECTION] space dust -----------------------------------------------------------------

static float vect_xyz[2000][3];
// The dust positions are made once, on the first draw.
static bool rain_made = false;

void rain_advance(float vx, float vy, float vz, float prd)
{
    vec_os_x = fltwrap(vec_os_x + vx * prd, -1000.0f, 1000.0f);
    vec_os_y = fltwrap(vec_os_y + vy * prd, -1000.0f, 1000.0f);
    vec_os_z = fltwrap(vec_os_z + vz * prd, -1000.0f, 1000.0f);
}

void OGL_rain()
{
    if (!rain_made) {
        // Its own stream: the dust field is decoration, not simulation.
        rand_stream dust{13579u};
        for (int i = 0; i < 2000; i++)
            for (int k = 0; k < 3; k++) vect_xyz[i][k] = dust.flt(-1000.0f, 1000.0f);
        rain_made = true;
    }
    OGL_viewport(3, mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix,
                 4.0f, 4000.0f, ren.zoom_act);
    // The dust turns exactly as the scene does: leaving out the roll offset
    // or the reference turn would set it streaming across the stars.
    scene_rotations();

    rain_advance(flt[0].vx, flt[0].vy, flt[0].vz, mnw.prd_FM);

    // The sky box round the eye: which neighbour cube each axis needs.
    const float sp = ren.sin_final_psi, cp = ren.cos_final_psi;
    const float st = ren.sin_final_the, ct = ren.cos_final_the;
    const float look[3] = {sp * ct, st, -cp * ct};
    int lo[3], hi[3];
    for (int k = 0; k < 3; k++) {
        // Each axis takes the eye's cube and the neighbour the view leans toward, two cubes per
        // axis and eight in all, which is why the buffers hold 8 * 2000 points.
        lo[k] = look[k] < 0.0f ? -1 : 0;
        hi[k] = look[k] < 0.0f ? 0 : 1;
        // The bounds of the eight cubes are published in ren for other code to read.
        ren.xyz_lo_cone_sky[k] = 2000.0f * lo[k];
        ren.xyz_hi_cone_sky[k] = 2000.0f * (hi[k] + 1);
    }
    const float os[3] = {vec_os_x, vec_os_y, vec_os_z};

    // The points in view go out as one array in one draw: two calls a point
    // made the dust the busiest thing the cockpit sent to the driver.
    static float dust_xyz[8 * 2000][3];
    static float dust_rgba[8 * 2000][4];
    int n = 0;
    for (int ix = lo[0]; ix <= hi[0]; ix++)
        for (int iy = lo[1]; iy <= hi[1]; iy++)
            for (int iz = lo[2]; iz <= hi[2]; iz++) {
                // The cube's corner, shifted back by the drift so that the dust moves past the
                // eye.
                const float bx = ix * 2000.0f - os[0], by = iy * 2000.0f - os[1], bz = iz * 2000.0f - os[2];
                for (int i = 0; i < 2000; i++) {
                    const float px = bx + vect_xyz[i][0], py = by + vect_xyz[i][1], pz = bz + vect_xyz[i][2];
                    // d is minus the point's distance along the look direction, so kept points lie
                    // up to 2000 ahead, and alpha fades from 1 at the eye to 0 there: a point 500
                    // ahead gets 0.75.
                    const float d = (pz * cp - px * sp) * ct - py * st;
                    if (d > -2000.0f && d < 0.0f) {
                        dust_xyz[n][0] = px, dust_xyz[n][1] = py, dust_xyz[n][2] = pz;
                        dust_rgba[n][0] = 0.0f, dust_rgba[n][1] = 1.0f, dust_rgba[n][2] = 0.0f;
                        dust_rgba[n][3] = 1.0f + d / 2000.0f;
                        n++;
                    }
                }
            }

    // The blend state is set even when no point is in view.
    OGL_setstate(ST_2D_BLEND);
    if (n == 0) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, dust_xyz);
    glColorPointer(4, GL_FLOAT, 0, dust_rgba);
    glDrawArrays(GL_POINTS, 0, n);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // What the array leaves as the current colour is not defined; the last
    // point's colour is what the old per-point calls left behind.
    glColor4fv(dust_rgba[n - 1]);
}

// [SECTION] pan and zoom -----------------------------------------------------------------

float pan_turn_rate(float dist, bool fast)
{
    // Faster turns close in: the rate is 4 when the camera distance is 0, 0.4 at a distance of
    // 0.002 (where the root is 1), and is held between those; fast keys multiply it by 10.
    float r = interp(0.0f, 4.0f, 1.0f, 0.4f, std::sqrt(500.0f * std::max(dist, 0.0f)), 0);
    r = fltlim(r, 0.4f, 4.0f);
    return fast ? 10.0f * r : r;
}

void handle_pan_zoom(int z_type)
{
    // Keys do nothing while a window is on top.
    if (mnw.top_win != WIN_NONE) return;
    const float dt = mnw.prd_FM;
    const int view = ren.view_type_act;
    const bool fast = z_type >= KC_SHIFT_UP && z_type <= KC_SHIFT_RIGHT;
    const bool left = z_type == KC_LEFT || z_type == KC_SHIFT_LEFT;
    const bool right = z_type == KC_RIGHT || z_type == KC_SHIFT_RIGHT;
    const bool up = z_type == KC_UP || z_type == KC_SHIFT_UP;
    const bool down = z_type == KC_DOWN || z_type == KC_SHIFT_DOWN;
    // The keys' fast zoom codes step the zoom like the plain ones.
    const bool zin = z_type == KC_ZOOM_IN || z_type == 50004;
    const bool zout = z_type == KC_ZOOM_OUT || z_type == 50005;

    if (view == VIEW_CHASE || view == VIEW_ORBIT || view == VIEW_ORBIT2) {
        const float r = pan_turn_rate(ren.circ_dist, fast);
        if (up) ren.circ_the_rad += r * dt;
        if (down) ren.circ_the_rad -= r * dt;
        // Pitch stops at ±0.45 π, about 81 degrees, short of straight up or down.
        ren.circ_the_rad = fltlim(ren.circ_the_rad, -0.45f * PI, 0.45f * PI);
        if (left) ren.circ_psi_rad += r * dt;
        if (right) ren.circ_psi_rad -= r * dt;
        // Heading wraps to 0..2π rather than stopping.
        ren.circ_psi_rad = fltwrap(ren.circ_psi_rad, 0.0f, 2.0f * PI);
        // Zooming in shrinks the distance by 1 - 4 dt, never below 0, and then never below
        // VIEW_min_circle_dist.
        if (zin) ren.circ_dist *= std::max(1.0f - 4.0f * dt, 0.0f);
        if (zout) ren.circ_dist *= 1.0f + 4.0f * dt;
        const float min_dist = VIEW_min_circle_dist();
        if (ren.circ_dist < min_dist) ren.circ_dist = min_dist;
    } else if (view == VIEW_FLYBY) {
        // The fly-by spot moves 50 units a second, 500 with shift.
        const float v = 50.0f * dt * (fast ? 10.0f : 1.0f);
        const float sp = ren.sin_final_psi, cp = ren.cos_final_psi, ct = ren.cos_final_the;
        if (left) {
            ren.spot_x -= v * cp * ct;
            ren.spot_z -= v * sp * ct;
        }
        if (right) {
            ren.spot_x += v * cp * ct;
            ren.spot_z += v * sp * ct;
        }
        if (up) ren.spot_y += v * ct;
        if (down) ren.spot_y -= v * ct;
        if (zin) ren.zoom_req *= 2.0f;
        if (zout) ren.zoom_req *= 0.5f;
    } else {
        // In the other views each zoom key event doubles or halves the wanted zoom.
        if (zin) ren.zoom_req *= 2.0f;
        if (zout) ren.zoom_req *= 0.5f;
    }
}

namespace {
// A start below 0 means no window is open yet, so the first call only opens one.
double fps_window_start = -1.0;
int fps_frames = 0;
float fps_last = 0.0f;
} // namespace

void WORLD_note_flight_frame(double now)
{
    // A gap of more than a second (a window in front, a pause in drawing)
    // starts the count afresh rather than averaging the time away.
    if (fps_window_start < 0.0 || now < fps_window_start || now - fps_window_start > 2.0) {
        fps_window_start = now;
        fps_frames = 0;
        return;
    }
    fps_frames++;
    const double span = now - fps_window_start;
    // A window closes once it spans a second or more; the rate is frames over span, so 60 frames
    // over 1.0 s gives 60.
    if (span >= 1.0) {
        fps_last = (float)(fps_frames / span);
        fps_window_start = now;
        fps_frames = 0;
    }
}

// 0 until the first window has closed.
float WORLD_flight_fps() { return fps_last; }
