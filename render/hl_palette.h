// hl_palette.h -- the colour index table every drawing call picks its colours from
#pragma once

// Colour index table, filled at start-up (fixed values, the window colours
// 30..42 sampled from the interface image, the pulsing colours 70..73).

constexpr int COL_COUNT = 98;

// The indices the game draws with, by what they are. The window colours
// (COL_WIN_*, text and frames of every window) are swatches of the interface
// image, so a new interface image recolours the windows.
enum colour_index : int {
    COL_WHITE = 0,          // the background quad, the stick marker
    COL_DARK_GREY = 12,     // the empty part of the start-up progress bar
    COL_BLACK = 15,         // the shading rectangle
    COL_WIN_FILL = 30,      // window fill, and around the logical screen
    COL_WIN_EDGE = 31,      // menu and progress-bar outlines
    COL_WIN_HILITE = 32,    // the item under the mouse, the progress bar
    COL_WIN_BEVEL = 33,     // the light line beside a menu separator
    COL_MENU_TEXT = 34,     // menu items, the chosen item of a pop-up
    COL_WIN_TITLE = 36,     // window titles
    COL_TAB_ON = 37,        // the label of the selected tab
    COL_TAB_OFF = 38,       // the label of the other tabs
    COL_LABEL = 39,         // widget labels and plain window text
    COL_FIELD_TEXT = 40,    // what a field or a list holds
    COL_INFO_TEXT = 42,     // help and information lines, a grabbed thumb
    COL_PLAIN = 44,         // white: current after every state change, HUD outlines
    COL_ORANGE = 49,
    COL_LIGHT_GREY = 50,    // torpedoes and explosions
    COL_GREEN = 51,         // the HUD's readouts
    COL_LIGHT_RED = 52,     // failures, lasers, the retrograde marker
    COL_YELLOW = 59,
    COL_SHADOW = 67,        // black, under HUD text
    COL_PULSE_WHITE = 70,   // 70..73 pulse every frame
    COL_PULSE_RED = 71,
    COL_PULSE_YELLOW = 72,
    COL_PULSE_GREEN = 73,
    COL_GMETER = 96,        // recomputed every frame from the load factor
};
extern float col_rgb[COL_COUNT][3];
void MACIBM_set_palette();
void MACIBM_pulse_colours(float real_time);
void MACIBM_fill_gamma();

