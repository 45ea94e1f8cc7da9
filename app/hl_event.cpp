// hl_event.cpp -- one pass of the event loop, the window procedure, clicks, window changes, shutdown
#include "app/hl_event.h"
#include "sim/replay.h"

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "app/space_main.h"
#include "devices/movie.h"
#include "devices/sound.h"
#include "core/hl_alert.h"
#include "ui/hl_menus.h"
#include "core/hl_mnw.h"
#include "sim/trajectory.h"
#include "ui/hl_screens.h"
#include "core/hl_thread.h"
#include "core/io_prf.h"
#include "core/io_utils.h"
#include "devices/net.h"
#include "devices/joy.h"
#include "render/render_scale.h"
#include "render/hl_bitmap.h"
#include "render/hl_glinfo.h"
#include "render/hl_graph.h"
#include "core/ren.h"
#include "render/world.h"
#include "ui/hl_btn.h"
#include "ui/hl_windows.h"
#include "render/hl_palette.h"

#include <cmath>
#include <cstring>
#include <ostream>

int have_created_ibm_win = 0;
int have_done_first_update = 0;

namespace {

double first_pass_time = -1.0;
double profile_last = 0.0;
frame_pacer pacer;
float pass_clock = 0.0f;   // the real clock as this loop last read it

// Sleeps out the rest of this pass's share of time (see frame_pacer); a
// resting game wakes early for input so that keys answer at once.
void rest_after_pass(double pass_start)
{
    const bool resting = MACIBM_frame_is_resting() || !have_done_first_update;
    const double hz = PLAT_refresh_hz();
    const double now = PLAT_seconds();
    if (!resting) {
        MACIBM_note_flight_pass(&pacer, now - pass_start, hz);
        // The scene's scale follows what the last frames cost to draw.
        RSCALE_frame_done(now, now - pass_start, PLAT_vsync_on() && pacer.vsync_holds);
    }
    const double rest = MACIBM_frame_rest(pacer, pass_start, now, resting, MACIBM_frame_is_idle(pacer, now),
                                          PLAT_vsync_on(), hz);
    if (resting) PLAT_wait_input(rest);
    else PLAT_sleep(rest);
}

// The first frame at a new screen size says whether OpenGL took it: a
// viewport or scissor the driver refuses would show only as a wrong picture.
bool check_new_size = false;

void report_new_size()
{
    check_new_size = false;
    unsigned int first = 0;
    const int errors = OGL_take_errors(&first, 100);
    if (!xer.is_open()) return;
    xer << "Frame drawn at " << mnw.x_res_now << "x" << mnw.y_res_now;
    if (errors) xer << " with " << errors << " OpenGL error(s), the first " << std::hex << "0x" << first << std::dec;
    else xer << " without OpenGL errors";
    xer << "\n" << std::flush;
}

} // namespace

void profile_chart(const char* label, int is_last)
{
    if (mnw.top_win != WIN_NONE || !xer.is_open()) return;
    const double now = time_sec();
    xer << label << " " << (now - profile_last) << "  ";
    if (is_last) xer << "\n";
    profile_last = now;
}

void MACIBM_event_proc()
{
    const bool prof = mnw.track_cpu != 0;
    if (prof) profile_chart("init", 0);
    const double pass_start = PLAT_seconds();

    // 1. Periodic flags, on the previous pass's clock: the one read below,
    // not mnw.REAL_time, which a replay sets to its record's clock.
    MACIBM_periodic_flags(pass_clock);

    // 2. Per-pass input flags.
    return_hit = 0;
    INPUT_take_click();
    mnw.mouse_lifted = 0;
    mnw.key_hit = 0;
    BTN_clear_help();
    MACIBM_leave_startup();
    if (prof) profile_chart("net", 0);

    // 3. Drain the queue without waiting.
    if (MACIBM_drain_events(PLAT_poll_event)) pacer.last_input = pass_start;
    // A resize, or a switch to or from full screen, re-lays the picture at once.
    if (MACIBM_follow_window_size()) {
        if (have_done_first_update) MACIBM_startwind(mnw.top_win, "from resize");
        check_new_size = true;
    }
    if (prof) profile_chart("event", 0);

    // 4. The click sound.
    if (mnw.mouse_clicked) SOUND_play_buffer(SND_CLICK, 1.0f, 1.0f);

    // 5. Nothing but message handling until the window has been painted once.
    if (!have_done_first_update) {
        rest_after_pass(pass_start);
        return;
    }

    // 6. The real-time clock, from the first painted pass.
    const double now = time_sec();
    if (first_pass_time < 0.0) first_pass_time = now;
    mnw.REAL_time = (float)(now - first_pass_time);
    pass_clock = mnw.REAL_time;

    // 7.-10. Frame period, mouse timing, pulsing colours, first frame rate.
    MACIBM_frame_estimator();
    MACIBM_mouse_timing();
    MACIBM_pulse_colours(mnw.REAL_time);
    MACIBM_check_framerate();

    // 11. Cursor wish of this frame; hovering over another menu title.
    INPUT_set_cursor(0);
    if (menu_is_open()) MACIBM_menu_hover();
    if (prof) profile_chart("menu", 0);

    // 12. The world and the game, unless a modal framework window is up.
    if (!MACIBM_is_modal(mnw.top_win)) {
        WORLD_math_per_frame();
        if (prof) profile_chart("WORLD_math_per_frame", 0);
        APPLICATION_update();
        if (prof) profile_chart("APPLICATION_update", 0);
        FLIGHT_first_cycle_done();
        mnw.first_totl_cycle = 0;
    }

    // 13. Menu bar and the open menu.
    MACIBM_draw_menus();
    if (prof) profile_chart("windowfill", 0);

    // 14.-15. Help balloon and cursor.
    MACIBM_draw_help_balloon();
    MACIBM_draw_cursor();
    if (prof) profile_chart("help", 0);

    // 15b. While a take records: its frame is copied, then the recording
    // sign is drawn for the player only.
    if (mnw.movie_in_prog) {
        MOV_capture_frame();
        MOV_draw_sign();
    }

    // 16. Show the frame.
    OGL_sbuf();
    if (check_new_size) report_new_size();
    if (mnw.movie_in_prog) MOV_addframe();
    rest_after_pass(pass_start);
    if (prof) profile_chart("end", 1);
}

