// test_view.cpp -- view commands, cockpit look cycles, the cameras, zoom easing and frustum ratios
#include "render_fixture.h"

TEST(CockpitTurn, QAndECycleThroughEveryLookAndBack)
{
    // q turns 45 degrees left a press, e right; eight presses come full circle.
    const int left[] = {900, 901, 903, 905, 907, 906, 904, 902, 900};
    const int right[] = {900, 902, 904, 906, 907, 905, 903, 901, 900};
    for (int i = 0; i + 1 < 9; i++) {
        EXPECT_EQ(VIEW_turn_left(left[i]), left[i + 1]) << "q from " << left[i];
        EXPECT_EQ(VIEW_turn_right(right[i]), right[i + 1]) << "e from " << right[i];
    }
    for (int v : {908, 909, 910, 911, 912, 913, 914, 0}) {
        EXPECT_EQ(VIEW_turn_left(v), 901) << v;
        EXPECT_EQ(VIEW_turn_right(v), 902) << v;
    }
}

TEST_F(RenderWorld, ViewCommandIsAppliedOnceAndResetsZoom)
{
    const struct {
        int view;
        int external;
    } table[] = {{900, 0}, {903, 0}, {907, 0}, {908, 0}, {909, 1}, {910, 1}, {911, 1}, {912, 1}, {913, 1}, {914, 0}};
    for (const auto& c : table) {
        ren.zoom_req = ren.zoom_act = 8.0f;
        select(c.view);
        EXPECT_EQ(ren.view_type_act, c.view);
        EXPECT_EQ(ren.view_is_external, c.external) << c.view;
        EXPECT_EQ(ren.view_menu_TYPE, -1) << "command consumed";
        EXPECT_FLOAT_EQ(ren.zoom_act, 1.0f) << c.view;
        EXPECT_FLOAT_EQ(ren.zoom_req, 1.0f) << c.view;
    }
    // Without a new command the zoom request survives.
    ren.zoom_req = 8.0f;
    WORLD_view_per_frame();
    EXPECT_FLOAT_EQ(ren.zoom_req, 8.0f);
    EXPECT_EQ(ren.view_type_act, 914);
}

TEST_F(RenderWorld, ChaseViewRecentresItsOrbitAnglesOthersKeepThem)
{
    ren.circ_psi_rad = ren.circ_the_rad = 0.5f;
    select(910);
    EXPECT_FLOAT_EQ(ren.circ_psi_rad, 0.5f);
    select(909);
    EXPECT_FLOAT_EQ(ren.circ_psi_rad, 0.0f);
    EXPECT_FLOAT_EQ(ren.circ_the_rad, 0.0f);
}

TEST_F(RenderWorld, LookDirectionPerCockpitView)
{
    const float want[] = {0, -45, 45, -90, 90, -135, 135, 180};
    mnw.look_down_deg = 7.0f;
    ren.off_lat_deg = 2.0f;
    for (int v = 900; v <= 907; v++) {
        select(v);
        EXPECT_FLOAT_EQ(ren.cock_psi, 2.0f + want[v - 900]) << v;
        EXPECT_FLOAT_EQ(ren.cock_the, 7.0f) << v;
    }
}

TEST_F(RenderWorld, InternalCameraSitsAtThePilotsEye)
{
    flt[0].x = 100.0f;
    set_ship_angles(0, 90.0f, 0.0f, 0.0f);   // nose along +x
    select(900);
    // The eye is 4 m ahead of the centre and 1.5 m up.
    EXPECT_NEAR(ren.view_xyz[0], 104.0f, 1e-3);
    EXPECT_NEAR(ren.view_xyz[1], 1.5f, 1e-3);
    EXPECT_NEAR(ren.view_xyz[2], 0.0f, 1e-3);
    EXPECT_FLOAT_EQ(ren.basic_psi, 90.0f);
}

