// win_settings.h -- the settings windows: combat set-up, joystick and equipment, rendering, sound
#pragma once

// The display request the rendering window edits and the language, before the
// resolution preferences bring back the player's: 1024 x 768, 32 bits, the
// desktop's own mode, the fifth texture size, the first language.
void SETTINGS_display_defaults();

// The combat set-up's ship count, scatter and asteroid ratios (set.num_ships,
// ship_scatter, rat_number, rat_size, rat_detail) are this window's: two ships
// 1000 apart, the region's asteroids as built.
void SETTINGS_combat_defaults();

// One frame of each window while it is in front.
void manage_com();   // combat set-up (window 3)
void manage_joy();   // joystick and equipment (window 4)
void manage_ren();   // rendering (window 5)
void manage_snd();   // sound (window 6)

// The axis and button assignment screen, the first tab of the joystick window.
void JOY_assign_axis();

// Dead-zone gauge centred at (x, y): 0 two axes (ratx, raty), 1 horizontal
// (ratx), 2 vertical (raty); 50 units per unit of deflection.
void util_cal_scale(int cal_type, float x, float y, float ratx, float raty);

// Formats a player-editable text that should hold exactly the printf
// conversions of `expect` ('d' int, 'f' floating; "%%" allowed) with those
// values. A text whose conversions differ is copied as it stands, so a
// damaged text file can never drive the formatter.
void format_checked(char* out, int dim, const char* fmt, const char* expect, double a, int b, int c);

// Panel corners returned by BTN_subwin, so that panels stack.
extern float wx1, wy1, wy2;
