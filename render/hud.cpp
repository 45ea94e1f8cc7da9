// hud.cpp -- the heads-up display of the player's ship: outlines, markers, plan, engines, gauges, readouts
//
// [SECTION] frame and helpers
// [SECTION] the engine picture's scale
// [SECTION] 3-D outlines
// [SECTION] markers and readout boxes
// [SECTION] neighbourhood plan
// [SECTION] engine picture
// [SECTION] gauges, lists, G-meter, flight readouts
// [SECTION] plot_HUD
#include "render/hud.h"
#include "render/view_volume.h"
#include "render/view_project.h"

#include "core/hl_types.h"
#include "sim/trajectory.h"
#include "core/hl_util.h"
#include "core/hl_mnw.h"
#include "render/hl_graph.h"
#include "render/plot.h"
#include "core/ren.h"
#include "render/world.h"
#include "sim/frames.h"
#include "sim/fight.h"
#include "sim/replay.h"
#include "sim/replay_drive.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr float hud_alpha = 0.25f;   // gauges and the engine picture
constexpr float max_range = 10000.0f;   // radius of the neighbourhood plan (m)
constexpr int HUD_FONT = FONT_MONO6;
constexpr float CELL = 6.0f;       // a character of the HUD font
constexpr float FUEL_X = 285.0f;   // the first fuel gauge


// Thrusters and trios only: direction codes 14 and 15 are the main engines.
bool is_pictured_thruster(int e)
{
    return veh[0].engn_type[e] != ENGN_NONE && veh[0].engn_dir[e] >= 0 && veh[0].engn_dir[e] <= DIR_LAST_THRUSTER;
}

}  // namespace

// [SECTION] frame and helpers -------------------------------------------------

hud_frame_struct hud;

// HUD text lies straight on the scene: on bright rock or the lit planet the
// green and white letters vanish. A dark copy one unit lower right keeps every
// letter readable without changing its colour.
void HUD_string(int color, float x, float y, const char* text)
{
    OGL_string(COL_SHADOW, x + 1.0f, y - 1.0f, text, 9999, HUD_FONT);
    OGL_string(color, x, y, text, 9999, HUD_FONT);
}

void HUD_number(int color, float x, float y, float value, int dig, int dec)
{
    OGL_number(COL_SHADOW, x + 1.0f, y - 1.0f, value, dig, dec, HUD_FONT);
    OGL_number(color, x, y, value, dig, dec, HUD_FONT);
}

const char* HUD_torp_range_label(float dist, float torp_range, bool torp_selected)
{
    // A torpedo that bursts this close takes the shooter with it: a warning
    // for a pilot with the tube selected. With a laser in hand a ship this
    // close is no danger of the player's own making, and a red word over a
    // peaceful ship would only alarm.
    if (dist < blast_rad[BLAST_TORP]) return torp_selected ? "  DANGER CLOSE" : nullptr;
    if (dist < torp_range) return "  IN TORP RANGE";
    return nullptr;
}

hud_torp_layout HUD_torp_layout()
{
    // Label, number and unit side by side, the unit ending inside the frame.
    hud_torp_layout l;
    l.label_x = hud.HUD_x2 - HUD_HURT_THICK - 128.0f;   // clear of a hit's red edge
    l.number_x = l.label_x + 66.0f;   // one blank cell after "torp dis ="
    l.unit_x = l.number_x + 36.0f;    // after five digit cells and a gap
    l.right = l.unit_x + 18.0f;       // "sec"
    return l;
}

// The frame hugs the drawable extent. On a screen wider or taller than the
// logical 1024 x 768 the extent reaches past it (x_off, y_off), and the
// centre of the 3-D view sits at the centre of that extent, which is where
// the markers must be measured from.
// The frame stands the same 10 pixels inside the screen's edge at any scale.
void HUD_set_frame()
{
    const float inset = HUD_EDGE_PX / (mnw.xy_scale > 0.0f ? mnw.xy_scale : 1.0f);
    hud.HUD_x1 = mnw.x1_pix + inset;
    hud.HUD_y1 = mnw.y1_pix + inset;
    hud.HUD_x2 = mnw.x2_pix - inset;
    hud.HUD_y2 = mnw.y2_pix - inset;
    hud.HUD_del_x = hud.HUD_x2 - hud.HUD_x1;
    hud.HUD_del_y = hud.HUD_y2 - hud.HUD_y1;
    hud.HUD_ctr_x = (mnw.x1_pix + mnw.x2_pix) * 0.5f;
    hud.HUD_ctr_y = (mnw.y1_pix + mnw.y2_pix) * 0.5f;
    HUD_layout_clear();
}

