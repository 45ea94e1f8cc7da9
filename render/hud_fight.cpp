// hud_fight.cpp -- the HUD's fight readouts: target box and edge arrow, hit
// marks, the hit-from flash, torpedo news, hull bars, aiming state, failures
//
// [SECTION] placement helpers
// [SECTION] target box
// [SECTION] arrow, marks and messages
// [SECTION] failure list
#include "render/hud.h"

#include "core/hl_mnw.h"
#include "core/hl_types.h"
#include "core/hl_util.h"
#include "render/hl_graph.h"
#include "render/hl_palette.h"
#include "sim/fight.h"
#include "sim/frames.h"
#include "sim/trajectory.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr float CHAR_W = 6.0f;        // a cell of the HUD font
constexpr float BOX_GAP = 14.0f;      // marker centre to the box: clear of its 10 x 10 frame
constexpr float GMETER_CLEAR = 60.0f; // the G-meter and its scale along the left edge
constexpr float EDGE_INSET = 10.0f;   // where pinned markers and the arrow sit
constexpr float BOX_W = 312.0f;
constexpr float BOX_LINE = 10.0f;

float text_w(const char* s) { return CHAR_W * (float)std::strlen(s); }

float since(float t) { return mnw.REAL_time - t; }

bool targ_is_ship() { return flt[0].targ_type == 1; }

} // namespace

// [SECTION] placement helpers -------------------------------------------------------

bool HUD_rects_overlap(const hud_rect& a, const hud_rect& b)
{
    return a.x < b.x + b.dx && b.x < a.x + a.dx && a.y < b.y + b.dy && b.y < a.y + a.dy;
}

bool HUD_edge_point(float dx, float dy, float inset, float* x, float* y)
{
    const float len = pythag(dx, dy);
    if (!(len > 1e-6f)) return false;
    dx /= len;
    dy /= len;
    const float cx = hud.HUD_ctr_x, cy = hud.HUD_ctr_y;
    // The nearest of the frame's sides along the ray.
    float k = 1e30f;
    if (dx > 0.0f) k = std::fmin(k, (hud.HUD_x2 - inset - cx) / dx);
    if (dx < 0.0f) k = std::fmin(k, (hud.HUD_x1 + inset - cx) / dx);
    if (dy > 0.0f) k = std::fmin(k, (hud.HUD_y2 - inset - cy) / dy);
    if (dy < 0.0f) k = std::fmin(k, (hud.HUD_y1 + inset - cy) / dy);
    k = std::fmax(k, 0.0f);
    *x = cx + dx * k;
    *y = cy + dy * k;
    return true;
}

void HUD_screen_dir(const float* xyz, float* dx, float* dy)
{
    float bx, by, bz;
    wrl_to_veh(xyz[0] - flt[0].x, xyz[1] - flt[0].y, xyz[2] - flt[0].z, &bx, &by, &bz, 0);
    const float d = pythag(bx, by, bz);
    // Within a hair of the nose or the tail there is no side to point to.
    if (!(d > 0.0f) || pythag(bx, by) < 1e-4f * d) {
        *dx = *dy = 0.0f;
        return;
    }
    *dx = bx;
    *dy = by;
}

void HUD_world_bearing(const float* xyz, float* beta, float* alpha)
{
    float bx, by, bz;
    wrl_to_veh(xyz[0] - flt[0].x, xyz[1] - flt[0].y, xyz[2] - flt[0].z, &bx, &by, &bz, 0);
    // As the target bearings: from the point back to the ship.
    *beta = std::atan2(-bx, -bz) * R2D;
    *alpha = std::atan2(-by, -bz) * R2D;
}

