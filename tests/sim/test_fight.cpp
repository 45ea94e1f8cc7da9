// The fight rules the HUD shows: the enemy pick, the on-target test, attitude
// control health and the record of hits.
#include "sim_fixture.h"

#include "sim/fight.h"

namespace {

class Fight : public SimWorld {
protected:
    void SetUp() override
    {
        SimWorld::SetUp();
        for (int s = 0; s < 5; s++) make_full_ship(s);
        veh[0].wpn_type[0] = WPN_LASER;
        veh[0].laser_range[0] = 1000;
        veh[0].wpn_type[1] = WPN_TORP;
        veh[0].torp_accel_len[1] = 2;
        veh[0].torp_num = 10;
        set.num_ships = 5;
        init_trajectories();
        for (int s = 1; s < 5; s++) park(s, 0, 0, -50000.0f - 1000.0f * (float)s);
    }
    void park(int s, float x, float y, float z)
    {
        flt[s].x = x, flt[s].y = y, flt[s].z = z;
        flt[s].vx = flt[s].vy = flt[s].vz = 0;
    }
};

TEST_F(Fight, EnemyKeyTakesTheNearestLiveEnemyThenTheNextFartherAndWraps)
{
    // 1 enemy at 3 km, 2 neutral at 500 m, 3 enemy at 1 km, 4 enemy but
    // fatally hit at 200 m.
    flt[1].is_enemy = 1, park(1, 3000, 0, 0);
    flt[2].is_enemy = 0, park(2, 0, 500, 0);
    flt[3].is_enemy = 1, park(3, 0, 0, -1000);
    flt[4].is_enemy = 1, park(4, 200, 0, 0), flt[4].is_tweaked = 1;
    flt[0].targ_type = 0, flt[0].targ_index = 0;   // a rock, as Enter leaves it
    const int expect[] = {3, 1, 3};
    for (int want : expect) {
        ASSERT_TRUE(target_next_enemy());
        EXPECT_EQ(flt[0].targ_type, 1);
        EXPECT_EQ(flt[0].targ_index, want);
    }
    // The target leaves play: the next press finds the one that is left.
    flt[3].in_play = 0;
    ASSERT_TRUE(target_next_enemy());
    EXPECT_EQ(flt[0].targ_index, 1);
    // A neutral ship as target: the key goes to the nearest enemy.
    flt[0].targ_index = 2;
    ASSERT_TRUE(target_next_enemy());
    EXPECT_EQ(flt[0].targ_index, 1);
}

TEST_F(Fight, EnemyKeyWithoutEnemyLeavesTheTargetAndSaysSo)
{
    for (int s = 1; s < 5; s++) flt[s].is_enemy = 0;
    flt[1].is_enemy = 1, flt[1].in_play = 0;   // destroyed
    flt[0].targ_type = 0, flt[0].targ_index = 7;
    mnw.REAL_time = 42.0f;
    EXPECT_FALSE(target_next_enemy());
    EXPECT_EQ(flt[0].targ_type, 0);
    EXPECT_EQ(flt[0].targ_index, 7);
    EXPECT_FLOAT_EQ(fight.no_enemy_time, 42.0f);
    // Ships beyond the engagement's count are stale records, never enemies.
    flt[4].is_enemy = 1, flt[4].in_play = 1;
    set.num_ships = 4;
    EXPECT_EQ(next_enemy_target(), -1);
}

TEST_F(Fight, EngagementStartsWithTheNearestEnemyTargeted)
{
    flt[2].is_enemy = 1;
    flt[4].is_enemy = 1;
    flt[0].targ_type = 0, flt[0].targ_index = 3;
    init_trajectories();
    const int near = pythag(flt[2].x, flt[2].y, flt[2].z) < pythag(flt[4].x, flt[4].y, flt[4].z) ? 2 : 4;
    EXPECT_EQ(flt[0].targ_type, 1);
    EXPECT_EQ(flt[0].targ_index, near);
    // No enemy: the target is left as it was.
    flt[2].is_enemy = flt[4].is_enemy = 0;
    flt[0].targ_type = 0, flt[0].targ_index = 3;
    init_trajectories();
    EXPECT_EQ(flt[0].targ_type, 0);
    EXPECT_EQ(flt[0].targ_index, 3);
}

// The combat set-up makes a ship an enemy with the engagement already
// running: the first enemy to appear takes the target from the rock.
TEST_F(Fight, AnEnemyComingIntoPlayBecomesTheTargetOnce)
{
    park(1, 0, 0, -2000);
    park(2, 0, 0, -1000);
    flt[0].targ_type = 0, flt[0].targ_index = 0;
    fight_track_enemies();
    EXPECT_EQ(flt[0].targ_type, 0) << "no enemy yet";
    flt[1].is_enemy = 1;
    fight_track_enemies();
    EXPECT_EQ(flt[0].targ_type, 1);
    EXPECT_EQ(flt[0].targ_index, 1);
    EXPECT_NEAR(flt[0].targ_dist, 2000.0f, 1.0f) << "the geometry follows at once";
    // The player picks a rock again: a second enemy joining does not take it away.
    flt[0].targ_type = 0;
    flt[2].is_enemy = 1;
    fight_track_enemies();
    EXPECT_EQ(flt[0].targ_type, 0);
}

// ON TARGET must agree with the beam: wherever the target sits, the test
// answers yes exactly when a fired beam then hurts it.
TEST_F(Fight, OnTargetAgreesWithTheBeamItself)
{
    flt[0].targ_type = 1, flt[0].targ_index = 1;
    const struct {
        float x, y, z, psi;
        bool on;
        const char* what;
    } cases[] = {
        {0, 0, -500, 0, true, "dead ahead in range"},
        {0, 0, -1500, 0, false, "ahead beyond the laser's reach"},
        {0, 0, 500, 0, false, "astern"},
        {30, 0, -500, 0, false, "beside the beam"},
        {1.5f, 1.5f, -800, 0, true, "grazed by the box's corner"},
        {0, 0, -995, 0, true, "at the end of the beam"},
        {0, 0, -1005, 0, false, "cut by the beam's tip, but too far off to take harm"},
        {8, 0, -400, 90, true, "turned broadside, its length across the beam"},
        {8, 0, -400, 0, false, "end on, the same offset misses"},
    };
    for (const auto& c : cases) {
        SetUp();
        // A long thin target: 4 x 4 across, 20 long.
        veh[1].size_x = veh[1].size_y = 2.0f, veh[1].size_z = 10.0f, veh[1].size_tot = 10.0f;
        flt[0].targ_type = 1, flt[0].targ_index = 1;
        park(1, c.x, c.y, c.z);
        init_quaternion(c.psi, 0, 0, flt[1].q);
        flt[1].psi = c.psi;
        flt[1].sin_psi = std::sin(c.psi * D2R), flt[1].cos_psi = std::cos(c.psi * D2R);
        const bool on = laser_on_target(0);
        const float before = flt[1].integrity;
        mnw.fire_key_is_down = 1;
        mnw.puff10 = 1;
        weapons_player_fire(0);
        weapons_lasers(0);
        const bool hurt = flt[1].integrity < before;
        EXPECT_EQ(on, c.on) << c.what;
        EXPECT_EQ(on, hurt) << c.what;
    }
}

TEST_F(Fight, OnTargetNeedsALaserAndATargetABeamCanHurt)
{
    park(1, 0, 0, -500);
    flt[0].targ_type = 1, flt[0].targ_index = 1;
    EXPECT_TRUE(laser_on_target(0));
    flt[1].in_play = 0;
    EXPECT_FALSE(laser_on_target(0)) << "a ship out of play";
    flt[1].in_play = 1;
    veh[0].wpn_type[0] = WPN_NONE;
    EXPECT_FALSE(laser_on_target(0)) << "no laser fitted";
    veh[0].wpn_type[0] = WPN_LASER;
    // A hoop dead ahead: lasers pass through hoops.
    build_gate_targ(BUILD_HOOP, 0, 0, -300, 0, 0, 0, 100);
    manage_space();
    flt[0].targ_type = 0, flt[0].targ_index = reg.num_objs - 1;
    EXPECT_FALSE(laser_on_target(0));
    obj[reg.num_objs - 1].type = OBJ_TARGET;
    EXPECT_TRUE(laser_on_target(0));
}

TEST_F(Fight, AttitudeControlFailsOnlyWhenEveryThrusterOfATurnIsDown)
{
    EXPECT_FALSE(attitude_control_failed(0));
    // The main engines cannot turn the ship: losing them changes nothing.
    flt[0].sys_failed[10] = flt[0].sys_failed[11] = 1;
    EXPECT_FALSE(attitude_control_failed(0));
    // Half the corner thrusters (the fore ones) down: the aft ones still turn it.
    for (int e = 0; e < 4; e++) flt[0].sys_failed[e] = 1;
    EXPECT_FALSE(attitude_control_failed(0));
    for (int e = 4; e < 8; e++) flt[0].sys_failed[e] = 1;
    EXPECT_TRUE(attitude_control_failed(0));
    // A design that never had thrusters has nothing to lose.
    make_plain_ship(2);
    EXPECT_FALSE(attitude_control_failed(2));
}

TEST_F(Fight, LaserHitsAreRecordedForBothSides)
{
    park(1, 0, 0, -300);
    mnw.REAL_time = 5.0f;
    mnw.fire_key_is_down = 1;
    mnw.puff10 = 1;
    weapons_player_fire(0);
    weapons_lasers(0);
    EXPECT_FLOAT_EQ(fight.laser_hit_time, 5.0f);
    EXPECT_EQ(fight.laser_hit_ship, 1);
    EXPECT_NEAR(fight.laser_hit_xyz[2], -300.0f + veh[1].size_z, 1.0f);
    EXPECT_EQ(fight.hurts, 0);

    // Ship 1 turned round and firing back.
    veh[1].wpn_type[0] = WPN_LASER;
    veh[1].laser_range[0] = 1000;
    init_quaternion(180, 0, 0, flt[1].q);
    flt[1].psi = 180, flt[1].sin_psi = 0, flt[1].cos_psi = -1;
    flt[1].laser_is_firing[0] = 1;
    mnw.REAL_time = 6.0f;
    weapons_lasers(1);
    EXPECT_EQ(fight.hurts, 1);
    EXPECT_EQ(fight.hurt_cause, HIT_LASER);
    EXPECT_EQ(fight.hurt_by, 1);
    EXPECT_FLOAT_EQ(fight.hurt_from_xyz[2], -300.0f);

    // The HUD's hit mark asks which ship to mark: only a slot in play, and
    // never a number read from elsewhere that names no slot.
    const struct {
        int recorded;
        int shown;
    } marks[] = {{1, 1}, {-1, -1}, {MAX_SHIPS, -1}, {268435456, -1}, {-7, -1}};
    for (const auto& m : marks) {
        fight.laser_hit_ship = m.recorded;
        EXPECT_EQ(fight_laser_hit_ship_in_play(), m.shown) << m.recorded;
    }
    fight.laser_hit_ship = 1;
    flt[1].in_play = 0;
    EXPECT_EQ(fight_laser_hit_ship_in_play(), -1) << "a ship out of play";
    // The target box's hull bar, asked with a target number that names no ship.
    EXPECT_EQ(hull_fraction(MAX_SHIPS), 0.0f);
    EXPECT_EQ(hull_fraction(-1), 0.0f);
}

TEST_F(Fight, TorpedoEndsAreHitsOrMissesWithTheirDistance)
{
    // A blast by its target, one set off early by a rock in the way, and a
    // torpedo whose target lies beyond its reach and burns out.
    const struct {
        float target_z, rock_z;
        bool hit;
        float min_dist, max_dist;
        const char* what;
    } cases[] = {
        {-3000, 0, true, 0, 2000, "blast by the target"},
        {-6000, -2500, false, 3000, 4000, "a rock on the way"},
        {-60000, 0, false, 20000, 60000, "burnt out"},
    };
    for (const auto& c : cases) {
        SetUp();
        park(1, 0, 0, c.target_z);
        if (c.rock_z != 0) {
            build_gate_targ(BUILD_TARGET, 0, 0, c.rock_z, 0, 0, 0, 60);
            obj[reg.num_objs - 1].type = OBJ_ASTEROID;
        }
        flt[0].targ_type = 1, flt[0].targ_index = 1;
        fire_torp(0, 1);
        for (int i = 0; i < 400 && fight.torp_ends == 0; i++) frame();
        ASSERT_EQ(fight.torp_ends, 1) << c.what;
        EXPECT_EQ(fight.torp_hit != 0, c.hit) << c.what;
        EXPECT_GE(fight.torp_end_dist, c.min_dist) << c.what;
        EXPECT_LE(fight.torp_end_dist, c.max_dist) << c.what;
        EXPECT_EQ(fight.hurts, 0) << c.what << ": no blast reached the player";
    }
}

int failed_systems(int s)
{
    int n = 0;
    for (int i = 0; i < MAX_SYSTEMS; i++) n += flt[s].sys_failed[i] != 0;
    return n;
}

TEST_F(Fight, FailuresFollowIntegrityOneAtATime)
{
    veh[0].integrity = 100.0f;
    flt[0].integrity = 100.0f;
    EXPECT_EQ(failures_wanted(0), 0);
    EXPECT_EQ(fail_system(0, 5), 0);
    EXPECT_EQ(flt[0].sys_failed[5], 0);

    flt[0].integrity = 50.0f;   // 15.5 rounds to 16
    EXPECT_EQ(failures_wanted(0), 16);
    EXPECT_EQ(fail_system(0, 5), 1);
    EXPECT_EQ(fail_system(0, 5), 0);   // already down: nothing new this time
    int count = 0;
    for (int pick = 0; pick < 32; pick++) count += fail_system(0, pick);
    EXPECT_EQ(count, 15);   // stops once 16 are down
    EXPECT_EQ(failed_systems(0), 16);

    // Healing does not clear flags; only the start reset does.
    flt[0].integrity = 100.0f;
    EXPECT_EQ(fail_system(0, 31), 0);
    EXPECT_EQ(failed_systems(0), 16);
    init_trajectories();
    EXPECT_EQ(failed_systems(0), 0);
}

TEST_F(Fight, FailuresWithoutDesignIntegrity)
{
    veh[0].integrity = 0.0f;
    flt[0].integrity = -5.0f;
    EXPECT_EQ(failures_wanted(0), 0);
    EXPECT_EQ(fail_system(0, 0), 0);
}

TEST_F(Fight, TheFlightStepTakesTheDamagedPlayersSystemsDown)
{
    // Nothing is drawn here: the step alone raises the failures.
    sim_srand(7);
    flt[0].integrity = veh[0].integrity * 0.5f;
    flt[1].integrity = veh[1].integrity * 0.5f;
    const int wanted = failures_wanted(0);
    ASSERT_EQ(wanted, 16);
    int before = 0, steps = 0;
    while (failed_systems(0) < wanted && steps < 5000) {
        manage_ship_physics(0);
        manage_ship_physics(1);
        steps++;
        const int now = failed_systems(0);
        ASSERT_LE(now - before, 1) << "at most one new failure a step, step " << steps;
        before = now;
    }
    EXPECT_EQ(failed_systems(0), wanted) << "after " << steps << " steps";
    EXPECT_GE(steps, wanted);
    for (int k = 0; k < 200; k++) manage_ship_physics(0);
    EXPECT_EQ(failed_systems(0), wanted) << "no more than the hull asks for";
    EXPECT_EQ(failed_systems(1), 0) << "the autopilot flies without failures";
}

TEST_F(Fight, HullFractionAndTheStartReset)
{
    flt[1].integrity = veh[1].integrity * 0.25f;
    EXPECT_NEAR(hull_fraction(1), 0.25f, 1e-6f);
    EXPECT_LE(hull_fraction(1), HULL_LOW);
    flt[1].integrity = -3.0f;
    EXPECT_EQ(hull_fraction(1), 0.0f);
    veh[2].integrity = 0.0f;
    EXPECT_EQ(hull_fraction(2), 0.0f) << "a design without integrity";
    fight.hurts = 3;
    fight.fail_cause[4] = HIT_LASER;
    init_trajectories();
    EXPECT_EQ(fight.hurts, 0);
    EXPECT_EQ(fight.fail_cause[4], HIT_NONE);
    EXPECT_FLOAT_EQ(hull_fraction(1), 1.0f);
}

} // namespace
