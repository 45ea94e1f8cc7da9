// win_joy.cpp -- the joystick and equipment window (manage_joy): assignments, dead-zone calibration, equipment
#include "ui/win_settings.h"

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "devices/joy.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "render/hl_graph.h"
#include "core/ren.h"
#include "ui/hl_btn.h"

#include "platform/plat_joy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int COL_ASSIGNED = 45;
constexpr int COL_UNASSIGNED = 57;
constexpr int TAB_ASSIGN = 0, TAB_CALIBRATE = 1, TAB_EQUIPMENT = 2;
constexpr float TAB_ROW_DY = 30.0f;
constexpr int BUTTON_ROWS = 32;
// The button uses' names in the language's texts, in the order of the uses.
constexpr int TXT_JOY_BUTTONS = 860;

const char* button_use_label(int u)
{
    const char* t = mnw.text[TXT_JOY_BUTTONS + u];
    return t[0] ? t : joy_button_labels[u];
}

// What the reads on this screen wrote last; an axis that does not move
// keeps its value between frames, as the flight step's inputs do.
float g_axis[5];

void read_sticks()
{
    int assigned[JOY_FUNCTIONS];
    JOY_get(g_axis, assigned, 0);
}

// The exponent of the response curve at the axis's setting, to turn a
// curved reading back into the stick's own deflection.
float curve_exponent(int axis) { return fltlim(4.5f - 3.0f * mnw.joy_power_rat[axis], 1.5f, 4.5f); }

// Texts of this window's own panels.
constexpr int TXT_RESPONSE = 1100, TXT_RESPONSE_FIELD = 1101, TXT_RESPONSE_NOTE = 1104;
constexpr int TXT_HOW_TO = 1105, TXT_GAUGE_STICK = 1106, TXT_GAUGE_YAW = 1107;
constexpr int TXT_CONTROLLERS = 1108, TXT_DEV_AXES = 1109, TXT_DEV_BUTTONS = 1110;
constexpr int TXT_DEV_ROWS = 1111, TXT_DEV_BOXES = 1112, TXT_NO_DEVICE = 1113;
constexpr int PANEL_TITLE_DY = 30;   // room under a panel's title before its content

// The response curve of each stick axis, beside its dead zone: nothing
// else in the game lets the player set it.
void response_panel(float y0, float y1)
{
    static const int curve_of[3] = {JOY_CURVE_PITCH, JOY_CURVE_ROLL, JOY_CURVE_YAW};
    const float y = y1 - PANEL_TITLE_DY - 30;
    for (int i = 0; i < 3; i++) {
        float power = mnw.joy_power_rat[curve_of[i]];
        BTN_flt_range(120 + 150.0f * i, y, &power, 3, 2, 0.0f, 1.0f, mnw.text[TXT_RESPONSE_FIELD + i]);
        if (power != mnw.joy_power_rat[curve_of[i]]) JOY_set_response(curve_of[i], power);
    }
    if (y - 40 > y0) OGL_string(COL_INFO_TEXT, 20, y - 40, mnw.text[TXT_RESPONSE_NOTE], 440, FONT_PROP);
}

void calibration_tab()
{
    float top_y0;
    BTN_subwin(0, PANEL_INFO, -1, -1, -1, 226, mnw.text[TXT_HOW_TO], &wx1, &wy1);
    BTN_subwin(0, PANEL_INFO, -1, wy1, -1, 160, mnw.text[403], &wx1, &top_y0);
    BTN_subwin(TAB_ROW_DY, PANEL_PLAIN, -1, top_y0, -1, -1, mnw.text[TXT_RESPONSE], &wx1, &wy2);
    response_panel(top_y0, wy2 - 10);
    // The gauges stand from the start, centred, so that the player sees
    // what moving the stick will do before it has moved.
    JOY_decay_dead_zones(1.0f - fltlim(mnw.prd_UI, 0.0f, 1.0f));
    read_sticks();
    // The reading went through the response curve (the dead zone is off on
    // this tab); the dead zone is measured on the stick's own deflection.
    static const int fn_of[3] = {JOY_FN_PITCH, JOY_FN_ROLL, JOY_FN_YAW};
    for (int i = 0; i < 3; i++) {
        const float raw = std::pow(std::fabs(g_axis[fn_of[i]]), 1.0f / curve_exponent(i));
        JOY_widen_dead_zone(i, raw);
    }
    const float pitch = g_axis[JOY_FN_PITCH], roll = g_axis[JOY_FN_ROLL], yaw = g_axis[JOY_FN_YAW];
    util_cal_scale(0, 126, 334, mnw.joy_null_rat[JOY_CURVE_ROLL], mnw.joy_null_rat[JOY_CURVE_PITCH]);
    util_cal_scale(1, 126, 264, mnw.joy_null_rat[JOY_CURVE_YAW], 0);
    OGL_framerect(COL_INFO_TEXT, 1.0f, 126 + 50 * roll - 1, 334 - 50 * pitch - 1, 3, 3);
    OGL_framerect(COL_INFO_TEXT, 1.0f, 126 + 50 * yaw - 1, 264 - 1, 3, 3);
    OGL_string(COL_INFO_TEXT, 200, 330, mnw.text[TXT_GAUGE_STICK], 300, FONT_PROP);
    OGL_string(COL_INFO_TEXT, 200, 260, mnw.text[TXT_GAUGE_YAW], 300, FONT_PROP);
    OGL_string(COL_INFO_TEXT, 20, 190, mnw.text[mnw.framerateOK ? 279 : 280], 300, FONT_PROP);
}

