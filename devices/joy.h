// joy.h -- the joystick on the game side: raw slots, calibration, response curve, button functions,
// the fire control, and the stand-ins for a stick (mouse flying, keyboard flying on the keypad)
//
// Reads up to three controllers through platform/plat_joy.h. Each frame the
// controllers' axes are packed into 15 raw slots and their hats and buttons
// into 96 button slots (device by device, in device-slot order); the player
// gives each raw slot and each button slot a function on the joystick
// settings screen. The fields live in mnw (joy_*, lo/hi_raw_dat,
// n/o_button_pressed, has_joy, mouse_is_joy, fire_key_is_down).
#pragma once

constexpr int JOY_RAW_SLOTS = 15;
constexpr int JOY_BUTTON_SLOTS = 96;
constexpr int JOY_FUNCTIONS = 27;    // size of the `assigned` array of JOY_get
constexpr int JOY_HAT_SLOTS = 8;     // per hat: up, up-right, right, ... up-left

// Functions of a raw axis (mnw.joy_AXIS_use); 5..26 mean nothing in this game.
enum joy_axis_fn {
    JOY_FN_NONE = 0,
    JOY_FN_PITCH = 1,
    JOY_FN_ROLL = 2,
    JOY_FN_YAW = 3,
    JOY_FN_THROTTLE = 4,
    JOY_FN_LAST = 26,
};

// Axes of JOY_curve and of the dead zones and response settings.
enum { JOY_CURVE_PITCH = 0, JOY_CURVE_ROLL = 1, JOY_CURVE_YAW = 2 };

// Functions of a button slot (mnw.joy_BUTN_use).
enum joy_button_fn {
    JOY_BTN_NOTHING = 0,
    JOY_BTN_PAUSE = 1,
    JOY_BTN_ZOOM_IN = 2,
    JOY_BTN_ZOOM_OUT = 3,
    JOY_BTN_STAB_AUG = 4,
    JOY_BTN_REVERSE = 5,
    JOY_BTN_FIRE = 6,
    JOY_BTN_TARGET_PREV = 7,
    JOY_BTN_TARGET_NEXT = 8,
    JOY_BTN_TARGET_LOS = 9,
    JOY_BTN_ROCKET_UP = 10,
    JOY_BTN_ROCKET_DOWN = 11,
    JOY_BTN_ROCKET_LEFT = 12,
    JOY_BTN_ROCKET_RIGHT = 13,
    JOY_BTN_ROCKET_FORE = 14,
    JOY_BTN_ROCKET_AFT = 15,
    // Added after the rockets so that stored assignments keep their meaning;
    // the settings screen lists it beside the other targeting functions.
    JOY_BTN_TARGET_ENEMY = 16,
    JOY_BTN_COUNT = 17,
};
extern const char* const joy_button_labels[JOY_BTN_COUNT];
// The order the settings screen lists the button functions in.
extern const int joy_button_order[JOY_BTN_COUNT];

// Finds the controllers and hooks the reader into the flight step. Also
// attaches the virtual stick of the ORBRIX_VIRTUAL_STICK switch when set.
void JOY_init();
void JOY_close();

// One read. axis[1] pitch, [2] roll, [3] yaw (-1..1), [4] throttle (0..1)
// keep the caller's values unless this read writes them; assigned[0..26]
// is cleared and then flags each function written. full_dat 1 also runs
// the button functions.
void JOY_get(float* axis, int* assigned, int full_dat);

// Dead zone and response curve of pitch (0), roll (1) or yaw (2).
float JOY_curve(float input, int axis);
// Where a raw value sits between the slot's calibration limits, 0..1
// (reversed when the slot is reversed).
float JOY_slot_ratio(int slot, float raw);

// Buttons that stand for keys go to hooks.joy_key (core/hl_hooks.h), the
// driver's key handler; null drops them.
void JOY_press_one(int use);
void JOY_release_one(int use);
void JOY_press_always(int use);
void JOY_release_always(int use);

// The fire control, shared by the fire key and the fire button.
void start_fire();
void stop_fire();
int in_single_fire();   // 1 only on the first call after the control went down
int in_contin_fire();   // 1 while it is held

// Calibration of one raw slot (or every slot with -1) back to the reset values.
void JOY_reset_calibration(int slot);
// The stick's uses, reversals, response curves, dead zones and calibration
// (mnw.joy_AXIS_use, joy_rev_axis, joy_power_rat, joy_null_rat, lo_raw_dat,
// hi_raw_dat) are the device's; the defaults come before the general preferences.
void JOY_defaults();
void JOY_set_axis_use(int slot, int fn);        // the joystick window's assignment list
void JOY_set_reversed(int slot, int reversed);  // the joystick window's reverse switch
void JOY_set_response(int curve, float power);  // the response panel of the calibration tab
// The calibration tab's dead-zone gauges: they shrink by `ratio` each frame
// and grow to the deflection the player shows with the stick.
void JOY_decay_dead_zones(float ratio);
void JOY_widen_dead_zone(int curve, float deflection);
// The mouse stops flying the ship (mnw.mouse_is_joy): a new window takes the mouse back.
void JOY_stop_mouse_flying();
// Controllers plugged in now.
int JOY_devices_present();

// What one controller slot offers and where its inputs land among the raw
// and button slots (0-based; the settings screen numbers boxes from 1).
struct joy_device_info {
    int present;
    int num_axes, num_hats, num_buttons;
    int first_raw, first_button;   // a hat fills JOY_HAT_SLOTS button slots
};
joy_device_info JOY_device_info(int device);
// An external control panel supplies the controls instead of the sticks.
bool JOY_panel_active();

// Keyboard flying: keypad 8/2 pitch down/up, 4/6 roll left/right, 7/9 yaw
// left/right. Answers true when the key is one of them and was taken (it
// must then not reach the character translation).
bool JOY_key_fly(int vkey, int down);
// Seconds a held flying key takes to reach full deflection.
constexpr float JOY_KEY_RAMP_S = 0.5f;
// Deflection of a keypad key held with Shift (fine aiming).
constexpr float JOY_KEY_FINE = 0.25f;
// Near the target the pitch and yaw keys are gentle without Shift: their
// deflection grows from the fine aiming's at the target to full this many
// degrees off it, so a tap nudges the nose instead of sweeping past.
constexpr float JOY_KEY_GENTLE_DEG = 20.0f;
// The largest pitch and yaw deflection of the keys now (fine aiming, or how
// near the nose the player's target is); roll is never held back.
float JOY_key_reach();
// Whether fine aiming is asked for now (Shift held); a test may stand in.
extern bool (*joy_fine_aim_held)();

// The button slot picked on the settings screen (by click or by pressing it).
extern int joy_button_selected;
