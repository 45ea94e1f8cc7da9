// plot.cpp -- the 3-D space scene: camera and view modes, the world drawing order, sprites
//
// Index of this file:
// [SECTION] small pure helpers
// [SECTION] camera
// [SECTION] drawing helpers
// [SECTION] the frame
#include "render/plot.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <algorithm>
#include <vector>

#include "core/hl_types.h"
#include "sim/trajectory.h"
#include "core/hl_util.h"
#include "core/hl_mnw.h"
#include "render/hl_bitmap.h"
#include "render/hl_graph.h"
#include "render/hud.h"
#include "render/plot_ship.h"
#include "render/render_scale.h"
#include "render/scene_lists.h"
#include "render/view_volume.h"
#include "core/ren.h"
#include "render/world.h"
#include "sim/frames.h"
#include "sim/sim_random.h"


const float near_clip = 10.0f;
const float far_clip = 11000000.0f;
const float fog_near = 1000000.0f;
const float fog_far = 9000000.0f;
const float HUD_alpha = 0.25f;
const float planet_linear_texel_px = 4.0f;
// Ground detail: tiled this many times round the equator, and drawn only
// while a tile under the camera is this many pixels wide: smaller, the
// mipmaps have faded it to plain grey and the pass would cost for nothing.
const float planet_detail_tiles = 4096.0f;
const float planet_detail_tile_px = 16.0f;
const float rock_one_texel_px = 64.0f;
const float rock_plain_px = 32.0f;

int scene_rocks_drawn = 0;
float view_free_psi = 0.0f;
float view_free_the = 0.0f;
float circle_dist = 4.0f;


// [SECTION] small pure helpers ------------------------------------------------------

bool VIEW_is_external(int view) { return view >= VIEW_CHASE && view <= VIEW_PACE; }

bool VIEW_draws_own_ship_in_world(int view)
{
    return !((view >= VIEW_FORWARD && view <= VIEW_BACK) || view == VIEW_NET);
}

// The remote cockpit is the view a follower machine would be given; this
// game never follows another, so it is the pilot's own cockpit, ship and
// HUD included, rather than an eye floating among the stars.
bool VIEW_draws_own_ship_inside(int view) { return (view >= VIEW_FORWARD && view <= VIEW_BACK) || view == VIEW_NET; }

bool VIEW_shows_hud(int view) { return view == VIEW_FORWARD || view == VIEW_NET; }

float VIEW_look_psi_offset(int view)
{
    static const float off[7] = {-45, 45, -90, 90, -135, 135, 180};
    if (view >= VIEW_LEFT_45 && view <= VIEW_BACK) return off[view - VIEW_LEFT_45];
    return 0.0f;
}

int VIEW_turn_left(int view)
{
    switch (view) {
    case VIEW_LEFT_45: return VIEW_LEFT_90;
    case VIEW_LEFT_90: return VIEW_LEFT_135;
    case VIEW_LEFT_135: return VIEW_BACK;
    case VIEW_BACK: return VIEW_RIGHT_135;
    case VIEW_RIGHT_135: return VIEW_RIGHT_90;
    case VIEW_RIGHT_90: return VIEW_RIGHT_45;
    case VIEW_RIGHT_45: return VIEW_FORWARD;
    default: return VIEW_LEFT_45;
    }
}

int VIEW_turn_right(int view)
{
    switch (view) {
    case VIEW_RIGHT_45: return VIEW_RIGHT_90;
    case VIEW_RIGHT_90: return VIEW_RIGHT_135;
    case VIEW_RIGHT_135: return VIEW_BACK;
    case VIEW_BACK: return VIEW_LEFT_135;
    case VIEW_LEFT_135: return VIEW_LEFT_90;
    case VIEW_LEFT_90: return VIEW_LEFT_45;
    case VIEW_LEFT_45: return VIEW_FORWARD;
    default: return VIEW_RIGHT_45;
    }
}

// 1.5 times the ship's plan extent keeps the camera off the hull, but a small
// ship would still be cut open by the 10 m near plane: the camera also stays
// a near plane's depth beyond the whole ship.
float VIEW_min_circle_dist()
{
    return std::max(1.5f * pythag(veh[0].size_x, veh[0].size_z), near_clip + veh[0].size_tot);
}

// Far enough for the whole ship to fill about two thirds of the view's
// height: a fixed distance cut the large ships off and lost the small ones.
float VIEW_frame_dist()
{
    const float half_fov = fltlim(0.5f * ren.FOV, 5.0f, 80.0f) / R2D;
    return std::max(VIEW_min_circle_dist(), 1.5f * veh[0].size_tot / std::tan(half_fov));
}

// Sideways offset (each of x, y and z) of the fly-by and pace points from
// the ship's path: the ship passes at about half its framing distance.
float VIEW_flyby_offset() { return std::max(1.5f * veh[0].size_x, 0.5f * VIEW_frame_dist() / 1.7320508f); }

// The fly-by and pace cameras are placed by the ship's path, not by their
// distance to it: the fly-by starts from wherever the camera was (the pilot's
// eye when the player has just been shot down) and the ship may fly right
// through either point. Pushed out along the line from the ship, neither can
// slice the hull open with the near plane.
void VIEW_keep_clear(float* cam, float min_dist)
{
    const flt_struct& f = flt[0];
    float d[3] = {cam[0] - f.x, cam[1] - f.y, cam[2] - f.z};
    float len = pythag(d[0], d[1], d[2]);
    if (len >= min_dist) return;
    if (len < 1e-3f) {
        // Dead centre: step out towards the camera's spot point, or up.
        d[0] = ren.spot_x - f.x, d[1] = ren.spot_y - f.y, d[2] = ren.spot_z - f.z;
        len = pythag(d[0], d[1], d[2]);
        if (len < 1e-3f) d[0] = 0.0f, d[1] = 1.0f, d[2] = 0.0f, len = 1.0f;
    }
    const float k = min_dist / len;
    cam[0] = f.x + d[0] * k;
    cam[1] = f.y + d[1] * k;
    cam[2] = f.z + d[2] * k;
}

float VIEW_flyby_fraction(float prd, float zoom) { return fltlim(4.0f * prd * zoom, 0.0f, 1.0f - prd); }

