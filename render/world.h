// world.h -- world frame services: start-up of the world, per-frame world update,
// 2-D overlay, space dust, camera pan and zoom
#pragma once

#include "core/hl_keys.h"

// Texture slots of the scene and the ships.
enum {
    TEX_FLAME = 208,
    TEX_TREE = 377,
    TEX_PLANET = 384,
    TEX_PLANET_DETAIL = 378,   // a repeating slot
    TEX_BODY_SIDE = 398,
    TEX_BODY_END = 399,
    TEX_BRIDGE = 400,
    TEX_GIRDER = 401,
    TEX_TUNNEL = 402,
    TEX_BIODOME = 403,
    TEX_BIOFLOOR = 404,
    TEX_FUELTANK = 405,
    TEX_NOZZLE = 406,
    TEX_ASTEROID = 407,
    TEX_COMET_TAIL = 408,
    TEX_TORPEDO = 414,
};

// 0 defaults then the general preferences, 1 the star field, 2 the texture
// set (every frame; reloads only when the texture resolution changed).
void init_world_rendering(int init_type);

// Devices sit above the renderer; the world update and the overlay reach
// them through the hooks world_outputs, overlay_rows and the three sound
// hooks (core/hl_hooks.h). Any left null is skipped: without them the world
// is silent and writes nothing.

// The per-frame world update run by the event loop before APPLICATION_update.
void WORLD_math_per_frame();
// The distance flown since the data log's start (mnw.dis_travelled) is summed
// here; a new log starts it again.
void WORLD_reset_distance();
// The lowest frame rate the flight keeps (mnw.prd_max, as a period) and the
// field of view (ren.FOV) start in the world defaults; the rendering window
// changes them here.
void WORLD_set_max_period(float prd);
void WORLD_set_fov(float deg);

// The flight's frame rate: manage_scene counts its frames against the real
// clock; the answer is the rate over the last full second of flight (0
// before one has passed), kept while a window is in front.
void WORLD_note_flight_frame(double now);
float WORLD_flight_fps();

// Stick marker, on-screen data rows and the load-factor tint.
void WORLD_scene_2d_overlay();

// Space dust streaming past the eye (called by the HUD).
void OGL_rain();

// One pan or zoom command for the external cameras.
void handle_pan_zoom(int z_type);

// Orbit-camera turn rate (rad/s) at camera distance dist, fast commands x10.
float pan_turn_rate(float dist, bool fast);

// True when a "DATA" datagram is due this frame (advances the send clock).
bool WORLD_datagram_due();

// Load-factor tint state (persists across frames), exposed for the tests.
extern float g_redout;
extern float g_blackout;
// Works out the tint for this frame from flt[0].g_nrml; returns the alpha
// and the colour through r, g, b.
float WORLD_g_tint(float* r, float* g, float* b);

// Dust offsets (m), each kept within -1000..1000.
extern float vec_os_x, vec_os_y, vec_os_z;
// Advances the dust offsets by the velocity over one frame period.
void rain_advance(float vx, float vy, float vz, float prd);

// Texture resolution the scene textures were last loaded at (-1 = never).
extern int world_tex_res_loaded;
