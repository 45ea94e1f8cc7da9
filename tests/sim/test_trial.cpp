// test_trial.cpp -- time trials: the flying order of a course, passes the right way, misses, splits and the finish
#include "sim_fixture.h"

#include "sim/sim_random.h"
#include "sim/trial.h"

#include <vector>

namespace {

// Three hoops of half-size 100 straight ahead along -z, 1 km apart.
struct straight_course {
    obj_struct objs[3] = {};
    trial_course c{};
    trial_run r{};
    straight_course()
    {
        for (int i = 0; i < 3; i++) {
            objs[i].type = OBJ_HOOP;
            objs[i].xyz[2] = -1000.0f * (i + 1);
            objs[i].dxyz[0] = objs[i].dxyz[1] = objs[i].dxyz[2] = 100.0f;
        }
        const float start[3] = {0, 0, 0};
        TRIAL_course_from_objects(&c, objs, 3, start);
        TRIAL_reset(&r);
    }
    // A straight move at constant speed from a to b, taking t0..t1.
    trial_event move(float ax, float ay, float az, float bx, float by, float bz, float t0, float t1)
    {
        const float a[3] = {ax, ay, az}, b[3] = {bx, by, bz};
        return TRIAL_step(&r, c, objs, a, b, t0, t1);
    }
};

} // namespace

TEST(Trial, ACourseFlownStraightCountsEveryHoopWithSplitsFromTheFirst)
{
    straight_course k;
    ASSERT_EQ(k.c.n, 3);
    // 100 m/s along -z, one step a second: the hoops are met mid-step, and the
    // splits are where the ship crossed, not where the step ended.
    std::vector<trial_event> seen;
    for (int s = 0; s < 40; s++) {
        const float z0 = -50.0f - 100.0f * s, z1 = z0 - 100.0f;
        const trial_event e = k.move(0, 0, z0, 0, 0, z1, (float)s, (float)(s + 1));
        if (e != TRIAL_NOTHING) seen.push_back(e);
    }
    ASSERT_EQ(seen, (std::vector<trial_event>{TRIAL_STARTED, TRIAL_PASSED, TRIAL_FINISHED}));
    EXPECT_NEAR(k.r.start_time, 9.5f, 1e-4f);
    EXPECT_NEAR(k.r.split[1], 10.0f, 1e-3f);
    EXPECT_NEAR(k.r.final_time, 20.0f, 1e-3f);
    EXPECT_TRUE(k.r.finished);
}

TEST(Trial, WrongWayBesideAndSkippedHoopsDoNotCount)
{
    const struct {
        const char* name;
        float ax, ay, az, bx, by, bz;
        trial_event want;
        int next_after;   // the hoop still to fly through
        int missed;
    } table[] = {
        // Before the start: hoop 1 (z -1000) from behind is the wrong way.
        {"first hoop backwards", 0, 0, -1100, 0, 0, -900, TRIAL_WRONG_WAY, 0, 0},
        {"first hoop beside, not started", 500, 0, -900, 500, 0, -1100, TRIAL_NOTHING, 0, 0},
        {"through the first", 0, 0, -900, 0, 0, -1100, TRIAL_STARTED, 1, 0},
        {"second hoop beside, near: missed", 0, 300, -1900, 0, 300, -2100, TRIAL_MISSED, 1, 1},
        {"far beyond its plane is no miss", 0, 50000, -1900, 0, 50000, -2100, TRIAL_NOTHING, 1, 1},
        {"back through it from behind: wrong way", 0, 0, -2100, 0, 0, -1900, TRIAL_WRONG_WAY, 1, 1},
        {"round and through it the right way", 0, 0, -1900, 0, 0, -2100, TRIAL_PASSED, 2, 0},
    };
    straight_course k;
    float t = 0.0f;
    for (const auto& c : table) {
        const trial_event e = k.move(c.ax, c.ay, c.az, c.bx, c.by, c.bz, t, t + 1.0f);
        t += 1.0f;
        EXPECT_EQ(e, c.want) << c.name;
        EXPECT_EQ(k.r.next, c.next_after) << c.name;
        EXPECT_EQ(k.r.missed, c.missed) << c.name;
    }

    // Through the third hoop with the second never reached (the course bent
    // round it) is a miss too, and the third does not count.
    straight_course skip;
    skip.move(0, 0, -900, 0, 0, -1100, 0.0f, 1.0f);
    EXPECT_EQ(skip.move(0, 0, -2900, 0, 0, -3100, 1.0f, 2.0f), TRIAL_MISSED);
    EXPECT_EQ(skip.r.next, 1);
    EXPECT_FALSE(skip.r.finished);
}

