// frames.h -- rotations between the world frame and a ship's body frame
#pragma once

// World vector into ship w's body axes (no translation), from the sines and
// cosines of w's angles held in flt.
void wrl_to_veh(float x, float y, float z, float* xo, float* yo, float* zo, int w);
// The exact inverse of wrl_to_veh.
void veh_to_wrl(float x, float y, float z, float* xo, float* yo, float* zo, int w);
// A point of ship w's body (metres from its centre, body axes) in world coordinates.
void veh_point_to_wrl(int w, float x, float y, float z, float* out);
