// test_frame_timing.cpp -- frame-period estimator, periodic flags, click and drag timing
#include "app/hl_event.h"
#include "core/hl_mnw.h"

#include "core/hl_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class FrameTiming : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_record(mnw);
        mnw.prd_FM = mnw.prd_UI = 0.02f;
        MACIBM_reset_frame_timing();
    }
    // Runs n frames of length dt through the estimator; returns the prd_FM
    // seen after every frame that updated it.
    std::vector<float> run(int n, float dt, double* t)
    {
        std::vector<float> updates;
        for (int i = 0; i < n; i++) {
            *t += dt;
            mnw.REAL_time = (float)*t;
            const long before = mnw.cntr_FM;
            MACIBM_frame_estimator();
            if (before % 10 == 0) updates.push_back(mnw.prd_FM);
        }
        return updates;
    }
};

TEST_F(FrameTiming, HalvedFrameRateIsFollowedInBoundedSteps)
{
    double t = 0.0;
    run(300, 0.02f, &t);
    ASSERT_NEAR(mnw.prd_FM, 0.02f, 0.0005f);

    const float max_step = std::pow(1.5f, 0.25f);   // about 1.107
    float prev = mnw.prd_FM;
    const std::vector<float> ups = run(600, 0.04f, &t);
    int steps_up = 0;
    for (float p : ups) {
        EXPECT_LE(p / prev, max_step + 1e-5f);
        EXPECT_GE(p, prev - 1e-6f) << "the estimate never turns back while the frames stay slow";
        if (p > prev * 1.001f) steps_up++;
        prev = p;
    }
    // Several ten-frame steps, not one jump, and it arrives.
    EXPECT_GE(steps_up, 6);
    EXPECT_NEAR(mnw.prd_FM, 0.04f, 0.001f);
}

TEST_F(FrameTiming, TwentyTimesSlowerIsClampedToOnePointFive)
{
    double t = 0.0;
    run(301, 0.02f, &t);   // ends just after an update, so the next one is ten frames away
    const float before = mnw.prd_FM;
    run(10, 0.4f, &t);      // twenty times the estimate
    EXPECT_FLOAT_EQ(mnw.rt_rat_FM, 1.5f);
    EXPECT_NEAR(mnw.prd_FM, before * std::pow(1.5f, 0.25f), 1e-6f);
}

TEST_F(FrameTiming, EstimateStaysWithinItsLimits)
{
    double t = 0.0;
    run(2000, 1.0f, &t);
    EXPECT_FLOAT_EQ(mnw.prd_FM, 0.08f);
    run(4000, 0.00001f, &t);
    EXPECT_FLOAT_EQ(mnw.prd_FM, 0.001f);
    EXPECT_FLOAT_EQ(mnw.rt_rat_FM, 0.5f);
}

TEST_F(FrameTiming, WindowEpisodeIsNotMeasuredAsOneSlowFlightFrame)
{
    double t = 0.0;
    run(305, 0.02f, &t);
    const float flight = mnw.prd_FM;
    const long flight_frames = mnw.cntr_FM;

    // Ten seconds with a window up: only the window counter runs.
    mnw.top_win = 3;
    for (int i = 0; i < 100; i++) {
        t += 0.1;
        mnw.REAL_time = (float)t;
        MACIBM_frame_estimator();
    }
    EXPECT_EQ(mnw.cntr_FM, flight_frames);
    EXPECT_EQ(mnw.cntr_UI, 100);
    EXPECT_GT(mnw.prd_UI, 0.03f);

    mnw.top_win = 0;
    run(10, 0.02f, &t);
    EXPECT_LT(mnw.rt_rat_FM, 1.5f);
    EXPECT_LE(mnw.prd_FM, flight * 1.001f);
}

TEST_F(FrameTiming, PeriodicFlagsFireOnceWhenTheirPeriodElapses)
{
    struct step {
        float t;
        int puff1, puff2, puff01;
    };
    const step steps[] = {
        {0.40f, 0, 0, 0}, {0.51f, 0, 1, 0}, {0.90f, 0, 0, 0}, {1.00f, 0, 0, 0},  // not past 1.0 yet
        {1.02f, 1, 1, 0}, {1.03f, 0, 0, 0}, {2.01f, 0, 1, 0}, {2.03f, 1, 0, 0},
        {9.99f, 1, 1, 0}, {10.01f, 0, 0, 1}, {10.04f, 0, 0, 0},
    };
    for (const step& s : steps) {
        MACIBM_periodic_flags(s.t);
        EXPECT_EQ(mnw.puff1, s.puff1) << "t=" << s.t;
        EXPECT_EQ(mnw.puff2, s.puff2) << "t=" << s.t;
        EXPECT_EQ(mnw.puff01, s.puff01) << "t=" << s.t;
    }
}

