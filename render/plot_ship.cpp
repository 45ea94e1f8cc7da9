// plot_ship.cpp -- procedural ship geometry: a design's parts, tanks and engines as GL primitives
//
// Winding: front faces are clockwise on screen (glFrontFace(GL_CW)) and back
// faces are culled, so every closed surface below lists its vertices so that
// the right-hand normal of its first triangle points into the solid.
//
// Index of this file:
// [SECTION] small helpers
// [SECTION] girders
// [SECTION] hull primitives
// [SECTION] biodomes and trees
// [SECTION] habitat ring
// [SECTION] engines
// [SECTION] the ship, piece by piece
#include "render/plot_ship.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_mnw.h"
#include "render/hl_graph.h"
#include "render/plot.h"
#include "render/ship_lists.h"
#include "render/world.h"
#include "sim/frames.h"
#include "sim/sim_random.h"
#include "sim/trajectory.h"


float pulse_w_prev[10][20][3];

// [SECTION] small helpers ------------------------------------------------------

static inline float dsin(int a) { return lookup_sin[intwrap(a, 0, 360)]; }
static inline float dcos(int a) { return lookup_cos[intwrap(a, 0, 360)]; }

// Flicker of the flames comes from its own stream so that drawing a frame
// never shifts the simulation's random sequence.
static rand_stream flicker_stream{12345u};
static float flicker(float lo, float hi) { return flicker_stream.flt(lo, hi); }

// Normal of the face a, b, c as seen from its front (clockwise) side.
static void front_normal(const float* a, const float* b, const float* c, float* n)
{
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    find_normal_vects(v, u, n);   // v x u = -(u x v): the clockwise side
}

// A flat polygon of n corners seen from the side `out` points to; the corner
// order is flipped when needed so that side is the clockwise front.
static void flat_polygon(int n, const float (*p)[3], const float (*st)[2], const float* out)
{
    float nrm[3];
    front_normal(p[0], p[1], p[2], nrm);
    bool flip = nrm[0] * out[0] + nrm[1] * out[1] + nrm[2] * out[2] < 0.0f;
    glNormal3f(out[0], out[1], out[2]);
    glBegin(GL_POLYGON);
    for (int i = 0; i < n; i++) {
        int k = flip ? n - 1 - i : i;
        glTexCoord2f(st[k][0], st[k][1]);
        glVertex3fv(p[k]);
    }
    glEnd();
}

// A disc of 12 sides at height z facing +z (face_up) or -z.
static void disc12(float rad, float z, bool face_up)
{
    glNormal3f(0.0f, 0.0f, face_up ? 1.0f : -1.0f);
    glBegin(GL_POLYGON);
    for (int i = 0; i <= 11; i++) {
        int a = face_up ? 360 - 30 * i : 30 * i;
        glTexCoord2f(0.5f + 0.5f * dsin(a), 0.5f + 0.5f * dcos(a));
        glVertex3f(rad * dsin(a), -rad * dcos(a), z);
    }
    glEnd();
}

// Orients the current frame so that local z runs from p1 to p2 (origin at
// the midpoint); returns the half length.
static float frame_along(const float* p1, const float* p2)
{
    float d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    glTranslatef(0.5f * (p1[0] + p2[0]), 0.5f * (p1[1] + p2[1]), 0.5f * (p1[2] + p2[2]));
    if (len < 1e-6f) return 0.0f;
    float cz = d[2] / len;
    float ax = -d[1], ay = d[0];   // z x d
    float al = std::sqrt(ax * ax + ay * ay);
    if (al > 1e-6f) {
        glRotatef(std::acos(fltlim(cz, -1.0f, 1.0f)) * 57.29578f, ax / al, ay / al, 0.0f);
    } else if (cz < 0.0f) {
        glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
    }
    return 0.5f * len;
}

// [SECTION] girders -------------------------------------------------------------

void long_girder(float x1, float y1, float z1, float x2, float y2, float z2, float sep, float rad)
{
    (void)x2;
    (void)y2;
    static const float cx[5] = {-1, -1, 1, 1, -1};
    static const float cy[5] = {-1, 1, 1, -1, -1};
    const float s2 = sep > 1e-6f ? (z1 - z2) / sep : 1.0f;
    // Corners run clockwise seen from +z; listing the +z end first puts the
    // right-hand normal inwards whenever z1 > z2.
    const bool swap = z1 < z2;
    glBegin(GL_QUAD_STRIP);
    for (int k = 0; k < 5; k++) {
        glNormal3f(0.7071f * cx[k], 0.7071f * cy[k], 0.0f);
        float x = x1 + rad * cx[k], y = y1 + rad * cy[k];
        if (!swap) {
            glTexCoord2f(0.0f, (float)k);
            glVertex3f(x, y, z1);
            glTexCoord2f(s2, (float)k);
            glVertex3f(x, y, z2);
        } else {
            glTexCoord2f(s2, (float)k);
            glVertex3f(x, y, z2);
            glTexCoord2f(0.0f, (float)k);
            glVertex3f(x, y, z1);
        }
    }
    glEnd();
}

void single_girder(float slen, float rad)
{
    OGL_bind(TEX_GIRDER, 0);
    long_girder(0, 0, slen, 0, 0, -slen, 4.0f * rad, rad);
}

