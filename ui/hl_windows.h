// hl_windows.h -- opening and closing windows, and the driver services that modal windows wait on
#pragma once

// Window title and size that MACIBM_startwind gives a window code; -1 for
// "full screen" sizes is replaced by the display size.
void MACIBM_window_geometry(int code, char* title, int dim, float* dx, float* dy);
// The title of application window `code` (1..7) from now on: the name of the
// menu command that opens it, in the player's language; "" for none.
void MACIBM_set_window_title(int code, const char* title);
// Pixels per logical unit on a screen of w x h pixels: 1 where it holds the
// logical screen once; a whole number where it holds it at least twice both
// ways (the 2-D layer stays as readable as at 1080p); below 1 where it is
// smaller, so that the whole logical screen fits.
float MACIBM_screen_scale(int w, int h);
// Scale, logical-screen offsets and drawable extent from the screen size
// (x_res_now x y_res_now); the menu bar follows the top edge.
void MACIBM_compute_screen();
// Makes new_top_win the window in front: geometry, centring, and the drawn
// background for every window but the flight view.
void MACIBM_startwind(int new_top_win, const char* reason);
void MACIBM_update_back_texes();
// The start-up screen gives way to the flight view at the first event pass (mnw.top_win).
void MACIBM_leave_startup();
// Before any window: the start-up screen on top, no menu open, no field typing
// (mnw.top_win, mnw.menu_up, mnw.entry_field start here, after the records are zeroed).
void MACIBM_window_defaults();
// Alert, save prompt and file dialog: windows that stop the world while up.
bool MACIBM_is_modal(int win);

// The alert window and the file dialog are modal: they keep the game's frames
// going while they wait for the player (hooks.run_frame), and a fatal alert
// ends the game (hooks.finish); see core/hl_hooks.h.
//
// One pass of the event loop while a modal window waits (nothing when no
// driver is installed).
void UI_run_modal_frame();
