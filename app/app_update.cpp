// app_update.cpp -- one frame of the game (APPLICATION_update): flight or the window in front
#include "app/space_main.h"
#include "core/hl_types.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "region/region_gen.h"
#include "region/ship_files.h"
#include "render/hl_graph.h"
#include "render/hud.h"
#include "render/plot.h"
#include "core/ren.h"
#include "sim/fight.h"
#include "sim/replay.h"
#include "sim/replay_drive.h"
#include "sim/trajectory.h"
#include "ui/hl_alert_window.h"
#include "ui/manage_mov.h"
#include "ui/win_settings.h"
#include "ui/win_spa.h"

#include "ui/win_dataout.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The combat setup window flags a slot when the player picks another ship
// file or raises the ship count; each reload restarts the engagement.
void reload_flagged_ships()
{
    for (int s = 0; s < set.num_ships && s < MAX_SHIPS; s++) {
        if (!set.spa_flag[s]) continue;
        APPLICATION_leave_replay();   // the restart below flies live
        load_save_ship(FILE_OPEN, s);
        SHIP_clear_load_request(s);   // the load clears it too; a failed load must not loop
        if (s == 0) spa::undo_for_design(set.spa_path[0]);   // editor steps belong to their own design
        init_trajectories();
    }
}

// The player's ship has blown up: watch from outside, then after the fatal
// blast has run its course say so and start again.
// Flight frames drawn since start-up: the log gives it at the fatal hit and
// at the loss, so the frame rate of the blast can be read from the log.
unsigned long flight_frames = 0;
bool fatal_hit_logged = false;

void handle_player_destroyed()
{
    if (!flt[0].is_tweaked) {
        fatal_hit_logged = false;
        return;
    }
    if (!fatal_hit_logged && xer.is_open()) {
        xer << "Player's ship fatally hit at flight frame " << flight_frames << "\n";
        xer.flush();
    }
    fatal_hit_logged = true;
    if (!ren.view_is_external) APPLICATION_handlemenu(VIEW_FLYBY);
    if (flt[0].tweak_time + blast_dur[BLAST_SHIP_FATAL] < mnw.totl_time) {
        if (xer.is_open()) {
            xer << "Player's ship lost at flight frame " << flight_frames << "\n";
            xer.flush();
        }
        __MACIBM_alert(0, "Your ship destroyed!", "It is cold in space.", "Very cold.", "", ALERT_LOSS,
                       "SPACE_MAIN", __LINE__);
        // The record still ends with the loss: the replay shows what killed
        // the player; the restart starts a new one.
        if (MACIBM_alert_answer() == ALERT_ANSWER_SECOND && APPLICATION_start_replay()) return;
        init_trajectories();
    }
}

// Each enemy fatally hit is named in the log as the HUD names it.
void log_kills()
{
    static float logged_time = -1e9f;
    if (fight.kill_ship <= 0 || fight.kill_time == logged_time) return;
    logged_time = fight.kill_time;
    if (!xer.is_open()) return;
    char name[64];
    fight_ship_name(fight.kill_ship, name, sizeof name);
    xer << name << " DESTROYED\n";
    xer.flush();
}

// With the frame log on, the player's aim as the HUD shows it: each time the
// laser comes on target or goes off it, and each second of hits on the
// target with its hull, so that a run can wait for them and then look.
void log_aim()
{
    static const bool wanted = std::getenv("ORBRIX_LOG_FRAMES") != nullptr;
    static bool was_on = false;
    static float last_hit_log = -1e9f;
    if (!wanted || !xer.is_open()) return;
    const bool on = laser_on_target(0);
    if (on != was_on) {
        xer << (on ? "on target" : "off target") << ", distance " << (int)std::lround(flt[0].targ_dist) << " m\n";
        was_on = on;
    }
    if (fight.laser_hit_ship > 0 && fight.laser_hit_time > last_hit_log + 1.0f) {
        last_hit_log = fight.laser_hit_time;
        xer << "laser hit on ship " << fight.laser_hit_ship << ", its hull "
            << (int)std::lround(hull_fraction(fight.laser_hit_ship) * 100.0f) << " %\n";
    }
    if (fight.laser_hit_time < last_hit_log) last_hit_log = -1e9f;   // a restart
    xer.flush();
}

// The last enemy has left play and the player has not: the fight's summary,
// then another fight or the replay of this one.
void handle_fight_won()
{
    if (!fight.won || flt[0].is_tweaked) return;
    char name[64], l1[100], l2[100], l3[100], l4[100];
    fight_ship_name(fight.kill_ship, name, sizeof name);
    const int secs = (int)std::lround(fight.won_time);
    std::snprintf(l1, sizeof l1, "%s DESTROYED. The fight is won.", name);
    std::snprintf(l2, sizeof l2, "Time %d:%02d, hull left %d %%", secs / 60, secs % 60,
                  (int)std::lround(hull_fraction(0) * 100.0f));
    std::snprintf(l3, sizeof l3, "Laser hits: %d of %d shots", fight.laser_hits, fight.laser_shots);
    std::snprintf(l4, sizeof l4, "Torpedoes: %d hit of %d fired", fight.torps_hit, fight.torps_fired);
    if (xer.is_open()) {
        xer << "Fight won: " << l2 << "; " << l3 << "; " << l4 << "\n";
        xer.flush();
    }
    __MACIBM_alert(0, l1, l2, l3, l4, ALERT_WIN, "SPACE_MAIN", __LINE__);
    if (MACIBM_alert_answer() == ALERT_ANSWER_SECOND && APPLICATION_start_replay()) return;
    init_trajectories();
}

