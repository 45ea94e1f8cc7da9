// The replay's speed controls: the seven speeds, the wanted time each frame, and playback driven forward, back and slow.
#include "sim_fixture.h"

#include "sim/replay.h"
#include "sim/replay_drive.h"

#include <cstring>
#include <vector>

namespace {

TEST(ReplayDrive, ControlsAreTheSevenSpeedsInTheOverlaysOrder)
{
    const struct {
        int control;
        float speed;
    } cases[] = {{REPLAY_FAST_REVERSE, -8.0f}, {REPLAY_REVERSE, -1.0f},      {REPLAY_SLOW_REVERSE, -0.25f},
                 {REPLAY_STOP, 0.0f},          {REPLAY_SLOW_FORWARD, 0.25f}, {REPLAY_FORWARD, 1.0f},
                 {REPLAY_FAST_FORWARD, 8.0f},  {1, 0.0f},                    {9, 0.0f}};
    for (const auto& c : cases) EXPECT_EQ(REPLAY_control_speed(c.control), c.speed) << "control " << c.control;
}

TEST(ReplayDrive, TheWantedTimeMovesBySpeedTimesFrameAndStaysInTheRecord)
{
    const struct {
        double wanted;
        float speed;
        double frame, length, expect;
    } cases[] = {
        {10.0, 1.0f, 0.5, 60.0, 10.5},   {10.0, -1.0f, 0.5, 60.0, 9.5}, {10.0, 8.0f, 0.5, 60.0, 14.0},
        {10.0, 0.25f, 0.5, 60.0, 10.125}, {10.0, 0.0f, 0.5, 60.0, 10.0}, {59.0, 8.0f, 0.5, 60.0, 60.0},
        {1.0, -8.0f, 0.5, 60.0, 0.0},    {10.0, 1.0f, -0.5, 60.0, 10.0}, {5.0, 1.0f, 0.1, 0.0, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(REPLAY_next_wanted(c.wanted, c.speed, c.frame, c.length), c.expect)
            << c.wanted << " at " << c.speed << "x for " << c.frame << " s";
}

// A recorded half minute of flight, then playback driven as the frame loop drives it.
class ReplayDriven : public SimWorld {
protected:
    static constexpr float STEP = 1.0f / 60.0f;
    std::vector<std::vector<uint8_t>> live;   // flt after each live step

    void TearDown() override
    {
        REPLAY_play_stop();
        SimWorld::TearDown();
    }

    void record(double seconds)
    {
        arm_ship(0, 20);
        set.num_ships = 1;
        sim_srand(99);
        rand_space_region(REG_TARGET_COURSE);
        init_trajectories();
        FLIGHT_set_frame_period(STEP);
        for (int k = 0; k < (int)(seconds / STEP); k++) {
            flt[0].YK_thro = k < 600 ? 1.0f : 0.2f;   // speeds up, then eases off
            manage_ship_physics(0);
            manage_space();
            const auto* p = reinterpret_cast<const uint8_t*>(&flt[0]);
            live.emplace_back(p, p + sizeof flt[0]);
        }
    }

    // The ship is where the live run had it after the step at the replay's time.
    bool matches_live() const
    {
        const long step = std::lround(REPLAY_time() / STEP) - 1;
        if (step < 0 || step >= (long)live.size()) return false;
        return std::memcmp(live[step].data(), &flt[0], sizeof flt[0]) == 0;
    }
};

TEST_F(ReplayDriven, ForwardBackSlowAndFastEachLandOnTheLiveState)
{
    record(20.0);
    ASSERT_TRUE(REPLAY_play_start());
    REPLAY_drive_start();
    EXPECT_EQ(REPLAY_speed(), 1.0f);

    for (int f = 0; f < 120; f++) REPLAY_drive(2.0 * STEP);   // 4 s at 30 frames a second
    EXPECT_NEAR(REPLAY_time(), 4.0, STEP);
    EXPECT_TRUE(matches_live());
    EXPECT_FALSE(REPLAY_standing_still());

    REPLAY_set_speed(REPLAY_control_speed(REPLAY_REVERSE));
    for (int f = 0; f < 30; f++) REPLAY_drive(2.0 * STEP);   // back 1 s, through the snapshot at the start
    EXPECT_NEAR(REPLAY_time(), 3.0, STEP);
    EXPECT_TRUE(matches_live());

    // A quarter speed adds up its fractions of a step: four frames, one step.
    REPLAY_set_speed(REPLAY_control_speed(REPLAY_SLOW_FORWARD));
    const double before = REPLAY_time();
    for (int f = 0; f < 4; f++) REPLAY_drive(STEP);
    EXPECT_NEAR(REPLAY_time() - before, STEP, 1e-4);
    EXPECT_TRUE(matches_live());

    REPLAY_set_speed(REPLAY_control_speed(REPLAY_STOP));
    const double stopped = REPLAY_time();
    for (int f = 0; f < 10; f++) REPLAY_drive(STEP);
    EXPECT_EQ(REPLAY_time(), stopped);
    EXPECT_TRUE(REPLAY_standing_still());

    // Fast forward runs into the end of the record and stays there.
    REPLAY_set_speed(REPLAY_control_speed(REPLAY_FAST_FORWARD));
    for (int f = 0; f < 60; f++) REPLAY_drive(0.05);
    EXPECT_NEAR(REPLAY_time(), REPLAY_length(), 1e-9);
    EXPECT_TRUE(matches_live());

    REPLAY_set_speed(REPLAY_control_speed(REPLAY_FAST_REVERSE));
    for (int f = 0; f < 60; f++) REPLAY_drive(0.05);
    EXPECT_EQ(REPLAY_time(), 0.0);
}

} // namespace
