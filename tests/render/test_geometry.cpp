// test_geometry.cpp -- ship geometry rules (frames, nozzles, rings, orchards, pulse drive), sprite sizes,
// explosion puffs, and the outward winding of every closed primitive in a real GL window
#include <GL/gl.h>

#include <vector>

#include "platform/plat.h"
#include "render/plot_ship.h"
#include "render_fixture.h"
#include "sim/trajectory.h"

TEST(ShipGeometry, FullGirderFramesSpaceEvenlyWithBothEndsFramed)
{
    const struct {
        float slen, sep;
        int n;
        float spacing;
    } table[] = {
        {10.0f, 2.0f, 5, 4.0f},   // a frame every 2 sep, both ends framed
        {3.0f, 0.5f, 3, 2.0f},    // sep below 1 m counts as 1 m
        {2.0f, 5.0f, 1, 4.0f},    // shorter than sep: one frame at each end
        {7.0f, 3.0f, 2, 7.0f},
        {1e9f, 1.0f, 2000, 1e6f},   // a damaged design cannot stall the frame
    };
    for (const auto& c : table) {
        EXPECT_EQ(girder_frame_count(c.slen, c.sep), c.n) << c.slen << " " << c.sep;
        EXPECT_FLOAT_EQ(girder_frame_spacing(c.slen, c.sep), c.spacing);
    }
    EXPECT_EQ(girder_frame_count(NAN, 1.0f), 1);
    EXPECT_EQ(girder_frame_count(-5.0f, 1.0f), 1);
}

TEST(ShipGeometry, NozzleSizeAndTurnAgainstTheThrust)
{
    EXPECT_NEAR(nozzle_radius(1e6f), 0.92f, 1e-5);
    EXPECT_NEAR(nozzle_radius(16e6f), 1.84f, 1e-5);
    EXPECT_FLOAT_EQ(nozzle_radius(0.0f), 0.0f);
    const struct {
        int axis;
        float dir;
        float deg;
        int about;
    } table[] = {
        {0, 1, -90, 1}, {0, -1, 90, 1}, {1, 1, 90, 0}, {1, -1, -90, 0}, {2, 1, 180, 1}, {2, -1, 0, 1},
    };
    for (const auto& c : table) {
        float deg;
        int about;
        nozzle_turn(c.axis, c.dir, &deg, &about);
        EXPECT_FLOAT_EQ(deg, c.deg) << c.axis << " " << c.dir;
        if (c.deg != 0) {
            EXPECT_EQ(about, c.about) << c.axis << " " << c.dir;
        }
    }
}

TEST(ShipGeometry, HabitatRingHasAtLeastTwoEvenlySpacedSpokes)
{
    float ang[64];
    EXPECT_EQ(ring_spoke_angles(0, ang), 2);
    EXPECT_FLOAT_EQ(ang[1], 180.0f);
    EXPECT_EQ(ring_spoke_angles(1, ang), 2);
    EXPECT_EQ(ring_spoke_angles(3, ang), 3);
    EXPECT_FLOAT_EQ(ang[2], 240.0f);
    // 360/7 does not round evenly: still seven spokes, no eighth crowding the first.
    EXPECT_EQ(ring_spoke_angles(7, ang), 7);
    EXPECT_NEAR(ang[6], 6 * 360.0f / 7.0f, 1e-3);
    EXPECT_EQ(ring_spoke_angles(1000, ang), 64);   // held to what a frame can draw
}

TEST_F(RenderWorld, BiodomeOrchardIsTheSameEveryFrameAndInsideTheDome)
{
    for (int t = 0; t < 250; t++) {
        float x1, z1, x2, z2;
        int k1, k2;
        biodome_tree(100.0f, t, &x1, &z1, &k1);
        biodome_tree(100.0f, t, &x2, &z2, &k2);
        ASSERT_EQ(x1, x2);
        ASSERT_EQ(z1, z2);
        ASSERT_EQ(k1, k2);
        ASSERT_LE(std::fabs(x1), 70.0f);
        ASSERT_LE(std::fabs(z1), 70.0f);
        ASSERT_GE(k1, 0);
        ASSERT_LE(k1, 6);
    }
    // Not all in one spot.
    float xa, za, xb, zb;
    int k;
    biodome_tree(100.0f, 1, &xa, &za, &k);
    biodome_tree(100.0f, 2, &xb, &zb, &k);
    EXPECT_NE(xa, xb);
}