TEST(Trial, TurnedHoopsAndCoursesBuiltFromTheFarEnd)
{
    // A hoop turned 90 degrees in heading faces along x: a ship flying along
    // x through its centre passes it, one flying along z beside it does not.
    obj_struct o{};
    o.type = OBJ_HOOP;
    o.psi = 90.0f;
    o.the = 20.0f;
    o.phi = 35.0f;
    o.xyz[0] = 10.0f;
    o.xyz[1] = 20.0f;
    o.xyz[2] = 30.0f;
    o.dxyz[0] = o.dxyz[1] = o.dxyz[2] = 100.0f;
    float local[3];
    TRIAL_to_hoop_frame(o, o.xyz, local);
    for (float v : local) EXPECT_NEAR(v, 0.0f, 1e-4f);
    // Lengths are kept: the frame is a rotation.
    const float p[3] = {110.0f, -40.0f, 75.0f};
    TRIAL_to_hoop_frame(o, p, local);
    EXPECT_NEAR(std::sqrt(local[0] * local[0] + local[1] * local[1] + local[2] * local[2]),
                std::sqrt(100.0f * 100.0f + 60.0f * 60.0f + 45.0f * 45.0f), 1e-2f);

    // The comet chase builds its hoops from the comet back towards the start:
    // the course is flown from the start outwards all the same.
    obj_struct objs[4] = {};
    for (int i = 0; i < 4; i++) {
        objs[i].type = OBJ_HOOP;
        objs[i].xyz[2] = -4000.0f + 1000.0f * i;   // -4000 (far) .. -1000 (near)
        objs[i].dxyz[0] = objs[i].dxyz[1] = 100.0f;
    }
    const float start[3] = {0, 0, 0};
    trial_course c{};
    TRIAL_course_from_objects(&c, objs, 4, start);
    ASSERT_EQ(c.n, 4);
    EXPECT_EQ(c.hoop[0], 3);
    EXPECT_EQ(c.hoop[3], 0);
    for (int i = 0; i < 4; i++) EXPECT_EQ(c.way[i], 1) << i;
}

TEST(Trial, EveryStandardCourseCanBeFlownThroughItsHoopCentres)
{
    // The recipes with hoops, flown point to point through each hoop's centre
    // in small steps: every hoop counts, in order, and the run finishes.
    for (int recipe : {307, 308, 309, 310}) {
        clean_world();
        fill_lookup_tables();
        init_randrat();
        sim_srand(11);
        set.rat_number = set.rat_size = set.rat_detail = 1.0f;
        rand_space_region(recipe);
        const float start[3] = {0, 0, 0};
        static trial_course c;
        TRIAL_course_from_objects(&c, obj, reg.num_objs, start);
        ASSERT_GE(c.n, 2) << recipe;
        trial_run r{};
        TRIAL_reset(&r);
        // From 500 m before the first hoop along its right way, then centre to centre.
        float pos[3];
        {
            const obj_struct& h = obj[c.hoop[0]];
            const obj_struct& h1 = obj[c.hoop[1]];
            for (int k = 0; k < 3; k++) pos[k] = h.xyz[k] - (h1.xyz[k] - h.xyz[k]) * 0.5f;
        }
        float t = 0.0f;
        int passes = 0;
        for (int i = 0; i < c.n; i++) {
            const float* target = obj[c.hoop[i]].xyz;
            float aim[3];
            // Aim a little past the centre, so the segment's end is beyond the plane.
            const float* after = obj[c.hoop[i + 1 < c.n ? i + 1 : i - 1]].xyz;
            const float sgn = i + 1 < c.n ? 0.05f : -0.05f;
            for (int k = 0; k < 3; k++) aim[k] = target[k] + sgn * (after[k] - target[k]);
            for (int step = 1; step <= 20; step++) {
                float next[3];
                for (int k = 0; k < 3; k++) next[k] = pos[k] + (aim[k] - pos[k]) / (float)(21 - step);
                const trial_event e = TRIAL_step(&r, c, obj, pos, next, t, t + 0.1f);
                if (e == TRIAL_STARTED || e == TRIAL_PASSED || e == TRIAL_FINISHED) passes++;
                EXPECT_NE(e, TRIAL_WRONG_WAY) << recipe << " hoop " << i;
                EXPECT_NE(e, TRIAL_MISSED) << recipe << " hoop " << i;
                for (int k = 0; k < 3; k++) pos[k] = next[k];
                t += 0.1f;
            }
        }
        EXPECT_EQ(passes, c.n) << recipe;
        EXPECT_TRUE(r.finished) << recipe;
        for (int i = 2; i < c.n; i++) EXPECT_GT(r.split[i], r.split[i - 1]) << recipe << " hoop " << i;
    }
}