TEST_F(RenderWorld, OwnShipIsDrawnInTheWorldOnlyFromOutside)
{
    for (int v = 900; v <= 907; v++) EXPECT_FALSE(VIEW_draws_own_ship_in_world(v)) << v;
    EXPECT_FALSE(VIEW_draws_own_ship_in_world(914));
    for (int v = 908; v <= 913; v++) EXPECT_TRUE(VIEW_draws_own_ship_in_world(v)) << v;
}

TEST_F(RenderWorld, ChaseCameraSitsBehindAndTurnsToTheShip)
{
    select(909);
    ren.circ_dist = 30.0f;
    circle_dist = 30.0f;
    frames(600);
    // At rest, heading 0 (nose along -z): the camera is 30 m behind on +z,
    // looking along -z at the ship.
    EXPECT_NEAR(ren.view_xyz[0], 0.0f, 1e-2);
    EXPECT_NEAR(ren.view_xyz[2], 30.0f, 1e-2);
    EXPECT_NEAR(ren.basic_psi, 0.0f, 0.1f);
    EXPECT_NEAR(ren.basic_the, 0.0f, 0.1f);

    // Above 20 m/s the flight path leads: sliding along +x at heading 0
    // puts the camera on the -x side.
    flt[0].V_msc = 50.0f;
    flt[0].h_path = 90.0f;
    frames(2);
    EXPECT_NEAR(ren.view_xyz[0], -30.0f, 0.1f);
    EXPECT_NEAR(ren.view_xyz[2], 0.0f, 0.1f);
}

TEST_F(RenderWorld, OrbitCameraStaysOutsideTheShipAndBeyondTheNearPlane)
{
    // 1.5 x the plan extent (16.8 m) would put the near plane (10 m) into a
    // ship of 11.4 m: the camera keeps 10 m beyond the whole ship instead.
    veh[0].size_tot = std::sqrt(5.0f * 5.0f + 2.0f * 2.0f + 10.0f * 10.0f);
    EXPECT_NEAR(VIEW_min_circle_dist(), near_clip + veh[0].size_tot, 1e-4);
    veh[0].size_tot = 2.0f;   // long and thin: the plan extent rules
    EXPECT_NEAR(VIEW_min_circle_dist(), 1.5f * std::sqrt(125.0f), 1e-4);
    veh[0].size_tot = std::sqrt(129.0f);

    select(910);
    ren.circ_dist = 1.0f;   // far inside the ship
    frames(10);
    const float min_dist = near_clip + veh[0].size_tot;
    EXPECT_GE(ren.circ_dist, min_dist - 1e-3);
    const float d = pythag(ren.view_xyz[0] - flt[0].x, ren.view_xyz[1] - flt[0].y, ren.view_xyz[2] - flt[0].z);
    EXPECT_NEAR(d, circle_dist, 1e-2);
    EXPECT_GE(circle_dist, min_dist - 1e-3);
}

// A cruiser and a fighter look the same size in the chase, orbit and fly-by
// cameras; the zoom keys still move in and out from there.
TEST_F(RenderWorld, OutsideCamerasFrameTheShipWhateverItsSize)
{
    ren.FOV = 70.0f;
    float ratio[3][3] = {};
    const float scales[3] = {0.5f, 5.0f, 50.0f};
    const int views[3] = {909, 910, 912};
    for (int i = 0; i < 3; i++) {
        veh[0].size_x = 5.0f * scales[i];
        veh[0].size_y = 2.0f * scales[i];
        veh[0].size_z = 10.0f * scales[i];
        veh[0].size_tot = pythag(veh[0].size_x, veh[0].size_y, veh[0].size_z);
        for (int j = 0; j < 3; j++) {
            select(views[j]);
            ratio[i][j] = veh[0].size_tot / (views[j] == 912 ? pythag(ren.spot_x, ren.spot_y, ren.spot_z)
                                                              : ren.circ_dist);
        }
        // The ship fills some two thirds of the height of the view.
        const float angle = 2.0f * std::atan(ratio[i][0]) * R2D;
        EXPECT_GT(angle, 0.4f * ren.FOV) << scales[i];
        EXPECT_LT(angle, 0.9f * ren.FOV) << scales[i];
        const float framed = ren.circ_dist;
        select(910);
        handle_pan_zoom(KC_ZOOM_OUT);
        EXPECT_GT(ren.circ_dist, framed) << "zoom out from the framed distance";
    }
    for (int j = 0; j < 3; j++) {
        // The smallest ship keeps the near plane's depth clear of it; above
        // that the framing is proportional.
        EXPECT_NEAR(ratio[1][j], ratio[2][j], 1e-3f * ratio[2][j]) << views[j];
        EXPECT_LE(ratio[0][j], ratio[2][j] * 1.001f) << views[j];
    }
}

