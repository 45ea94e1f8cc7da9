// hud_fight.cpp -- the HUD's fight readouts: target box and edge arrow, hit
// marks, the hit-from flash, torpedo news, hull bars, aiming state, failures
//
// [SECTION] placement helpers
// [SECTION] what the display has taken this frame
// [SECTION] target box
// [SECTION] arrow, marks and messages
// [SECTION] failure list
#include "render/hud.h"

#include "core/hl_mnw.h"
#include "core/hl_types.h"
#include "core/hl_util.h"
#include "render/hl_graph.h"
#include "render/hl_palette.h"
#include "render/view_project.h"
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
constexpr float ARROW_LEN = 22.0f;    // the edge arrow, tip to base
constexpr float ARROW_HALF_W = 10.0f;
constexpr float ARROW_STEP = 6.0f;    // drawn in from the edge this far at a time
constexpr int ARROW_STEPS = 50;

float text_w(const char* s) { return CHAR_W * (float)std::strlen(s); }

float since(float t) { return mnw.REAL_time - t; }

bool targ_is_ship() { return flt[0].targ_type == 1; }

} // namespace

// [SECTION] placement helpers -------------------------------------------------------

bool HUD_rects_overlap(const hud_rect& a, const hud_rect& b)
{
    return a.x < b.x + b.dx && b.x < a.x + a.dx && a.y < b.y + b.dy && b.y < a.y + a.dy;
}

// [SECTION] what the display has taken this frame -------------------------------------

namespace {
constexpr int MAX_TAKEN = 96;
hud_rect taken[MAX_TAKEN];
int n_taken = 0;

float overlap_area(const hud_rect& a, const hud_rect& b)
{
    const float w = std::fmin(a.x + a.dx, b.x + b.dx) - std::fmax(a.x, b.x);
    const float h = std::fmin(a.y + a.dy, b.y + b.dy) - std::fmax(a.y, b.y);
    return (w > 0.0f && h > 0.0f) ? w * h : 0.0f;
}

bool in_frame(const hud_rect& r)
{
    return r.x >= hud.HUD_x1 && r.y >= hud.HUD_y1 && r.x + r.dx <= hud.HUD_x2 && r.y + r.dy <= hud.HUD_y2;
}
} // namespace

void HUD_layout_clear() { n_taken = 0; }

void HUD_take(const hud_rect& r)
{
    if (n_taken < MAX_TAKEN && r.dx > 0.0f && r.dy > 0.0f) taken[n_taken++] = r;
}

float HUD_covered(const hud_rect& r)
{
    float a = 0.0f;
    for (int k = 0; k < n_taken; k++) a += overlap_area(r, taken[k]);
    return a;
}