void quad_girders(float x, float y, float z, float sep, float rad)
{
    // Bars along x at y +- sep, then along y at x +- sep; each is a girder
    // along local z turned into place, textured once along its length.
    for (int b = 0; b < 4; b++) {
        glPushMatrix();
        if (b < 2) {
            glTranslatef(x, y + (b == 0 ? sep : -sep), z);
            glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        } else {
            glTranslatef(x + (b == 2 ? sep : -sep), y, z);
            glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
        }
        long_girder(0, 0, sep, 0, 0, -sep, 2.0f * sep, rad);
        glPopMatrix();
    }
}

// A damaged or hand-edited design may carry an absurd length: the frame
// count is held so that one girder can never stall the frame.
int girder_frame_count(float slen, float sep)
{
    const float q = slen / std::max(sep, 1.0f);
    if (!(q >= 1.0f)) return 1;
    if (q > 2000.0f) return 2000;
    return (int)q;
}

float girder_frame_spacing(float slen, float sep) { return 2.0f * slen / (float)girder_frame_count(slen, sep); }

// Width of a tunnel facet: eight facets round a 1.5 m tube.
static float tunnel_facet()
{
    static float h = 0.0f;
    if (h == 0.0f) h = 2.0f * 3.1415927f * 1.5f / 8.0f;
    return h;
}

static void plot_tunnel(float slen)
{
    const float r = 1.5f;
    const float s2 = 2.0f * slen / tunnel_facet();
    OGL_bind(TEX_TUNNEL, 0);
    glBegin(GL_QUAD_STRIP);
    for (int k = 0; k <= 8; k++) {
        int a = 45 * k;
        glNormal3f(dsin(a), -dcos(a), 0.0f);
        glTexCoord2f(0.0f, (float)k);
        glVertex3f(r * dsin(a), -r * dcos(a), -slen);
        glTexCoord2f(s2, (float)k);
        glVertex3f(r * dsin(a), -r * dcos(a), slen);
    }
    glEnd();
}

void full_girder(float slen, float sep, float rad, int has_tunnel, int plot_solid_part)
{
    if (plot_solid_part) {
        OGL_bind(TEX_GIRDER, 0);
        for (int c = 0; c < 4; c++) {
            float x = (c & 1) ? sep : -sep;
            float y = (c & 2) ? sep : -sep;
            long_girder(x, y, slen, x, y, -slen, sep, rad);
        }
        const int n = girder_frame_count(slen, sep);
        const float spacing = girder_frame_spacing(slen, sep);
        for (int g = 0; g <= n; g++) quad_girders(0, 0, slen - g * spacing, sep, 0.75f * rad);
    } else if (has_tunnel) {
        plot_tunnel(slen);
    }
}

// [SECTION] hull primitives --------------------------------------------------------

void simple_cylinder(float slen, float rad, int endcap, int t1, int t2, int t3)
{
    OGL_bind(t1, 0);
    glBegin(GL_QUAD_STRIP);
    for (int a = 0; a <= 360; a += 30) {
        glNormal3f(dsin(a), -dcos(a), 0.0f);
        glTexCoord2f(0.0f, a / 30.0f);
        glVertex3f(rad * dsin(a), -rad * dcos(a), -slen);
        glTexCoord2f(1.0f, a / 30.0f);
        glVertex3f(rad * dsin(a), -rad * dcos(a), slen);
    }
    glEnd();
    if (endcap) {
        OGL_bind(t2, 0);
        disc12(rad, -slen, false);
        OGL_bind(t3, 0);
        disc12(rad, slen, true);
    }
}

// A 12-sided cone section from radius r1 at z1 to r2 at z2 (z1 < z2).
static void cone_strip(float r1, float z1, float t1, float r2, float z2, float t2)
{
    float dr = r2 - r1, dz = z2 - z1;
    float l = std::sqrt(dr * dr + dz * dz);
    float nr = l > 0 ? dz / l : 1.0f, nz = l > 0 ? -dr / l : 0.0f;
    glBegin(GL_QUAD_STRIP);
    for (int a = 0; a <= 360; a += 30) {
        glNormal3f(nr * dsin(a), -nr * dcos(a), nz);
        glTexCoord2f(a / 30.0f, t1);
        glVertex3f(r1 * dsin(a), -r1 * dcos(a), z1);
        glTexCoord2f(a / 30.0f, t2);
        glVertex3f(r2 * dsin(a), -r2 * dcos(a), z2);
    }
    glEnd();
}

// Set while the translucent pass draws: a bridge then draws its glass band
// only. Glass writes no depth, so drawn among the solid parts it would let
// every solid part drawn after it show through.
static bool glass_pass = false;

void tap_cylinder(float slen, float rad, float lr, float tr, int clear_sides, int t1, int t2, int t3, int t4)
{
    const float zi = slen * lr;
    const float re = rad * tr;
    if (clear_sides && glass_pass) {
        GLboolean cull = glIsEnabled(GL_CULL_FACE);
        glDisable(GL_CULL_FACE);
        OGL_setstate(ST_HULL_GLASS);
        simple_cylinder(zi, rad, 0, t2, t2, t2);
        OGL_setstate(ST_HULL);
        if (cull) glEnable(GL_CULL_FACE);
        return;
    }
    OGL_bind(t1, 0);
    cone_strip(re, -slen, 0.0f, rad, -zi, 0.25f);
    cone_strip(rad, zi, 0.75f, re, slen, 1.0f);
    OGL_bind(t3, 0);
    disc12(re, slen, true);
    OGL_bind(t4, 0);
    disc12(re, -slen, false);
    if (clear_sides) {
        // The window band: the end sections get their own inner walls so the
        // hull reads as closed through the glass.
        OGL_bind(t4, 0);
        disc12(rad, zi, false);
        OGL_bind(t3, 0);
        disc12(rad, -zi, true);
        // the glass itself waits for the translucent pass
    } else {
        simple_cylinder(zi, rad, 0, t2, t2, t2);
    }
}

