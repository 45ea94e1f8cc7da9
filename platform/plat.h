// plat.h -- the platform layer: the only door to SDL2, OpenAL, FFmpeg and sockets
//
// Game code sees these functions and plain records only. Keys arrive as
// virtual-key codes of our own (PK_*), which the framework's key handler
// translates into the game's characters and key types.
#pragma once

#include <cstdint>

// Virtual keys the framework knows. Letters and digits use their ASCII
// upper-case / digit codes ('A'..'Z', '0'..'9'); the rest are below.
enum plat_key : int {
    PK_NONE = 0,
    PK_BACK = 8,
    PK_TAB = 9,
    PK_RETURN = 13,
    PK_SHIFT = 16,
    PK_CONTROL = 17,
    PK_ALT = 18,
    PK_PAUSE = 19,
    PK_CAPITAL = 20,
    PK_ESCAPE = 27,
    PK_SPACE = 32,
    PK_PRIOR = 33,
    PK_NEXT = 34,
    PK_END = 35,
    PK_HOME = 36,
    PK_LEFT = 37,
    PK_UP = 38,
    PK_RIGHT = 39,
    PK_DOWN = 40,
    PK_INSERT = 45,
    PK_DELETE = 46,
    PK_NUMPAD0 = 96,   // .. PK_NUMPAD9 = 105
    PK_MULTIPLY = 106,
    PK_ADD = 107,
    PK_SUBTRACT = 109,
    PK_DECIMAL = 110,
    PK_DIVIDE = 111,
    PK_F1 = 112,       // .. PK_F12 = 123
    PK_NUMLOCK = 144,
    PK_OEM_1 = 186,    // ;:
    PK_OEM_PLUS = 187, // =+
    PK_OEM_COMMA = 188,
    PK_OEM_MINUS = 189,
    PK_OEM_PERIOD = 190,
    PK_OEM_2 = 191,    // /?
    PK_OEM_3 = 192,    // `~
    PK_OEM_4 = 219,    // [{
    PK_OEM_5 = 220,    // \|
    PK_OEM_6 = 221,    // ]}
    PK_OEM_7 = 222,    // '"
};

enum plat_event_kind : int {
    PE_NONE = 0,
    PE_QUIT,         // window closed or SIGTERM
    PE_KEY_DOWN,
    PE_KEY_UP,
    PE_MOUSE_MOVE,
    PE_MOUSE_DOWN,
    PE_MOUSE_UP,
    PE_EXPOSE,       // the window needs repainting
};

struct plat_event {
    int kind;
    int vkey;        // PE_KEY_*: virtual key
    int shift, ctrl, alt;
    int repeat;      // PE_KEY_DOWN: the key is held and repeats
    int x, y;        // mouse, window pixels, origin top left
    int button;      // 1 left, 2 middle, 3 right
};

// Brings up the video and event services and takes over SIGTERM (which then
// arrives as PE_QUIT). False when there is no display to talk to.
// The game's name for the desktop (the window class); before PLAT_init.
void PLAT_set_app_name(const char* name);
bool PLAT_init();
void PLAT_quit();

// Display mode: true when the mode is set or none matched (the current one
// stays); false only when a matching mode could not be set.
bool PLAT_set_display_mode(int width, int height, int color_bits);
void PLAT_restore_display_mode();
// Size of the screen once the chosen display mode is in place (the
// desktop's current mode when none was chosen); false with no display.
bool PLAT_screen_size(int* width, int* height);

// One window with an OpenGL compatibility context (double-buffered RGBA with
// a depth buffer) on which GL 1.1 immediate mode works.
// The window covers the screen from its top left corner; when a display mode
// was set it is a full-screen window in that mode. The depth buffer asks for
// depth_bits and settles for fewer (24, then 16) when the card offers less.
bool PLAT_create_window(const char* title, int width, int height, int color_bits, int depth_bits);
// How the next PLAT_create_window shows its window. PW_PLAIN (the start
// value) is the borderless window at the top left described above;
// PW_FULL_SCREEN covers the screen at the desktop's own mode (or at the mode
// PLAT_set_display_mode chose) without a border; PW_WINDOW is a decorated,
// resizable window of the given size, centred on the desktop.
enum plat_window_style : int { PW_PLAIN = 0, PW_FULL_SCREEN = 1, PW_WINDOW = 2 };
void PLAT_set_window_style(int style);
// Switches the open window between full screen and a decorated, resizable
// window of width x height; the new size shows in PLAT_window_size once the
// desktop has carried it out.
bool PLAT_set_full_screen(bool full, int width, int height);
// The desktop's own mode, whatever mode the game switched to.
bool PLAT_desktop_size(int* width, int* height);
void PLAT_destroy_window();
void* PLAT_window_handle();
void PLAT_window_size(int* w, int* h);

bool PLAT_poll_event(plat_event* e);   // non-blocking
void PLAT_swap();
void PLAT_show_cursor(bool show);
void* PLAT_gl_proc(const char* name);
// Blocks until the player closes it; falls back to stderr with no display.
void PLAT_message_box(const char* title, const char* text);
void PLAT_beep();
double PLAT_seconds();
// Gives the processor away for about `seconds` (nothing for zero or less).
void PLAT_sleep(double seconds);
// The same, but back as soon as an event (key, mouse, window) is waiting;
// the event stays queued for PLAT_poll_event.
void PLAT_wait_input(double seconds);
// Whether the driver accepted tying buffer swaps to the display refresh.
bool PLAT_vsync_on();
// Refresh rate of the window's display in Hz; 60 when it cannot be told.
double PLAT_refresh_hz();
// Counts GL contexts made so far: what was compiled into one (display lists)
// is gone once this number moves on.
int PLAT_context_serial();
bool PLAT_key_is_down(int vkey);
// Why the last PLAT_init / PLAT_create_window failed (for the error log).
const char* PLAT_last_error();
// Folder of the running executable, with a trailing '/'.
void PLAT_exe_folder(char* out, int size);