// Markers go where the scene draws what they mark: the scene's own camera,
// frustum and viewport, at any screen shape, field of view and zoom.
hud_marker HUD_marker_at(const scene_camera& cam, const float* xyz, float w)
{
    const view_point v = VIEW_project(cam, xyz, w);
    hud_marker m;
    if (v.in_front) {
        m.x = fltlim(v.x, hud.HUD_x1 + 10.0f, hud.HUD_x2 - 10.0f);
        m.y = fltlim(v.y, hud.HUD_y1 + 10.0f, hud.HUD_y2 - 10.0f);
        m.inside = flt_box(m.x, m.y, hud.HUD_x1 + 11.0f, hud.HUD_y1 + 11.0f, hud.HUD_x2 - 11.0f, hud.HUD_y2 - 11.0f);
    } else {
        // Behind the eye: on the edge the way to turn (dead astern: up).
        const bool astern = v.dx == 0.0f && v.dy == 0.0f;
        HUD_edge_point(astern ? 0.0f : v.dx, astern ? 1.0f : v.dy, 10.0f, &m.x, &m.y);
        m.inside = false;
    }
    return m;
}

hud_marker HUD_marker_at(const float* xyz, float w)
{
    scene_camera cam;
    VIEW_scene_camera(&cam);
    return HUD_marker_at(cam, xyz, w);
}

hud_marker HUD_marker(float beta, float alpha)
{
    // Back from the bearings (atan2(-x, -z) and atan2(-y, -z) in ship 0's
    // axes) to a direction, then into the world for the camera.
    const float b = fltlim(beta, -179.999f, 179.999f), a = fltlim(alpha, -179.999f, 179.999f);
    const bool ahead = std::fabs(b) <= 90.0f;
    const float k = ahead ? 1.0f : -1.0f;
    // tan of the angle, kept finite at a right angle (tan(180 - x) = -tan x).
    auto slope = [](float deg) {
        const float folded = std::fabs(deg) <= 90.0f ? deg : (deg > 0.0f ? 180.0f - deg : -180.0f - deg);
        const float t = std::tan(fltlim(folded, -89.99f, 89.99f) * D2R);
        return std::fabs(deg) <= 90.0f ? t : -t;
    };
    const float tb = slope(b), ta = slope(a);
    float d[3];
    veh_to_wrl(-k * tb, -k * ta, -k, &d[0], &d[1], &d[2], 0);
    return HUD_marker_at(d, 0.0f);
}

// Points far ahead (negative z) shrink and rise, those behind grow and sink.
float iso_x(float x, float z)
{
    const float s = 1.0f + z / 20000.0f;
    return 512.0f + 0.015f * s * x;
}

float iso_y(float y, float z)
{
    const float s = 1.0f + z / 20000.0f;
    return hud.HUD_y1 + 120.0f + 0.015f * (y * s - 0.5f * z);
}

void plot_iso_line(int color, float alpha, float x1, float y1, float z1, float x2, float y2, float z2)
{
    OGL_line(color, alpha, iso_x(x1, z1), iso_y(y1, z1), iso_x(x2, z2), iso_y(y2, z2));
}

void plot_iso_rect(int color, float alpha, float x, float y, float z)
{
    OGL_fillrect(color, alpha, iso_x(x, z) - 2.0f, iso_y(y, z) - 2.0f, 4.0f, 4.0f);
}

// [SECTION] the engine picture's scale -----------------------------------------------

void HUD_thrust_range()
{
    float minz = -1.0f, maxz = 1.0f;
    for (int e = 0; e < MAX_ENGINES; e++) {
        if (!is_pictured_thruster(e)) continue;
        minz = std::fmin(minz, veh[0].engn_xyz[e][2]);
        maxz = std::fmax(maxz, veh[0].engn_xyz[e][2]);
    }
    hud.plot_thrust_zref = (minz + maxz) * 0.5f;
    hud.plot_thrust_scale = 1.0f / (maxz - minz);
}

// [SECTION] 3-D outlines --------------------------------------------------------