void bridge(float slen, float rad, float lr, float tr)
{
    tap_cylinder(slen, rad, lr, tr, 1, TEX_BRIDGE, TEX_TUNNEL, TEX_BODY_END, TEX_BODY_END);
}

void semi_sphere(float rad, int t1)
{
    OGL_bind(t1, 0);
    for (int d = 0; d < 4; d++) {
        int p1 = intround(90.0f * (d + 1) / 5.0f);
        int p2 = intround(90.0f * (d + 2) / 5.0f);
        glBegin(GL_QUAD_STRIP);
        for (int a = 0; a <= 360; a += 30) {
            glNormal3f(dsin(p1) * dsin(a), dsin(p1) * dcos(a), dcos(p1));
            glTexCoord2f(0.0f, a / 90.0f);
            glVertex3f(rad * dsin(p1) * dsin(a), rad * dsin(p1) * dcos(a), rad * dcos(p1));
            glNormal3f(dsin(p2) * dsin(a), dsin(p2) * dcos(a), dcos(p2));
            glTexCoord2f(1.0f, a / 90.0f);
            glVertex3f(rad * dsin(p2) * dsin(a), rad * dsin(p2) * dcos(a), rad * dcos(p2));
        }
        glEnd();
    }
    // Flat cap over the top ring, seen from +z.
    const float rt = rad * dsin(18), zt = rad * dcos(18);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_TRIANGLE_FAN);
    glTexCoord2f(0.5f, 0.5f);
    glVertex3f(0.0f, 0.0f, zt);
    for (int a = 0; a <= 360; a += 30) {
        glTexCoord2f(0.5f + 0.5f * dsin(a), 0.5f + 0.5f * dcos(a));
        glVertex3f(rt * dsin(a), rt * dcos(a), zt);
    }
    glEnd();
}

void wing(float dx, float dy, float dz, int t1)
{
    OGL_bind(t1, 0);
    glShadeModel(GL_FLAT);
    // Faces at x = -dx, z = -dz, x = +dx, z = +dz, each from its outer side.
    const float fx[4] = {-dx, 0, dx, 0};
    const float fz[4] = {0, -dz, 0, dz};
    for (int f = 0; f < 4; f++) {
        float p[4][3], st[4][2];
        float out[3] = {0, 0, 0};
        if (f == 0 || f == 2) {
            out[0] = f == 0 ? -1.0f : 1.0f;
            float zs[4] = {-dz, -dz, dz, dz};
            float ys[4] = {dy, 0, 0, dy};
            for (int i = 0; i < 4; i++) {
                p[i][0] = fx[f];
                p[i][1] = ys[i];
                p[i][2] = zs[i];
            }
        } else {
            out[2] = f == 1 ? -1.0f : 1.0f;
            float xs[4] = {-dx, -dx, dx, dx};
            float ys[4] = {dy, 0, 0, dy};
            for (int i = 0; i < 4; i++) {
                p[i][0] = xs[i];
                p[i][1] = ys[i];
                p[i][2] = fz[f];
            }
        }
        for (int i = 0; i < 4; i++) {
            st[i][0] = p[i][1] > 0.5f * dy ? 0.0f : 1.0f;
            st[i][1] = (float)f + (i >= 2 ? 1.0f : 0.0f);
        }
        flat_polygon(4, p, st, out);
    }
    glShadeModel(GL_SMOOTH);
}

// Octagon corner k (0..8, 8 closing on 0) of a station with half widths wx, wy.
static void octo_corner(int k, float b, float wx, float wy, float* x, float* y)
{
    static const float sx[8] = {-1, -1, -1, -1, 1, 1, 1, 1};
    static const float sy[8] = {-1, -1, 1, 1, 1, 1, -1, -1};
    static const int bevel_x[8] = {1, 0, 0, 1, 1, 0, 0, 1};   // which coordinate carries b
    k &= 7;
    *x = sx[k] * wx * (bevel_x[k] ? b : 1.0f);
    *y = sy[k] * wy * (bevel_x[k] ? 1.0f : b);
}

