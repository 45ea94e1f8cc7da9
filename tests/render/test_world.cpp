// test_world.cpp -- pan and zoom commands, space dust drift, load-factor tint, datagram timing, world defaults
#include "core/io_prf.h"
#include "render_fixture.h"

#include <GL/gl.h>

#include <cmath>

// Single-precision pi, used to turn orbit angles read back in radians into degrees and to give the
// expected default angles of a quarter turn.
static const float PI = 3.1415927f;

TEST_F(RenderWorld, OrbitPanTurnsAtItsRateAndStopsShortOfThePoles)
{
    // The orbit view is chosen so that arrows turn the orbit; in a cockpit view they leave it
    // alone, as a later test shows.
    select(910);
    // An unshifted press turns at a tenth of the given rate and a shifted one at the full rate: 4
    // gives 0.4 and 4. A rate of zero falls back to 4.
    EXPECT_FLOAT_EQ(pan_turn_rate(4.0f, false), 0.4f);
    EXPECT_FLOAT_EQ(pan_turn_rate(4.0f, true), 4.0f);
    EXPECT_FLOAT_EQ(pan_turn_rate(0.0f, false), 4.0f);

    ren.circ_the_rad = 0.0f;
    // One press is one frame, so the expected step is 0.4 rad/s times 1/60 s.
    handle_pan_zoom(KC_UP);
    EXPECT_NEAR(ren.circ_the_rad, 0.4f / 60.0f, 1e-6);
    handle_pan_zoom(KC_SHIFT_DOWN);
    EXPECT_NEAR(ren.circ_the_rad, 0.4f / 60.0f - 4.0f / 60.0f, 1e-6);
    // A thousand shifted steps of 4/60 rad would add about 67 rad; the pitch instead stops at 81
    // degrees, and the next loop checks the same limit going down.
    for (int i = 0; i < 1000; i++) handle_pan_zoom(KC_SHIFT_UP);
    EXPECT_NEAR(ren.circ_the_rad * 180.0f / PI, 81.0f, 1e-3);
    for (int i = 0; i < 2000; i++) handle_pan_zoom(KC_SHIFT_DOWN);
    EXPECT_NEAR(ren.circ_the_rad * 180.0f / PI, -81.0f, 1e-3);

    ren.circ_psi_rad = 0.01f;
    handle_pan_zoom(KC_SHIFT_RIGHT);   // -4/60 rad wraps round to just below 2 pi
    EXPECT_NEAR(ren.circ_psi_rad, 2.0f * PI + 0.01f - 4.0f / 60.0f, 1e-4);
    handle_pan_zoom(KC_SHIFT_LEFT);
    // A shifted left press adds the same 4/60 back, so the angle unwraps to 0.01 rather than
    // staying near 2 pi.
    EXPECT_NEAR(ren.circ_psi_rad, 0.01f, 1e-4);
}

TEST_F(RenderWorld, HoldingZoomInForASecondShrinksTheOrbitButNotBelowTheShip)
{
    select(910);
    veh[0].size_x = veh[0].size_z = 0.0f;   // no floor from the ship's size
    // With size_x and size_z at zero and near_clip + size_tot at zero, neither term of the minimum
    // orbit distance holds the camera back, so the zoom keys alone set the distance.
    veh[0].size_tot = -near_clip;
    ren.circ_dist = 100.0f;
    for (int i = 0; i < 60; i++) handle_pan_zoom(KC_ZOOM_IN);
    // Each press multiplies the distance by 1 - 4/60, so 60 presses give 100 x (56/60)^60.
    EXPECT_NEAR(ren.circ_dist, 100.0f * std::pow(1.0f - 4.0f / 60.0f, 60.0f), 1e-2);   // about 1.6 m

    veh[0].size_x = 5.0f;
    veh[0].size_z = 10.0f;
    ren.circ_dist = 100.0f;
    for (int i = 0; i < 60; i++) handle_pan_zoom(KC_ZOOM_IN);
    EXPECT_NEAR(ren.circ_dist, VIEW_min_circle_dist(), 1e-3);
    // The plan extent of a 5 m by 10 m ship is sqrt(125), about 11.18 m, and 1.5 times that is
    // about 16.77 m, which the zoom cannot go below.
    EXPECT_NEAR(ren.circ_dist, 1.5f * std::sqrt(125.0f), 1e-3);
    handle_pan_zoom(KC_ZOOM_OUT);
    // Zooming out multiplies by 1 + 4/60: 16.77 m becomes about 17.89 m.
    EXPECT_NEAR(ren.circ_dist, 1.5f * std::sqrt(125.0f) * (1.0f + 4.0f / 60.0f), 1e-3);
    EXPECT_FLOAT_EQ(ren.zoom_req, 1.0f);   // the orbit zooms by distance, not lens
}