// What each controller plugged in offers, and where its axes and buttons
// appear on the assignment tab: the numbers the player looks for there.
void controllers_panel(float x, float y)
{
    read_sticks();
    char line[200];
    int shown = 0;
    for (int d = 0; d < PJ_MAX_DEVICES; d++) {
        const joy_device_info info = JOY_device_info(d);
        if (!info.present) continue;
        format_checked(line, sizeof line, mnw.text[TXT_DEV_AXES], "dd", 0, d + 1, info.num_axes);
        OGL_string(COL_INFO_TEXT, x, y, line, 9999, FONT_PROP);
        format_checked(line, sizeof line, mnw.text[TXT_DEV_BUTTONS], "dd", 0, info.num_hats, info.num_buttons);
        OGL_string(COL_INFO_TEXT, x + 20, y - 20, line, 9999, FONT_PROP);
        if (info.num_axes > 0) {
            format_checked(line, sizeof line, mnw.text[TXT_DEV_ROWS], "dd", 0, info.first_raw + 1,
                           std::min(info.first_raw + info.num_axes, JOY_RAW_SLOTS));
            OGL_string(COL_INFO_TEXT, x + 20, y - 40, line, 9999, FONT_PROP);
        }
        const int boxes = info.num_hats * JOY_HAT_SLOTS + info.num_buttons;
        if (boxes > 0) {
            format_checked(line, sizeof line, mnw.text[TXT_DEV_BOXES], "dd", 0, info.first_button + 1,
                           std::min(info.first_button + boxes, JOY_BUTTON_SLOTS));
            OGL_string(COL_INFO_TEXT, x + 20, y - 60, line, 9999, FONT_PROP);
        }
        y -= 100;
        shown++;
    }
    if (!shown) OGL_string(COL_INFO_TEXT, x, y, mnw.text[TXT_NO_DEVICE], 440, FONT_PROP);
}

// Height and roll sit a field's width further right than the tightest
// layout, so that the labels before them never cover a number.
void equipment_tab()
{
    BTN_subwin(TAB_ROW_DY, PANEL_PLAIN, -1, -1, 580, -1, mnw.text[376], &wx1, &wy1);
    const float right_x = wx1;
    BTN_subwin(TAB_ROW_DY, PANEL_PLAIN, right_x, -1, -1, -1, mnw.text[TXT_CONTROLLERS], &wx1, &wy1);
    controllers_panel(right_x + 20, wy1 - 10 - PANEL_TITLE_DY - 20);
    BTN_bool(150, 660, &mnw.eq_motion_seat, mnw.text[153], 0);
    BTN_bool(150, 630, &mnw.eq_rcjoy, mnw.text[155], 0);
    BTN_bool(150, 600, &mnw.eq_stereo_glasses, mnw.text[156], 0);
    // Spread so that each field's unit ends before the next field's label
    // begins, in the longest of the languages.
    BTN_int_range(150, 85, &ren.elum_renders, 1, 0, 4, mnw.text[621]);
    BTN_int_range(310, 85, &ren.elum_dx, 4, 1, 1024, mnw.text[622]);
    BTN_int_range(470, 85, &ren.elum_dy, 4, 1, 1024, mnw.text[623]);
    BTN_flt_range(150, 35, &ren.elum_ref_psi, 3, 0, -180.0f, 180.0f, mnw.text[624]);
    BTN_flt_range(250, 35, &ren.elum_ref_the, 3, 0, -180.0f, 180.0f, "");
    BTN_flt_range(400, 35, &ren.elum_ref_phi, 3, 0, -180.0f, 180.0f, mnw.text[625]);
}

