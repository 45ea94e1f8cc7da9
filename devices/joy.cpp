// joy.cpp -- joystick reading: raw slot packing, calibration, curve, buttons, fire control, mouse and keypad flying
#include "devices/joy.h"
#include "core/hl_alert.h"
#include "core/hl_hooks.h"
#include "core/hl_keys.h"
#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_mnw.h"
#include "core/io_prf.h"
#include "platform/plat.h"
#include "platform/plat_joy.h"
#include "render/plot.h"
#include "sim/fight.h"
#include "sim/trajectory.h"

#include <cmath>
#include <cstring>

const char* const joy_button_labels[JOY_BTN_COUNT] = {
    "|-nothing",           "|-pause",           "|-zoom in",        "|-zoom out",
    "|-stab aug on/off",   "|-reverse",         "|-fire",           "|-target previous ",
    "|-target next",       "|-target line of sight", "|-rocket: up", "|-rocket: down",
    "|-rocket: left",      "|-rocket: right",   "|-rocket: fore",   "|-rocket: aft",
    "|-target enemy",
};

const int joy_button_order[JOY_BTN_COUNT] = {
    JOY_BTN_NOTHING,      JOY_BTN_PAUSE,       JOY_BTN_ZOOM_IN,      JOY_BTN_ZOOM_OUT,     JOY_BTN_STAB_AUG,
    JOY_BTN_REVERSE,      JOY_BTN_FIRE,        JOY_BTN_TARGET_PREV,  JOY_BTN_TARGET_NEXT,  JOY_BTN_TARGET_LOS,
    JOY_BTN_TARGET_ENEMY, JOY_BTN_ROCKET_UP,   JOY_BTN_ROCKET_DOWN,  JOY_BTN_ROCKET_LEFT,  JOY_BTN_ROCKET_RIGHT,
    JOY_BTN_ROCKET_FORE,  JOY_BTN_ROCKET_AFT,
};

int joy_button_selected = 0;

namespace {
bool shift_held() { return PLAT_key_is_down(PK_SHIFT); }
} // namespace
bool (*joy_fine_aim_held)() = shift_held;

