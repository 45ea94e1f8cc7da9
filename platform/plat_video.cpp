// plat_video.cpp -- SDL2 window, OpenGL context, display modes, cursor, message box
#include "platform/plat.h"
#include "platform/plat_internal.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

SDL_Window* g_win = nullptr;
SDL_GLContext g_ctx = nullptr;
bool g_vsync = false;   // the swap interval the driver accepted
int g_context_serial = 0;
bool g_sdl_up = false;
bool g_mode_pending = false;   // a display mode was chosen; the window takes it on creation
SDL_DisplayMode g_mode{};
bool g_mode_changed = false;
int g_style = PW_PLAIN;
char g_err[512] = "";

void note_error(const char* what)
{
    std::snprintf(g_err, sizeof g_err, "%s: %s", what, SDL_GetError());
}

// SDL counts a 32-bit desktop as 24 bits of colour in a 32-bit pixel; both
// answer a request for 32 bits.
bool depth_matches(Uint32 format, int color_bits)
{
    const int bpp = (int)SDL_BITSPERPIXEL(format);
    if (bpp == color_bits) return true;
    if (color_bits == 32 && bpp == 24) return true;
    if (color_bits == 24 && bpp == 32) return true;
    return false;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Our window as X knows it; false when SDL does not run on X.
bool x11_window(Display** d, Window* w)
{
    if (!g_win) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(g_win, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    *d = info.info.x11.display;
    *w = info.info.x11.window;
    return *d != nullptr && *w != 0;
}

// Whether a window manager that knows full screen runs on this display.
bool x11_has_window_manager(Display* d)
{
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    const int got = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &n,
                                       &after, &data);
    const bool yes = got == Success && data && n == 1;
    if (data) XFree(data);
    return yes;
}
#endif

// Full screen is a request to the window manager; with none running (a bare
// X server, a kiosk session) nobody carries it out and the window keeps its
// old size while SDL believes it covers the screen. Then the game moves and
// sizes the window itself.
void cover_display_without_window_manager()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* d = nullptr;
    Window w = 0;
    if (!x11_window(&d, &w) || x11_has_window_manager(d)) return;
    const int index = SDL_GetWindowDisplayIndex(g_win);
    SDL_Rect r{};
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &r) != 0) return;
    XMoveResizeWindow(d, w, r.x, r.y, (unsigned)r.w, (unsigned)r.h);
    XRaiseWindow(d, w);
    XSync(d, False);
#endif
}

} // namespace

void PLAT_set_app_name(const char* name)
{
    // The task bar and the desktop entry match a window by its class, which
    // the video driver reads once, when it starts; a class set by the
    // player's environment stays.
    if (!name || !*name) return;
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", name, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, name);
}

bool PLAT_init()
{
    if (g_sdl_up) return true;
    // SDL's own signal handlers would turn SIGINT into a quit as well; the
    // game only promises SIGTERM, and handles it itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    PLAT_install_signal_handlers();
    // A desktop that is there but does not take the connection at once (an
    // X server busy with other clients) would otherwise end the game at
    // start: it gets a few more tries, half a second apart.
    const bool desktop_named = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    const int tries = desktop_named ? 8 : 1;
    for (int attempt = 1;; attempt++) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            note_error("SDL_Init");
            return false;
        }
        // SDL falls back to an invisible off-screen display when there is no
        // desktop; a game nobody can see or close is worse than a clear failure.
        const char* drv = SDL_GetCurrentVideoDriver();
        const bool invisible = drv && (std::strcmp(drv, "offscreen") == 0 || std::strcmp(drv, "dummy") == 0);
        if (!invisible || std::getenv("SDL_VIDEODRIVER")) break;
        std::snprintf(g_err, sizeof g_err, "no display (SDL chose the %s driver)", drv);
        SDL_Quit();
        if (attempt >= tries) return false;
        SDL_Delay(500);
    }
    g_sdl_up = true;
    return true;
}

void PLAT_quit()
{
    // After the window was destroyed from outside, SDL's own tear-down would
    // destroy it again, and the X error for that arrives once SDL has put
    // Xlib's exiting handler back. The process is ending: leave it to the OS.
    if (PLAT_window_lost()) {
        g_ctx = nullptr;
        g_win = nullptr;
        g_sdl_up = false;
        return;
    }
    PLAT_destroy_window();
    PLAT_restore_display_mode();
    if (g_sdl_up) SDL_Quit();
    g_sdl_up = false;
}

