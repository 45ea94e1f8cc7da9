// plat_joy.cpp -- SDL2 joysticks: device slots, raw axes, hats and buttons, virtual sticks
#include "platform/plat_joy.h"

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct slot_rec {
    SDL_Joystick* joy;
    SDL_JoystickID id;
    uint32_t serial;
    char guid[33];        // of the controller now here, or the last one that was
    bool ever_used;
};

bool g_up = false;
slot_rec g_slot[PJ_MAX_DEVICES];
uint32_t g_next_serial = 1;

// Virtual sticks made here: SDL wants an open handle to move them.
constexpr int MAX_VIRTUAL = 8;
struct virtual_rec {
    SDL_Joystick* joy;
    SDL_JoystickID id;
};
virtual_rec g_virtual[MAX_VIRTUAL];

// The stick the environment switch attached, and the file that moves it.
int g_env_stick = -1;
char g_env_file[512];
time_t g_env_mtime = 0;
long g_env_mtime_ns = -1;
off_t g_env_size = -1;
// Why the file was last passed over, and what the game was last told, so
// that a file missing for an hour costs one line, not one a frame.
char g_env_problem[700];
bool g_env_problem_new = false;

bool is_open_id(SDL_JoystickID id)
{
    for (const slot_rec& s : g_slot)
        if (s.joy && s.id == id) return true;
    return false;
}

// A controller that comes back goes into the slot it had, so that the
// assignments made for it still fit; otherwise the first slot no controller
// has used yet; otherwise any free one.
int choose_slot(const char* guid)
{
    for (int i = 0; i < PJ_MAX_DEVICES; i++)
        if (!g_slot[i].joy && g_slot[i].ever_used && std::strcmp(g_slot[i].guid, guid) == 0) return i;
    for (int i = 0; i < PJ_MAX_DEVICES; i++)
        if (!g_slot[i].joy && !g_slot[i].ever_used) return i;
    for (int i = 0; i < PJ_MAX_DEVICES; i++)
        if (!g_slot[i].joy) return i;
    return -1;
}

void drop_pulled_out()
{
    for (slot_rec& s : g_slot) {
        if (s.joy && !SDL_JoystickGetAttached(s.joy)) {
            SDL_JoystickClose(s.joy);
            s.joy = nullptr;
        }
    }
}

void open_plugged_in()
{
    const int n = SDL_NumJoysticks();
    for (int d = 0; d < n; d++) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(d);
        if (id < 0 || is_open_id(id)) continue;
        char guid[33];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(d), guid, sizeof guid);
        const int k = choose_slot(guid);
        if (k < 0) return;   // three controllers already: the rest wait for a free slot
        SDL_Joystick* j = SDL_JoystickOpen(d);
        if (!j) continue;
        slot_rec& s = g_slot[k];
        s.joy = j;
        s.id = SDL_JoystickInstanceID(j);
        s.serial = g_next_serial++;
        std::memcpy(s.guid, guid, sizeof guid);
        s.ever_used = true;
    }
}

int hat_hundredths(Uint8 h)
{
    switch (h) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return PJ_HAT_CENTRED;
    }
}

Uint8 hat_bits(int hundredths)
{
    switch (hundredths) {
    case 0: return SDL_HAT_UP;
    case 4500: return SDL_HAT_RIGHTUP;
    case 9000: return SDL_HAT_RIGHT;
    case 13500: return SDL_HAT_RIGHTDOWN;
    case 18000: return SDL_HAT_DOWN;
    case 22500: return SDL_HAT_LEFTDOWN;
    case 27000: return SDL_HAT_LEFT;
    case 31500: return SDL_HAT_LEFTUP;
    default: return SDL_HAT_CENTERED;
    }
}

