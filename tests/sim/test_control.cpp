// Flight control: pulses, stability augmentation, interlocks, engine requests.
#include "sim_fixture.h"

class Control : public SimWorld {
protected:
    void SetUp() override
    {
        SimWorld::SetUp();
        make_full_ship(0);
        init_trajectories();
    }
};

// With augmentation off, the test expects every AS_ term at zero despite the set rates and drift,
// and each FC_ command to equal its pilot input clamped to [-1, 1]: roll 2 becomes 1, heading -3
// becomes -1, throttle 1.5 becomes 1, and pitch -0.5 passes unchanged.
TEST_F(Control, AugmentationOffPassesClampedPilotInputs)
{
    flt_struct& f = flt[0];
    f.stab_aug_on = 0;
    f.Prad = 1, f.Qrad = -1, f.vxyz_spa[0] = 3;
    f.YK_roll = 2, f.YK_ptch = -0.5f, f.YK_hdng = -3, f.YK_thro = 1.5f;
    control_shape_commands(0);
    EXPECT_EQ(f.AS_roll, 0.0f);
    EXPECT_EQ(f.AS_ptch, 0.0f);
    EXPECT_EQ(f.AS_hdng, 0.0f);
    EXPECT_EQ(f.AS_xdir, 0.0f);
    EXPECT_EQ(f.AS_thro, 0.0f);
    EXPECT_EQ(f.FC_roll, 1.0f);
    EXPECT_EQ(f.FC_ptch, -0.5f);
    EXPECT_EQ(f.FC_hdng, -1.0f);
    EXPECT_EQ(f.FC_thro, 1.0f);
}

TEST_F(Control, SpeedHoldAtTargetSpeedKeepsFullThrottle)
{
    flt_struct& f = flt[0];
    f.YK_thro = 1;
    f.FC_thro = 1;
    // Body z velocity of minus targ_vzME means flying forward at exactly the target speed, so
    // speed hold must add no throttle correction and leave FC_thro at 1.
    f.vxyz_spa[2] = -veh[0].targ_vzME;
    f.V_msc = veh[0].targ_vzME;
    control_shape_commands(0);
    EXPECT_EQ(f.AS_thro, 0.0f);
    EXPECT_EQ(f.FC_thro, 1.0f);
}

TEST_F(Control, AugmentationStopsASpinningShip)
{
    flt[0].Prad = 0.5f, flt[0].Qrad = -0.4f, flt[0].Rrad = 0.3f;
    // Augmentation is on by default here; 3000 steps give it time to damp all three body rates to
    // within 0.01.
    for (int i = 0; i < 3000; i++) manage_ship_physics(0);
    EXPECT_NEAR(flt[0].Prad, 0.0f, 0.01f);
    EXPECT_NEAR(flt[0].Qrad, 0.0f, 0.01f);
    EXPECT_NEAR(flt[0].Rrad, 0.0f, 0.01f);
}

TEST_F(Control, DriftArrestOnlyBelowTheSpeedLimit)
{
    flt[0].vx = 5, flt[0].vy = -3;
    // After a first step, 3000 more steps must arrest both lateral drift components to under 0.1.
    manage_ship_physics(0); // body velocity of the first step
    for (int i = 0; i < 3000; i++) manage_ship_physics(0);
    EXPECT_NEAR(flt[0].vx, 0.0f, 0.1f);
    EXPECT_NEAR(flt[0].vy, 0.0f, 0.1f);

    // Above minv the lateral drift is left alone (forward speed keeps V high).
    init_trajectories();
    // A forward speed of 100 keeps V above the drift-arrest limit, so after 500 steps AS_xdir must
    // still be zero and vx within 1e-3 of 5.
    flt[0].vx = 5, flt[0].vz = -100;
    for (int i = 0; i < 500; i++) manage_ship_physics(0);
    EXPECT_EQ(flt[0].AS_xdir, 0.0f);
    EXPECT_NEAR(flt[0].vx, 5.0f, 1e-3f);
}