float torp_size_factor(float d2) { return std::max(std::pow(d2 * 0.00001f, 0.25f), 1.0f); }

int blast_puff_count(float dur) { return intround(10.0f * dur); }

float blast_puff_start(int b, int n, float dur) { return n > 1 ? b * (dur - 0.5f) / (float)(n - 1) : 0.0f; }

float blast_fill_plan(const std::vector<blast_puff_look>& puffs, float budget, std::vector<char>* draw,
                      int* merged_into)
{
    const int n = (int)puffs.size();
    draw->assign(n, 1);
    *merged_into = -1;
    float total = 0.0f;
    for (const blast_puff_look& p : puffs) total += fltlim(p.cover, 0.0f, 1.0f);
    if (total <= budget) return 0.0f;
    std::vector<int> order(n);
    for (int i = 0; i < n; i++) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return puffs[a].cover < puffs[b].cover; });
    // The merged layer takes the largest puff's place: its fill is kept
    // back from what the others may use.
    const float reserve = fltlim(puffs[order[n - 1]].cover, 0.0f, 1.0f);
    float filled = 0.0f, clear = 1.0f;
    for (int i : order) {
        const float cover = fltlim(puffs[i].cover, 0.0f, 1.0f);
        if (i != order[n - 1] && filled + cover + reserve <= budget) {
            filled += cover;
            continue;
        }
        (*draw)[i] = 0;
        clear *= 1.0f - fltlim(puffs[i].alpha, 0.0f, 1.0f);
    }
    *merged_into = order[n - 1];
    return 1.0f - clear;
}

float blast_puff_half_seen(int type, float half, float eye_dist)
{
    if (type != BLAST_SHIP_HIT) return half;
    return std::min(half, blast_hit_most_view * std::max(eye_dist, 0.0f));
}

float blast_puff_cover(const float* P, const float* M, const float* c, float half, float near_z)
{
    const float ex = M[0] * c[0] + M[4] * c[1] + M[8] * c[2] + M[12];
    const float ey = M[1] * c[0] + M[5] * c[1] + M[9] * c[2] + M[13];
    const float ez = M[2] * c[0] + M[6] * c[1] + M[10] * c[2] + M[14];
    const float depth = -ez;
    if (!(depth > near_z)) return 0.0f;
    // A rolled square reaches out to its half diagonal.
    const float reach = half * 1.41421356f;
    const float cx = (P[0] * ex + P[8] * ez) / depth, cy = (P[5] * ey + P[9] * ez) / depth;
    const float hx = std::fabs(P[0]) * reach / depth, hy = std::fabs(P[5]) * reach / depth;
    const float ox = std::max(0.0f, std::min(1.0f, cx + hx) - std::max(-1.0f, cx - hx));
    const float oy = std::max(0.0f, std::min(1.0f, cy + hy) - std::max(-1.0f, cy - hy));
    return fltlim(0.25f * ox * oy, 0.0f, 1.0f);
}

float VIEW_cntr_x_now() { return 0.5f * (mnw.x1_pix + mnw.x2_pix); }
float VIEW_cntr_y_now() { return 0.5f * (mnw.y1_pix + mnw.y2_pix); }

float vv_pix_os(float angle)
{
    return std::tan(fltlim(angle, -89.0f, 89.0f) / R2D) * (mnw.x_off + 512.0f) * ren.zoom_act;
}

// Unit vector a ship or camera at heading psi, pitch the (deg) looks along.
static void fwd_dir(float psi, float the, float* d)
{
    const float p = psi / R2D, t = the / R2D;
    d[0] = std::sin(p) * std::cos(t);
    d[1] = std::sin(t);
    d[2] = -std::cos(p) * std::cos(t);
}

static float wrap180(float a) { return fltwrap(a, -180.0f, 180.0f); }

// [SECTION] camera ------------------------------------------------------------------

void VIEW_request_type(int view) { ren.view_menu_TYPE = view; }

void VIEW_request_action(int action) { ren.view_menu_ACTION = action; }

void VIEW_set_orbit(float the_rad, float psi_rad)
{
    ren.circ_the_rad = the_rad;
    ren.circ_psi_rad = psi_rad;
}

static void view_new_type(int type)
{
    const flt_struct& f = flt[0];
    ren.zoom_req = ren.zoom_act = 1.0f;
    ren.view_is_external = VIEW_is_external(type) ? 1 : 0;
    if (type == VIEW_CHASE) {
        ren.circ_psi_rad = 0.0f;
        ren.circ_the_rad = 0.0f;
    }
    // A new outside view frames the ship whatever its size; the zoom keys
    // then move in and out from there.
    if (type == VIEW_CHASE || type == VIEW_ORBIT || type == VIEW_ORBIT2) ren.circ_dist = VIEW_frame_dist();
    if (type == VIEW_FLYBY || type == VIEW_PACE) {
        const float k = std::max(0.05f * f.V_msc, VIEW_flyby_offset());
        const float lead = type == VIEW_FLYBY ? 4.0f : 0.5f;
        ren.spot_x = f.x + k + lead * f.vx;
        ren.spot_y = f.y + k + lead * f.vy;
        ren.spot_z = f.z + k + lead * f.vz;
        if (type == VIEW_PACE) {
            ren.spot_vx = f.vx;
            ren.spot_vy = f.vy;
            ren.spot_vz = f.vz;
            ren.view_xyz[0] = ren.spot_x;
            ren.view_xyz[1] = ren.spot_y;
            ren.view_xyz[2] = ren.spot_z;
        }
    }
    ren.view_type_act = type;
}

// Menu commands of this frame: a new view, a zoom step. A network role could
// force the external views on a follower machine, but this game only sends
// datagrams and never follows another: the camera is the player's alone.
static void view_take_commands()
{
    if (ren.view_menu_TYPE >= VIEW_FORWARD && ren.view_menu_TYPE <= VIEW_NET) view_new_type(ren.view_menu_TYPE);
    if (ren.view_menu_ACTION == VIEW_ACTION_ZOOM_IN) handle_pan_zoom(KC_ZOOM_IN);
    if (ren.view_menu_ACTION == VIEW_ACTION_ZOOM_OUT) handle_pan_zoom(KC_ZOOM_OUT);
}

