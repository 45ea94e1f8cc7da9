// scene_lists.h -- geometry that never changes between frames, compiled once into display lists
#pragma once

#include "core/hl_types.h"

// Levels of detail of a rock's mesh, finest first, each with fewer faces
// than the one before: a level keeps every ring_step-th ring and
// col_step-th column (the end rings and the seam always), never fewer than
// rock_min_rings rings and rock_min_cols columns (the seam counts twice).
struct rock_level {
    int ring_step, col_step;
};
constexpr int ROCK_LODS = 7;
constexpr rock_level rock_levels[ROCK_LODS] = {{1, 1}, {1, 2}, {2, 2}, {2, 3}, {2, 4}, {3, 6}, {4, 8}};
constexpr int rock_min_rings = 2;
constexpr int rock_min_cols = 4;

// A rock is drawn at the coarsest level whose mesh lies within
// rock_stray_px pixels of its full mesh everywhere on screen. How far a
// level strays depends on the rock: a big one is smooth with many rings and
// columns to lose, a small one has few, each carrying a lump. So it is
// measured per rock, once for each mesh, not set per size. The largest gap
// is mostly inside the outline, where it only moves the shading: at 3
// pixels the outline strays by a third of a pixel on average (the scene
// lists' tests hold it there).
constexpr float rock_stray_px = 3.0f;

// A rock's size as the scene measures its picture: 1.25 times its largest
// half size, past most lumps. The levels' strays are fractions of it.
float rock_picture_size(const obj_struct& o);
// How far level `lod` of rock g lies from the full mesh at most, as a
// fraction of rock_picture_size. 0 for the full mesh.
float OGL_rock_lod_stray(int g, int lod);
// Level of detail for rock g, its picture `radius_px` pixels in radius. A
// mesh made by hand (stamped 0) is always drawn whole.
int OGL_rock_lod(int g, float radius_px);
// Ring or column indices (ascending, first 0, last `last`) taking every
// step-th one, with the step shortened until at least `min_count` of them
// are kept while there are that many. Answers how many were written into
// `out` (room for last + 1).
int OGL_rock_lod_steps(int last, int step, int min_count, int* out);

// Draws the star field, the planet mesh (in its own frame) and rock g (in
// its own frame) from compiled lists, compiling on first use and again
// after the mesh's stamp changed. A mesh stamped 0 is drawn directly.
void OGL_draw_star_list();
// The planet: with `eye` (the camera in the planet's frame) and its radius
// R, only the patches in view and at least partly this side of the horizon;
// without, the whole sphere.
// `polar` false leaves out the two rows of patches round the poles.
void OGL_draw_planet_list(const float* eye = nullptr, float R = 0.0f, bool polar = true);
extern int planet_patches_drawn;
// Whether a patch of the planet of radius R, within `reach` of `centre`,
// its normals within `spread` radians of `axis`, can show a face to a camera
// at `eye` (the planet's frame) inside the view volume vv.
struct view_volume;
bool OGL_planet_patch_seen(const float* centre, float reach, const float* axis, float spread, float R,
                           const float* eye, const view_volume& vv);
// How far a face of the planet's 2-degree grid may turn from the normals
// at its corners, with room to spare.
constexpr float planet_facet_rad = 0.035f;
void OGL_draw_rock_list(int g, int lod);

// The lists belong to a GL context: forgets them (without deleting: the
// context is gone) when a new one has been made since they were compiled.
void OGL_lists_check_context();

// Immediate-mode rock mesh at a level of detail (lod 0 is the full mesh).
void plot_asteroid_lod(int g, int lod);
