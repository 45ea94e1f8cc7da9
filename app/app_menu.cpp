// app_menu.cpp -- menu commands (APPLICATION_handlemenu), the save-changes guard and the weapon slot test
#include "app/space_main.h"
#include "devices/movie.h"
#include "core/hl_types.h"
#include "sim/replay.h"
#include "sim/rules.h"
#include "sim/replay_file.h"
#include "sim/trajectory.h"
#include "sim/replay.h"
#include "sim/replay_drive.h"
#include "core/hl_util.h"
#include "core/hl_alert.h"
#include "core/io_paths.h"
#include "core/io_places.h"
#include "ui/hl_alert_window.h"
#include "ui/hl_dialog.h"
#include "ui/hl_menus.h"
#include "app/hl_event.h"
#include "core/hl_mnw.h"
#include "devices/dataout.h"
#include "region/region_gen.h"
#include "region/ship_files.h"
#include "render/hl_graph.h"
#include "render/plot.h"
#include "core/ren.h"
#include "ui/hl_windows.h"
#include "ui/win_spa.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

namespace {

int save_ship0()
{
    return load_save_ship(FILE_SAVE, 0);
}

// Save as: the dialog, then the save; 0 when the player cancelled.
int save_ship0_as()
{
    if (!dialog_opensave(FILE_SAVE, FTYPE_SPA, set.spa_file[0], set.spa_path[0])) return 0;
    return save_ship0();
}

// "Save ship": a design standing in for a ship file that could not be read
// goes under a new name, never over the file the player may still repair.
int save_ship0_here()
{
    return ship_stands_in(0) ? save_ship0_as() : save_ship0();
}

// The menu's own name for a command, in the player's language ("Save ship
// as..."); the Korean menus are glyph numbers, which a button cannot show.
const char* menu_item_text(int code, const char* fallback)
{
    for (int m = 0; m < MNW_MENUS; m++)
        for (int i = 0; i < MNW_ITEMS; i++)
            if (mnw.item_code[m][i] == code && mnw.item_name[m][i][0] && !mnw.is_korean[m][i])
                return mnw.item_name[m][i];
    return fallback;
}

void load_ship0()
{
    load_save_ship(FILE_OPEN, 0);
}

// Every restart flies live: a replay in progress ends first, or the new
// engagement would be neither recorded nor played.
// Leaving a replay puts the player's own world back when a file's was
// flying in its place; the commands that then load or restart act on it.
void leave_replay_world()
{
    if (REPLAY_is_playing()) REPLAY_play_stop();
    REPLAY_restore_live_world();
}

void restart_engagement()
{
    leave_replay_world();
    init_trajectories();
}

// Commands that change, save or edit the ships or the region: they act on
// the player's own live engagement, never on the one a replay shows.
bool touches_world(int item)
{
    switch (item) {
    case MENU_OPEN_SHIP:
    case MENU_SAVE_SHIP:
    case MENU_SAVE_SHIP_AS:
    case MENU_OPEN_REGION:
    case MENU_SHIP_EDITOR:
    case MENU_COMBAT_SETUP: return true;
    default: return item >= MENU_RAND_REGION_FIRST && item <= MENU_RAND_REGION_LAST;
    }
}

void log_line(const char* line)
{
    if (!xer.is_open()) return;
    xer << line << "\n";
    xer.flush();
}

// Open (998) or save (999) dialog; true when the player chose a file.
bool file_dialog(int open_save, int kind, char* file, char* path)
{
    return dialog_opensave(open_save, kind, file, path);
}

// An application window with nothing to draw would hide the flight behind a
// bare background with no way back, so a window opens only once its module
// is in the game.
bool window_built(int n)
{
    switch (n) {
    case WIN_EDITOR:
    case WIN_DATAOUT:
    case WIN_OTHERSHIPS:
    case WIN_JOYSTICK:
    case WIN_RENDERING:
    case WIN_SOUND:
    case WIN_MOVIE: return true;
    default: return false;
    }
}

// The replay file last saved or opened; the dialogs start from it.
char replay_file[IO_PATH_LEN] = "Orbrix replay.orr";
char replay_path[IO_PATH_LEN] = "";

// The replays folder is made on first need: the player's one by the file
// layer, the portable one (inside the game's folder, which the game may
// write) here, so that the dialog opens in it and the save lands there.
void make_replay_folder()
{
    if (IO_per_user()) {
        IO_make_players_folder(rpl_dir);
        return;
    }
    char host[IO_PATH_LEN];
    IO_host_path(rpl_dir, host, IO_PATH_LEN);
    ::mkdir(host, 0755);
}

void save_replay()
{
    if (!REPLAY_has_record()) {
        __MACIBM_alert(0, "There is no engagement to save yet.", "A replay is recorded from the first moment of flight.",
                       "", "", ALERT_NOTICE, "SPACE_MAIN", __LINE__);
        return;
    }
    // Said before the dialog: a file the game could not open again is not written.
    if (REPLAY_too_long_to_save(REPLAY_body_bytes())) return;
    make_replay_folder();
    // A failed save has been reported by the file layer, as for ships.
    if (file_dialog(FILE_SAVE, FTYPE_REPLAY, replay_file, replay_path)) REPLAY_write(replay_path);
}

// An opened replay plays at once, in the file's own ships and region.
void play_opened_replay()
{
    if (xer.is_open()) {
        xer << "replay opened: " << replay_path << ", " << REPLAY_length() << " s\n";
        xer.flush();
    }
    if (REPLAY_is_playing()) REPLAY_play_stop();
    APPLICATION_start_replay();
}

bool read_and_play_replay()
{
    char why[REPLAY_WHY_LEN];
    if (!REPLAY_read(replay_path, why, sizeof why)) {
        __MACIBM_alert(0, "I could not open the replay file!", replay_path, why, "", ALERT_WARNING, "SPACE_MAIN",
                       __LINE__);
        return false;
    }
    play_opened_replay();
    return true;
}

void open_replay()
{
    make_replay_folder();
    if (!file_dialog(FILE_OPEN, FTYPE_REPLAY, replay_file, replay_path)) return;
    read_and_play_replay();
}

void open_window(int n)
{
    if (window_built(n)) MACIBM_startwind(n, "from APPLICATION_handlemenu");
}

// A settings window bears the name of the command that opened it.
void open_titled_window(int n, int item, const char* fallback)
{
    MACIBM_set_window_title(n, menu_item_text(item, fallback));
    open_window(n);
}

}  // namespace

