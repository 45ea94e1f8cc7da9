// scene_lists.h -- geometry that never changes between frames, compiled once into display lists
#pragma once

#include "core/hl_types.h"

// Levels of detail of a rock's mesh: every ring and column, every second,
// every fourth (the end rings and the seam are always kept).
constexpr int ROCK_LODS = 3;

// Level of detail for a rock whose picture is `radius_px` pixels in radius:
// rocks of rock_lod_px[0] pixels and more keep their full mesh, those under
// rock_lod_px[1] get the coarsest; at least rock_min_rings rings and
// rock_min_cols columns stay (a small rock has few to lose).
constexpr float rock_lod_px[2] = {20.0f, 10.0f};
constexpr int rock_min_rings = 5;
constexpr int rock_min_cols = 6;
int OGL_rock_lod(float radius_px);
// Ring or column indices (ascending, first 0, last `last`) that a level
// keeps out of 0..last; at least `min_count` of them while there are that
// many. Answers how many were written into `out` (room for last + 1).
int OGL_rock_lod_steps(int last, int lod, int min_count, int* out);

// Draws the star field, the planet mesh (in its own frame) and rock g (in
// its own frame) from compiled lists, compiling on first use and again
// after the mesh's stamp changed. A mesh stamped 0 is drawn directly.
void OGL_draw_star_list();
void OGL_draw_planet_list();
void OGL_draw_rock_list(int g, int lod);

// The lists belong to a GL context: forgets them (without deleting: the
// context is gone) when a new one has been made since they were compiled.
void OGL_lists_check_context();

// Immediate-mode rock mesh at a level of detail (lod 0 is the full mesh).
void plot_asteroid_lod(int g, int lod);