// Free orbit angles and the camera distance ease towards their commands.
static void view_ease_orbit(float min_dist, float dt)
{
    if (ren.circ_dist < min_dist) ren.circ_dist = min_dist;
    view_free_psi += wrap180((ren.circ_psi_rad - view_free_psi) * R2D) / R2D * fltlim(4.0f * dt, 0.0f, 1.0f);
    view_free_the += (ren.circ_the_rad - view_free_the) * fltlim(4.0f * dt, 0.0f, 1.0f);
    circle_dist += (ren.circ_dist - circle_dist) * fltlim(dt, 0.0f, 1.0f);
    if (circle_dist < min_dist) circle_dist = min_dist;
}

// The pilot's eye, turned with the ship.
static void view_place_cockpit(const flt_struct& f)
{
    veh_point_to_wrl(0, veh[0].pe_xyz[0], veh[0].pe_xyz[1], veh[0].pe_xyz[2], ren.view_xyz);
    ren.basic_the = f.the;
    ren.basic_psi = f.psi;
    ren.basic_phi = f.phi;
}

// Where an outside camera stands this frame.
static void view_move_external(const flt_struct& f, int view, float min_dist, float dt)
{
    float d[3];
    if (view == VIEW_CHASE) {
        const float w = interp(10.0f, 0.0f, 20.0f, 1.0f, f.V_msc, 0);
        const float dpsi = f.psi + wrap180(f.h_path - f.psi) * w;
        const float dthe = f.the + wrap180(f.v_path - f.the) * w;
        fwd_dir(dpsi + view_free_psi * R2D, dthe - view_free_the * R2D, d);
        ren.view_xyz[0] = f.x - circle_dist * d[0];
        ren.view_xyz[1] = f.y - circle_dist * d[1];
        ren.view_xyz[2] = f.z - circle_dist * d[2];
    } else if (view == VIEW_ORBIT || view == VIEW_ORBIT2) {
        fwd_dir(view_free_psi * R2D, -view_free_the * R2D, d);
        ren.view_xyz[0] = f.x - circle_dist * d[0];
        ren.view_xyz[1] = f.y - circle_dist * d[1];
        ren.view_xyz[2] = f.z - circle_dist * d[2];
    } else if (view == VIEW_FLYBY) {
        const float k = VIEW_flyby_fraction(dt, ren.zoom_act);
        ren.view_xyz[0] += (ren.spot_x - ren.view_xyz[0]) * k;
        ren.view_xyz[1] += (ren.spot_y - ren.view_xyz[1]) * k;
        ren.view_xyz[2] += (ren.spot_z - ren.view_xyz[2]) * k;
    } else if (view == VIEW_PACE) {
        ren.view_xyz[0] += ren.spot_vx * dt;
        ren.view_xyz[1] += ren.spot_vy * dt;
        ren.view_xyz[2] += ren.spot_vz * dt;
    }
    if (view == VIEW_FLYBY || view == VIEW_PACE) VIEW_keep_clear(ren.view_xyz, min_dist);
}

// An outside camera turns towards the ship, easing, and never stands on its
// head: past the vertical it turns round instead.
static void view_turn_to_ship(const flt_struct& f, float dt)
{
    const float dx = ren.view_xyz[0] - f.x, dy = ren.view_xyz[1] - f.y, dz = ren.view_xyz[2] - f.z;
    const float want_the = -std::atan2(dy, pythag(dx, dz)) * R2D;
    const float want_psi = -std::atan2(dx, dz) * R2D;
    const float k = fltlim(6.0f * dt, 0.0f, 1.0f);
    ren.basic_the += wrap180(want_the - ren.basic_the) * k;
    ren.basic_psi += wrap180(want_psi - ren.basic_psi) * k;
    ren.basic_phi += wrap180(0.0f - ren.basic_phi) * k;
    if (ren.basic_the > 90.0f || ren.basic_the < -90.0f) {
        ren.basic_the = (ren.basic_the > 0 ? 180.0f : -180.0f) - ren.basic_the;
        ren.basic_psi += 180.0f;
        ren.basic_phi = 180.0f - ren.basic_phi;
    }
    ren.basic_psi = fltwrap(ren.basic_psi, 0.0f, 360.0f);
    ren.basic_phi = wrap180(ren.basic_phi);
}

// The look offsets on top of the camera, and the final look direction.
static void view_look_direction(int view)
{
    ren.cock_psi = ren.off_lat_deg + VIEW_look_psi_offset(view);
    ren.cock_the = ren.off_vrt_deg + mnw.look_down_deg;
    ren.cock_phi = ren.off_phi_deg;
    ren.final_psi = fltwrap(ren.basic_psi + ren.cock_psi, 0.0f, 360.0f);
    ren.final_the = ren.basic_the + ren.cock_the;
    ren.final_phi = ren.basic_phi + ren.cock_phi;
    ren.sin_final_psi = std::sin(ren.final_psi / R2D);
    ren.cos_final_psi = std::cos(ren.final_psi / R2D);
    ren.sin_final_the = std::sin(ren.final_the / R2D);
    ren.cos_final_the = std::cos(ren.final_the / R2D);
}

// Zoom eases towards its request, never faster than 4 x per second; a new
// flight starts unzoomed.
static void view_ease_zoom(float dt)
{
    if (mnw.miss_time < 0.5f) ren.zoom_req = ren.zoom_act = 1.0f;
    ren.zoom_req = fltlim(ren.zoom_req, 1.0f, 5000.0f);
    ren.zoom_act = fltlim(ren.zoom_act, 1.0f, 5000.0f);
    const float step = 4.0f * ren.zoom_act * dt;
    ren.zoom_act += fltlim(ren.zoom_req - ren.zoom_act, -step, step);
    ren.zoom_act = fltlim(ren.zoom_act, 1.0f, 5000.0f);
}

// Frustum ratios: half width at the near plane is near x FOV/90.
static void view_frustum_ratios()
{
    const float fr = ren.FOV / 90.0f;
    mnw.x1_rat = (ren.off_lat_rat - 1.0f) * fr;
    mnw.x2_rat = (ren.off_lat_rat + 1.0f) * fr;
    mnw.y1_rat = (ren.off_vrt_rat - 1.0f) * fr;
    mnw.y2_rat = (ren.off_vrt_rat + 1.0f) * fr;
}

