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

// A chord across every second ring (36 degrees) falls 5 % of the radius
// inside the outline, across every fourth column (48 degrees) 9 %: each
// level is used only while that stays within about a pixel.
int OGL_rock_lod(float radius_px)
{
    if (radius_px >= rock_lod_px[0]) return 0;
    if (radius_px >= rock_lod_px[1]) return 1;
    return 2;
}

int OGL_rock_lod_steps(int last, int lod, int min_count, int* out)
{
    int step = 1 << intlim(lod, 0, ROCK_LODS - 1);
    // Fewer than min_count pieces would no longer hold the silhouette.
    while (step > 1 && last / step + 1 < min_count) step /= 2;
    int n = 0;
    for (int i = 0; i < last; i += step) out[n++] = i;
    out[n++] = last;
    return n;
}

void plot_asteroid_lod(int g, int lod)
{
    const obj_mesh_struct& o = obj_mesh[g];
    const int smax = intlim(o.ast_s_max, 1, AST_RINGS - 1);
    const int rmax = intlim(o.ast_r_max, 3, AST_COLS - 1);
    int rings[AST_RINGS], cols[AST_COLS];
    const int nr = OGL_rock_lod_steps(smax, lod, rock_min_rings, rings);
    const int nc = OGL_rock_lod_steps(rmax, lod, rock_min_cols, cols);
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