void read_slot(const slot_rec& s, plat_joy_state& out)
{
    std::memset(&out, 0, sizeof out);
    for (int h = 0; h < PJ_MAX_HATS; h++) out.hat[h] = PJ_HAT_CENTRED;
    std::memcpy(out.guid, s.guid, sizeof out.guid);
    out.serial = s.serial;
    if (!s.joy) return;
    out.present = 1;
    out.num_axes = SDL_min(SDL_JoystickNumAxes(s.joy), PJ_MAX_AXES);
    out.num_hats = SDL_min(SDL_JoystickNumHats(s.joy), PJ_MAX_HATS);
    out.num_buttons = SDL_min(SDL_JoystickNumButtons(s.joy), PJ_MAX_BUTTONS);
    if (out.num_axes < 0) out.num_axes = 0;
    if (out.num_hats < 0) out.num_hats = 0;
    if (out.num_buttons < 0) out.num_buttons = 0;
    for (int a = 0; a < out.num_axes; a++) {
        // SDL's -32768..32767 onto -100..100, the same both ways from centre.
        float v = SDL_JoystickGetAxis(s.joy, a) * (float)PJ_AXIS_RANGE / 32767.0f;
        if (v < -PJ_AXIS_RANGE) v = -PJ_AXIS_RANGE;
        out.axis[a] = v;
    }
    for (int h = 0; h < out.num_hats; h++) out.hat[h] = hat_hundredths(SDL_JoystickGetHat(s.joy, h));
    for (int b = 0; b < out.num_buttons; b++) out.button[b] = SDL_JoystickGetButton(s.joy, b) ? 1 : 0;
}

virtual_rec* find_virtual(int id)
{
    for (virtual_rec& v : g_virtual)
        if (v.joy && v.id == id) return &v;
    return nullptr;
}

// The environment stick follows its file; a file being rewritten may be
// read half-way, so only whole lines of the three known kinds count.
void note_env_problem(const char* why, int err)
{
    char text[sizeof g_env_problem];
    if (!why) text[0] = 0;
    else if (err) std::snprintf(text, sizeof text, "Virtual stick file %s %s (%s).", g_env_file, why, std::strerror(err));
    else std::snprintf(text, sizeof text, "Virtual stick file %s %s.", g_env_file, why);
    if (std::strcmp(text, g_env_problem) == 0) return;
    std::snprintf(g_env_problem, sizeof g_env_problem, "%s", text);
    g_env_problem_new = text[0] != 0;
}

// A value from the file that becomes a hat angle: held in range as a float.
int hat_value(float v)
{
    if (!(v >= -1.0f)) return -1;
    return v > 36000.0f ? 36000 : (int)v;
}

// The environment stick follows its file; a file being rewritten may be
// read half-way, so only whole lines of the three known kinds count. Only a
// plain file is opened, and never so that the open can wait: a pipe or a
// device named here would hold the game up until someone wrote to it.
void follow_env_file()
{
    if (g_env_stick < 0) return;
    struct stat st;
    if (stat(g_env_file, &st) != 0) {
        note_env_problem(errno == ENOENT ? "does not exist; the stick stays centred until it does" : "cannot be read",
                         errno == ENOENT ? 0 : errno);
        g_env_mtime_ns = -1;
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        note_env_problem("is not a regular file (a pipe, a device or a folder); it is not read", 0);
        g_env_mtime_ns = -1;
        return;
    }
    if (st.st_mtime == g_env_mtime && (long)st.st_mtim.tv_nsec == g_env_mtime_ns && st.st_size == g_env_size) return;
    const int fd = open(g_env_file, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        note_env_problem("cannot be read", errno);
        return;
    }
    // It may have been swapped for something else since the look above.
    struct stat fst;
    if (fstat(fd, &fst) != 0 || !S_ISREG(fst.st_mode)) {
        close(fd);
        note_env_problem("is not a regular file (a pipe, a device or a folder); it is not read", 0);
        return;
    }
    FILE* f = fdopen(fd, "r");
    if (!f) {
        close(fd);
        return;
    }
    g_env_mtime = st.st_mtime;
    g_env_mtime_ns = (long)st.st_mtim.tv_nsec;
    g_env_size = st.st_size;
    note_env_problem(nullptr, 0);
    char kind[16];
    int n;
    float v;
    while (std::fscanf(f, "%15s %d %f", kind, &n, &v) == 3) {
        if (std::strcmp(kind, "axis") == 0) PLAT_joy_set_virtual_axis(g_env_stick, n, v);
        if (std::strcmp(kind, "button") == 0) PLAT_joy_set_virtual_button(g_env_stick, n, v != 0.0f);
        if (std::strcmp(kind, "hat") == 0) PLAT_joy_set_virtual_hat(g_env_stick, n, hat_value(v));
    }
    std::fclose(f);
}

} // namespace

