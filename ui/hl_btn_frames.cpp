// hl_btn_frames.cpp -- skin pieces cut from the interface image: elements, stretchable strips and panels
#include "ui/hl_btn.h"
#include "ui/hl_btn_layout.h"

#include "core/hl_util.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "render/hl_graph.h"

#include <cmath>
#include <cstring>

#define BTN_ALERT(msg) __MACIBM_alert(0, msg, "", "", "", ALERT_FATAL, "HL_BTN", __LINE__)

namespace {

// Texel coordinates arrive in pixels of the interface image and are divided by this to become
// texture coordinates from 0 to 1.
constexpr float TEXELS = 512.0f;

// One textured rectangle: screen box and the texel box it shows.
void piece(float x1, float y1, float x2, float y2, float s1, float t1, float s2, float t2, int color)
{
    // The record is noted before the division, so layout boxes keep texels in the same pixel units
    // as the tables below.
    BTN_layout_note_art(x1, y1, x2, y2, s1, t1, s2, t2);
    s1 /= TEXELS;
    s2 /= TEXELS;
    t1 /= TEXELS;
    t2 /= TEXELS;
    // The corners run (x1,y1), (x2,y1), (x2,y2), (x1,y2), each with its matching texel corner;
    // when the screen and texel boxes are the same size, the art is drawn one texel per unit.
    OGL_2dquad(TEX_INTERFACE, color, 1.0f, x1, y1, s1, t1, x2, y1, s2, t1, x2, y2, s2, t2, x1, y2, s1, t2, 1,
               OGL_AL_BLEND);
}

// One stretchable strip in the interface image: border is the width of each end cap, w and h are
// the strip's texel size, s0 and t0 are its corner, and shadow is extra width added on each side
// of the drawn strip.
struct strip_cell {
    int border, w, h, s0, t0, shadow;
};

// Type 6 and any unlisted type return false, and BTN_frame1 turns that into an alert.
bool frame1_cell(int type, strip_cell& c)
{
    switch (type) {
    case 0: c = {10, 100, 26, 1, 487, 0}; return true;
    case 1: c = {20, 100, 26, 102, 487, 0}; return true;
    case 2: c = {10, 52, 26, 304, 486, 0}; return true;
    case 3: c = {10, 52, 26, 304, 459, 0}; return true;
    case 4: c = {10, 28, 16, 112, 161, 0}; return true;
    case 5: c = {10, 28, 16, 83, 161, 0}; return true;
    case 7: c = {10, 65, 24, 240, 242, 0}; return true;
    case 8: c = {7, 16, 16, 289, 219, 0}; return true;
    case 9: c = {10, 51, 26, 262, 133, 2}; return true;
    case 10: c = {26, 68, 26, 357, 487, 2}; return true;
    default: return false;
    }
}

// Rounds to the nearest even whole number: 30.8 halves to 15.4, rounds to 15 and doubles to 30.
float even(float v) { return 2.0f * (float)intround(v * 0.5f); }

} // namespace

void BTN_util_element(float xc, float yc, float sc, float tc, float sdx, float sdy, int color)
{
    // The same half-sizes are applied to the screen box and the texel box, so the element is drawn
    // unscaled, centred on (xc,yc) and on texel (sc,tc).
    piece(xc - sdx, yc - sdy, xc + sdx, yc + sdy, sc - sdx, tc - sdy, sc + sdx, tc + sdy, color);
}

