// hud.h -- the heads-up display of the player's ship (plot_HUD) and its pure helpers
#pragma once

// Draws the display over the 3-D scene (called by the scene composer in view 900).
void plot_HUD();
// In a replay, over any view: "REPLAY", the replay time of the record's
// length and the speed; nothing in live flight.
void HUD_plot_replay();
// The speed as the replay banner writes it: "1x", "-1/4x", "stopped", ...
const char* HUD_replay_speed_text(float speed, char* buf, int len);
// Thrust triangle of engine slot e pointing in direction dir (10..15) at fraction rat.
void plot_HUD_thruster(int dir, int e, float rat);

// Oblique projection of a point in ship 0's axes (metres) to logical units.
float iso_x(float x, float z);
float iso_y(float y, float z);
void plot_iso_line(int color, float alpha, float x1, float y1, float z1, float x2, float y2, float z2);
void plot_iso_rect(int color, float alpha, float x, float y, float z);

// A marker on the display: where it is drawn and whether it is truly inside
// (a marker pinned to the edge by the clamp is not).
struct hud_marker {
    float x, y;
    bool inside;
};
hud_marker HUD_marker(float beta, float alpha);

// What the display works out for itself each frame: its frame on the screen
// (logical units) and the engine picture's centre and inverse length. The
// display keeps them here, not in the ship or the settings, which it only reads.
struct hud_frame_struct {
    float HUD_x1, HUD_y1, HUD_x2, HUD_y2;
    float HUD_del_x, HUD_del_y;
    float HUD_ctr_x, HUD_ctr_y;
    float plot_thrust_zref, plot_thrust_scale;
};
extern hud_frame_struct hud;

// Sets the display frame for the current screen.
void HUD_set_frame();

// Ship s on the neighbourhood plan: its offset from ship 0 in ship 0's axes,
// pulled in onto the 10 km sphere when it lies farther out.
void HUD_plan_point(int s, float* x, float* y, float* z);
// Throttle that would stop ship 0 at its target with the reverse engines
// (reverse true) or the forward engines; above 1 the engines cannot do it.
float HUD_braking_throttle(bool reverse);

// Engine picture scale: sets hud.plot_thrust_zref and hud.plot_thrust_scale.
void HUD_thrust_range();

// HUD text and numbers (font 101) with a dark shadow, so they read on bright rock.
void HUD_string(int color, float x, float y, const char* text);
void HUD_number(int color, float x, float y, float value, int dig, int dec);

// The range line of the target box: "DANGER CLOSE" while the target is inside
// a torpedo's own blast, "IN TORP RANGE" inside the torpedo range, else none.
const char* HUD_torp_range_label(float dist, float torp_range);

// Where the readouts of the torpedo in flight go (logical x): the label, its
// number, the unit, and the right end of the widest line.
struct hud_torp_layout {
    float label_x, number_x, unit_x, right;
};
hud_torp_layout HUD_torp_layout();

// --- the fight readouts (hud_fight.cpp) -----------------------------------------

// A rectangle in logical units, from its lower left corner.
struct hud_rect {
    float x, y, dx, dy;
};
bool HUD_rects_overlap(const hud_rect& a, const hud_rect& b);

// Where a ray from the screen centre along (dx, dy) (right, up) meets the
// frame shrunk by `inset`; false when (dx, dy) gives no direction.
bool HUD_edge_point(float dx, float dy, float inset, float* x, float* y);

// A world point seen from ship 0: its direction on the screen (right, up),
// zero when it lies dead ahead or astern; and its bearings as the markers take them.
void HUD_screen_dir(const float* xyz, float* dx, float* dy);
void HUD_world_bearing(const float* xyz, float* beta, float* alpha);

// The target readout box, w x h, beside the marker at (mx, my): right of it
// when it fits, else left; always inside the frame, right of the G-meter's
// column, and never over the marker.
hud_rect HUD_target_box(float mx, float my, float w, float h);

// The failure list, `lines` lines of text `width` units wide: at the right
// edge of the frame, and moved aside of any box in `avoid` it would lie under.
hud_rect HUD_failure_list(int lines, float width, const hud_rect* avoid, int n_avoid);

// The line of failed system i, with what caused it when it came from a hit.
const char* HUD_failure_line(int i, char* buf, int dim);

// Seconds each fight mark stays on the screen.
constexpr float HUD_EDGE_PX = 10.0f;      // the frame inside the screen edge, pixels
constexpr float HUD_HIT_MARK_S = 0.4f;   // laser hit on a ship
constexpr float HUD_HURT_FLASH_S = 1.0f; // the red edge towards whoever hit us
constexpr float HUD_TORP_NEWS_S = 2.0f;  // TORPEDO HIT / MISSED
constexpr float HUD_NO_ENEMY_S = 1.0f;   // NO ENEMY

// Draws the fight readouts: the target's edge arrow, hit marks, the red
// edge flash, torpedo news, NO ENEMY, the own hull bar, fine aiming and the
// attitude-control warning. Called by plot_HUD inside its scissor.
void plot_HUD_fight();
// Top of the hull bar and its warning line (FINE AIM, ATTITUDE CONTROL
// FAILED) at the bottom centre, in logical units: what sits above them
// (the replay's buttons) must start higher.
float HUD_own_state_top();
// Draws the target box beside marker m in colour col; answers its rectangle.
hud_rect plot_HUD_target_box(const hud_marker& m, int col);
// Draws the failure list clear of the given boxes.
void plot_HUD_failures(const hud_rect* avoid, int n_avoid);