namespace {

// The release that ended the last pass's draining, first in the next pass.
plat_event held_event;
bool have_held_event = false;

} // namespace

bool MACIBM_drain_events(bool (*poll)(plat_event*))
{
    constexpr int MOST_KEYS = 32;
    int pressed[MOST_KEYS];
    int n_pressed = 0;
    bool any = false;
    plat_event e;
    for (;;) {
        if (have_held_event) {
            e = held_event;
            have_held_event = false;
        } else if (!poll(&e)) {
            break;
        }
        any = true;
        // Only the flight steps on keys held down; windows take a key as it is typed.
        const bool flying = mnw.top_win == WIN_NONE && !mnw.paused;
        if (flying && e.kind == PE_KEY_UP) {
            bool pressed_now = false;
            for (int i = 0; i < n_pressed; i++) pressed_now = pressed_now || pressed[i] == e.vkey;
            if (pressed_now) {
                held_event = e;
                have_held_event = true;
                break;
            }
        }
        if (e.kind == PE_KEY_DOWN && !e.repeat && n_pressed < MOST_KEYS) pressed[n_pressed++] = e.vkey;
        IBM_handlewin(e);
    }
    return any;
}

void IBM_handlewin(const plat_event& e)
{
    switch (e.kind) {
    case PE_QUIT:
        // Closing the window or SIGTERM: the same end as the quit command,
        // and any modal window's own loop ends as the window goes away.
        g_done = 1;
        MACIBM_startwind(WIN_NONE, "from window close");
        break;
    case PE_EXPOSE:
        if (mnw.paused) break;
        MACIBM_startwind(mnw.top_win, "from update event");
        have_done_first_update = 1;
        break;
    case PE_KEY_DOWN:
        // F11 and Alt+Enter switch between full screen and a window, as in
        // most games; held down they switch once.
        if (e.vkey == PK_F1 + 10 || (e.alt && e.vkey == PK_RETURN)) {
            if (!e.repeat) MACIBM_toggle_full_screen();
            break;
        }
        // Alt combinations and F10 belong to the desktop, not to the game.
        if (e.alt || e.vkey == PK_ALT || e.vkey == PK_F1 + 9) break;
        MACIBM_handlekey_mods(e.vkey, e.shift, e.ctrl);
        mnw.key_hit = 1;
        mnw.any_key_is_down = 1;
        break;
    case PE_KEY_UP:
        JOY_key_fly(e.vkey, 0);
        // Only letting go of the fire key stops the fire: a pilot holds the
        // laser on while tapping the keypad to keep it on the target.
        if (e.vkey == PK_SPACE) stop_fire();
        mnw.any_key_is_down = 0;
        break;
    case PE_MOUSE_MOVE:
    case PE_MOUSE_DOWN:
    case PE_MOUSE_UP:
        INPUT_set_pointer(e.x / mnw.xy_scale - mnw.win_x - mnw.x_off, (mnw.y_res_now - e.y) / mnw.xy_scale - mnw.win_y);
        if (e.kind == PE_MOUSE_DOWN && (e.button == 1 || e.button == 3)) {
            INPUT_press();
            // mouse_lifted says the button is up after this pass's events: a
            // release before this press belonged to the press before.
            mnw.mouse_lifted = 0;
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
    if (w != 0 && !MACIBM_is_modal(w)) {
        if (BTN_over_close_box() || enter_close == 1) {
            BTN_zap_boxes(1);
            OGL_sbuf();
            MACIBM_startwind(WIN_NONE, "from close box");
            return;
        }
    }
    MACIBM_menu_click(1);
}

void MACIBM_finishup(int is_normal_exit)
{
    THREAD_Cleanup();
    MOV_close();
    if (is_normal_exit) {
        // The preferences name the player's ships and region, not those of
        // a replay file still playing.
        REPLAY_play_stop();
        REPLAY_restore_live_world();
        handle_prefs(PRF_RESOLUTION, PRF_WRITE, prf_res_path);
        handle_prefs(PRF_GENERAL, PRF_WRITE, prf_gen_path);
    }
    MACIBM_setres(0);
    NET_close();
    JOY_close();
    SOUND_close();
    PLAT_quit();
    g_OGL_inited = 0;
    MACIBM_close_logs();
}
