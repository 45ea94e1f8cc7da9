// plat_input.cpp -- SDL2 events turned into the game's own events and virtual keys
#include "platform/plat.h"
#include "platform/plat_internal.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

volatile std::sig_atomic_t g_term = 0;
bool g_term_reported = false;
SDL_Window* g_win = nullptr;
Uint32 g_win_id = 0;
bool g_lost = false;
bool g_lost_reported = false;
bool g_expose_pending = false;
bool g_down[256];

void on_sigterm(int) { g_term = 1; }

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's own handler ends the process on any protocol error. The one error
// a player can provoke is a drawable that vanished under us (the window was
// destroyed from outside between two frames); that becomes a quit instead.
int on_x_error(Display* d, XErrorEvent* err)
{
    if (err->error_code == BadDrawable || err->error_code == BadWindow) {
        g_lost = true;
        return 0;
    }
    char text[256];
    XGetErrorText(d, err->error_code, text, sizeof text);
    std::fprintf(stderr, "X error ignored: %s (request %d)\n", text, err->request_code);
    return 0;
}
#endif

// Letters and digits follow the keyboard layout (as the desktop's virtual
// keys do); punctuation keeps the US positions that the framework's
// character table is written for.
int vkey_from_sdl(const SDL_Keysym& ks)
{
    const SDL_Keycode k = ks.sym;
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return PK_F1 + (k - SDLK_F1);

    const SDL_Scancode sc = ks.scancode;
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return PK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1);
    switch (sc) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_KP_0: return PK_NUMPAD0;
    case SDL_SCANCODE_BACKSPACE: return PK_BACK;
    case SDL_SCANCODE_TAB: return PK_TAB;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: return PK_RETURN;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return PK_SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return PK_CONTROL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return PK_ALT;
    case SDL_SCANCODE_PAUSE: return PK_PAUSE;
    case SDL_SCANCODE_CAPSLOCK: return PK_CAPITAL;
    case SDL_SCANCODE_ESCAPE: return PK_ESCAPE;
    case SDL_SCANCODE_SPACE: return PK_SPACE;
    case SDL_SCANCODE_PAGEUP: return PK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN: return PK_NEXT;
    case SDL_SCANCODE_END: return PK_END;
    case SDL_SCANCODE_HOME: return PK_HOME;
    case SDL_SCANCODE_LEFT: return PK_LEFT;
    case SDL_SCANCODE_UP: return PK_UP;
    case SDL_SCANCODE_RIGHT: return PK_RIGHT;
    case SDL_SCANCODE_DOWN: return PK_DOWN;
    case SDL_SCANCODE_INSERT: return PK_INSERT;
    case SDL_SCANCODE_DELETE: return PK_DELETE;
    case SDL_SCANCODE_KP_MULTIPLY: return PK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS: return PK_ADD;
    case SDL_SCANCODE_KP_MINUS: return PK_SUBTRACT;
    case SDL_SCANCODE_KP_PERIOD: return PK_DECIMAL;
    case SDL_SCANCODE_KP_DIVIDE: return PK_DIVIDE;
    case SDL_SCANCODE_NUMLOCKCLEAR: return PK_NUMLOCK;
    case SDL_SCANCODE_SEMICOLON: return PK_OEM_1;
    case SDL_SCANCODE_EQUALS: return PK_OEM_PLUS;
    case SDL_SCANCODE_COMMA: return PK_OEM_COMMA;
    case SDL_SCANCODE_MINUS: return PK_OEM_MINUS;
    case SDL_SCANCODE_PERIOD: return PK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return PK_OEM_2;
    case SDL_SCANCODE_GRAVE: return PK_OEM_3;
    case SDL_SCANCODE_LEFTBRACKET: return PK_OEM_4;
    case SDL_SCANCODE_BACKSLASH: return PK_OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET: return PK_OEM_6;
    case SDL_SCANCODE_APOSTROPHE: return PK_OEM_7;
    default: return PK_NONE;
    }
}