namespace {

// The scene's camera, so the outlines sit exactly on the hoops and targets.
void camera_transform()
{
    scene_rotations();
    glTranslatef(-ren.view_xyz[0], -ren.view_xyz[1], -ren.view_xyz[2]);
}

void outline_rect(float dx, float dy, float z)
{
    glBegin(GL_LINE_LOOP);
    glVertex3f(-dx, -dy, z);
    glVertex3f(dx, -dy, z);
    glVertex3f(dx, dy, z);
    glVertex3f(-dx, dy, z);
    glEnd();
}

void plot_outlines()
{
    OGL_viewport(3, mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix,
                 mnw.y2_pix, near_clip, far_clip, ren.zoom_act);
    camera_transform();
    OGL_scissors(hud.HUD_x1, hud.HUD_y1, hud.HUD_del_x, hud.HUD_del_y);
    OGL_setstate(ST_2D_BLEND);
    // A region may hold thousands of hoops; those off screen cost nothing.
    view_volume vv;
    VIEW_volume_now(&vv);

    for (int g = 0; g < reg.num_objs && g < MAX_OBJS; g++) {
        const obj_struct& o = obj[g];
        if (o.type != OBJ_HOOP && o.type != OBJ_TARGET) continue;
        const float reach = pythag(o.dxyz[0], o.dxyz[1], o.type == OBJ_HOOP ? 0.0f : o.dxyz[2]);
        if (!VIEW_sphere_visible(vv, o.xyz, reach)) continue;
        glPushMatrix();
        glTranslatef(o.xyz[0], o.xyz[1], o.xyz[2]);
        glRotatef(-o.psi, 0.0f, 1.0f, 0.0f);
        glRotatef(o.the, 1.0f, 0.0f, 0.0f);
        glRotatef(-o.phi, 0.0f, 0.0f, 1.0f);
        if (o.type == OBJ_HOOP) {
            OGL_setcolorRGBA(0.0f, 1.0f, 0.0f, 0.5f, 0);
            outline_rect(o.dxyz[0], o.dxyz[1], 0.0f);
        } else {
            OGL_setcolorRGBA(1.0f, 0.0f, 0.0f, 1.0f, 0);
            outline_rect(o.dxyz[0], o.dxyz[1], o.dxyz[2]);
            outline_rect(o.dxyz[0], o.dxyz[1], -o.dxyz[2]);
            glBegin(GL_LINES);
            for (int c = 0; c < 4; c++) {
                const float x = (c == 0 || c == 3) ? -o.dxyz[0] : o.dxyz[0];
                const float y = c < 2 ? -o.dxyz[1] : o.dxyz[1];
                glVertex3f(x, y, o.dxyz[2]);
                glVertex3f(x, y, -o.dxyz[2]);
            }
            glEnd();
        }
        glPopMatrix();
    }

    if (!ren.view_is_external) OGL_rain();
    OGL_scissors_end();
}

// [SECTION] markers and readout boxes ---------------------------------------------

void marker_frame(const hud_marker& m, int color)
{
    OGL_framerect(color, 0.6f, m.x - 5.0f, m.y - 5.0f, 10.0f, 10.0f);
}

// Throttle that stops the ship at the target with the engines whose
// fore-aft use points one way (reverse: +z use, forward: -z use).
}  // namespace

float HUD_braking_throttle(bool reverse)
{
    float thrust = 0.0f;
    for (int e = 0; e < MAX_ENGINES; e++) {
        if (veh[0].engn_type[e] == ENGN_NONE) continue;
        const float use = veh[0].engn_diruse[e][2];
        if (reverse ? use > 0.5f : use < -0.5f) thrust += veh[0].engn_thrust[e];
    }
    const float v = flt[0].vxyz_spa[2];
    const float decel = v * v / (2.0f * std::fmax(0.01f, flt[0].targ_dist));
    return decel * veh[0].total_mass_now / std::fmax(0.01f, thrust);
}

