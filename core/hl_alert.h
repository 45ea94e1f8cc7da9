// hl_alert.h -- the one alert routine every module reports through, and the logs
//
// __MACIBM_alert logs the message, then hands it to whoever can show it: the
// modal alert window once the interface is up, the system message box before
// that. Tests replace both the display and the fatal ending (hooks.alert_display,
// hooks.alert_fatal) so that an alert can be observed without ending the test
// process.
#pragma once

#include "core/hl_hooks.h"

#include <fstream>
#include <string>

// The game's name on the desktop: the window's title and class, and the
// title of the system message box that stands in for the game's own alerts.
constexpr const char* GAME_WINDOW_NAME = "Orbrix";
constexpr const char* GAME_MESSAGE_BOX_NAME = "Orbrix Message";

enum {
    ALERT_LANGUAGE = 13,
    ALERT_NOTICE = 14,
    ALERT_ABOUT = 15,
    ALERT_WARNING = 16,
    ALERT_FATAL = 17,
    // A warning with a second way out: the loss of the player's ship, which
    // offers its replay beside going on.
    ALERT_LOSS = 18,
    // The end of a fight won: its summary, with another fight or its replay.
    ALERT_WIN = 19,
};

void __MACIBM_alert(int close_to, const char* C_string1, const char* C_string2, const char* C_string3,
                    const char* C_string4, int type, const char* file, int line);

// Where the message is shown, and how a fatal one ends the game, are the
// hooks alert_display and alert_fatal (core/hl_hooks.h).

// The game's version (the project's, CMakeLists.txt), as the about box gives
// it; replay files carry it.
extern const char* const GAME_VERSION;

// The about box's own lines, replacing lines 1 to 3 of a type-15 alert.
extern const char* about_lines[3];
// The third line names the folder that holds README.md (and COPYRIGHT).
void MACIBM_set_about_readme(const char* folder);

// The logs: "Error.out" (xer) and "Data.out" (dat), in the current folder,
// or in the per-user state folder when the current folder takes no files.
extern std::ofstream xer;
extern std::ofstream dat;
void MACIBM_open_logs();
// $XDG_STATE_HOME/orbrix/, else ~/.local/state/orbrix/ (with its trailing
// '/'); "" when neither is known.
std::string MACIBM_state_folder();
void MACIBM_close_logs();
