// app_keys.cpp -- what every key does in flight and in the ship editor (APPLICATION_handlekey)
#include "app/space_main.h"
#include "core/hl_alert.h"
#include "devices/movie.h"
#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_mnw.h"
#include "devices/joy.h"
#include "region/ship_files.h"
#include "render/plot.h"
#include "core/ren.h"
#include "render/world.h"
#include "sim/fight.h"
#include "sim/trajectory.h"
#include "sim/replay.h"
#include "sim/replay_drive.h"
#include "ui/win_spa.h"

#include <cmath>
#include <cstring>

namespace {

// Zoom and pan commands go to the camera module.
void pan_zoom(int code)
{
    handle_pan_zoom(code);
}

// A thruster pulse lasts a tenth of a second; key auto-repeat keeps it alive.
void rocket_pulse(int mode)
{
    update_rocket(0, mode, 0.1f);
}

void movie_toggle()
{
    MOV_toggle();
}

// The view the player is looking through now: a request not yet applied by
// the camera counts, so two quick presses of q or e both turn the head.
int current_view()
{
    if (intrange(ren.view_menu_TYPE, VIEW_FORWARD, VIEW_NET)) return ren.view_menu_TYPE;
    return ren.view_type_act;
}

// The player's choice of target goes to the error log, so that a report of
// odd torpedo or autopilot behaviour says what was being aimed at.
void log_target()
{
    if (!xer.is_open()) return;
    xer << "target: " << (flt[0].targ_type == 1 ? "ship " : "object ") << flt[0].targ_index << " of "
        << (flt[0].targ_type == 1 ? set.num_ships : reg.num_objs) << "\n";
    xer.flush();
}

// Where the enemy key found its ship, in the player's own axes (x right,
// y up, z aft): the way the HUD's edge arrow must point.
void log_enemy_pick()
{
    if (!xer.is_open() || flt[0].targ_index < 0 || flt[0].targ_index >= MAX_SHIPS) return;
    const flt_struct& t = flt[flt[0].targ_index];
    float x, y, z;
    wrl_to_veh(t.x - flt[0].x, t.y - flt[0].y, t.z - flt[0].z, &x, &y, &z, 0);
    xer << "enemy at " << x << " " << y << " " << z << " in ship axes\n";
    xer.flush();
}

// h: the nearest enemy, then the next farther one on each further press.
void target_enemy_key()
{
    if (!target_next_enemy()) {
        if (xer.is_open()) {
            xer << "target: no enemy\n";
            xer.flush();
        }
        return;
    }
    log_target();
    log_enemy_pick();
}

// [ and ] step through region objects or ships. An empty region has nothing
// to step to, so the target stays put rather than pointing outside the table.
void cycle_target(int step)
{
    const int count = flt[0].targ_type == 0 ? reg.num_objs : set.num_ships;
    if (count <= 0) return;
    FIGHT_set_target(flt[0].targ_type, intwrap(flt[0].targ_index + step, 0, count));
    target_geometry_now(0);
    log_target();
}

// The ship editor's own camera when no editor entry is selected; it swallows
// the keys so that they never fly the ship behind the editor window.
void editor_camera_key(int c)
{
    switch (c) {
    case 'a': set.edit_psi = fltwrap(set.edit_psi + 1.0f, 0.0f, 360.0f); break;
    case 'd': set.edit_psi = fltwrap(set.edit_psi - 1.0f, 0.0f, 360.0f); break;
    case 'w': set.edit_phi = fltwrap(set.edit_phi - 1.0f, 0.0f, 360.0f); break;
    case 's': set.edit_phi = fltwrap(set.edit_phi + 1.0f, 0.0f, 360.0f); break;
    case '-': set.edit_xyz[2] = std::fmax(set.edit_xyz[2] * 1.1f, 10.0f); break;
    case '=': set.edit_xyz[2] = std::fmax(set.edit_xyz[2] * 0.9f, 10.0f); break;
    case ' ':
        set.edit_xyz[0] = 0.0f;
        set.edit_xyz[1] = 0.0f;
        set.edit_xyz[2] = 100.0f;
        set.edit_psi = 0.0f;
        set.edit_phi = 0.0f;
        break;
    default: break;
    }
}

// The Escape key arrives as its character.
constexpr int KEY_ESCAPE_CHAR = 27;

// Keys that only move the camera or change what is shown: they work in a
// replay as in flight.
bool is_view_key(int c)
{
    return c != 0 && std::strchr("=+-_qewa|\\@ct", c) != nullptr;
}

// In a replay the keys 1 to 7 are the overlay's seven replay controls from
// left to right (-8, -1, -1/4, stop, 1/4, 1, 8 times), P stops and goes on,
// Escape leaves; the flight's own keys have nothing to fly and are dropped.
// Answers true when the key is spent.
bool replay_key(int c)
{
    static float resume_speed = 1.0f;
    if (c == KEY_ESCAPE_CHAR) {
        APPLICATION_leave_replay();
        return true;
    }
    if (c >= '1' && c < '1' + REPLAY_CONTROLS) {
        REPLAY_set_speed(REPLAY_control_speed(REPLAY_FAST_REVERSE + (c - '1')));
        return true;
    }
    if (c == 'p') {
        if (REPLAY_speed() != 0.0f) {
            resume_speed = REPLAY_speed();
            REPLAY_set_speed(0.0f);
        } else {
            REPLAY_set_speed(resume_speed);
        }
        return true;
    }
    return !is_view_key(c);
}

void special_key(int code)
{
    if (code == KC_TAB) {
        mnw.keylist_up = !mnw.keylist_up;
        return;
    }
    if (mnw.top_win == WIN_EDITOR) {
        const float step = set.edit_xyz[2] * 0.02f;
        switch (code) {
        case KC_LEFT: set.edit_xyz[0] -= step; break;
        case KC_RIGHT: set.edit_xyz[0] += step; break;
        case KC_DOWN: set.edit_xyz[1] -= step; break;
        case KC_UP: set.edit_xyz[1] += step; break;
        default: break;
        }
        return;
    }
    if (mnw.top_win != WIN_NONE) return;

    const bool is_arrow = code == KC_LEFT || code == KC_RIGHT || code == KC_DOWN ||
                          code == KC_UP;
    const bool is_fast_arrow = code >= KC_SHIFT_UP && code <= KC_SHIFT_RIGHT;
    if (!ren.view_is_external) {
        if (REPLAY_is_playing()) return;   // the weapon chosen is the record's
        const int sel = flt[0].weapon_sel;
        if (code == KC_UP && valid_slot(0, sel - 1)) weapons_select(0, sel - 1);
        if (code == KC_DOWN && valid_slot(0, sel + 1)) weapons_select(0, sel + 1);
    } else if (is_arrow || is_fast_arrow) {
        pan_zoom(code);
    }
}

void control_key(int c)
{
    // Control+Z steps back through the editor's history, with Shift forward
    // again; the framework keeps keys from here while a field takes typing.
    if (mnw.top_win == WIN_EDITOR && (c == 'z' || c == 'Z')) {
        if (c == 'z' ? spa::undo() : spa::redo()) SHIP_set_dirty(1);
        return;
    }
    if (c == '.') APPLICATION_handlemenu(MENU_SCREENSHOT);
    if (c == ' ') movie_toggle();
}

void character_key(int c)
{
    // The ship editor owns the keyboard while it is in front: nothing typed
    // there throttles, pauses or steers the flight behind it.
    if (mnw.top_win == WIN_EDITOR) {
        if (set.entry_field == -1) editor_camera_key(c);
        return;
    }

    if (REPLAY_is_playing() && replay_key(c)) return;

    if (c == '=') pan_zoom(KC_ZOOM_IN);
    if (c == '+') {
        pan_zoom(KC_ZOOM_IN_FAST);
        APPLICATION_handlemenu(VIEW_NET);
    }
    if (c == '-') pan_zoom(KC_ZOOM_OUT);
    if (c == '_') pan_zoom(KC_ZOOM_OUT_FAST);
    if (c == 'q') APPLICATION_handlemenu(VIEW_turn_left(current_view()));
    if (c == 'e') APPLICATION_handlemenu(VIEW_turn_right(current_view()));
    if (c == 'w') APPLICATION_handlemenu(VIEW_FORWARD);
    if (c == 'a') APPLICATION_handlemenu(VIEW_CHASE);
    if (c == '|') APPLICATION_handlemenu(VIEW_ORBIT);
    if (c == '\\') APPLICATION_handlemenu(VIEW_ORBIT2);
    if (c == '@') APPLICATION_handlemenu(VIEW_FLYBY);
    if (c == 'c') APPLICATION_handlemenu(VIEW_PACE);
    if (c == 'p') APPLICATION_set_paused(!mnw.paused);
    if (c == 't') set.show_targ_info = !set.show_targ_info;
    if (c == 's') flt[0].stab_aug_on = !flt[0].stab_aug_on;
    if (c == '.') flt[0].in_reverse = !flt[0].in_reverse;
    if (c == ' ') start_fire();
    if (c == 'h') target_enemy_key();
    if (c == '[') cycle_target(-1);
    if (c == ']') cycle_target(+1);
    if (c == 'i') rocket_pulse(ROCKET_UP);
    if (c == 'k') rocket_pulse(ROCKET_DOWN);
    if (c == 'j') rocket_pulse(ROCKET_LEFT);
    if (c == 'l') rocket_pulse(ROCKET_RIGHT);
    if (c == 'r') rocket_pulse(ROCKET_FWD);
    if (c == 'f') rocket_pulse(ROCKET_AFT);
    // The number row is a throttle quadrant; there is no 0.9 notch.
    static const float notch[10] = {1.0f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    if (c >= '0' && c <= '9') flt[0].YK_thro = notch[c - '0'];
    if (c == '\r') {
        target_line_of_sight();
        target_geometry_now(0);
        log_target();
    }
}

}  // namespace

void APPLICATION_set_paused(int paused) { mnw.paused = paused; }

int get_targ_delang(float dx, float dy, float dz, float psi, float the, float* best)
{
    const float hdng = fltwrap(std::atan2(dx, -dz) * R2D - psi, -180.0f, 180.0f);
    const float ptch = fltwrap(std::atan2(dy, pythag(dx, dz)) * R2D - the, -180.0f, 180.0f);
    const float off = pythag(hdng, ptch);
    if (off < *best) {
        *best = off;
        return 1;
    }
    return 0;
}

void target_line_of_sight()
{
    float best = 180.0f;
    const flt_struct& me = flt[0];
    for (int g = 0; g < reg.num_objs && g < MAX_OBJS; g++) {
        const int t = obj[g].type;
        if (t != OBJ_TARGET && t != OBJ_ASTEROID && t != OBJ_COMET) continue;
        if (get_targ_delang(obj[g].xyz[0] - me.x, obj[g].xyz[1] - me.y, obj[g].xyz[2] - me.z, me.psi, me.the,
                            &best)) {
            FIGHT_set_target(0, g);
        }
    }
    for (int s = 1; s < set.num_ships && s < MAX_SHIPS; s++) {
        if (!flt[s].in_play) continue;
        if (get_targ_delang(flt[s].x - me.x, flt[s].y - me.y, flt[s].z - me.z, me.psi, me.the, &best)) {
            FIGHT_set_target(1, s);
        }
    }
}

void APPLICATION_handlekey(int use_code, int int_key)
{
    mnw.key_pressed = int_key & 0xFF;
    switch (use_code) {
    case KEY_CHAR:
    case KEY_JOYBUTTON: character_key(int_key & 0xFF); break;
    case KEY_SPECIAL: special_key(int_key); break;
    case KEY_CONTROL: control_key(int_key & 0xFF); break;
    default: break;   // function keys mean nothing to the game
    }
}