void octo_body(float sdx, float sdy, float sdz, float lr, float tr, int is_dock, int t1)
{
    float st_z[6], st_wx[6], st_wy[6];
    int n = 4;
    st_z[0] = -sdz;      st_wx[0] = sdx * tr; st_wy[0] = sdy * tr;
    st_z[1] = -sdz * lr; st_wx[1] = sdx;      st_wy[1] = sdy;
    st_z[2] = sdz * lr;  st_wx[2] = sdx;      st_wy[2] = sdy;
    st_z[3] = sdz;       st_wx[3] = sdx * tr; st_wy[3] = sdy * tr;
    if (is_dock) {
        st_z[4] = sdz;         st_wx[4] = 0.9f * sdx * tr; st_wy[4] = 0.9f * sdy * tr;
        st_z[5] = -0.9f * sdz; st_wx[5] = st_wx[4];        st_wy[5] = st_wy[4];
        n = 6;
    }
    const float b = is_dock ? 0.95f : 0.5f;
    OGL_bind(t1, 0);
    glShadeModel(GL_FLAT);
    for (int i = 0; i + 1 < n; i++) {
        // Listing the farther station first keeps the front on the outside of
        // the hull and on the inside of the docking bay.
        const int A = i + 1, B = i;
        float s_far = (float)std::max(intround(std::fabs(st_z[A] - st_z[B]) / std::max(sdx, 1e-6f)), 1);
        float pa[9][3], pb[9][3];
        for (int k = 0; k <= 8; k++) {
            octo_corner(k, b, st_wx[A], st_wy[A], &pa[k][0], &pa[k][1]);
            pa[k][2] = st_z[A];
            octo_corner(k, b, st_wx[B], st_wy[B], &pb[k][0], &pb[k][1]);
            pb[k][2] = st_z[B];
        }
        glBegin(GL_QUAD_STRIP);
        for (int k = 0; k <= 8; k++) {
            if (k > 0) {
                float nrm[3];
                front_normal(pa[k - 1], pb[k - 1], pa[k], nrm);
                glNormal3fv(nrm);
            }
            glTexCoord2f(s_far, (float)k);
            glVertex3fv(pa[k]);
            glTexCoord2f(0.0f, (float)k);
            glVertex3fv(pb[k]);
        }
        glEnd();
    }
    OGL_bind(TEX_BODY_END, 0);
    for (int e = 0; e < 2; e++) {
        const int i = e == 0 ? 0 : n - 1;
        float p[8][3], st[8][2];
        for (int k = 0; k < 8; k++) {
            octo_corner(k, b, st_wx[i], st_wy[i], &p[k][0], &p[k][1]);
            p[k][2] = st_z[i];
            st[k][0] = st_wx[i] > 0 ? p[k][0] / st_wx[i] : 0.0f;
            st[k][1] = st_wy[i] > 0 ? p[k][1] / st_wy[i] : 0.0f;
        }
        float out[3] = {0.0f, 0.0f, e == 0 ? -1.0f : 1.0f};
        flat_polygon(8, p, st, out);
    }
    glShadeModel(GL_SMOOTH);
}

// [SECTION] biodomes and trees -------------------------------------------------------

void biodome_tree(float rad, int t, float* x, float* z, int* kind)
{
    *x = flt_seedrand(-0.7f * rad, 0.7f * rad, t);
    *z = flt_seedrand(-0.7f * rad, 0.7f * rad, 2 * t);
    *kind = (int)flt_seedrand(0.0f, 7.0f, 3 * t);
}

// Trees are 14 m tall; in a dome too small for that they shrink with it so
// that the orchard stays under the glass.
static float tree_size = 14.0f;

float biodome_tree_size(float rad) { return std::min(14.0f, 0.3f * rad); }

bool biodome_tree_fits(float rad, float x, float z) { return x * x + z * z <= 0.49f * rad * rad; }

// A tree is two crossed cards, each sent as two triangles split along the
// diagonal from its first to its third corner: that is how a quad drawn
// directly is split, while a quad compiled into a list is split along the
// other diagonal and would shade a hair differently.
void OGL_tree(float x, float y, float z, int t, int has_shadows)
{
    (void)has_shadows;
    const float h = tree_size, w = 0.5f * tree_size;
    const float s1 = 0.125f * (float)(t % 8), t1 = 0.125f * (float)(t / 8);
    const float s2 = s1 + 0.125f, t2 = t1 + 0.12f;
    const float st[4][2] = {{s1, t1}, {s1, t2}, {s2, t2}, {s2, t1}};
    const float cards[2][4][3] = {
        {{x - w, y, z}, {x - w, y + h, z}, {x + w, y + h, z}, {x + w, y, z}},
        {{x, y, z - w}, {x, y + h, z - w}, {x, y + h, z + w}, {x, y, z + w}},
    };
    static const int corners[6] = {0, 1, 2, 0, 2, 3};
    glNormal3f(0.0f, 1.0f, 0.0f);
    for (const auto& card : cards)
        for (int k : corners) {
            glTexCoord2fv(st[k]);
            glVertex3fv(card[k]);
        }
}

static void girder_between(const float* p1, const float* p2, float rad, float repeat)
{
    glPushMatrix();
    float h = frame_along(p1, p2);
    long_girder(0, 0, h, 0, 0, -h, repeat, rad);
    glPopMatrix();
}

