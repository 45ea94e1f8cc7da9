// view_project.cpp -- the scene's camera in numbers: where a world point or direction lands on the logical screen
#include "render/view_project.h"

#include "core/hl_mnw.h"
#include "core/ren.h"
#include "render/hl_graph.h"
#include "render/plot.h"

#include <cmath>

namespace {

constexpr float DEG = 3.14159265358979f / 180.0f;

// The entries where i % 5 is 0 are 0, 5, 10 and 15, the diagonal of a 4x4 matrix in either row or
// column order.
void identity(float* m)
{
    for (int i = 0; i < 16; i++) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// m = m * b, column-major.
void mul(float* m, const float* b)
{
    // The product goes to a separate buffer because m is read as input all through the loop;
    // writing it in place would feed changed entries into later sums.
    float out[16];
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++) {
            float s = 0.0f;
            for (int k = 0; k < 4; k++) s += m[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = s;
        }
    for (int i = 0; i < 16; i++) m[i] = out[i];
}

// As glRotatef about a unit axis.
void rotate(float* m, float deg, float x, float y, float z)
{
    const float c = std::cos(deg * DEG), s = std::sin(deg * DEG), t = 1.0f - c;
    // The columns are written one after another (column-major), so the first four values are the
    // image of the x axis; the formula needs a unit axis, which every call here passes.
    const float r[16] = {t * x * x + c,     t * x * y + s * z, t * x * z - s * y, 0.0f,
                         t * x * y - s * z, t * y * y + c,     t * y * z + s * x, 0.0f,
                         t * x * z + s * y, t * y * z - s * x, t * z * z + c,     0.0f,
                         0.0f,              0.0f,              0.0f,              1.0f};
    mul(m, r);
}

void translate(float* m, float x, float y, float z)
{
    float t[16];
    identity(t);
    // In column-major order the translation is the fourth column, elements 12 to 14.
    t[12] = x, t[13] = y, t[14] = z;
    mul(m, t);
}

} // namespace

void VIEW_scene_camera(scene_camera* c)
{
    ogl_perspective p;
    OGL_perspective_of(mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix,
                       mnw.y2_pix, near_clip, far_clip, ren.zoom_act, &p);
    // glFrustum's matrix.
    float* P = c->proj;
    for (int i = 0; i < 16; i++) P[i] = 0.0f;
    // The standard glFrustum entries; with a symmetric frustum (left = -right) P[8] and P[9] come
    // out 0.
    P[0] = 2.0f * p.znear / (p.right - p.left);
    P[5] = 2.0f * p.znear / (p.top - p.bottom);
    P[8] = (p.right + p.left) / (p.right - p.left);
    P[9] = (p.top + p.bottom) / (p.top - p.bottom);
    P[10] = -(p.zfar + p.znear) / (p.zfar - p.znear);
    P[11] = -1.0f;
    P[14] = -2.0f * p.zfar * p.znear / (p.zfar - p.znear);
    for (int i = 0; i < 4; i++) c->vp[i] = p.vp[i];
    // A missing scale falls back to 1 so that VIEW_project never divides by zero.
    c->xy_scale = mnw.xy_scale > 0.0f ? mnw.xy_scale : 1.0f;
    c->x_off = mnw.x_off;

    // The turns of scene_rotations, in its order, then the camera's place.
    float* M = c->mv;
    identity(M);
    // Each rotate multiplies on the right, as GL does, so the first turn listed is applied last to
    // a point, matching scene_rotations called in this same order.
    rotate(M, ren.elum_ref_the, -1.0f, 0.0f, 0.0f);
    rotate(M, ren.elum_ref_psi, 0.0f, 1.0f, 0.0f);
    rotate(M, ren.elum_ref_phi, 0.0f, 0.0f, 1.0f);
    rotate(M, ren.cock_the, -1.0f, 0.0f, 0.0f);
    rotate(M, ren.cock_psi, 0.0f, 1.0f, 0.0f);
    rotate(M, ren.cock_phi, 0.0f, 0.0f, 1.0f);
    if (ren.vert1 != 0.0f) rotate(M, -90.0f, 0.0f, 0.0f, 1.0f);
    if (ren.vert2 != 0.0f) rotate(M, 90.0f, 0.0f, 0.0f, 1.0f);
    rotate(M, ren.basic_phi, 0.0f, 0.0f, 1.0f);
    rotate(M, ren.basic_the, -1.0f, 0.0f, 0.0f);
    rotate(M, ren.basic_psi, 0.0f, 1.0f, 0.0f);
    // Applied last here and so first to a point: the world is moved to put the eye at the origin
    // before any turn.
    translate(M, -ren.view_xyz[0], -ren.view_xyz[1], -ren.view_xyz[2]);
}

view_point VIEW_project(const scene_camera& c, const float* xyz, float w)
{
    const float* M = c.mv;
    const float* P = c.proj;
    float e[4];
    // With w 0 the translation column drops out, so a direction is turned but not moved.
    for (int r = 0; r < 4; r++) e[r] = M[r] * xyz[0] + M[4 + r] * xyz[1] + M[8 + r] * xyz[2] + M[12 + r] * w;
    const float cx = P[0] * e[0] + P[8] * e[2];
    const float cy = P[5] * e[1] + P[9] * e[2];
    const float cw = -e[2];
    view_point v{};
    // The screen's axes point the eye's way: x right, y up; the pixels per
    // unit of slope are the frustum's, so a turn reads the same both ways.
    v.dx = P[0] * e[0] * (float)c.vp[2];
    v.dy = P[5] * e[1] * (float)c.vp[3];
    // The margin scales with the vector's size, so a direction (w 0) and a far point are judged
    // alike.
    v.in_front = cw > 1e-6f * (std::fabs(e[0]) + std::fabs(e[1]) + std::fabs(e[2]));
    if (!v.in_front) return v;
    // Normalised device coordinates -1..1 to pixels: with vp {0, 0, 800, 600}, a point at cx / cw
    // = 0 lands at px 400.
    const float px = (float)c.vp[0] + (cx / cw + 1.0f) * 0.5f * (float)c.vp[2];
    const float py = (float)c.vp[1] + (cy / cw + 1.0f) * 0.5f * (float)c.vp[3];
    // Pixels to logical units: with xy_scale 2 and x_off 10, px 400 becomes x 190.
    v.x = px / c.xy_scale - c.x_off;
    v.y = py / c.xy_scale;
    return v;
}