namespace {

// The speed under (or beside) its marker, in a shaded box: where it is clear
// of what the display has already placed.
void plot_speed_box(const hud_marker& m, int col, float speed)
{
    const float w = 13.0f * CELL + 4.0f, h = 14.0f;   // "v=        m/s"
    // Under the marker, where it always was; else over it, right, left;
    // else the same a little further off.
    hud_rect cand[4 * 4];
    int n = 0;
    for (float extra : {0.0f, 12.0f, 24.0f, 40.0f}) {
        cand[n++] = hud_rect{m.x - 32.0f, m.y - 21.0f - extra, w, h};
        cand[n++] = hud_rect{m.x - 32.0f, m.y + 7.0f + extra, w, h};
        cand[n++] = hud_rect{m.x + 8.0f + extra, m.y - h * 0.5f, w, h};
        cand[n++] = hud_rect{m.x - 8.0f - w - extra, m.y - h * 0.5f, w, h};
    }
    const hud_rect r = cand[HUD_pick(cand, n)];
    HUD_take(r);
    OGL_grayrect(r.x, r.y, r.x + r.dx, r.y + r.dy, hud_alpha);
    HUD_string(col, r.x + 2.0f, r.y + 3.0f, "v=        m/s");
    HUD_number(col, r.x + 14.0f, r.y + 3.0f, speed, 5, 0);
}

void plot_markers()
{
    const flt_struct& f = flt[0];
    scene_camera cam;
    VIEW_scene_camera(&cam);
    const float vel[3] = {f.vx, f.vy, f.vz}, back[3] = {-f.vx, -f.vy, -f.vz};
    const hud_marker pro = HUD_marker_at(cam, vel, 0.0f);
    const hud_marker retro = HUD_marker_at(cam, back, 0.0f);
    // The target where it is this frame, not where the last flight step saw it.
    float targ[3] = {0.0f, 0.0f, 0.0f};
    const bool have_targ = HUD_target_xyz(targ);
    // The point behind: opposite the target as the eye sees it.
    const float away[3] = {ren.view_xyz[0] - targ[0], ren.view_xyz[1] - targ[1], ren.view_xyz[2] - targ[2]};
    const hud_marker tfwd = HUD_marker_at(cam, targ, 1.0f);
    const hud_marker trev = HUD_marker_at(cam, away, 0.0f);
    const bool moving = f.V_msc > 1.0f;
    // The beam would cut the target now: the marker says so.
    const bool on_target = have_targ && tfwd.inside && laser_on_target(0);

    if (moving) {
        marker_frame(pro, COL_GREEN);
        marker_frame(retro, COL_LIGHT_RED);
    }
    // One sign for each: the yellow square where the target is on the
    // screen (the edge arrow when it is not), the orange square where the
    // point straight opposite it is on the screen (the target is then
    // behind you). Pinned to the edge they would only repeat the arrow.
    if (have_targ) {
        if (on_target) {
            OGL_framerect(COL_PULSE_RED, 1.0f, tfwd.x - 7.0f, tfwd.y - 7.0f, 14.0f, 14.0f);
            OGL_framerect(COL_PULSE_RED, 1.0f, tfwd.x - 8.0f, tfwd.y - 8.0f, 16.0f, 16.0f);
        } else if (tfwd.inside) {
            marker_frame(tfwd, COL_YELLOW);
        }
        if (trev.inside) marker_frame(trev, COL_ORANGE);
    }
    // The markers themselves stay uncovered.
    for (const hud_marker* m : {&pro, &retro, &tfwd, &trev})
        if (m->inside) HUD_take(hud_rect{m->x - 6.0f, m->y - 6.0f, 12.0f, 12.0f});

    if (moving && (pro.inside || retro.inside))
        plot_speed_box(pro.inside ? pro : retro, pro.inside ? COL_GREEN : COL_LIGHT_RED, f.V_msc);

    // The arrow for a target off the screen, and the target box with the
    // yellow sign: beside the square, or beside the arrow.
    hud_arrow arrow;
    const bool off_screen = have_targ && !tfwd.inside && HUD_target_arrow(&arrow);
    if (off_screen) plot_HUD_arrow(arrow, !set.show_targ_info);
    hud_rect box{0.0f, 0.0f, 0.0f, 0.0f};
    if (have_targ && set.show_targ_info && (tfwd.inside || off_screen)) {
        const hud_marker m = tfwd.inside ? tfwd : hud_marker{arrow.base_x, arrow.base_y, false};
        box = plot_HUD_target_box(m, COL_YELLOW);
    }
    if (on_target) {
        // Beside the marker, on the side away from the box first.
        const float w = 9.0f * CELL + 2.0f, h = 12.0f;
        const hud_rect right{tfwd.x + 12.0f, tfwd.y - 6.0f, w, h}, left{tfwd.x - 12.0f - w, tfwd.y - 6.0f, w, h};
        const bool box_right = box.dx > 0.0f && box.x > tfwd.x;
        const hud_rect cand[4] = {box_right ? left : right, box_right ? right : left,
                                  {tfwd.x - w * 0.5f, tfwd.y - 12.0f - h, w, h}, {tfwd.x - w * 0.5f, tfwd.y + 12.0f, w, h}};
        const hud_rect r = cand[HUD_pick(cand, 4)];
        HUD_take(r);
        HUD_string(COL_PULSE_RED, r.x + 1.0f, r.y + 3.0f, "ON TARGET");
    }
}

}  // namespace