// Each hit on the player that starts a red flash goes to the error log, with
// where the shooter was in the ship's own axes (x right, y up, z aft), so a
// report of "hit from nowhere" can be checked against the screen.
void log_hits_taken()
{
    static int logged = 0;
    static float last_time = -1e9f;
    if (fight.hurts < logged) logged = 0;   // a restart cleared the count
    if (fight.hurts == logged) return;
    logged = fight.hurts;
    if (fight.hurt_time - last_time < 1.0f) return;   // one line per flash
    last_time = fight.hurt_time;
    if (!xer.is_open()) return;
    float x, y, z;
    wrl_to_veh(fight.hurt_from_xyz[0] - flt[0].x, fight.hurt_from_xyz[1] - flt[0].y, fight.hurt_from_xyz[2] - flt[0].z,
               &x, &y, &z, 0);
    xer << "hit: " << (fight.hurt_cause == HIT_TORPEDO ? "torpedo" : "laser") << " from ship " << fight.hurt_by
        << " at " << x << " " << y << " " << z << " in ship axes, hull " << (int)std::lround(hull_fraction(0) * 100.0f)
        << "%\n";
    xer.flush();
}

// World seconds after a torpedo's end when its burst has grown to most of its size.
constexpr float TORP_BURST_GROWN_S = 0.3f;

bool holds_sign(const char* kind)
{
    static const char* wanted = std::getenv("ORBRIX_HOLD_SIGNS");
    return wanted && (!std::strcmp(wanted, "1") || std::strstr(wanted, kind));
}

// End-to-end runs set ORBRIX_HOLD_SIGNS to catch the signs that last a
// moment: as a hit on the player starts the red edge flash ("hurt"), a laser
// hit of the player's starts the hit mark ("mark"), or the player's torpedo
// ends ("torpedo"), the game pauses itself, says so in the log, and the HUD
// holds the sign until the run presses p. The variable names the signs to
// hold ("1": all). Players never see this: without it nothing here runs.
void hold_new_signs()
{
    static const bool wanted = std::getenv("ORBRIX_HOLD_SIGNS") != nullptr;
    static int hurts = 0, torp_ends = 0;
    static float since_torp_end = -1.0f;   // world seconds since the player's torpedo ended; -1: none pending
    static float hit_mark_real = -1e9f;
    // When the last hit of each kind came, on the game's clock: it stands
    // still while paused, so a beam still on after the pause is the same sign.
    static float last_hurt = -1e9f, last_mark = -1e9f;
    if (!wanted) return;
    const float now = mnw.totl_time;
    if (fight.hurts < hurts || fight.torp_ends < torp_ends || now < last_hurt || now < last_mark) {   // a restart
        hurts = torp_ends = 0;
        since_torp_end = -1.0f;
        last_hurt = last_mark = -1e9f;
    }
    const char* sign = nullptr;
    bool taken = false;
    if (fight.hurts > hurts) {
        taken = now - last_hurt > HUD_HURT_FLASH_S && holds_sign("hurt");
        if (taken) sign = "hit taken";
        last_hurt = now;
    }
    if (fight.laser_hit_time != hit_mark_real && fight.laser_hit_ship >= 0) {
        if (!sign && now - last_mark > HUD_HIT_MARK_S && holds_sign("mark")) sign = "hit mark";
        last_mark = now;
    }
    // A torpedo's end: the news on the HUD and its burst in the scene, held
    // once the burst has grown (it ages with the world and stands still with it).
    if (fight.torp_ends > torp_ends) since_torp_end = 0.0f;
    else if (since_torp_end >= 0.0f) since_torp_end += mnw.prd_FM;   // this step's length
    torp_ends = fight.torp_ends;
    if (since_torp_end >= TORP_BURST_GROWN_S && !sign) {
        since_torp_end = -1.0f;
        if (holds_sign("torpedo")) sign = fight.torp_hit ? "torpedo hit" : "torpedo missed";
    }
    hurts = fight.hurts;
    hit_mark_real = fight.laser_hit_time;
    if (!sign) return;
    APPLICATION_set_paused(1);
    HUD_hold_signs(mnw.REAL_time);
    if (!xer.is_open()) return;
    xer << "sign held: " << sign;
    if (taken) {   // where the shooter is, as the flash shows it
        float x, y, z;
        wrl_to_veh(fight.hurt_from_xyz[0] - flt[0].x, fight.hurt_from_xyz[1] - flt[0].y,
                   fight.hurt_from_xyz[2] - flt[0].z, &x, &y, &z, 0);
        xer << " from ship " << fight.hurt_by << " at " << x << " " << y << " " << z << " in ship axes";
    }
    xer << "\n";
    xer.flush();
}

