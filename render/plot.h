// plot.h -- the 3-D space scene: camera and view modes, world drawing order, sprites
#pragma once

#include <vector>

// Clip and fog distances of the world pass (metres); the HUD uses the same
// clip planes for its 3-D outlines.
extern const float near_clip;
extern const float far_clip;
extern const float fog_near;
extern const float fog_far;
extern const float HUD_alpha;
// Planet texels at least this many pixels wide where the surface is nearest
// leave the mipmaps unread: the planet is then drawn with the linear filter.
extern const float planet_linear_texel_px;
// GL minification filter for a planet of radius R seen from `altitude` above
// its surface, ppu pixels per world unit at depth 1, a texture `texels` wide.
int planet_min_filter(float R, float altitude, float ppu, float texels);
// Whether the ground detail is laid over a planet of radius R seen from
// `altitude`, ppu pixels per world unit at depth 1.
bool planet_detail_shows(float R, float altitude, float ppu);
// Rocks whose picture is smaller than this many pixels in radius are
// sampled one texel at a time; under rock_plain_px they are drawn without
// the texture, in its mean colour.
extern const float rock_one_texel_px;
extern const float rock_plain_px;
// GL minification filter for a rock whose picture is radius_px in radius.
int rock_min_filter(float radius_px);

// A rock the scene draws this frame: its squared distance from the camera,
// its slot, the level of detail and texture filter for its size on screen,
// or no filter (0) for a rock drawn plain.
struct rock_in_view {
    float dist2;
    int g;
    int lod;
    int min_filter;
};
// The rocks in view this frame, nearest first.
void scene_rocks_in_view(int nobj, std::vector<rock_in_view>& out);

// View codes (ren.view_type_act; the menu commands 900..914 are the same numbers).
enum {
    VIEW_FORWARD = 900,        // cockpit looking ahead
    VIEW_LEFT_45 = 901,        // 901..907: cockpit looking round
    VIEW_RIGHT_45 = 902,
    VIEW_LEFT_90 = 903,
    VIEW_RIGHT_90 = 904,
    VIEW_LEFT_135 = 905,
    VIEW_RIGHT_135 = 906,
    VIEW_BACK = 907,
    VIEW_EXT_SHIP = 908,       // internal in name, but the own ship is drawn in the world pass
    VIEW_CHASE = 909,
    VIEW_ORBIT = 910,
    VIEW_ORBIT2 = 911,
    VIEW_FLYBY = 912,
    VIEW_PACE = 913,
    VIEW_NET = 914,
    VIEW_ACTION_ZOOM_IN = 916,
    VIEW_ACTION_ZOOM_OUT = 917,
};

// Draws one frame of the space world, the HUD, the key help and the overlay.
void manage_scene();

// The frame's view rotation (reference, look offsets, vertical, camera),
// for overlays that must sit exactly on what the scene drew.
void scene_rotations();
// The fixed GL state every view that draws ships starts from.
void scene_fixed_state();

// Applies the pending view command (consumed) and places the camera:
// ren.view_xyz, basic_*, cock_*, zoom and the frustum ratios in mnw.
void WORLD_view_per_frame();

// Asteroid mesh of object g in the object's own frame.
void plot_asteroid(int g);

// Camera-facing quad centred at xyz, rolled by phi degrees.
void plot_sprite(float dx, float dy, float dz, float s1, float t1, float s2, float t2, float* xyz, float phi);

// Half the drawable width and height of the screen (logical units).
float VIEW_cntr_x_now();
float VIEW_cntr_y_now();
// Screen offset of a direction `angle` degrees off the view axis.
float vv_pix_os(float angle);

// The cockpit look codes that q and e step through (45 degrees a press):
// q: 901->903->905->907->906->904->902->900, anything else -> 901;
// e: 902->904->906->907->905->903->901->900, anything else -> 902.
int VIEW_turn_left(int view);
int VIEW_turn_right(int view);