bool HUD_target_xyz(float* xyz)
{
    if (!target_exists(0)) return false;
    const flt_struct& f = flt[0];
    if (f.targ_type == 1) {
        const flt_struct& t = flt[f.targ_index];
        xyz[0] = t.x, xyz[1] = t.y, xyz[2] = t.z;
    } else {
        const obj_struct& o = obj[f.targ_index];
        xyz[0] = o.xyz[0], xyz[1] = o.xyz[1], xyz[2] = o.xyz[2];
    }
    return true;
}

// [SECTION] neighbourhood plan ---------------------------------------------------

void HUD_plan_point(int s, float* x, float* y, float* z)
{
    wrl_to_veh(flt[s].x - flt[0].x, flt[s].y - flt[0].y, flt[s].z - flt[0].z, x, y, z, 0);
    const float d = pythag(*x, *y, *z);
    if (d > max_range) {
        const float k = max_range / d;
        *x *= k;
        *y *= k;
        *z *= k;
    }
}

namespace {

void plot_plan()
{
    for (int i = -10; i <= 10; i++) {
        const float k = 1000.0f * (float)i;
        plot_iso_line(COL_PLAIN, 0.15f, k, 0.0f, -max_range, k, 0.0f, max_range);
        plot_iso_line(COL_PLAIN, 0.15f, -max_range, 0.0f, k, max_range, 0.0f, k);
    }
    for (int s = 0; s < set.num_ships && s < MAX_SHIPS; s++) {
        if (!flt[s].in_play) continue;
        float x, y, z;
        HUD_plan_point(s, &x, &y, &z);
        plot_iso_line(COL_PLAIN, 0.5f, x, 0.0f, z - 1000.0f, x, 0.0f, z + 1000.0f);
        plot_iso_line(COL_PLAIN, 0.5f, x - 1000.0f, 0.0f, z, x + 1000.0f, 0.0f, z);
        plot_iso_line(COL_PLAIN, 0.5f, x, 0.0f, z, x, y, z);
        plot_iso_rect(COL_YELLOW, 0.5f, x, y, z);
    }
}

}  // namespace

// [SECTION] engine picture --------------------------------------------------------

void plot_HUD_thruster(int dir, int e, float rat)
{
    const float k = hud.plot_thrust_scale;
    const float xo = 100.0f * k * veh[0].engn_xyz[e][0];
    const float X = 512.0f + xo;
    const float Y = hud.HUD_y2 - 75.0f + 100.0f * k * veh[0].engn_xyz[e][1] -
                    50.0f * k * (veh[0].engn_xyz[e][2] - hud.plot_thrust_zref);

    float ang = 0.0f;   // clockwise, degrees
    switch (dir) {
    case 10: ang = 90.0f; break;
    case 11: ang = -90.0f; break;
    case 12: ang = 0.0f; break;
    case 13: ang = 180.0f; break;
    case 14: ang = xo < 0.0f ? 120.0f : (xo == 0.0f ? 90.0f : 60.0f); break;
    case 15: ang = xo < 0.0f ? -60.0f : (xo == 0.0f ? -90.0f : -120.0f); break;
    default: break;
    }
    const float c = std::cos(ang * D2R), s = std::sin(ang * D2R);
    auto corner = [&](float px, float py, float scale, float* ox, float* oy) {
        px *= scale;
        py *= scale;
        *ox = X + mnw.win_x + px * c + py * s;
        *oy = Y + mnw.win_y - px * s + py * c;
    };

    const bool failed = flt[0].sys_failed[e] != 0;
    const float fill = failed ? 1.0f : fltlim(rat, 0.0f, 1.0f);
    float ax, ay, bx, by;
    // The picture's alpha only means something blended; drawn opaque it was
    // the loudest thing on the display.
    OGL_setstate(ST_2D_BLEND);
    if (fill > 0.0f) {
        OGL_setcolorINDEX(failed ? COL_LIGHT_RED : COL_GREEN, failed ? 1.0f : hud_alpha);
        corner(20.0f, 5.0f, fill, &ax, &ay);
        corner(20.0f, -5.0f, fill, &bx, &by);
        glBegin(GL_TRIANGLES);
        glVertex2f(X + mnw.win_x, Y + mnw.win_y);
        glVertex2f(ax, ay);
        glVertex2f(bx, by);
        glEnd();
    }
    OGL_setcolorINDEX(COL_PLAIN, hud_alpha);
    corner(20.0f, 5.0f, 1.0f, &ax, &ay);
    corner(20.0f, -5.0f, 1.0f, &bx, &by);
    glBegin(GL_LINE_LOOP);
    glVertex2f(X + mnw.win_x, Y + mnw.win_y);
    glVertex2f(ax, ay);
    glVertex2f(bx, by);
    glEnd();
}