hud_rect HUD_target_box(float mx, float my, float w, float h)
{
    const float left = hud.HUD_x1 + GMETER_CLEAR, right = hud.HUD_x2 - 4.0f;
    const float bottom = hud.HUD_y1 + 4.0f, top = hud.HUD_y2 - 4.0f;
    hud_rect r;
    r.dx = w;
    r.dy = h;
    // A marker over the G-meter's column still gets its box right of that column.
    const float rx = std::fmax(mx + BOX_GAP, left), lx = std::fmin(mx - BOX_GAP - w, right - w);
    if (rx + w <= right) r.x = rx;
    else if (lx >= left) r.x = lx;
    else r.x = (right - mx > mx - left) ? right - w : left;   // a screen too narrow for either side
    r.y = fltlim(my - h * 0.5f, bottom, top - h);
    return r;
}

hud_rect HUD_failure_list(int lines, float width, const hud_rect* avoid, int n_avoid)
{
    const float h = BOX_LINE * (float)lines;
    const float x_right = hud.HUD_x2 - 4.0f - width;
    const float lowest = hud.HUD_y1 + 30.0f;    // above the torpedo readouts
    const float highest = hud.HUD_y1 + 440.0f;  // below the weapon list
    const float y_home = hud.HUD_y1 + 5.0f + 360.0f - h;   // hangs from where the list always began
    auto clear = [&](const hud_rect& r) {
        if (r.x < hud.HUD_x1 + GMETER_CLEAR || r.x + r.dx > hud.HUD_x2 || r.y < hud.HUD_y1 || r.y + r.dy > hud.HUD_y2)
            return false;
        for (int k = 0; k < n_avoid; k++)
            if (avoid[k].dx > 0.0f && HUD_rects_overlap(r, avoid[k])) return false;
        return true;
    };
    // At the right edge where it always was; else still at the right edge,
    // slid below or above the box in the way; else left of it.
    hud_rect cand[1 + 3 * 3];
    int n = 0;
    cand[n++] = hud_rect{x_right, fltlim(y_home, lowest, highest), width, h};
    for (int k = 0; k < n_avoid && k < 3; k++) {
        const hud_rect& a = avoid[k];
        cand[n++] = hud_rect{x_right, a.y - 6.0f - h, width, h};
        cand[n++] = hud_rect{x_right, std::fmin(a.y + a.dy + 6.0f, highest), width, h};
        cand[n++] = hud_rect{a.x - 6.0f - width, fltlim(y_home, lowest, highest), width, h};
    }
    for (int i = 0; i < n; i++)
        if (cand[i].y >= lowest - 0.01f && clear(cand[i])) return cand[i];
    for (int i = 0; i < n; i++)
        if (clear(cand[i])) return cand[i];
    return cand[0];   // nowhere clear (a list too long for the screen): where it always was
}

const char* HUD_failure_line(int i, char* buf, int dim)
{
    static const char* const label[MAX_SYSTEMS] = {
        "THRUSTER  1", "THRUSTER  2", "THRUSTER  3", "THRUSTER  4", "THRUSTER  5",
        "THRUSTER  6", "THRUSTER  7", "THRUSTER  8", "THRUSTER  9", "THRUSTER 10",
        "ENGINE    1", "ENGINE    2", "ENGINE    3", "ENGINE    4", "ENGINE    5",
        "ENGINE    6", "ENGINE    7", "ENGINE    8", "ENGINE    9", "ENGINE   10",
        "LIFE SUPPORT", "INERTIAL TRACKING", "INERTIAL NAVIGATION", "AUXILIARY POWER UNIT",
        "BATTERY SYSTEM ", "GENERATOR SYSTEM", "ATTITUDE GYROS", "ORBITAL COMPUTER",
        "STANDBY COMPUTER", "RADIO COMMUNICATIONS", "PRIMARY ELEC SYSTEM", "SECONDARY ELEC SYSTEM",
    };
    if (i < 0 || i >= MAX_SYSTEMS) {
        std::snprintf(buf, (size_t)dim, "%s", "");
        return buf;
    }
    const int cause = fight.fail_cause[i];
    const char* why = cause == HIT_LASER ? " (LASER HIT)" : (cause == HIT_TORPEDO ? " (TORPEDO HIT)" : "");
    std::snprintf(buf, (size_t)dim, "%s%s", label[i], why);
    return buf;
}

