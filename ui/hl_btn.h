// hl_btn.h -- the immediate-mode widget toolkit every window of the game is built from
//
// Each widget is one call per frame: it draws itself from the caller's value,
// tests this frame's mouse state in mnw (mx, my, mouse_clicked, now_dragging,
// menu_up) against its box, writes the value through the pointer when the
// player acted and returns 1 then (0 otherwise). Coordinates are logical
// units relative to the window on top. The only state that outlives a frame
// is the record ui_ctx (the open pop-up list, the grabbed slider, the number
// being typed) and the active text field (mnw.entry_field with the typed line
// g_cs_input).
#pragma once

#include "ui/ui_context.h"

// --- hover help -----------------------------------------------------------------
// The help text of the widget under the mouse this frame (the part of a label
// after '{'); the event pass shows it once the mouse rests. Empty help leaves
// the message alone.
void BTN_show_help(const char* help);
// The help line is this pass's: the event loop empties it before the widgets run.
void BTN_clear_help();
// No field takes typing any more (mnw.entry_field): a key that ends entry, a new window.
void BTN_end_entry();

// --- labels -------------------------------------------------------------------
// "label|second label{ help": splits into three 500-character buffers.
void label0to12h(const char* label0, char* label1, char* label2, char* help);
// side 0 right-aligned ending at x, 1 left-aligned never split, 2 left-aligned.
void BTN_util_draw_label(float x, float y, int side, const char* label);
// Where a long label breaks (index of the break character), -1 for none.
int BTN_label_split_pos(const char* label);

// --- skin pieces --------------------------------------------------------------
void BTN_util_element(float xc, float yc, float sc, float tc, float sdx, float sdy, int color);
void BTN_frame0(int type, float x_center, float y_center, float dy_control);
void BTN_frame1(int type, float x_center, float y_center, float dx_control, int color);
void BTN_frame2(int type, float x, float y, float dx, float dy, const char* label0);

// --- windows and panels -------------------------------------------------------
// The nine-sliced frames of BTN_frame2: a window's background (BTN_fillwin)
// and the panels inside it (BTN_subwin), by their cells in the interface art.
enum btn_frame_kind {
    FRAME_WINDOW_BAR = 11,   // window background with a title bar
    FRAME_WINDOW = 12,       // window background without one
    PANEL_PLAIN = 13,        // dark panel
    PANEL_RAISED = 14,       // lighter panel
    PANEL_INFO = 15,         // amber-edged panel, its title in the information colour
    FRAME_LIST_BOX = 16,     // the scrolling name list
    FRAME_SMALL_INFO = 17,   // small amber-edged cell
};
// BTN_fillwin's fill_type: a panel kind fills the window under its title bar,
// or one of these.
enum {
    FILL_TAB_ROW = 1,    // a title strip for a row of tabs, no panel
    FILL_BAR_ONLY = 18,  // nothing under the title bar
};
void BTN_fillwin(int bar, int fill_type);
void BTN_subwin(float tab_dy, int win_type, float x, float y, float dx, float dy, const char* str, float* x2,
                float* y2);
// The window's one close box, drawn at the right end of its title bar by
// BTN_zap_boxes, and whether the mouse is over it (or over the left end of
// the bar, which closes the window too).
void BTN_zap_boxes(int pressed);
bool BTN_over_close_box();
int BTN_tab(int tab_this, int row, int* tab_variable, const char* label);

// --- buttons and switches -----------------------------------------------------
int BTN_action(float x_center, float y_center, int pressed, int show_press, const char* label0);
int BTN_bool(float x, float y, int* var, const char* label0, int is_radio);
int BTN_is_int(float x, float y, int* var, int target, const char* label0);

// --- numbers --------------------------------------------------------------------
int BTN_flt_range(float x, float y, float* var, int dig, int dec, float lo, float hi, const char* label0);
int BTN_flt(float x, float y, float* var, int dig, int dec, int sign, const char* label0);
int BTN_int_range(float x, float y, int* var, int dig, int lo, int hi, const char* label0);
// Largest value dig digits with dec decimals can show (dig 1..10).
float BTN_max_for_digits(int dig, int dec);

// Typing into a number field. A click on a field's digits (between its rows
// of arrows) starts it: mnw.entry_field becomes BTN_NUMBER_ENTRY and the keys
// go to BTN_number_key instead of the game. The value follows the typed line
// (held to the field's range) as it is typed; Enter or a click elsewhere
// ends the typing, Escape ends it and puts the old value back.
constexpr int BTN_NUMBER_ENTRY = 1 << 20;
// The digit band of a field at y: the middle of the digits, clear of the
// arrows above and below them.
constexpr float NUMBER_DIGITS_LO = 1.0f, NUMBER_DIGITS_HI = 7.0f;
enum { NUMKEY_CHAR = 0, NUMKEY_ERASE = 1, NUMKEY_CONFIRM = 2, NUMKEY_CANCEL = 3 };
bool BTN_number_entry_active();
// key: a NUMKEY_ code; chr the character for NUMKEY_CHAR. Digits, and "-"
// first or "." once where the field has a sign or decimals; the rest is
// dropped.
void BTN_number_key(int key, int chr);
// The value of a typed line; false when it holds no digit yet ("", "-", ".").
bool BTN_number_text_value(const char* text, float* value);

// --- lists and text -----------------------------------------------------------
int BTN_textlist(float x, float y, int* sel, const char* C_list, const char* label0);
// win_type 995/998/999: the dialog's scanned file table; 993/994: name and
// identifier tables set with BTN_set_name_tables.
int BTN_big_name_list(int win_type, float x, float y, int* center_index, int ind1, int ind2);
// The row (0 the centre, 1 the next one down, -1 the one up) of a name list
// at y whose drawn name lies under the mouse height my.
int BTN_name_list_row(float y, float my);
void BTN_set_name_tables(const char (*names)[40], const char (*ids)[40], int count);
int BTN_enterstring(float x, float y, char* string, int dim, int this_field, const char* label0);
// Typing into a text field. A click on the field starts it (mnw.entry_field
// becomes the field's number, the caret goes to the end of its text); the
// keys then edit the line at the caret as in any text field, and Return or
// Escape only end the typing: they never reach the window behind.
enum {
    TEXTKEY_CHAR = 0,    // insert chr at the caret
    TEXTKEY_BACK,        // erase the character before the caret
    TEXTKEY_DELETE,      // erase the character after it
    TEXTKEY_LEFT,
    TEXTKEY_RIGHT,
    TEXTKEY_HOME,
    TEXTKEY_END,
    TEXTKEY_DONE,        // Return or Escape: the field lets the keyboard go
};
bool BTN_text_entry_active();
// Gives field number `field` the typing with `text`, the caret at its end.
void BTN_start_text_entry(int field, const char* text);
void BTN_text_key(int key, int chr);
// Index in g_cs_input where the next typed character goes.
int BTN_text_caret();
// The longest end of s that fits in width units of the proportional font.
const char* BTN_visible_tail(const char* s, float width);
int BTN_select_file(float x, float y, char* C_file, char* C_path, int file_type, int open_save, const char* label0);

// --- sliders ------------------------------------------------------------------
int BTN_slide_scale(float x, float y, float dx_max, int col, float data1, float data2, float* data, int allow_change,
                    const char* label0, const char* overwrite);
int BTN_vert_slider(float x_center, float lo_y, float hi_y, int lo_ind, int hi_ind, int* center_index);

// --- small utilities ----------------------------------------------------------
float fltnear(float v, float step);
int intnear(int v, int step);
int intmax2(int a, int b);
