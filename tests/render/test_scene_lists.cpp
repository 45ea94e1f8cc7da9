// test_scene_lists.cpp -- compiled scene geometry, view-volume culling and the rocks' levels of detail
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/plat.h"
#include "region/region_gen.h"
#include "render/plot.h"
#include "render/scene_lists.h"
#include "render/view_volume.h"
#include "render_fixture.h"

namespace {

// [SECTION] view volume (no window) -------------------------------------------------

// A 90-degree frustum (near 1, far 1000) looking down -z from the origin,
// with the eye moved by `eye_x` along x, for a 400-pixel-high viewport.
view_volume test_volume(float eye_x)
{
    const float n = 1.0f, f = 1000.0f;
    const float proj[16] = {n, 0, 0, 0, 0, n, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0};
    const float mv[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -eye_x, 0, 0, 1};
    view_volume v;
    VIEW_volume_from(proj, mv, 400.0f, &v);
    return v;
}

TEST(ViewVolume, SpheresInsideTouchingAndOutside)
{
    const view_volume v = test_volume(0.0f);
    const struct {
        const char* what;
        float c[3], r;
        bool visible;
    } rows[] = {
        {"straight ahead", {0, 0, -100}, 1, true},
        {"behind the eye", {0, 0, 100}, 1, false},
        {"behind, but reaching past the near plane", {0, 0, 0.5f}, 2, true},
        {"far left of the 45-degree edge", {-200, 0, -100}, 10, false},
        {"left, its edge over the side plane", {-105, 0, -100}, 10, true},
        {"above the top plane", {0, 150, -100}, 10, false},
        {"below, reaching in", {0, -105, -100}, 10, true},
        {"beyond the far plane", {0, 0, -1100}, 50, false},
        {"across the far plane", {0, 0, -1020}, 50, true},
    };
    for (const auto& r : rows) EXPECT_EQ(VIEW_sphere_visible(v, r.c, r.r), r.visible) << r.what;

    // The eye moved 1000 to the right: the sphere straight ahead of the old
    // eye is now far off to the left.
    const view_volume moved = test_volume(1000.0f);
    const float c[3] = {0, 0, -100};
    EXPECT_FALSE(VIEW_sphere_visible(moved, c, 10));
}

TEST(ViewVolume, ProjectedRadiusFollowsDepthAndIsHugeAtTheEye)
{
    const view_volume v = test_volume(0.0f);
    // Half the 400-pixel height spans the 45-degree half angle: at depth d a
    // radius r covers 200 r / d pixels (measured from the sphere's near side).
    const float c1[3] = {0, 0, -101}, c2[3] = {30, 0, -201};
    EXPECT_NEAR(VIEW_projected_radius(v, c1, 1.0f), 2.0f, 1e-3f);
    EXPECT_NEAR(VIEW_projected_radius(v, c2, 1.0f), 1.0f, 1e-3f);
    const float at_eye[3] = {0, 0, -0.5f};
    EXPECT_GT(VIEW_projected_radius(v, at_eye, 1.0f), 1e6f);
}

// [SECTION] levels of detail (no window) ------------------------------------------

TEST(RockLod, StepsKeepBothEndsAndEnoughPieces)
{
    const struct {
        int last, step, min_count;
        std::vector<int> want;
    } rows[] = {
        {29, 1, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                    26, 27, 28, 29}},
        {29, 2, 6, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 29}},
        {29, 4, 6, {0, 4, 8, 12, 16, 20, 24, 28, 29}},
        {29, 30, 6, {0, 5, 10, 15, 20, 25, 29}},   // the longest step that leaves six
        {9, 2, 5, {0, 2, 4, 6, 8, 9}},
        {9, 10, 4, {0, 3, 6, 9}},
        {3, 4, 6, {0, 1, 2, 3}},                   // the smallest rock cannot lose a column
        {6, 2, 4, {0, 2, 4, 6}},
        {1, 4, 2, {0, 1}},
        {8, 0, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8}},    // a step below one is one
    };
    for (const auto& r : rows) {
        int out[64];
        const int n = OGL_rock_lod_steps(r.last, r.step, r.min_count, out);
        EXPECT_EQ(std::vector<int>(out, out + n), r.want) << "last " << r.last << " step " << r.step;
    }
}

