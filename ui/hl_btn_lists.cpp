// hl_btn_lists.cpp -- pop-up lists, the scrolling name list, text fields and the file chooser
#include "ui/hl_btn.h"
#include "ui/hl_btn_layout.h"

#include "core/hl_util.h"
#include "core/hl_alert.h"
#include "ui/hl_dialog.h"
#include "core/hl_mnw.h"
#include "core/io_utils.h"
#include "render/hl_graph.h"

#include <cmath>
#include <cstring>

namespace {

const char (*name_table)[40] = nullptr;
const char (*id_table)[40] = nullptr;
int name_table_count = 0;

constexpr int MAX_LIST_ITEMS = 100;
// Name list rows: 10 units apart, each band reaching 6 units above the row's
// centre line.
constexpr float NAME_ROW_DY = 10.0f;
constexpr float NAME_ROW_TOP = 6.0f;

} // namespace

void BTN_set_name_tables(const char (*names)[40], const char (*ids)[40], int count)
{
    name_table = names;
    id_table = ids;
    name_table_count = count;
}

int BTN_textlist(float x, float y, int* sel, const char* C_list, const char* label0)
{
    const btn_widget_scope widget;
    char l1[500], l2[500], help[500];
    label0to12h(label0, l1, l2, help);

    const char* list = C_list ? C_list : "";
    if (std::strchr(list, '|')) {
        __MACIBM_alert(0, "Found | char in text string!", "", "", list, ALERT_FATAL, "HL_BTN", __LINE__);
        return 0;
    }
    static char items[MAX_LIST_ITEMS][500];
    int n = 0;
    if (std::strlen(list) > 499) {
        __MACIBM_alert(0, "BTN_text_list overflow!", "", "", "", ALERT_FATAL, "HL_BTN", __LINE__);
        return 0;
    }
    for (const char* p = list;;) {
        const char* e = std::strchr(p, '-');
        size_t len = e ? (size_t)(e - p) : std::strlen(p);
        if (n >= MAX_LIST_ITEMS) {
            __MACIBM_alert(0, "BTN_text_list overflow!", "", "", "", ALERT_FATAL, "HL_BTN", __LINE__);
            return 0;
        }
        std::memcpy(items[n], p, len);
        items[n][len] = 0;
        n++;
        if (!e) break;
        p = e + 1;
    }

    *sel = intlim(*sel, 0, n - 1);
    float w = 0;
    for (int i = 0; i < n; i++) w = std::fmax(w, (float)str_dx(items[i]));

    BTN_frame1(10, x + 10, y + 5, w + 28, COL_PLAIN);
    BTN_util_draw_label(x - w * 0.5f - 5, y, 0, l1);
    BTN_util_draw_label(x + w * 0.5f + 25, y, 2, l2);

    const int code = (int)(1024.0f * y + x);
    // A window change closes menus without telling the lists: a pop-up that
    // is no longer up is not opened again by itself.
    if (ui_ctx.active_popup_code == code && mnw.menu_up != POPUP_MENU) ui_ctx.active_popup_code = 0;
    const bool over = flt_box(mnw.mx, mnw.my, x - w * 0.5f - 5, y - 2, x + w * 0.5f + 25, y + 8);
    if (!menu_is_open() && mnw.mouse_clicked && over) ui_ctx.active_popup_code = code;

    if (ui_ctx.select_popup_code == code && code != 0) {
        *sel = intlim(ui_ctx.popup_menu_select, 0, n - 1);
        ui_ctx.select_popup_code = 0;
        return 1;
    }

    if (ui_ctx.active_popup_code == code) {
        // Describe the pop-up menu for the menu code to draw and track; the
        // current item sits on the list's own line.
        const int m = POPUP_MENU;
        mnw.menu_up = m;
        mnw.menu_prnt[m] = -1;
        mnw.menu_name[m][0] = 0;
        const float x1 = x - w * 0.5f - 3, x2 = x1 + w + 8;
        for (int v = 0; v < MNW_ITEMS; v++) {
            if (v >= n) {
                mnw.item_name[m][v][0] = 0;
                continue;
            }
            C_to_C_n(items[v][0] ? items[v] : " ", mnw.item_name[m][v], MNW_ITEM_LEN);
            mnw.item_code[m][v] = v;
            mnw.is_korean[m][v] = 0;
            mnw.itemx1[m][v] = x1;
            mnw.itemx2[m][v] = x2;
            mnw.itemy1[m][v] = y - 12.0f * (v - *sel);
            mnw.itemy2[m][v] = mnw.itemy1[m][v] + 12.0f;
        }
    } else {
        OGL_string(COL_MENU_TEXT, x - str_dx(items[*sel]) * 0.5f, y, items[*sel], 9999, FONT_PROP);
        if (over && !menu_is_open()) BTN_show_help(help);
    }
    return 0;
}

