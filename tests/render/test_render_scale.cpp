// test_render_scale.cpp -- the scale pilot against modelled frame costs, and the small scene stretched over the screen
#include "render_fixture.h"

#include "render/hl_graph.h"
#include "render/render_scale.h"

#include <vector>

namespace {

// A frame's cost: a part that does not depend on the pixels, and a fill that
// goes as the square of the scale.
struct frame_cost {
    double fixed_ms, fill_ms;
    double at(float s) const { return (fixed_ms + fill_ms * (double)s * s) / 1000.0; }
};

struct flight_log {
    std::vector<float> scales;   // the scale at each frame
    int changes = 0;
    double last_change = -1.0;   // seconds into the flight
};

// Flies `seconds` of frames back to back (no vsync), each taking what the
// model says at the scale the pilot chose.
flight_log fly(rscale_pilot* p, const frame_cost& cost, double seconds, int target, double t0 = 0.0)
{
    flight_log log;
    double t = t0;
    float s = p->scale;
    while (t < t0 + seconds) {
        const double busy = cost.at(s);
        t += busy;
        const float next = RSCALE_note_frame(p, t, busy, target, false);
        if (next != s) {
            log.changes++;
            log.last_change = t - t0;
        }
        s = next;
        log.scales.push_back(s);
    }
    return log;
}

} // namespace

TEST(ScalePilot, SettlesWhereTheTargetIsHeldAndStaysThere)
{
    // Light scenes keep the full picture; heavy ones come down to a scale that
    // holds 60 frames a second, and none of them see-saws once settled.
    const struct {
        const char* name;
        frame_cost cost;
    } table[] = {
        {"light (cockpit)", {2.0, 5.0}},
        {"just fits", {2.0, 11.0}},
        {"asteroids at 1080p", {3.0, 31.7}},
        {"planet low", {2.0, 20.6}},
        {"hopeless", {20.0, 60.0}},
    };
    const double budget = 1.0 / RSCALE_TARGET_DEFAULT;
    for (const auto& c : table) {
        rscale_pilot p;
        const flight_log log = fly(&p, c.cost, 30.0, RSCALE_TARGET_DEFAULT);
        const float s = p.scale;
        EXPECT_GE(s, RSCALE_MIN) << c.name;
        EXPECT_LE(s, RSCALE_MAX) << c.name;
        EXPECT_LT(log.last_change, 10.0) << c.name << ": still changing after 10 s";
        if (c.cost.at(RSCALE_MAX) < 0.8 * budget) {
            EXPECT_EQ(s, RSCALE_MAX) << c.name;
            EXPECT_EQ(log.changes, 0) << c.name << ": a light scene keeps the full picture";
        } else if (c.cost.at(RSCALE_MIN) < budget) {
            EXPECT_LT(c.cost.at(s), 0.95 * budget) << c.name << " at " << s;
            // Not lower than it needs: a step up would miss the target.
            if (s < RSCALE_MAX) {
                EXPECT_GT(c.cost.at(s + 2 * RSCALE_STEP), 0.8 * budget) << c.name << " at " << s;
            }
        } else {
            EXPECT_EQ(s, RSCALE_MIN) << c.name << ": nothing helps, so the least pixels";
        }
    }
}

TEST(ScalePilot, ComesBackUpGentlyWhenTheSceneLightens)
{
    rscale_pilot p;
    fly(&p, {3.0, 31.7}, 10.0, RSCALE_TARGET_DEFAULT);
    ASSERT_LT(p.scale, 0.8f);
    const float low = p.scale;
    const flight_log back = fly(&p, {2.0, 5.0}, 30.0, RSCALE_TARGET_DEFAULT, 10.0);
    EXPECT_EQ(p.scale, RSCALE_MAX);
    // One step at a time, each after a calm second: no jump back to full.
    float prev = low;
    for (float s : back.scales) {
        EXPECT_LE(s - prev, RSCALE_STEP + 1e-4f);
        prev = s;
    }
    EXPECT_GE(back.changes, (int)std::lround((RSCALE_MAX - low) / RSCALE_STEP));
}

TEST(ScalePilot, AStepThatBuysNothingIsTakenBack)
{
    // A frame that costs the same at any scale (the pixels are not what it
    // pays for): a smaller scene would only blur it, so the picture stays
    // whole but for a try every half minute.
    rscale_pilot p;
    const flight_log log = fly(&p, {25.0, 0.0}, 120.0, RSCALE_TARGET_DEFAULT);
    int whole = 0;
    for (float s : log.scales) whole += s == RSCALE_MAX ? 1 : 0;
    EXPECT_EQ(p.scale, RSCALE_MAX);
    EXPECT_GT(whole, (int)(0.95 * log.scales.size())) << "frames at the whole picture";
    EXPECT_LE(log.changes, 2 * 5) << "a try and its return, each half minute at most";
}

TEST(ScalePilot, TargetOffLeavesTheScaleAlone)
{
    rscale_pilot p;
    p.scale = 0.7f;
    const flight_log log = fly(&p, {3.0, 60.0}, 5.0, RSCALE_TARGET_OFF);
    EXPECT_EQ(log.changes, 0);
    EXPECT_EQ(p.scale, 0.7f);
}

