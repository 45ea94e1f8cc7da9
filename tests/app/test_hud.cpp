// test_hud.cpp -- the display's geometry: markers, plan projection, the failure list, engine picture
#include "app_fixture.h"

#include "render/hud.h"
#include "render/plot.h"
#include "sim/fight.h"

#include <cmath>
#include <cstring>

namespace {

class Hud : public World {
protected:
    void SetUp() override
    {
        World::SetUp();
        // Ship 0 level and heading north, seen from its centre through a
        // 90 degree view.
        flt[0].cos_psi = flt[0].cos_the = flt[0].cos_phi = 1.0f;
        mnw.x1_rat = mnw.y1_rat = -1.0f;
        mnw.x2_rat = mnw.y2_rat = 1.0f;
        HUD_set_frame();
    }
};

TEST_F(Hud, FrameOnTheLogicalScreen)
{
    EXPECT_FLOAT_EQ(hud.HUD_x1, 10.0f);
    EXPECT_FLOAT_EQ(hud.HUD_y1, 10.0f);
    EXPECT_FLOAT_EQ(hud.HUD_x2, 1014.0f);
    EXPECT_FLOAT_EQ(hud.HUD_y2, 758.0f);
    EXPECT_FLOAT_EQ(hud.HUD_del_x, 1004.0f);
    EXPECT_FLOAT_EQ(hud.HUD_del_y, 748.0f);
    EXPECT_FLOAT_EQ(hud.HUD_ctr_x, 512.0f);
    EXPECT_FLOAT_EQ(hud.HUD_ctr_y, 384.0f);
}

TEST_F(Hud, FrameOnAWiderScreenStaysCentredOnTheView)
{
    // 1280 x 1024: the drawable extent is -128..1152 by 0..1024 logical units.
    mnw.x_res_now = 1280;
    mnw.y_res_now = 1024;
    mnw.x_off = 128.0f;
    mnw.y_off = 256.0f;
    mnw.x1_pix = -128.0f;
    mnw.x2_pix = 1152.0f;
    mnw.y2_pix = 1024.0f;
    HUD_set_frame();
    EXPECT_FLOAT_EQ(hud.HUD_x1, -118.0f);
    EXPECT_FLOAT_EQ(hud.HUD_x2, 1142.0f);
    EXPECT_FLOAT_EQ(hud.HUD_ctr_x, 512.0f);   // the middle of the window
    EXPECT_FLOAT_EQ(hud.HUD_ctr_y, 512.0f);
}

TEST_F(Hud, MarkerPlacementAndClamping)
{
    const float t30 = std::tan(30.0f * 0.01745329252f) * 512.0f;
    const struct {
        float beta, alpha, x, y;
        bool inside;
    } cases[] = {
        {0, 0, 512, 384, true},                  // on the nose
        {-30, 0, 512 + t30, 384, true},          // right of the nose
        {0, 30, 512, 384 - t30, true},           // below
        {60, 0, 20, 384, false},                 // far left: pinned to the frame
        {0, -89.9f, 512, 748, false},            // held to 89 degrees, then pinned
        {180, 0, 20, 384, false},                // behind: held to 89 degrees, pinned
    };
    for (const auto& c : cases) {
        const hud_marker m = HUD_marker(c.beta, c.alpha);
        EXPECT_NEAR(m.x, c.x, 0.01f) << c.beta << "," << c.alpha;
        EXPECT_NEAR(m.y, c.y, 0.01f) << c.beta << "," << c.alpha;
        EXPECT_EQ(m.inside, c.inside) << c.beta << "," << c.alpha;
    }
}

TEST_F(Hud, MarkersScaleWithZoom)
{
    ren.zoom_act = 2.0f;
    const hud_marker m = HUD_marker(-10.0f, 0.0f);
    EXPECT_NEAR(m.x, 512.0f + 2.0f * 512.0f * std::tan(10.0f * 0.01745329252f), 0.01f);
}

TEST_F(Hud, MarkerBetweenThePinAndTheInsideLine)
{
    // The inside line is 11 units in, the pin 10: a marker at 20.5 is drawn
    // but is not inside, one at 21.5 is.
    auto beta_for_x = [](float x) { return std::atan((512.0f - x) / 512.0f) / 0.01745329252f; };
    const hud_marker out = HUD_marker(beta_for_x(20.5f), 0.0f);
    const hud_marker in = HUD_marker(beta_for_x(21.5f), 0.0f);
    EXPECT_NEAR(out.x, 20.5f, 0.01f);
    EXPECT_FALSE(out.inside);
    EXPECT_NEAR(in.x, 21.5f, 0.01f);
    EXPECT_TRUE(in.inside);
}

TEST_F(Hud, IsoProjection)
{
    EXPECT_FLOAT_EQ(iso_x(0, 5000), 512.0f);
    EXPECT_FLOAT_EQ(iso_x(1000, 0), 527.0f);
    EXPECT_FLOAT_EQ(iso_x(1000, -10000), 519.5f);   // far ahead: half size
    EXPECT_FLOAT_EQ(iso_x(1000, 10000), 534.5f);    // behind: one and a half
    EXPECT_FLOAT_EQ(iso_y(0, 0), 130.0f);
    EXPECT_FLOAT_EQ(iso_y(0, -10000), 205.0f);      // ahead rises
    EXPECT_FLOAT_EQ(iso_y(100, 10000), 130.0f + 0.015f * (150.0f - 5000.0f));
}

TEST_F(Hud, FarShipIsPulledOntoThePlanSphere)
{
    set.num_ships = 2;
    flt[1].in_play = 1;
    flt[0].x = 100.0f;
    flt[1].x = 100.0f + 15000.0f;
    flt[1].y = 20000.0f;   // 25 km away
    float x, y, z;
    HUD_plan_point(1, &x, &y, &z);
    EXPECT_NEAR(x, 6000.0f, 0.5f);
    EXPECT_NEAR(y, 8000.0f, 0.5f);
    EXPECT_NEAR(z, 0.0f, 0.5f);
    flt[1].x = 100.0f + 300.0f;
    flt[1].y = 0.0f;
    HUD_plan_point(1, &x, &y, &z);
    EXPECT_NEAR(x, 300.0f, 0.01f);   // near ships keep their true offset
}

TEST_F(Hud, EnginePictureRangeWithoutEngines)
{
    HUD_thrust_range();
    EXPECT_FLOAT_EQ(hud.plot_thrust_zref, 0.0f);
    EXPECT_FLOAT_EQ(hud.plot_thrust_scale, 0.5f);
}

TEST_F(Hud, EnginePictureRangeCountsThrustersOnly)
{
    veh[0].engn_type[0] = 9;
    veh[0].engn_dir[0] = 8;
    veh[0].engn_xyz[0][2] = -10.0f;
    veh[0].engn_type[1] = 9;
    veh[0].engn_dir[1] = 3;
    veh[0].engn_xyz[1][2] = 30.0f;
    veh[0].engn_type[10] = 2;   // main engine far aft: not pictured
    veh[0].engn_dir[10] = 14;
    veh[0].engn_xyz[10][2] = 100.0f;
    veh[0].engn_type[2] = 0;   // empty slot with stale numbers
    veh[0].engn_xyz[2][2] = -500.0f;
    HUD_thrust_range();
    EXPECT_FLOAT_EQ(hud.plot_thrust_zref, 10.0f);
    EXPECT_FLOAT_EQ(hud.plot_thrust_scale, 1.0f / 40.0f);
}

TEST_F(Hud, BrakingAdviceAndOvershoot)
{
    veh[0].total_mass_now = 1000.0f;
    veh[0].engn_type[10] = 2;
    veh[0].engn_dir[10] = 14;   // forward main engine
    veh[0].engn_diruse[10][2] = -1.0f;
    veh[0].engn_thrust[10] = 10000.0f;
    veh[0].engn_type[11] = 2;
    veh[0].engn_dir[11] = 15;   // reverse
    veh[0].engn_diruse[11][2] = 1.0f;
    veh[0].engn_thrust[11] = 2000.0f;
    flt[0].vxyz_spa[2] = -100.0f;
    flt[0].targ_dist = 1000.0f;
    // a = 100^2 / 2000 = 5 m/s^2; 5000 N wanted.
    EXPECT_FLOAT_EQ(HUD_braking_throttle(false), 0.5f);
    EXPECT_FLOAT_EQ(HUD_braking_throttle(true), 2.5f);   // beyond 1: overshoot
    flt[0].targ_dist = 0.0f;   // on top of the target: no division by zero
    EXPECT_TRUE(std::isfinite(HUD_braking_throttle(true)));
}

}  // namespace

