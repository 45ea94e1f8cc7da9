// view_volume.h -- the frame's view volume: which spheres it can see, how large they look on screen
#pragma once

// Six planes (left, right, bottom, top, near, far) of the volume a
// projection times modelview matrix sees, each a x + b y + c z + d >= 0
// inside with (a, b, c) of unit length, plus what turns a size at a depth
// into pixels.
struct view_volume {
    float plane[6][4];
    float mv[16];            // modelview, column-major as GL keeps it
    float pix_per_unit = 0;  // pixels per world unit at eye depth 1
};

// Builds the volume from column-major projection and modelview matrices and
// the viewport height in pixels.
void VIEW_volume_from(const float* proj, const float* modelview, float viewport_h, view_volume* v);
// The same from the current GL matrices and viewport.
void VIEW_volume_now(view_volume* v);
// False only when the whole sphere lies outside one of the planes.
bool VIEW_sphere_visible(const view_volume& v, const float* centre, float radius);
// Radius in pixels of a sphere at `centre` (world); a sphere at or behind
// the eye counts as huge.
float VIEW_projected_radius(const view_volume& v, const float* centre, float radius);