// Each other ship's fatal hit goes to the error log, as the player's own
// does: what a report of a fight (or a test) can hold the screen against.
void log_ships_destroyed()
{
    static bool down[MAX_SHIPS] = {};
    for (int s = 1; s < MAX_SHIPS; s++) {
        const bool now = s < set.num_ships && flt[s].in_play && flt[s].is_tweaked;
        if (now && !down[s] && xer.is_open()) {
            xer << "ship " << s << " destroyed\n";
            xer.flush();
        }
        down[s] = now;
    }
}

// When the end-to-end harness asks for the frame log it also gets the
// player's speed once a second of game time, so that a run can see the ship
// speed up and brake without reading digits off the screen.
void log_speed()
{
    static const bool wanted = std::getenv("ORBRIX_LOG_FRAMES") != nullptr;
    static float next_time = 0.0f;
    if (!wanted || !xer.is_open()) return;
    if (mnw.totl_time < next_time - 1.0f) next_time = 0.0f;   // a restart began the clock again
    if (mnw.totl_time < next_time) return;
    next_time = std::floor(mnw.totl_time) + 1.0f;
    const float v = std::sqrt(flt[0].vx * flt[0].vx + flt[0].vy * flt[0].vy + flt[0].vz * flt[0].vz);
    xer << "speed " << (int)std::lround(v) << " m/s, throttle " << flt[0].YK_thro << (flt[0].in_reverse ? " reverse" : "")
        << ", game time " << mnw.totl_time << "\n";
    xer.flush();
}

// A frame slower than the player's lowest frame rate is flown in several
// equal steps, none longer than that rate's period, so the flight model
// keeps its accuracy on a slow machine and still keeps pace with the clock.
void step_physics()
{
    const float frame = mnw.prd_FM;
    const int n = flight_steps(frame, mnw.prd_max);
    FLIGHT_set_frame_period(frame / (float)n);
    for (int k = 0; k < n; k++) {
        for (int s = 0; s < set.num_ships && s < MAX_SHIPS; s++) {
            if (!flt[s].in_play) continue;
            manage_ship_physics(s);
        }
        manage_space();
        log_hits_taken();
        log_ships_destroyed();
        log_speed();
        hold_new_signs();
        if (mnw.paused) break;   // only a held sign pauses mid-frame
    }
    FLIGHT_set_frame_period(frame);
}

// With the frame log on, the replay says where it stands once a second of
// replay time, at each change of speed and when it reaches either end, with
// the ship's speed, so a run can hold it against the live flight's own speed
// lines and knows when a fast wind has arrived.
void log_replay()
{
    static const bool wanted = std::getenv("ORBRIX_LOG_FRAMES") != nullptr;
    static long last_second = -1;
    static float last_speed = 0.0f;
    static int last_end = 0;
    if (!wanted || !xer.is_open()) return;
    const long second = (long)std::floor(mnw.totl_time);
    const int end = REPLAY_time() >= REPLAY_length() ? 1 : REPLAY_time() <= 0.0 ? -1 : 0;
    if (second == last_second && REPLAY_speed() == last_speed && end == last_end) return;
    last_second = second;
    last_speed = REPLAY_speed();
    last_end = end;
    const float v = std::sqrt(flt[0].vx * flt[0].vx + flt[0].vy * flt[0].vy + flt[0].vz * flt[0].vz);
    xer << "replay at " << REPLAY_time() << " s, speed " << REPLAY_speed() << ", ship speed " << (int)std::lround(v)
        << " m/s, game time " << mnw.totl_time << "\n";
    xer.flush();
}

// A replay frame: the world moves only as recorded, at the player's chosen
// speed; the camera, the overlay and the outputs run as in flight. The
// fatal-hit handling stays out: the record already holds what followed.
void watch_replay()
{
    const float frame = mnw.prd_FM;
    REPLAY_drive(frame);
    // The recorded steps put their own lengths in the frame period; the
    // frame estimator goes on from the real one.
    FLIGHT_set_frame_period(frame);
    manage_scene();
    flight_frames++;
    manage_replay_controls();
    log_replay();
}

void fly()
{
    if (REPLAY_is_playing()) {
        watch_replay();
        return;
    }
    fight_track_enemies();
    if (!mnw.paused) step_physics();
    manage_scene();
    if (flight_frames++ == 0 && xer.is_open()) {
        xer << "First flight frame drawn\n";
        xer.flush();
    }
    manage_replay_controls();
    log_kills();
    log_aim();
    handle_player_destroyed();
    handle_fight_won();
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