// The planet drops its mipmaps only when its texels are several pixels wide
// where the surface is nearest.
TEST(PlanetFilter, LinearOnlyWhileTheTextureIsMagnified)
{
    const float R = 1.27e7f, ppu = 512.0f, texels = 1024.0f;   // region 312's planet on a 1024 x 768 screen
    const struct {
        float altitude;
        int filter;
    } rows[] = {
        {3.1e6f, GL_LINEAR},                // the 312 start: 13 pixels a texel
        {9.0e6f, GL_LINEAR},                // 4.4 pixels a texel
        {1.2e7f, GL_LINEAR_MIPMAP_LINEAR},  // 3.3 pixels a texel
        {1.0e9f, GL_LINEAR_MIPMAP_LINEAR},  // a disc far away
        {-5.0f, GL_LINEAR},                 // below the surface counts as on it
    };
    for (const auto& r : rows) EXPECT_EQ(planet_min_filter(R, r.altitude, ppu, texels), r.filter) << r.altitude;
    EXPECT_EQ(planet_min_filter(R, 10.0f, ppu, 0.0f), GL_LINEAR_MIPMAP_LINEAR) << "no texture loaded";
}

// The ground detail pass costs a second fill of the planet: it is drawn
// near the ground, where it shows, and not from orbit, where its mipmaps
// have faded it to nothing.
TEST(PlanetDetail, DrawnNearTheGroundOnly)
{
    const float R = 1.27e7f, ppu = 512.0f;   // region 312's planet: tiles of about 19.5 km
    const struct {
        float altitude;
        bool shows;
    } rows[] = {
        {2500.0f, true},    // low over the ground
        {6.0e5f, true},     // a tile still 17 pixels wide
        {7.0e5f, false},    // 14 pixels: faded
        {3.1e6f, false},    // the 312 start
        {-5.0f, true},      // below the surface counts as on it
    };
    for (const auto& r : rows) EXPECT_EQ(planet_detail_shows(R, r.altitude, ppu), r.shows) << r.altitude;
    EXPECT_FALSE(planet_detail_shows(0.0f, 10.0f, ppu)) << "no planet";
}

// [SECTION] compiled lists in a real window -----------------------------------------

class SceneLists : public RenderGL {
protected:
    static void SetUpTestSuite() { open_gl("scene lists", 128); }
    static void TearDownTestSuite() { close_gl(); }
    void SetUp() override
    {
        RenderWorld::SetUp();
        clear_space_region();
        sim_srand(3);
        set.rat_size = set.rat_detail = 1.0f;
    }

    // Depth image of whatever `draw` puts in front of a camera 40 m away.
    template <class F>
    std::vector<float> depth_of(F draw)
    {
        camera_at(128, 40.0f);
        glRotatef(30, 1, 0, 0);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
        draw();
        glFinish();
        std::vector<float> z(128 * 128);
        glReadPixels(0, 0, 128, 128, GL_DEPTH_COMPONENT, GL_FLOAT, z.data());
        return z;
    }
    static int covered(const std::vector<float>& z)
    {
        int n = 0;
        for (float d : z) n += d < 1.0f;
        return n;
    }
};

TEST_F(SceneLists, ListedRockIsTheImmediateRockAndFollowsARebuild)
{
    if (!have_gl) GTEST_SKIP() << "no display";
    build_asteroid(BUILD_ASTEROID, 0, 0, 0, 0, 0, 0, 10);
    const int g = 0;
    ASSERT_NE(obj_mesh[g].mesh_serial, 0u);
    const auto direct = depth_of([&] { plot_asteroid(g); });
    ASSERT_GT(covered(direct), 200);
    EXPECT_EQ(depth_of([&] { OGL_draw_rock_list(g, 0); }), direct) << "first draw compiles";
    EXPECT_EQ(depth_of([&] { OGL_draw_rock_list(g, 0); }), direct) << "second draw replays";

    // The slot gets a new rock (as a shot-up rock's fragment would): the
    // list must show the new mesh, not the compiled old one.
    clear_space_region();
    build_asteroid(BUILD_ASTEROID, 0, 0, 0, 0, 0, 0, 14);
    const auto rebuilt = depth_of([&] { plot_asteroid(g); });
    ASSERT_NE(rebuilt, direct);
    EXPECT_EQ(depth_of([&] { OGL_draw_rock_list(g, 0); }), rebuilt);

    // A mesh written by hand carries no stamp and is always drawn directly.
    obj_mesh[g].mesh_serial = 0;
    obj_mesh[g].ast_cyl_geo[1][1][0] *= 3.0f;
    const auto edited = depth_of([&] { plot_asteroid(g); });
    EXPECT_EQ(depth_of([&] { OGL_draw_rock_list(g, 0); }), edited);
}

