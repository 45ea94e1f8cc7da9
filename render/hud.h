// hud.h -- the heads-up display of the player's ship (plot_HUD) and its pure helpers
#pragma once

// Draws the display over the 3-D scene (called by the scene composer in view 900).
void plot_HUD();
// In a replay, over any view: "REPLAY", the replay time of the record's
// length and the speed; nothing in live flight.
void HUD_plot_replay();
// The room the replay banner takes on the screen (logical units).
struct hud_rect;
hud_rect HUD_replay_rect();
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
// A world point (w 1) or direction (w 0) where the scene draws it, held
// inside the frame; one behind the eye sits on the frame's edge the way to
// turn towards it. With the frame's camera (VIEW_scene_camera) or a given one.
struct scene_camera;
hud_marker HUD_marker_at(const float* xyz, float w);
hud_marker HUD_marker_at(const scene_camera& cam, const float* xyz, float w);
// A direction given by its bearings off ship 0's nose (beta sideways, alpha
// vertical, degrees, as the flight step keeps them).
hud_marker HUD_marker(float beta, float alpha);
// Where ship 0's target is now (world); false when there is none.
bool HUD_target_xyz(float* xyz);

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
const char* HUD_torp_range_label(float dist, float torp_range, bool torp_selected);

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
// zero when it lies dead ahead or astern.
void HUD_screen_dir(const float* xyz, float* dx, float* dy);

// What the display has put where this frame (cleared by HUD_set_frame):
// the readouts placed later keep out of it.
void HUD_layout_clear();
void HUD_take(const hud_rect& r);
// The area of r that lies over what is taken.
float HUD_covered(const hud_rect& r);
// The first candidate inside the frame and clear of everything taken, else
// the one least covered.
int HUD_pick(const hud_rect* cand, int n);

// A centred line kept free for announcements of the fight, this far above
// the screen's centre (logical units) and this half wide.
constexpr float HUD_BANNER_DY = 124.0f;
constexpr float HUD_BANNER_HALF_W = 150.0f;

// The edge arrow towards a target off the screen: its tip on the frame's
// edge, (ux, uy) the way it points (outwards), its base inside; false while
// the target is on the screen or there is none.
struct hud_arrow {
    float tip_x, tip_y, ux, uy, base_x, base_y;
};
bool HUD_target_arrow(hud_arrow* a);
// Draws the arrow and takes its room; with its distance beside it, unless
// the target box is there to give it.
void plot_HUD_arrow(const hud_arrow& a, bool with_distance);

// The target readout box, w x h, beside the marker at (mx, my): right of it
// when it fits, else left, else below or above, further off when what the
// display has taken is in the way; always inside the frame, right of the
// G-meter's column, and never over the marker. (It does not take its room.)
hud_rect HUD_target_box(float mx, float my, float w, float h);

// The failure list, `lines` lines of text `width` units wide: at the right
// edge of the frame, and moved aside of what the display has taken and of
// any box in `avoid` it would lie under.
hud_rect HUD_failure_list(int lines, float width, const hud_rect* avoid, int n_avoid);

// The line of failed system i, with what caused it when it came from a hit.
const char* HUD_failure_line(int i, char* buf, int dim);

// Seconds each fight mark stays on the screen.
constexpr float HUD_EDGE_PX = 10.0f;      // the frame inside the screen edge, pixels
constexpr float HUD_HIT_MARK_S = 0.4f;   // laser hit on a ship
constexpr float HUD_HURT_FLASH_S = 1.0f; // the red edge towards whoever hit us
constexpr float HUD_TORP_NEWS_S = 2.0f;  // TORPEDO HIT / MISSED
constexpr float HUD_NO_ENEMY_S = 1.0f;   // NO ENEMY
constexpr float HUD_KILL_NEWS_S = 5.0f;  // JACKAL DESTROYED
constexpr float HUD_HURT_THICK = 12.0f;  // the red strip along the frame's edge that a hit flashes

// The fight readouts that keep their place: torpedo news, NO ENEMY, the own
// hull bar, fine aiming and the attitude-control warning; they take their room.
void plot_HUD_fixed_fight();
// The fight marks drawn over everything: laser hits and the red edge flash.
void plot_HUD_fight();
// Draws the target box beside marker m in colour col; answers its rectangle.
hud_rect plot_HUD_target_box(const hud_marker& m, int col);
// Draws the failure list clear of the given boxes.
void plot_HUD_failures(const hud_rect* avoid, int n_avoid);