namespace {

void plot_engine_picture()
{
    HUD_thrust_range();
    const float k = hud.plot_thrust_scale;
    float x1 = 1e9f, x2 = -1e9f, y1 = 1e9f, y2 = -1e9f;
    for (int e = 0; e < MAX_ENGINES; e++) {
        if (!is_pictured_thruster(e)) continue;
        // Its triangles reach 20 units round each engine's point.
        const float X = 512.0f + 100.0f * k * veh[0].engn_xyz[e][0];
        const float Y = hud.HUD_y2 - 75.0f + 100.0f * k * veh[0].engn_xyz[e][1] -
                        50.0f * k * (veh[0].engn_xyz[e][2] - hud.plot_thrust_zref);
        x1 = std::fmin(x1, X - 21.0f), x2 = std::fmax(x2, X + 21.0f);
        y1 = std::fmin(y1, Y - 21.0f), y2 = std::fmax(y2, Y + 21.0f);
        const float max_t = veh[0].engn_thrust[e];
        for (int axis = 0; axis < 3; axis++) {
            const float use = veh[0].engn_diruse[e][axis];
            if (std::fabs(use) <= 0.5f) continue;
            const float rat = max_t > 0.0f ? std::fabs(flt[0].engn_thrust[e][axis]) / max_t : 0.0f;
            static const int dir_neg[3] = {12, 11, 14};
            static const int dir_pos[3] = {13, 10, 15};
            plot_HUD_thruster(use < 0.0f ? dir_neg[axis] : dir_pos[axis], e, rat);
        }
    }
    if (x2 > x1) HUD_take(hud_rect{x1, y1, x2 - x1, y2 - y1});
}

// [SECTION] gauges, lists, G-meter, flight readouts ----------------------------------

void plot_gauges()
{
    const float x1 = hud.HUD_x1 + 5.0f;
    const float x2 = hud.HUD_x2 - 113.0f;
    const float y = hud.HUD_y1 + 5.0f;
    const flt_struct& f = flt[0];

    // Fuel
    for (int t = 0; t < MAX_TANKS; t++) {
        if (veh[0].fuel_type[t] == ENGN_NONE) continue;
        const float full = veh[0].fuel_mass_max[t];
        const float rat = full > 0.0f ? fltlim(veh[0].fuel_mass_now[t] / full, 0.0f, 1.0f) : 0.0f;
        const float x = FUEL_X + 15.0f * (float)t;
        if (rat > 0.0f) OGL_fillrect(COL_GREEN, hud_alpha, x, y, 10.0f, 35.0f * rat);
        OGL_framerect(COL_PLAIN, hud_alpha, x, y, 10.0f, 35.0f);
        HUD_take(hud_rect{x - 1.0f, y - 1.0f, 12.0f, 37.0f});
    }

    // Weapons
    int lowest_w = -1;
    for (int w = 0; w < MAX_WEAPONS; w++) {
        if (veh[0].wpn_type[w] == WPN_NONE) continue;
        const char* name = veh[0].wpn_type[w] == WPN_LASER ? " LASER " : (veh[0].wpn_type[w] == WPN_TORP ? "TORPEDO" : "       ");
        HUD_string(COL_GREEN, x2 + 30.0f, y + 550.0f - 10.0f * (float)w, name);
        if (w == f.weapon_sel) OGL_framerect(COL_GREEN, 1.0f, x2 + 25.0f, y + 548.0f - 10.0f * (float)w, 52.0f, 10.0f);
        lowest_w = w;
    }
    HUD_string(COL_GREEN, x2 + 30.0f, y + 560.0f, "TORPEDOS:");
    HUD_number(COL_GREEN, x2 + 90.0f, y + 560.0f, (float)f.torp_num, 2, 0);
    {
        const float bottom = y + 547.0f - 10.0f * (float)std::max(lowest_w, 0);
        HUD_take(hud_rect{x2 + 24.0f, bottom, 80.0f, y + 571.0f - bottom});
    }

    // The torpedo in flight
    for (int t = 0; t < MAX_TORPS; t++) {
        if (f.torp_mode[t] != TORP_RUNNING && f.torp_mode[t] != TORP_CLOSING) continue;
        const float dis = pythag(f.torp_targ_dxyz[t][0], f.torp_targ_dxyz[t][1], f.torp_targ_dxyz[t][2]);
        const hud_torp_layout l = HUD_torp_layout();
        HUD_string(COL_GREEN, l.label_x, y + 10.0f, "torp dis =");
        HUD_number(COL_GREEN, l.number_x, y + 10.0f, dis, 5, 0);
        HUD_string(COL_GREEN, l.unit_x, y + 10.0f, "m");
        HUD_string(COL_GREEN, l.label_x, y, "torp time=");
        HUD_number(COL_GREEN, l.number_x, y, f.torp_dur[t], 5, 2);
        HUD_string(COL_GREEN, l.unit_x, y, "sec");
        HUD_take(hud_rect{l.label_x - 2.0f, y - 3.0f, l.right - l.label_x + 4.0f, 23.0f});
        break;
    }

    // G-meter
    const float G = con.g > 0.0f ? pythag(f.axyz_wrl[0], f.axyz_wrl[1], f.axyz_wrl[2]) / con.g : 0.0f;
    OGL_assigncolor(COL_GMETER, fltlim(G / 10.0f, 0.0f, 1.0f), fltlim(1.0f - G / 10.0f, 0.0f, 1.0f), 0.0f);
    const float bar = fltlim(50.0f * G, 0.0f, 500.0f);
    if (bar > 0.0f) OGL_fillrect(COL_GMETER, hud_alpha, x1, y + 100.0f, 20.0f, bar);
    OGL_framerect(COL_PLAIN, hud_alpha, x1, y + 100.0f, 20.0f, 500.0f);
    HUD_number(COL_GMETER, x1 + 2.0f, y + 100.0f + bar + 2.0f, G, 3, 1);
    for (int n = 0; n <= 10; n++) {
        const float ny = y + 100.0f + 50.0f * (float)n - 3.0f;
        HUD_number(COL_PLAIN, x1 + 25.0f, ny, (float)n, 2, 0);
        HUD_string(COL_PLAIN, x1 + 37.0f, ny, "G");
    }
    HUD_take(hud_rect{x1 - 2.0f, y + 94.0f, 48.0f, 520.0f});

    // Flight readouts
    const float xn = x1 + 78.0f;
    HUD_string(COL_GREEN, x1, y + 70.0f, "LIGHT-RATIO:            (v/c)");
    HUD_number(COL_GREEN, xn, y + 70.0f, f.c_rat, 6, 5);
    HUD_string(COL_GREEN, x1, y + 60.0f, " MASS-RATIO:            (rel)");
    HUD_number(COL_GREEN, xn, y + 60.0f, f.mass_rat, 6, 5);
    if (reg.planet_here) {
        HUD_string(COL_GREEN, x1, y + 50.0f, "   ALTITUDE:             m");
        HUD_number(COL_GREEN, xn, y + 50.0f, f.altitude, 6, 0);
        HUD_string(COL_GREEN, x1, y + 40.0f, " VERTICAL V:            m/s");
        HUD_number(COL_GREEN, xn, y + 40.0f, f.vert_v, 5, 0);
        HUD_string(COL_GREEN, x1, y + 30.0f, "  ORBITAL V:            m/s");
        HUD_number(COL_GREEN, xn, y + 30.0f, f.orbital_v, 5, 0);
    }
    const veh_struct& v = veh[0];
    if (v.P_con > 0.0f || v.Q_con > 0.0f || v.R_con > 0.0f || v.vx_con > 0.0f || v.vy_con > 0.0f ||
        v.vz_con > 0.0f)
        HUD_string(COL_GREEN, x1, y + 20.0f, f.stab_aug_on ? "ARTIFICIAL STABILITY ON" : "ARTIFICIAL STABILITY OFF!");
    // The setting the keys or the stick made, then what the engines get
    // once the speed hold has had its say: the two differ, and a pilot who
    // pressed 5 must not read 0.62 as the throttle.
    HUD_string(COL_GREEN, x1, y + 10.0f, "   THROTTLE:");
    HUD_number(COL_GREEN, xn, y + 10.0f, f.YK_thro, 3, 2);
    if (f.in_reverse) HUD_string(COL_GREEN, x1 + 96.0f, y + 10.0f, "(REVERSE)");
    HUD_string(COL_GREEN, x1, y, "    ENGINES:");
    HUD_number(COL_GREEN, xn, y, f.FC_thro, 3, 2);
    HUD_take(hud_rect{x1 - 2.0f, y - 3.0f, 30.0f * CELL + 4.0f, 84.0f});
}

// What lies over the display and is drawn after it: the key list, the
// pause sign, the replay banner. The readouts placed this frame keep out.
void take_overlays()
{
    if (mnw.keylist_up) {
        const key_help_box b = key_help_rect();
        HUD_take(hud_rect{b.x, b.y, b.dx, b.dy});
    }
    if (mnw.paused) HUD_take(hud_rect{VIEW_cntr_x_now() - 46.0f, mnw.y2_pix - 238.0f, 92.0f, 24.0f});
    if (REPLAY_is_playing()) HUD_take(HUD_replay_rect());
}

}  // namespace