TEST_F(SceneLists, NearRocksKeepTheirFullMeshAndFarOnesTheCoarsest)
{
    if (!have_gl) GTEST_SKIP() << "no display";
    build_asteroid(BUILD_ASTEROID, 0, 0, 0, 0, 0, 0, 500);
    EXPECT_EQ(OGL_rock_lod(0, 400.0f), 0);
    EXPECT_EQ(OGL_rock_lod(0, 1.0f), ROCK_LODS - 1);
    // Coarser as the picture shrinks, never finer.
    int last = 0;
    for (float px = 200.0f; px >= 1.0f; px *= 0.9f) {
        const int lod = OGL_rock_lod(0, px);
        EXPECT_GE(lod, last) << px << " px";
        last = lod;
    }
    // Rebuilt in the same slot, the rock is measured afresh.
    const float stray = OGL_rock_lod_stray(0, 3);
    clear_space_region();
    sim_srand(11);
    build_asteroid(BUILD_ASTEROID, 0, 0, 0, 0, 0, 0, 40);
    EXPECT_NE(OGL_rock_lod_stray(0, 3), stray);
    // A mesh made by hand is never reduced.
    obj_mesh[0].mesh_serial = 0;
    EXPECT_EQ(OGL_rock_lod(0, 1.0f), 0);
}

TEST_F(SceneLists, ReducedRockKeepsItsOutline)
{
    if (!have_gl) GTEST_SKIP() << "no display";
    // Rocks of every size class, from a few rings and columns to the full
    // count, each as large on screen as several levels are drawn.
    const float sizes[] = {10, 20, 60, 150, 300, 500, 800};
    const float pictures[] = {4, 6, 9, 13, 18, 25, 35, 50};
    // The camera of depth_of draws 128 pixels per unit at depth 1 (128
    // pixels across a frustum 1 wide at the near plane 1), from 40 m.
    const float px_per_m = 128.0f / 40.0f;
    double sum = 0;
    int n = 0;
    for (float sz : sizes)
        for (int seed = 1; seed <= 3; seed++) {
            clear_space_region();
            sim_srand(7 * seed);
            build_asteroid(BUILD_ASTEROID, 0, 0, 0, 0, 0, 0, sz);
            const float size = rock_picture_size(obj[0]);
            for (float radius_px : pictures) {
                const int lod = OGL_rock_lod(0, radius_px);
                if (lod == 0) continue;
                const float k = radius_px / px_per_m / size;
                auto at = [&](int level) {
                    return depth_of([&] {
                        glScalef(k, k, k);
                        OGL_draw_rock_list(0, level);
                    });
                };
                const auto full = at(0), reduced = at(lod);
                int outline_moved = 0;
                for (size_t i = 0; i < full.size(); i++) outline_moved += (full[i] < 1.0f) != (reduced[i] < 1.0f);
                // Pixels gained or lost along the outline, per pixel of it:
                // how far the outline strayed on average.
                const float drawn_r = std::sqrt(covered(full) / 3.1416f);
                ASSERT_GT(drawn_r, 0.25f * radius_px) << "size " << sz << " seed " << seed;
                const double strayed = outline_moved / (2.0 * 3.1416 * drawn_r);
                EXPECT_LE(strayed, 1.5) << "size " << sz << " seed " << seed << " at " << radius_px << " px, lod " << lod;
                sum += strayed;
                n++;
            }
        }
    // Most pictures of most rocks are reduced, and their outlines stay put.
    EXPECT_GT(n, (int)(std::size(sizes) * 3 * std::size(pictures)) / 2);
    EXPECT_LE(sum / n, 0.4);
}

