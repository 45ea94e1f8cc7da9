// plat_joy.h -- game controllers through SDL's raw joystick interface, in our own types
//
// Up to PJ_MAX_DEVICES controllers are open at once. Each sits in a device
// slot that it keeps for as long as it is plugged in; a controller plugged
// in later takes a free slot, and one pulled out frees its slot (the game
// side decides what a free slot means for its assignments). Values are
// already scaled: axes -100..100, hats in hundredths of a degree clockwise
// from up (-1 centred), buttons 0/1.
#pragma once

#include <cstdint>

constexpr int PJ_MAX_DEVICES = 3;
constexpr int PJ_MAX_AXES = 8;      // X, Y, Z, Rx, Ry, Rz, slider 1, slider 2
constexpr int PJ_MAX_HATS = 4;
constexpr int PJ_MAX_BUTTONS = 64;
constexpr int PJ_HAT_CENTRED = -1;
constexpr int PJ_AXIS_RANGE = 100;

struct plat_joy_state {
    int present;                   // a controller sits in this slot now
    uint32_t serial;               // changes whenever another controller takes the slot
    char guid[33];                 // the controller model and port, for re-plugging into the same slot
    int num_axes, num_hats, num_buttons;   // capped at the maxima above
    float axis[PJ_MAX_AXES];
    int hat[PJ_MAX_HATS];
    int button[PJ_MAX_BUTTONS];
};

// Starts the joystick service; false when there is none (no message: the
// game then simply has no stick).
bool PLAT_joy_init();
// Reads every open controller, drops those pulled out and opens newly
// plugged ones; fills one record per device slot.
void PLAT_joy_update(plat_joy_state out[PJ_MAX_DEVICES]);
void PLAT_joy_close();

// --- virtual controllers (tests, and the ORBRIX_VIRTUAL_STICK switch) -------
// A software controller that SDL treats as plugged in; answers its id, or -1.
int PLAT_joy_attach_virtual(int num_axes, int num_buttons, int num_hats);
bool PLAT_joy_detach_virtual(int id);
// value -1..1 for axes, 0/1 for buttons, hundredths of a degree or -1 for hats.
bool PLAT_joy_set_virtual_axis(int id, int axis, float value);
bool PLAT_joy_set_virtual_button(int id, int button, int down);
bool PLAT_joy_set_virtual_hat(int id, int hat, int hundredths);
// With the environment variable ORBRIX_VIRTUAL_STICK naming a file, attaches
// one virtual stick (4 axes, 16 buttons, 1 hat) and from then on follows that
// file, re-read whenever it changes: lines "axis N value", "button N 0|1",
// "hat N hundredths". Without the variable it does nothing and answers false.
bool PLAT_joy_virtual_from_env();
// Why that file is not being followed (missing, not a regular file,
// unreadable), once per new reason; nullptr when there is nothing new.
const char* PLAT_joy_virtual_problem();