// Where the calibration has not seen both ends yet the gauge shows the
// controller's whole range.
void slot_limits(int i, float* lo, float* hi)
{
    *lo = mnw.lo_raw_dat[i];
    *hi = mnw.hi_raw_dat[i];
    if (!(*hi > *lo)) {
        *lo = -100.0f;
        *hi = 100.0f;
    }
}

} // namespace

void util_cal_scale(int cal_type, float x, float y, float ratx, float raty)
{
    switch (cal_type) {
    case 0:
        OGL_framerect(COL_INFO_TEXT, 1.0f, x - 51, y - 51, 101, 101);
        OGL_fillrect(COL_INFO_TEXT, 0.4f, x - 50 * ratx, y - 50 * raty, 100 * ratx, 100 * raty);
        break;
    case 1:
        OGL_framerect(COL_INFO_TEXT, 1.0f, x - 51, y - 11, 101, 21);
        OGL_fillrect(COL_INFO_TEXT, 0.4f, x - 50 * ratx, y - 10, 100 * ratx, 20);
        break;
    case 2:
        OGL_framerect(COL_INFO_TEXT, 1.0f, x - 11, y - 1, 21, 101);
        OGL_fillrect(COL_INFO_TEXT, 0.4f, x - 10, y, 20, 100 * raty);
        break;
    default: break;
    }
}

void JOY_assign_axis()
{
    const float top = mnw.win_dy;
    if (!JOY_panel_active() && BTN_action(188, top - 78, 0, 1, mnw.text[589])) {
        JOY_reset_calibration(-1);
        __MACIBM_alert(mnw.top_win, mnw.text[590], mnw.text[591], mnw.text[592], mnw.text[593], ALERT_WARNING,
                       "HL_JOY", __LINE__);
    }
    read_sticks();

    // One heading over the gauge column keeps each row clear of its switch.
    BTN_util_draw_label(110, top - 113, 2, mnw.text[572] + (mnw.text[572][0] == '|' ? 1 : 0));
    for (int i = 0; i < JOY_RAW_SLOTS; i++) {
        const float y = top - 133 - 40.0f * i;
        float lo, hi;
        slot_limits(i, &lo, &hi);
        float raw = fltlim(mnw.joy_raw_dat[i], lo, hi);
        const int col = mnw.joy_AXIS_use[i] != JOY_FN_NONE ? COL_ASSIGNED : COL_UNASSIGNED;
        BTN_slide_scale(110, y, 156, col, lo, hi, &raw, 0, "", "");
        int reversed = mnw.joy_rev_axis[i];
        BTN_bool(275, y, &reversed, mnw.text[6], 0);
        if (reversed != mnw.joy_rev_axis[i]) JOY_set_reversed(i, reversed);
        // The list goes last so that its open pop-up is drawn over the rows below.
        int use = mnw.joy_AXIS_use[i];
        const int picked = BTN_textlist(50, y, &use, mnw.text[3], "");
        if (use != mnw.joy_AXIS_use[i]) JOY_set_axis_use(i, use);
        if (picked) JOY_reset_calibration(i);
    }

    joy_button_selected = intlim(joy_button_selected, 0, JOY_BUTTON_SLOTS - 1);
    for (int k = 0; k < JOY_BUTTON_SLOTS; k++) {
        const float x = 350.0f + 40.0f * (k / BUTTON_ROWS), y = top - 100 - 20.0f * (k % BUTTON_ROWS);
        if (mnw.n_button_pressed[k]) OGL_fillrect(COL_ASSIGNED, 0.6f, x - 9, y - 5, 38, 18);
        // Numbered as the controller counts them, from 1: 96 boxes all
        // called "Joy" told the player nothing.
        char label[16];
        std::snprintf(label, sizeof label, "|%d", k + 1);
        BTN_is_int(x, y, &joy_button_selected, k, label);
    }
    int& use = mnw.joy_BUTN_use[joy_button_selected];
    for (int k = 0; k < JOY_BTN_COUNT; k++) {
        const int u = joy_button_order[k];
        BTN_is_int(480, top - 100 - 19.0f * k, &use, u, button_use_label(u));
    }
}

void manage_joy()
{
    BTN_fillwin(1, FILL_TAB_ROW);
    BTN_tab(TAB_ASSIGN, 0, &set.joyW_tab, mnw.text[374]);
    BTN_tab(TAB_CALIBRATE, 0, &set.joyW_tab, mnw.text[375]);
    BTN_tab(TAB_EQUIPMENT, 0, &set.joyW_tab, mnw.text[376]);
    switch (set.joyW_tab) {
    case TAB_ASSIGN: JOY_assign_axis(); break;
    case TAB_CALIBRATE: calibration_tab(); break;
    case TAB_EQUIPMENT: equipment_tab(); break;
    default: set.joyW_tab = TAB_ASSIGN; break;
    }
}
