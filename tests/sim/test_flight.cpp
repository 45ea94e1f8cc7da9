// Flight dynamics: the step as a whole, engines, attitude, gravity, clocks.
#include "sim_fixture.h"

class Flight : public SimWorld {
protected:
    void start(int ships)
    {
        set.num_ships = ships;
        init_trajectories();
    }
};

TEST_F(Flight, ShipAtRestStaysAtRestAndMovingShipMovesStraight)
{
    make_plain_ship(0);
    make_plain_ship(1);
    start(2);
    flt[1].x = flt[1].y = flt[1].z = 0;
    flt[1].vx = 3, flt[1].vy = -4, flt[1].vz = 12;
    flt[1].Prad = 0.2f, flt[1].Qrad = -0.1f, flt[1].Rrad = 0.05f;
    for (int i = 0; i < 500; i++) frame();
    EXPECT_EQ(flt[0].x, 0.0f);
    EXPECT_EQ(flt[0].y, 0.0f);
    EXPECT_EQ(flt[0].z, 0.0f);
    EXPECT_EQ(flt[0].V_msc, 0.0f);
    const float t = 500 * 0.02f;
    EXPECT_NEAR(flt[1].x, 3 * t, 1e-3f);
    EXPECT_NEAR(flt[1].y, -4 * t, 1e-3f);
    EXPECT_NEAR(flt[1].z, 12 * t, 1e-3f);
    EXPECT_NEAR(flt[1].V_msc, 13.0f, 1e-4f);
    // No engines: nothing changes the rates.
    EXPECT_FLOAT_EQ(flt[1].Prad, 0.2f);
    EXPECT_FLOAT_EQ(flt[1].Qrad, -0.1f);
    EXPECT_FLOAT_EQ(flt[1].Rrad, 0.05f);
}

TEST_F(Flight, MainEngineAcceleratesForwardAndBurnsFuel)
{
    make_plain_ship(0);
    add_engine(0, 10, 2, 14, 15000, 450, 0, 0, 10);
    update_ship_specs(0);
    start(1);
    flt[0].stab_aug_on = 0;
    flt[0].YK_thro = 1;
    const float m = veh[0].empty_mass_max + get_fuel(0);
    const float dt = mnw.prd_FM;
    manage_ship_physics(0);
    EXPECT_NEAR(flt[0].vz, -15000.0f / m * dt, 1e-5f);
    EXPECT_NEAR(flt[0].vx, 0.0f, 1e-6f);
    EXPECT_NEAR(flt[0].vy, 0.0f, 1e-6f);
    EXPECT_NEAR(veh[0].fuel_mass_max[0] - get_fuel(0), 15000.0f / (con.g * 450.0f) * dt, 1e-4f);
    EXPECT_FLOAT_EQ(flt[0].engn_thrust[10][2], 15000.0f);
    // Straight ahead: the forward flight-path angles read zero.
    manage_ship_physics(0);
    EXPECT_NEAR(flt[0].fwd_alph, 0.0f, 1e-3f);
    EXPECT_NEAR(flt[0].fwd_beta, 0.0f, 1e-3f);
    EXPECT_NEAR(flt[0].h_path, 0.0f, 1e-3f);
}

TEST_F(Flight, EmptyTanksGiveNoThrustEvenFromLitSolidRocket)
{
    make_plain_ship(0);
    add_engine(0, 12, 1, 14, 15000, 250, 0, 0, 10);
    update_ship_specs(0);
    start(1);
    flt[0].SRB_lit[12] = 1;
    veh[0].fuel_mass_now[0] = 0;
    manage_ship_physics(0);
    EXPECT_EQ(flt[0].vz, 0.0f);
    EXPECT_EQ(flt[0].engn_thrust[12][2], 0.0f);
}

TEST_F(Flight, AnglesStayInRangeHoweverLongTheShipSpins)
{
    make_plain_ship(0);
    start(1);
    flt[0].Prad = 7.3f, flt[0].Qrad = -5.1f, flt[0].Rrad = 3.7f;
    for (int i = 0; i < 20000; i++) {
        manage_ship_physics(0);
        ASSERT_TRUE(flt[0].psi >= 0.0f && flt[0].psi < 360.0f) << i;
        ASSERT_TRUE(flt[0].the >= -180.0f && flt[0].the < 180.0f) << i;
        ASSERT_TRUE(flt[0].phi >= -180.0f && flt[0].phi < 180.0f) << i;
    }
    const float* q = flt[0].q;
    EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-5f);
}

