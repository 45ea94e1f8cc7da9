// hl_init.cpp -- framework start-up: logs, folders, tables, display mode, window and GL context, devices
#include "app/hl_event.h"
#include "app/space_main.h"
#include "ui/hl_windows.h"
#include "render/hl_glinfo.h"
#include "render/hl_palette.h"

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_alert.h"
#include "devices/movie.h"
#include "devices/sound.h"
#include "devices/speech.h"
#include "ui/hl_alert_window.h"
#include "ui/hl_menus.h"
#include "core/hl_mnw.h"
#include "sim/trajectory.h"
#include "ui/hl_screens.h"
#include "ui/win_settings.h"
#include "core/hl_thread.h"
#include "core/io_places.h"
#include "core/io_prf.h"
#include "core/io_utils.h"
#include "devices/net.h"
#include "devices/joy.h"
#include "render/hl_bitmap.h"
#include "render/hl_graph.h"
#include "render/world.h"
#include "core/ren.h"
#include "sim/sim_random.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

void host_path(const char* colon_path, const char* name, char* out, int dim)
{
    if (std::snprintf(out, dim, "%s%s", colon_path, name ? name : "") >= dim) out[dim - 1] = 0;
    set_dir_chars(out);
}

// The places start-up looked for the resources in, when neither held them.
char looked_for_resources[2 * IO_PATH_LEN];

void set_defaults()
{
    SETTINGS_display_defaults();
    mnw.full_screen = 1;
    mnw.x_win_req = WINDOW_DX_DEFAULT;
    mnw.y_win_req = WINDOW_DY_DEFAULT;
    mnw.keylist_up = 1;
    // Sound and speech are the player's to switch off; a machine without the
    // device plays nothing whatever the switch says (mnw.sound_avail).
    SND_set_on(1);
    mnw.voice_on = 1;
    FLIGHT_set_frame_period(0.02f);
    mnw.prd_UI = 0.02f;
    // Until the resolution preferences say otherwise the requested mode is the one in use.
    mnw.x_res_now = mnw.x_res_req;
    mnw.y_res_now = mnw.y_res_req;
    mnw.col_res_now = mnw.col_res_req;
    mnw.set_res_now = mnw.set_res_req;
}

// The next start falls back to the default resolution; a file that is not
// there stays absent rather than being created empty.
void truncate_resolution_prefs()
{
    char path[IO_PATH_LEN];
    host_path(prf_res_path, "", path, sizeof path);
    if (access(path, F_OK) != 0) return;
    if (FILE* f = std::fopen(path, "w")) std::fclose(f);
}

// Window colours 30..42 are swatches down column 319 of the interface image.
void take_window_colours()
{
    const int rows[12] = {155, 147, 139, 131, 123, 115, 107, 99, 91, 83, 75, 67};
    const int cols[12] = {30, 31, 32, 33, 34, 36, 37, 38, 39, 40, 41, 42};
    const int bytes = tex_bytes(tex_rgb_type(TEX_LOAD_UPLOAD, TEX_KEYED));
    for (int i = 0; i < 12; i++) {
        const unsigned char* p = scratch_array + ((size_t)rows[i] * 512 + 319) * bytes;
        for (int k = 0; k < 3; k++) col_rgb[cols[i]][k] = p[k] / 255.0f;
    }
    for (int k = 0; k < 3; k++) col_rgb[35][k] = (col_rgb[31][k] + col_rgb[34][k]) * 0.5f;
}

} // namespace

int MACIBM_setres(int init_call)
{
    if (!init_call) {
        if (mnw.set_res_now) PLAT_restore_display_mode();
        return 1;
    }
    // Only a full screen switches the monitor, and only when the player asked.
    if (mnw.set_res_now && mnw.full_screen &&
        !PLAT_set_display_mode(mnw.x_res_now, mnw.y_res_now, mnw.col_res_now))
        return 0;
    int w = 0, h = 0;
    if (!PLAT_screen_size(&w, &h) || w <= 0 || h <= 0) {
        // No answer from the desktop: the logical screen is the safest guess.
        w = LOGICAL_DX;
        h = LOGICAL_DY;
    }
    if (mnw.set_res_now && mnw.full_screen && (w != mnw.x_res_now || h != mnw.y_res_now) && xer.is_open())
        xer << "Display mode " << mnw.x_res_now << "x" << mnw.y_res_now << " not offered; using the desktop's "
            << w << "x" << h << "\n";
    int dw = 0, dh = 0;
    if (!PLAT_desktop_size(&dw, &dh)) dw = dh = 0;
    MACIBM_fit_window_size(dw, dh);
    if (mnw.full_screen) {
        mnw.x_res_now = w;
        mnw.y_res_now = h;
    } else {
        mnw.x_res_now = mnw.x_win_req;
        mnw.y_res_now = mnw.y_win_req;
    }
    MACIBM_compute_screen();
    return 1;
}

int MACIBM_getcontext()
{
    PLAT_set_window_style(mnw.full_screen ? PW_FULL_SCREEN : PW_WINDOW);
    if (!PLAT_create_window(GAME_WINDOW_NAME, mnw.x_res_now, mnw.y_res_now, mnw.col_res_now, 32)) return 0;
    mnw.window = PLAT_window_handle();
    have_created_ibm_win = 1;
    // What the desktop gave is what is drawn on.
    if (!MACIBM_follow_window_size()) MACIBM_note_screen();
    return 1;
}

void MACIBM_showinit(const char* text)
{
    const float p = MACIBM_showinit_progress(time_sec());
    if (!plot_init_lights) return;
    MACIBM_draw_initscreen(text, p);
}