// [SECTION] target box -----------------------------------------------------------------

namespace {

void braking_line(float x, float y, bool reverse, int color)
{
    const float thro = HUD_braking_throttle(reverse);
    if (thro > 1.0f) {
        HUD_string(color, x, y, reverse ? "REVERSE  ENGINE OVERSHOOT" : "FORWARDS ENGINE OVERSHOOT");
    } else {
        HUD_string(color, x, y, reverse ? "REVERSE  THROTTLE:" : "FORWARDS THROTTLE:");
        HUD_number(color, x + 114.0f, y, thro, 3, 2);
    }
}

int hull_colour(float frac) { return frac <= HULL_LOW ? COL_LIGHT_RED : COL_GREEN; }

// "HULL", the bar and the percentage, from (x, y) upwards 8 units.
void hull_bar(float x, float y, float bar_w, float frac)
{
    const int col = hull_colour(frac);
    HUD_string(col, x, y, "HULL");
    const float bx = x + 30.0f;
    OGL_fillrect(COL_SHADOW, 0.5f, bx, y - 1.0f, bar_w, 9.0f);
    if (frac > 0.0f) OGL_fillrect(col, 0.9f, bx, y - 1.0f, bar_w * frac, 9.0f);
    OGL_framerect(COL_PLAIN, 0.8f, bx, y - 1.0f, bar_w, 9.0f);
    char pct[8];
    std::snprintf(pct, sizeof pct, "%3d%%", (int)std::lround(fltlim(frac, 0.0f, 1.0f) * 100.0f));
    HUD_string(col, bx + bar_w + 6.0f, y, pct);
}

} // namespace

hud_rect plot_HUD_target_box(const hud_marker& m, int col)
{
    const flt_struct& f = flt[0];
    const bool ship = targ_is_ship();
    const float h = ship ? 54.0f : 42.0f;
    const hud_rect r = HUD_target_box(m.x, m.y, BOX_W, h);
    OGL_grayrect(r.x, r.y, r.x + r.dx, r.y + r.dy, 0.25f);
    const float x = r.x + 4.0f, xr = r.x + 156.0f;
    float y = r.y + r.dy - 11.0f;
    if (ship) {
        hull_bar(x, y, 120.0f, hull_fraction(f.targ_index));
        y -= 12.0f;
    }
    HUD_string(col, x, y, "  TORPEDO RANGE:");
    HUD_number(col, x + 102.0f, y, f.best_torp_range, 5, 0);
    braking_line(xr, y, true, col);
    y -= BOX_LINE;
    HUD_string(col, x, y, "TARGET DISTANCE:");
    HUD_number(col, x + 102.0f, y, f.targ_dist, 5, 0);
    braking_line(xr, y, false, col);
    y -= BOX_LINE;
    if (const char* range = HUD_torp_range_label(f.targ_dist, f.best_torp_range))
        HUD_string(f.targ_dist < blast_rad[BLAST_TORP] ? COL_LIGHT_RED : col, x, y, range);
    if (f.targ_dist < f.best_lase_range) HUD_string(col, xr, y, " IN LASER RANGE");
    return r;
}

// [SECTION] arrow, marks and messages ---------------------------------------------------

