// scene_lists.cpp -- geometry that never changes between frames, compiled once into display lists
//
// The rocks, the planet and the star field are built with the region and
// then only moved: sending their tens of thousands of vertices every frame
// cost software GL most of its time. Each mesh carries a stamp from its
// builder; a list is compiled the first time its mesh is drawn and again
// when the stamp moves on, so a rock rebuilt as a fragment never shows its
// old shape.
#include "render/scene_lists.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/hl_util.h"
#include "platform/plat.h"
#include "render/plot.h"
#include "render/ship_lists.h"
#include "render/view_volume.h"

int planet_patches_drawn = 0;

namespace {

struct mesh_list {
    uint32_t serial = 0;   // stamp of the mesh the list was compiled from
    GLuint list = 0;
};

mesh_list star_list;

// The planet in patches of PATCH_DEG by PATCH_DEG degrees, each its own
// list, so that the patches off screen or beyond the horizon (from low
// orbit, nearly all of them) are not sent at all.
constexpr int PATCH_DEG = 20;
constexpr int PATCH_ROWS = 180 / PATCH_DEG, PATCH_COLS = 360 / PATCH_DEG;
struct planet_patch {
    mesh_list list;
    uint32_t serial = 0;   // stamp of the mesh the bounds below were taken from
    float centre[3] = {}, reach = 0;
    float axis[3] = {}, spread = 0;   // every normal of the patch within `spread` radians of `axis`
};
planet_patch planet_patches[PATCH_ROWS][PATCH_COLS];
mesh_list rock_lists[MAX_OBJS][ROCK_LODS];
int lists_context = -1;

// Draws through `l`, compiling `draw` into it first when the stamp differs.
template <class F>
void draw_listed(mesh_list& l, uint32_t serial, F draw)
{
    if (serial == 0) {
        draw();
        return;
    }
    if (l.list == 0 || l.serial != serial) {
        if (l.list == 0) l.list = glGenLists(1);
        if (l.list == 0) {   // out of names: still draw
            draw();
            return;
        }
        glNewList(l.list, GL_COMPILE);
        draw();
        glEndList();
        l.serial = serial;
    }
    glCallList(l.list);
}

void plot_stars_now()
{
    glBegin(GL_POINTS);
    for (int i = 0; i < MAX_STARS; i++) glVertex3fv(reg.star_xyz[i]);
    glEnd();
}

void plot_planet_patch_now(int row, int col)
{
    const int j0 = row * PATCH_DEG, i0 = col * PATCH_DEG;
    for (int j = j0; j < j0 + PATCH_DEG; j += 2) {
        glBegin(GL_QUAD_STRIP);
        for (int i = i0; i <= i0 + PATCH_DEG; i += 2) {
            glTexCoord2f(i / 360.0f, (j + 2) / 180.0f);
            glNormal3fv(reg.planet_nrm[i][j + 2]);
            glVertex3fv(reg.planet_xyz[i][j + 2]);
            glTexCoord2f(i / 360.0f, j / 180.0f);
            glNormal3fv(reg.planet_nrm[i][j]);
            glVertex3fv(reg.planet_xyz[i][j]);
        }
        glEnd();
    }
}

void planet_patch_bounds(planet_patch& p, int row, int col)
{
    const int j0 = row * PATCH_DEG, i0 = col * PATCH_DEG;
    float sum[3] = {0, 0, 0}, nsum[3] = {0, 0, 0};
    int n = 0;
    for (int j = j0; j <= j0 + PATCH_DEG; j += 2)
        for (int i = i0; i <= i0 + PATCH_DEG; i += 2, n++)
            for (int k = 0; k < 3; k++) sum[k] += reg.planet_xyz[i][j][k], nsum[k] += reg.planet_nrm[i][j][k];
    const float nlen = std::sqrt(nsum[0] * nsum[0] + nsum[1] * nsum[1] + nsum[2] * nsum[2]);
    for (int k = 0; k < 3; k++) p.centre[k] = sum[k] / (float)n, p.axis[k] = nlen > 0 ? nsum[k] / nlen : 0.0f;
    float reach2 = 0, min_cos = 1;
    for (int j = j0; j <= j0 + PATCH_DEG; j += 2)
        for (int i = i0; i <= i0 + PATCH_DEG; i += 2) {
            const float* v = reg.planet_xyz[i][j];
            const float* nv = reg.planet_nrm[i][j];
            float d2 = 0, c = 0;
            for (int k = 0; k < 3; k++) d2 += (v[k] - p.centre[k]) * (v[k] - p.centre[k]), c += nv[k] * p.axis[k];
            reach2 = std::max(reach2, d2);
            min_cos = std::min(min_cos, c);
        }
    p.reach = std::sqrt(reach2);
    p.spread = std::acos(std::clamp(min_cos, -1.0f, 1.0f));
    p.serial = reg.planet_serial;
}

} // namespace