bool PLAT_set_display_mode(int width, int height, int color_bits)
{
    if (!g_sdl_up) {
        std::snprintf(g_err, sizeof g_err, "no display");
        return false;
    }
    SDL_DisplayMode cur{};
    if (SDL_GetDesktopDisplayMode(0, &cur) == 0 && cur.w == width && cur.h == height &&
        depth_matches(cur.format, color_bits))
        return true;
    const int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; i++) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
        if (m.w == width && m.h == height && depth_matches(m.format, color_bits)) {
            g_mode = m;
            g_mode_pending = true;
            // An existing window switches now; otherwise creation does it.
            if (g_win) {
                if (SDL_SetWindowDisplayMode(g_win, &g_mode) != 0 ||
                    SDL_SetWindowFullscreen(g_win, SDL_WINDOW_FULLSCREEN) != 0) {
                    note_error("SDL_SetWindowDisplayMode");
                    return false;
                }
                g_mode_changed = true;
            }
            return true;
        }
    }
    // No such mode on this screen: the current one stays and the game runs in it.
    return true;
}

bool PLAT_screen_size(int* width, int* height)
{
    if (g_mode_pending || g_mode_changed) {
        *width = g_mode.w;
        *height = g_mode.h;
        return true;
    }
    SDL_DisplayMode cur{};
    if (!g_sdl_up || SDL_GetDesktopDisplayMode(0, &cur) != 0) return false;
    *width = cur.w;
    *height = cur.h;
    return true;
}

void PLAT_restore_display_mode()
{
    g_mode_pending = false;
    if (g_win && g_mode_changed) SDL_SetWindowFullscreen(g_win, 0);
    g_mode_changed = false;
}

bool PLAT_create_window(const char* title, int width, int height, int color_bits, int depth_bits)
{
    if (!g_sdl_up && !PLAT_init()) return false;
    if (g_win) return true;

    const int chan = color_bits >= 24 ? 8 : 5;
    // Best first: the asked depth with destination alpha, then less depth,
    // then no alpha at all.
    struct cand { int depth; int alpha; };
    const cand cands[5] = {{depth_bits, chan}, {24, chan}, {16, chan}, {24, 0}, {16, 0}};
    for (int i = 0; i < 5 && !g_ctx; i++) {
        if (i > 0 && cands[i].depth > depth_bits) continue;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, chan);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, chan);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, chan);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, cands[i].alpha);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, cands[i].depth);

        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
        int x = 0, y = 0;
        if (g_style == PW_WINDOW) {
            flags |= SDL_WINDOW_RESIZABLE;
            x = y = SDL_WINDOWPOS_CENTERED;
        } else {
            flags |= SDL_WINDOW_BORDERLESS;
            // Full screen never changes the monitor's mode unless a mode was chosen.
            if (g_mode_pending) flags |= SDL_WINDOW_FULLSCREEN;
            else if (g_style == PW_FULL_SCREEN) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        g_win = SDL_CreateWindow(title, x, y, width, height, flags);
        if (!g_win) {
            note_error("SDL_CreateWindow");
            continue;
        }
        if (g_mode_pending && SDL_SetWindowDisplayMode(g_win, &g_mode) == 0) g_mode_changed = true;
        g_ctx = SDL_GL_CreateContext(g_win);
        if (!g_ctx) {
            note_error("SDL_GL_CreateContext");
            SDL_DestroyWindow(g_win);
            g_win = nullptr;
        }
    }
    if (!g_ctx) return false;
    if (SDL_GL_MakeCurrent(g_win, g_ctx) != 0) {
        note_error("SDL_GL_MakeCurrent");
        PLAT_destroy_window();
        return false;
    }
    // Tie frames to the display refresh where the driver allows it; the
    // frame-period estimator adapts either way.
    g_vsync = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() != 0;
    g_context_serial++;
    PLAT_window_created(g_win);
    return true;
}

void PLAT_set_window_style(int style) { g_style = style; }