namespace {

class HudLayout : public World {
protected:
    void SetUp() override
    {
        World::SetUp();
        HUD_set_frame();
    }
};

TEST_F(HudLayout, RangeLineWarnsWhileTheTargetIsInsideTheTorpedoBlast)
{
    const struct {
        float dist, range;
        bool torp;
        const char* line;
    } cases[] = {
        {168.0f, 5000.0f, true, "  DANGER CLOSE"},
        {1999.0f, 5000.0f, true, "  DANGER CLOSE"},
        {2000.0f, 5000.0f, true, "  IN TORP RANGE"},
        {4999.0f, 5000.0f, true, "  IN TORP RANGE"},
        {6000.0f, 5000.0f, true, nullptr},
        {168.0f, 100.0f, true, "  DANGER CLOSE"},   // out of range, but a torpedo fired now would still kill
        // With a laser selected nothing warns of a blast the player is not about to set off.
        {1999.0f, 5000.0f, false, nullptr},
        {2000.0f, 5000.0f, false, "  IN TORP RANGE"},
    };
    for (const auto& c : cases) {
        const char* line = HUD_torp_range_label(c.dist, c.range, c.torp);
        if (!c.line) {
            EXPECT_EQ(line, nullptr) << c.dist;
        } else {
            ASSERT_NE(line, nullptr) << c.dist;
            EXPECT_STREQ(line, c.line) << c.dist;
        }
    }
}

TEST_F(HudLayout, TorpedoReadoutsFitInsideTheFrameWithTheirNumbersAfterTheEqualsSign)
{
    const hud_torp_layout l = HUD_torp_layout();
    // "torp dis =" and "torp time=" are ten cells of 6 units.
    EXPECT_GE(l.number_x, l.label_x + 60.0f + 1.0f);
    // five digit cells, then the unit
    EXPECT_GE(l.unit_x, l.number_x + 30.0f + 1.0f);
    EXPECT_LE(l.right, hud.HUD_x2 - 2.0f);
    // and clear of the failure list and weapon list columns' left edge
    EXPECT_GT(l.label_x, hud.HUD_x1 + 600.0f);
}

TEST_F(HudLayout, KeyListStaysClearOfTheTargetReadoutAndTheGauges)
{
    const key_help_box b = key_help_rect();
    // The target box of a target near the nose: 290 x 40 round the centre.
    const float cx = hud.HUD_ctr_x, cy = hud.HUD_ctr_y;
    const bool overlaps_target = b.x < cx + 145.0f && b.x + b.dx > cx - 145.0f && b.y < cy + 20.0f &&
                                 b.y + b.dy > cy - 20.0f;
    EXPECT_FALSE(overlaps_target);
    // inside the frame, right of the G-meter and its scale, below the menu bar
    EXPECT_GE(b.x, hud.HUD_x1 + 50.0f);
    EXPECT_LE(b.y + b.dy, hud.HUD_y2 - 10.0f);
    // and left of the engine picture round the top centre
    EXPECT_LE(b.x + b.dx, 512.0f - 100.0f);
    // every line fits
    for (int i = 0; i < KEY_HELP_LINES; i++) EXPECT_LE(6.0f * (float)std::strlen(key_help_line(i)) + 20.0f, b.dx);
}

}  // namespace