TEST_F(RenderWorld, FlyByPanMovesTheSpotAlongTheViewAxes)
{
    select(912);
    ren.spot_x = ren.spot_y = ren.spot_z = 0.0f;
    ren.sin_final_psi = 0.0f;
    ren.cos_final_psi = 1.0f;   // looking along -z: right is +x
    ren.cos_final_the = 1.0f;
    // Sixty unshifted presses move the spot 50 m, so each press moves it 50/60 m. A shifted press
    // moves it ten times as far, 500/60 m.
    for (int i = 0; i < 60; i++) handle_pan_zoom(KC_RIGHT);
    EXPECT_NEAR(ren.spot_x, 50.0f, 1e-3);
    for (int i = 0; i < 60; i++) handle_pan_zoom(KC_UP);
    EXPECT_NEAR(ren.spot_y, 50.0f, 1e-3);
    handle_pan_zoom(KC_SHIFT_LEFT);
    EXPECT_NEAR(ren.spot_x, 50.0f - 500.0f / 60.0f, 1e-3);
    handle_pan_zoom(KC_ZOOM_IN);
    // In the fly-by view the zoom key doubles the lens zoom, from 1 to 2, instead of moving the
    // camera.
    EXPECT_FLOAT_EQ(ren.zoom_req, 2.0f);
}

TEST_F(RenderWorld, OtherViewsZoomTheLensAndAWindowInFrontBlocksEverything)
{
    select(900);
    handle_pan_zoom(KC_ZOOM_IN);
    handle_pan_zoom(KC_ZOOM_IN);
    // Each zoom-in press doubles the requested zoom and each zoom-out press halves it: 1, 2, 4,
    // then back to 2.
    EXPECT_FLOAT_EQ(ren.zoom_req, 4.0f);
    handle_pan_zoom(KC_ZOOM_OUT);
    EXPECT_FLOAT_EQ(ren.zoom_req, 2.0f);
    const float the = ren.circ_the_rad;
    handle_pan_zoom(KC_UP);   // arrows do not orbit a cockpit view
    EXPECT_FLOAT_EQ(ren.circ_the_rad, the);

    // With a window on top, the zoom keys change neither the lens zoom nor the orbit distance.
    mnw.top_win = 1;
    handle_pan_zoom(KC_ZOOM_IN);
    EXPECT_FLOAT_EQ(ren.zoom_req, 2.0f);
    select(910);
    const float d = ren.circ_dist;
    handle_pan_zoom(KC_ZOOM_IN);
    EXPECT_FLOAT_EQ(ren.circ_dist, d);
}

TEST(SpaceDust, StreamsPastOppositeToTheFlightAndWrapsEvery2000m)
{
    // All three offsets start at zero so that the wrap can be checked against exact distances.
    vec_os_x = vec_os_y = vec_os_z = 0.0f;
    // 100 m/s along -z for one second: a dust point (at cube - offset + p)
    // moves 100 m towards +z relative to the eye.
    for (int i = 0; i < 60; i++) rain_advance(0.0f, 0.0f, -100.0f, 1.0f / 60.0f);
    // The offset moves by velocity times time: 60 steps of -100/60 m add up to -100 m.
    EXPECT_NEAR(vec_os_z, -100.0f, 1e-2);
    EXPECT_FLOAT_EQ(vec_os_x, 0.0f);
    for (int i = 0; i < 19 * 60; i++) rain_advance(0.0f, 0.0f, -100.0f, 1.0f / 60.0f);
    // After 20 s and 2000 m the offset has wrapped once in its span from -1000 to 1000 m. The 0.5
    // m tolerance covers rounding summed over 1200 steps.
    EXPECT_NEAR(std::fabs(vec_os_z), 0.0f, 0.5f);   // 2000 m later: the same picture
    for (int i = 0; i < 1000; i++) {
        // A step at these speeds can move up to 5000 m, so a single call must wrap several times
        // and still end up inside the span.
        rain_advance(3e4f, -7e3f, 1e5f, 0.05f);
        ASSERT_GE(vec_os_x, -1000.0f);
        ASSERT_LT(vec_os_x, 1000.0f);
        ASSERT_GE(vec_os_z, -1000.0f);
        ASSERT_LT(vec_os_z, 1000.0f);
    }
}