void WORLD_view_per_frame()
{
    const flt_struct& f = flt[0];
    const float dt = mnw.prd_FM;

    view_take_commands();
    const int view = ren.view_type_act;
    const bool external = VIEW_is_external(view);
    ren.view_is_external = external ? 1 : 0;

    const float min_dist = VIEW_min_circle_dist();
    view_ease_orbit(min_dist, dt);
    if (external) {
        view_move_external(f, view, min_dist, dt);
        view_turn_to_ship(f, dt);
    } else {
        view_place_cockpit(f);
    }
    view_look_direction(view);
    view_ease_zoom(dt);
    view_frustum_ratios();

    // Commands are for one frame only.
    ren.view_menu_TYPE = -1;
    ren.view_menu_ACTION = -1;
}

// [SECTION] drawing helpers -------------------------------------------------------

// The view rotation of the frame (reference, look offsets, vertical, camera).
void scene_rotations()
{
    glRotatef(ren.elum_ref_the, -1.0f, 0.0f, 0.0f);
    glRotatef(ren.elum_ref_psi, 0.0f, 1.0f, 0.0f);
    glRotatef(ren.elum_ref_phi, 0.0f, 0.0f, 1.0f);
    glRotatef(ren.cock_the, -1.0f, 0.0f, 0.0f);
    glRotatef(ren.cock_psi, 0.0f, 1.0f, 0.0f);
    glRotatef(ren.cock_phi, 0.0f, 0.0f, 1.0f);
    if (ren.vert1 != 0.0f) glRotatef(-90.0f, 0.0f, 0.0f, 1.0f);
    if (ren.vert2 != 0.0f) glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    glRotatef(ren.basic_phi, 0.0f, 0.0f, 1.0f);
    glRotatef(ren.basic_the, -1.0f, 0.0f, 0.0f);
    glRotatef(ren.basic_psi, 0.0f, 1.0f, 0.0f);
}