TEST_F(RenderWorld, CameraPitchStaysWithinAQuarterTurn)
{
    select(910);
    for (int i = 0; i < 400; i++) {
        ren.circ_the_rad = 1.4f * std::sin(i * 0.05f);
        ren.circ_psi_rad = i * 0.03f;
        WORLD_view_per_frame();
        ASSERT_LE(std::fabs(ren.basic_the), 90.0f + 1e-3) << i;
    }
}

TEST_F(RenderWorld, FlyByCameraClosesOnItsSpotAhead)
{
    flt[0].vz = -100.0f;
    flt[0].V_msc = 100.0f;
    select(912);
    // k = max(0.05 x 100, the ship's fly-by offset) on each axis, 4 s of flight ahead.
    const float k = std::max(5.0f, VIEW_flyby_offset());
    EXPECT_NEAR(ren.spot_x, k, 1e-4);
    EXPECT_NEAR(ren.spot_y, k, 1e-4);
    EXPECT_NEAR(ren.spot_z, k - 400.0f, 1e-3);
    float last = 1e9f;
    for (int i = 0; i < 300; i++) {
        WORLD_view_per_frame();
        float d = pythag(ren.view_xyz[0] - ren.spot_x, ren.view_xyz[1] - ren.spot_y, ren.view_xyz[2] - ren.spot_z);
        ASSERT_LE(d, last + 1e-3);
        last = d;
    }
    EXPECT_LT(last, 0.5f);
    EXPECT_FLOAT_EQ(VIEW_flyby_fraction(1.0f / 60.0f, 1.0f), 4.0f / 60.0f);
    EXPECT_FLOAT_EQ(VIEW_flyby_fraction(0.1f, 100.0f), 0.9f);   // never the whole way in one frame
}

TEST_F(RenderWorld, PaceCameraMovesWithTheVelocityItRemembered)
{
    flt[0].vx = 100.0f;
    flt[0].V_msc = 100.0f;
    select(913);
    const float x0 = ren.view_xyz[0];
    // k 7.5 plus half a second of flight, and the first frame's step.
    EXPECT_NEAR(x0, 7.5f + 50.0f + 100.0f * mnw.prd_FM, 1e-3);
    flt[0].vx = 500.0f;                   // the ship speeds up; the camera does not
    frames(60);
    EXPECT_NEAR(ren.view_xyz[0], x0 + 60 * 100.0f * mnw.prd_FM, 1e-2);
}

TEST_F(RenderWorld, FlyByAndPaceCamerasNeverComeInsideTheNearPlaneOfTheShip)
{
    veh[0].size_tot = std::sqrt(129.0f);
    const float min_dist = VIEW_min_circle_dist();
    auto dist = [] { return pythag(ren.view_xyz[0] - flt[0].x, ren.view_xyz[1] - flt[0].y, ren.view_xyz[2] - flt[0].z); };
    // Shot down in the cockpit: the fly-by starts at the pilot's eye, and a
    // ship at rest puts its spot point 7.5 m off on each axis (13 m).
    select(900);
    select(912);
    for (int i = 0; i < 200; i++) {
        ASSERT_GE(dist(), min_dist - 1e-3f) << "fly-by, frame " << i;
        WORLD_view_per_frame();
    }
    // The ship flies straight through the pace camera's point.
    flt[0].vx = 10.0f;
    flt[0].V_msc = 10.0f;
    select(913);
    for (int i = 0; i < 200; i++) {
        flt[0].x += 0.5f;
        WORLD_view_per_frame();
        ASSERT_GE(dist(), min_dist - 1e-3f) << "pace, frame " << i;
    }
}

