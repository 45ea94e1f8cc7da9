// Enemy autopilot and the region in motion.
#include "sim_fixture.h"

class Autopilot : public SimWorld {
protected:
    void SetUp() override
    {
        SimWorld::SetUp();
        make_full_ship(0);
        make_full_ship(1);
        set.num_ships = 2;
        init_trajectories();
        flt[1].is_enemy = 1;
    }
    void arm(int s)
    {
        veh[s].wpn_type[0] = WPN_LASER;
        veh[s].laser_range[0] = 3000;
        veh[s].wpn_type[1] = WPN_TORP;
        veh[s].torp_accel_len[1] = 2;
        veh[s].torp_num = 20;
        flt[s].torp_num = 20;
        weapons_best_ranges(s);
    }
    // The target seen dead ahead at dist, closing at `closing` m/s.
    void geometry(float dist, float closing)
    {
        flt[1].targ_dist = dist;
        flt[1].targ_dvxyz[0] = flt[1].targ_dvxyz[1] = 0;
        flt[1].targ_dvxyz[2] = closing; // target moves towards +z relative: we close along -z
        flt[1].targ_fwd_alph = flt[1].targ_fwd_beta = 0;
        flt[1].targ_fwd_alph_rate = flt[1].targ_fwd_beta_rate = 0;
    }
};

TEST_F(Autopilot, RangeAndSpeedBand)
{
    arm(1);
    const float des = flt[1].torp_num < 1 ? flt[1].best_lase_range * 0.75f : flt[1].best_torp_range * 0.5f;
    const struct {
        float dist, closing;
        int mode, reverse;
    } cases[] = {
        {des * 0.25f, 300, 381, 1}, // inside half the range, in the band: back off
        {des * 2.0f, 300, 380, 0},  // far, in the band: close in
        {des * 0.25f, 150, 380, 0}, // too slow: accelerate whatever the distance
        {des * 2.0f, 450, 381, 1},  // too fast: brake whatever the distance
    };
    for (const auto& c : cases) {
        geometry(c.dist, c.closing);
        enemy_autopilot(1);
        EXPECT_EQ(flt[1].rocket_mode, c.mode) << c.dist << " " << c.closing;
        EXPECT_EQ(flt[1].in_reverse, c.reverse) << c.dist << " " << c.closing;
        EXPECT_EQ(flt[1].FC_thro, 1.0f);
        EXPECT_EQ(flt[1].targ_type, 1);
        EXPECT_EQ(flt[1].targ_index, 0);
    }
}

TEST_F(Autopilot, PointsAtThePlayerAndNullsDrift)
{
    geometry(5000, 300);
    flt[1].targ_fwd_alph = 20, flt[1].targ_fwd_beta = -200; // beta held to -90
    flt[1].targ_fwd_alph_rate = 5;
    flt[1].targ_dvxyz[0] = 7; // target drifts right: we drift left relative to it
    enemy_autopilot(1);
    EXPECT_FLOAT_EQ(flt[1].YK_ptch, -20 * 0.1f - 5 * 0.02f);
    EXPECT_FLOAT_EQ(flt[1].YK_hdng, 90 * 0.1f);
    EXPECT_EQ(flt[1].YK_xdir, 1.0f);
    EXPECT_EQ(flt[1].YK_ydir, -1.0f); // sign(0) is +1
}

TEST_F(Autopilot, FiresOnlyForwardWeaponsAndNeverTorpedoesInsideTheBlast)
{
    arm(1);
    // In laser range and cone.
    geometry(1000, 300);
    enemy_autopilot(1);
    EXPECT_EQ(flt[1].laser_is_firing[0], 1);
    // Out of the cone the wish lapses and the beam goes dark.
    flt[1].targ_fwd_beta = 30;
    enemy_autopilot(1);
    EXPECT_EQ(flt[1].laser_is_firing[0], 0);

    // Weapons turned 2 degrees off the nose never fire.
    flt[1].laser_is_firing[0] = 0;
    veh[1].wpn_psi[0] = 2;
    veh[1].wpn_the[1] = 2;
    for (int i = 0; i < 500; i++) {
        geometry(2500, 300);
        enemy_autopilot(1);
    }
    EXPECT_EQ(flt[1].laser_is_firing[0], 0);
    EXPECT_EQ(flt[1].torp_num, 20);

    // Straight tubes: 1500 m is inside the blast, never a launch; 2500 m
    // launches now and then.
    veh[1].wpn_psi[0] = 0;
    veh[1].wpn_the[1] = 0;
    for (int i = 0; i < 500; i++) {
        geometry(1500, 300);
        enemy_autopilot(1);
    }
    EXPECT_EQ(flt[1].torp_num, 20);
    for (int i = 0; i < 100; i++) {
        geometry(2500, 300);
        enemy_autopilot(1);
    }
    EXPECT_LT(flt[1].torp_num, 20);
    EXPECT_GT(flt[1].torp_num, 0);
}

TEST_F(Autopilot, UnarmedEnemyChargesAndNeverFires)
{
    weapons_best_ranges(1);
    flt[1].torp_num = 0;
    flt[1].x = 0, flt[1].y = 0, flt[1].z = -3000;
    for (int i = 0; i < 2000; i++) frame();
    EXPECT_LT(pythag(flt[1].x, flt[1].y, flt[1].z), 3000.0f);
    for (int e = 0; e < MAX_WEAPONS; e++) EXPECT_EQ(flt[1].laser_is_firing[e], 0);
}

TEST_F(Autopilot, WithoutAugmentationMainEnginesStayShut)
{
    flt[1].stab_aug_on = 0;
    for (int i = 0; i < 200; i++) {
        frame();
        EXPECT_EQ(flt[1].engn_thrust[10][2], 0.0f);
        EXPECT_EQ(flt[1].engn_thrust[11][2], 0.0f);
    }
}

TEST_F(Autopilot, ManageSpaceMovesAndSpinsEveryObjectEvenDestroyed)
{
    build_gate_targ(BUILD_HOOP, 0, 0, 0, 0, 0, 0, 10);
    obj[0].vxyz[0] = 10;
    obj[0].PQR[0] = 100, obj[0].PQR[1] = -50, obj[0].PQR[2] = 400;
    obj[0].type = OBJ_EMPTY;
    mnw.prd_FM = 1;
    manage_space();
    EXPECT_FLOAT_EQ(obj[0].xyz[0], 10);
    EXPECT_FLOAT_EQ(obj[0].phi, 100);
    EXPECT_FLOAT_EQ(obj[0].the, 310);
    EXPECT_FLOAT_EQ(obj[0].psi, 40);
    EXPECT_NEAR(obj[0].sin_psi, std::sin(-40 * 0.01745329252f), 1e-6f);
    EXPECT_NEAR(obj[0].cos_the, std::cos(-310 * 0.01745329252f), 1e-6f);
}
