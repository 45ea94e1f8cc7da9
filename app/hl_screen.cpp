// hl_screen.cpp -- the screen the game draws on: full screen or a window, its size, and following resizes
#include "app/hl_event.h"

#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "core/hl_types.h"
#include "ui/hl_windows.h"

#include <ostream>

void MACIBM_fit_window_size(int desk_w, int desk_h)
{
    int& w = mnw.x_win_req;
    int& h = mnw.y_win_req;
    // A damaged or hand-edited size starts over from the first size.
    if (w < WINDOW_MIN_SIDE || h < WINDOW_MIN_SIDE || w > WINDOW_MAX_SIDE || h > WINDOW_MAX_SIDE) {
        w = WINDOW_DX_DEFAULT;
        h = WINDOW_DY_DEFAULT;
    }
    // A window larger than the desktop would hang its edges (the heads-up
    // display, the menu bar) off the screen.
    if (desk_w > 0 && w > desk_w) w = desk_w;
    if (desk_h > 0 && h > desk_h) h = desk_h;
}

bool MACIBM_follow_window_size()
{
    int w = 0, h = 0;
    PLAT_window_size(&w, &h);
    if (w <= 0 || h <= 0 || (w == mnw.x_res_now && h == mnw.y_res_now)) return false;
    mnw.x_res_now = w;
    mnw.y_res_now = h;
    // The window's size is the player's choice, kept for the next start.
    if (!mnw.full_screen) {
        mnw.x_win_req = w;
        mnw.y_win_req = h;
    }
    MACIBM_compute_screen();
    MACIBM_note_screen();
    return true;
}

void MACIBM_note_screen()
{
    if (xer.is_open())
        xer << "Screen " << mnw.x_res_now << "x" << mnw.y_res_now << ", " << mnw.xy_scale << " pixels a unit, "
            << (mnw.full_screen ? "full screen" : "window") << "\n"
            << std::flush;
}

void MACIBM_toggle_full_screen()
{
    const int full = !mnw.full_screen;
    int dw = 0, dh = 0;
    PLAT_desktop_size(&dw, &dh);
    MACIBM_fit_window_size(dw, dh);
    if (!PLAT_set_full_screen(full != 0, mnw.x_win_req, mnw.y_win_req)) {
        if (xer.is_open()) xer << "Could not switch to " << (full ? "full screen" : "a window") << ": "
                               << PLAT_last_error() << "\n";
        return;
    }
    mnw.full_screen = full;
}