namespace {

class HudFight : public World {
protected:
    void SetUp() override
    {
        World::SetUp();
        HUD_set_frame();
        fight_reset();
    }
    static bool inside_frame(const hud_rect& r)
    {
        return r.x >= hud.HUD_x1 && r.y >= hud.HUD_y1 && r.x + r.dx <= hud.HUD_x2 && r.y + r.dy <= hud.HUD_y2;
    }
    void wide_screen()
    {
        mnw.x1_pix = -128.0f, mnw.x2_pix = 1152.0f, mnw.y1_pix = 0.0f, mnw.y2_pix = 1024.0f;
        HUD_set_frame();
    }
};

// The target box sits beside its marker, never over it, and never leaves the
// frame or runs over the G-meter, wherever the marker is.
TEST_F(HudFight, TargetBoxBesideTheMarkerAndInsideTheFrame)
{
    for (int wide = 0; wide < 2; wide++) {
        if (wide) wide_screen();
        const float xs[] = {hud.HUD_x1 + 21.0f, hud.HUD_x1 + 200.0f, hud.HUD_ctr_x, hud.HUD_x2 - 200.0f, hud.HUD_x2 - 21.0f};
        const float ys[] = {hud.HUD_y1 + 21.0f, hud.HUD_ctr_y, hud.HUD_y2 - 21.0f};
        for (float mx : xs)
            for (float my : ys) {
                const hud_rect r = HUD_target_box(mx, my, 312.0f, 54.0f);
                const hud_rect marker{mx - 6.0f, my - 6.0f, 12.0f, 12.0f};
                EXPECT_TRUE(inside_frame(r)) << mx << "," << my;
                EXPECT_FALSE(HUD_rects_overlap(r, marker)) << mx << "," << my;
                EXPECT_GE(r.x, hud.HUD_x1 + 50.0f) << "over the G-meter at " << mx << "," << my;
            }
    }
}

TEST_F(HudFight, EdgePointLiesOnTheFrameAlongTheDirection)
{
    const struct {
        float dx, dy, x, y;
    } cases[] = {
        {1, 0, hud.HUD_x2 - 10, 384},
        {-1, 0, hud.HUD_x1 + 10, 384},
        {0, 1, 512, hud.HUD_y2 - 10},
        {0, -3, 512, hud.HUD_y1 + 10},
        {1, 1, 512 + 364, 384 + 364},   // the top edge comes first
    };
    for (const auto& c : cases) {
        float x, y;
        ASSERT_TRUE(HUD_edge_point(c.dx, c.dy, 10.0f, &x, &y));
        EXPECT_NEAR(x, c.x, 0.01f) << c.dx << "," << c.dy;
        EXPECT_NEAR(y, c.y, 0.01f) << c.dx << "," << c.dy;
    }
    float x, y;
    EXPECT_FALSE(HUD_edge_point(0, 0, 10.0f, &x, &y));
}

TEST_F(HudFight, ScreenDirectionOfAWorldPointFollowsTheShipsAttitude)
{
    flt[0].x = flt[0].y = flt[0].z = 0.0f;
    flt[0].cos_psi = flt[0].cos_the = flt[0].cos_phi = 1.0f;
    flt[0].sin_psi = flt[0].sin_the = flt[0].sin_phi = 0.0f;
    const float right[3] = {1000, 0, -1000}, up[3] = {0, 500, -1000}, ahead[3] = {0, 0, -1000};
    float dx, dy;
    HUD_screen_dir(right, &dx, &dy);
    EXPECT_GT(dx, 0.0f);
    EXPECT_NEAR(dy, 0.0f, 1e-3f);
    HUD_screen_dir(up, &dx, &dy);
    EXPECT_GT(dy, 0.0f);
    HUD_screen_dir(ahead, &dx, &dy);
    EXPECT_EQ(dx, 0.0f);
    EXPECT_EQ(dy, 0.0f);
    // Turned round (heading 180): what lies east is now on the left.
    flt[0].sin_psi = 0.0f, flt[0].cos_psi = -1.0f;
    HUD_screen_dir(right, &dx, &dy);
    EXPECT_LT(dx, 0.0f);
}

TEST_F(HudFight, FailureListStaysOnScreenAndOutFromUnderTheBoxes)
{
    for (int wide = 0; wide < 2; wide++) {
        if (wide) wide_screen();
        const float width = 6.0f * 35.0f;   // "SECONDARY ELEC SYSTEM (TORPEDO HIT)"
        const hud_rect plain = HUD_failure_list(32, width, nullptr, 0);
        EXPECT_TRUE(inside_frame(plain));
        // A speed box right on the list, then the target box beside it as well.
        const hud_rect speed{plain.x + 20.0f, plain.y + 100.0f, 64.0f, 40.0f};
        const hud_rect target{speed.x - 330.0f, speed.y, 312.0f, 54.0f};
        const hud_rect boxes[2] = {speed, target};
        for (int n = 1; n <= 2; n++) {
            const hud_rect r = HUD_failure_list(32, width, boxes, n);
            EXPECT_TRUE(inside_frame(r)) << n;
            for (int k = 0; k < n; k++) EXPECT_FALSE(HUD_rects_overlap(r, boxes[k])) << n << " " << k;
        }
        // At the right edge, clear of the red strip a hit from the right flashes there.
        EXPECT_GE(plain.x, hud.HUD_x2 - HUD_HURT_THICK - 2.0f - width - 0.01f);
        EXPECT_LE(plain.x + plain.dx, hud.HUD_x2 - HUD_HURT_THICK);
    }
}

TEST_F(HudFight, FailuresNameTheHitThatCausedThem)
{
    veh[0].integrity = 100.0f;
    flt[0].integrity = 50.0f;
    fight.hurt_cause = HIT_TORPEDO;
    ASSERT_EQ(fail_system(0, 21), 1);
    fight.hurt_cause = HIT_LASER;
    ASSERT_EQ(fail_system(0, 3), 1);
    char buf[80];
    EXPECT_STREQ(HUD_failure_line(21, buf, sizeof buf), "INERTIAL TRACKING (TORPEDO HIT)");
    EXPECT_STREQ(HUD_failure_line(3, buf, sizeof buf), "THRUSTER  4 (LASER HIT)");
    // A system already down keeps its first cause.
    ASSERT_EQ(fail_system(0, 21), 0);
    EXPECT_STREQ(HUD_failure_line(21, buf, sizeof buf), "INERTIAL TRACKING (TORPEDO HIT)");
    fight.fail_cause[5] = HIT_NONE;
    EXPECT_STREQ(HUD_failure_line(5, buf, sizeof buf), "THRUSTER  6");
}

}  // namespace