// A replay opened from a file flies its record's clock, from another session
// far longer than this one; leaving it, the clock is this session's again.
// The data log, the graph and the datagrams run on these flags: none may wait
// for the far time to come round.
TEST_F(FrameTiming, PeriodicFlagsGoOnAfterTheClockWentBack)
{
    for (float t = 4000.0f; t < 4002.0f; t += 0.05f) MACIBM_periodic_flags(t);
    int tenths = 0;
    for (float t = 30.0f; t < 31.0f; t += 0.01f) {
        MACIBM_periodic_flags(t);
        tenths += mnw.puff10;
    }
    EXPECT_GE(tenths, 8);
    EXPECT_LE(tenths, 11);
}

class MouseTiming : public FrameTiming {
protected:
    void pass(float t, int click, int lift)
    {
        mnw.REAL_time = t;
        mnw.mouse_clicked = click;
        mnw.mouse_lifted = lift;
        MACIBM_mouse_timing();
    }
};

TEST_F(MouseTiming, DoubleClickNeedsLessThanAQuarterSecondOnTheSameSpot)
{
    mnw.mx = 400.0f;
    mnw.my = 300.0f;
    pass(5.0f, 1, 0);
    EXPECT_EQ(mnw.mouse_double_clicked, 0);
    pass(5.1f, 0, 1);
    pass(5.2f, 1, 0);
    EXPECT_EQ(mnw.mouse_double_clicked, 1);

    pass(8.0f, 1, 0);
    pass(8.1f, 0, 1);
    pass(8.3f, 1, 0);
    EXPECT_EQ(mnw.mouse_double_clicked, 0);

    // A quick press on the next row of a list is a second choice.
    pass(11.0f, 1, 0);
    pass(11.05f, 0, 1);
    mnw.my -= 10.0f;
    pass(11.1f, 1, 0);
    EXPECT_EQ(mnw.mouse_double_clicked, 0);
    mnw.my += 2.0f;   // 2 units from the last press: the hand shook, it is a double click
    pass(11.2f, 1, 0);
    EXPECT_EQ(mnw.mouse_double_clicked, 1);
}

TEST_F(MouseTiming, HoldingStartsDelayedDragAndLiftingEndsIt)
{
    pass(5.0f, 1, 0);
    EXPECT_EQ(mnw.now_dragging, 1);
    EXPECT_FLOAT_EQ(mnw.m_down_time, 5.0f);
    pass(5.2f, 0, 0);
    EXPECT_EQ(mnw.delay_dragging, 0);
    pass(5.3f, 0, 0);
    EXPECT_EQ(mnw.delay_dragging, 1);
    pass(5.35f, 0, 1);
    EXPECT_EQ(mnw.now_dragging, 0);
    EXPECT_EQ(mnw.delay_dragging, 0);
    pass(5.6f, 0, 0);
    EXPECT_EQ(mnw.delay_dragging, 0);
}

TEST_F(MouseTiming, TapPressedAndReleasedInOnePassIsHeldForThatPass)
{
    pass(5.0f, 1, 1);
    EXPECT_EQ(mnw.now_dragging, 1);   // sliders and scroll bars see the tap
    pass(5.02f, 0, 0);
    EXPECT_EQ(mnw.now_dragging, 0);   // and it is let go at the next pass
    pass(5.04f, 0, 0);
    EXPECT_EQ(mnw.now_dragging, 0);
    // A press that stays down is not let go by itself.
    pass(6.0f, 1, 0);
    pass(6.02f, 0, 0);
    EXPECT_EQ(mnw.now_dragging, 1);
}

TEST_F(MouseTiming, OnlyMovementOverHalfAUnitCounts)
{
    mnw.mx = 100.0f;
    mnw.my = 100.0f;
    pass(1.0f, 0, 0);
    mnw.m_move_time = 1.0f;
    mnw.mx = 100.4f;
    pass(2.0f, 0, 0);
    EXPECT_FLOAT_EQ(mnw.m_move_time, 1.0f);
    mnw.my = 99.3f;
    pass(3.0f, 0, 0);
    EXPECT_FLOAT_EQ(mnw.m_move_time, 3.0f);
}

TEST_F(FrameTiming, FramerateOkFromTheFifthToTheSixthFrame)
{
    mnw.cntr_FM = 5;
    mnw.REAL_time = 1.0f;
    MACIBM_check_framerate();
    mnw.cntr_FM = 6;
    mnw.REAL_time = 1.5f;
    MACIBM_check_framerate();
    EXPECT_EQ(mnw.framerateOK, 0);

    mnw.cntr_FM = 5;
    mnw.REAL_time = 2.0f;
    MACIBM_check_framerate();
    mnw.cntr_FM = 6;
    mnw.REAL_time = 2.3f;
    MACIBM_check_framerate();
    EXPECT_EQ(mnw.framerateOK, 1);
}