namespace {

// The virtual stick's file that cannot be followed is worth one line in the
// log each time the reason changes; the game flies on without it.
void log_virtual_problem()
{
    const char* why = PLAT_joy_virtual_problem();
    if (!why || !xer.is_open()) return;
    xer << why << "\n";
    xer.flush();
}

// --- [SECTION] device slots and their place in the raw slots -----------------

// What a device slot contributed to the raw and button slots the last time
// a controller sat in it. A slot whose controller was pulled out keeps its
// shape, so that the slots after it do not move and every assignment still
// fits; a controller plugged back in normally returns to the same slot.
struct device_shape {
    bool known;
    uint32_t serial;
    int num_axes, num_hats, num_buttons;
    int first_raw[PJ_MAX_AXES];   // raw slot of each axis
};

device_shape g_shape[PJ_MAX_DEVICES];
plat_joy_state g_state[PJ_MAX_DEVICES];
bool g_platform_up = false;
int g_reads = 0;
float g_prev_raw[JOY_RAW_SLOTS];
// Raw slots whose controller has gone: their function goes back to centre
// on the next read instead of holding the dead stick's last deflection.
bool g_centre_pending[JOY_RAW_SLOTS];
int g_fire_seen = 0;

int raw_slot(int n) { return n < JOY_RAW_SLOTS ? n : JOY_RAW_SLOTS - 1; }
int button_slot(int n) { return n < JOY_BUTTON_SLOTS ? n : JOY_BUTTON_SLOTS - 1; }

bool is_stick_fn(int fn) { return fn == JOY_FN_PITCH || fn == JOY_FN_ROLL || fn == JOY_FN_YAW; }

void mark_gone(int d)
{
    const device_shape& sh = g_shape[d];
    for (int a = 0; a < sh.num_axes; a++) g_centre_pending[sh.first_raw[a]] = true;
}

// Packs every device slot, present or remembered, into the raw and button slots.
void pack_devices()
{
    int next_raw = 0, next_btn = 0;
    for (int d = 0; d < PJ_MAX_DEVICES; d++) {
        const plat_joy_state& st = g_state[d];
        device_shape& sh = g_shape[d];
        if (st.present) {
            if (sh.known && sh.serial != st.serial) mark_gone(d);
            sh.known = true;
            sh.serial = st.serial;
            sh.num_axes = st.num_axes;
            sh.num_hats = st.num_hats;
            sh.num_buttons = st.num_buttons;
        } else if (sh.known && sh.serial != 0) {
            mark_gone(d);
            sh.serial = 0;   // remembered shape, nobody home
        }
        if (!sh.known) continue;
        for (int a = 0; a < sh.num_axes; a++) {
            const int k = raw_slot(next_raw++);
            sh.first_raw[a] = k;
            // A controller that has gone holds its slot at the value it last
            // had, so nothing reads as movement.
            if (st.present) mnw.joy_raw_dat[k] = st.axis[a];
        }
        for (int h = 0; h < sh.num_hats; h++) {
            const int hat = st.present ? st.hat[h] : PJ_HAT_CENTRED;
            for (int dir = 0; dir < JOY_HAT_SLOTS; dir++) {
                const int k = button_slot(next_btn++);
                if (hat == dir * 4500) mnw.n_button_pressed[k] = 1;
            }
        }
        for (int b = 0; b < sh.num_buttons; b++) {
            const int k = button_slot(next_btn++);
            if (st.present && st.button[b]) mnw.n_button_pressed[k] = 1;
        }
    }
}

// --- [SECTION] keyboard flying ----------------------------------------------------

struct key_axis {
    int neg_vkey, pos_vkey;   // keypad keys for -1 and +1
    int fn;                   // function written
    bool neg_held, pos_held;
    bool cancelled;           // a stick moved this axis while a key was held
    float value;
};
key_axis g_keys[3] = {
    {PK_NUMPAD0 + 8, PK_NUMPAD0 + 2, JOY_FN_PITCH, false, false, false, 0.0f},   // 8 nose down, 2 nose up
    {PK_NUMPAD0 + 4, PK_NUMPAD0 + 6, JOY_FN_ROLL, false, false, false, 0.0f},    // 4 left, 6 right
    {PK_NUMPAD0 + 7, PK_NUMPAD0 + 9, JOY_FN_YAW, false, false, false, 0.0f},     // 7 left, 9 right
};

// The keys ramp towards their reach while held and let go to centre at once, as a sprung stick
// would. A stick pushed out of its dead zone takes the axis over until the
// key is let go; a stick resting in its noise does not.
void key_flying(float* axis, int* assigned, const bool* stick_moved)
{
    if (mnw.top_win != WIN_NONE) return;
    float dt = mnw.paused ? 0.0f : fltlim(mnw.prd_FM, 0.0f, 0.1f);
    if (!std::isfinite(dt)) dt = 0.0f;
    // Fine aiming: the deflection, and with it the turn rate, held to a quarter.
    mnw.fine_aim = joy_fine_aim_held() ? 1 : 0;
    const float reach = JOY_key_reach();
    for (key_axis& k : g_keys) {
        const float full = k.fn == JOY_FN_ROLL ? (mnw.fine_aim ? JOY_KEY_FINE : 1.0f) : reach;
        // Shift stops the usual ramp early; near the target the ramp itself
        // is slower, so that a short tap stays a small one.
        const float rate = mnw.fine_aim ? 1.0f : full;
        const int target = (k.pos_held ? 1 : 0) - (k.neg_held ? 1 : 0);
        if (stick_moved[k.fn] && (k.neg_held || k.pos_held)) k.cancelled = true;
        if (k.cancelled) {
            k.value = 0.0f;
            continue;
        }
        if (target == 0) {
            if (k.value != 0.0f && !stick_moved[k.fn]) {
                axis[k.fn] = 0.0f;
                assigned[k.fn] = 1;
            }
            k.value = 0.0f;
            continue;
        }
        if (k.value * (float)target < 0.0f) k.value = 0.0f;
        k.value = fltlim(k.value + (float)target * rate * dt / JOY_KEY_RAMP_S, -full, full);
        axis[k.fn] = k.value;
        assigned[k.fn] = 1;
    }
}

// --- [SECTION] mouse flying ------------------------------------------------------------

bool network_flies()
{
    for (int i = 14; i <= 17; i++)
        if (net.use_ip[i]) return true;
    return false;
}

void mouse_flying(float* axis, int* assigned)
{
    if (mnw.top_win != WIN_NONE) return;
    // mx, my are window units; the view centre is in screen units.
    const float x = mnw.mx + mnw.win_x, y = mnw.my + mnw.win_y;
    const float cx = VIEW_cntr_x_now(), cy = VIEW_cntr_y_now();
    if (mnw.mouse_clicked && !menu_is_open() && std::fabs(x - cx) <= 100.0f && std::fabs(y - cy) <= 100.0f) {
        mnw.mouse_is_joy = !mnw.mouse_is_joy;
        INPUT_take_click();   // one read per click, however many reads a frame makes
    }
    if (JOY_devices_present() > 0 || JOY_panel_active() || network_flies()) mnw.mouse_is_joy = 0;
    if (!mnw.mouse_is_joy) return;
    axis[JOY_FN_ROLL] = fltlim((x - cx) * 0.01f, -1.0f, 1.0f);
    axis[JOY_FN_PITCH] = -fltlim((y - cy) * 0.01f, -1.0f, 1.0f);
    assigned[JOY_FN_ROLL] = assigned[JOY_FN_PITCH] = 1;
}

// --- [SECTION] buttons -----------------------------------------------------------------

void dispatch_buttons()
{
    bool any_was = false;
    for (int k = 0; k < JOY_BUTTON_SLOTS; k++) any_was = any_was || mnw.o_button_pressed[k];
    // Buttons let go by a controller that has just been pulled out still
    // release their functions (a fire button must not stay down).
    if (JOY_devices_present() == 0 && !JOY_panel_active() && !any_was) return;
    for (int k = 0; k < JOY_BUTTON_SLOTS; k++)
        if (mnw.n_button_pressed[k] && !mnw.o_button_pressed[k]) JOY_press_one(mnw.joy_BUTN_use[k]);
    for (int k = 0; k < JOY_BUTTON_SLOTS; k++)
        if (!mnw.n_button_pressed[k] && mnw.o_button_pressed[k]) JOY_release_one(mnw.joy_BUTN_use[k]);
    for (int k = 0; k < JOY_BUTTON_SLOTS; k++)
        if (mnw.n_button_pressed[k]) JOY_press_always(mnw.joy_BUTN_use[k]);
}

// The settings screen selects the button the player presses.
void note_pressed_button()
{
    for (int k = 0; k < JOY_BUTTON_SLOTS; k++)
        if (mnw.n_button_pressed[k] && !mnw.o_button_pressed[k]) joy_button_selected = k;
}

} // namespace

