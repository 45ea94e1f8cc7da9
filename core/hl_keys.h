// hl_keys.h -- the key code space: key types and the special-key codes that reach the game's key handler
//
// Special keys keep the numbers of the original keyboard layer (virtual key
// number x 256), and the pan and zoom commands that the character keys hand to
// the camera share the space, so one key handler can pass either along.
#pragma once

// Key types of APPLICATION_handlekey.
enum {
    KEY_CHAR = 0,
    KEY_SPECIAL = 1,
    KEY_JOYBUTTON = 2,
    KEY_CONTROL = 3,
    KEY_FUNCTION = 4,
};

// Special-key codes delivered with KEY_SPECIAL, and camera pan/zoom commands.
enum {
    KC_NONE = -9999,
    KC_SHIFT = -999,
    KC_DELETE = 29999,
    KC_ENTER = 9216,
    KC_TAB = 12288,
    KC_LEFT = 31488,
    KC_RIGHT = 31744,
    KC_DOWN = 32000,
    KC_UP = 32256,
    KC_ZOOM_IN = 31745,
    KC_ZOOM_OUT = 31746,
    KC_SHIFT_UP = 50000,
    KC_SHIFT_LEFT = 50001,
    KC_SHIFT_DOWN = 50002,
    KC_SHIFT_RIGHT = 50003,
    KC_ZOOM_IN_FAST = 50004,
    KC_ZOOM_OUT_FAST = 50005,
};