void bio_dome(float rad, int plot_solid_part)
{
    GLboolean cull = glIsEnabled(GL_CULL_FACE);
    if (plot_solid_part) {
        // Floor: a thin disc between z = 0 and 0.04 rad, its -z face the lawn.
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, 0.02f * rad);
        tap_cylinder(0.02f * rad, rad / 0.996f, 0.5f, 0.996f, 0, TEX_BODY_END, TEX_BODY_END, TEX_BODY_END,
                     TEX_BIOFLOOR);
        glPopMatrix();

        // Orchard: the same trees every frame for a dome of this size.
        glPushMatrix();
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
        OGL_setstate(ST_HULL_CUTOUT);
        GLint alpha_func = GL_ALWAYS;
        GLfloat alpha_ref = 0.0f;
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &alpha_func);
        glGetFloatv(GL_ALPHA_TEST_REF, &alpha_ref);
        glAlphaFunc(GL_GREATER, 0.5f);
        glDisable(GL_CULL_FACE);
        OGL_bind(TEX_TREE, 0);
        tree_size = biodome_tree_size(rad);
        glBegin(GL_TRIANGLES);
        for (int t = 0; t < 250; t++) {
            float x, z;
            int kind;
            biodome_tree(rad, t, &x, &z, &kind);
            // The square the feet are spread over reaches the rim at its
            // corners, where the glass is lowest: those trees stay out.
            if (biodome_tree_fits(rad, x, z)) OGL_tree(x, 0.0f, z, kind, 0);
        }
        glEnd();
        tree_size = 14.0f;
        glAlphaFunc((GLenum)alpha_func, alpha_ref);
        if (cull) glEnable(GL_CULL_FACE);
        OGL_setstate(ST_HULL);
        glPopMatrix();

        // Frame of the glass, bulging towards -z like the glass itself.
        OGL_bind(TEX_GIRDER, 0);
        const float w = 0.004f * rad;
        for (int d = 0; d < 4; d++) {
            int p1 = intround(90.0f * (d + 1) / 5.0f);
            int p2 = intround(90.0f * (d + 2) / 5.0f);
            float r1 = rad * dsin(p1), z1 = -rad * dcos(p1);
            float r2 = rad * dsin(p2), z2 = -rad * dcos(p2);
            for (int a = 15; a < 360; a += 30) {
                // Chord of ring p1 centred at longitude a, spanning a -+ 15.
                float c1[3] = {r1 * dsin(a - 15), r1 * dcos(a - 15), z1};
                float c2[3] = {r1 * dsin(a + 15), r1 * dcos(a + 15), z1};
                girder_between(c1, c2, w, 10.0f);
            }
            for (int a = 0; a < 360; a += 30) {
                float m1[3] = {r1 * dsin(a), r1 * dcos(a), z1};
                float m2[3] = {r2 * dsin(a), r2 * dcos(a), z2};
                girder_between(m1, m2, w, 10.0f);
            }
        }
    } else {
        OGL_setstate(ST_HULL_GLASS);
        glDisable(GL_CULL_FACE);
        glPushMatrix();
        glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
        semi_sphere(rad, TEX_BIODOME);
        glPopMatrix();
        if (cull) glEnable(GL_CULL_FACE);
        OGL_setstate(ST_HULL);
    }
}

// [SECTION] habitat ring -----------------------------------------------------------

// Stepping by the rounded spacing would give 360/7 -> 51 degrees and an
// eighth spoke at 357 crowding the first; the angles are spread exactly.
int ring_spoke_angles(int spokes, float* ang)
{
    const int n = intlim(spokes, 2, 64);
    for (int i = 0; i < n; i++) ang[i] = 360.0f * (float)i / (float)n;
    return n;
}

static void habitat_ring(int s, int e)
{
    const veh_struct& v = veh[s];
    const float arm = v.prt_len[e], biorad = v.prt_biorad[e];
    const float sep = v.prt_sep[e], rad = v.prt_rad[e];
    const float hanger = 1.15f * biorad;
    const float bear_r = 4.0f * sep, bear_l = 0.5f * bear_r;
    const float hinge = 1.5f * sep;

    glPushMatrix();
    glRotatef(flt[s].ring_phi, 0.0f, 0.0f, 1.0f);
    tap_cylinder(bear_l, bear_r, 0.85f, 0.95f, 0, TEX_BODY_SIDE, TEX_BODY_SIDE, TEX_BODY_END, TEX_BODY_END);
    glTranslatef(0.0f, 0.0f, -arm + 0.5f * bear_r);
    tap_cylinder(bear_l, bear_r, 0.85f, 0.95f, 0, TEX_BODY_SIDE, TEX_BODY_SIDE, TEX_BODY_END, TEX_BODY_END);
    glPopMatrix();

    float ang[64];
    const int n = ring_spoke_angles(v.prt_spokes[e], ang);
    for (int i = 0; i < n; i++) {
        glPushMatrix();
        glRotatef(ang[i] + flt[s].ring_phi, 0.0f, 0.0f, 1.0f);

        glPushMatrix();
        glTranslatef(0.0f, 0.5f * arm, 0.0f);
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
        full_girder(0.5f * arm, sep, rad, 1, 1);
        glPopMatrix();

        glPushMatrix();
        glTranslatef(0.0f, 0.5f * arm, -0.5f * arm);
        glRotatef(-45.0f, 1.0f, 0.0f, 0.0f);
        single_girder(1.41421356f * 0.5f * arm, rad);
        glPopMatrix();

        glTranslatef(0.0f, arm, 0.0f);
        glPushMatrix();
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        tap_cylinder(hinge, hinge, 0.85f, 0.85f, 0, TEX_BODY_SIDE, TEX_BODY_SIDE, TEX_BODY_END, TEX_BODY_END);
        glPopMatrix();

        glRotatef(-flt[s].ring_hang_ang, 1.0f, 0.0f, 0.0f);
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, 0.5f * hanger);
        full_girder(0.5f * hanger, 0.75f * sep, 0.75f * rad, 0, 1);
        glPopMatrix();
        glTranslatef(0.0f, 0.0f, hanger);
        bio_dome(biorad, 1);
        glPopMatrix();
    }
}

// [SECTION] engines -------------------------------------------------------------

float nozzle_radius(float max_thrust)
{
    return std::pow(std::max(max_thrust, 0.0f) * 0.000001f, 0.25f) * 0.92f;
}

void nozzle_turn(int axis, float dir, float* deg, int* about)
{
    *deg = 0.0f;
    *about = 1;
    if (axis == 0) {
        *deg = dir > 0 ? -90.0f : 90.0f;
        *about = 1;
    } else if (axis == 1) {
        *deg = dir > 0 ? 90.0f : -90.0f;
        *about = 0;
    } else {
        *deg = dir > 0 ? 180.0f : 0.0f;
        *about = 1;
    }
}