void APPLICATION_start_reset()
{
    set_dataoutput_params();
    APPLICATION_handlemenu(VIEW_FORWARD);
    // Where the engagement stands at its start, for a report of a hard or an
    // unfair start (and for the tests that wait for it).
    if (xer.is_open()) {
        xer << "Engagement started at " << RULES_now().name;
        for (int s = 1; s < set.num_ships && s < MAX_SHIPS; s++)
            if (flt[s].is_enemy)
                xer << ", enemy ship " << s << " at " << (int)std::lround(pythag(flt[s].x, flt[s].y, flt[s].z)) << " m";
        xer << "\n";
        xer.flush();
    }
}

bool APPLICATION_start_replay()
{
    if (REPLAY_is_playing()) return true;
    if (!REPLAY_play_start()) {
        log_line("replay: nothing recorded yet");
        return false;
    }
    REPLAY_drive_start();
    // The graph and the data log begin again with the replayed flight.
    set_dataoutput_params();
    if (xer.is_open()) {
        xer << "replay started, " << REPLAY_length() << " s recorded\n";
        xer.flush();
    }
    return true;
}

bool APPLICATION_open_replay(const char* path)
{
    // The whole path, so that the next dialog opens beside the file.
    char* full = ::realpath(path, nullptr);
    C_to_C_n(full ? full : path, replay_path, IO_PATH_LEN);
    std::free(full);
    const char* slash = std::strrchr(replay_path, '/');
    C_to_C_n(slash ? slash + 1 : replay_path, replay_file, IO_PATH_LEN);
    return read_and_play_replay();
}

void APPLICATION_leave_replay()
{
    if (!REPLAY_is_playing() && !REPLAY_holds_live_world()) return;
    restart_engagement();
    log_line("replay left, live engagement restarted");
}

bool valid_slot(int s, int e)
{
    if (s < 0 || s >= MAX_SHIPS) return false;
    if (e < 0 || e > 9) return false;
    return veh[s].wpn_type[e] != WPN_NONE;
}

