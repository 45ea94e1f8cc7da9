// hl_screens.cpp -- the start-up screen with its progress bar, the hover help balloon and the drawn cursors
#include "ui/hl_screens.h"

#include "core/hl_util.h"
#include "core/hl_mnw.h"
#include "platform/plat.h"
#include "render/hl_graph.h"
#include "ui/hl_btn.h"

#include <cstring>

// Whether the system cursor is shown: the drawn cursors hide it.
int OS_mouse_showing = 1;

// Draws the whole start-up frame at once and swaps buffers at the end, so each call replaces the
// previous progress picture.
void MACIBM_draw_initscreen(const char* text, float p)
{
    // Clamps p again, so the fill never passes the 1008-wide trough; p = 0.5 fills 504 units.
    p = fltlim(p, 0.0f, 1.0f);
    // With no window in front, the scene background is drawn; otherwise the drawable extent is
    // filled with the window colour, shifted by the window origin.
    if (mnw.top_win == WIN_NONE) OGL_plot_background();
    else
        OGL_fillrect(COL_WIN_FILL, 1.0f, mnw.x1_pix - mnw.win_x, mnw.y1_pix - mnw.win_y, mnw.x2_pix - mnw.x1_pix,
                     mnw.y2_pix - mnw.y1_pix);
    BTN_frame2(PANEL_PLAIN, 10, 31, 310, 206, "");
    OGL_string(COL_WIN_TITLE, 22, 215, "ORBRIX", 9999, FONT_PROP);
    OGL_string(COL_LABEL, 22, 200, "Design spaceships. Fly them. Fight.", 9999, FONT_PROP);
    OGL_string(COL_INFO_TEXT, 22, 150, "Starting up...", 9999, FONT_PROP);

    // Progress: a framed trough across the screen and the filled part.
    OGL_fillrect(COL_DARK_GREY, 0.9f, 8, 9, 1008, 12);
    OGL_fillrect(COL_WIN_HILITE, 0.9f, 8, 9, 1008 * p, 12);
    OGL_framerect(COL_WIN_EDGE, 1.0f, 8, 9, 1008, 12);
    OGL_string(COL_LABEL, 22, 65, text ? text : "", 290, FONT_PROP);
    OGL_sbuf();
}

void MACIBM_draw_help_balloon()
{
    // Shows nothing without help text, or until the mouse has stayed still for more than 1 s.
    if (!mnw.help_message[0] || mnw.REAL_time - mnw.m_move_time <= 1.0f) return;
    const int len = (int)std::strlen(mnw.help_message);
    // The height grows by 10 for every 50 characters over a base of 20, held to 60..200. For
    // example, 100 characters gives 40, raised to 60, and 400 characters gives 100.
    const float h = (float)intlim((len / 50) * 10 + 20, 60, 200);
    const float w = 400;
    // The balloon opens 400 units left of the mouse, held inside the screen after the window
    // offset; the top edge y + h stays at or below 748.
    const float x = fltlim(mnw.mx - 400, 10 - mnw.win_x, 614 - mnw.win_x);
    const float y = fltlim(mnw.my, 10 - mnw.win_y, 748 - mnw.win_y - h);
    // The shadow is offset 4 right and 4 down.
    OGL_grayrect(x + 4, y - 4, x + w + 4, y + h - 4, 0.4f);
    OGL_fillrect(COL_WIN_FILL, 0.96f, x, y, w, h);
    OGL_framerect(COL_INFO_TEXT, 1.0f, x, y, w, h);
    OGL_string(COL_INFO_TEXT, x + 3, y + h - 14, mnw.help_message, 394, FONT_PROP);
}

void MACIBM_draw_cursor()
{
    if (mnw.REAL_time - mnw.m_move_time > 10.0f) INPUT_set_cursor(1);
    // OS_mouse_showing remembers the last state, so PLAT_show_cursor is called only when type 0
    // starts or stops.
    if (mnw.cursor_type != 0 && OS_mouse_showing) {
        PLAT_show_cursor(false);
        OS_mouse_showing = 0;
    } else if (mnw.cursor_type == 0 && !OS_mouse_showing) {
        PLAT_show_cursor(true);
        OS_mouse_showing = 1;
    }
    const int t = mnw.cursor_type;
    // Only types 2..11 have a drawn image.
    if (t < 2 || t > 11) return;
    static const int cell[10][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {2, 0}, {3, 0}, {4, 1}, {4, 0}};
    int i = cell[t - 2][0], j = cell[t - 2][1];
    // Types 10 and 11 take column 5 while dragging.
    if ((t == 10 || t == 11) && mnw.now_dragging) i = 5;
    // The cells are 32 texels apart from (200, 293) in the 512 texture, and 30 of them are
    // sampled. For example, type 5 is cell {1, 0}: s1 = 232/512 and t1 = 293/512.
    const float s1 = (32.0f * i + 200) / 512.0f, t1 = (32.0f * j + 293) / 512.0f;
    const float s2 = s1 + 30.0f / 512.0f, t2 = t1 + 30.0f / 512.0f;
    const float x1 = mnw.mx - 15, y1 = mnw.my - 15, x2 = mnw.mx + 15, y2 = mnw.my + 15;
    OGL_2dquad(TEX_INTERFACE, 44, 1.0f, x1, y1, s1, t1, x2, y1, s2, t1, x2, y2, s2, t2, x1, y2, s1, t2, 1,
               OGL_AL_BLEND);
}