bool PLAT_set_full_screen(bool full, int width, int height)
{
    if (!g_win) return false;
    if (full) {
        g_style = PW_FULL_SCREEN;
        const Uint32 how = g_mode_pending ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (g_mode_pending) SDL_SetWindowDisplayMode(g_win, &g_mode);
        if (SDL_SetWindowFullscreen(g_win, how) != 0) {
            note_error("SDL_SetWindowFullscreen");
            return false;
        }
        g_mode_changed = g_mode_pending;
        cover_display_without_window_manager();
        return true;
    }
    g_style = PW_WINDOW;
    // Leaving a switched mode gives the monitor its desktop mode back.
    if (SDL_SetWindowFullscreen(g_win, 0) != 0) {
        note_error("SDL_SetWindowFullscreen");
        return false;
    }
    g_mode_changed = false;
    SDL_SetWindowBordered(g_win, SDL_TRUE);
    SDL_SetWindowResizable(g_win, SDL_TRUE);
    SDL_SetWindowSize(g_win, width, height);
    SDL_SetWindowPosition(g_win, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return true;
}

bool PLAT_desktop_size(int* width, int* height)
{
    SDL_DisplayMode cur{};
    const int d = g_win ? SDL_GetWindowDisplayIndex(g_win) : 0;
    if (!g_sdl_up || SDL_GetDesktopDisplayMode(d < 0 ? 0 : d, &cur) != 0) return false;
    *width = cur.w;
    *height = cur.h;
    return true;
}

void PLAT_destroy_window()
{
    if (g_ctx) SDL_GL_DeleteContext(g_ctx);
    g_ctx = nullptr;
    // A window destroyed from outside is gone already; asking X to destroy it
    // again would only raise another error.
    if (g_win && !PLAT_window_lost()) SDL_DestroyWindow(g_win);
    g_win = nullptr;
    PLAT_window_created(nullptr);
}

void* PLAT_window_handle() { return g_win; }

void PLAT_window_size(int* w, int* h)
{
    int ww = 0, hh = 0;
    if (g_win) SDL_GL_GetDrawableSize(g_win, &ww, &hh);
#if defined(SDL_VIDEO_DRIVER_X11)
    // SDL reports the size it asked for; the window may not have got it
    // (a full screen that no window manager carried out). The picture is
    // drawn for the size X says the window has.
    Display* d = nullptr;
    Window xw = 0;
    XWindowAttributes a;
    if (!PLAT_window_lost() && x11_window(&d, &xw) && XGetWindowAttributes(d, xw, &a) && a.width > 0 &&
        a.height > 0) {
        ww = a.width;
        hh = a.height;
    }
#endif
    if (w) *w = ww;
    if (h) *h = hh;
}

void PLAT_swap()
{
    if (g_win && !PLAT_window_lost()) SDL_GL_SwapWindow(g_win);
}

void PLAT_show_cursor(bool show)
{
    if (g_sdl_up) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void* PLAT_gl_proc(const char* name)
{
    if (!g_ctx) return nullptr;
    return SDL_GL_GetProcAddress(name);
}

void PLAT_message_box(const char* title, const char* text)
{
    // SDL may show a message box before (and without) SDL_Init; with no
    // display at all it fails and the player reads the text on stderr.
    const bool have_display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (have_display && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title, text, g_win) == 0) return;
    std::fprintf(stderr, "%s\n%s\n", title ? title : "", text ? text : "");
    std::fflush(stderr);
}

void PLAT_beep()
{
    // The terminal bell is the nearest thing to a system beep here.
    if (isatty(2)) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
}

void PLAT_sleep(double seconds)
{
    if (!(seconds > 0.0)) return;
    const double us = std::min(seconds, 1.0) * 1e6;
    usleep((useconds_t)us);
}

int PLAT_context_serial() { return g_context_serial; }

void PLAT_wait_input(double seconds)
{
    if (!(seconds > 0.0)) return;
    if (!g_sdl_up) {
        PLAT_sleep(seconds);
        return;
    }
    SDL_WaitEventTimeout(nullptr, std::max(1, (int)(std::min(seconds, 1.0) * 1000.0)));
}

bool PLAT_vsync_on() { return g_ctx && g_vsync; }

double PLAT_refresh_hz()
{
    SDL_DisplayMode m;
    const int d = g_win ? SDL_GetWindowDisplayIndex(g_win) : 0;
    if (g_sdl_up && SDL_GetCurrentDisplayMode(d < 0 ? 0 : d, &m) == 0 && m.refresh_rate > 0) return m.refresh_rate;
    return 60.0;
}

double PLAT_seconds()
{
    static const Uint64 freq = SDL_GetPerformanceFrequency();
    static const Uint64 start = SDL_GetPerformanceCounter();
    return (double)(SDL_GetPerformanceCounter() - start) / (double)freq;
}

void PLAT_exe_folder(char* out, int size)
{
    if (!out || size <= 0) return;
    out[0] = 0;
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) {
        // Without /proc the current folder is the best guess.
        if (size > 2) std::snprintf(out, size, "./");
        return;
    }
    buf[n] = 0;
    char* slash = std::strrchr(buf, '/');
    if (slash) slash[1] = 0;
    std::snprintf(out, size, "%s", buf);
}

const char* PLAT_last_error() { return g_err; }