TEST(ScalePilot, WithTheSwapPacedItTriesUpRarelyAndBacksOff)
{
    // With vsync every frame that keeps up takes exactly one refresh: the
    // pilot cannot see the room left, so it tries a step now and then. A
    // scene that only fits at 70 % must neither creep above it nor flicker
    // between two scales every second.
    const double period = 1.0 / RSCALE_TARGET_DEFAULT;
    const frame_cost cost{2.0, 25.0};
    rscale_pilot p;
    double t = 0.0;
    float s = p.scale;
    int changes_late = 0;
    while (t < 120.0) {
        const double work = cost.at(s);
        const double busy = work <= period ? period : 2.0 * period;
        t += busy;
        const float next = RSCALE_note_frame(&p, t, busy, RSCALE_TARGET_DEFAULT, true);
        if (next != s && t > 60.0) changes_late++;
        s = next;
    }
    EXPECT_LE(cost.at(p.scale), period * 1.0001) << "ends at a scale that keeps up: " << p.scale;
    EXPECT_LE(changes_late, 4) << "tries up back off: at most a try and its return every 30 s";
}

class ScaledScene : public RenderGL {
protected:
    static constexpr int SIZE = 128;
    static void SetUpTestSuite() { open_gl("scaled scene", SIZE); }
    static void TearDownTestSuite() { close_gl(); }
    void SetUp() override
    {
        RenderGL::SetUp();
        mnw.x_res_now = mnw.y_res_now = SIZE;
        mnw.xy_scale = SIZE / 1024.0f;
        mnw.x1_pix = mnw.y1_pix = 0.0f;
        mnw.x2_pix = 1024.0f;
        mnw.y2_pix = 1024.0f;
        mnw.x_off = 0.0f;
        ren.max_tex_size = 4096;
        RSCALE_defaults();
    }
    void TearDown() override { RSCALE_defaults(); }

    // A red square in the middle of a 3-D view on black, at the scale given.
    std::vector<unsigned char> draw_at(float scale)
    {
        RSCALE_set_target(RSCALE_TARGET_OFF);
        RSCALE_set_fixed_scale(scale);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);   // blue: what the stretch must cover
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        RSCALE_scene_begin();
        OGL_viewport(3, -1.0f, -1.0f, 1.0f, 1.0f, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix, 1.0f, 100.0f, 1.0f);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glEnable(GL_SCISSOR_TEST);
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        glScissor(vp[0], vp[1], vp[2], vp[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        OGL_setstate(ST_2D_SOLID);
        glColor3f(1.0f, 0.0f, 0.0f);
        glBegin(GL_QUADS);   // half the view's width and height, 10 m out
        glVertex3f(-5.0f, -5.0f, -10.0f);
        glVertex3f(-5.0f, 5.0f, -10.0f);
        glVertex3f(5.0f, 5.0f, -10.0f);
        glVertex3f(5.0f, -5.0f, -10.0f);
        glEnd();
        RSCALE_scene_end();
        std::vector<unsigned char> px((size_t)SIZE * SIZE * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, SIZE, SIZE, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    static const unsigned char* at(const std::vector<unsigned char>& px, int x, int y)
    {
        return &px[((size_t)y * SIZE + x) * 3];
    }
};

TEST_F(ScaledScene, HalfScaleFillsTheWholeScreenWithTheSamePicture)
{
    if (!have_gl) GTEST_SKIP() << "no display";
    const std::vector<unsigned char> full = draw_at(1.0f);
    const std::vector<unsigned char> half = draw_at(0.5f);
    EXPECT_EQ(RSCALE_viewport_factor(), 1.0f) << "the HUD after the scene is drawn at full size";
    int differ = 0;
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            const unsigned char* a = at(full, x, y);
            const unsigned char* b = at(half, x, y);
            // No blue left anywhere: the stretch covers the screen.
            EXPECT_LT(b[2], 40) << "uncovered at " << x << "," << y;
            if (std::abs(a[0] - b[0]) > 128) differ++;
            if (b[2] >= 40) return;
        }
    // Only the square's edges may blur: the picture is the same one.
    EXPECT_LT(differ, 4 * SIZE / 2) << differ << " pixels differ";
    // The square sits in the middle at both scales, a quarter of the screen each side.
    for (const auto* px : {&full, &half}) {
        EXPECT_GT(at(*px, SIZE / 2, SIZE / 2)[0], 200);
        EXPECT_LT(at(*px, SIZE / 8, SIZE / 8)[0], 60);
        EXPECT_LT(at(*px, SIZE - SIZE / 8, SIZE - SIZE / 8)[0], 60);
        EXPECT_GT(at(*px, SIZE / 4 + 4, SIZE / 4 + 4)[0], 200);
        EXPECT_GT(at(*px, 3 * SIZE / 4 - 5, 3 * SIZE / 4 - 5)[0], 200);
    }
}