void plot_nozzle(float R)
{
    // Bell from the throat (R/2 at z = 0) to the exit (R at z = 2R).
    const float dz = 2.0f * R, dr = 0.5f * R;
    const float l = std::sqrt(dz * dz + dr * dr);
    const float nr = l > 0 ? dz / l : 1.0f, nz = l > 0 ? -dr / l : 0.0f;
    glBegin(GL_QUAD_STRIP);
    for (int a = 0; a <= 360; a += 30) {
        glNormal3f(nr * dsin(a), -nr * dcos(a), nz);
        glTexCoord2f(0.5f, a / 90.0f);
        glVertex3f(0.5f * R * dsin(a), -0.5f * R * dcos(a), 0.0f);
        glTexCoord2f(0.0f, a / 90.0f);
        glVertex3f(R * dsin(a), -R * dcos(a), 2.0f * R);
    }
    glEnd();
    // The inside, seen through the exit.
    glNormal3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_TRIANGLE_FAN);
    glTexCoord2f(0.75f, 0.5f);
    glVertex3f(0.0f, 0.0f, 0.5f * R);
    for (int a = 360; a >= 0; a -= 30) {
        glTexCoord2f(0.75f + 0.25f * dsin(a), 0.5f + 0.5f * dcos(a));
        glVertex3f(R * dsin(a), -R * dcos(a), 2.0f * R);
    }
    glEnd();
}

void plot_flame(float R, float k)
{
    glBegin(GL_QUAD_STRIP);
    for (int a = 0; a <= 360; a += 30) {
        float t = a / 180.0f;
        if (t > 1.0f) t = 2.0f - t;
        float ztip = 2.0f * R + 2.0f * R * k * 5.0f * flicker(0.98f, 1.02f);
        glTexCoord2f(0.0f, t);
        glVertex3f(R * dsin(a), -R * dcos(a), 2.0f * R);
        glTexCoord2f(1.0f, t);
        glVertex3f(0.4f * R * dsin(a), -0.4f * R * dcos(a), ztip);
    }
    glEnd();
}

float pulse_plate_z(float k, float w) { return 200.0f + 54.0f * k * w; }

bool pulse_detonates(float w_old, float w_new, float k) { return w_old > 0.0f && w_new < 0.0f && k > 0.0f; }

// Axis of engine e's first used direction, for the pulse drive's frame.
static void engine_frame(int s, int e, int axis)
{
    const veh_struct& v = veh[s];
    float deg;
    int about;
    nozzle_turn(axis, v.engn_diruse[e][axis], &deg, &about);
    glTranslatef(v.engn_xyz[e][0], v.engn_xyz[e][1], v.engn_xyz[e][2]);
    if (deg != 0.0f) glRotatef(deg, about == 0 ? 1.0f : 0.0f, about == 1 ? 1.0f : 0.0f, 0.0f);
}

// Point at distance d along the turned nozzle axis, in body axes.
static void nozzle_axis_point(int s, int e, int axis, float d, float* p)
{
    const veh_struct& v = veh[s];
    float dir = v.engn_diruse[e][axis];
    float q[3] = {0, 0, 0};
    // The nozzle's +z points against the thrust.
    q[axis] = dir > 0 ? -d : d;
    for (int i = 0; i < 3; i++) p[i] = v.engn_xyz[e][i] + q[i];
}

void plot_pulse_drive(int s, int e, int axis, float k)
{
    const float w = std::sin((float)s + mnw.totl_time);
    OGL_bind(TEX_BODY_SIDE, 0);
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, 60.0f);
    tap_cylinder(60.0f, 9.0f, 0.85f, 1.5f, 0, TEX_BODY_SIDE, TEX_BODY_SIDE, TEX_BODY_SIDE, TEX_BODY_SIDE);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, 120.0f + 54.0f * k * w);
    tap_cylinder(60.0f, 6.0f, 0.85f, 1.5f, 0, TEX_BODY_SIDE, TEX_BODY_SIDE, TEX_BODY_SIDE, TEX_BODY_SIDE);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, pulse_plate_z(k, w));
    tap_cylinder(20.0f, 60.0f, 0.15f, 0.2f, 0, TEX_BODY_SIDE, TEX_BODY_SIDE, TEX_BODY_SIDE, TEX_BODY_SIDE);
    glPopMatrix();

    // Each axis a drive pushes along has its own plate and its own bombs, so
    // each keeps its own last phase: one shared phase, written by the first
    // axis drawn, would let no later axis ever see its swing.
    if (s >= 0 && s < 10 && e >= 0 && e < 20 && axis >= 0 && axis < 3) {
        if (pulse_detonates(pulse_w_prev[s][e][axis], w, k)) {
            float p[3], wp[3];
            nozzle_axis_point(s, e, axis, pulse_plate_z(k, w) + 20.0f, p);
            veh_point_to_wrl(s, p[0], p[1], p[2], wp);
            start_explosion(1, wp[0], wp[1], wp[2], flt[s].vx, flt[s].vy, flt[s].vz);
        }
        pulse_w_prev[s][e][axis] = w;
    }
}

// [SECTION] the ship, piece by piece ---------------------------------------------------