// Helpers of the camera, exposed for the tests and the HUD.
bool VIEW_is_external(int view);            // 909..913
// A view or zoom menu command for the next frame (ren.view_menu_TYPE,
// view_menu_ACTION): the camera takes it and forgets it.
void VIEW_request_type(int view);
void VIEW_request_action(int action);
// Points the orbit camera (ren.circ_the_rad, circ_psi_rad), as the editor's
// parts tab does to show a design from the side.
void VIEW_set_orbit(float the_rad, float psi_rad);
bool VIEW_draws_own_ship_in_world(int view); // false for 900..907 and 914
bool VIEW_draws_own_ship_inside(int view);   // the cockpit pass: 900..907 and 914
bool VIEW_shows_hud(int view);               // 900 and 914
float VIEW_look_psi_offset(int view);       // cockpit look offset of 901..907 (deg)
// Nearest the chase and orbit cameras come to ship 0's centre (m).
float VIEW_min_circle_dist();
// Distance at which the chase and orbit cameras frame ship 0 (m).
float VIEW_frame_dist();
// Offset on each axis of the fly-by and pace points from ship 0's path (m).
float VIEW_flyby_offset();
// Moves camera point cam out to min_dist from ship 0 when it lies closer.
void VIEW_keep_clear(float* cam, float min_dist);
// Fraction the fly-by camera closes on its spot point in one frame.
float VIEW_flyby_fraction(float prd, float zoom);
// Torpedo sprite scale at squared camera distance d2 (1 within ~316 m).
float torp_size_factor(float d2);
// Puff count and start time of puff b of an explosion lasting dur seconds.
int blast_puff_count(float dur);
float blast_puff_start(int b, int n, float dur);
// Screens' worth of blast puffs drawn in a frame. A puff the camera sits
// in covers the whole screen, and the blasts round a dying ship stack dozens
// of those: past this budget the largest puffs are drawn as one layer of
// their summed opacity, so a blast costs the same however close it is.
constexpr float blast_fill_budget = 1.5f;
// One puff as the blast pass sees it: its share of the screen (0..1) and
// its opacity.
struct blast_puff_look {
    float cover;
    float alpha;
};
// Chooses the puffs drawn one by one (draw[i] set). When their screen
// shares add up to more than `budget`, the largest puffs merge into one
// layer drawn with the geometry of the largest of all (*merged_into, else
// -1) at the opacity returned, and the drawn puffs with that layer stay
// within the budget.
float blast_fill_plan(const std::vector<blast_puff_look>& puffs, float budget, std::vector<char>* draw,
                      int* merged_into);
// Half side at which a puff of blast `type` is drawn `eye_dist` metres from
// the camera. A hit on a ship is a spark, not a wall: its puffs never grow
// past a small share of their distance, so hits on the player's own ship
// cannot fill an outside view with their colour while the fight goes on.
// The torpedo, fatal and break-up blasts keep their full size.
constexpr float blast_hit_most_view = 0.15f;
float blast_puff_half_seen(int type, float half, float eye_dist);
// Share of the screen (0..1) a camera-facing square of half side `half` at
// world point xyz covers, from column-major projection and modelview
// matrices; 0 when it lies at or before the near plane.
float blast_puff_cover(const float* proj, const float* modelview, const float* xyz, float half, float near_z);

// Camera state that lives across frames: the free orbit angles (radians)
// following ren.circ_psi_rad / circ_the_rad, and the eased camera distance.
extern float view_free_psi;
// Asteroids and comets sent to GL in the last frame (for the bench).
extern int scene_rocks_drawn;
extern float view_free_the;
extern float circle_dist;

// The key list (Tab): its lines come from the text file, indices
// KEY_HELP_TEXT_FIRST onwards, with English words where a text is missing.
constexpr int KEY_HELP_LINES = 22;
// The last key line, fine aiming with Shift, is drawn after the keypad lines.
constexpr int KEY_HELP_FINE_AIM = KEY_HELP_LINES - 1;
constexpr int KEY_HELP_TEXT_FIRST = 760;
// The keypad flying lines that follow them (texts 740 to 742).
constexpr int KEYPAD_HELP_TEXT_FIRST = 740;
constexpr int KEYPAD_HELP_LINES = 3;
extern const char* const key_help_english[KEY_HELP_LINES];
const char* key_help_line(int i);
struct key_help_box {
    float x, y, dx, dy;   // lower left corner and size, logical units
};
key_help_box key_help_rect();