float JOY_key_reach()
{
    if (mnw.fine_aim) return JOY_KEY_FINE;
    const flt_struct& f = flt[0];
    if (!target_exists(0)) return 1.0f;
    const float off = std::sqrt(f.targ_fwd_alph * f.targ_fwd_alph + f.targ_fwd_beta * f.targ_fwd_beta);
    if (!std::isfinite(off)) return 1.0f;
    return fltlim(off / JOY_KEY_GENTLE_DEG, JOY_KEY_FINE, 1.0f);
}

// --- [SECTION] start-up and shutdown ---------------------------------------------------

void JOY_init()
{
    std::memset(mnw.n_button_pressed, 0, sizeof mnw.n_button_pressed);
    std::memset(mnw.o_button_pressed, 0, sizeof mnw.o_button_pressed);
    std::memset(g_shape, 0, sizeof g_shape);
    std::memset(g_centre_pending, 0, sizeof g_centre_pending);
    g_reads = 0;
    g_platform_up = PLAT_joy_init();
    if (g_platform_up) PLAT_joy_virtual_from_env();
    log_virtual_problem();
}

void JOY_close()
{
    if (g_platform_up) PLAT_joy_close();
    g_platform_up = false;
    std::memset(g_state, 0, sizeof g_state);
}

joy_device_info JOY_device_info(int device)
{
    joy_device_info info{};
    if (device < 0 || device >= PJ_MAX_DEVICES) return info;
    // Walks the shapes in the order pack_devices lays them out.
    int next_raw = 0, next_btn = 0;
    for (int d = 0; d < device; d++) {
        if (!g_shape[d].known) continue;
        next_raw += g_shape[d].num_axes;
        next_btn += g_shape[d].num_hats * JOY_HAT_SLOTS + g_shape[d].num_buttons;
    }
    info.present = g_state[device].present;
    if (!info.present) return info;
    info.num_axes = g_state[device].num_axes;
    info.num_hats = g_state[device].num_hats;
    info.num_buttons = g_state[device].num_buttons;
    info.first_raw = next_raw;
    info.first_button = next_btn;
    return info;
}

int JOY_devices_present()
{
    int n = 0;
    for (const plat_joy_state& s : g_state) n += s.present ? 1 : 0;
    return n;
}

bool JOY_panel_active()
{
    const auto on = [](int v) { return v != 0 && v != 12; };
    return on(mnw.eq_panel_fun) || on(mnw.eq_panel_app);
}

void JOY_stop_mouse_flying() { mnw.mouse_is_joy = 0; }