static void part_frame(const veh_struct& v, int e)
{
    glTranslatef(v.prt_xyz[e][0], v.prt_xyz[e][1], v.prt_xyz[e][2]);
    glRotatef(v.prt_psi[e], 0.0f, 1.0f, 0.0f);
    glRotatef(v.prt_the[e], 1.0f, 0.0f, 0.0f);
    glRotatef(v.prt_phi[e], 0.0f, 0.0f, -1.0f);
}

static void plot_part(int s, int e)
{
    const veh_struct& v = veh[s];
    switch (v.prt_type[e]) {
    case PRT_GIRDER: single_girder(v.prt_len[e], v.prt_rad[e]); break;
    case PRT_FULL_GIRDER: full_girder(v.prt_len[e], v.prt_sep[e], v.prt_rad[e], v.prt_tunnel[e], 1); break;
    case PRT_OCTO_BODY:
        octo_body(v.prt_dxyz[e][0], v.prt_dxyz[e][1], v.prt_dxyz[e][2], v.prt_lr[e], v.prt_tr[e], v.prt_dock[e],
                  TEX_BODY_SIDE);
        break;
    case PRT_CYLINDER: simple_cylinder(v.prt_len[e], v.prt_rad[e], v.prt_endcap[e], TEX_BODY_SIDE, TEX_BODY_END, TEX_BODY_END); break;
    case PRT_TAPERED_CYLINDER:
        tap_cylinder(v.prt_len[e], v.prt_rad[e], v.prt_lr[e], v.prt_tr[e], v.prt_clear[e], TEX_BODY_SIDE,
                     TEX_BODY_SIDE, TEX_BODY_END, TEX_BODY_END);
        break;
    case PRT_DOME: semi_sphere(v.prt_rad[e], TEX_BODY_SIDE); break;
    case PRT_BRIDGE: bridge(v.prt_len[e], v.prt_rad[e], v.prt_lr[e], v.prt_tr[e]); break;
    case PRT_WING: wing(v.prt_dxyz[e][0], v.prt_dxyz[e][1], v.prt_dxyz[e][2], TEX_BODY_SIDE); break;
    case PRT_BIO_DOME: bio_dome(v.prt_rad[e], 1); break;
    case PRT_HABITAT_RING: habitat_ring(s, e); break;
    default: break;   // types above 10 are not drawn
    }
}

// A fuel tank: a cylinder closed by two domes.
static void plot_tank(const veh_struct& v, int t)
{
    const float hl = 0.5f * v.fuel_len[t], r = v.fuel_rad[t];
    glPushMatrix();
    glTranslatef(v.fuel_xyz[t][0], v.fuel_xyz[t][1], v.fuel_xyz[t][2]);
    simple_cylinder(hl, r, 0, TEX_FUELTANK, TEX_FUELTANK, TEX_FUELTANK);
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, hl);
    semi_sphere(r, TEX_FUELTANK);
    glPopMatrix();
    glTranslatef(0.0f, 0.0f, -hl);
    glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    semi_sphere(r, TEX_FUELTANK);
    glPopMatrix();
}

static void plot_solid_part(int s, int e)
{
    glPushMatrix();
    part_frame(veh[s], e);
    plot_part(s, e);
    glPopMatrix();
}

// A bridge's window band and a tapered cylinder's clear sides.
static bool part_is_glazed(const veh_struct& v, int e)
{
    const int type = v.prt_type[e];
    return type == PRT_BRIDGE || (type == PRT_TAPERED_CYLINDER && v.prt_clear[e]);
}

// Parts with something in the translucent pass: their glass, a girder's
// tunnel, a biodome's dome.
static bool part_shows_in_glass_pass(const veh_struct& v, int e)
{
    const int type = v.prt_type[e];
    if (type == PRT_FULL_GIRDER) return v.prt_tunnel[e] != 0;
    return type == PRT_BIO_DOME || part_is_glazed(v, e);
}

static void plot_glazed_part(int s, int e)
{
    const veh_struct& v = veh[s];
    glPushMatrix();
    part_frame(v, e);
    if (part_is_glazed(v, e)) {
        glass_pass = true;
        plot_part(s, e);
        glass_pass = false;
    } else if (v.prt_type[e] == PRT_FULL_GIRDER) {
        OGL_setstate(ST_HULL_GLASS);
        full_girder(v.prt_len[e], v.prt_sep[e], v.prt_rad[e], v.prt_tunnel[e], 0);
        OGL_setstate(ST_HULL);
    } else {
        bio_dome(v.prt_rad[e], 0);
    }
    glPopMatrix();
}

static float thrust_fraction(int s, int e, int axis)
{
    const float max = veh[s].engn_thrust[e];
    return max > 0 ? flt[s].engn_thrust[e][axis] / max : 0.0f;
}

static void plot_engine_nozzle(int s, int e, int axis)
{
    glPushMatrix();
    engine_frame(s, e, axis);
    OGL_bind(TEX_NOZZLE, 0);
    plot_nozzle(nozzle_radius(veh[s].engn_thrust[e]));
    glPopMatrix();
}

static void plot_engine_pulse_drive(int s, int e, int axis)
{
    glPushMatrix();
    engine_frame(s, e, axis);
    plot_pulse_drive(s, e, axis, fltlim(thrust_fraction(s, e, axis), 0.0f, 1.0f));
    OGL_bind(TEX_NOZZLE, 0);
    glPopMatrix();
}