// [SECTION] plot_HUD --------------------------------------------------------------

void plot_HUD()
{
    HUD_set_frame();

    plot_outlines();

    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    OGL_framerect(COL_WHITE, 0.25f, hud.HUD_x1, hud.HUD_y1, hud.HUD_del_x, hud.HUD_del_y);
    OGL_scissors(hud.HUD_x1, hud.HUD_y1, hud.HUD_del_x, hud.HUD_del_y);

    // The instruments that keep their places first; then what moves with
    // the markers, each into room the others left; the failure list last.
    take_overlays();
    plot_plan();
    plot_engine_picture();
    plot_gauges();
    plot_HUD_fixed_fight();
    plot_markers();
    plot_HUD_failures(nullptr, 0);
    plot_HUD_fight();

    OGL_scissors_end();
    OGL_line(COL_PLAIN, 0.5f, hud.HUD_ctr_x - 10.0f, hud.HUD_ctr_y, hud.HUD_ctr_x + 10.0f, hud.HUD_ctr_y);
    OGL_line(COL_PLAIN, 0.5f, hud.HUD_ctr_x, hud.HUD_ctr_y - 10.0f, hud.HUD_ctr_x, hud.HUD_ctr_y + 10.0f);
}

// [SECTION] the replay banner -------------------------------------------------------