TEST_F(SceneLists, RocksInViewComeNearestFirst)
{
    if (!have_gl) GTEST_SKIP() << "no display";
    // Camera 40 m up the z axis looking down it (camera_at).
    camera_at(128, 40.0f);
    ren.view_xyz[0] = ren.view_xyz[1] = 0.0f;
    ren.view_xyz[2] = 40.0f;
    const struct {
        float x, z;
    } at[] = {
        {0, -400},   // far ahead
        {0, 20},     // near
        {0, 100},    // behind the camera
        {900, 0},    // well outside the view to the side
        {0, -60},    // between
    };
    for (const auto& a : at) build_asteroid(BUILD_ASTEROID, a.x, 0, a.z, 0, 0, 0, 5);
    std::vector<rock_in_view> v;
    scene_rocks_in_view(reg.num_objs, v);
    std::vector<float> zs;
    for (const rock_in_view& r : v) zs.push_back(obj[r.g].xyz[2]);
    EXPECT_EQ(zs, (std::vector<float>{20, -60, -400}));
    ASSERT_EQ(v.size(), 3u);
    // Smaller on screen: never a finer level; the near rock keeps the
    // blended filter, the far one is drawn plain (no filter).
    EXPECT_LE(v[0].lod, v[1].lod);
    EXPECT_LE(v[1].lod, v[2].lod);
    EXPECT_EQ(v[0].min_filter, GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(v[2].min_filter, 0);
}

TEST_F(SceneLists, PlanetSendsOnlyThePatchesThatCanShow)
{
    if (!have_gl) GTEST_SKIP() << "no display";
    // From far off about half the sphere faces the camera; from 1 m over a
    // planet of radius 39 only the ground round the foot of the camera and
    // out to the horizon. Either way the picture is the whole sphere's.
    for (float R : {15.0f, 39.0f}) {
        clear_space_region();
        build_planet(0, 0, 0, R);
        const auto whole = depth_of([] { OGL_draw_planet_list(); });
        ASSERT_GT(covered(whole), 1000);
        int sent = 0;
        const auto culled = depth_of([&] {
            // The camera in the planet's frame, from the model-view matrix.
            float m[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, m);
            float eye[3];
            for (int j = 0; j < 3; j++) eye[j] = -(m[j * 4] * m[12] + m[j * 4 + 1] * m[13] + m[j * 4 + 2] * m[14]);
            OGL_draw_planet_list(eye, R);
            sent = planet_patches_drawn;
        });
        EXPECT_EQ(culled, whole) << "radius " << R;
        EXPECT_LT(sent, R < 20 ? 120 : 60) << "radius " << R;
        EXPECT_GT(sent, 0);
    }
}

TEST(PlanetPatches, SeenOnlyWhereAFaceCanTurnToTheCamera)
{
    // A view volume that holds everything: only the horizon decides.
    view_volume all{};
    for (auto& pl : all.plane) pl[0] = pl[1] = pl[2] = 0.0f, pl[3] = 1.0f;
    const float R = 100.0f, eye[3] = {0.0f, 0.0f, 101.0f};
    const float centre_under[3] = {0, 0, 100}, up[3] = {0, 0, 1};
    const float centre_far[3] = {0, 0, -100}, down[3] = {0, 0, -1};
    EXPECT_TRUE(OGL_planet_patch_seen(centre_under, 10, up, 0.1f, R, eye, all));
    EXPECT_FALSE(OGL_planet_patch_seen(centre_far, 10, down, 0.1f, R, eye, all));
    // The horizon from 1 m up lies 8.1 degrees round the sphere. A patch
    // whose normals reach to within a facet of it may still show a face
    // and is sent; one wholly beyond that is not.
    const float horizon = std::acos(R / 101.0f);
    auto patch_at = [&](float angle, float spread) {
        const float axis[3] = {std::sin(angle), 0.0f, std::cos(angle)};
        const float c[3] = {R * axis[0], R * axis[1], R * axis[2]};
        return OGL_planet_patch_seen(c, 2.0f * R * spread, axis, spread, R, eye, all);
    };
    EXPECT_TRUE(patch_at(horizon + 0.1f + 0.5f * planet_facet_rad, 0.1f));
    EXPECT_FALSE(patch_at(horizon + 0.1f + 2.0f * planet_facet_rad, 0.1f));
    // Inside the horizon but outside the view volume: not sent.
    view_volume none = all;
    none.plane[0][3] = -1e9f;
    EXPECT_FALSE(OGL_planet_patch_seen(centre_under, 10, up, 0.1f, R, eye, none));
}

TEST_F(SceneLists, StarsAndPlanetSurviveANewContext)
{
    if (!have_gl) GTEST_SKIP() << "no display";
    build_planet(0, 0, 0, 15);
    ASSERT_NE(reg.planet_serial, 0u);
    const auto planet = depth_of([] { OGL_draw_planet_list(); });
    ASSERT_GT(covered(planet), 1000);
    // The window is made again (a display-mode change does this): the old
    // context's lists are gone and must be compiled afresh in the new one.
    close_gl();
    open_gl("scene lists", 128);
    ASSERT_TRUE(have_gl);
    EXPECT_EQ(depth_of([] { OGL_draw_planet_list(); }), planet);

    init_star_field();
    ASSERT_NE(reg.star_serial, 0u);
    // The star field shrunk into the frustum: compiled or not, the same
    // points land on the same pixels.
    auto stars = [&](bool listed) {
        return depth_of([&] {
            glScalef(1e-5f, 1e-5f, 1e-5f);
            if (listed) OGL_draw_star_list();
            else
                for (int i = 0; i < MAX_STARS; i++) {
                    glBegin(GL_POINTS);
                    glVertex3fv(reg.star_xyz[i]);
                    glEnd();
                }
        });
    };
    const auto direct = stars(false);
    ASSERT_GT(covered(direct), 500);
    EXPECT_EQ(stars(true), direct);
}

} // namespace