TEST_F(Control, ThrusterNeverPushesAgainstItsDirections)
{
    // A single "thruster up" off every axis.
    add_engine(0, 9, 7, 8, 100, 3000, 1, 1, 1);
    update_ship_specs(0);
    // Each row commands one axis with one sign; for every row, engine 9's request must have zero x
    // and z parts and a y part that is never negative.
    const float cmd[][6] = {
        // FC_xdir, FC_ydir, FC_zdir, FC_roll, FC_ptch, FC_hdng
        {1, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0}, {0, -1, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, {0, 0, -1, 0, 0, 0},
        {0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 0},  {0, 0, 0, 0, 0, 1},  {0, 1, 0, 0, 0, 0}, {0, 0, 0, -1, 0, 0},
    };
    for (const auto& c : cmd) {
        flt[0].FC_xdir = c[0], flt[0].FC_ydir = c[1], flt[0].FC_zdir = c[2];
        flt[0].FC_roll = c[3], flt[0].FC_ptch = c[4], flt[0].FC_hdng = c[5];
        float r[3];
        control_engine_request(0, 9, &r[0], &r[1], &r[2]);
        EXPECT_EQ(r[0], 0.0f);
        EXPECT_EQ(r[2], 0.0f);
        EXPECT_GE(r[1], 0.0f);
    }
    // It fires for an upward push and for a negative roll (lever arm +x).
    flt[0].FC_xdir = flt[0].FC_zdir = flt[0].FC_ptch = flt[0].FC_hdng = 0;
    flt[0].FC_ydir = 1, flt[0].FC_roll = 0;
    float r[3];
    control_engine_request(0, 9, &r[0], &r[1], &r[2]);
    // A full upward command requests the full 1.0 along y.
    EXPECT_EQ(r[1], 1.0f);
    flt[0].FC_ydir = 0, flt[0].FC_roll = -1;
    control_engine_request(0, 9, &r[0], &r[1], &r[2]);
    EXPECT_EQ(r[1], 1.0f);
}

TEST_F(Control, PositiveCommandsGivePositiveMoments)
{
    flt_struct& f = flt[0];
    f.stab_aug_on = 0;
    const struct {
        float* input;
        float* moment;
    } cases[] = {{&f.YK_roll, &f.L}, {&f.YK_ptch, &f.M}, {&f.YK_hdng, &f.N}};
    for (const auto& c : cases) {
        f.YK_roll = f.YK_ptch = f.YK_hdng = 0;
        *c.input = 1;
        manage_ship_physics(0);
        EXPECT_GT(*c.moment, 0.0f);
    }
    // Without the rotation share thrusters take no part in turning.
    veh[0].eng_PQR_rat = 0;
    f.YK_roll = f.YK_ptch = f.YK_hdng = 1;
    // With eng_PQR_rat at zero, full stick on all three axes must leave L, M and N exactly zero.
    manage_ship_physics(0);
    EXPECT_EQ(f.L, 0.0f);
    EXPECT_EQ(f.M, 0.0f);
    EXPECT_EQ(f.N, 0.0f);
}

TEST_F(Control, AftPulseCutsMainEnginesForwardPulseDoesNot)
{
    flt_struct& f = flt[0];
    f.stab_aug_on = 0;
    f.YK_thro = 1;
    // Pulse mode 381 is aft: even with the throttle at 1 it must cut FC_thro to 0 and leave engine
    // 10 without thrust.
    update_rocket(0, 381, 0.1f);
    manage_ship_physics(0);
    EXPECT_EQ(f.FC_thro, 0.0f);
    EXPECT_EQ(f.engn_thrust[10][2], 0.0f);
    EXPECT_GT(f.fxyz_spa[2], 0.0f); // aft thrusters push aft

    // Mode 380 is forward: FC_thro stays at 1 and FC_zdir becomes -1.
    update_rocket(0, 380, 0.1f);
    manage_ship_physics(0);
    EXPECT_EQ(f.FC_thro, 1.0f);
    EXPECT_EQ(f.FC_zdir, -1.0f);
    EXPECT_GT(f.engn_thrust[10][2], 0.0f);
    // Forward thrusters fire too: more than the main engine alone.
    EXPECT_LT(f.fxyz_spa[2], -veh[0].engn_thrust[10]);
}

TEST_F(Control, PulseTableSetsTranslationInputs)
{
    const struct {
        int mode;
        float x, y, z;
    } cases[] = {{380, 0, 0, -1}, {381, 0, 0, 1}, {382, 1, 0, 0}, {383, -1, 0, 0}, {384, 0, 1, 0}, {385, 0, -1, 0},
                 {386, 0, 0, 0}};
    // Inputs are zeroed before each case, so a value left by the previous mode cannot pass the
    // check; mode 386 must leave all three at zero.
    for (const auto& c : cases) {
        flt[0].YK_xdir = flt[0].YK_ydir = flt[0].YK_zdir = 0;
        update_rocket(0, c.mode, 1.0f);
        control_shape_commands(0);
        EXPECT_EQ(flt[0].YK_xdir, c.x) << c.mode;
        EXPECT_EQ(flt[0].YK_ydir, c.y) << c.mode;
        EXPECT_EQ(flt[0].YK_zdir, c.z) << c.mode;
    }
    // Without a fresh timeout a pulse applies once and lapses.
    flt[0].rocket_mode = 384;
    // A timeout already in the past: the pulse still sets YK_ydir for this call, then rocket_mode
    // drops to 0.
    flt[0].rocket_timeout = mnw.totl_time - 1;
    control_shape_commands(0);
    EXPECT_EQ(flt[0].YK_ydir, 1.0f);
    EXPECT_EQ(flt[0].rocket_mode, 0);
}

TEST_F(Control, SolidRocketLatchesOnFirstRequestAndBurnsOut)
{
    make_plain_ship(1);
    // Ship 1 is a plain design with one engine in slot 10, whose full thrust the test later
    // expects to be 20000.
    add_engine(1, 10, 1, 14, 20000, 250, 0, 0, 10);
    update_ship_specs(1);
    set.num_ships = 2;
    init_trajectories();
    flt[1].x = flt[1].y = flt[1].z = 0;
    flt_struct& f = flt[1];
    f.stab_aug_on = 0;
    // A request too small to count does not light it.
    f.YK_thro = 0.004f;
    manage_ship_physics(1);
    EXPECT_EQ(f.SRB_lit[10], 0);
    f.YK_thro = 0.5f;
    manage_ship_physics(1);
    EXPECT_EQ(f.SRB_lit[10], 1);
    // Throttle closed: it keeps burning at full thrust until the fuel is gone.
    f.YK_thro = 0;
    f.FC_thro = 0;
    manage_ship_physics(1);
    EXPECT_FLOAT_EQ(f.engn_thrust[10][2], 20000.0f);
    int steps = 0;
    // The step cap makes a rocket that never burns out fail the checks below instead of hanging
    // the test.
    while (get_fuel(1) > 0 && steps < 100000) {
        manage_ship_physics(1);
        steps++;
    }
    EXPECT_EQ(get_fuel(1), 0.0f);
    const float v = f.vz;
    // With fuel gone and augmentation off, one more step must leave vz exactly as it was and
    // engine 10 without thrust.
    manage_ship_physics(1);
    EXPECT_EQ(f.vz, v);
    EXPECT_EQ(f.engn_thrust[10][2], 0.0f);
}

TEST_F(Control, JoystickHookOverridesOnlyAssignedAxes)
{
    // The hook fills axis values and marks the ones it assigns; only axis 2 is marked and must
    // replace YK_roll, while the unmarked axis 4 leaves YK_thro at its keyboard value.
    hooks.joy_get = [](float* axis, int* assigned, int) {
        axis[2] = 0.75f;
        assigned[2] = 1;
        axis[4] = 0.9f; // moved but not reported: the keyboard value stands
    };
    flt[0].YK_roll = 0.1f;
    flt[0].YK_thro = 0.2f;
    manage_ship_physics(0);
    EXPECT_EQ(flt[0].YK_roll, 0.75f);
    EXPECT_EQ(flt[0].YK_thro, 0.2f);
}

TEST_F(Control, StickTurnsTheNoseTheWayItIsPushed)
{
    const struct {
        float ptch, hdng, roll;
    } cases[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const auto& c : cases) {
        // Each case starts from a reset ship so the previous turn does not carry over; the heading
        // check's upper bound of 180 keeps a turn the other way, read as a large angle, from
        // passing.
        init_trajectories();
        flt[0].YK_ptch = c.ptch, flt[0].YK_hdng = c.hdng, flt[0].YK_roll = c.roll;
        for (int i = 0; i < 50; i++) manage_ship_physics(0);
        if (c.ptch) {
            EXPECT_GT(flt[0].the, 1.0f);
        }
        if (c.hdng) {
            EXPECT_GT(flt[0].psi, 1.0f);
            EXPECT_LT(flt[0].psi, 180.0f);
        }
        if (c.roll) {
            EXPECT_GT(flt[0].phi, 1.0f);
        }
    }
    // Nose up, then the main engine climbs.
    init_trajectories();
    flt[0].YK_ptch = 1;
    for (int i = 0; i < 50; i++) manage_ship_physics(0);
    flt[0].YK_ptch = 0;
    flt[0].YK_thro = 1;
    for (int i = 0; i < 50; i++) manage_ship_physics(0);
    EXPECT_GT(flt[0].vy, 0.0f);
    EXPECT_GT(flt[0].v_path, 0.0f);
}