TEST_F(FrameTiming, StartupProgressCountsCallsUntilAPause)
{
    EXPECT_FLOAT_EQ(MACIBM_showinit_progress(1.00), 0.02f);   // one call: the bar's minimum
    float p = 0.0f;
    for (int i = 1; i < 50; i++) p = MACIBM_showinit_progress(1.00 + i * 0.05);
    EXPECT_FLOAT_EQ(p, 0.5f);
    EXPECT_FLOAT_EQ(MACIBM_showinit_progress(10.0), 0.02f);   // after a long step it starts over
    for (int i = 1; i < 150; i++) p = MACIBM_showinit_progress(10.0 + i * 0.01);
    EXPECT_FLOAT_EQ(p, 1.0f);
}

// How long a pass rests: the paused or windowed game at most 30 frames a
// second (10 once a paused flight has sat without input), the flight paced
// by the swap while vsync holds and by sleeping out one refresh when it does
// not; a pass that ran long never waits more.
TEST(FramePacing, RestPerSituation)
{
    frame_pacer holds, broken;
    broken.vsync_holds = false;
    struct row {
        const char* what;
        const frame_pacer* p;
        double pass;   // seconds the pass took
        bool resting, idle, vsync;
        double hz, rest;
    } const rows[] = {
        {"paused, quick frame", &holds, 0.004, true, false, true, 60.0, 1.0 / 30.0 - 0.004},
        {"paused, vsync does not matter", &holds, 0.004, true, false, false, 60.0, 1.0 / 30.0 - 0.004},
        {"paused, frame slower than 30 fps", &holds, 0.050, true, false, true, 60.0, 0.0},
        {"paused and idle", &holds, 0.004, true, true, true, 60.0, 1.0 / 10.0 - 0.004},
        {"flight, vsync paces the swap", &holds, 0.002, false, false, true, 60.0, 0.0},
        {"flight, no vsync: one refresh", &holds, 0.004, false, false, false, 60.0, 1.0 / 60.0 - 0.004},
        {"flight, vsync claimed but not waiting", &broken, 0.004, false, false, true, 60.0, 1.0 / 60.0 - 0.004},
        {"flight, 144 Hz display without vsync", &holds, 0.002, false, false, false, 144.0, 1.0 / 144.0 - 0.002},
        {"flight, unknown refresh counts as 60", &holds, 0.004, false, false, false, 0.0, 1.0 / 60.0 - 0.004},
        {"flight, slow frame without vsync", &holds, 0.030, false, false, false, 60.0, 0.0},
    };
    for (const row& r : rows) {
        const double start = 100.0;
        EXPECT_NEAR(MACIBM_frame_rest(*r.p, start, start + r.pass, r.resting, r.idle, r.vsync, r.hz), r.rest, 1e-9)
            << r.what;
    }
    // A clock that went backwards must not turn into a long sleep.
    EXPECT_LE(MACIBM_frame_rest(holds, 100.0, 90.0, true, false, true, 60.0), 1.0 / 30.0) << "clock stepped back";
}

TEST(FramePacing, SwapsThatDoNotWaitDropTheVsyncTrust)
{
    frame_pacer p;
    for (int i = 0; i < 9; i++) MACIBM_note_flight_pass(&p, 0.002, 60.0);
    EXPECT_TRUE(p.vsync_holds) << "nine quick passes may be chance";
    MACIBM_note_flight_pass(&p, 0.002, 60.0);
    EXPECT_FALSE(p.vsync_holds) << "ten in a row: the swap is not waiting for the display";
    EXPECT_GT(MACIBM_frame_rest(p, 0.0, 0.002, false, false, true, 60.0), 0.01) << "now the pass sleeps instead";
    MACIBM_note_flight_pass(&p, 0.016, 60.0);
    EXPECT_TRUE(p.vsync_holds) << "a pass that waited a whole refresh restores it";
    EXPECT_EQ(p.fast_swaps, 0);
}

TEST(FramePacing, RestingMeansPausedOrAWindowInFrontAndIdleNeedsAQuietSecond)
{
    reset_record(mnw);
    frame_pacer p;
    p.last_input = 50.0;
    const struct {
        int top_win, paused;
        double now;
        bool resting, idle;
    } rows[] = {
        {WIN_NONE, 0, 60.0, false, false},  // flying is never idle
        {WIN_NONE, 1, 50.5, true, false},   // paused, a key half a second ago
        {WIN_NONE, 1, 51.0, true, true},    // paused and quiet for a second
        {1, 0, 60.0, true, false},          // the editor keeps its 30 frames
        {1012, 1, 60.0, true, false},       // an alert over a paused game too
        {WIN_STARTUP, 0, 60.0, true, false},
    };
    for (const auto& r : rows) {
        mnw.top_win = r.top_win;
        mnw.paused = r.paused;
        EXPECT_EQ(MACIBM_frame_is_resting(), r.resting) << "window " << r.top_win << " paused " << r.paused;
        EXPECT_EQ(MACIBM_frame_is_idle(p, r.now), r.idle) << "window " << r.top_win << " at " << r.now;
    }
}

} // namespace
