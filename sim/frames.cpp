// frames.cpp -- world <-> body rotations from a ship's stored sines and cosines
#include "sim/frames.h"

#include "core/hl_types.h"

void wrl_to_veh(float x, float y, float z, float* xo, float* yo, float* zo, int w)
{
    const flt_struct& f = flt[w];
    // Yaw comes first: a turn by psi in the x–z plane, with y unchanged; pitch (y–z) and then roll
    // (x–y) follow on the turned values.
    const float x1 = x * f.cos_psi + z * f.sin_psi;
    const float z1 = z * f.cos_psi - x * f.sin_psi;
    const float y2 = y * f.cos_the + z1 * f.sin_the;
    const float z2 = z1 * f.cos_the - y * f.sin_the;
    *xo = x1 * f.cos_phi - y2 * f.sin_phi;
    *yo = y2 * f.cos_phi + x1 * f.sin_phi;
    *zo = z2;
}

void veh_to_wrl(float x, float y, float z, float* xo, float* yo, float* zo, int w)
{
    const flt_struct& f = flt[w];
    // The inverse runs the turns in reverse order (roll, pitch, then yaw), and each sine's sign is
    // flipped.
    const float x1 = x * f.cos_phi + y * f.sin_phi;
    const float y1 = y * f.cos_phi - x * f.sin_phi;
    const float z2 = z * f.cos_the + y1 * f.sin_the;
    const float yv = y1 * f.cos_the - z * f.sin_the;
    const float xv = x1 * f.cos_psi - z2 * f.sin_psi;
    const float zv = z2 * f.cos_psi + x1 * f.sin_psi;
    *xo = xv;
    *yo = yv;
    *zo = zv;
}

void veh_point_to_wrl(int w, float x, float y, float z, float* out)
{
    float wx, wy, wz;
    veh_to_wrl(x, y, z, &wx, &wy, &wz, w);
    // The ship's centre is added only after rotating, because veh_to_wrl turns a vector and does
    // no translation.
    out[0] = wx + flt[w].x;
    out[1] = wy + flt[w].y;
    out[2] = wz + flt[w].z;
}