// The pieces in drawing order: tanks, solid parts, then everything
// see-through (glass writes no depth, so it must come after all that is
// solid), then the engines.
static void list_tanks(const veh_struct& v, std::vector<ship_piece>& out)
{
    for (int t = 0; t < MAX_TANKS; t++)
        if (v.fuel_type[t] != ENGN_NONE) out.push_back({PIECE_TANK, t, 0});
}

static void list_solid_parts(const veh_struct& v, std::vector<ship_piece>& out)
{
    for (int e = 0; e < MAX_PARTS; e++) {
        if (v.prt_type[e] == PRT_NONE) continue;
        int kind = PIECE_SOLID_PART;
        if (v.prt_type[e] == PRT_HABITAT_RING) kind = PIECE_HABITAT_RING;
        else if (v.prt_type[e] == PRT_OCTO_BODY || v.prt_type[e] == PRT_WING) kind = PIECE_FLAT_PART;
        out.push_back({kind, e, 0});
    }
}

static void list_glazed_parts(const veh_struct& v, std::vector<ship_piece>& out)
{
    for (int e = 0; e < MAX_PARTS; e++)
        if (part_shows_in_glass_pass(v, e)) out.push_back({PIECE_GLAZED_PART, e, 0});
}

static void list_engines(const veh_struct& v, std::vector<ship_piece>& out)
{
    for (int e = 0; e < MAX_ENGINES; e++) {
        if (v.engn_type[e] == ENGN_NONE) continue;
        for (int axis = 0; axis < 3; axis++) {
            if (v.engn_diruse[e][axis] == 0.0f) continue;
            out.push_back({v.engn_type[e] == ENGN_PULSE ? PIECE_PULSE_DRIVE : PIECE_NOZZLE, e, axis});
        }
    }
}

void ship_pieces(int s, std::vector<ship_piece>& out)
{
    out.clear();
    if (s < 0 || s >= MAX_SHIPS) return;
    const veh_struct& v = veh[s];
    list_tanks(v, out);
    list_solid_parts(v, out);
    list_glazed_parts(v, out);
    list_engines(v, out);
}

bool ship_piece_is_fixed(const ship_piece& p)
{
    // A habitat ring turns and swings its domes with the flight state; a
    // pulse drive's plate moves with time and sets off bombs. Flat-shaded
    // parts are few vertices, and replayed from a list software GL shades
    // some of their pixels one step differently.
    return p.kind != PIECE_HABITAT_RING && p.kind != PIECE_PULSE_DRIVE && p.kind != PIECE_FLAT_PART;
}

void plot_ship_piece(int s, const ship_piece& p)
{
    switch (p.kind) {
    case PIECE_TANK: plot_tank(veh[s], p.index); break;
    case PIECE_SOLID_PART:
    case PIECE_FLAT_PART:
    case PIECE_HABITAT_RING: plot_solid_part(s, p.index); break;
    case PIECE_GLAZED_PART: plot_glazed_part(s, p.index); break;
    case PIECE_NOZZLE: plot_engine_nozzle(s, p.index, p.axis); break;
    case PIECE_PULSE_DRIVE: plot_engine_pulse_drive(s, p.index, p.axis); break;
    default: break;
    }
}

void plot_ship_begin()
{
    // The ship editor draws ships without the world pass before it: the fog
    // range is set here too, so a ship is never fogged out by a stale range.
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, fog_near);
    glFogf(GL_FOG_END, fog_far);
    OGL_setstate(ST_HULL);
    glShadeModel(GL_SMOOTH);
}

static bool has_flame(const veh_struct& v, int e)
{
    return v.engn_type[e] != ENGN_NONE && v.engn_type[e] != ENGN_PULSE;
}

void plot_ship_flames(int s)
{
    const veh_struct& v = veh[s];
    bool any = false;
    for (int e = 0; e < MAX_ENGINES && !any; e++) {
        if (!has_flame(v, e)) continue;
        for (int axis = 0; axis < 3; axis++)
            if (v.engn_diruse[e][axis] != 0.0f && flt[s].engn_thrust[e][axis] > 0.0f) any = true;
    }
    if (!any) return;
    GLboolean cull = glIsEnabled(GL_CULL_FACE);
    OGL_setstate(ST_GLOW);
    glDisable(GL_CULL_FACE);
    OGL_bind(TEX_FLAME, 0);
    OGL_setcolorRGBA(1.0f, 1.0f, 1.0f, std::min(flicker(0.8f, 1.2f), 1.0f), 0);
    for (int e = 0; e < MAX_ENGINES; e++) {
        if (!has_flame(v, e)) continue;
        const float R = nozzle_radius(v.engn_thrust[e]);
        for (int axis = 0; axis < 3; axis++) {
            if (v.engn_diruse[e][axis] == 0.0f) continue;
            if (!(flt[s].engn_thrust[e][axis] > 0.0f)) continue;
            glPushMatrix();
            engine_frame(s, e, axis);
            plot_flame(R, thrust_fraction(s, e, axis));
            glPopMatrix();
        }
    }
    if (cull) glEnable(GL_CULL_FACE);
    OGL_setstate(ST_HULL);
}

void plot_ship_immediate(int s)
{
    if (s < 0 || s >= MAX_SHIPS) return;
    static std::vector<ship_piece> pieces;
    ship_pieces(s, pieces);
    plot_ship_begin();
    for (const ship_piece& p : pieces) plot_ship_piece(s, p);
    plot_ship_flames(s);
}

void plot_ship(int s)
{
    if (s < 0 || s >= MAX_SHIPS) return;
    OGL_draw_ship_lists(s);
}