int BTN_name_list_row(float y, float my)
{
    // Row c's name is drawn from y - 10 c - 3 up to about y - 10 c + 5; its
    // hit band is the 10 units around that, so a click anywhere on the
    // letters takes the name under it (truncation toward zero would make the
    // centre band twice as tall and shift every other band by half a row).
    return (int)std::floor((y + NAME_ROW_TOP - my) / NAME_ROW_DY);
}

int BTN_big_name_list(int win_type, float x, float y, int* center_index, int ind1, int ind2)
{
    const btn_widget_scope widget;
    BTN_frame2(FRAME_LIST_BOX, x, y - 110, 280, 220, "");
    if (ind2 < ind1) return 0;
    const bool files = win_type == 995 || win_type == 998 || win_type == 999;
    const bool names = win_type == 993 || win_type == 994;
    if (!files && !names) {
        __MACIBM_alert(0, "Bad BTN_big_name_list type!", "", "", "", ALERT_FATAL, "HL_BTN", __LINE__);
        return 0;
    }

    int acted = 0;
    if (ind2 > ind1) acted |= BTN_vert_slider(x + 296, y - 110, y + 110, ind1, ind2, center_index);
    if (!menu_is_open() && mnw.mouse_clicked && flt_box(mnw.mx, mnw.my, x, y - 110, x + 280, y + 110)) {
        *center_index += BTN_name_list_row(y, mnw.my);
        acted = 1;
    }
    *center_index = intlim(*center_index, ind1, ind2);

    for (int c = -10; c <= 10; c++) {
        const int idx = *center_index + c;
        if (idx < ind1 || idx > ind2) continue;
        const float ry = y - NAME_ROW_DY * c - 3;
        if (files) {
            if (idx < 0 || idx >= IO_LIST_MAX) continue;
            const float h = ART_ICON_D * 0.5f;
            BTN_util_element(x + 11, ry + 4, ART_ICON_S0 + 12.0f * art_icon_index(g_file_type[idx]), ART_ICON_T,
                             h, h, COL_PLAIN);
            OGL_string(COL_FIELD_TEXT, x + 20, ry, g_file[idx], 9999, FONT_PROP);
        } else if (name_table && idx >= 0 && idx < name_table_count) {
            OGL_string(COL_FIELD_TEXT, x + 20, ry, name_table[idx], 9999, FONT_PROP);
            if (id_table) OGL_string(COL_FIELD_TEXT, x + 242, ry, id_table[idx], 9999, FONT_PROP);
        }
    }
    OGL_framerect(COL_FIELD_TEXT, 1.0f, x + 18, y - 5, 258, 12);
    return acted;
}

const char* BTN_visible_tail(const char* s, float width)
{
    while (*s && (float)str_dx(s) > width) s++;
    return s;
}

bool BTN_text_entry_active() { return mnw.entry_field != -1 && mnw.entry_field != BTN_NUMBER_ENTRY; }

void BTN_start_text_entry(int field, const char* text)
{
    mnw.entry_field = field;
    C_to_C_n(text, g_cs_input, 500);
    ui_ctx.text_caret_back = 0;
}

int BTN_text_caret()
{
    const int len = (int)std::strlen(g_cs_input);
    return len - intlim(ui_ctx.text_caret_back, 0, len);
}

