// hl_windows.cpp -- opening and closing windows: geometry, the window record, the drawn background
#include "ui/hl_windows.h"
#include "ui/hl_menus.h"

#include "devices/net.h"

#include "core/hl_hooks.h"
#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_mnw.h"
#include "core/io_utils.h"
#include "devices/dataout.h"
#include "devices/joy.h"
#include "core/ren.h"
#include "platform/plat.h"
#include "render/hl_bitmap.h"
#include "render/hl_graph.h"
#include "render/hl_palette.h"

#include <cmath>
#include <cstring>


namespace {
constexpr int TXT_OTHER_SHIPS = 1123;   // the combat set-up window's title

void copy_title(char* dst, int dim, const char* src)
{
    if (dim <= 0) return;
    std::strncpy(dst, src ? src : "", dim - 1);
    dst[dim - 1] = 0;
}

} // namespace

bool MACIBM_is_modal(int win)
{
    return win == WIN_ALERT || win == WIN_SAVEPROMPT || win == WIN_FILEDLG_OPEN || win == WIN_FILEDLG_SAVE;
}

void UI_run_modal_frame()
{
    if (hooks.run_frame) hooks.run_frame();
}

float MACIBM_screen_scale(int w, int h)
{
    const float fx = (float)(w > 1 ? w : 1) / (float)LOGICAL_DX;
    const float fy = (float)(h > 1 ? h : 1) / (float)LOGICAL_DY;
    // The logical screen as large as it fits: on a 1920 x 1080 screen the
    // letters of the HUD and the windows grow by the screen's height over
    // 768 (1.4), where a whole-number scale left them 11 pixels tall; a wide
    // screen shows more of the scene to the sides.
    return fx < fy ? fx : fy;
}

void MACIBM_compute_screen()
{
    const float old_y_off = mnw.y_off;
    const float old_scale = mnw.xy_scale;
    mnw.xy_scale = MACIBM_screen_scale(mnw.x_res_now, mnw.y_res_now);
    mnw.x_off = (mnw.x_res_now / mnw.xy_scale - 1024.0f) * 0.5f;
    mnw.y_off = mnw.y_res_now / mnw.xy_scale - 768.0f;
    if (ren.elum_renders) {
        mnw.x1_pix = 0.0f;
        mnw.y1_pix = 0.0f;
        mnw.x2_pix = (float)ren.elum_dx;
        mnw.y2_pix = (float)ren.elum_dy;
    } else {
        mnw.x1_pix = -mnw.x_off;
        mnw.x2_pix = mnw.x_off + 1024.0f;
        mnw.y1_pix = 0.0f;
        mnw.y2_pix = mnw.y_off + 768.0f;
    }
    // The menus were laid out against the old top edge.
    if (mnw.y_off != old_y_off) MACIBM_shift_menus(mnw.y_off - old_y_off);
    if (g_OGL_inited && mnw.xy_scale != old_scale) OGL_text_filters();
}

namespace {
// Titles of the application windows, set by the driver that opens them.
constexpr int APP_WINDOWS = 8;
char app_window_title[APP_WINDOWS][MNW_TEXT_LEN];
} // namespace

void MACIBM_set_window_title(int code, const char* title)
{
    if (code < 0 || code >= APP_WINDOWS) return;
    C_to_C_n(title ? title : "", app_window_title[code], MNW_TEXT_LEN);
    if (mnw.top_win == code) C_to_C_n(app_window_title[code], mnw.win_name, (int)sizeof mnw.win_name);
}