void JOY_defaults()
{
    // A common stick's axes: X rolls, Y pitches, the twist yaws, and the
    // throttle lever reads the other way round from the stick.
    mnw.joy_AXIS_use[0] = JOY_FN_ROLL;
    mnw.joy_AXIS_use[1] = JOY_FN_PITCH;
    mnw.joy_AXIS_use[2] = JOY_FN_YAW;
    mnw.joy_AXIS_use[3] = JOY_FN_THROTTLE;
    mnw.joy_rev_axis[3] = 1;
    for (int i = 0; i < 3; i++) {
        mnw.joy_null_rat[i] = 0.0f;
        mnw.joy_power_rat[i] = 1.0f;
    }
    // Reversed on purpose: the first readings of each axis set the range.
    JOY_reset_calibration(-1);
}

void JOY_set_axis_use(int slot, int fn) { mnw.joy_AXIS_use[slot] = fn; }

void JOY_set_reversed(int slot, int reversed) { mnw.joy_rev_axis[slot] = reversed; }

void JOY_set_response(int curve, float power) { mnw.joy_power_rat[curve] = power; }

void JOY_decay_dead_zones(float ratio)
{
    for (int i = 0; i < 3; i++) mnw.joy_null_rat[i] *= ratio;
}

void JOY_widen_dead_zone(int curve, float deflection)
{
    if (deflection > mnw.joy_null_rat[curve]) mnw.joy_null_rat[curve] = deflection;
}

void JOY_reset_calibration(int slot)
{
    for (int i = 0; i < JOY_RAW_SLOTS; i++) {
        if (slot >= 0 && i != slot) continue;
        mnw.lo_raw_dat[i] = JOY_CAL_RESET_LO;
        mnw.hi_raw_dat[i] = JOY_CAL_RESET_HI;
    }
}

// --- [SECTION] reading -----------------------------------------------------------------

float JOY_slot_ratio(int slot, float raw)
{
    float lo = mnw.lo_raw_dat[slot], hi = mnw.hi_raw_dat[slot];
    // An axis that has not yet been moved across half its travel would map
    // its first small movement onto full deflection; until it has, it uses
    // the controller's whole range.
    if (!(hi - lo >= (float)PJ_AXIS_RANGE)) {
        lo = std::fmin(lo, -(float)PJ_AXIS_RANGE);
        hi = std::fmax(hi, (float)PJ_AXIS_RANGE);
    }
    float s = fltlim((raw - lo) / (hi - lo), 0.0f, 1.0f);
    if (!std::isfinite(s)) s = 0.5f;
    if (mnw.joy_rev_axis[slot]) s = 1.0f - s;
    return s;
}

void JOY_get(float* axis, int* assigned, int full_dat)
{
    std::memcpy(mnw.o_button_pressed, mnw.n_button_pressed, sizeof mnw.o_button_pressed);
    std::memcpy(g_prev_raw, mnw.joy_raw_dat, sizeof g_prev_raw);
    std::memset(mnw.n_button_pressed, 0, sizeof mnw.n_button_pressed);
    for (int i = 0; i < JOY_FUNCTIONS; i++) assigned[i] = 0;

    if (!JOY_panel_active()) {
        if (g_platform_up) PLAT_joy_update(g_state);
        log_virtual_problem();
        pack_devices();
    }

    bool stick_moved[JOY_FUNCTIONS] = {};   // moved out of the dead zone this read
    if (g_reads > 0) {
        for (int i = 0; i < JOY_RAW_SLOTS; i++) {
            const float v = mnw.joy_raw_dat[i];
            mnw.lo_raw_dat[i] = std::fmin(mnw.lo_raw_dat[i], v);
            mnw.hi_raw_dat[i] = std::fmax(mnw.hi_raw_dat[i], v);
            const int fn = mnw.joy_AXIS_use[i];
            if (fn <= JOY_FN_NONE || fn > JOY_FN_LAST) {
                g_centre_pending[i] = false;
                continue;
            }
            if (g_centre_pending[i]) {
                g_centre_pending[i] = false;
                if (is_stick_fn(fn)) {
                    axis[fn] = 0.0f;
                    assigned[fn] = 1;
                }
                continue;
            }
            if (v == g_prev_raw[i]) continue;
            mnw.has_joy = 1;
            assigned[fn] = 1;
            const float s = JOY_slot_ratio(i, v);
            if (is_stick_fn(fn)) {
                axis[fn] = JOY_curve(2.0f * s - 1.0f, fn - 1);
                stick_moved[fn] = axis[fn] != 0.0f;
            }
            if (fn == JOY_FN_THROTTLE) axis[fn] = s;
        }
    }
    g_reads++;

    key_flying(axis, assigned, stick_moved);
    mouse_flying(axis, assigned);

    if (full_dat) dispatch_buttons();
    else note_pressed_button();

    mnw.YK_ptch = axis[JOY_FN_PITCH];
    mnw.YK_roll = axis[JOY_FN_ROLL];
    mnw.YK_hdng = axis[JOY_FN_YAW];
}

