// test_hud_projection.cpp -- the HUD's target square sits on the ship the scene draws, at every screen shape
#include "render_fixture.h"

#include "render/hl_graph.h"
#include "render/hl_palette.h"
#include "render/hud.h"
#include "render/view_project.h"
#include "sim/fight.h"
#include "sim/frames.h"
#include "sim/trajectory.h"
#include "ui/hl_windows.h"

#include <algorithm>
#include <vector>

namespace {

// The screen of a w x h window as the game lays it out.
void screen(int w, int h)
{
    mnw.x_res_now = w;
    mnw.y_res_now = h;
    ren.elum_renders = 0;
    MACIBM_compute_screen();
}

// Target offsets in ship 0's axes (x right, y up, z aft), metres: all on
// the screen at 70 degrees, none near the centre where any scale would do.
const float offsets[][3] = {
    {900.0f, 450.0f, -1800.0f},
    {-1000.0f, 300.0f, -1900.0f},
    {-400.0f, 700.0f, -2500.0f},
    {1100.0f, 80.0f, -2200.0f},
};

class HudProjection : public RenderGL {
protected:
    void SetUp() override
    {
        RenderWorld::SetUp();
        ren.FOV = 70.0f;   // the game's own field of view: not the 90 where tan is the frame's half width
        set.num_ships = 2;
        flt[0].x = 1000.0f, flt[0].y = -200.0f, flt[0].z = 500.0f;
        set_ship_angles(0, 30.0f, 10.0f, 20.0f);
        flt[1].in_play = 1;
        flt[0].targ_type = 1;
        flt[0].targ_index = 1;
        set.show_targ_info = 0;
        fight_reset();
    }

    void place_target(const float* off)
    {
        float w[3];
        veh_to_wrl(off[0], off[1], off[2], &w[0], &w[1], &w[2], 0);
        flt[1].x = flt[0].x + w[0], flt[1].y = flt[0].y + w[1], flt[1].z = flt[0].z + w[2];
    }

    // The world pass's GL set-up, as manage_scene makes it.
    static void scene_gl()
    {
        OGL_viewport(3, mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix,
                     mnw.y2_pix, near_clip, far_clip, ren.zoom_act);
        scene_rotations();
        glTranslatef(-ren.view_xyz[0], -ren.view_xyz[1], -ren.view_xyz[2]);
    }

    static std::vector<unsigned char> read_all(int w, int h)
    {
        std::vector<unsigned char> px((size_t)w * h * 3);
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        return px;
    }

    // Mean pixel position of the picked pixels in a box of the picture.
    template <class Pick>
    static void centroid(const std::vector<unsigned char>& px, int w, int h, int x0, int y0, int dw, int dh, Pick pick,
                         float* cx, float* cy, float* n)
    {
        double sx = 0, sy = 0, cnt = 0;
        for (int y = std::max(y0, 0); y < std::min(y0 + dh, h); y++)
            for (int x = std::max(x0, 0); x < std::min(x0 + dw, w); x++)
                if (pick(&px[((size_t)y * w + x) * 3])) sx += x, sy += y, cnt++;
        *n = (float)cnt;
        *cx = cnt > 0 ? (float)(sx / cnt) : 0.0f;
        *cy = cnt > 0 ? (float)(sy / cnt) : 0.0f;
    }