TEST_F(RenderWorld, LoadFactorTintsRedUnderNegativeAndDarkUnderHighG)
{
    float r, g, b, a = 0.0f;
    // The eased red-out and black-out levels are cleared so that each phase starts with no tint.
    g_redout = g_blackout = 0.0f;
    set.draw_g_load = 1;
    flt[0].g_nrml = -3.0f;
    // Eight seconds of frames let the eased tint settle: at -3 g the view turns pure red at half
    // alpha.
    for (int i = 0; i < 60 * 8; i++) a = WORLD_g_tint(&r, &g, &b);
    EXPECT_NEAR(a, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_FLOAT_EQ(g, 0.0f);

    flt[0].g_nrml = 8.5f;
    for (int i = 0; i < 60 * 8; i++) a = WORLD_g_tint(&r, &g, &b);
    EXPECT_NEAR(a, 0.5f, 0.01f);
    EXPECT_NEAR(r, 0.0f, 0.02f);

    // The tint eases in rather than jumping.
    g_redout = g_blackout = 0.0f;
    flt[0].g_nrml = -4.0f;
    a = WORLD_g_tint(&r, &g, &b);
    // A single frame from zero gives alpha 1/60, so the tint climbs by that step each frame.
    EXPECT_NEAR(a, 1.0f / 60.0f, 1e-4);

    // Off when the setting is off, and in the first frame after a restart.
    set.draw_g_load = 0;
    EXPECT_FLOAT_EQ(WORLD_g_tint(&r, &g, &b), 0.0f);
    set.draw_g_load = 1;
    mnw.first_miss_cycle = 1;
    EXPECT_FLOAT_EQ(WORLD_g_tint(&r, &g, &b), 0.0f);
}

TEST_F(RenderWorld, DatagramIsDueEveryThirdFrameAtTwentyPerSecond)
{
    net.data_rate = 20.0f;
    mnw.REAL_time = 100.0f;
    // This first call aligns the send clock. At 20 sends per second and 60 frames per second, one
    // frame in three is due, the third first.
    WORLD_datagram_due();   // align the send clock
    int due = 0;
    std::string pattern;
    for (int i = 0; i < 60; i++) {
        mnw.REAL_time += 1.0f / 60.0f;
        bool d = WORLD_datagram_due();
        due += d;
        if (i < 9) pattern += d ? 'x' : '.';
    }
    EXPECT_EQ(due, 20);
    EXPECT_EQ(pattern, "..x..x..x");
}

TEST_F(RenderWorld, DefaultsAndStarField)
{
    init_world_rendering(0);
    EXPECT_FLOAT_EQ(ren.FOV, 70.0f);
    EXPECT_FLOAT_EQ(ren.plan_zoom, 7.0f);
    EXPECT_FLOAT_EQ(ren.circ_dist, 4.0f);
    EXPECT_NEAR(ren.circ_psi_rad, PI / 4.0f, 1e-6);
    EXPECT_NEAR(ren.circ_the_rad, PI / 4.0f, 1e-6);
    EXPECT_FLOAT_EQ(mnw.prd_max, 0.08f);

    // The star field: a fresh one each time, every star inside the sky's
    // cube, and the stars spread over all of it rather than bunched.
    const auto serial = reg.star_serial;
    // With argument 1 a new star field is laid out, and its serial changes.
    init_world_rendering(1);
    EXPECT_NE(reg.star_serial, serial);
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    int octant[8] = {};
    for (int i = 0; i < MAX_STARS; i++) {
        int o = 0;
        for (int k = 0; k < 3; k++) {
            const float v = reg.star_xyz[i][k];
            ASSERT_TRUE(v >= -1.0e7f && v <= 1.0e7f) << "star " << i << " axis " << k << " at " << v;
            lo[k] = std::fmin(lo[k], v);
            hi[k] = std::fmax(hi[k], v);
            // Bit k is set when the star lies on the positive side of axis k, so (+,-,+) lands in
            // octant 1|4 = 5.
            o |= (v > 0.0f) << k;
        }
        octant[o]++;
    }
    for (int k = 0; k < 3; k++) {
        EXPECT_LT(lo[k], -0.95e7f) << "axis " << k;
        EXPECT_GT(hi[k], 0.95e7f) << "axis " << k;
    }
    // Each of the 8 octants must hold the expected eighth of the stars, give or take a fifth of
    // that count.
    for (int o = 0; o < 8; o++) EXPECT_NEAR(octant[o], MAX_STARS / 8, MAX_STARS / 40) << "octant " << o;
    const float first_star = reg.star_xyz[0][0];
    init_world_rendering(1);
    EXPECT_NE(reg.star_xyz[0][0], first_star) << "the second field repeats the first";
}

class Dust : public RenderGL {
protected:
    static void SetUpTestSuite() { open_gl("dust", 64); }
    static void TearDownTestSuite() { close_gl(); }
};

TEST_F(Dust, TurnsWithTheSceneWhateverTheLookOffsets)
{
    if (!have_gl) GTEST_SKIP() << "no display";
    // Every look offset and reference angle is nonzero, so any rotation left out of the dust
    // matrix changes at least one element.
    set_ship_angles(0, 40.0f, -15.0f, 20.0f);
    ren.off_lat_deg = 15.0f;
    ren.off_vrt_deg = -5.0f;
    ren.off_phi_deg = 30.0f;
    ren.elum_ref_psi = 20.0f;
    ren.elum_ref_the = -10.0f;
    ren.elum_ref_phi = 5.0f;
    WORLD_view_per_frame();

    // The modelview matrix that OGL_rain leaves behind must equal the scene rotations applied to
    // identity, element by element.
    OGL_rain();
    float dust[16], scene[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, dust);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    scene_rotations();
    glGetFloatv(GL_MODELVIEW_MATRIX, scene);
    for (int k = 0; k < 16; k++) EXPECT_NEAR(dust[k], scene[k], 1e-5f) << k;
}