void BTN_frame1(int type, float x_center, float y_center, float dx_control, int color)
{
    strip_cell c;
    if (!frame1_cell(type, c)) {
        BTN_ALERT("Bad BTN_frame1 call!");
        return;
    }
    if (type == 0 || type == 1) y_center -= 3;
    // Worked case: type 9 with dx_control 100.6 gives even 100, plus 2 shadow on each side, so w
    // is 104.
    const float w = even(dx_control) + 2.0f * c.shadow;
    const float x1 = x_center - w * 0.5f, x2 = x_center + w * 0.5f;
    const float y1 = y_center - c.h * 0.5f, y2 = y_center + c.h * 0.5f;
    const float t1 = (float)c.t0, t2 = (float)(c.t0 + c.h);
    float b = (float)c.border;
    // For type 8 (border 7) with w of 10, each cap shrinks to 5.
    if (2 * b > w) b = w * 0.5f; // a strip narrower than its caps: squeeze the caps

    // The left cap comes from the start of the strip and the right cap from its end, so squeezed
    // caps still show the strip's outer edges.
    piece(x1, y1, x1 + b, y2, (float)c.s0, t1, c.s0 + b, t2, color);
    piece(x2 - b, y1, x2, y2, c.s0 + c.w - b, t1, (float)(c.s0 + c.w), t2, color);

    // The repeatable middle is the strip minus both caps, for example 51 - 20 = 31 texels for type
    // 9.
    const float mid = (float)(c.w - 2 * c.border);
    if (mid <= 0) return;
    // The middle is tiled rather than stretched. The last tile is cut to the remaining gap on
    // screen and in texels alike, and the 0.001 margin keeps float rounding from adding a
    // near-empty tile.
    for (float x = x1 + b; x < x2 - b - 0.001f; x += mid) {
        float len = std::fmin(mid, x2 - b - x);
        float s1 = (float)(c.s0 + c.border);
        piece(x, y1, x + len, y2, s1, t1, s1 + len, t2, color);
    }
}

void BTN_frame0(int type, float x_center, float y_center, float dy_control)
{
    if (type != 6) {
        BTN_ALERT("Bad BTN_frame0 call!");
        return;
    }
    // The centre must be a whole number; callers round before calling.
    if (x_center != std::floor(x_center)) {
        BTN_ALERT("BTN_frame0 non-int x_center!");
        return;
    }
    if (y_center != std::floor(y_center)) {
        BTN_ALERT("BTN_frame0 non-int y_center!");
        return;
    }
    // A vertical strip 20 by 40 texels with 10-texel caps at each end, always drawn in colour 44.
    const float s0 = 102, t0 = 248, cw = 20, ch = 40, cap = 10;
    // For example, dy_control 220 gives a strip 228 units tall.
    const float h = even(dy_control) + 8.0f;
    const float x1 = x_center - cw * 0.5f, x2 = x_center + cw * 0.5f;
    const float y1 = y_center - h * 0.5f, y2 = y_center + h * 0.5f;
    float b = cap;
    if (2 * b > h) b = h * 0.5f;
    piece(x1, y1, x2, y1 + b, s0, t0, s0 + cw, t0 + b, 44);
    piece(x1, y2 - b, x2, y2, s0, t0 + ch - b, s0 + cw, t0 + ch, 44);
    const float mid = ch - 2 * cap;
    // The 20-texel middle is tiled like BTN_frame1's, with the last tile cut to fit.
    for (float y = y1 + b; y < y2 - b - 0.001f; y += mid) {
        float len = std::fmin(mid, y2 - b - y);
        piece(x1, y, x2, y + len, s0, t0 + cap, s0 + cw, t0 + cap + len, 44);
    }
}