void MACIBM_window_geometry(int code, char* title, int dim, float* dx, float* dy)
{
    // Full screen in logical units: the screen's pixels at the current scale.
    const float scale = mnw.xy_scale > 0.0f ? mnw.xy_scale : 1.0f;
    float w = (float)mnw.x_res_now / scale, h = (float)mnw.y_res_now / scale;
    const char* t = "";
    switch (code) {
    case WIN_EDITOR:
        t = set.spa_path[0];
        w = 1000.0f;
        h = 750.0f;
        break;
    case WIN_OTHERSHIPS:
        t = mnw.text[TXT_OTHER_SHIPS][0] ? mnw.text[TXT_OTHER_SHIPS] : "Combat setup";
        w = 520.0f;
        h = 275.0f;
        break;
    case WIN_FILEDLG_SAVE:
    case WIN_FILEDLG_OPEN:
        t = mnw.text[601];
        w = 341.0f;
        h = 484.0f;
        break;
    case WIN_ALERT:
        t = mnw.text[600];
        w = 400.0f;
        h = 220.0f;
        break;
    case WIN_SAVEPROMPT:
        t = mnw.text[601];
        w = 300.0f;
        h = 166.0f;
        break;
    case WIN_RENDERING:
        // Its sections are laid out for the logical screen: on a larger
        // screen a full-screen window only stretched the top one, empty.
        w = 1024.0f;
        h = 768.0f;
        break;
    default:
        break;   // -1, 0, 2, 4, 6, 7: full screen
    }
    if (code > 0 && code < APP_WINDOWS && app_window_title[code][0]) t = app_window_title[code];
    copy_title(title, dim, t);
    *dx = w;
    *dy = h;
}

void MACIBM_startwind(int new_top_win, const char* /*reason*/)
{
    plot_init_lights = 1;
    if (g_OGL_inited) OGL_viewport(2, 0, 0, 1, 1, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix, -1, 1, 1);

    if (mnw.top_win == WIN_DATAOUT && new_top_win != WIN_DATAOUT && new_top_win != WIN_ALERT) {
        DATAOUT_window_left();
        NET_report_unusable();
    }

    MACIBM_window_geometry(new_top_win, mnw.win_name, (int)sizeof mnw.win_name, &mnw.win_dx, &mnw.win_dy);
    mnw.entry_field = -1;
    mnw.menu_up = MENU_NONE;
    mnw.top_win = new_top_win;

    mnw.win_x = (float)intround((1024.0f - mnw.win_dx) / 2.0f);
    mnw.win_y = (float)intround((768.0f - mnw.win_dy) / 2.0f);
    if (mnw.win_y < 0.0f) mnw.win_y = 0.0f;
    // The flight view and the start-up screen draw straight on the logical
    // screen, reaching past it to the edges through the drawable extent
    // (the heads-up frame, the data rows, the key list, the pause sign).
    if (new_top_win == WIN_NONE || new_top_win == WIN_STARTUP) mnw.win_x = mnw.win_y = 0.0f;

    INPUT_set_dragging(0);
    INPUT_take_click();
    JOY_stop_mouse_flying();
    mnw.menux1[POPUP_MENU] = mnw.menuy1[POPUP_MENU] = mnw.menux2[POPUP_MENU] = mnw.menuy2[POPUP_MENU] = -1.0f;

    if (mnw.top_win != WIN_NONE) MACIBM_update_back_texes();
}

void MACIBM_leave_startup()
{
    if (mnw.top_win == WIN_STARTUP) mnw.top_win = WIN_NONE;
}

void MACIBM_window_defaults()
{
    mnw.top_win = WIN_STARTUP;
    mnw.menu_up = MENU_NONE;
    mnw.entry_field = -1;
}

void MACIBM_update_back_texes()
{
    if (!PLAT_window_handle()) return;
    // The window background is a flat field of the interface's base colour;
    // it is a texture so that the same background call serves every window.
    unsigned char rgba[4];
    for (int k = 0; k < 3; k++) rgba[k] = (unsigned char)intround(fltlim(col_rgb[30][k], 0.0f, 1.0f) * 255.0f);
    rgba[3] = 255;
    for (size_t i = 0; i < (size_t)1024 * 1024; i++) std::memcpy(scratch_array + i * 4, rgba, 4);
    OGL_set_tex_extent(TEX_BACKGROUND, 1024.0f, 1024.0f, 1024.0f, 1024.0f);
    OGL_load_tex("window background", TEX_BACKGROUND, 0, TEX_RGB, TEX_PIXELS_RGBA, scratch_array);
}