namespace {

// The framework, renderer and device records; the world records were wiped
// by reset_world just before (APPLICATION_init).
void zero_records()
{
    std::memset(&mnw, 0, sizeof mnw);
    std::memset(&ren, 0, sizeof ren);
    std::memset(&net, 0, sizeof net);
    std::memset(&atm, 0, sizeof atm);
    MACIBM_window_defaults();
}

// Display mode, window and context; a failure resets the stored mode so
// that the next start tries the default one.
bool start_graphics()
{
    if (MACIBM_setres(1) && MACIBM_getcontext()) return true;
    if (xer.is_open()) xer << "Graphics start-up failed: " << PLAT_last_error() << "\n";
    truncate_resolution_prefs();
    __MACIBM_alert(0, "I could not set up the graphics for Corvane! I hope your monitor is at 1024x768 or higher! It must be!",
                   "You do not meet the system requirements or you do not have OpenGL drivers or you entered a bad resolution in Corvane!",
                   "You need at least 256 meg of RAM, 16 meg of VRAM, and OpenGl drivers for your 3-D accelerator card!",
                   "If you reset the resolution, you can try launching Corvane again, since I am resetting Corvane to default resolution now.",
                   ALERT_FATAL, "INIT", __LINE__);
    return false;
}

// The interface image must be where the game was installed.
bool install_is_whole()
{
    char path[IO_PATH_LEN];
    host_path(bmp_dir, "interface.png", path, sizeof path);
    FILE* f = std::fopen(path, "rb");
    if (f) {
        std::fclose(f);
        return true;
    }
    char looked[2 * IO_PATH_LEN + 32];
    std::snprintf(looked, sizeof looked, "I looked in %s.", looked_for_resources[0] ? looked_for_resources : bmp_dir);
    __MACIBM_alert(0, "I cannot open the graphics interface file!",
                   "It seems that you have moved Corvane out of the Tessarin folder!", looked,
                   "Create a shortcut if you want, but do not move the Corvane application itself out of the Tessarin folder that it came in!",
                   ALERT_FATAL, "INIT", __LINE__);
    return false;
}

// Sound, speech and joystick, each announced on the start-up screen. No
// sound device is no reason to stop the game: SOUND_init has logged why, and
// the game flies silently. A missing device is not the player's choice, so it
// leaves the stored switches alone: the next start on a machine with sound
// plays it. The network waits for the general preferences, which hold its
// slots (MACIBM_start_saved_devices).
void start_devices()
{
    MACIBM_showinit("Will init sound.");
    mnw.sound_avail = SOUND_init();
    MACIBM_showinit("Will init speech.");
    mnw.voice_avail = SPEECH_init();
    MACIBM_showinit("Will init joy.");
    JOY_init();
}

} // namespace

void MACIBM_init()
{
    // The desktop connection; until GL is up, alerts show in the system's
    // message box.
    PLAT_set_app_name(GAME_WINDOW_NAME);
    const bool desktop_ok = PLAT_init();

    zero_records();
    sim_seed_from_clock();
    time_sec();
    MACIBM_reset_frame_timing();

    // Logs in the current folder, then the folder of the executable and the
    // resource folders under it.
    MACIBM_open_logs();
    if (!desktop_ok && xer.is_open()) xer << "Platform start-up failed: " << PLAT_last_error() << "\n";
    char exe_folder[IO_PATH_LEN];
    PLAT_exe_folder(exe_folder, sizeof exe_folder);
    const bool found = IO_init_places(exe_folder, looked_for_resources, sizeof looked_for_resources);
    std::snprintf(bmp_path, sizeof bmp_path, "%s", bmp_dir);
    if (found && xer.is_open())
        xer << "Resources: " << res_path << "\nPlayer's files: " << user_path << "\nPreferences: " << cfg_path << "\n";
    MACIBM_set_about_readme(doc_path);

    THREAD_Init();

    // Constants, sine tables, colours, gamma.
    fill_constants();
    fill_lookup_tables();
    MACIBM_set_palette();
    ren.current_alpha = 1.0f;
    MACIBM_fill_gamma();

    // Defaults, the stored display mode, the logical screen.
    set_defaults();
    handle_prefs(PRF_RESOLUTION, PRF_READ, prf_res_path);
    MACIBM_compute_screen();

    if (!start_graphics() || !install_is_whole()) return;

    // What the card offers, the fixed state, the interface image and its colours.
    OGL_detect_driver();
    OGL_set_fixed_state();
    if (OGL_texbmp(TEX_LOAD_UPLOAD, TEX_INTERFACE, TEX_KEYED, "interface.png")) take_window_colours();

    // The start-up screen; alerts now use the game's own window.
    MACIBM_startwind(WIN_STARTUP, "initial init");
    g_OGL_inited = 1;
    g_done = 0;
    mnw.first_totl_cycle = 1;

    // The preferences folder is needed at quit; a home that takes no folder
    // is better said now, while the game still flies.
    IO_make_players_folder(cfg_path);

    // No language stored yet: ask for one.
    if (mnw.lang < 0) MACIBM_ask_first_language();

    // Menus and texts, movie support, the blank image.
    MACIBM_setupforlang(mnw.lang);
    MOV_init();
    OGL_texbmp(TEX_LOAD_UPLOAD, TEX_BLANK, TEX_RGB, "blank.bmp");
    SND_set_volume(1.0f);

    start_devices();
}

void MACIBM_start_saved_devices()
{
    // Sound volume, joystick uses and calibration, and the movie size and
    // rate are read where they are used; the socket is the one device the
    // saved settings have to bring up.
    MACIBM_showinit("Will init net.");
    bool any_peer = false;
    for (int i = 0; i < NET_ADDRESSES; i++) any_peer = any_peer || net.use_ip[i] != 0;
    if (any_peer) NET_re_init();
    NET_report_unusable();
    MACIBM_showinit("Did init net.");
}