void BTN_text_key(int key, int chr)
{
    if (!BTN_text_entry_active()) return;
    char* t = g_cs_input;
    const int len = (int)std::strlen(t);
    const int at = BTN_text_caret();
    int& back = ui_ctx.text_caret_back;
    back = len - at;
    switch (key) {
    case TEXTKEY_CHAR:
        // Control, Escape and the like carry no character a line can show.
        if (chr < 32 || chr == 127 || len >= (int)sizeof g_cs_input - 1) return;
        std::memmove(t + at + 1, t + at, (size_t)(len - at + 1));
        t[at] = (char)chr;
        return;
    case TEXTKEY_BACK:
        if (at > 0) std::memmove(t + at - 1, t + at, (size_t)(len - at + 1));
        return;
    case TEXTKEY_DELETE:
        if (at < len) {
            std::memmove(t + at, t + at + 1, (size_t)(len - at));
            back--;
        }
        return;
    case TEXTKEY_LEFT: back = intlim(back + 1, 0, len); return;
    case TEXTKEY_RIGHT: back = intlim(back - 1, 0, len); return;
    case TEXTKEY_HOME: back = len; return;
    case TEXTKEY_END: back = 0; return;
    case TEXTKEY_DONE: BTN_end_entry(); return;
    default: return;
    }
}

int BTN_enterstring(float x, float y, char* string, int dim, int this_field, const char* label0)
{
    const btn_widget_scope widget;
    char l1[500], l2[500], help[500];
    label0to12h(label0, l1, l2, help);
    if (dim < 2) dim = 2;
    if (dim > 500) dim = 500;

    int acted = 0;
    const bool over = flt_box(mnw.mx, mnw.my, x, y, x + 6.0f * dim, y + 8);
    if (!menu_is_open() && over) BTN_show_help(help);
    if (!menu_is_open() && mnw.mouse_clicked && over && mnw.entry_field != this_field) {
        BTN_start_text_entry(this_field, string);
        acted = 1;
    }
    const bool active = mnw.entry_field == this_field;
    if (active) {
        g_cs_input[dim - 1] = 0;
        C_to_C_n(g_cs_input, string, dim);
    }
    // Cut to the field, the line may be shorter than the caret's count.
    const int caret = active ? intlim(BTN_text_caret(), 0, (int)std::strlen(string)) : 0;

    BTN_frame1(9, x + 3.0f * dim - 2, y + 3, 6.0f * dim + 10, COL_PLAIN);
    BTN_util_draw_label(x + 6.0f * dim + 6, y, 2, l1[0] ? l1 : l2);
    // A name wider than its box scrolls: the end stays in view, or while
    // typing, the caret (the text from the caret on when it went further left).
    const float room = 6.0f * dim - 2.0f;
    const char* shown = BTN_visible_tail(string, room);
    if (active && string + caret < shown) shown = string + caret;
    char part[500];
    C_to_C_n(shown, part, 500);
    for (int n = (int)std::strlen(part); n > 0 && (float)str_dx(part) > room; n--) part[n - 1] = 0;
    OGL_string(COL_FIELD_TEXT, x, y, part, 9999, FONT_PROP);
    if (active) {
        char before[500];
        C_to_C_n(shown, before, 500);
        before[intlim((int)(string + caret - shown), 0, 499)] = 0;
        const float cx = x + 1 + (float)str_dx(before);
        OGL_line(COL_FIELD_TEXT, 0.5f + 0.4f * std::sin(10.0f * mnw.REAL_time), cx, y - 1, cx, y + 6);
    }
    return acted;
}

int BTN_select_file(float x, float y, char* C_file, char* C_path, int file_type, int open_save, const char* label0)
{
    const btn_widget_scope widget;
    char l1[500], l2[500], help[500];
    label0to12h(label0, l1, l2, help);
    BTN_frame1(9, x + 142, y + 3, 300, COL_PLAIN);
    OGL_string(COL_FIELD_TEXT, x, y, C_file, 9999, FONT_PROP);
    BTN_util_element(x - 17, y + 3, 221, 146, 13, 13, COL_PLAIN);
    BTN_util_draw_label(x - 28, y, 0, l1);
    BTN_util_draw_label(x + 300, y, 2, l2);

    const bool over = flt_box(mnw.mx, mnw.my, x - 28, y - 8, x - 6, y + 12);
    if (menu_is_open() || !over) return 0;
    BTN_show_help(help);
    if (!mnw.mouse_clicked) return 0;
    // A cancelled dialog leaves the file as it was: nothing to report.
    return dialog_opensave(open_save, file_type, C_file, C_path) ? 1 : 0;
}
