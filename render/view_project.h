// view_project.h -- the scene's camera in numbers: where a world point or direction lands on the logical screen
#pragma once

// The projection and view the world pass is drawn with this frame: the same
// frustum and viewport as OGL_viewport, the same turns as scene_rotations
// and the camera's translation.
struct scene_camera {
    float proj[16];   // column-major, as GL keeps it
    float mv[16];
    int vp[4];        // viewport in pixels
    float xy_scale, x_off;
};
void VIEW_scene_camera(scene_camera* c);

// A world point (w 1) or direction (w 0) on the screen. In front of the eye,
// (x, y) is where the scene draws it, in logical units. (dx, dy) is the way
// from the middle of the view towards it in the screen's axes (right, up),
// whether in front or behind: the way to turn; zero dead ahead or astern.
struct view_point {
    float x, y;
    float dx, dy;
    bool in_front;
};
view_point VIEW_project(const scene_camera& c, const float* xyz, float w);