TEST_F(Flight, QuaternionRoundTripsEulerAnglesAndRotationsAgree)
{
    const float cases[][3] = {{0, 0, 0}, {30, 10, -20}, {350, -45, 170}, {90, 80, 5}};
    for (const auto& c : cases) {
        float q[4];
        init_quaternion(c[0], c[1], c[2], q);
        float psi, the, phi;
        update_quaternion(0, 0, 0, &psi, &the, &phi, q);
        EXPECT_NEAR(psi, c[0], 1e-3f);
        EXPECT_NEAR(the, c[1], 1e-3f);
        EXPECT_NEAR(phi, c[2], 1e-3f);
    }
    // A pure yaw increment turns the heading by the same amount.
    float q[4];
    init_quaternion(10, 0, 0, q);
    float psi, the, phi;
    update_quaternion(0, 0, 20 * 0.01745329252f, &psi, &the, &phi, q);
    EXPECT_NEAR(psi, 30.0f, 1e-3f);
    EXPECT_NEAR(the, 0.0f, 1e-3f);
    // wrl_to_veh and veh_to_wrl are inverses; heading 90 looks along -x... the
    // ship's nose (-z body) points to world -x after a positive heading turn.
    flt[3].psi = 37, flt[3].the = -12, flt[3].phi = 100;
    flt[3].sin_psi = std::sin(37 * 0.01745329252f), flt[3].cos_psi = std::cos(37 * 0.01745329252f);
    flt[3].sin_the = std::sin(-12 * 0.01745329252f), flt[3].cos_the = std::cos(-12 * 0.01745329252f);
    flt[3].sin_phi = std::sin(100 * 0.01745329252f), flt[3].cos_phi = std::cos(100 * 0.01745329252f);
    float bx, by, bz, wx, wy, wz;
    wrl_to_veh(1, 2, 3, &bx, &by, &bz, 3);
    veh_to_wrl(bx, by, bz, &wx, &wy, &wz, 3);
    EXPECT_NEAR(wx, 1, 1e-5f);
    EXPECT_NEAR(wy, 2, 1e-5f);
    EXPECT_NEAR(wz, 3, 1e-5f);
}

TEST_F(Flight, GravityAndGroundContactActOnShipZeroOnly)
{
    make_plain_ship(0);
    make_plain_ship(1);
    start(2);
    build_planet(0, 0, -2e6f, 1e6f);
    flt[0].x = flt[0].y = flt[0].z = 0;
    flt[1].x = 0, flt[1].y = 0, flt[1].z = -2e6f; // at the planet's centre
    flt[1].vz = -100;
    frame();
    EXPECT_LT(flt[0].vz, 0.0f); // falls towards the planet
    const double mu = 3.986012e14 * 1e18 / (6378145.0 * 6378145.0 * 6378145.0);
    EXPECT_NEAR(-flt[0].vz, mu / 4e12 * 0.02, 1e-4);
    EXPECT_NEAR(flt[0].altitude, 1e6f, 1.0f);
    EXPECT_EQ(flt[1].vz, -100.0f); // passes through untouched
    EXPECT_EQ(flt[1].vx, 0.0f);
    EXPECT_TRUE(alerts_seen().empty());
}

TEST_F(Flight, GentleTouchdownPushesOutHardOneWarnsAndRestarts)
{
    make_plain_ship(0);
    start(1);
    build_planet(0, -1000, 0, 1000);
    const float dt = mnw.prd_FM;
    // 0.5 m under the surface: spring 5 m/s^2; closing at 90 m/s adds 90.
    flt[0].y = -0.5f;
    flt[0].vy = -90.0f;
    manage_ship_physics(0);
    EXPECT_TRUE(alerts_seen().empty());
    EXPECT_GT(flt[0].vy, -90.0f + (95.0f - 10.0f) * dt * 0.9f);

    start(1);
    flt[0].y = -0.5f;
    flt[0].vy = -100.0f;
    manage_ship_physics(0);
    ASSERT_EQ(alerts_seen().size(), 1u);
    EXPECT_EQ(alerts_seen()[0].l1, "Planetary collision! You hit too hard!");
    EXPECT_EQ(alerts_seen()[0].type, 16);
    EXPECT_EQ(alerts_seen()[0].l4, "You can still do planetary touchdowns here, though... just touch down gently.");
    EXPECT_EQ(alerts_seen()[0].l3, "") << "the alert carries only its own lines";
    // Restarted: back at the origin, at rest.
    EXPECT_EQ(flt[0].y, 0.0f);
    EXPECT_EQ(flt[0].vy, 0.0f);
}

TEST_F(Flight, ClocksAdvanceOncePerStepWhateverTheShipCount)
{
    make_full_ship(0);
    make_full_ship(1);
    make_full_ship(2);
    start(3);
    const float dt = mnw.prd_FM;
    for (int i = 0; i < 10; i++) frame();
    EXPECT_NEAR(mnw.totl_time, 10 * dt, 1e-5f);
    EXPECT_NEAR(mnw.miss_time, 10 * dt, 1e-5f);
    EXPECT_NEAR(mnw.inet_time, 10 * dt, 1e-5f);

    // A pulse lasts as many frames with three ships in play as with one (its
    // 0.11 s end falls between two frames, clear of rounding).
    auto pulse_frames = [&]() {
        update_rocket(0, 380, 0.11f);
        int frames = 0;
        while (flt[0].rocket_mode == 380 && frames < 100) {
            frame();
            frames++;
        }
        return frames;
    };
    const int three = pulse_frames();
    start(1);
    const int one = pulse_frames();
    EXPECT_GE(one, 5);
    EXPECT_EQ(three, one);

    // With the player's ship gone the first enemy's step moves the clocks.
    start(3);
    flt[0].in_play = 0;
    const float t0 = mnw.totl_time;
    for (int i = 0; i < 10; i++) frame();
    EXPECT_NEAR(mnw.totl_time - t0, 10 * dt, 1e-5f);
}

