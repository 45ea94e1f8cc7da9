// hl_event.cpp -- one pass of the event loop, the window procedure, clicks, window changes, shutdown
#include "framework/hl_event.h"

#include "app/hl_types.h"
#include "app/hl_util.h"
#include "app/space_main.h"
#include "devices/dataout.h"
#include "devices/net.h"
#include "framework/hl_alert.h"
#include "framework/hl_menus.h"
#include "framework/hl_mnw.h"
#include "framework/hl_screens.h"
#include "framework/hl_thread.h"
#include "framework/io_prf.h"
#include "framework/io_utils.h"
#include "render/hl_bitmap.h"
#include "render/hl_graph.h"
#include "render/ren.h"
#include "render/world.h"
#include "ui/hl_btn.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <ostream>

int have_created_ibm_win = 0;
int have_done_first_update = 0;
int OS_mouse_showing = 1;

namespace {

double first_pass_time = -1.0;
double profile_last = 0.0;

bool is_modal(int win) { return win == 1012 || win == 1013 || win == 1014 || win == 999; }

void copy_title(char* dst, int dim, const char* src)
{
    if (dim <= 0) return;
    std::strncpy(dst, src ? src : "", dim - 1);
    dst[dim - 1] = 0;
}

} // namespace

void MACIBM_compute_screen()
{
    mnw.xy_scale = 1.0f;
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
}

void profile_chart(const char* label, int is_last)
{
    if (mnw.top_win != 0 || !xer.is_open()) return;
    const double now = time_sec();
    xer << label << " " << (now - profile_last) << "  ";
    if (is_last) xer << "\n";
    profile_last = now;
}

void MACIBM_event_proc()
{
    const bool prof = mnw.track_cpu != 0;
    if (prof) profile_chart("init", 0);

    // 1. Periodic flags, on the previous pass's clock.
    MACIBM_periodic_flags();

    // 2. Per-pass input flags.
    return_hit = 0;
    mnw.mouse_clicked = 0;
    mnw.mouse_lifted = 0;
    mnw.key_hit = 0;
    mnw.help_message[0] = 0;
    if (mnw.top_win == -1) mnw.top_win = 0;
    if (prof) profile_chart("net", 0);

    // 3. Drain the queue without waiting.
    plat_event e;
    while (PLAT_poll_event(&e)) IBM_handlewin(e);
    if (prof) profile_chart("event", 0);

    // 4. The click sound.
    // TODO(integration): call SOUND_play_buffer(2, 1.0, 1.0) on mnw.mouse_clicked once the sound device exists.

    // 5. Nothing but message handling until the window has been painted once.
    if (!have_done_first_update) return;

    // 6. The real-time clock, from the first painted pass.
    const double now = time_sec();
    if (first_pass_time < 0.0) first_pass_time = now;
    mnw.REAL_time = (float)(now - first_pass_time);

    // 7.-10. Frame period, mouse timing, pulsing colours, first frame rate.
    MACIBM_frame_estimator();
    MACIBM_mouse_timing();
    MACIBM_pulse_colours(mnw.REAL_time);
    MACIBM_check_framerate();

    // 11. Cursor wish of this frame; hovering over another menu title.
    mnw.cursor_type = 0;
    if (mnw.menu_up >= 0) MACIBM_menu_hover();
    if (prof) profile_chart("menu", 0);

    // 12. The world and the game, unless a modal framework window is up.
    if (!is_modal(mnw.top_win)) {
        WORLD_math_per_frame();
        if (prof) profile_chart("WORLD_math_per_frame", 0);
        APPLICATION_update();
        if (prof) profile_chart("APPLICATION_update", 0);
        mnw.first_miss_cycle = 0;
        mnw.first_totl_cycle = 0;
    }

    // 13. Menu bar and the open menu.
    MACIBM_draw_menus();
    if (prof) profile_chart("windowfill", 0);

    // 14.-15. Help balloon and cursor.
    MACIBM_draw_help_balloon();
    MACIBM_draw_cursor();
    if (prof) profile_chart("help", 0);

    // 16. Show the frame.
    OGL_sbuf();
    // TODO(integration): call MOV_addframe() while mnw.movie_in_prog once movie recording exists.
    if (prof) profile_chart("end", 1);
}

