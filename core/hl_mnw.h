// hl_mnw.h -- the framework record: window, display mode, input, frame timing,
// menus and texts, device settings
//
// One global instance `mnw`, zeroed at start-up by MACIBM_init and never
// wiped afterwards. Fields are grouped by the subsystem that owns them; a
// subsystem adds the fields it owns to its own group.
#pragma once

#include <cstdint>

constexpr int MNW_MENUS = 1520;
constexpr int MNW_ITEMS = 300;
constexpr int MNW_ITEM_LEN = 40;
constexpr int MNW_TEXTS = 1200;
constexpr int MNW_TEXT_LEN = 500;
constexpr int POPUP_MENU = 1519;
// mnw.menu_up when no menu is open; otherwise the menu shown (POPUP_MENU for a pop-up list).
constexpr int MENU_NONE = -1;
// Calibration limits (mnw.lo_raw_dat, hi_raw_dat) of a joystick slot that has
// not seen a value yet: the next reading sets both ends.
constexpr float JOY_CAL_RESET_LO = 9.9e9f;
constexpr float JOY_CAL_RESET_HI = -9.9e9f;

// The logical screen every 2-D layout is written for, in units.
constexpr int LOGICAL_DX = 1024, LOGICAL_DY = 768;
// The game's window when it is not full screen: its first size, and the
// smallest side a stored size may have (a smaller one is taken for damage).
constexpr int WINDOW_DX_DEFAULT = 1024, WINDOW_DY_DEFAULT = 768;
constexpr int WINDOW_MIN_SIDE = 100, WINDOW_MAX_SIDE = 9999;

// Window codes of mnw.top_win.
enum {
    WIN_STARTUP = -1,
    WIN_NONE = 0,
    WIN_EDITOR = 1,
    WIN_DATAOUT = 2,
    WIN_OTHERSHIPS = 3,
    WIN_JOYSTICK = 4,
    WIN_RENDERING = 5,
    WIN_SOUND = 6,
    WIN_MOVIE = 7,
    WIN_FILEDLG_SAVE = 999,
    WIN_ALERT = 1012,
    WIN_SAVEPROMPT = 1013,
    WIN_FILEDLG_OPEN = 1014,
};

struct mnw_struct {
    // --- window and event layer ------------------------------------------
    void* window;                 // platform window handle (opaque to the game)
    char win_name[500];
    int top_win;
    int menu_up;
    float win_x, win_y;
    float win_dx, win_dy;
    int cursor_type;
    int x_res_now, y_res_now, col_res_now, set_res_now;
    int tex_res;
    int x_res_req, y_res_req, col_res_req, set_res_req;
    float x_off, y_off, xy_scale;
    // Full screen at the desktop's size (1) or a decorated, resizable window
    // (0), and that window's size in pixels; kept in the resolution file.
    int full_screen;
    int x_win_req, y_win_req;
    float x1_pix, y1_pix, x2_pix, y2_pix;
    float x1_rat, y1_rat, x2_rat, y2_rat;   // frustum ratios of the 3-D view
    char help_message[500];
    float mx, my;
    int mouse_clicked;
    int mouse_double_clicked;
    int mouse_lifted;
    int now_dragging;
    int delay_dragging;
    int key_hit;
    int key_pressed;
    float m_move_time, m_down_time;
    int fire_key_is_down;
    int any_key_is_down;
    int lang;
    int paused;
    int framerateOK;
    int track_cpu;
    int track_net;                // when set, every datagram send is logged to the error log
    long cntr_FM, cntr_UI;
    float prd_FM, prd_UI;
    float prd_max;
    float rt_rat_FM, rt_rat_UI;
    float REAL_time;
    int first_miss_cycle, first_totl_cycle;
    int puff01, puff02, puff05, puff1, puff2, puff5, puff10, puff20, puff40;
    int entry_field;
    int mouse_is_joy;
    int movie_in_prog;
    int sound_avail, sound_on, voice_avail, voice_on;
    float vol_rat;
    int headset_on;
    int radio_chatter_on;

