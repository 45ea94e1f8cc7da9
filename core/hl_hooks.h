// hl_hooks.h -- every call a lower folder makes into a higher one, in one record the driver fills at start-up
//
// A folder includes only the folders below it, so where a lower layer has to
// reach a higher one (the alert routine showing a window, the world update
// driving the sound) it calls through a field of `hooks`. The driver fills
// the whole record in one place, MACIBM_install_hooks (app/hl_hooks.cpp),
// before anything else runs; nothing installs itself, and no initializer runs
// before main. Tests and benches that want a different answer write the same
// fields. A null field means "nobody above": each caller says what it does
// then. The map of who installs, who calls and why is in docs/architecture.md.
//
// Wiped: never; the driver writes it once, tests save and restore it.
#pragma once

struct upward_hooks {
    // --- core/ -> ui/ ---------------------------------------------------------------------
    // __MACIBM_alert (core/hl_alert_core.cpp) shows its message in the modal
    // alert window; null: the message goes to stderr.
    void (*alert_display)(int close_to, const char* l1, const char* l2, const char* l3, const char* l4, int type);
    // __MACIBM_alert ends the game after a fatal alert through the interface's
    // shut-down; null: the logs are closed and the process exits.
    void (*alert_fatal)(const char* l1, const char* file, int line);

    // --- sim/ -> devices/ -----------------------------------------------------------------
    // The flight step (sim/flight.cpp) reads the stick's axes, and the paused
    // world update (render/world.cpp) keeps the stick's buttons live; null: no
    // stick. axis[] and assigned[] are indexed by the stick functions.
    void (*joy_get)(float* axis, int* assigned, int full_dat);

    // --- region/ -> app/ ------------------------------------------------------------------
    // Run at the end of every engagement restart (init_trajectories): the
    // driver hands the view back to the cockpit and re-reads the data outputs.
    void (*start_reset_done)();

    // --- render/ -> devices/ --------------------------------------------------------------
    // The world update (render/world.cpp) drives the devices above it.
    void (*world_outputs)(bool datagram_due);   // graph samples, data log line, "DATA" datagram
    void (*overlay_rows)();                     // flight values drawn over the 3-D view
    void (*load_sounds)();                      // the cockpit sounds, on entering flight
    void (*start_stop_sounds)(int play);        // sound switched on or off
    void (*maintain_sounds)();                  // the per-frame thruster sound

    // --- render/ -> ui/ -------------------------------------------------------------------
    // Told the box of ink each OGL_string drew (render/hl_graph.cpp), in
    // logical units relative to the window on top. Not a start-up hook: the
    // layout record (ui/hl_btn_layout.cpp) sets it while a layout check
    // watches a window, and clears it after; null in the game.
    void (*string_drawn)(float x1, float y1, float x2, float y2, const char* text);

    // --- devices/ -> app/ -----------------------------------------------------------------
    // The device start-ups (sound, speech) write their status lines on the
    // start-up screen through DEV_showinit.
    void (*show_init)(const char* text);
    // A stick button that stands for a key goes to the game's key handler.
    void (*joy_key)(int use_code, int key);

    // --- ui/ -> app/ ----------------------------------------------------------------------
    // A modal window (alert, save prompt, file dialog) runs one more pass of
    // the event loop while it waits.
    void (*run_frame)();
    // A fatal alert shuts the game down.
    void (*finish)(int is_normal_exit);
    // The menus hand the chosen command to the driver.
    void (*menu_command)(int item_code);
};

extern upward_hooks hooks;
