// hl_btn.cpp -- windows, panels, tabs, push buttons, switches and the digit-by-digit number fields
//
// Every widget has the same shape: split the label, test this frame's mouse
// against the box (never while a menu is open), change the caller's value,
// draw, return 1 when the player acted.
#include "ui/hl_btn.h"
#include "ui/hl_btn_layout.h"

#include "core/hl_util.h"
#include "core/hl_mnw.h"
#include "render/hl_graph.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// The one record of widget state that outlives a frame; the number fields below keep what is being
// typed in its typing member.
ui_context_struct ui_ctx;

// Replaces the whole record with a value-initialised one; mnw.entry_field is not touched here, so
// BTN_number_entry_active can still report true afterwards.
void ui_context_reset() { ui_ctx = ui_context_struct{}; }

namespace {

// Splits a widget's label once per call into its first label, second label and help, each a
// 500-character buffer on the stack.
struct labels {
    char l1[500], l2[500], help[500];
    explicit labels(const char* label0) { label0to12h(label0, l1, l2, help); }
};

} // namespace

void BTN_show_help(const char* help)
{
    // A null or empty help returns early, so an earlier widget's message for this pass stays in
    // place.
    if (!help || !help[0]) return;
    // A longer help is cut to the record's size, always ending the string.
    const size_t n = strnlen(help, sizeof mnw.help_message - 1);
    // n is at most one less than the buffer, so the terminator always fits.
    std::memcpy(mnw.help_message, help, n);
    mnw.help_message[n] = 0;
}

void BTN_clear_help() { mnw.help_message[0] = 0; }

void BTN_end_entry()
{
    mnw.entry_field = -1;
    ui_ctx.text_caret_back = 0;
}

// --- windows and panels ---------------------------------------------------------

void BTN_fillwin(int bar, int fill_type)
{
    // A nonzero bar draws the window frame with its title bar and the window's name.
    BTN_frame2(bar ? FRAME_WINDOW_BAR : FRAME_WINDOW, 0, 0, mnw.win_dx, mnw.win_dy, mnw.win_name);
    // The tab row's strip is background like the panels.
    const btn_panel_scope background;
    // The tab strip sits 50 units below the window's top; any other kind but FILL_BAR_ONLY is a
    // panel inset 10 units on three sides and 30 from the top, e.g. a 400 by 300 window gets a 380
    // by 260 panel at (10, 10).
    if (fill_type == FILL_TAB_ROW) BTN_frame1(1, mnw.win_dx * 0.5f, mnw.win_dy - 50, mnw.win_dx, COL_PLAIN);
    else if (fill_type != FILL_BAR_ONLY) BTN_frame2(fill_type, 10, 10, mnw.win_dx - 20, mnw.win_dy - 40, "");
}

// Negative x or y default to 10; negative dx or dy stretch the panel to 10 units from the right
// edge and 28 plus tab_dy from the top. x2 and y2 return where a neighbouring panel starts after a
// 10-unit gap, e.g. x -1 in a 400-wide window gives x 10, dx 380 and *x2 400.
void BTN_subwin(float tab_dy, int win_type, float x, float y, float dx, float dy, const char* str, float* x2,
                float* y2)
{
    if (x < 0) x = 10;
    if (y < 0) y = 10;
    if (dx < 0) dx = mnw.win_dx - 10 - x;
    if (dy < 0) dy = mnw.win_dy - 28 - y - tab_dy;
    BTN_frame2(win_type, x, y, dx, dy, str);
    if (x2) *x2 = x + dx + 10;
    if (y2) *y2 = y + dy + 10;
}

