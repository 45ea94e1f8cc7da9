// hl_btn_sliders.cpp -- the horizontal slider and gauge, and the vertical scroll bar
#include "ui/hl_btn.h"
#include "ui/hl_btn_layout.h"

#include "core/hl_util.h"
#include "core/hl_mnw.h"
#include "render/hl_graph.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// An optional sign followed by digits only; "", "-" and "+" are rejected.
bool whole_number(const char* s)
{
    if (!s || !*s) return false;
    if (*s == '-' || *s == '+') s++;
    if (!*s) return false;
    for (; *s; s++)
        if (*s < '0' || *s > '9') return false;
    return true;
}

} // namespace

int BTN_slide_scale(float x, float y, float dx_max, int col, float data1, float data2, float* data, int allow_change,
                    const char* label0, const char* overwrite)
{
    const btn_widget_scope widget;
    char l1[500], l2[500], help[500];
    label0to12h(label0, l1, l2, help);

    // The ends are kept at least 0.01 apart without swapping their order; for example, 5 and 5
    // become data1 5.01 and data2 5.
    if (data1 < data2) data2 = std::fmax(data2, data1 + 0.01f);
    else data1 = std::fmax(data1, data2 + 0.01f);
    const float lo = std::fmin(data1, data2), hi = std::fmax(data1, data2);
    if (dx_max <= 0) dx_max = 1;

    int acted = 0;
    if (allow_change) {
        // The grab ends with the drag. While it is held, the catch band doubles to 20 units above
        // and below, so a drag that drifts off the track keeps working.
        if (!mnw.now_dragging) ui_ctx.slider_grabbed = 0;
        const float h = ui_ctx.slider_grabbed ? 20.0f : 10.0f;
        if (mnw.now_dragging && !menu_is_open() &&
            flt_box(mnw.mx, mnw.my, x - 10, y - h, x + dx_max + 10, y + h)) {
            *data = lo + (hi - lo) * fltlim((mnw.mx - x) / dx_max, 0.0f, 1.0f);
            ui_ctx.slider_grabbed = 1;
            acted = 1;
        }
    }

    BTN_frame1(7, x + dx_max * 0.5f, y, dx_max + (allow_change ? 18.0f : 0.0f), COL_PLAIN);
    BTN_util_draw_label(x - 9, y - 4, 0, l1);
    BTN_util_draw_label(x + dx_max + 11, y - 4, 2, l2);
    if (!menu_is_open() && flt_box(mnw.mx, mnw.my, x, y - 7, x + dx_max, y + 7))
        BTN_show_help(help);

    // The fill is measured from data1 and clamped to the track.
    float f = dx_max * (*data - data1) / (data2 - data1);
    f = fltlim(f, 0.0f, dx_max);
    // Colour 15 draws no fill.
    if (col != 15 && f != 0) {
        const float len = 2.0f * (float)intround(f * 0.5f) + (allow_change ? 10.0f : 0.0f);
        BTN_frame1(8, x + f * 0.5f + (allow_change ? -5.0f : 1.0f), y + 5, len, col);
    }
    if (allow_change) {
        const float px = x + dx_max * fltlim((*data - lo) / (hi - lo), 0.0f, 1.0f);
        BTN_util_element(px, y + 2, 272, 278, 10, 11, COL_PLAIN);
    }
    if (overwrite && overwrite[0]) {
        const float w = (float)str_dx(overwrite);
        // Whole numbers are right-aligned at the end of the track; other text is centred 5 units
        // right of the middle.
        const float tx = whole_number(overwrite) ? x + dx_max - w : x + dx_max * 0.5f - w * 0.5f + 5;
        OGL_string(COL_LABEL, tx, y + 10, overwrite, 9999, FONT_PROP);
    }
    return acted;
}

int BTN_vert_slider(float x_center, float lo_y, float hi_y, int lo_ind, int hi_ind, int* center_index)
{
    const btn_widget_scope widget;
    // The midpoint is rounded because BTN_frame0 rejects a centre that is not a whole number.
    BTN_frame0(6, x_center, std::round((lo_y + hi_y) * 0.5f), hi_y - lo_y);
    // With at most one index there is no thumb, arrows or input, only the track.
    if (hi_ind <= lo_ind) return 0;

    if (!menu_is_open() && mnw.mouse_clicked) {
        // A click in the 20-unit box above the track steps the index back, and a click below steps
        // it forward.
        if (flt_box(mnw.mx, mnw.my, x_center - 11, hi_y, x_center + 11, hi_y + 20)) (*center_index)--;
        else if (flt_box(mnw.mx, mnw.my, x_center - 11, lo_y - 20, x_center + 11, lo_y)) (*center_index)++;
    }
    if (!mnw.now_dragging) ui_ctx.vslider_grabbed = 0;
    int grabbed = 0;
    if (mnw.now_dragging && !menu_is_open() &&
        flt_box(mnw.mx, mnw.my, x_center - 11, lo_y, x_center + 11, hi_y)) {
        // The pointer height is turned into an index over the track less 11 units at each end,
        // then cut to a whole number by the int cast and clamped to the range.
        const float v = interp(hi_y - 11, (float)lo_ind, lo_y + 11, (float)hi_ind, mnw.my, 0);
        *center_index = intlim((int)v, lo_ind, hi_ind);
        grabbed = ui_ctx.vslider_grabbed = 1;
    }
    *center_index = intlim(*center_index, lo_ind, hi_ind);

    const int color = grabbed ? COL_INFO_TEXT : COL_WHITE;
    // The thumb is placed on the track from the index, so arrow clicks and clamping move it too.
    const float ty = interp((float)lo_ind, hi_y - 10, (float)hi_ind, lo_y + 9, (float)*center_index, 0);
    BTN_util_element(x_center, ty, 272, 278, 10, 11, color);
    BTN_util_element(x_center, hi_y + 10, 83, 197, 7, 9, color);
    BTN_util_element(x_center, lo_y - 10, 83, 178, 7, 9, color);
    // Returns 1 only while the track is being dragged; arrow clicks change the index but return 0.
    return grabbed;
}
