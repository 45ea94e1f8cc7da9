// hl_event.h -- the window and event layer: start-up, one frame of the event loop, keys, clicks, windows, shutdown
//
// Everything here runs on the main thread and works on the global record
// mnw. The pure pieces (frame timing, key translation, the colour table)
// are separate functions so that tests can drive them without a window.
#pragma once

#include "core/hl_keys.h"

#include "platform/plat.h"

#include <iosfwd>

// --- start-up (hl_hooks.cpp, hl_init.cpp) -------------------------------------
// Fills the whole record of upward hooks (core/hl_hooks.h); main calls it
// before anything else.
void MACIBM_install_hooks();
void MACIBM_init();
// After the general preferences are read: puts the saved device settings to
// work (the network slots open the socket), so none waits for its window.
void MACIBM_start_saved_devices();
void MACIBM_showinit(const char* text);
int MACIBM_setres(int init_call);
int MACIBM_getcontext();


// --- the screen (hl_screen.cpp) ------------------------------------------------
// Holds the stored window size to what a desktop of desk_w x desk_h can show
// (0: not known); nonsense becomes the first size.
void MACIBM_fit_window_size(int desk_w, int desk_h);
// Takes the window's drawable size as the screen when it changed (a resize,
// a switch to or from full screen): scale, offsets, extent. True on a change.
bool MACIBM_follow_window_size();
// One line in the error log: the screen's size, its scale, full screen or not.
void MACIBM_note_screen();
// F11 and Alt+Enter: full screen to a decorated, resizable window and back.
void MACIBM_toggle_full_screen();

// --- frame timing (hl_frame_timing.cpp) ---------------------------------------
// Clears the last-fired times, the estimator's marks and the idle-mouse mark.
void MACIBM_reset_frame_timing();
// The measured time ratios (mnw.rt_rat_FM, rt_rat_UI) are the frame timing's; they start at 1.
void MACIBM_reset_time_ratios();
// Step 1: periodic flags from the clock of the previous pass, as the frame
// loop itself read it (a replay puts its record's clock in mnw.REAL_time
// for the HUD). A clock that went back starts each period again from it.
void MACIBM_periodic_flags(float clock);
// Step 7: one frame counted into the estimator for the current window mode.
void MACIBM_frame_estimator();
// Step 8: click and drag timing; also notes mouse movement of more than half
// a unit since the previous pass.
void MACIBM_mouse_timing();
// Step 10: framerateOK from the time between frames 5 and 6.
void MACIBM_check_framerate();
// Frame pacing. The game rests after each shown frame rather than drawing
// the same picture again at once: while paused or while a window or dialog
// is in front at most `rest_fps` frames a second, and a paused flight that
// has had no input for `idle_after` seconds only `idle_fps` (any input wakes
// it at once); in flight the swap waits for the display's refresh when vsync
// holds, and when it does not (the driver refused it, or swaps come back far
// sooner than a refresh) the pass sleeps out the rest of one refresh period.
constexpr double rest_fps = 30.0;
constexpr double idle_fps = 10.0;
constexpr double idle_after = 1.0;
struct frame_pacer {
    int fast_swaps = 0;        // consecutive flight passes shorter than half a refresh
    bool vsync_holds = true;   // false once those show the swap does not wait
    double last_input = 0.0;   // when the last platform event came in
};
// Notes one flight pass of `pass_seconds` against the refresh period: ten
// passes in a row under half a period mean the swap is not waiting; one
// pass at least that long gives vsync its trust back.
void MACIBM_note_flight_pass(frame_pacer* p, double pass_seconds, double refresh_hz);
// Seconds to sleep after a pass that began at `pass_start` and is done at
// `now`: 0 when the pass already used its share (never a negative wait).
double MACIBM_frame_rest(const frame_pacer& p, double pass_start, double now, bool resting, bool idle, bool vsync_on,
                         double refresh_hz);
// The whole-game answer: resting means paused in flight or a window in front.
bool MACIBM_frame_is_resting();
// Idle: paused in flight with no input for idle_after seconds.
bool MACIBM_frame_is_idle(const frame_pacer& p, double now);

// Progress of the start-up screen: counts calls, restarting after a gap of
// more than 0.1 s; answers clamp(n / 100, 0.02, 1).
float MACIBM_showinit_progress(double now);

// What one key press means, before any state changes.
struct key_action {
    int code;        // special-key code, KC_NONE for ordinary keys
    int chr;         // the character (key_pressed)
    int type;        // 0 plain, 1 special, 3 with Control, 4 function key
    int fkey;        // 50..61 (62..73 with Shift) for F1..F9, Insert, F11, F12; else 0
    int value;       // what APPLICATION_handlekey gets: chr for types 0 and 3, code for 1, fkey for 4
    int ends_entry;  // "+", "=", "-", "_", arrows and Tab end text entry
    int is_enter;
};
key_action MACIBM_translate_key(int vkey, int shift, int ctrl, int lang);
// Applies one key to the typed line: Delete and Backspace remove the last
// character, printable characters are appended (at most 498 before it).
void MACIBM_edit_line(char* line, const key_action& k);

void MACIBM_handlekey(int virtual_key);
// The same with the modifier state of the event that carried the key.
void MACIBM_handlekey_mods(int virtual_key, int shift, int ctrl);

// --- the event loop (hl_event.cpp) -------------------------------------------
void MACIBM_event_proc();
// The window procedure: one platform event into the input state.
void IBM_handlewin(const plat_event& e);
// Step 3 of a pass: hands the waiting events to IBM_handlewin, from `poll`
// (the platform's queue in the game). While the flight runs, a key let go in
// the same pass that pressed it ends the pass there: its release and
// everything after it wait for the next pass, so that the flight step sees
// every press down for at least one step, in the order pressed, however
// short the press and however slow the frame. Answers whether any event came.
bool MACIBM_drain_events(bool (*poll)(plat_event*));
void MACIBM_handleclick(int enter_close);
void MACIBM_finishup(int is_normal_exit);
void profile_chart(const char* label, int is_last);

extern int have_created_ibm_win;
extern int have_done_first_update;
