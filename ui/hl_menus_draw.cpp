// hl_menus_draw.cpp -- drawing the menu bar and the open menu, and turning clicks into menu commands
#include "ui/hl_menus.h"

#include "core/hl_hooks.h"
#include "core/hl_util.h"
#include "ui/hl_menus_internal.h"
#include "core/hl_mnw.h"
#include "core/io_utils.h"
#include "render/hl_bitmap.h"
#include "render/hl_graph.h"
#include "ui/hl_btn.h"

#include <algorithm>
#include <cstring>

void menu_load_korean_font()
{
    char path[500];
    C_plus_C(mnu_dir, "korean:korean_text.bmp", path);
    // White glyphs on black: alpha follows brightness so text takes its colour.
    OGL_texbmp(-100, TEX_DOUBLE_FONT, -110, path);
}

bool MACIBM_bar_over(int win) { return win == WIN_NONE || win == WIN_EDITOR; }

namespace {

// The bar and its menus are laid out on the logical screen. A window in
// front (the editor) draws at its own corner and gives the mouse relative
// to it: while the bar's menus are drawn or hit, the corner is the screen's,
// and the mouse is taken back to screen units.
struct screen_origin {
    const float wx, wy;
    const bool moved;
    explicit screen_origin(bool on) : wx(mnw.win_x), wy(mnw.win_y), moved(on)
    {
        if (moved) mnw.win_x = mnw.win_y = 0.0f;
    }
    ~screen_origin()
    {
        if (moved) mnw.win_x = wx, mnw.win_y = wy;
    }
    float mx() const { return moved ? mnw.mx + wx : mnw.mx; }
    float my() const { return moved ? mnw.my + wy : mnw.my; }
};

bool item_is_choice(int m, int i)
{
    const char* t = mnw.item_name[m][i];
    return t[0] && std::strcmp(t, "-") && std::strcmp(t, "=");
}

bool title_box_hit(int m, float x, float y)
{
    return flt_box(x, y, mnw.menux1[m], mnw.menuy1[m], mnw.menux2[m], mnw.menuy2[m]);
}

void close_menu()
{
    if (mnw.menu_up == POPUP_MENU) ui_ctx.active_popup_code = 0;
    mnw.menu_up = MENU_NONE;
}

// Opens m, or closes it when it is the open one.
void toggle_menu(int m)
{
    if (mnw.menu_up == m) close_menu();
    else {
        if (mnw.menu_up == POPUP_MENU) ui_ctx.active_popup_code = 0;
        mnw.menu_up = m;
    }
}

void draw_menu_items(int m, float mx, float my)
{
    float bx1 = 1e9f, by1 = 1e9f, bx2 = -1e9f, by2 = -1e9f;
    int any = 0;
    for (int i = 0; i < MNW_ITEMS; i++) {
        if (!mnw.item_name[m][i][0]) continue;
        any = 1;
        bx1 = std::min(bx1, mnw.itemx1[m][i]);
        by1 = std::min(by1, mnw.itemy1[m][i]);
        bx2 = std::max(bx2, mnw.itemx2[m][i]);
        by2 = std::max(by2, mnw.itemy2[m][i]);
    }
    if (!any) bx1 = by1 = bx2 = by2 = 0;

    const bool popup = m == POPUP_MENU;
    // A drop shadow, the panel, and a light rim.
    OGL_grayrect(bx1 + 3, by1 - 3, bx2 + 3, by2 - 3, 0.45f);
    OGL_fillrect(COL_WIN_FILL, 0.97f, bx1, by1, bx2 - bx1, by2 - by1);
    OGL_framerect(COL_WIN_EDGE, 1.0f, bx1 - 1, by1 - 1, bx2 - bx1 + 1, by2 - by1 + 1);

    if (mnw.menu_prnt[m] == -1 && !popup)
        OGL_fillrect(COL_WIN_HILITE, 0.25f, mnw.menux1[m], mnw.menuy1[m], mnw.menux2[m] - mnw.menux1[m],
                     mnw.menuy2[m] - mnw.menuy1[m]);

    int prev = -1;
    for (int i = 0; i < MNW_ITEMS; i++) {
        const char* t = mnw.item_name[m][i];
        if (!t[0]) continue;
        const float x1 = mnw.itemx1[m][i], y1 = mnw.itemy1[m][i], x2 = mnw.itemx2[m][i], y2 = mnw.itemy2[m][i];
        if (prev >= 0 && x1 != mnw.itemx1[m][prev]) {
            OGL_line(COL_WIN_EDGE, 1.0f, x1, by1, x1, by2);
            OGL_line(COL_WIN_BEVEL, 1.0f, x1 + 1, by1, x1 + 1, by2);
        }
        prev = i;
        if (!std::strcmp(t, "-")) {
            OGL_line(COL_WIN_EDGE, 1.0f, x1 + 2, y2 - 1, x2 - 2, y2 - 1);
            OGL_line(COL_WIN_BEVEL, 1.0f, x1 + 2, y2 - 2, x2 - 2, y2 - 2);
            continue;
        }
        if (!std::strcmp(t, "=")) continue;
        if (flt_box(mx, my, x1, y1, x2, y2 - 1)) OGL_fillrect(COL_WIN_HILITE, 0.25f, x1, y1, x2 - x1, y2 - 1 - y1);

        const int font = mnw.is_korean[m][i] ? FONT_DOUBLE : FONT_PROP;
        char left[MNW_ITEM_LEN];
        C_to_C_n(t, left, MNW_ITEM_LEN);
        // The key of an item goes to the right edge. Korean text is byte
        // pairs, whose second bytes may be any character: its '[' is looked
        // for pair by pair.
        const char* br = font == FONT_DOUBLE ? korean_last_latin(t, '[') : std::strrchr(t, '[');
        if (br && br != t) {
            left[br - t] = 0;
            const float w = font == FONT_DOUBLE ? korean_dx(br) : (float)str_dx(br);
            OGL_string(COL_MENU_TEXT, x2 - 10 - w, y1 + 3, br, 9999, font);
        }
        OGL_string(COL_MENU_TEXT, x1 + (popup ? 3 : 18), y1 + 3, left, 9999, font);
    }

    for (int s = 0; s < POPUP_MENU; s++)
        if (mnw.menu_name[s][0] && mnw.menu_prnt[s] == m)
            BTN_util_element(mnw.menux2[s] - 8, mnw.menuy1[s] + 6, ART_MENU_ARROW_S, ART_MENU_ARROW_T,
                             ART_MENU_ARROW_D * 0.5f, ART_MENU_ARROW_D * 0.5f, 34);
}

} // namespace