float JOY_curve(float input, int axis)
{
    axis = intlim(axis, 0, 2);
    float x = std::isfinite(input) ? fltlim(input, -1.0f, 1.0f) : 0.0f;
    const bool calibrating = mnw.top_win == WIN_JOYSTICK && set.joyW_tab == 1;
    if (!calibrating && (mnw.has_joy || JOY_panel_active())) {
        const float z = mnw.joy_null_rat[axis];
        if (x < 0.0f) x = std::fmin(x + z, 0.0f);
        else if (x > 0.0f) x = std::fmax(x - z, 0.0f);
    }
    const float e = fltlim(4.5f - 3.0f * mnw.joy_power_rat[axis], 1.5f, 4.5f);
    if (x == 0.0f) return 0.0f;
    return sign(x) * std::pow(std::fabs(x), e);
}

// --- [SECTION] button functions -----------------------------------------------------------

namespace {
// A button that stands for a key goes to the game's key handler as a joystick key.
void joy_button_key(int key)
{
    if (hooks.joy_key) hooks.joy_key(KEY_JOYBUTTON, key);
}
} // namespace

void JOY_press_one(int use)
{
    switch (use) {
    case JOY_BTN_PAUSE: joy_button_key( 'p'); break;
    case JOY_BTN_ZOOM_IN: joy_button_key( '='); break;
    case JOY_BTN_ZOOM_OUT: joy_button_key( '-'); break;
    case JOY_BTN_STAB_AUG: joy_button_key( 's'); break;
    // The reverse key is '.'; 'r' would fire a forward thruster pulse instead.
    case JOY_BTN_REVERSE: joy_button_key( '.'); break;
    case JOY_BTN_FIRE: start_fire(); break;
    case JOY_BTN_TARGET_PREV: joy_button_key( '['); break;
    case JOY_BTN_TARGET_NEXT: joy_button_key( ']'); break;
    case JOY_BTN_TARGET_LOS: joy_button_key('\r'); break;
    case JOY_BTN_TARGET_ENEMY: joy_button_key('h'); break;
    default: break;
    }
}

void JOY_release_one(int use)
{
    if (use == JOY_BTN_FIRE) stop_fire();
}

void JOY_press_always(int use)
{
    static const int rocket_of[6] = {ROCKET_UP, ROCKET_DOWN, ROCKET_LEFT, ROCKET_RIGHT, ROCKET_FWD, ROCKET_AFT};
    if (use >= JOY_BTN_ROCKET_UP && use <= JOY_BTN_ROCKET_AFT)
        update_rocket(0, rocket_of[use - JOY_BTN_ROCKET_UP], 2.0f * mnw.prd_FM);
}

void JOY_release_always(int) {}

// --- [SECTION] fire control --------------------------------------------------------------------

void start_fire() { mnw.fire_key_is_down = 1; }
void stop_fire() { mnw.fire_key_is_down = 0; }

int in_single_fire()
{
    const int down = mnw.fire_key_is_down ? 1 : 0;
    const int edge = down && !g_fire_seen;
    g_fire_seen = down;
    return edge;
}

int in_contin_fire() { return mnw.fire_key_is_down ? 1 : 0; }

// --- [SECTION] keyboard flying keys ------------------------------------------------------------

bool JOY_key_fly(int vkey, int down)
{
    key_axis* hit = nullptr;
    bool pos = false;
    for (key_axis& k : g_keys) {
        if (vkey == k.neg_vkey) hit = &k;
        if (vkey == k.pos_vkey) {
            hit = &k;
            pos = true;
        }
    }
    if (!hit) return false;
    if (down) {
        // A text field or the file dialog may want the digits.
        if (mnw.entry_field != -1 || mnw.top_win == WIN_FILEDLG_SAVE || mnw.top_win == WIN_FILEDLG_OPEN) return false;
        (pos ? hit->pos_held : hit->neg_held) = true;
        return true;
    }
    (pos ? hit->pos_held : hit->neg_held) = false;
    if (!hit->pos_held && !hit->neg_held) hit->cancelled = false;
    return true;
}