TEST_F(RenderWorld, ZoomEasesAtMostFourTimesItselfPerSecondWithinLimits)
{
    select(900);
    ren.zoom_req = 1e6f;
    float last = ren.zoom_act;
    for (int i = 0; i < 400; i++) {
        WORLD_view_per_frame();
        ASSERT_LE(ren.zoom_act, last * (1.0f + 4.0f * mnw.prd_FM) + 1e-3);
        ASSERT_LE(ren.zoom_act, 5000.0f);
        last = ren.zoom_act;
    }
    EXPECT_FLOAT_EQ(ren.zoom_req, 5000.0f);
    EXPECT_FLOAT_EQ(ren.zoom_act, 5000.0f);
    ren.zoom_req = 0.001f;
    frames(600);
    EXPECT_FLOAT_EQ(ren.zoom_act, 1.0f);

    // The first half second of a mission holds the zoom at 1.
    ren.zoom_req = 64.0f;
    mnw.miss_time = 0.2f;
    frames(30);
    EXPECT_FLOAT_EQ(ren.zoom_act, 1.0f);
}

TEST_F(RenderWorld, ZoomMenuCommandsStepTheZoom)
{
    select(900);
    ren.view_menu_ACTION = 916;
    WORLD_view_per_frame();
    EXPECT_FLOAT_EQ(ren.zoom_req, 2.0f);
    EXPECT_EQ(ren.view_menu_ACTION, -1);
    ren.view_menu_ACTION = 917;
    WORLD_view_per_frame();
    EXPECT_FLOAT_EQ(ren.zoom_req, 1.0f);
}

TEST_F(RenderWorld, FrustumRatiosFollowFieldOfViewAndOffsets)
{
    ren.FOV = 90.0f;
    WORLD_view_per_frame();
    EXPECT_FLOAT_EQ(mnw.x1_rat, -1.0f);
    EXPECT_FLOAT_EQ(mnw.x2_rat, 1.0f);
    EXPECT_FLOAT_EQ(mnw.y1_rat, -1.0f);
    EXPECT_FLOAT_EQ(mnw.y2_rat, 1.0f);
    ren.FOV = 70.0f;
    ren.off_lat_rat = 0.5f;
    WORLD_view_per_frame();
    EXPECT_FLOAT_EQ(mnw.x1_rat, -0.5f * 70.0f / 90.0f);
    EXPECT_FLOAT_EQ(mnw.x2_rat, 1.5f * 70.0f / 90.0f);
}

TEST_F(RenderWorld, HudOffsetsScaleWithZoomAndHoldShortOfNinetyDegrees)
{
    mnw.x_off = 0.0f;
    ren.zoom_act = 1.0f;
    EXPECT_NEAR(vv_pix_os(45.0f), 512.0f, 1e-2);
    ren.zoom_act = 2.0f;
    EXPECT_NEAR(vv_pix_os(-45.0f), -1024.0f, 1e-2);
    EXPECT_TRUE(std::isfinite(vv_pix_os(90.0f)));
    EXPECT_FLOAT_EQ(vv_pix_os(90.0f), vv_pix_os(89.0f));
    EXPECT_FLOAT_EQ(VIEW_cntr_x_now(), 512.0f);
    EXPECT_FLOAT_EQ(VIEW_cntr_y_now(), 384.0f);
}
