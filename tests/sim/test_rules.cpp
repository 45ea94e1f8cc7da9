// The difficulty levels: where an enemy starts, when it may shoot, what its
// hits take; a new engagement's weapon; the fight's tally and its end.
#include "sim_fixture.h"

#include "sim/fight.h"
#include "sim/rules.h"

namespace {

class Rules : public SimWorld {
protected:
    void SetUp() override
    {
        SimWorld::SetUp();
        for (int s = 0; s < 3; s++) make_full_ship(s);
        arm(0);
        arm(1);
        set.num_ships = 2;
        flt[1].is_enemy = 1;
    }
    void TearDown() override
    {
        RULES_choose_level(LEVEL_ACE);
        SimWorld::TearDown();
    }
    static void arm(int s)
    {
        veh[s].wpn_type[0] = WPN_TORP;   // a tube first: the laser is not slot 0
        veh[s].torp_accel_len[0] = 2;
        veh[s].torp_num = 10;
        veh[s].wpn_type[1] = WPN_LASER;
        veh[s].laser_range[1] = 1000;
        veh[s].wpn_type[2] = WPN_LASER;
        veh[s].laser_range[2] = 1000;
    }
    void start(int level)
    {
        RULES_choose_level(level);
        init_trajectories();
    }
    // Ship 1 100 m straight ahead of the player, nose on it.
    void face_off()
    {
        flt[1].x = flt[1].y = 0, flt[1].z = -100;
        flt[1].vx = flt[1].vy = flt[1].vz = 0;
        init_quaternion(180, 0, 0, flt[1].q);
        flt[1].psi = 180, flt[1].sin_psi = 0, flt[1].cos_psi = -1;
        flt[1].the = flt[1].phi = 0, flt[1].sin_the = flt[1].sin_phi = 0, flt[1].cos_the = flt[1].cos_phi = 1;
        flt[1].targ_type = 1, flt[1].targ_index = 0;
        weapons_best_ranges(1);
        weapons_target_geometry(1);
    }
    static float bearing_off(int s)
    {
        return std::sqrt(flt[s].targ_fwd_alph * flt[s].targ_fwd_alph + flt[s].targ_fwd_beta * flt[s].targ_fwd_beta);
    }
};

TEST_F(Rules, ACadetsEnemyStartsAheadInViewNoseOnAndAPilotsInFront)
{
    for (int level : {LEVEL_CADET, LEVEL_PILOT, LEVEL_ACE}) {
        for (unsigned seed = 1; seed <= 40; seed++) {
            sim_srand(seed);
            set.num_ships = 3;
            flt[2].is_enemy = 0;
            start(level);
            for (int s = 1; s < 3; s++)
                for (float c : {flt[s].x, flt[s].y, flt[s].z})
                    EXPECT_LE(std::fabs(c), set.ship_scatter) << RULES_of(level).name << " seed " << seed << " ship " << s;
            if (level == LEVEL_PILOT) {
                EXPECT_LE(flt[1].z, 0.0f) << "seed " << seed;
            }
            if (level != LEVEL_CADET) continue;
            // The player sees it within a few degrees of the nose...
            flt[0].targ_type = 1, flt[0].targ_index = 1;
            weapons_target_geometry(0);
            EXPECT_LT(bearing_off(0), 10.0f) << "seed " << seed;
            EXPECT_GE(flt[0].targ_dist, AHEAD_NEAR * set.ship_scatter - 0.5f);
            EXPECT_LE(flt[0].targ_dist, AHEAD_FAR * set.ship_scatter + 0.5f);
            // ...and it points at the player, as the flight step carries its
            // attitude on (one short step: its own turn is still small).
            frame();
            EXPECT_LT(bearing_off(1), 1.0f) << "seed " << seed;
        }
    }
}

TEST_F(Rules, ACadetsEnemyHoldsItsFireAtFirstThenShoots)
{
    const struct {
        int level;
        float hold;
    } cases[] = {{LEVEL_CADET, RULES_of(LEVEL_CADET).hold_fire_s}, {LEVEL_ACE, 0.0f}};
    for (const auto& c : cases) {
        start(c.level);
        face_off();
        fight.flight_time = 0.0f;
        enemy_autopilot(1);
        EXPECT_EQ(flt[1].laser_is_firing[2], c.hold > 0.0f ? 0 : 1) << RULES_of(c.level).name;
        fight.flight_time = c.hold + 0.01f;
        enemy_autopilot(1);
        EXPECT_EQ(flt[1].laser_is_firing[2], 1) << RULES_of(c.level).name;
    }
    EXPECT_GT(RULES_of(LEVEL_CADET).hold_fire_s, 3.0f);
}

TEST_F(Rules, TheEasierLevelsSoftenOnlyTheEnemysHitsOnThePlayer)
{
    // The same beam from the same place at each level; the player's own
    // beam on the enemy is the same whatever the level.
    float taken[LEVEL_COUNT], given[LEVEL_COUNT];
    for (int level : {LEVEL_CADET, LEVEL_PILOT, LEVEL_ACE}) {
        start(level);
        face_off();
        mnw.puff10 = 1;
        flt[1].laser_is_firing[2] = 1;
        weapons_lasers(1);
        taken[level] = veh[0].size_tot - flt[0].integrity;
        flt[0].laser_is_firing[2] = 0;
        flt[0].laser_is_firing[1] = 1;
        weapons_lasers(0);
        given[level] = veh[1].size_tot - flt[1].integrity;
    }
    EXPECT_GT(taken[LEVEL_ACE], 0.0f);
    EXPECT_LT(taken[LEVEL_PILOT], taken[LEVEL_ACE]);
    EXPECT_LT(taken[LEVEL_CADET], taken[LEVEL_PILOT]);
    EXPECT_NEAR(taken[LEVEL_CADET], taken[LEVEL_ACE] * RULES_of(LEVEL_CADET).damage, 1e-4f);
    EXPECT_GT(given[LEVEL_ACE], 0.0f);
    EXPECT_FLOAT_EQ(given[LEVEL_CADET], given[LEVEL_ACE]);
}

TEST_F(Rules, AReplayFliesAtTheLevelItsEngagementStartedAt)
{
    start(LEVEL_CADET);
    RULES_choose_level(LEVEL_ACE);
    EXPECT_EQ(fight.level, LEVEL_CADET);
    EXPECT_EQ(RULES_now().damage, RULES_of(LEVEL_CADET).damage);
}

TEST_F(Rules, EveryNewEngagementStartsOnTheFirstLaser)
{
    start(LEVEL_ACE);
    EXPECT_EQ(flt[0].weapon_sel, 1);
    weapons_select(0, 0);   // the torpedo
    EXPECT_EQ(flt[0].weapon_sel, 0);
    weapons_select(0, 7);   // an empty slot changes nothing
    EXPECT_EQ(flt[0].weapon_sel, 0);
    init_trajectories();
    EXPECT_EQ(flt[0].weapon_sel, 1);
    // A design without a laser starts on its first slot.
    veh[0].wpn_type[1] = veh[0].wpn_type[2] = WPN_NONE;
    init_trajectories();
    EXPECT_EQ(flt[0].weapon_sel, 0);
}

TEST_F(Rules, TheFightIsWonWhenTheLastEnemyLeavesPlayAndTheTallyCountsIt)
{
    set.num_ships = 3;
    flt[2].is_enemy = 1;
    start(LEVEL_ACE);
    face_off();
    flt[2].x = 0, flt[2].y = 0, flt[2].z = -90000;   // far off, out of every beam
    mnw.REAL_time = 3.0f;
    mnw.puff10 = mnw.puff20 = 1;
    flt[0].weapon_sel = 1;
    mnw.fire_key_is_down = 1;
    // Three ticks on target, then one with the enemy out of the beam.
    for (int i = 0; i < 3; i++) {
        weapons_player_fire(0);
        weapons_lasers(0);
    }
    flt[1].x = 5000;
    weapons_lasers(0);
    EXPECT_EQ(fight.laser_shots, 4);
    EXPECT_EQ(fight.laser_hits, 3);
    mnw.fire_key_is_down = 0;

    // Ship 1 goes; the fight goes on while ship 2 is in play.
    flt[1].integrity = -1;
    weapons_destruction(1);
    EXPECT_EQ(fight.kill_ship, 1);
    EXPECT_FLOAT_EQ(fight.kill_time, 3.0f);
    mnw.totl_time += 10.0f;
    weapons_destruction(1);
    EXPECT_EQ(flt[1].in_play, 0);
    fight_step_done(0.5f);
    EXPECT_EQ(fight.won, 0);

    flt[2].integrity = -1;
    weapons_destruction(2);
    EXPECT_EQ(fight.kill_ship, 2);
    fight_step_done(0.5f);
    EXPECT_EQ(fight.won, 0);   // its blast still runs
    mnw.totl_time += 10.0f;
    weapons_destruction(2);
    fight_step_done(0.5f);
    EXPECT_EQ(fight.won, 1);
    EXPECT_FLOAT_EQ(fight.won_time, 1.5f);

    // A player lost with them wins nothing; an engagement without enemies is never won.
    start(LEVEL_ACE);
    flt[0].is_tweaked = 1;
    flt[1].in_play = flt[2].in_play = 0;
    fight_step_done(0.1f);
    EXPECT_EQ(fight.won, 0);
    flt[1].is_enemy = flt[2].is_enemy = 0;
    start(LEVEL_ACE);
    flt[1].in_play = flt[2].in_play = 0;
    fight_step_done(0.1f);
    EXPECT_EQ(fight.won, 0);
}

TEST_F(Rules, ShipNamesAsTheHudSaysThem)
{
    const struct {
        const char* file;
        const char* name;
    } cases[] = {{"jackal.spa", "JACKAL"}, {"My Ship.SPA", "MY SHIP"}, {"dir/mantis.spa", "MANTIS"}, {"", "SHIP 1"}};
    char out[64];
    for (const auto& c : cases) {
        std::snprintf(set.spa_file[1], sizeof set.spa_file[1], "%s", c.file);
        fight_ship_name(1, out, sizeof out);
        EXPECT_STREQ(out, c.name) << c.file;
    }
}

} // namespace