TEST_F(Flight, FatalBlastRunsItsFullTimeAmongEnemies)
{
    // Five ships in play: the wreck leaves play blast_dur seconds of frames
    // after the fatal hit, not a fifth of that.
    for (int s = 0; s < 5; s++) make_full_ship(s);
    start(5);
    for (int s = 1; s < 5; s++) flt[s].x = 5000.0f * s;
    flt[0].integrity = -1.0f;
    mnw.puff20 = 1;
    int frames = 0;
    frame();
    ASSERT_EQ(flt[0].is_tweaked, 1);
    while (flt[0].in_play && frames < 10000) {
        frame();
        frames++;
    }
    const float seconds = frames * mnw.prd_FM;
    EXPECT_NEAR(seconds, blast_dur[BLAST_SHIP_FATAL], 2 * mnw.prd_FM);
}

TEST_F(Flight, UndefinedDivisionsNeverPoisonTheState)
{
    // Zero mass, zero inertia, a speed past light: every guard at once.
    make_full_ship(0);
    start(1);
    veh[0].empty_mass_max = 0;
    veh[0].fuel_mass_now[0] = 1e-30f;
    veh[0].Jxx_unitmass = veh[0].Jyy_unitmass = veh[0].Jzz_unitmass = 0;
    flt[0].YK_thro = 1, flt[0].YK_roll = 1, flt[0].YK_ptch = 1;
    flt[0].stab_aug_on = 0;
    for (int i = 0; i < 50; i++) manage_ship_physics(0);
    EXPECT_TRUE(all_finite(&flt[0].L, 25));
    EXPECT_TRUE(all_finite(flt[0].q, 4));
    EXPECT_TRUE(all_finite(flt[0].axyz_wrl, 3));

    start(1);
    flt[0].vz = -4e8f;
    flt[0].V_msc = 4e8f;
    flt[0].YK_thro = 1;
    flt[0].stab_aug_on = 0;
    for (int i = 0; i < 5; i++) manage_ship_physics(0);
    EXPECT_TRUE(std::isfinite(flt[0].mass_rat));
    EXPECT_TRUE(std::isfinite(flt[0].vz));
    EXPECT_LT(flt[0].V_msc, con.c);
    EXPECT_LT(flt[0].c_rat, 1.0f);
}

TEST_F(Flight, HabitatRingSpinsForOneG)
{
    make_plain_ship(0);
    veh[0].prt_type[1] = 10;
    veh[0].prt_len[1] = 200;
    veh[0].prt_biorad[1] = 10;
    veh[0].prt_spokes[1] = 4;
    veh[0].prt_rad[1] = 1;
    update_ship_specs(0);
    start(1);
    EXPECT_FLOAT_EQ(flt[0].ring_rad, 211.5f);
    const float omega = std::sqrt(con.g / 211.5f);
    EXPECT_NEAR(flt[0].ring_omega_rad, omega, 1e-5f);
    for (int i = 0; i < 5000; i++) manage_ship_physics(0);
    EXPECT_NEAR(flt[0].ring_omega_rad, omega, 1e-4f);
    EXPECT_NEAR(flt[0].ring_hang_ang, 90.0f, 1e-2f);
    EXPECT_GE(flt[0].ring_phi, 0.0f);
    EXPECT_LT(flt[0].ring_phi, 360.0f);
}

TEST_F(Flight, HabitatRingRadiusComesFromTheDesign)
{
    // A ship without a ring spins none, whatever the last ship had.
    flt[0].ring_rad = 300.0f;
    make_plain_ship(0);
    update_ship_specs(0);
    start(1);
    EXPECT_EQ(flt[0].ring_rad, 0.0f);
    // Two rings: the last part wins; the step follows an edited design.
    veh[0].prt_type[1] = veh[0].prt_type[2] = PRT_HABITAT_RING;
    veh[0].prt_len[1] = 100, veh[0].prt_biorad[1] = 10;
    veh[0].prt_len[2] = 50, veh[0].prt_biorad[2] = 20;
    manage_ship_physics(0);
    EXPECT_FLOAT_EQ(flt[0].ring_rad, 73.0f);
    veh[0].prt_type[1] = veh[0].prt_type[2] = 0;
    manage_ship_physics(0);
    EXPECT_EQ(flt[0].ring_rad, 0.0f);
}
