// view_volume.cpp -- the frame's view volume: which spheres it can see, how large they look on screen
#include "render/view_volume.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Column-major product a * b.
void mat_mul(const float* a, const float* b, float* out)
{
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++) {
            float s = 0.0f;
            for (int k = 0; k < 4; k++) s += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = s;
        }
}

} // namespace

void VIEW_volume_from(const float* proj, const float* modelview, float viewport_h, view_volume* v)
{
    float m[16];
    mat_mul(proj, modelview, m);
    // Row i of the combined matrix is m[i], m[4 + i], m[8 + i], m[12 + i];
    // a clip-space bound -w <= x <= w becomes row3 + row0 >= 0 and so on.
    auto row = [&](int i, int k) { return m[k * 4 + i]; };
    for (int p = 0; p < 6; p++) {
        const int axis = p / 2;
        const float sgn = (p & 1) ? -1.0f : 1.0f;
        float* pl = v->plane[p];
        for (int k = 0; k < 4; k++) pl[k] = row(3, k) + sgn * row(axis, k);
        const float len = std::sqrt(pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
        if (len > 0.0f)
            for (int k = 0; k < 4; k++) pl[k] /= len;
    }
    for (int k = 0; k < 16; k++) v->mv[k] = modelview[k];
    v->pix_per_unit = 0.5f * viewport_h * proj[5];
}

void VIEW_volume_now(view_volume* v)
{
    float proj[16], mv[16];
    GLint vp[4] = {0, 0, 0, 0};
    glGetFloatv(GL_PROJECTION_MATRIX, proj);
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    glGetIntegerv(GL_VIEWPORT, vp);
    VIEW_volume_from(proj, mv, (float)vp[3], v);
}

bool VIEW_sphere_visible(const view_volume& v, const float* c, float radius)
{
    for (const float* pl : v.plane)
        if (pl[0] * c[0] + pl[1] * c[1] + pl[2] * c[2] + pl[3] < -radius) return false;
    return true;
}

float VIEW_projected_radius(const view_volume& v, const float* c, float radius)
{
    const float z_eye = v.mv[2] * c[0] + v.mv[6] * c[1] + v.mv[10] * c[2] + v.mv[14];
    const float depth = -z_eye - radius;
    if (!(depth > 1e-3f)) return 1e30f;
    return radius * v.pix_per_unit / depth;
}