// Tabs sit 88 units apart from x 62 and rows 30 units apart going down; tab 2 of row 0 is centred
// at x 238. The variable is set before drawing, so the new tab shows selected in the same frame.
int BTN_tab(int tab_this, int row, int* tab_variable, const char* label)
{
    const btn_widget_scope widget(true);
    const float x = 62.0f + 88.0f * tab_this, y = mnw.win_dy - 38.0f - 30.0f * row;
    int acted = 0;
    if (!menu_is_open() && mnw.mouse_clicked && flt_box(mnw.mx, mnw.my, x - 50, y - 13, x + 40, y + 13)) {
        *tab_variable = tab_this;
        acted = 1;
    }
    const bool sel = *tab_variable == tab_this;
    BTN_util_element(x - 5, y, 253, sel ? 499 : 472, 49, 13, COL_PLAIN);
    labels L(label);
    OGL_string(sel ? COL_TAB_ON : COL_TAB_OFF, x - 35, y - 4, L.l1, 9999, FONT_PROP);
    return acted;
}

// --- buttons and switches -----------------------------------------------------------

int BTN_action(float x_center, float y_center, int pressed, int show_press, const char* label0)
{
    // The button is as wide as its first label plus 21 units and is drawn before any mouse test,
    // so it still shows while a menu is open; it only acts on a click inside its box with no menu
    // open.
    const btn_widget_scope widget;
    labels L(label0);
    const float lw = (float)str_dx(L.l1);
    const float w = lw + 21.0f;
    auto draw = [&](bool down) {
        BTN_frame1(2, x_center, y_center, w, COL_PLAIN);
        if (down) BTN_frame1(3, x_center, y_center, w, COL_PLAIN);
        OGL_string(down ? COL_TAB_ON : COL_LABEL, x_center - lw * 0.5f, y_center - 4 - (down ? 1 : 0), L.l1, 9999, FONT_PROP);
    };
    draw(pressed != 0);
    const bool over = flt_box(mnw.mx, mnw.my, x_center - w * 0.5f, y_center - 10, x_center + w * 0.5f, y_center + 10);
    if (menu_is_open()) return 0;
    if (over) BTN_show_help(L.help);
    if (!(mnw.mouse_clicked && over)) return 0;
    if (!pressed && show_press) {
        // Show the press before the action runs: the action may take a while.
        draw(true);
        OGL_sbuf();
    }
    return 1;
}

// The hit box is 16 units wide around x and runs from y-4 to y+12; the switch is drawn after the
// flip, so the new state shows at once. Radio switches and check boxes take different cells of the
// interface art.
int BTN_bool(float x, float y, int* var, const char* label0, int is_radio)
{
    const btn_widget_scope widget;
    labels L(label0);
    int acted = 0;
    if (!menu_is_open() && flt_box(mnw.mx, mnw.my, x - 8, y - 4, x + 8, y + 12)) {
        BTN_show_help(L.help);
        if (mnw.mouse_clicked) {
            *var = *var ? 0 : 1;
            acted = 1;
        }
    }
    const float s = is_radio ? 92.0f : 148.0f;
    const float t_off = is_radio ? 132.0f : 187.0f, t_on = is_radio ? 151.0f : 206.0f;
    BTN_util_element(x, y + 4, s, *var ? t_on : t_off, 9, 9, COL_PLAIN);
    BTN_util_draw_label(x - 12, y, 0, L.l1);
    BTN_util_draw_label(x + 12, y, 2, L.l2);
    return acted;
}

// Works as a radio switch through a temporary flag; BTN_bool's flip of that flag is thrown away
// and the target written instead.
int BTN_is_int(float x, float y, int* var, int target, const char* label0)
{
    int on = *var == target;
    if (BTN_bool(x, y, &on, label0, 1)) {
        *var = target; // clicking the selected one leaves it selected
        return 1;
    }
    return 0;
}

// --- numbers ----------------------------------------------------------------------