// Strays of each level per rock, worked out the first time the rock's mesh
// is drawn and again after it is rebuilt.
struct rock_strays {
    uint32_t serial = 0;
    float stray[ROCK_LODS] = {};
};
static rock_strays strays[MAX_OBJS];

static void level_indices(const obj_mesh_struct& m, int lod, int* rings, int* nr, int* cols, int* nc)
{
    const rock_level& l = rock_levels[intlim(lod, 0, ROCK_LODS - 1)];
    *nr = OGL_rock_lod_steps(intlim(m.ast_s_max, 1, AST_RINGS - 1), l.ring_step, rock_min_rings, rings);
    *nc = OGL_rock_lod_steps(intlim(m.ast_r_max, 3, AST_COLS - 1), l.col_step, rock_min_cols, cols);
}

// Every vertex a level leaves out is compared with the point the level's
// faces put in its place, found by blending the four kept corners round it
// as the faces do: the largest gap is how far the level strays.
static float measure_stray(const obj_mesh_struct& m, int lod)
{
    int rings[AST_RINGS], cols[AST_COLS], nr, nc;
    level_indices(m, lod, rings, &nr, cols, &nc);
    float worst = 0.0f;
    for (int k = 0; k + 1 < nr; k++)
        for (int c = 0; c + 1 < nc; c++) {
            const int s0 = rings[k], s1 = rings[k + 1], r0 = cols[c], r1 = cols[c + 1];
            for (int s = s0; s <= s1; s++)
                for (int r = r0; r <= r1; r++) {
                    const float u = (float)(s - s0) / (float)(s1 - s0), v = (float)(r - r0) / (float)(r1 - r0);
                    float d2 = 0.0f;
                    for (int i = 0; i < 3; i++) {
                        const float p = (1 - u) * ((1 - v) * m.ast_cyl_geo[s0][r0][i] + v * m.ast_cyl_geo[s0][r1][i]) +
                                        u * ((1 - v) * m.ast_cyl_geo[s1][r0][i] + v * m.ast_cyl_geo[s1][r1][i]);
                        const float d = m.ast_cyl_geo[s][r][i] - p;
                        d2 += d * d;
                    }
                    worst = std::max(worst, d2);
                }
        }
    return std::sqrt(worst);
}

float rock_picture_size(const obj_struct& o)
{
    return 1.25f * std::max(std::max(o.dxyz[0], o.dxyz[1]), o.dxyz[2]);
}

float OGL_rock_lod_stray(int g, int lod)
{
    if (g < 0 || g >= MAX_OBJS || lod <= 0) return 0.0f;
    lod = std::min(lod, ROCK_LODS - 1);
    const obj_mesh_struct& m = obj_mesh[g];
    rock_strays& st = strays[g];
    if (m.mesh_serial == 0 || st.serial != m.mesh_serial) {
        const float size = rock_picture_size(obj[g]);
        for (int l = 1; l < ROCK_LODS; l++) st.stray[l] = size > 0.0f ? measure_stray(m, l) / size : 1e30f;
        st.serial = m.mesh_serial;
    }
    return st.stray[lod];
}

int OGL_rock_lod(int g, float radius_px)
{
    if (g < 0 || g >= MAX_OBJS || obj_mesh[g].mesh_serial == 0) return 0;
    for (int lod = ROCK_LODS - 1; lod > 0; lod--)
        if (OGL_rock_lod_stray(g, lod) * radius_px <= rock_stray_px) return lod;
    return 0;
}

int OGL_rock_lod_steps(int last, int step, int min_count, int* out)
{
    step = std::max(step, 1);
    while (step > 1 && last / step + 1 < min_count) step--;
    int n = 0;
    for (int i = 0; i < last; i += step) out[n++] = i;
    out[n++] = last;
    return n;
}

