// hl_palette.h -- the colour index table every drawing call picks its colours from
#pragma once

// Colour index table, filled at start-up (fixed values, the window colours
// 30..42 sampled from the interface image, the pulsing colours 70..73).

constexpr int COL_COUNT = 98;
extern float col_rgb[COL_COUNT][3];
void MACIBM_set_palette();
void MACIBM_pulse_colours(float real_time);
void MACIBM_fill_gamma();