namespace {

// A field is known by where it is drawn: x 100, y 50 gives 51300, so two fields drawn at the same
// spot share one typing.
int field_code(float x, float y) { return (int)(1024.0f * y + x); }

bool typing_into(int code) { return mnw.entry_field == BTN_NUMBER_ENTRY && ui_ctx.typing.code == code; }

// Keeps the value from before typing so that Escape can restore it; a minus is allowed only when
// the range goes below zero and a point only when the field has decimals.
void start_typing(int code, float value, int dig, int dec, float lo)
{
    ui_ctx.typing.code = code;
    ui_ctx.typing.line[0] = 0;
    ui_ctx.typing.before = value;
    ui_ctx.typing.cancelled = false;
    ui_ctx.typing.sign = lo < 0;
    ui_ctx.typing.point = dec > 0;
    ui_ctx.typing.digits = dig;
    ui_ctx.typing.decimals = dec;
    mnw.entry_field = BTN_NUMBER_ENTRY;
}

// Counts the digits before and after the first point; any other character is ignored.
void digits_in(const char* t, int* whole, int* frac)
{
    *whole = *frac = 0;
    bool after_point = false;
    for (; *t; t++) {
        if (*t == '.') after_point = true;
        else if (*t >= '0' && *t <= '9') (after_point ? *frac : *whole)++;
    }
}

} // namespace

bool BTN_number_entry_active() { return mnw.entry_field == BTN_NUMBER_ENTRY; }

// A line with no digit ("", "-", ".") leaves *value untouched; otherwise strtof reads from the
// start, so "5." gives 5.
bool BTN_number_text_value(const char* text, float* value)
{
    bool any_digit = false;
    for (const char* p = text; *p; p++) any_digit |= *p >= '0' && *p <= '9';
    if (!any_digit) return false;
    *value = std::strtof(text, nullptr);
    return true;
}

void BTN_number_key(int key, int chr)
{
    if (!BTN_number_entry_active()) return;
    char* t = ui_ctx.typing.line;
    const size_t len = std::strlen(t);
    switch (key) {
    // Confirm only ends entry, since the field has already taken the typed value; Cancel just sets
    // the flag and the field puts the old value back on its next frame.
    case NUMKEY_CONFIRM: mnw.entry_field = -1; return;
    case NUMKEY_CANCEL: ui_ctx.typing.cancelled = true; return;
    case NUMKEY_ERASE:
        if (len > 0) t[len - 1] = 0;
        return;
    default: break;
    }
    int whole = 0, frac = 0;
    digits_in(t, &whole, &frac);
    const bool has_point = std::strchr(t, '.') != nullptr;
    bool take = false;
    if (chr >= '0' && chr <= '9') {
        // No more digits than the field shows on either side of the point.
        take = has_point ? frac < ui_ctx.typing.decimals : whole < ui_ctx.typing.digits - ui_ctx.typing.decimals;
    } else if (chr == '-') {
        // A minus is taken only as the first character.
        take = ui_ctx.typing.sign && len == 0;
    } else if (chr == '.' || chr == ',') {
        chr = '.';
        take = ui_ctx.typing.point && !has_point;
    }
    // One byte is always kept for the terminator.
    if (take && len + 1 < sizeof ui_ctx.typing.line) {
        t[len] = (char)chr;
        t[len + 1] = 0;
    }
}

// Sums dig nines of falling weight and scales them: dig 4, dec 1 gives 9.999 times 100, i.e.
// 999.9. dig is held to 1..10 first.
float BTN_max_for_digits(int dig, int dec)
{
    if (dig < 1) dig = 1;
    if (dig > 10) dig = 10;
    double nines = 0, unit = 1;
    for (int i = 0; i < dig; i++) {
        nines += 9 * unit;
        unit /= 10;
    }
    return (float)(std::pow(10.0, dig - 1 - dec) * nines);
}

