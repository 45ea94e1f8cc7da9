// region_gen.h -- building regions: the object builders, the six random
// recipes, the star field and the start reset of every ship
#pragma once

// Build request codes of build_gate_targ / build_asteroid / build_planet.
constexpr int BUILD_HOOP = 1;
constexpr int BUILD_TARGET = 2;
constexpr int BUILD_ASTEROID = 3;
constexpr int BUILD_COMET = 4;
constexpr int BUILD_FIELD = 5;
constexpr int BUILD_PLANET = 6;

// Random region commands (menu 307..312).
constexpr int REG_COMET_CHASE = 307;
constexpr int REG_ASTEROID_COURSE = 308;
constexpr int REG_TARGET_COURSE = 309;
constexpr int REG_LONG_COURSE = 310;
constexpr int REG_RINGED_ROCK = 311;
constexpr int REG_PLANET_ORBIT = 312;

// Empties the object table and sets the default sun; every region build
// (recipe or file) starts with it.
void clear_space_region();
void rand_space_region(int reg_type);

void build_gate_targ(int scan_type, float scan_x, float scan_y, float scan_z, float scan_the, float scan_psi,
                     float scan_phi, float scan_size);
void build_asteroid(int scan_type, float scan_x, float scan_y, float scan_z, float vx, float vy, float vz,
                    float scan_size);
void build_planet(float scan_x, float scan_y, float scan_z, float scan_size);

// The 20 000 stars; made once per run at start-up.
void init_star_field();

// Puts every ship back at the start of an engagement.
void init_trajectories();
// It ends with hooks.start_reset_done (core/hl_hooks.h), so that the driver
// can refresh the data output parameters and hand the view back to the cockpit.

// FIELD placement looks up neighbours in a spatial grid; switching it off
// falls back to testing every earlier object (same results, slower).
extern bool g_field_grid_enabled;