void BTN_frame2(int type, float x, float y, float dx, float dy, const char* label0)
{
    float side, s0, t0, sx, sb, st;
    switch (type) {
    case FRAME_WINDOW_BAR: side = 100, s0 = 1, t0 = 358, sx = 9, sb = 14, st = 4; break;
    case FRAME_WINDOW: side = 100, s0 = 102, t0 = 358, sx = 9, sb = 14, st = 4; break;
    case PANEL_PLAIN: side = 100, s0 = 203, t0 = 358, sx = 9, sb = 14, st = 4; break;
    case PANEL_RAISED: side = 100, s0 = 304, t0 = 358, sx = 9, sb = 14, st = 4; break;
    case PANEL_INFO: side = 100, s0 = 405, t0 = 358, sx = 9, sb = 14, st = 4; break;
    case FRAME_LIST_BOX: side = 68, s0 = 1, t0 = 289, sx = 2, sb = 2, st = 2; break;
    case FRAME_SMALL_INFO: side = 42, s0 = 70, t0 = 315, sx = 8, sb = 13, st = 2; break;
    default: BTN_ALERT("Bad BTN_frame2 call!"); return;
    }
    // The outer box reaches sx beyond the content on each side, sb below it and st above it.
    const float X1 = x - sx, X2 = x + dx + sx, Y1 = y - sb, Y2 = y + dy + st;
    // Corners take 40% of the source square, so 40 texels for the 100-texel panels, 27.2 for the
    // list box and 16.8 for the small info frame.
    const float border = side * 0.4f;
    // Each corner is capped at half the box, so a small box still shows whole opposite edges.
    const float bx = std::fmin(border, (X2 - X1) * 0.5f), by = std::fmin(border, (Y2 - Y1) * 0.5f);
    // Nine slices: columns and rows of screen and texel edges.
    const float xs[4] = {X1, X1 + bx, X2 - bx, X2};
    const float ys[4] = {Y1, Y1 + by, Y2 - by, Y2};
    // The corner slices map texels one to one. Only the middle row and column differ in size
    // between screen and texels, so only they stretch.
    const float ss[4] = {s0, s0 + bx, s0 + side - bx, s0 + side};
    const float ts[4] = {t0, t0 + by, t0 + side - by, t0 + side};
    {
        const btn_panel_scope background;
        for (int j = 0; j < 3; j++)
            for (int i = 0; i < 3; i++) {
                // A slice with no width or height is skipped, for example the middle column when
                // the box is exactly two corners wide.
                if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
                piece(xs[i], ys[j], xs[i + 1], ys[j + 1], ss[i], ts[j], ss[i + 1], ts[j + 1], 44);
            }
    }

    if (label0 && label0[0]) {
        char l1[500], l2[500], h[500];
        // Only the first label is shown, centred over the content box.
        label0to12h(label0, l1, l2, h);
        const int color = type == FRAME_WINDOW_BAR ? COL_WIN_TITLE : (type == PANEL_INFO ? COL_INFO_TEXT : COL_LABEL);
        const float ty = y + dy - (type == FRAME_WINDOW_BAR ? 13.0f : 16.0f);
        OGL_string(color, x + dx * 0.5f - str_dx(l1) * 0.5f, ty, l1, 9999, FONT_PROP);
    }
    if (type == FRAME_WINDOW_BAR) {
        const int w = mnw.top_win;
        // Close boxes are drawn for every top window except 0 and 996 to 999.
        if (w != 0 && w != 996 && w != 997 && w != 998 && w != 999) BTN_zap_boxes(0);
    }
}

// One close box, as on the player's desktop: a second one at the left end
// was a mirror image that looked like another control.
constexpr float CLOSE_BOX_CENTRE_IN = 16.0f;   // from the right edge
// The hit area of a close box, measured from the top corner of the window.
constexpr float CLOSE_BOX_W = 25.0f, CLOSE_BOX_H = 20.0f;

void BTN_zap_boxes(int pressed)
{
    const btn_widget_scope widget;
    const float s = pressed ? ART_ZAP_PRESSED_S : ART_ZAP_S, t = pressed ? ART_ZAP_PRESSED_T : ART_ZAP_T;
    const float h = ART_ZAP_D * 0.5f;
    // The box is centred 16 units in from the right and 10 below the top, and is drawn at its art
    // size.
    BTN_util_element(mnw.win_dx - CLOSE_BOX_CENTRE_IN, mnw.win_dy - 10, s, t, h, h, COL_PLAIN);
}

bool BTN_over_close_box()
{
    // The left end of the bar, where a second box used to be drawn, still
    // closes the window for the players (and scripts) used to it.
    const float W = mnw.win_dx, H = mnw.win_dy;
    // True over the 25 by 20 area at the top right, or over the area of the same size at the top
    // left.
    return flt_box(mnw.mx, mnw.my, W - CLOSE_BOX_W, H - CLOSE_BOX_H, W, H) ||
           flt_box(mnw.mx, mnw.my, 0.0f, H - CLOSE_BOX_H, CLOSE_BOX_W, H);
}