void plot_sprite(float dx, float dy, float dz, float s1, float t1, float s2, float t2, float* xyz, float phi)
{
    glPushMatrix();
    glTranslatef(xyz[0], xyz[1], xyz[2]);
    glRotatef(-ren.basic_psi, 0.0f, 1.0f, 0.0f);
    glRotatef(-ren.basic_the, -1.0f, 0.0f, 0.0f);
    glRotatef(-ren.basic_phi, 0.0f, 0.0f, 1.0f);
    // The look offsets are part of the view too: undo them so that a sprite
    // still faces the eye when the pilot looks sideways or back.
    glRotatef(-ren.cock_phi, 0.0f, 0.0f, 1.0f);
    glRotatef(-ren.cock_psi, 0.0f, 1.0f, 0.0f);
    glRotatef(-ren.cock_the, -1.0f, 0.0f, 0.0f);
    glRotatef(phi, 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(s1, t1); glVertex3f(-dx, -dy, -dz);
    glTexCoord2f(s1, t2); glVertex3f(-dx, dy, -dz);
    glTexCoord2f(s2, t2); glVertex3f(dx, dy, dz);
    glTexCoord2f(s2, t1); glVertex3f(dx, -dy, dz);
    glEnd();
    glPopMatrix();
}

void plot_asteroid(int g) { plot_asteroid_lod(g, 0); }

static void plot_comet_tail(const obj_struct& o)
{
    const float R = o.radius;
    const float L = 1000.0f * R;
    const float c = L / 500.0f;
    const float cyc = std::trunc(mnw.totl_time / c);
    const float f = mnw.totl_time / c - cyc;
    const float sa = -f / 0.025f, sb = 1.0f - f / 0.025f;

    glPushMatrix();
    glTranslatef(o.xyz[0], o.xyz[1], o.xyz[2]);
    glRotatef(-reg.lit_psi, 0.0f, 1.0f, 0.0f);
    glRotatef(-reg.lit_the, -1.0f, 0.0f, 0.0f);
    for (int j = 0; j < 40; j++) {
        const float u1 = 0.025f * j, u2 = u1 + 0.025f;
        const float r1 = 100.0f * R * u1, r2 = 100.0f * R * u2;
        const float z1 = 10.0f * R - L * u1 * u1, z2 = 10.0f * R - L * u2 * u2;
        const float a1 = (0.25f * (1.0f - u1 * u1)) * (0.25f * (1.0f - u1 * u1));
        const float a2 = (0.25f * (1.0f - u2 * u2)) * (0.25f * (1.0f - u2 * u2));
        const float s1 = (j & 1) ? sb : sa, s2 = (j & 1) ? sa : sb;
        for (int kk = 1; kk <= 10; kk++) {
            const float k = 0.1f * kk;
            const float ph1 = 3.1415927f * 10.0f * (u1 - f - k), ph2 = 3.1415927f * 10.0f * (u2 - f - k);
            const float o1x = 0.1f * R * std::sin(ph1), o1y = 0.1f * R * std::cos(ph1), o1z = o1y;
            const float o2x = 0.1f * R * std::sin(ph2), o2y = 0.1f * R * std::cos(ph2), o2z = o2y;
            glBegin(GL_QUAD_STRIP);
            int n = 0;
            for (int a = 0; a <= 360; a += 20, n++) {
                const float t = (n & 1) ? 0.0f : 1.0f;
                const float ca = lookup_cos[a], sn = lookup_sin[a];
                OGL_setcolorRGBA(1, 1, 1, a1, 0);
                glTexCoord2f(s1 + k, t);
                glVertex3f(o1x + k * r1 * ca, o1y + k * r1 * sn, z1 + o1z);
                OGL_setcolorRGBA(1, 1, 1, a2, 0);
                glTexCoord2f(s2 + k, t);
                glVertex3f(o2x + k * r2 * ca, o2y + k * r2 * sn, z2 + o2z);
            }
            glEnd();
        }
    }
    glPopMatrix();
}

static void plot_planet(const obj_struct& o, bool polar = true)
{
    glPushMatrix();
    glTranslatef(o.xyz[0], o.xyz[1], o.xyz[2]);
    const float eye[3] = {ren.view_xyz[0] - o.xyz[0], ren.view_xyz[1] - o.xyz[1], ren.view_xyz[2] - o.xyz[2]};
    OGL_draw_planet_list(eye, o.radius, polar);
    glPopMatrix();
}

static float dist2_from_camera(const float* p)
{
    const float dx = p[0] - ren.view_xyz[0], dy = p[1] - ren.view_xyz[1], dz = p[2] - ren.view_xyz[2];
    return dx * dx + dy * dy + dz * dz;
}

// Render-side flicker, kept apart from the simulation's random sequence.
static rand_stream scene_stream{987654321u};
static float scene_rand(float lo, float hi) { return scene_stream.flt(lo, hi); }

static void blast_cell(int type, float* s1, float* t1, float* s2, float* t2)
{
    *s1 = 0.5f; *s2 = 1.0f; *t1 = 0.5f; *t2 = 1.0f;
    if (type == 1) { *t1 = 0.0f; *t2 = 0.5f; }
    if (type == 5) { *s1 = 0.0f; *s2 = 0.5f; }
}

// The key list's lines come from the language's text file (first index
// below); these are the words when a text file lacks them. The gaps before
// some lines group the keys.
const char* const key_help_english[KEY_HELP_LINES] = {
    "tab    toggle instruction (keys) onscreen",
    "p      toggle pause",
    "t      toggle targeting info on/off",
    "s      stability augmentation on/off",
    ".      throttle controls reverse engines yes/no",
    "arrows select weapon",
    "space  fire selected weapon",
    "enter  target closest line of sight",
    "[ ]    target previous/next",
    "h      target nearest enemy (again: next)",
    "i k    thrusters up/down",
    "j l    thrusters left/right",
    "r f    thrusters fore/aft",
    "1..0   throttle",
    "w q e  cockpit: forward, turn left/right",
    "a | \\  outside: chase, orbit, free orbit",
    "@ c    outside: fly-by, pace",
    "= -    zoom in/out (+ _ bigger steps)",
    "ctrl . screenshot and movie start/stop",
    "ctrl z editor: undo (shift: redo)",
    "1..7   replay: speed -8 to 8, p stop, esc leave",
    "shift  + keypad: fine aiming, quarter rate",
};

static bool key_help_gap_before(int line) { return line == 1 || line == 5 || line == 7 || line == 10 || line == 14 || line == 20; }

const char* key_help_line(int i)
{
    const char* t = mnw.text[KEY_HELP_TEXT_FIRST + i];
    return t[0] ? t : key_help_english[i];
}

// Top left, clear of the middle of the screen where the target's readout box
// sits, of the G-meter's scale to its left and of the engine picture.
key_help_box key_help_rect()
{
    int longest = 0;
    for (int i = 0; i < KEY_HELP_LINES; i++) longest = std::max(longest, (int)std::strlen(key_help_line(i)));
    if (mnw.lang != 5)
        for (int i = 0; i < KEYPAD_HELP_LINES; i++)
            longest = std::max(longest, (int)std::strlen(mnw.text[KEYPAD_HELP_TEXT_FIRST + i]));
    key_help_box b;
    b.dx = std::max(300.0f, 6.0f * (float)longest + 20.0f);
    // the key lines with their gaps, then a gap and the keypad lines (taller in Korean)
    b.dy = 10.0f * (float)(KEY_HELP_LINES + 5) + 10.0f + 10.0f + 14.0f * (float)KEYPAD_HELP_LINES;
    // Its place on the logical screen, which sits in the middle of a wider one.
    b.x = 76.0f;
    b.y = mnw.y2_pix - 28.0f - b.dy;
    return b;
}

static void plot_key_help()
{
    const key_help_box b = key_help_rect();
    OGL_fillrect(COL_PLAIN, 0.5f, b.x, b.y, b.dx, b.dy);
    OGL_fillrect(COL_SHADOW, 0.5f, b.x, b.y, b.dx, b.dy);
    float y = b.y + b.dy - 15.0f;
    // The fine-aiming line goes with the keypad lines below.
    for (int i = 0; i < KEY_HELP_LINES; i++) {
        if (i == KEY_HELP_FINE_AIM) continue;
        if (key_help_gap_before(i)) y -= 10.0f;
        OGL_string(i == 0 ? 73 : 51, b.x + 10.0f, y, key_help_line(i), 9999.0f, 101);
        y -= 10.0f;
    }
    // Keyboard flying, in the player's language; Hangul glyphs are taller
    // than the Latin ones and need taller lines.
    const bool korean = mnw.lang == 5;
    y -= 10.0f;
    for (int idx = KEYPAD_HELP_TEXT_FIRST; idx < KEYPAD_HELP_TEXT_FIRST + KEYPAD_HELP_LINES; idx++) {
        OGL_string(COL_GREEN, b.x + 10.0f, y - (korean ? 2.0f : 0.0f), mnw.text[idx], 9999.0f, 101);
        y -= korean ? 14.0f : 10.0f;
    }
    OGL_string(COL_GREEN, b.x + 10.0f, y, key_help_line(KEY_HELP_FINE_AIM), 9999.0f, 101);
}

// Pause freezes everything; without a word on screen it looks like a hang.
static void plot_paused()
{
    const float x = VIEW_cntr_x_now(), y = mnw.y2_pix - 230.0f;
    OGL_grayrect(x - 44.0f, y - 6.0f, x + 44.0f, y + 14.0f, 0.5f);
    OGL_string(COL_SHADOW, x - 29.0f, y - 1.0f, "PAUSED", 9999.0f, 102);
    OGL_string(COL_YELLOW, x - 30.0f, y, "PAUSED", 9999.0f, 102);
}

// [SECTION] the frame ------------------------------------------------------------

// Fixed state of the scene, and of any view that draws ships: clockwise
// fronts, back faces culled, colours feeding the lit material.
void scene_fixed_state()
{
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    glDepthFunc(GL_LEQUAL);
}

// 1-3. Fixed GL state, projection, view rotation, fog and clearing.
static void scene_setup()
{
    scene_fixed_state();

    // 1-2. Projection and view rotation.
    OGL_viewport(3, mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix,
                 near_clip, far_clip, ren.zoom_act);
    scene_rotations();

    // 3. Fog and clearing.
    const GLfloat fog_col[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, fog_col);
    glFogf(GL_FOG_START, fog_near);
    glFogf(GL_FOG_END, fog_far);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClear(GL_COLOR_BUFFER_BIT);
}

// 4. Stars, before the camera translation so that they stay at infinity.
static void scene_stars()
{
    // 4. Stars, before the translation so that they stay at infinity.
    OGL_setstate(ST_STARS);
    OGL_setcolorRGBA(1.0f, 1.0f, 1.0f, 1.0f, 0);
    OGL_draw_star_list();
}

// 5-6. The camera translation and the sun.
static void scene_camera_and_sun()
{
    // 5. Camera translation.
    glTranslatef(-ren.view_xyz[0], -ren.view_xyz[1], -ren.view_xyz[2]);

    // 6. The sun.
    {
        const float ps = reg.lit_psi / R2D, ts = reg.lit_the / R2D;
        const GLfloat amb[4] = {0.1f, 0.1f, 0.1f, 1.0f};
        const GLfloat dif[4] = {0.9f, 0.9f, 0.9f, 1.0f};
        const GLfloat dir[4] = {-std::cos(ts) * std::sin(ps), -std::sin(ts), std::cos(ts) * std::cos(ps), 0.0f};
        glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
        glLightfv(GL_LIGHT0, GL_POSITION, dir);
    }
}

// 7. Asteroids and comets.
// Rocks in view, nearest first: software GL tests depth before it shades,
// so a far rock drawn after the near one hiding it costs next to nothing,
// where drawn first it is shaded and then painted over. The picture does
// not depend on the order.
void scene_rocks_in_view(int nobj, std::vector<rock_in_view>& out)
{
    out.clear();
    view_volume vv;
    VIEW_volume_now(&vv);
    for (int g = 0; g < nobj; g++) {
        const obj_struct& o = obj[g];
        if (o.type != OBJ_ASTEROID && o.type != OBJ_COMET) continue;
        const float lim = 200.0f * o.radius;
        const float d2 = dist2_from_camera(o.xyz);
        if (!(d2 < lim * lim)) continue;
        // Lumps reach past the half sizes; twice the largest is beyond any.
        const float reach = 2.0f * std::max(std::max(o.dxyz[0], o.dxyz[1]), std::max(o.dxyz[2], o.radius));
        if (!VIEW_sphere_visible(vv, o.xyz, reach)) continue;
        const float px = VIEW_projected_radius(vv, o.xyz, rock_picture_size(o));
        out.push_back({d2, g, OGL_rock_lod(g, px), px < rock_plain_px ? 0 : rock_min_filter(px)});
    }
    // Ties (two rocks at one distance) keep the table's order.
    std::stable_sort(out.begin(), out.end(),
                     [](const rock_in_view& a, const rock_in_view& b) { return a.dist2 < b.dist2; });
}

// The rock texture wraps once per column, thirty times round a rock, so on
// a rock's picture of R pixels in radius one copy spans about R / 5 pixels
// and is minified on all but the nearest rocks. Blending two mip levels
// (eight texels a pixel) was a sixth of the asteroid field's frame on
// software GL. The nearest level alone leaves every pixel within a few steps
// of 255; on rocks under rock_one_texel_px, where that level is a few texels
// across and nearly even, one texel of it does as well; and under
// rock_plain_px the texture's mean colour, without the texture, moves no
// pixel by more than a dozen steps.
int rock_min_filter(float radius_px)
{
    return radius_px < rock_one_texel_px ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST;
}

static void draw_rock(int g, int lod)
{
    const obj_struct& o = obj[g];
    glPushMatrix();
    glTranslatef(o.xyz[0], o.xyz[1], o.xyz[2]);
    glRotatef(-o.psi, 0.0f, 1.0f, 0.0f);
    glRotatef(-o.the, -1.0f, 0.0f, 0.0f);
    glRotatef(-o.phi, 0.0f, 0.0f, 1.0f);
    OGL_draw_rock_list(g, lod);
    glPopMatrix();
}

static void scene_rocks(int nobj)
{
    // 7. Asteroids and comets, skipped beyond 200 radii and when wholly
    // outside the view volume. A rock a few pixels across is drawn with
    // fewer rings and columns, its outline where the full mesh would put it.
    static std::vector<rock_in_view> in_view;
    scene_rocks_in_view(nobj, in_view);
    scene_rocks_drawn = (int)in_view.size();
    OGL_setstate(ST_BODY);
    OGL_bind(TEX_ASTEROID, 0);
    float mean[3];
    const bool plain = OGL_tex_mean(TEX_ASTEROID, mean);
    // The textured rocks first, then the plain ones: the small rocks lie
    // mostly behind the large, and one switch of texturing is cheaper than
    // hundreds.
    int filter = 0;
    for (const rock_in_view& r : in_view) {
        if (plain && r.min_filter == 0) continue;
        const int want = r.min_filter ? r.min_filter : GL_NEAREST_MIPMAP_NEAREST;
        if (want != filter) {
            filter = want;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        }
        draw_rock(r.g, r.lod);
    }
    if (!plain) return;
    glDisable(GL_TEXTURE_2D);
    OGL_setcolorRGBA(mean[0], mean[1], mean[2], 1.0f, 0);
    for (const rock_in_view& r : in_view)
        if (r.min_filter == 0) draw_rock(r.g, r.lod);
    glEnable(GL_TEXTURE_2D);
    OGL_setcolorRGBA(1.0f, 1.0f, 1.0f, 1.0f, 0);
}

// 8. Comet tails.
static void scene_comet_tails(int nobj)
{
    // 8. Comet tails.
    {
        bool any = false;
        for (int g = 0; g < nobj && !any; g++) any = obj[g].type == OBJ_COMET;
        if (any) {
            OGL_setstate(ST_GLOW);
            glDisable(GL_CULL_FACE);
            OGL_bind(TEX_COMET_TAIL, 0);
            for (int g = 0; g < nobj; g++)
                if (obj[g].type == OBJ_COMET) plot_comet_tail(obj[g]);
            glEnable(GL_CULL_FACE);
        }
    }
}

// Seen from low over the surface every texel of the planet covers several
// pixels and the mipmaps are hardly read (only far towards the horizon), yet
// software GL pays for choosing between them at every pixel: the plain
// linear filter then draws the same picture for less. Returns the filter to use for a planet of radius R
// whose nearest surface point is `altitude` away, `ppu` pixels per unit of
// depth, with a texture `texels` wide round the equator.
int planet_min_filter(float R, float altitude, float ppu, float texels)
{
    if (!(texels > 0.0f) || !(R > 0.0f)) return GL_LINEAR_MIPMAP_LINEAR;
    const float texel_px = 6.2831853f * R / texels * ppu / std::max(altitude, 1.0f);
    return texel_px >= planet_linear_texel_px ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
}

bool planet_detail_shows(float R, float altitude, float ppu)
{
    if (!(R > 0.0f) || !(ppu > 0.0f)) return false;
    const float tile_px = 6.2831853f * R / planet_detail_tiles * ppu / std::max(altitude, 1.0f);
    return tile_px >= planet_detail_tile_px;
}

// The planet's own texture holds one texel for kilometres of ground: low
// over it the surface was flat colour. A second pass lays the grey detail
// texture over it (2 x detail x ground), tiled many times round the sphere;
// the detail's mipmaps fade to mid grey, which changes nothing, so it shows
// near the ground and is gone towards the horizon and from orbit.
static void plot_planet_detail(const obj_struct& o)
{
    OGL_setstate(ST_GLOW);
    OGL_bind(TEX_PLANET_DETAIL, 0);
    glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    // Longitude spans twice the latitude's texture units: equal scales
    // make the tiles square at the equator.
    glScalef(planet_detail_tiles, planet_detail_tiles * 0.5f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    // Round the poles the longitudes crowd together and squeeze the tiles
    // into streaks; the caps there are ice, which wants no ground detail.
    plot_planet(o, false);
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// 9. The planet.
static void scene_planet(int nobj)
{
    // 9. The planet.
    planet_patches_drawn = 0;
    for (int g = 0; g < nobj; g++) {
        const obj_struct& o = obj[g];
        if (o.type != OBJ_PLANET) continue;
        OGL_setstate(ST_BODY);
        OGL_bind(TEX_PLANET, 0);
        view_volume vv;
        VIEW_volume_now(&vv);
        const float alt = std::sqrt(dist2_from_camera(o.xyz)) - o.radius;
        // Set every frame: a reload of the texture set starts it afresh.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        planet_min_filter(o.radius, alt, vv.pix_per_unit, ren.tex_dx_tot[TEX_PLANET]));
        plot_planet(o);
        if (planet_detail_shows(o.radius, alt, vv.pix_per_unit)) plot_planet_detail(o);
    }
}

// 10. Ships.
static void scene_ships(int view, int nships)
{
    // 10. Ships (the own ship only when the view is outside it).
    const int s1 = VIEW_draws_own_ship_in_world(view) ? 0 : 1;
    for (int s = s1; s < nships; s++) {
        if (!flt[s].in_play) continue;
        glPushMatrix();
        glTranslatef(flt[s].x, flt[s].y, flt[s].z);
        glRotatef(-flt[s].psi, 0.0f, 1.0f, 0.0f);
        glRotatef(-flt[s].the, -1.0f, 0.0f, 0.0f);
        glRotatef(-flt[s].phi, 0.0f, 0.0f, 1.0f);
        plot_ship(s);
        glPopMatrix();
    }
}

// 11. Laser beams.
static void scene_beams(int nships)
{
    // 11. Laser beams, bright at the muzzle and fading to nothing.
    OGL_setstate(ST_BEAM);
    glBegin(GL_LINES);
    for (int s = 0; s < nships; s++) {
        for (int e = 0; e < MAX_WEAPONS; e++) {
            if (!flt[s].laser_is_firing[e] || veh[s].wpn_type[e] != WPN_LASER) continue;
            OGL_setcolorINDEX(COL_LIGHT_RED, scene_rand(0.5f, 1.0f));
            glVertex3fv(flt[s].laser_xyz_0[e]);
            OGL_setcolorINDEX(COL_LIGHT_RED, 0.0f);
            glVertex3fv(flt[s].laser_xyz_1[e]);
        }
    }
    glEnd();
}

// 12. Torpedoes.
static void scene_torpedoes(int nships)
{
    // 12. Torpedoes: a flickering glow that keeps a readable size far away.
    OGL_setstate(ST_GLOW);
    OGL_bind(TEX_TORPEDO, 0);
    for (int s = 0; s < nships; s++) {
        for (int t = 0; t < MAX_TORPS; t++) {
            const int mode = flt[s].torp_mode[t];
            if (mode != TORP_RUNNING && mode != TORP_CLOSING) continue;
            const float dur = flt[s].torp_dur[t];
            const float alpha = 0.5f + 0.5f * std::fabs(std::sin(t + 10.45f * dur) * std::cos(t + 50.23f * dur));
            const float m = torp_size_factor(dist2_from_camera(flt[s].torp_xyz[t]));
            OGL_setcolorINDEX(COL_LIGHT_GREY, alpha);
            plot_sprite(10.0f * m, 10.0f * m, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f, flt[s].torp_xyz[t], flt[s].torp_phi[t]);
        }
    }
}

// 13. Explosions.
struct blast_puff_draw {
    float xyz[3];
    float half, ang;
    int type;
};

static void plot_blast_puff(const blast_puff_draw& d, float alpha)
{
    float s1, t1, s2, t2;
    blast_cell(d.type, &s1, &t1, &s2, &t2);
    float xyz[3] = {d.xyz[0], d.xyz[1], d.xyz[2]};
    OGL_setcolorINDEX(COL_LIGHT_GREY, alpha);
    plot_sprite(d.half, d.half, 0.0f, s1, t1, s2, t2, xyz, d.ang);
}

// What a puff looks like from inside it: the mean colour and cover of the
// middle of its texture cell, read back once for each texture load.
static void blast_cell_tint(int type, float rgba[4])
{
    static int read_for = -2;
    static float tint[6][4];
    if (read_for != world_tex_res_loaded) {
        read_for = world_tex_res_loaded;
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        std::vector<unsigned char> px(w > 0 && h > 0 ? (size_t)w * h * 4 : 0);
        if (!px.empty()) glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        for (int t = 0; t < 6; t++) {
            float s1, t1, s2, t2;
            blast_cell(t, &s1, &t1, &s2, &t2);
            double sum[4] = {0, 0, 0, 0}, n = 0;
            // The middle half of the cell is what fills the view.
            const int x0 = (int)((0.75f * s1 + 0.25f * s2) * w), x1 = (int)((0.25f * s1 + 0.75f * s2) * w);
            const int y0 = (int)((0.75f * t1 + 0.25f * t2) * h), y1 = (int)((0.25f * t1 + 0.75f * t2) * h);
            for (int y = y0; y < y1; y++)
                for (int x = x0; x < x1; x++) {
                    const unsigned char* p = &px[((size_t)y * w + x) * 4];
                    const double a = p[3] / 255.0;
                    for (int k = 0; k < 3; k++) sum[k] += a * p[k] / 255.0;
                    sum[3] += a;
                    n++;
                }
            for (int k = 0; k < 3; k++) tint[t][k] = sum[3] > 0 ? (float)(sum[k] / sum[3]) : 1.0f;
            tint[t][3] = n > 0 ? (float)(sum[3] / n) : 1.0f;
        }
    }
    for (int k = 0; k < 4; k++) rgba[k] = tint[intlim(type, 0, 5)][k];
}

// The merged layer. Filling the view it is drawn as a flat tint: the puff's
// texture magnified that far is no more than its colour, and software GL
// spends most of a screen-sized quad on reading the texture.
static void plot_blast_layer(const blast_puff_draw& d, float cover, float alpha)
{
    if (cover < 0.999f) {
        plot_blast_puff(d, alpha);
        return;
    }
    float tint[4];
    blast_cell_tint(d.type, tint);
    const float* c = col_rgb[COL_LIGHT_GREY];
    glDisable(GL_TEXTURE_2D);
    OGL_setcolorRGBA(tint[0] * c[0], tint[1] * c[1], tint[2] * c[2], alpha * tint[3], 0);
    float xyz[3] = {d.xyz[0], d.xyz[1], d.xyz[2]};
    plot_sprite(d.half, d.half, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, xyz, d.ang);
    glEnable(GL_TEXTURE_2D);
}

// Distance of world point xyz from the camera, by the column-major modelview.
static float eye_distance(const float* M, const float* c)
{
    const float ex = M[0] * c[0] + M[4] * c[1] + M[8] * c[2] + M[12];
    const float ey = M[1] * c[0] + M[5] * c[1] + M[9] * c[2] + M[13];
    const float ez = M[2] * c[0] + M[6] * c[1] + M[10] * c[2] + M[14];
    return pythag(ex, ey, ez);
}

static void scene_blasts()
{
    // 13. Explosions: overlapping puffs that swell and fade, within a fill
    // budget however many blasts surround the camera.
    static std::vector<blast_puff_draw> puffs;
    static std::vector<blast_puff_look> looks;
    static std::vector<char> draw;
    puffs.clear();
    looks.clear();
    float proj[16], mv[16];
    glGetFloatv(GL_PROJECTION_MATRIX, proj);
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    for (int i = 0; i < MAX_BLASTS; i++) {
        const blo_struct& b = blo[i];
        if (b.type < 1 || b.type > 5) continue;
        const float dur = blast_dur[b.type], rad = blast_rad[b.type];
        const int n = blast_puff_count(dur);
        for (int k = 0; k < n; k++) {
            const float start = blast_puff_start(k, n, dur);
            const float p = (b.age - start) / 0.5f;
            if (p < 0.0f || p > 1.0f) continue;
            blast_puff_draw d;
            d.xyz[0] = b.xyz[0], d.xyz[1] = b.xyz[1], d.xyz[2] = b.xyz[2];
            d.half = blast_puff_half_seen(b.type, std::sqrt(p) * rad * 0.70710678f, eye_distance(mv, d.xyz));
            d.ang = flt_seedrand(0.0f, 2.0f * 3.1415927f, i + k) * R2D;
            d.type = b.type;
            const float cover = blast_puff_cover(proj, mv, d.xyz, d.half, near_clip);
            if (cover <= 0.0f) continue;   // wholly before the near plane or off screen
            puffs.push_back(d);
            looks.push_back({cover, (1.0f - p) * 0.2f});
        }
    }
    int merged = -1;
    const float merged_alpha = blast_fill_plan(looks, blast_fill_budget, &draw, &merged);
    for (size_t j = 0; j < puffs.size(); j++)
        if (draw[j]) plot_blast_puff(puffs[j], looks[j].alpha);
    if (merged >= 0) plot_blast_layer(puffs[merged], looks[merged].cover, merged_alpha);
}

// 14. The own ship from inside.
static void scene_own_ship_inside(int view)
{
    // 14. The own ship from inside, over the world with its own depth range.
    if (VIEW_draws_own_ship_inside(view) && flt[0].in_play) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        OGL_viewport(3, mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix,
                     mnw.y2_pix, 1.0f, 10000.0f, ren.zoom_act);
        glRotatef(ren.cock_the, -1.0f, 0.0f, 0.0f);
        glRotatef(ren.cock_psi, 0.0f, 1.0f, 0.0f);
        glTranslatef(-veh[0].pe_xyz[0], -veh[0].pe_xyz[1], -veh[0].pe_xyz[2]);
        plot_ship(0);
    }
}

void manage_scene()
{
    WORLD_note_flight_frame(mnw.REAL_time);
    WORLD_view_per_frame();
    const int view = ren.view_type_act;
    const int nobj = intlim(reg.num_objs, 0, MAX_OBJS);
    const int nships = intlim(set.num_ships, 0, MAX_SHIPS);

    RSCALE_scene_begin();
    scene_setup();
    scene_stars();
    scene_camera_and_sun();
    scene_rocks(nobj);
    scene_comet_tails(nobj);
    scene_planet(nobj);
    scene_ships(view, nships);
    scene_beams(nships);
    scene_torpedoes(nships);
    scene_blasts();
    scene_own_ship_inside(view);
    RSCALE_scene_end();
    // 15. HUD.
    if (VIEW_shows_hud(view)) plot_HUD();

    // 16. Key help over the whole window.
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    if (mnw.keylist_up) plot_key_help();
    if (mnw.paused) plot_paused();
    HUD_plot_replay();

    // 17. Overlay.
    WORLD_scene_2d_overlay();
}