int HUD_pick(const hud_rect* cand, int n)
{
    int best = -1;
    float best_cover = 0.0f;
    for (int i = 0; i < n; i++) {
        if (!in_frame(cand[i])) continue;
        const float c = HUD_covered(cand[i]);
        if (c <= 0.0f) return i;
        if (best < 0 || c < best_cover) best = i, best_cover = c;
    }
    return best >= 0 ? best : 0;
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

hud_rect HUD_target_box(float mx, float my, float w, float h)
{
    const float left = hud.HUD_x1 + GMETER_CLEAR, right = hud.HUD_x2 - 4.0f;
    const float bottom = hud.HUD_y1 + 4.0f, top = hud.HUD_y2 - 4.0f;
    const float cy = fltlim(my - h * 0.5f, bottom, top - h);
    const float cx = fltlim(mx - w * 0.5f, left, right - w);
    // Beside the marker: right, left, below, above; then the same a line or
    // two further off, for a marker hemmed in by other readouts. A marker
    // over the G-meter's column still gets its box right of that column.
    constexpr int MAX_CAND = 7 * 8;
    hud_rect cand[MAX_CAND];
    int n = 0;
    const float rx = std::fmax(mx + BOX_GAP, left), lx = std::fmin(mx - BOX_GAP - w, right - w);
    for (float extra : {0.0f, 30.0f, 60.0f, 100.0f, 150.0f, 220.0f, 300.0f}) {
        cand[n++] = hud_rect{rx, cy - extra * 0.5f, w, h};
        cand[n++] = hud_rect{lx, cy + extra * 0.5f, w, h};
        cand[n++] = hud_rect{cx, my - BOX_GAP - h - extra, w, h};
        cand[n++] = hud_rect{cx, my + BOX_GAP + extra, w, h};
        cand[n++] = hud_rect{rx, cy + extra * 0.5f, w, h};
        cand[n++] = hud_rect{lx, cy - extra * 0.5f, w, h};
        // Above or below, reaching out to one side of the marker.
        cand[n++] = hud_rect{fltlim(mx - 20.0f, left, right - w), my - BOX_GAP - h - extra, w, h};
        cand[n++] = hud_rect{fltlim(mx - w + 20.0f, left, right - w), my + BOX_GAP + extra, w, h};
    }
    // Never over the marker: while choosing, the marker counts as taken.
    const hud_rect marker{mx - BOX_GAP + 2.0f, my - BOX_GAP + 2.0f, 2.0f * BOX_GAP - 4.0f, 2.0f * BOX_GAP - 4.0f};
    const int keep = n_taken;
    HUD_take(marker);
    const int k = HUD_pick(cand, n);
    n_taken = keep;
    hud_rect r = cand[k];
    if (!in_frame(r) || HUD_rects_overlap(r, marker)) {
        // A screen too narrow for any side.
        r.x = (right - mx > mx - left) ? right - w : left;
        r.y = cy;
    }
    return r;
}

hud_rect HUD_failure_list(int lines, float width, const hud_rect* avoid, int n_avoid)
{
    const float h = BOX_LINE * (float)lines;
    // Clear of the red strip a hit from the right flashes along the edge.
    const float x_right = hud.HUD_x2 - HUD_HURT_THICK - 2.0f - width;
    const float lowest = hud.HUD_y1 + 30.0f;    // above the torpedo readouts
    const float y_home = hud.HUD_y1 + 5.0f + 360.0f - h;   // hangs from where the list always began
    const int keep = n_taken;
    for (int k = 0; k < n_avoid; k++) HUD_take(avoid[k]);
    // At the right edge where it always was; else still at the right edge,
    // slid down or up a line at a time; else further left, the same way.
    constexpr int MAX_CAND = 4 * 160;
    static hud_rect cand[MAX_CAND];
    int n = 0;
    for (int col = 0; col < 4; col++) {
        const float x = x_right - (float)col * 110.0f;
        if (x < hud.HUD_x1 + GMETER_CLEAR) break;
        for (int step = 0; step < 80 && n + 2 <= MAX_CAND; step++) {
            const float dy = BOX_LINE * (float)step;
            if (dy > hud.HUD_del_y) break;
            cand[n++] = hud_rect{x, std::fmax(y_home - dy, lowest), width, h};
            cand[n++] = hud_rect{x, y_home + dy, width, h};
        }
    }
    const int k = n > 0 ? HUD_pick(cand, n) : -1;
    n_taken = keep;
    if (k < 0 || !in_frame(cand[k])) return hud_rect{x_right, std::fmax(y_home, lowest), width, h};
    return cand[k];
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
    HUD_take(r);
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
    const bool torp_selected = f.weapon_sel >= 0 && f.weapon_sel < MAX_WEAPONS && veh[0].wpn_type[f.weapon_sel] == WPN_TORP;
    if (const char* range = HUD_torp_range_label(f.targ_dist, f.best_torp_range, torp_selected))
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

hud_rect arrow_rect(const hud_arrow& a)
{
    const float xs[3] = {a.tip_x, a.base_x - ARROW_HALF_W * a.uy, a.base_x + ARROW_HALF_W * a.uy};
    const float ys[3] = {a.tip_y, a.base_y + ARROW_HALF_W * a.ux, a.base_y - ARROW_HALF_W * a.ux};
    const float x1 = std::fmin(xs[0], std::fmin(xs[1], xs[2])), x2 = std::fmax(xs[0], std::fmax(xs[1], xs[2]));
    const float y1 = std::fmin(ys[0], std::fmin(ys[1], ys[2])), y2 = std::fmax(ys[0], std::fmax(ys[1], ys[2]));
    return hud_rect{x1 - 1.0f, y1 - 1.0f, x2 - x1 + 2.0f, y2 - y1 + 2.0f};
}

} // namespace

bool HUD_target_arrow(hud_arrow* a)
{
    float t[3];
    if (!HUD_target_xyz(t)) return false;
    scene_camera cam;
    VIEW_scene_camera(&cam);
    if (HUD_marker_at(cam, t, 1.0f).inside) return false;
    // The way to turn, as the scene sees it.
    const view_point v = VIEW_project(cam, t, 1.0f);
    float dx = v.dx, dy = v.dy, ex, ey;
    // Dead astern: any way round will do; up is the shortest to show.
    if (dx == 0.0f && dy == 0.0f) dy = 1.0f;
    if (!HUD_edge_point(dx, dy, EDGE_INSET, &ex, &ey)) return false;
    const float len = pythag(dx, dy);
    a->ux = dx / len;
    a->uy = dy / len;
    // At the edge, or drawn in along the same line from the centre until it
    // is clear of the instruments there: it still points the same way.
    for (int step = 0; step <= ARROW_STEPS; step++) {
        const float in = ARROW_STEP * (float)step;
        a->tip_x = ex - in * a->ux;
        a->tip_y = ey - in * a->uy;
        a->base_x = a->tip_x - ARROW_LEN * a->ux;
        a->base_y = a->tip_y - ARROW_LEN * a->uy;
        if (HUD_covered(arrow_rect(*a)) <= 0.0f) return true;
    }
    a->tip_x = ex, a->tip_y = ey;
    a->base_x = a->tip_x - ARROW_LEN * a->ux;
    a->base_y = a->tip_y - ARROW_LEN * a->uy;
    return true;
}

void plot_HUD_arrow(const hud_arrow& a, bool with_distance)
{
    const float ux = a.ux, uy = a.uy, bx = a.base_x, by = a.base_y;
    triangle(COL_YELLOW, 0.9f, a.tip_x, a.tip_y, bx - ARROW_HALF_W * uy, by + ARROW_HALF_W * ux, bx + ARROW_HALF_W * uy,
             by - ARROW_HALF_W * ux);
    HUD_take(arrow_rect(a));
    if (!with_distance) return;
    char label[32];
    std::snprintf(label, sizeof label, "%.0f m", (double)fltlim(flt[0].targ_dist, 0.0f, 9.9e7f));
    const float w = text_w(label) + 2.0f, h = 12.0f;
    // Inside the arrow's base, else beside it.
    const float cx = a.tip_x - 44.0f * ux, cy = a.tip_y - 38.0f * uy;
    const hud_rect cand[5] = {
        {cx - w * 0.5f, cy - h * 0.5f, w, h},
        {bx + 14.0f, by - h * 0.5f, w, h},
        {bx - 14.0f - w, by - h * 0.5f, w, h},
        {bx - w * 0.5f, by - 14.0f - h, w, h},
        {bx - w * 0.5f, by + 14.0f, w, h},
    };
    const hud_rect r = cand[HUD_pick(cand, 5)];
    HUD_take(r);
    HUD_string(COL_YELLOW, r.x + 1.0f, r.y + 3.0f, label);
}

namespace {

// A laser hit of ours on a ship: a white cross of four strokes round the point.
void plot_laser_hit_mark()
{
    if (since(fight.laser_hit_time) > HUD_HIT_MARK_S || fight.laser_hit_ship < 0) return;
    if (!flt[fight.laser_hit_ship].in_play) return;
    // The mark is for what is on the screen.
    const hud_marker m = HUD_marker_at(fight.laser_hit_xyz, 1.0f);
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
    constexpr float LEN = 200.0f, THICK = HUD_HURT_THICK;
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

void centred(int col, float y, const char* text)
{
    const float x = hud.HUD_ctr_x - text_w(text) * 0.5f;
    HUD_take(hud_rect{x - 2.0f, y - 3.0f, text_w(text) + 4.0f, 12.0f});
    HUD_string(col, x, y, text);
}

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
    if (fight.kill_ship > 0 && since(fight.kill_time) <= HUD_KILL_NEWS_S) {
        char name[64], line[96];
        fight_ship_name(fight.kill_ship, name, sizeof name);
        std::snprintf(line, sizeof line, "%s DESTROYED", name);
        centred(COL_YELLOW, hud.HUD_ctr_y + 130.0f, line);
    }
}

// Our own hull beside the fuel gauges, aiming state and attitude warning
// above it; clear of the red strip a hit from below flashes along the edge.
void plot_own_state()
{
    const float x = hud.HUD_ctr_x - 62.0f, y = hud.HUD_y1 + HUD_HURT_THICK + 6.0f;
    hull_bar(x, y, 150.0f, hull_fraction(0));
    HUD_take(hud_rect{x - 2.0f, y - 3.0f, 216.0f, 26.0f});
    float sx = x;
    if (mnw.fine_aim) {
        HUD_string(COL_GREEN, sx, y + 14.0f, "FINE AIM");
        sx += text_w("FINE AIM") + 12.0f;
    }
    if (attitude_control_failed(0)) HUD_string(COL_LIGHT_RED, sx, y + 14.0f, "ATTITUDE CONTROL FAILED");
}

} // namespace

void plot_HUD_fixed_fight()
{
    // The line kept for announcements over the whole fight.
    HUD_take(hud_rect{hud.HUD_ctr_x - HUD_BANNER_HALF_W, hud.HUD_ctr_y + HUD_BANNER_DY - 4.0f, 2.0f * HUD_BANNER_HALF_W,
                      14.0f});
    plot_messages();
    plot_own_state();
}

void plot_HUD_fight()
{
    plot_laser_hit_mark();
    plot_hurt_flash();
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