const char* HUD_replay_speed_text(float speed, char* buf, int len)
{
    if (speed == 0.0f) return "stopped";
    const float a = std::fabs(speed);
    const char* sign = speed < 0.0f ? "-" : "";
    // The slow speeds are quarters: a fraction reads better than 0.25.
    if (a < 1.0f && std::fabs(1.0f / a - std::round(1.0f / a)) < 1e-3f)
        std::snprintf(buf, (size_t)len, "%s1/%dx", sign, (int)std::lround(1.0f / a));
    else
        std::snprintf(buf, (size_t)len, "%s%gx", sign, (double)a);
    return buf;
}

// Upper left, between the G-meter and the engine picture: the one part of
// the top that no instrument uses.
hud_rect HUD_replay_rect()
{
    const float x = mnw.x1_pix + 0.28f * (mnw.x2_pix - mnw.x1_pix), y = mnw.y2_pix - 40.0f;
    const float half = 6.0f * (float)std::strlen("  999.9 s of 999.9 s   -1/4x") * 0.5f + 12.0f;
    return hud_rect{x - half, y - 22.0f, 2.0f * half, 38.0f};
}

// Over the whole window and in every view, so that no picture of a replay
// passes for live flight.
void HUD_plot_replay()
{
    if (!REPLAY_is_playing()) return;
    char speed[24], line[96];
    const char* sp = HUD_replay_speed_text(REPLAY_speed(), speed, (int)sizeof speed);
    std::snprintf(line, sizeof line, "%6.1f s of %.1f s   %s", REPLAY_time(), REPLAY_length(), sp);
    // Upper left, between the G-meter and the engine picture: the one part
    // of the top that no instrument uses.
    const float x = mnw.x1_pix + 0.28f * (mnw.x2_pix - mnw.x1_pix), y = mnw.y2_pix - 40.0f;
    const float half = 6.0f * (float)std::strlen(line) * 0.5f + 12.0f;
    OGL_grayrect(x - half, y - 22.0f, x + half, y + 16.0f, 0.5f);
    OGL_string(COL_SHADOW, x - 29.0f, y - 1.0f, "REPLAY", 9999.0f, FONT_MONO10);
    OGL_string(COL_YELLOW, x - 30.0f, y, "REPLAY", 9999.0f, FONT_MONO10);
    const float lx = x - 6.0f * (float)std::strlen(line) * 0.5f;
    OGL_string(COL_SHADOW, lx + 1.0f, y - 17.0f, line, 9999.0f, FONT_MONO6);
    OGL_string(COL_YELLOW, lx, y - 16.0f, line, 9999.0f, FONT_MONO6);
}