void plot_asteroid_lod(int g, int lod)
{
    const obj_mesh_struct& o = obj_mesh[g];
    const int smax = intlim(o.ast_s_max, 1, AST_RINGS - 1);
    int rings[AST_RINGS], cols[AST_COLS];
    int nr, nc;
    level_indices(o, lod, rings, &nr, cols, &nc);
    for (int k = 0; k + 1 < nr; k++) {
        const int s = rings[k], s1 = rings[k + 1];
        glBegin(GL_TRIANGLE_STRIP);
        for (int c = 0; c < nc; c++) {
            const int r = cols[c];
            glTexCoord2f((float)r, 1.0f);
            glNormal3fv(o.ast_cyl_nrm[s1][r]);
            glVertex3fv(o.ast_cyl_geo[s1][r]);
            glTexCoord2f((float)r, 0.0f);
            glNormal3fv(o.ast_cyl_nrm[s][r]);
            glVertex3fv(o.ast_cyl_geo[s][r]);
        }
        glEnd();
    }
    glBegin(GL_TRIANGLE_FAN);
    glTexCoord2fv(o.ast_end_st[0]);
    glNormal3fv(o.ast_end_nrm[0]);
    glVertex3fv(o.ast_end_geo[0]);
    for (int c = nc - 1; c >= 0; c--) {
        const int r = cols[c];
        glTexCoord2fv(o.ast_cyl_st[0][r]);
        glNormal3fv(o.ast_cyl_nrm[0][r]);
        glVertex3fv(o.ast_cyl_geo[0][r]);
    }
    glEnd();
    glBegin(GL_TRIANGLE_FAN);
    glTexCoord2fv(o.ast_end_st[1]);
    glNormal3fv(o.ast_end_nrm[1]);
    glVertex3fv(o.ast_end_geo[1]);
    for (int c = 0; c < nc; c++) {
        const int r = cols[c];
        glTexCoord2fv(o.ast_cyl_st[smax][r]);
        glNormal3fv(o.ast_cyl_nrm[smax][r]);
        glVertex3fv(o.ast_cyl_geo[smax][r]);
    }
    glEnd();
}

void OGL_lists_check_context()
{
    const int now = PLAT_context_serial();
    if (now == lists_context) return;
    lists_context = now;
    star_list = mesh_list{};
    for (auto& row : planet_patches)
        for (planet_patch& p : row) p.list = mesh_list{};
    for (auto& per_rock : rock_lists)
        for (mesh_list& l : per_rock) l = mesh_list{};
    OGL_ship_lists_forget();
}

void OGL_draw_star_list()
{
    OGL_lists_check_context();
    draw_listed(star_list, reg.star_serial, plot_stars_now);
}

bool OGL_planet_patch_seen(const float* centre, float reach, const float* axis, float spread, float R,
                           const float* eye, const view_volume& vv)
{
    if (!VIEW_sphere_visible(vv, centre, reach)) return false;
    // The faces are chords of the sphere: each faces within planet_facet_rad
    // of the nearest vertex normal and lies at least R cos(planet_facet_rad)
    // from the centre. A face is seen only when its normal times the eye
    // exceeds that, and the best any face of the patch can do is the eye's
    // length times the cosine of its angle to the patch's normal cone.
    const float e = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
    if (!(e > 0.0f)) return true;
    const float cos_eye = (eye[0] * axis[0] + eye[1] * axis[1] + eye[2] * axis[2]) / e;
    const float off = std::acos(std::clamp(cos_eye, -1.0f, 1.0f)) - spread - planet_facet_rad;
    const float best = off > 0.0f ? e * std::cos(off) : e;
    return best > R * std::cos(planet_facet_rad);
}

void OGL_draw_planet_list(const float* eye, float R, bool polar)
{
    OGL_lists_check_context();
    view_volume vv;
    if (eye) VIEW_volume_now(&vv);
    planet_patches_drawn = 0;
    const int first = polar ? 0 : 1, last = polar ? PATCH_ROWS : PATCH_ROWS - 1;
    for (int row = first; row < last; row++)
        for (int col = 0; col < PATCH_COLS; col++) {
            planet_patch& p = planet_patches[row][col];
            if (eye) {
                if (reg.planet_serial == 0 || p.serial != reg.planet_serial) planet_patch_bounds(p, row, col);
                if (!OGL_planet_patch_seen(p.centre, p.reach, p.axis, p.spread, R, eye, vv)) continue;
            }
            planet_patches_drawn++;
            draw_listed(p.list, reg.planet_serial, [&] { plot_planet_patch_now(row, col); });
        }
}

void OGL_draw_rock_list(int g, int lod)
{
    if (g < 0 || g >= MAX_OBJS) return;
    lod = intlim(lod, 0, ROCK_LODS - 1);
    OGL_lists_check_context();
    draw_listed(rock_lists[g][lod], obj_mesh[g].mesh_serial, [&] { plot_asteroid_lod(g, lod); });
}