namespace {

void triangle(int col, float alpha, float ax, float ay, float bx, float by, float cx, float cy)
{
    OGL_setstate(ST_2D_BLEND);
    OGL_setcolorINDEX(col, alpha);
    glBegin(GL_TRIANGLES);
    glVertex2f(ax + mnw.win_x, ay + mnw.win_y);
    glVertex2f(bx + mnw.win_x, by + mnw.win_y);
    glVertex2f(cx + mnw.win_x, cy + mnw.win_y);
    glEnd();
}

// The way to turn to an off-screen target: an arrow at the frame edge, and
// its distance just inside it.
void plot_target_arrow()
{
    const flt_struct& f = flt[0];
    if (!target_exists(0)) return;
    if (HUD_marker(f.targ_fwd_beta, f.targ_fwd_alph).inside) return;
    float t[3] = {f.x + f.targ_dxyz[0], f.y + f.targ_dxyz[1], f.z + f.targ_dxyz[2]};
    float dx, dy, px, py;
    HUD_screen_dir(t, &dx, &dy);
    // Dead astern: any way round will do; up is the shortest to show.
    if (dx == 0.0f && dy == 0.0f) dy = 1.0f;
    if (!HUD_edge_point(dx, dy, EDGE_INSET, &px, &py)) return;
    const float len = pythag(dx, dy);
    const float ux = dx / len, uy = dy / len;
    const float bx = px - 22.0f * ux, by = py - 22.0f * uy;   // base centre
    triangle(COL_YELLOW, 0.9f, px, py, bx - 10.0f * uy, by + 10.0f * ux, bx + 10.0f * uy, by - 10.0f * ux);
    const float cx = px - 44.0f * ux, cy = py - 38.0f * uy;
    char label[32];
    std::snprintf(label, sizeof label, "%.0f m", (double)fltlim(f.targ_dist, 0.0f, 9.9e7f));
    HUD_string(COL_YELLOW, cx - text_w(label) * 0.5f, cy - 3.0f, label);
}

// A laser hit of ours on a ship: a white cross of four strokes round the point.
void plot_laser_hit_mark()
{
    if (since(fight.laser_hit_time) > HUD_HIT_MARK_S || fight.laser_hit_ship < 0) return;
    if (!flt[fight.laser_hit_ship].in_play) return;
    float beta, alpha;
    HUD_world_bearing(fight.laser_hit_xyz, &beta, &alpha);
    // The mark is for what is in front of us.
    if (std::fabs(beta) >= 89.0f || std::fabs(alpha) >= 89.0f) return;
    const hud_marker m = HUD_marker(beta, alpha);
    if (!m.inside) return;
    for (int k = 0; k < 4; k++) {
        const float sx = (k & 1) ? 1.0f : -1.0f, sy = (k & 2) ? 1.0f : -1.0f;
        for (int w = 0; w < 2; w++) {
            OGL_line(COL_SHADOW, 1.0f, m.x + 6.0f * sx + 1.0f, m.y + 6.0f * sy - 1.0f + (float)w, m.x + 15.0f * sx + 1.0f,
                     m.y + 15.0f * sy - 1.0f + (float)w);
            OGL_line(COL_WHITE, 1.0f, m.x + 6.0f * sx, m.y + 6.0f * sy + (float)w, m.x + 15.0f * sx,
                     m.y + 15.0f * sy + (float)w);
        }
    }
}

// A hit on us: the frame edge towards the shooter glows red, fading out.
void plot_hurt_flash()
{
    const float age = since(fight.hurt_time);
    if (age < 0.0f || age > HUD_HURT_FLASH_S) return;
    const float alpha = 0.85f * (1.0f - age / HUD_HURT_FLASH_S);
    float dx, dy, px, py;
    HUD_screen_dir(fight.hurt_from_xyz, &dx, &dy);
    // Our own blast, or a shooter dead ahead or astern: the whole frame.
    if (!HUD_edge_point(dx, dy, 1.0f, &px, &py)) {
        OGL_fillrect(COL_LIGHT_RED, alpha, hud.HUD_x1, hud.HUD_y1, hud.HUD_del_x, 8.0f);
        OGL_fillrect(COL_LIGHT_RED, alpha, hud.HUD_x1, hud.HUD_y2 - 8.0f, hud.HUD_del_x, 8.0f);
        OGL_fillrect(COL_LIGHT_RED, alpha, hud.HUD_x1, hud.HUD_y1, 8.0f, hud.HUD_del_y);
        OGL_fillrect(COL_LIGHT_RED, alpha, hud.HUD_x2 - 8.0f, hud.HUD_y1, 8.0f, hud.HUD_del_y);
        return;
    }
    constexpr float LEN = 200.0f, THICK = 12.0f;
    const bool side = std::fabs(px - hud.HUD_x1) < 2.0f || std::fabs(px - hud.HUD_x2) < 2.0f;
    if (side) {
        const float x = px < hud.HUD_ctr_x ? hud.HUD_x1 : hud.HUD_x2 - THICK;
        const float y = fltlim(py - LEN * 0.5f, hud.HUD_y1, hud.HUD_y2 - LEN);
        OGL_fillrect(COL_LIGHT_RED, alpha, x, y, THICK, LEN);
    } else {
        const float y = py < hud.HUD_ctr_y ? hud.HUD_y1 : hud.HUD_y2 - THICK;
        const float x = fltlim(px - LEN * 0.5f, hud.HUD_x1, hud.HUD_x2 - LEN);
        OGL_fillrect(COL_LIGHT_RED, alpha, x, y, LEN, THICK);
    }
}

void centred(int col, float y, const char* text) { HUD_string(col, hud.HUD_ctr_x - text_w(text) * 0.5f, y, text); }

void plot_messages()
{
    if (fight.torp_ends > 0 && since(fight.torp_end_time) <= HUD_TORP_NEWS_S) {
        const int col = fight.torp_hit ? COL_YELLOW : COL_ORANGE;
        centred(col, hud.HUD_ctr_y + 100.0f, fight.torp_hit ? "TORPEDO HIT" : "TORPEDO MISSED");
        char line[64];
        std::snprintf(line, sizeof line, "BLAST %.0f m FROM TARGET", (double)fltlim(fight.torp_end_dist, 0.0f, 9.9e7f));
        centred(col, hud.HUD_ctr_y + 88.0f, line);
    }
    if (since(fight.no_enemy_time) <= HUD_NO_ENEMY_S) centred(COL_ORANGE, hud.HUD_ctr_y + 70.0f, "NO ENEMY");
}

// Our own hull beside the fuel gauges, aiming state and attitude warning above it.
constexpr float OWN_STATE_Y = 8.0f;        // the hull bar, above the frame's bottom
constexpr float OWN_STATE_LINE_Y = 14.0f;  // the warning line, above the hull bar
constexpr float OWN_STATE_TEXT_H = 8.0f;   // the warning's letters

void plot_own_state()
{
    const float x = hud.HUD_ctr_x - 62.0f, y = hud.HUD_y1 + OWN_STATE_Y;
    hull_bar(x, y, 150.0f, hull_fraction(0));
    float sx = x;
    if (mnw.fine_aim) {
        HUD_string(COL_GREEN, sx, y + OWN_STATE_LINE_Y, "FINE AIM");
        sx += text_w("FINE AIM") + 12.0f;
    }
    if (attitude_control_failed(0)) HUD_string(COL_LIGHT_RED, sx, y + OWN_STATE_LINE_Y, "ATTITUDE CONTROL FAILED");
}

} // namespace

float HUD_own_state_top() { return hud.HUD_y1 + OWN_STATE_Y + OWN_STATE_LINE_Y + OWN_STATE_TEXT_H; }

void plot_HUD_fight()
{
    plot_target_arrow();
    plot_laser_hit_mark();
    plot_hurt_flash();
    plot_messages();
    plot_own_state();
}

// [SECTION] failure list ----------------------------------------------------------------

void plot_HUD_failures(const hud_rect* avoid, int n_avoid)
{
    int lines = 0;
    float width = 0.0f;
    char buf[80];
    for (int i = 0; i < MAX_SYSTEMS; i++) {
        if (!flt[0].sys_failed[i]) continue;
        lines++;
        width = std::fmax(width, text_w(HUD_failure_line(i, buf, sizeof buf)));
    }
    if (lines == 0) return;
    const hud_rect r = HUD_failure_list(lines, width, avoid, n_avoid);
    float y = r.y + r.dy - BOX_LINE + 2.0f;
    for (int i = 0; i < MAX_SYSTEMS; i++) {
        if (!flt[0].sys_failed[i]) continue;
        HUD_string(COL_LIGHT_RED, r.x, y, HUD_failure_line(i, buf, sizeof buf));
        y -= BOX_LINE;
    }
}
