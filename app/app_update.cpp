// app_update.cpp -- one frame of the game (APPLICATION_update): flight or the window in front
#include "app/space_main.h"
#include "core/hl_types.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "region/region_gen.h"
#include "region/ship_files.h"
#include "render/hl_graph.h"
#include "render/plot.h"
#include "core/ren.h"
#include "sim/trajectory.h"
#include "ui/manage_mov.h"
#include "ui/win_settings.h"
#include "ui/win_spa.h"

#include "ui/win_dataout.h"

#include <cmath>


namespace {

// The combat setup window flags a slot when the player picks another ship
// file or raises the ship count; each reload restarts the engagement.
void reload_flagged_ships()
{
    for (int s = 0; s < set.num_ships && s < MAX_SHIPS; s++) {
        if (!set.spa_flag[s]) continue;
        load_save_ship(FILE_OPEN, s);
        set.spa_flag[s] = 0;   // the load clears it too; a failed load must not loop
        if (s == 0) spa::undo_clear();   // editor steps belong to the design it replaced
        init_trajectories();
    }
}

// The player's ship has blown up: watch from outside, then after the fatal
// blast has run its course say so and start again.
void handle_player_destroyed()
{
    if (!flt[0].is_tweaked) return;
    if (!ren.view_is_external) APPLICATION_handlemenu(VIEW_FLYBY);
    if (flt[0].tweak_time + blast_dur[BLAST_SHIP_FATAL] < mnw.totl_time) {
        __MACIBM_alert(0, "Your ship destroyed!", "It is cold in space.", "Very cold.", "", ALERT_WARNING,
                       "SPACE_MAIN", __LINE__);
        init_trajectories();
    }
}

// A frame slower than the player's lowest frame rate is flown in several
// equal steps, none longer than that rate's period, so the flight model
// keeps its accuracy on a slow machine and still keeps pace with the clock.
void step_physics()
{
    const float frame = mnw.prd_FM;
    const int n = flight_steps(frame, mnw.prd_max);
    mnw.prd_FM = frame / (float)n;
    for (int k = 0; k < n; k++) {
        for (int s = 0; s < set.num_ships && s < MAX_SHIPS; s++) {
            if (!flt[s].in_play) continue;
            manage_ship_physics(s);
        }
        manage_space();
    }
    mnw.prd_FM = frame;
}

void fly()
{
    if (!mnw.paused) step_physics();
    manage_scene();
    manage_replay_controls();
    handle_player_destroyed();
}

// Application windows; those not built yet leave the background alone.
void run_window(int win)
{
    OGL_plot_background();
    switch (win) {
    case WIN_EDITOR: manage_spa(); break;
    case WIN_DATAOUT: manage_dat(); break;
    case WIN_OTHERSHIPS: manage_com(); break;
    case WIN_JOYSTICK: manage_joy(); break;
    case WIN_RENDERING: manage_ren(); break;
    case WIN_SOUND: manage_snd(); break;
    case WIN_MOVIE: manage_mov(); break;
    default: break;
    }
}

}  // namespace

int screenshot_pending = 0;

int flight_steps(float frame, float longest)
{
    // The frame period is held to 0.08 s by its estimator; the cap on the
    // count only guards against a limit far below any the window offers.
    constexpr int MOST_STEPS = 16;
    if (!(frame > longest) || !(longest > 0.0f) || !std::isfinite(frame)) return 1;
    const int n = (int)std::ceil(frame / longest - 1e-4f);
    return n < 1 ? 1 : (n > MOST_STEPS ? MOST_STEPS : n);
}

void APPLICATION_update()
{
    // The window was closed during this frame (perhaps from inside an alert's
    // own loop): the game is ending, and anything it did now, such as the
    // death alert, would wait for a player who has already left.
    if (g_done) return;
    reload_flagged_ships();
    if (mnw.top_win == WIN_NONE)
        fly();
    else
        run_window(mnw.top_win);
    // The scene is drawn and the menu bar not yet: the picture the player meant.
    if (screenshot_pending) {
        screenshot_pending = 0;
        OGL_screenshot();
    }
}