int BTN_flt_range(float x, float y, float* var, int dig, int dec, float lo, float hi, const char* label0)
{
    const btn_widget_scope widget;
    labels L(label0);
    int acted = 0;
    const float x2 = x + 10.0f * dig;
    const int code = field_code(x, y);
    // The digits themselves, between the rows of arrows: a click there
    // starts typing, a click on an arrow steps its digit.
    const bool on_digits = flt_box(mnw.mx, mnw.my, x, y + NUMBER_DIGITS_LO, x2, y + NUMBER_DIGITS_HI);
    if (typing_into(code)) {
        // v starts as the value from before typing, so Escape or a line with no digit yet shows
        // the old value; a new value counts as an action only when it differs.
        float v = ui_ctx.typing.before;
        if (ui_ctx.typing.cancelled) mnw.entry_field = -1;
        else if (BTN_number_text_value(ui_ctx.typing.line, &v)) v = fltlim(v, lo, hi);
        if (v != *var) {
            *var = v;
            acted = 1;
        }
        // A click anywhere else ends the typing, keeping what was typed.
        if (mnw.mouse_clicked && !(!menu_is_open() && on_digits)) mnw.entry_field = -1;
    }
    // The hover box takes in the rows of arrows above (to y+24) and below (to y-18) the digits.
    if (!menu_is_open() && flt_box(mnw.mx, mnw.my, x, y - 18, x2, y + 24)) {
        if (flt_box(mnw.mx, mnw.my, x, y - 2, x2, y + 8)) BTN_show_help(L.help);
        if (mnw.mouse_clicked && on_digits) {
            // A click on the digits while already typing there keeps the typed line; a field with
            // no digits never starts typing.
            if (!typing_into(code) && dig > 0) start_typing(code, *var, dig, dec, lo);
        } else if (mnw.mouse_clicked) {
            // One click, one cell: an edge belongs to the cell it starts, the
            // field's right edge to the last cell.
            const int k = intlim((int)std::floor((mnw.mx - x) / 10.0f), 0, dig - 1);
            if (dig > 0) {
                // Cell k steps its own place value: with dig 4, dec 1, cell 0 steps 100 and cell 3
                // steps 0.1; a click below y+3 steps down.
                const float step = (float)std::pow(10.0, dig - 1 - dec - k);
                *var += mnw.my < y + 3 ? -step : step;
                acted = 1;
            }
        }
    }
    *var = fltlim(*var, lo, hi);

    BTN_frame1(9, x + 5.0f * dig - 1, y + 3, 10.0f * dig + 15, COL_PLAIN);
    for (int i = 0; i < dig; i++) {
        BTN_util_element(x + 10.0f * i + 8, y + 3 + 15, 83, 197, 7, 9, COL_PLAIN);
        BTN_util_element(x + 10.0f * i + 8, y + 3 - 13, 83, 178, 7, 9, COL_PLAIN);
    }
    BTN_util_draw_label(x - 12, y, 0, L.l1);
    BTN_util_draw_label(x2 + 12, y, 2, L.l2);
    if (typing_into(code)) {
        // The typed line, left-aligned, with the text fields' pulsing caret.
        OGL_string(COL_FIELD_TEXT, x + 4, y, ui_ctx.typing.line, 9999, FONT_MONO10);
        const float cx = x + 5 + 10.0f * (float)std::strlen(ui_ctx.typing.line);
        // The caret's brightness pulses between 0.1 and 0.9.
        OGL_line(COL_FIELD_TEXT, 0.5f + 0.4f * std::sin(10.0f * mnw.REAL_time), cx, y - 1, cx, y + 9);
    } else {
        OGL_number(COL_FIELD_TEXT, x + 4, y, *var, dig, dec, FONT_MONO10);
    }
    return acted;
}

int BTN_flt(float x, float y, float* var, int dig, int dec, int sign, const char* label0)
{
    // With sign the range is symmetric, e.g. -999.9 to 999.9; without, it starts at 0.
    const float hi = BTN_max_for_digits(dig, dec);
    return BTN_flt_range(x, y, var, dig, dec, sign ? -hi : 0.0f, hi, label0);
}

int BTN_int_range(float x, float y, int* var, int dig, int lo, int hi, const char* label0)
{
    // Runs the float field with no decimals, so every step is whole; the result is cut toward
    // zero.
    float v = (float)*var;
    int r = BTN_flt_range(x, y, &v, dig, 0, (float)lo, (float)hi, label0);
    *var = (int)v;
    return r;
}

// --- small utilities --------------------------------------------------------------

float fltnear(float v, float step) { return step == 0 ? v : std::round(v / step) * step; }
// Rounds v to the nearest multiple of step through the quotient; a step of 0 returns v unchanged.
int intnear(int v, int step) { return step == 0 ? v : intround((float)v / (float)step) * step; }
int intmax2(int a, int b) { return a > b ? a : b; }
