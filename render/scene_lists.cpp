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

namespace {

struct mesh_list {
    uint32_t serial = 0;   // stamp of the mesh the list was compiled from
    GLuint list = 0;
};

mesh_list star_list, planet_list;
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

void plot_planet_now()
{
    for (int j = 0; j <= 178; j += 2) {
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= 360; i += 2) {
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

float OGL_rock_lod_stray(int g, int lod)
{
    if (g < 0 || g >= MAX_OBJS || lod <= 0) return 0.0f;
    lod = std::min(lod, ROCK_LODS - 1);
    const obj_mesh_struct& m = obj_mesh[g];
    rock_strays& st = strays[g];
    if (m.mesh_serial == 0 || st.serial != m.mesh_serial) {
        const obj_struct& o = obj[g];
        const float size = 1.25f * std::max(std::max(o.dxyz[0], o.dxyz[1]), o.dxyz[2]);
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
    star_list = planet_list = mesh_list{};
    for (auto& per_rock : rock_lists)
        for (mesh_list& l : per_rock) l = mesh_list{};
    OGL_ship_lists_forget();
}

void OGL_draw_star_list()
{
    OGL_lists_check_context();
    draw_listed(star_list, reg.star_serial, plot_stars_now);
}

void OGL_draw_planet_list()
{
    OGL_lists_check_context();
    draw_listed(planet_list, reg.planet_serial, plot_planet_now);
}

void OGL_draw_rock_list(int g, int lod)
{
    if (g < 0 || g >= MAX_OBJS) return;
    lod = intlim(lod, 0, ROCK_LODS - 1);
    OGL_lists_check_context();
    draw_listed(rock_lists[g][lod], obj_mesh[g].mesh_serial, [&] { plot_asteroid_lod(g, lod); });
}