bool PLAT_joy_init()
{
    if (g_up) return true;
    // The game is full screen; a stick must not go dead because the desktop
    // briefly gave the keyboard focus elsewhere.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    std::memset(g_slot, 0, sizeof g_slot);
    g_up = true;
    open_plugged_in();
    return true;
}

void PLAT_joy_update(plat_joy_state out[PJ_MAX_DEVICES])
{
    if (g_up) {
        follow_env_file();
        SDL_JoystickUpdate();
        drop_pulled_out();
        open_plugged_in();
    }
    for (int i = 0; i < PJ_MAX_DEVICES; i++) read_slot(g_slot[i], out[i]);
}

void PLAT_joy_close()
{
    if (!g_up) return;
    for (slot_rec& s : g_slot) {
        if (s.joy) SDL_JoystickClose(s.joy);
        s.joy = nullptr;
    }
    for (virtual_rec& v : g_virtual) {
        if (!v.joy) continue;
        PLAT_joy_detach_virtual(v.id);
    }
    g_env_stick = -1;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    std::memset(g_slot, 0, sizeof g_slot);
    g_up = false;
}

int PLAT_joy_attach_virtual(int num_axes, int num_buttons, int num_hats)
{
    if (!g_up && !PLAT_joy_init()) return -1;
    virtual_rec* free_rec = nullptr;
    for (virtual_rec& v : g_virtual)
        if (!v.joy) {
            free_rec = &v;
            break;
        }
    if (!free_rec) return -1;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = (Uint16)num_axes;
    desc.nbuttons = (Uint16)num_buttons;
    desc.nhats = (Uint16)num_hats;
    desc.name = "Orbrix virtual stick";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return -1;
    SDL_Joystick* j = SDL_JoystickOpen(index);
    if (!j) return -1;
    free_rec->joy = j;
    free_rec->id = SDL_JoystickInstanceID(j);
    return free_rec->id;
}

bool PLAT_joy_detach_virtual(int id)
{
    virtual_rec* v = find_virtual(id);
    if (!v) return false;
    int index = -1;
    for (int d = 0; d < SDL_NumJoysticks(); d++)
        if (SDL_JoystickGetDeviceInstanceID(d) == id) index = d;
    SDL_JoystickClose(v->joy);
    v->joy = nullptr;
    if (id == g_env_stick) g_env_stick = -1;
    return index >= 0 && SDL_JoystickDetachVirtual(index) == 0;
}

bool PLAT_joy_set_virtual_axis(int id, int axis, float value)
{
    virtual_rec* v = find_virtual(id);
    if (!v) return false;
    if (value < -1.0f) value = -1.0f;
    if (value > 1.0f) value = 1.0f;
    return SDL_JoystickSetVirtualAxis(v->joy, axis, (Sint16)(value * 32767.0f)) == 0;
}

bool PLAT_joy_set_virtual_button(int id, int button, int down)
{
    virtual_rec* v = find_virtual(id);
    return v && SDL_JoystickSetVirtualButton(v->joy, button, down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

bool PLAT_joy_set_virtual_hat(int id, int hat, int hundredths)
{
    virtual_rec* v = find_virtual(id);
    return v && SDL_JoystickSetVirtualHat(v->joy, hat, hat_bits(hundredths)) == 0;
}

bool PLAT_joy_virtual_from_env()
{
    const char* file = std::getenv("ORBRIX_VIRTUAL_STICK");
    if (!file || !file[0] || g_env_stick >= 0) return false;
    g_env_stick = PLAT_joy_attach_virtual(4, 16, 1);
    if (g_env_stick < 0) return false;
    std::snprintf(g_env_file, sizeof g_env_file, "%s", file);
    g_env_mtime_ns = -1;
    g_env_problem[0] = 0;
    g_env_problem_new = false;
    follow_env_file();
    return true;
}

const char* PLAT_joy_virtual_problem()
{
    if (!g_env_problem_new) return nullptr;
    g_env_problem_new = false;
    return g_env_problem;
}