    // Where GL itself puts a world point with the matrices and viewport now
    // set, in logical units.
    static void gl_project(const float* p, float* lx, float* ly)
    {
        float P[16], M[16];
        GLint vp[4];
        glGetFloatv(GL_PROJECTION_MATRIX, P);
        glGetFloatv(GL_MODELVIEW_MATRIX, M);
        glGetIntegerv(GL_VIEWPORT, vp);
        float e[4], c[4];
        for (int r = 0; r < 4; r++) e[r] = M[r] * p[0] + M[4 + r] * p[1] + M[8 + r] * p[2] + M[12 + r];
        for (int r = 0; r < 4; r++) c[r] = P[r] * e[0] + P[4 + r] * e[1] + P[8 + r] * e[2] + P[12 + r] * e[3];
        const float px = vp[0] + (c[0] / c[3] + 1.0f) * 0.5f * vp[2];
        const float py = vp[1] + (c[1] / c[3] + 1.0f) * 0.5f * vp[3];
        *lx = px / mnw.xy_scale - mnw.x_off;
        *ly = py / mnw.xy_scale;
    }
};

// At every screen shape, look offset and zoom, the square goes where GL
// projects the target, whether the HUD starts from the target's position or
// from the bearings the flight step keeps.
TEST_F(HudProjection, SquareLandsWhereTheSceneProjectsTheTarget)
{
    if (!have_gl) open_gl("hud projection", 64);
    if (!have_gl) GTEST_SKIP() << "no display";
    const int sizes[][2] = {{1024, 768}, {1920, 1080}, {2560, 1080}, {3840, 2160}, {777, 1000}, {1500, 400}};
    const struct {
        float look_lat, zoom;
    } views[] = {{0.0f, 1.0f}, {6.0f, 1.0f}, {0.0f, 1.6f}};
    int checked = 0;
    for (const auto& sz : sizes)
        for (const auto& v : views)
            for (const auto& off : offsets) {
                screen(sz[0], sz[1]);
                ren.off_lat_deg = v.look_lat;
                select(VIEW_FORWARD);
                ren.zoom_req = ren.zoom_act = v.zoom;
                frames(1);
                place_target(off);
                HUD_set_frame();
                weapons_target_geometry(0);
                scene_gl();
                float t[3] = {flt[1].x, flt[1].y, flt[1].z}, gx, gy;
                gl_project(t, &gx, &gy);
                const hud_marker at = HUD_marker_at(t, 1.0f);
                const hud_marker bear = HUD_marker(flt[0].targ_fwd_beta, flt[0].targ_fwd_alph);
                SCOPED_TRACE(testing::Message() << sz[0] << "x" << sz[1] << " look " << v.look_lat << " zoom " << v.zoom
                                                << " target " << off[0] << "," << off[1] << "," << off[2]);
                if (!flt_box(gx, gy, hud.HUD_x1 + 12.0f, hud.HUD_y1 + 12.0f, hud.HUD_x2 - 12.0f, hud.HUD_y2 - 12.0f))
                    continue;   // zoomed off the screen: the pinned marker is another test's
                checked++;
                EXPECT_TRUE(at.inside);
                EXPECT_NEAR(at.x, gx, 0.5f);
                EXPECT_NEAR(at.y, gy, 0.5f);
                // The bearings are the ship centre's, the camera the pilot's eye a few metres off.
                EXPECT_NEAR(bear.x, gx, 3.0f);
                EXPECT_NEAR(bear.y, gy, 3.0f);
            }
    EXPECT_GE(checked, 40) << "too few targets on the screen to tell";
}

// Drawn for real: a white block where the scene puts the target ship, then
// the HUD; the yellow square's centre is the block's, in windows of four shapes.
TEST_F(HudProjection, DrawnSquareFramesTheDrawnShip)
{
    const int sizes[][2] = {{1024, 768}, {1280, 720}, {1260, 540}, {600, 900}};
    for (const auto& sz : sizes) {
        close_gl();
        if (!PLAT_init()) GTEST_SKIP() << "no display";
        have_gl = PLAT_create_window("hud projection", sz[0], sz[1], 32, 24);
        if (!have_gl) GTEST_SKIP() << "no display";
        for (int i = 0; i < COL_COUNT; i++) OGL_assigncolor(i, 0.0f, 0.0f, 0.3f);
        OGL_assigncolor(COL_YELLOW, 1.0f, 1.0f, 0.0f);
        OGL_assigncolor(COL_SHADOW, 0.0f, 0.0f, 0.0f);
        ren.num_tex_units = 4;
        ren.current_alpha = 1;
        screen(sz[0], sz[1]);
        for (const auto& off : offsets) {
            SCOPED_TRACE(testing::Message() << sz[0] << "x" << sz[1] << " target " << off[0] << "," << off[1] << ","
                                            << off[2]);
            select(VIEW_FORWARD);
            frames(1);
            place_target(off);
            weapons_target_geometry(0);

            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            scene_gl();
            OGL_setstate(ST_2D_BLEND);
            glDisable(GL_CULL_FACE);
            glColor3f(1, 1, 1);
            glPushMatrix();
            glTranslatef(flt[1].x, flt[1].y, flt[1].z);
            const float h = 12.0f;
            glBegin(GL_QUADS);
            for (int axis = 0; axis < 3; axis++)
                for (float side : {-h, h}) {
                    for (int k = 0; k < 4; k++) {
                        float p[3];
                        p[axis] = side;
                        p[(axis + 1) % 3] = (k == 0 || k == 3) ? -h : h;
                        p[(axis + 2) % 3] = k < 2 ? -h : h;
                        glVertex3fv(p);
                    }
                }
            glEnd();
            glPopMatrix();
            const std::vector<unsigned char> ship = read_all(sz[0], sz[1]);

            glClear(GL_COLOR_BUFFER_BIT);
            plot_HUD();
            const std::vector<unsigned char> hud_px = read_all(sz[0], sz[1]);

            float sx, sy, n;
            centroid(ship, sz[0], sz[1], 0, 0, sz[0], sz[1], [](const unsigned char* p) {
                return p[0] > 200 && p[1] > 200 && p[2] > 200;
            }, &sx, &sy, &n);
            ASSERT_GT(n, 0.0f) << "the ship is not on the screen";
            // The square's outline round the ship, within 30 pixels of it.
            float qx, qy, qn;
            centroid(hud_px, sz[0], sz[1], (int)sx - 30, (int)sy - 30, 60, 60, [](const unsigned char* p) {
                return p[0] > 100 && p[1] > 100 && p[2] < 80;
            }, &qx, &qy, &qn);
            ASSERT_GT(qn, 8.0f) << "no yellow square near the ship at " << sx << "," << sy;
            EXPECT_NEAR(qx, sx, 2.0f);
            EXPECT_NEAR(qy, sy, 2.0f);
        }
    }
    close_gl();
}

} // namespace