TEST(ShipGeometry, PulseDriveStandsStillAndSilentAtZeroThrust)
{
    for (float w : {-1.0f, -0.3f, 0.0f, 0.7f, 1.0f}) EXPECT_FLOAT_EQ(pulse_plate_z(0.0f, w), 200.0f);
    EXPECT_FLOAT_EQ(pulse_plate_z(1.0f, 1.0f), 254.0f);
    EXPECT_FLOAT_EQ(pulse_plate_z(0.5f, -1.0f), 173.0f);
    EXPECT_TRUE(pulse_detonates(0.1f, -0.1f, 0.5f));
    EXPECT_FALSE(pulse_detonates(0.1f, -0.1f, 0.0f));
    EXPECT_FALSE(pulse_detonates(-0.1f, 0.1f, 1.0f));   // the upswing sets nothing off
    EXPECT_FALSE(pulse_detonates(0.0f, -0.1f, 1.0f));
}

TEST(SceneSprites, TorpedoGrowsWithTheRootOfDistanceBeyond316m)
{
    EXPECT_FLOAT_EQ(torp_size_factor(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(torp_size_factor(100.0f * 100.0f), 1.0f);
    EXPECT_NEAR(torp_size_factor(316.2278f * 316.2278f), 1.0f, 1e-4);
    EXPECT_NEAR(10.0f * torp_size_factor(1e8f), 56.23f, 0.01f);
}

TEST(SceneSprites, ExplosionPuffsStartEvenlyAcrossTheBlast)
{
    EXPECT_EQ(blast_puff_count(5.0f), 50);
    EXPECT_FLOAT_EQ(blast_puff_start(49, 50, 5.0f), 4.5f);
    EXPECT_FLOAT_EQ(blast_puff_start(0, 50, 5.0f), 0.0f);
    EXPECT_EQ(blast_puff_count(1.0f), 10);
    EXPECT_FLOAT_EQ(blast_puff_start(9, 10, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(blast_puff_start(0, 1, 0.1f), 0.0f);   // a single puff does not divide by zero
}

// A death blast seen from inside and the laser hits on the wreck: dozens of
// screen-filling puffs must cost no more than the budget, and the layer
// they merge into must be as opaque as they were together.
TEST(SceneSprites, BlastFillStaysWithinTheBudgetHoweverManyPuffsFillTheScreen)
{
    std::vector<char> draw;
    int merged = -2;
    // Few and small: every puff drawn as it is.
    std::vector<blast_puff_look> few = {{0.1f, 0.2f}, {0.3f, 0.1f}, {0.05f, 0.2f}};
    EXPECT_FLOAT_EQ(blast_fill_plan(few, blast_fill_budget, &draw, &merged), 0.0f);
    EXPECT_EQ(merged, -1);
    for (char d : draw) EXPECT_TRUE(d);

    // Forty puffs over the whole screen and a few small ones far off.
    std::vector<blast_puff_look> many;
    float clear = 1.0f;
    for (int k = 0; k < 40; k++) {
        many.push_back({1.0f, 0.01f * (k % 20)});
        clear *= 1.0f - 0.01f * (k % 20);
    }
    many.push_back({0.001f, 0.2f});
    many.push_back({0.02f, 0.2f});
    const float alpha = blast_fill_plan(many, blast_fill_budget, &draw, &merged);
    ASSERT_GE(merged, 0);
    ASSERT_LT(merged, 40);
    EXPECT_FALSE(draw[merged]) << "the merged puff is drawn once, as the layer";
    float fill = many[merged].cover, opaque_clear = 1.0f;
    for (size_t i = 0; i < many.size(); i++) {
        if (draw[i]) fill += many[i].cover;
        else opaque_clear *= 1.0f - many[i].alpha;
    }
    EXPECT_LE(fill, blast_fill_budget + 1e-5f);
    EXPECT_TRUE(draw[40] && draw[41]) << "small puffs keep their own places";
    EXPECT_NEAR(alpha, 1.0f - opaque_clear, 1e-5f);
    EXPECT_NEAR(alpha, 1.0f - clear, 1e-5f) << "all the screen fillers are in the layer";
}

// A laser hit on the player's own ship, 60 m before the chase camera, with
// its 250 m puffs: a spark in the view, never a wall of colour; the fatal
// blast keeps its size, and far hits are drawn as they are.
TEST(SceneSprites, HitPuffsNeverFillTheView)
{
    const float proj[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, 0, 0, -2, 0};
    const float ident[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float near_hit[3] = {0, 0, -60};
    const float full = blast_rad[BLAST_SHIP_HIT] * 0.70710678f;
    const float seen = blast_puff_half_seen(BLAST_SHIP_HIT, full, 60.0f);
    EXPECT_LT(blast_puff_cover(proj, ident, near_hit, seen, 10.0f), 0.1f);
    EXPECT_EQ(blast_puff_cover(proj, ident, near_hit, full, 10.0f), 1.0f) << "the fixture would fill the view";
    EXPECT_EQ(blast_puff_half_seen(BLAST_SHIP_FATAL, 141.0f, 60.0f), 141.0f);
    EXPECT_EQ(blast_puff_half_seen(BLAST_SHIP_HIT, 100.0f, 5000.0f), 100.0f);
    EXPECT_EQ(blast_puff_half_seen(BLAST_SHIP_HIT, 100.0f, 0.0f), 0.0f);
}

// How much of the screen a puff takes: all of it with the eye inside, a
// quarter-sized share off to one side, nothing behind the near plane.
TEST(SceneSprites, PuffCoverFollowsDistanceAndPlace)
{
    // 90 degrees across: x and y in NDC are x / depth and y / depth.
    const float proj[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, 0, 0, -2, 0};
    const float ident[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float ahead[3] = {0, 0, -100};
    EXPECT_FLOAT_EQ(blast_puff_cover(proj, ident, ahead, 200.0f, 10.0f), 1.0f);
    const float far_ahead[3] = {0, 0, -1000};
    // Half diagonal 100 x sqrt 2 / 1000 in NDC: 0.1414 of the half width.
    EXPECT_NEAR(blast_puff_cover(proj, ident, far_ahead, 100.0f, 10.0f), 0.1414f * 0.1414f, 1e-3f);
    const float to_side[3] = {1000, 0, -1000};   // centred on the right edge
    EXPECT_NEAR(blast_puff_cover(proj, ident, to_side, 100.0f, 10.0f), 0.5f * 0.1414f * 0.1414f, 1e-3f);
    const float behind[3] = {0, 0, 50};
    EXPECT_EQ(blast_puff_cover(proj, ident, behind, 200.0f, 10.0f), 0.0f);
    const float too_near[3] = {0, 0, -5};
    EXPECT_EQ(blast_puff_cover(proj, ident, too_near, 200.0f, 10.0f), 0.0f);
}

// [SECTION] winding in a real window ------------------------------------------------
//
// The scene culls back faces with clockwise fronts. Drawing a closed solid
// once with culling off and once with only its fronts, any pixel whose
// nearest surface differs shows a face turned inside out.

class Winding : public RenderGL {
protected:
    static void SetUpTestSuite() { open_gl("winding", 256); }
    static void TearDownTestSuite() { close_gl(); }

    std::vector<float> depth_pass(bool cull, void (*draw)(), float yaw, float pitch, float dist)
    {
        camera_at(256, dist);
        glRotatef(pitch, 1, 0, 0);
        glRotatef(yaw, 0, 1, 0);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        if (cull) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        draw();
        glFinish();
        std::vector<float> z(256 * 256);
        glReadPixels(0, 0, 256, 256, GL_DEPTH_COMPONENT, GL_FLOAT, z.data());
        return z;
    }

    // Fraction of the drawn pixels where a back face is the nearest surface.
    // Open tubes (girders) are only judged from the side.
    float inside_out(void (*draw)(), float dist, bool open_ends = false)
    {
        float worst = 0.0f;
        for (float pitch : {-60.0f, -20.0f, 0.0f, 30.0f, 75.0f})
            for (float yaw = 0.0f; yaw < 360.0f; yaw += 45.0f) {
                if (open_ends && std::fabs(std::cos(yaw / 57.29578f) * std::cos(pitch / 57.29578f)) > 0.1f) continue;
                auto all = depth_pass(false, draw, yaw, pitch, dist);
                auto front = depth_pass(true, draw, yaw, pitch, dist);
                int drawn = 0, bad = 0;
                for (size_t i = 0; i < all.size(); i++) {
                    if (all[i] < 1.0f) drawn++;
                    if (all[i] < front[i] - 1e-5f) bad++;
                }
                if (drawn > 0) worst = std::max(worst, (float)bad / drawn);
            }
        return worst;
    }
};

static void draw_cylinder_capped() { simple_cylinder(6.0f, 3.0f, 1, 0, 0, 0); }
static void draw_taper() { tap_cylinder(6.0f, 3.0f, 0.6f, 0.5f, 0, 0, 0, 0, 0); }
static void draw_taper_flare() { tap_cylinder(6.0f, 3.0f, 0.85f, 1.5f, 0, 0, 0, 0, 0); }
static void draw_octo() { octo_body(3.0f, 2.0f, 6.0f, 0.7f, 0.6f, 0, 0); }
static void draw_octo_dock() { octo_body(3.0f, 2.0f, 6.0f, 0.7f, 0.8f, 1, 0); }
static void draw_girder() { single_girder(6.0f, 1.0f); }
static void draw_full_girder() { full_girder(6.0f, 2.0f, 0.4f, 0, 1); }
static void draw_tank_ship()
{
    veh[0].fuel_type[0] = 1;
    veh[0].fuel_len[0] = 8.0f;
    veh[0].fuel_rad[0] = 2.5f;
    plot_ship(0);
}

TEST_F(Winding, ClosedPrimitivesShowOnlyTheirOutsides)
{
    if (!have_gl) GTEST_SKIP() << "no display";
    const struct {
        const char* name;
        void (*draw)();
    } table[] = {
        {"capped cylinder", draw_cylinder_capped}, {"taper cylinder", draw_taper},
        {"flared taper", draw_taper_flare},        {"octo body", draw_octo},
        {"docking octo body", draw_octo_dock},     {"fuel tank", draw_tank_ship},
    };
    for (const auto& c : table) EXPECT_LT(inside_out(c.draw, 30.0f), 0.01f) << c.name;
    EXPECT_LT(inside_out(draw_girder, 30.0f, true), 0.01f) << "single girder";
    EXPECT_LT(inside_out(draw_full_girder, 30.0f, true), 0.01f) << "full girder";
}

TEST_F(Winding, ADesignWithNoPartsDrawsNothing)
{
    if (!have_gl) GTEST_SKIP() << "no display";
    auto z = depth_pass(false, [] { plot_ship(0); }, 0, 0, 30);
    for (float d : z) ASSERT_EQ(d, 1.0f);
}

// A pulse drive sets off its bomb as its phase swings from the plate's
// outstroke into the return, 20 m beyond the plate along the nozzle axis.
TEST_F(Winding, PulseDriveBombGoesOffBehindThePlateInTheWorld)
{
    if (!have_gl) GTEST_SKIP() << "no display";
    std::memset(blo, 0, sizeof blo);
    std::memset(pulse_w_prev, 0, sizeof pulse_w_prev);
    veh[0].engn_type[10] = 6;
    veh[0].engn_thrust[10] = 1e6f;
    veh[0].engn_xyz[10][2] = 10.0f;
    flt[0].x = 100.0f;
    const struct {
        int axis;
        float dir;
        float k;
        float wx, wz;   // expected blast point, or NAN for none
    } table[] = {
        {2, -1.0f, 0.5f, 100.0f, 10.0f + 200.0f + 27.0f * std::sin(3.1415927f + 0.1f) + 20.0f},
        {0, 1.0f, 0.5f, 100.0f - (200.0f + 27.0f * std::sin(3.1415927f + 0.1f) + 20.0f), 10.0f},
        {2, -1.0f, 0.0f, NAN, NAN},
    };
    for (const auto& c : table) {
        for (int a = 0; a < 3; a++) {
            veh[0].engn_diruse[10][a] = a == c.axis ? c.dir : 0.0f;
            flt[0].engn_thrust[10][a] = a == c.axis ? c.k * 1e6f : 0.0f;
        }
        const int before = blast_index;
        mnw.totl_time = 3.1415927f - 0.1f;   // w = sin(0 + t) > 0
        depth_pass(false, [] { plot_ship(0); }, 0, 0, 300);
        EXPECT_EQ(blast_index, before) << "no bomb on the outstroke";
        mnw.totl_time = 3.1415927f + 0.1f;   // w < 0
        depth_pass(false, [] { plot_ship(0); }, 0, 0, 300);
        if (std::isnan(c.wx)) {
            EXPECT_EQ(blast_index, before) << "no bombs at zero thrust";
            continue;
        }
        ASSERT_EQ(blast_index, before + 1);
        const blo_struct& b = blo[before];
        EXPECT_EQ(b.type, 1);
        EXPECT_NEAR(b.xyz[0], c.wx, 0.05f);
        EXPECT_NEAR(b.xyz[1], 0.0f, 0.05f);
        EXPECT_NEAR(b.xyz[2], c.wz, 0.05f);
    }
}

TEST_F(Winding, PulseDriveOnTwoAxesDetonatesOnBoth)
{
    if (!have_gl) GTEST_SKIP() << "no display";
    std::memset(blo, 0, sizeof blo);
    std::memset(pulse_w_prev, 0, sizeof pulse_w_prev);
    veh[0].engn_type[10] = 6;
    veh[0].engn_thrust[10] = 1e6f;
    veh[0].engn_diruse[10][0] = 1.0f;
    veh[0].engn_diruse[10][1] = 0.0f;
    veh[0].engn_diruse[10][2] = -1.0f;
    flt[0].engn_thrust[10][0] = 0.5e6f;
    flt[0].engn_thrust[10][1] = 0.0f;
    flt[0].engn_thrust[10][2] = 0.5e6f;
    const int before = blast_index;
    mnw.totl_time = 3.1415927f - 0.1f;
    depth_pass(false, [] { plot_ship(0); }, 0, 0, 300);
    mnw.totl_time = 3.1415927f + 0.1f;
    depth_pass(false, [] { plot_ship(0); }, 0, 0, 300);
    EXPECT_EQ(blast_index, before + 2) << "one bomb per axis the drive pushes along";
}

// Sprites face the eye even when the pilot looks sideways: the look offset
// is part of the view and is undone with the camera angles.
TEST_F(Winding, SpriteFacesThePilotLookingSideways)
{
    if (!have_gl) GTEST_SKIP() << "no display";
    ren.basic_psi = ren.basic_the = ren.basic_phi = 0.0f;
    for (float look : {0.0f, -90.0f, 90.0f, 180.0f}) {
        ren.cock_psi = look;
        auto z = depth_pass(false, [] {
            glLoadIdentity();
            glRotatef(ren.cock_psi, 0, 1, 0);   // the scene's view rotation with a look offset
            const float a = ren.cock_psi / 57.29578f;
            float xyz[3] = {50.0f * std::sin(a), 0.0f, -50.0f * std::cos(a)};   // straight along the look
            plot_sprite(10, 10, 0, 0, 0, 1, 1, xyz, 30.0f);
        }, 0, 0, 0);
        int drawn = 0;
        for (float d : z) drawn += d < 1.0f;
        EXPECT_GT(drawn, 256 * 256 / 20) << "looking " << look;
    }
}