int MACIBM_menu_title_hit(float x, float y)
{
    for (int m = 0; m < POPUP_MENU; m++)
        if (mnw.menu_name[m][0] && mnw.menu_prnt[m] == -1 && title_box_hit(m, x, y)) return m;
    return -1;
}

namespace {

void draw_bar(float mx, float my, bool bar_menu)
{
    {
        // The bar spans the whole drawable width, whatever the logical offset.
        const float cx = (mnw.x1_pix + mnw.x2_pix) * 0.5f;
        const float w = mnw.x2_pix - mnw.x1_pix;
        BTN_frame1(0, cx, mnw.y_off + 759, w > 0 ? w : 1024, COL_PLAIN);
        const int font = mnw.lang == 5 ? FONT_DOUBLE : FONT_PROP;
        for (int m = 0; m < POPUP_MENU; m++)
            if (mnw.menu_name[m][0] && mnw.menu_prnt[m] == -1)
                OGL_string(COL_MENU_TEXT, mnw.menux1[m] + 10, mnw.menuy1[m] + 6, mnw.menu_name[m], 9999, font);
    }
    if (bar_menu && mnw.menu_up < MNW_MENUS) draw_menu_items(mnw.menu_up, mx, my);
}

} // namespace

namespace {

constexpr int TXT_MENU_HINT = 1142;

// Where the menus are, said once in the bar's place at the top edge of the
// flight, for a player who would not think of the hidden bar.
void menu_bar_hint()
{
    const char* hint = mnw.text[TXT_MENU_HINT];
    if (!hint[0]) return;
    const float w = (float)str_dx(hint);
    const float x = 512.0f - w * 0.5f, y = mnw.y_off + 756.0f;
    OGL_grayrect(x - 8.0f, y - 4.0f, x + w + 8.0f, y + 10.0f, 0.6f);
    OGL_string(COL_MENU_TEXT, x, y, hint, 9999, FONT_PROP);
}

} // namespace