// A key event carries the modifiers that were down when it happened. The
// keyboard state SDL_GetModState reports is the state after every queued
// event was pumped: at a low frame rate Shift may be up again before "2" is
// read, and "@" would arrive as "2". Mouse events carry no modifiers, so they
// take the state at polling time.
void fill_mods(plat_event* e, Uint16 m)
{
    e->shift = (m & KMOD_SHIFT) ? 1 : 0;
    e->ctrl = (m & KMOD_CTRL) ? 1 : 0;
    e->alt = (m & KMOD_ALT) ? 1 : 0;
}

// An X client may destroy our window under us (xdotool windowclose, a
// crashed window manager); SDL has no event for that, so the raw X event
// is watched and the loss treated as a close.
bool is_our_window_destroyed(const SDL_Event& ev)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (ev.type != SDL_SYSWMEVENT || !ev.syswm.msg || ev.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = ev.syswm.msg->msg.x11.event;
    if (x.type != DestroyNotify || !g_win) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(g_win, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    return x.xdestroywindow.window == info.info.x11.window;
#else
    (void)ev;
    return false;
#endif
}

} // namespace

void PLAT_install_signal_handlers()
{
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_sigterm;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    // A file that outgrows the player's size limit must fail its write (a
    // movie then stops with a warning), not end the game with a signal.
    std::signal(SIGXFSZ, SIG_IGN);
}

void PLAT_window_created(SDL_Window* w)
{
    g_win = w;
    g_win_id = w ? SDL_GetWindowID(w) : 0;
    if (w) {
        g_lost = false;
        // The desktop paints a new window at once; the loop waits for that
        // first paint before it does anything else.
        g_expose_pending = true;
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#if defined(SDL_VIDEO_DRIVER_X11)
        XSetErrorHandler(on_x_error);
#endif
    }
}

bool PLAT_window_lost() { return g_lost; }

bool PLAT_poll_event(plat_event* e)
{
    std::memset(e, 0, sizeof *e);
    if (g_term && !g_term_reported) {
        g_term_reported = true;
        e->kind = PE_QUIT;
        return true;
    }
    if (g_lost && !g_lost_reported) {
        g_lost_reported = true;
        e->kind = PE_QUIT;
        return true;
    }
    if (g_expose_pending) {
        g_expose_pending = false;
        e->kind = PE_EXPOSE;
        return true;
    }
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;

    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT:
            e->kind = PE_QUIT;
            return true;
        case SDL_SYSWMEVENT:
            if (is_our_window_destroyed(ev) && !g_lost_reported) {
                g_lost = g_lost_reported = true;
                e->kind = PE_QUIT;
                return true;
            }
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.windowID != g_win_id) break;
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
                e->kind = PE_QUIT;
                return true;
            }
            if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SHOWN) {
                e->kind = PE_EXPOSE;
                return true;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int vk = vkey_from_sdl(ev.key.keysym);
            if (vk == PK_NONE) break;
            g_down[vk & 255] = ev.type == SDL_KEYDOWN;
            e->kind = ev.type == SDL_KEYDOWN ? PE_KEY_DOWN : PE_KEY_UP;
            e->vkey = vk;
            e->repeat = ev.key.repeat ? 1 : 0;
            fill_mods(e, ev.key.keysym.mod);
            return true;
        }
        case SDL_MOUSEMOTION:
            e->kind = PE_MOUSE_MOVE;
            e->x = ev.motion.x;
            e->y = ev.motion.y;
            fill_mods(e, SDL_GetModState());
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            e->kind = ev.type == SDL_MOUSEBUTTONDOWN ? PE_MOUSE_DOWN : PE_MOUSE_UP;
            e->x = ev.button.x;
            e->y = ev.button.y;
            e->button = ev.button.button;
            fill_mods(e, SDL_GetModState());
            return true;
        default:
            break;
        }
    }
    // A SIGTERM that arrived while the queue was being drained.
    if (g_term && !g_term_reported) {
        g_term_reported = true;
        e->kind = PE_QUIT;
        return true;
    }
    return false;
}

bool PLAT_key_is_down(int vkey)
{
    if (vkey == PK_SHIFT) return (SDL_GetModState() & KMOD_SHIFT) != 0;
    if (vkey == PK_CONTROL) return (SDL_GetModState() & KMOD_CTRL) != 0;
    if (vkey == PK_ALT) return (SDL_GetModState() & KMOD_ALT) != 0;
    return vkey >= 0 && vkey < 256 && g_down[vkey];
}