    // --- game clocks and flight-side state (advanced by the flight step) ----
    float miss_time, totl_time, inet_time;
    float dis_travelled;
    float look_down_deg;
    int keylist_up;
    int eq_motion_seat;

    // --- time of day (stored in the preferences) ---------------------------
    float zulu_time;
    int locl_date_jan1;
    int use_sys_time;
    float sys_offset_hours;

    // --- movie settings -----------------------------------------------------
    int movie_dx, movie_dy;
    float movie_framerate;
    int has_QT_movie;                 // the movie writer is there: recording possible
    char movie_entered_name[500];     // file chosen in the movie window
    char movie_entered_path[500];
    char movie_actual_path[500];      // file of the take being recorded
    int movie_take;                   // reset to 0 when a new file is chosen

    // --- menus and localized text -------------------------------------------
    char menu_name[MNW_MENUS][MNW_ITEM_LEN];
    int menu_prnt[MNW_MENUS];
    char item_name[MNW_MENUS][MNW_ITEMS][MNW_ITEM_LEN];
    int item_code[MNW_MENUS][MNW_ITEMS];
    int is_korean[MNW_MENUS][MNW_ITEMS];
    float menux1[MNW_MENUS], menuy1[MNW_MENUS], menux2[MNW_MENUS], menuy2[MNW_MENUS];
    float itemx1[MNW_MENUS][MNW_ITEMS], itemy1[MNW_MENUS][MNW_ITEMS];
    float itemx2[MNW_MENUS][MNW_ITEMS], itemy2[MNW_MENUS][MNW_ITEMS];
    char text[MNW_TEXTS][MNW_TEXT_LEN];

    // --- joystick and pilot inputs -----------------------------------------
    int has_joy;
    float YK_ptch, YK_roll, YK_hdng;
    // Shift held with the keypad: the keys turn the ship at a quarter of the
    // rate, for holding a hull-fixed laser on a small ship. The joystick
    // layer writes it; the HUD shows it.
    int fine_aim;
    int joy_AXIS_use[15];
    int joy_BUTN_use[96];
    int joy_rev_axis[15];
    float joy_raw_dat[15];
    float lo_raw_dat[15];
    float hi_raw_dat[15];
    float joy_null_rat[3];
    float joy_power_rat[3];
    float damp_rat[3];
    int n_button_pressed[96];     // button slots of this frame and of the previous one
    int o_button_pressed[96];

    // --- external equipment (stored in the preferences; no device behind them) --
    int eq_rcjoy;
    int eq_stereo_glasses;
    int eq_panel_fun, eq_panel_app;   // control panels; 0 or 12 = none

    // --- data output choices (rows 0..199) ----------------------------------
    int Binet[200];
    int Bdisk[200];
    int Bgraf[200];
    int Breal[200];
    int disk_out;                 // some row goes to the data log (worked out, not stored)
    int Psumm[3];
    float panel_thro_min[9];
    float panel_thro_max[9];
};

extern mnw_struct mnw;

// A menu or a pop-up list is open: it takes the mouse, and nothing under it
// reacts to clicks, drags or hovering.
inline bool menu_is_open() { return mnw.menu_up != MENU_NONE; }

// The pointer, the click, the drag and the cursor wish (mnw.mx, mnw.my,
// mnw.mouse_clicked, mnw.now_dragging, mnw.cursor_type) are written here only:
// the event layer feeds them, and a widget or a device that uses a click up
// takes it, from whatever layer it sits in.
void INPUT_set_pointer(float x, float y);   // a mouse event's position, in window units
void INPUT_press();                         // a button went down this pass
void INPUT_take_click();                    // the click is used up: nothing after it sees it
void INPUT_set_dragging(int down);          // the button is held (1) or let go (0)
void INPUT_set_cursor(int type);            // 0 the arrow, 1 hidden after a still mouse

// Framework module globals.
extern int g_done;
extern int g_OGL_inited;
extern int plot_init_lights;
extern int return_hit;
extern char g_cs_input[500];
extern char app_path[500];
extern unsigned char win_gamma[256];
extern int tex_clamp_avail, add_env_avail, dis_fog_avail, tex_comp_avail;
