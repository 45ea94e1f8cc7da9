// render_fixture.h -- a clean world for the scene tests, and a small GL window for those that read pixels back
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_mnw.h"
#include "render/plot.h"
#include "core/ren.h"
#include "platform/plat.h"
#include "render/world.h"
#include "sim/sim_random.h"
#include "tests/fixtures/clean_world.h"

inline void set_ship_angles(int s, float psi, float the, float phi)
{
    const float k = 3.1415927f / 180.0f;
    flt[s].psi = psi;
    flt[s].the = the;
    flt[s].phi = phi;
    flt[s].sin_psi = std::sin(psi * k);
    flt[s].cos_psi = std::cos(psi * k);
    flt[s].sin_the = std::sin(the * k);
    flt[s].cos_the = std::cos(the * k);
    flt[s].sin_phi = std::sin(phi * k);
    flt[s].cos_phi = std::cos(phi * k);
}

class RenderWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        clean_world();
        fill_lookup_tables();
        init_randrat();
        mnw.prd_FM = 1.0f / 60.0f;
        mnw.miss_time = 10.0f;
        mnw.x_off = 0.0f;
        mnw.x1_pix = 0.0f;
        mnw.x2_pix = 1024.0f;
        mnw.y2_pix = 768.0f;
        ren.FOV = 90.0f;
        ren.zoom_req = ren.zoom_act = 1.0f;
        ren.circ_dist = 4.0f;
        ren.circ_psi_rad = ren.circ_the_rad = 0.785398f;
        ren.view_menu_TYPE = -1;
        ren.view_menu_ACTION = -1;
        veh[0].size_x = 5.0f;
        veh[0].size_y = 2.0f;
        veh[0].size_z = 10.0f;
        veh[0].pe_xyz[1] = 1.5f;
        veh[0].pe_xyz[2] = -4.0f;
        set.num_ships = 1;
        flt[0].in_play = 1;
        set_ship_angles(0, 0, 0, 0);
        view_free_psi = view_free_the = 0.0f;
        circle_dist = 4.0f;
    }

    // Runs the camera for n frames.
    void frames(int n)
    {
        for (int i = 0; i < n; i++) WORLD_view_per_frame();
    }
    void select(int view)
    {
        ren.view_menu_TYPE = view;
        WORLD_view_per_frame();
    }
};

// The render world in a small real GL window, for tests that read pixels
// back. Without a display the window stays closed and such tests skip.
class RenderGL : public RenderWorld {
protected:
    static inline bool have_gl = false;
    static void open_gl(const char* title, int size)
    {
        if (!PLAT_init()) return;
        have_gl = PLAT_create_window(title, size, size, 32, 24);
    }
    static void close_gl()
    {
        if (have_gl) PLAT_destroy_window();
        have_gl = false;
    }
    // A square picture of `size` pixels seen from `dist` m down the -z axis,
    // 1 m to 1000 m deep.
    static void camera_at(int size, float dist)
    {
        glViewport(0, 0, size, size);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 1000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0, 0, -dist);
    }
};
