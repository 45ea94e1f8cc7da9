// space_main.h -- the game's hooks that the framework calls: start-up, frame, keys, menus
#pragma once

#include "core/hl_keys.h"

// Start-up: clears the world, starts the framework, loads ships and region.
void APPLICATION_init();
// The ship editor's state in a fresh game: its camera in front of the ship
// and no entry selected, so that its camera keys work from the start.
void APPLICATION_editor_defaults();
// One frame: flight (physics, space, scene) or the application window in front.
void APPLICATION_update();
// A key from the framework's key handler or a joystick button (use_code 2).
void APPLICATION_handlekey(int use_code, int int_key);
// Stops or restarts the flight (mnw.paused): the clock, the flight step and
// the data outputs stand still, the joystick buttons still work. The P key
// asks through this; nothing else writes the flag.
void APPLICATION_set_paused(int paused);
// "Replay the last engagement": the world goes back to the last record's
// start and plays it; false (nothing changes) when there is none yet.
bool APPLICATION_start_replay();
// Leaves a replay, if one is playing, and restarts the live engagement.
void APPLICATION_leave_replay();
// A replay file named outside the game (`orbrix FILE.orr`, a double click in
// a file manager): read and played at once, or refused with the alert that
// names the file and what is wrong. False when refused.
bool APPLICATION_open_replay(const char* path);
// A menu command code (also used internally for view requests).
void APPLICATION_handlemenu(int item);

// Run at the end of every engagement restart (init_trajectories): the view
// goes back to the cockpit looking forward.
void APPLICATION_start_reset();

// How many equal physics steps fly a frame of `frame` seconds so that none is
// longer than `longest` (the rendering window's lowest frame rate): 1 when
// the frame is short enough or the limit unusable.
int flight_steps(float frame, float longest);

// Save-changes guard for ship 0: 1 = go ahead, 0 = abandon the command.
int check_spa_save();
// True when weapon slot e of ship s exists and has a weapon fitted.
bool valid_slot(int s, int e);

// Angular offset (degrees) of the direction (dx, dy, dz) from a nose at
// heading psi and pitch the; stores it in *best and answers 1 when it beats it.
int get_targ_delang(float dx, float dy, float dz, float psi, float the, float* best);
// Enter: make the object or ship closest to ship 0's line of sight the target.
void target_line_of_sight();

// Menu command codes the game answers.
enum {
    MENU_ABOUT = 0,
    MENU_OPEN_SHIP = 300,
    MENU_SHIP_EDITOR = 301,
    MENU_SAVE_SHIP = 302,
    MENU_SAVE_SHIP_AS = 303,
    MENU_OPEN_REGION = 305,
    MENU_RAND_REGION_FIRST = 307,
    MENU_RAND_REGION_LAST = 312,
    MENU_RESTART = 314,
    MENU_REPLAY = 315,   // replay the last engagement; in a replay, leave it
    MENU_QUIT = 316,
    MENU_SAVE_REPLAY = 320,
    MENU_OPEN_REPLAY = 321,
    MENU_DATA_OUTPUT = 600,
    MENU_COMBAT_SETUP = 602,
    MENU_JOYSTICK = 604,
    MENU_RENDERING = 605,
    MENU_SOUND = 606,
    MENU_MOVIE = 607,
    MENU_LANGUAGE = 608,   // the language chooser, applied at once
    MENU_VIEW_FIRST = 900,
    MENU_VIEW_LAST = 914,
    MENU_VIEW_ACTION_IN = 916,
    MENU_VIEW_ACTION_OUT = 917,
    MENU_SCREENSHOT = 1200,
};

// Set by the screenshot command; APPLICATION_update takes the picture once the
// frame's scene is drawn.
extern int screenshot_pending;
