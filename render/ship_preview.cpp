// ship_preview.cpp -- ship 0 in the ship editor's preview box, seen by the editor's own camera
#include "render/ship_preview.h"

#include "core/hl_types.h"
#include "render/hl_graph.h"
#include "render/plot.h"
#include "render/plot_ship.h"
#include "core/ren.h"

#include <GL/gl.h>

namespace {
constexpr float PREVIEW_NEAR = 10.0f;
constexpr float PREVIEW_FAR = 10000000.0f;
}  // namespace

void plot_ship_preview(float x1, float y1, float x2, float y2)
{
    OGL_viewport(3, -1.0f, -1.0f, 1.0f, 1.0f, x1, y1, x2, y2, PREVIEW_NEAR, PREVIEW_FAR, ren.zoom_act);

    // The same fixed state the flight scene draws ships with.
    scene_fixed_state();
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    // A light over the viewer's shoulder, set before the model transform so
    // that it stays put while the ship turns.
    const GLfloat amb[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    const GLfloat dif[4] = {0.9f, 0.9f, 0.9f, 1.0f};
    const GLfloat dir[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
    glLightfv(GL_LIGHT0, GL_POSITION, dir);

    glTranslatef(set.edit_xyz[0], set.edit_xyz[1], -set.edit_xyz[2]);
    glRotatef(set.edit_psi, 0.0f, -1.0f, 0.0f);
    glRotatef(set.edit_phi, 0.0f, 0.0f, 1.0f);
    plot_ship(0);

    glDisable(GL_CULL_FACE);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
}