void MACIBM_draw_menus()
{
    const bool bar_menu = menu_is_open() && mnw.menu_up != POPUP_MENU;
    {
        const screen_origin o(mnw.top_win != WIN_NONE && MACIBM_bar_over(mnw.top_win));
        // Over the flight the bar waits at the top edge, out of the picture;
        // over the editor it stays, so that a design is saved without leaving
        // it. Where the editor reaches up under the bar (a 1024 x 768 screen)
        // the bar shows once the mouse is above the editor's top edge.
        const float bar_y = mnw.y_off + MENU_BAR_BOTTOM;
        const bool editor_bar = mnw.top_win == WIN_EDITOR &&
                                (o.wy + mnw.win_dy <= bar_y || o.my() > o.wy + mnw.win_dy);
        const bool bar = MACIBM_bar_over(mnw.top_win) &&
                         ((mnw.top_win == WIN_NONE && o.my() > bar_y) || editor_bar || bar_menu);
        if (mnw.top_win == WIN_NONE && !bar && !ui_ctx.menu_bar_seen) menu_bar_hint();
        if (bar && mnw.top_win == WIN_NONE) ui_ctx.menu_bar_seen = 1;
        if (bar) draw_bar(o.mx(), o.my(), bar_menu);
    }
    if (mnw.menu_up == POPUP_MENU) draw_menu_items(POPUP_MENU, mnw.mx, mnw.my);
}

int MACIBM_menu_click(int toggle_titles)
{
    const bool bar_menu = !menu_is_open() || mnw.menu_up != POPUP_MENU;
    const screen_origin o(mnw.top_win != WIN_NONE && MACIBM_bar_over(mnw.top_win) && bar_menu);
    if (MACIBM_bar_over(mnw.top_win) && bar_menu) {
        for (int m = 0; m < POPUP_MENU; m++) {
            if (!mnw.menu_name[m][0]) continue;
            const bool top = mnw.menu_prnt[m] == -1;
            const bool sub = menu_is_open() && mnw.menu_prnt[m] == mnw.menu_up;
            if (!top && !sub) continue;
            if (!toggle_titles && (!top || m == mnw.menu_up)) continue;
            if (!title_box_hit(m, o.mx(), o.my())) continue;
            toggle_menu(m);
            return 1;
        }
    }
    if (!toggle_titles) return 0;
    if (!menu_is_open() || mnw.menu_up >= MNW_MENUS) return 0;

    const int m = mnw.menu_up;
    for (int i = 0; i < MNW_ITEMS; i++) {
        if (!item_is_choice(m, i)) continue;
        const float mx = m == POPUP_MENU ? mnw.mx : o.mx(), my = m == POPUP_MENU ? mnw.my : o.my();
        if (!flt_box(mx, my, mnw.itemx1[m][i], mnw.itemy1[m][i], mnw.itemx2[m][i], mnw.itemy2[m][i]))
            continue;
        if (m == POPUP_MENU) {
            ui_ctx.popup_menu_select = i;
            ui_ctx.select_popup_code = ui_ctx.active_popup_code;
            ui_ctx.active_popup_code = 0;
            mnw.menu_up = MENU_NONE;
        } else {
            const int code = mnw.item_code[m][i];
            mnw.menu_up = MENU_NONE;
            if (hooks.menu_command) hooks.menu_command(code);
        }
        INPUT_take_click();
        return 1;
    }
    close_menu();
    return 0;
}

void MACIBM_menu_hover()
{
    if (!menu_is_open() || mnw.menu_up == POPUP_MENU || !MACIBM_bar_over(mnw.top_win)) return;
    MACIBM_menu_click(0);
}