int check_spa_save()
{
    if (!set.is_dirty) return 1;
    const bool new_name_only = ship_stands_in(0);
    const int answer = MACIBM_nuke_alert(
        set.spa_file[0], 1, new_name_only ? menu_item_text(MENU_SAVE_SHIP_AS, "Save ship as...") : nullptr);
    if (answer == 1) return save_ship0_here() ? 1 : 0;
    if (answer == 2) return 1;
    return 0;
}

void APPLICATION_handlemenu(int item)
{
    // Quitting with edits not saved asks to save the player's design: the
    // player's world comes back first, as for every command on the ships.
    const bool asks_to_save = item == MENU_QUIT && set.is_dirty;
    if ((REPLAY_is_playing() || REPLAY_holds_live_world()) && (touches_world(item) || asks_to_save))
        APPLICATION_leave_replay();
    if (item == MENU_ABOUT) {
        char mine[IO_PATH_LEN];
        IO_players_files_line(mine, IO_PATH_LEN);
        __MACIBM_alert(0, about_lines[0], about_lines[1], about_lines[2], mine, ALERT_ABOUT, "SPACE_MAIN", __LINE__);
    }
    if (item == MENU_OPEN_SHIP && check_spa_save()) {
        if (file_dialog(FILE_OPEN, FTYPE_SPA, set.spa_file[0], set.spa_path[0])) {
            load_ship0();
            // The design in memory is now the file's: nothing left to save,
            // and no editor step leads back to the one it replaced (whose
            // steps wait for it, should the player open it again).
            SHIP_set_dirty(0);
            spa::undo_for_design(set.spa_path[0]);
            restart_engagement();
        }
    }
    if (item == MENU_SAVE_SHIP) save_ship0_here();
    if (item == MENU_SAVE_SHIP_AS) save_ship0_as();
    if (item == MENU_OPEN_REGION) {
        if (file_dialog(FILE_OPEN, FTYPE_REG, set.reg_file, set.reg_path)) {
            load_space_region();
            restart_engagement();
        }
    }
    if (item >= MENU_RAND_REGION_FIRST && item <= MENU_RAND_REGION_LAST) {
        rand_space_region(item);
        restart_engagement();
    }
    if (item == MENU_RESTART) restart_engagement();
    if (item == MENU_REPLAY) {
        if (REPLAY_is_playing()) APPLICATION_leave_replay();
        else APPLICATION_start_replay();
    }
    if (item == MENU_SAVE_REPLAY) save_replay();
    if (item == MENU_OPEN_REPLAY) open_replay();
    if (item == MENU_QUIT && check_spa_save()) g_done = 1;
    if (item == MENU_SHIP_EDITOR) open_window(1);
    if (item == MENU_DATA_OUTPUT) open_titled_window(2, item, "Data output");
    if (item == MENU_COMBAT_SETUP) open_window(3);
    if (item == MENU_JOYSTICK) open_titled_window(4, item, "Joystick");
    if (item == MENU_RENDERING) open_titled_window(5, item, "Rendering");
    if (item == MENU_SOUND) open_titled_window(6, item, "Sound");
    if (item == MENU_MOVIE) open_titled_window(7, item, "Movie recording");
    if (item == MENU_LANGUAGE) {
        // The chooser sets mnw.lang as the player clicks; menus and texts
        // follow at once, and the choice is kept with the preferences.
        __MACIBM_alert(0, "", "", "", "", ALERT_LANGUAGE, "SPACE_MAIN", __LINE__);
        MACIBM_setupforlang(mnw.lang);
    }
    if (item >= MENU_VIEW_FIRST && item <= MENU_VIEW_LAST) VIEW_request_type(item);
    if (item == MENU_VIEW_ACTION_IN || item == MENU_VIEW_ACTION_OUT) VIEW_request_action(item);
    if (item == MENU_SCREENSHOT) {
        // Taken once the next frame's scene is drawn: now, the menu that was
        // clicked (or a stale buffer) would be in the picture.
        screenshot_pending = 1;
        MOV_toggle();
    }
    // With the end-to-end harness's frame log on, a command says when it is
    // done (a region built, a ship loaded), so a run waits for that and not
    // for a picture that may look the same before and after.
    static const bool log_commands = std::getenv("ORBRIX_LOG_FRAMES") != nullptr;
    if (log_commands && xer.is_open()) {
        xer << "menu command " << item << " done\n";
        xer.flush();
    }
}