void IBM_handlewin(const plat_event& e)
{
    switch (e.kind) {
    case PE_QUIT:
        // Closing the window or SIGTERM: the same end as the quit command,
        // and any modal window's own loop ends as the window goes away.
        g_done = 1;
        MACIBM_startwind(0, "from window close");
        break;
    case PE_EXPOSE:
        if (mnw.paused) break;
        MACIBM_startwind(mnw.top_win, "from update event");
        have_done_first_update = 1;
        break;
    case PE_KEY_DOWN:
        // Alt combinations and F10 belong to the desktop, not to the game.
        if (e.alt || e.vkey == PK_ALT || e.vkey == PK_F1 + 9) break;
        MACIBM_handlekey_mods(e.vkey, e.shift, e.ctrl);
        mnw.key_hit = 1;
        mnw.any_key_is_down = 1;
        break;
    case PE_KEY_UP:
        // TODO(integration): call stop_fire() once the joystick device exists; it clears the same flag.
        mnw.fire_key_is_down = 0;
        mnw.any_key_is_down = 0;
        break;
    case PE_MOUSE_MOVE:
    case PE_MOUSE_DOWN:
    case PE_MOUSE_UP:
        mnw.mx = e.x / mnw.xy_scale - mnw.win_x - mnw.x_off;
        mnw.my = (mnw.y_res_now - e.y) / mnw.xy_scale - mnw.win_y;
        if (e.kind == PE_MOUSE_DOWN && (e.button == 1 || e.button == 3)) {
            mnw.mouse_clicked = 1;
            MACIBM_handleclick(0);
        }
        if (e.kind == PE_MOUSE_UP && (e.button == 1 || e.button == 3)) mnw.mouse_lifted = 1;
        break;
    default:
        break;
    }
}

void MACIBM_handleclick(int enter_close)
{
    const int w = mnw.top_win;
    if (w != 0 && !is_modal(w)) {
        const float top1 = mnw.win_dy - 20.0f, top2 = mnw.win_dy;
        const bool in_close = flt_box(mnw.mx, mnw.my, 0.0f, top1, 25.0f, top2) ||
                              flt_box(mnw.mx, mnw.my, mnw.win_dx - 25.0f, top1, mnw.win_dx, top2);
        if (in_close || enter_close == 1) {
            BTN_zap_boxes(1);
            OGL_sbuf();
            MACIBM_startwind(0, "from close box");
            return;
        }
    }
    MACIBM_menu_click(1);
}

void MACIBM_window_geometry(int code, char* title, int dim, float* dx, float* dy)
{
    float w = (float)mnw.x_res_now, h = (float)mnw.y_res_now;
    const char* t = "";
    switch (code) {
    case 1:
        t = set.spa_path[0];
        w = 1000.0f;
        h = 750.0f;
        break;
    case 3:
        t = "Other Ships";
        w = 520.0f;
        h = 275.0f;
        break;
    case 999:
    case 1014:
        t = mnw.text[601];
        w = 341.0f;
        h = 484.0f;
        break;
    case 1012:
        t = mnw.text[600];
        w = 400.0f;
        h = 220.0f;
        break;
    case 1013:
        t = mnw.text[601];
        w = 300.0f;
        h = 166.0f;
        break;
    default:
        break;   // -1, 0, 2, 4..7: full screen, no title
    }
    copy_title(title, dim, t);
    *dx = w;
    *dy = h;
}

void MACIBM_startwind(int new_top_win, const char* /*reason*/)
{
    plot_init_lights = 1;
    if (g_OGL_inited) OGL_viewport(2, 0, 0, 1, 1, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix, -1, 1, 1);

    if (mnw.top_win == WIN_DATAOUT && new_top_win != WIN_DATAOUT && new_top_win != WIN_ALERT) DATAOUT_window_left();

    MACIBM_window_geometry(new_top_win, mnw.win_name, (int)sizeof mnw.win_name, &mnw.win_dx, &mnw.win_dy);
    mnw.entry_field = -1;
    mnw.menu_up = -1;
    mnw.top_win = new_top_win;

    mnw.win_x = (float)intround((1024.0f - mnw.win_dx) / 2.0f);
    mnw.win_y = (float)intround((768.0f - mnw.win_dy) / 2.0f);
    if (mnw.win_y < 0.0f) mnw.win_y = 0.0f;

    mnw.now_dragging = 0;
    mnw.mouse_clicked = 0;
    mnw.mouse_is_joy = 0;
    mnw.menux1[POPUP_MENU] = mnw.menuy1[POPUP_MENU] = mnw.menux2[POPUP_MENU] = mnw.menuy2[POPUP_MENU] = -1.0f;

    if (mnw.top_win != 0) MACIBM_update_back_texes();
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
    ren.tex_dx_tot[TEX_BACKGROUND] = ren.tex_dy_tot[TEX_BACKGROUND] = 1024.0f;
    ren.tex_dx_vis[TEX_BACKGROUND] = ren.tex_dy_vis[TEX_BACKGROUND] = 1024.0f;
    OGL_load_tex("window background", TEX_BACKGROUND, 0, TEX_RGB, GL_RGBA, scratch_array);
}

void MACIBM_finishup(int is_normal_exit)
{
    THREAD_Cleanup();
    // TODO(integration): call MOV_close() once movie recording exists.
    if (is_normal_exit) {
        handle_prefs(PRF_RESOLUTION, PRF_WRITE, prf_res_path);
        handle_prefs(PRF_GENERAL, PRF_WRITE, prf_gen_path);
    }
    MACIBM_setres(0);
    NET_close();
    // TODO(integration): call JOY_close() and SOUND_close() once those devices exist.
    PLAT_quit();
    g_OGL_inited = 0;
    MACIBM_close_logs();
}
