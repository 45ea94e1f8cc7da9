// Weapons and damage: beam tests, torpedoes, blasts, destruction, explosions.
#include "sim_fixture.h"

// Ship 0 carries a 1000 m laser in weapon slot 0 and a torpedo tube in slot 1, with 10 torpedoes.
// After init_trajectories, ship 1 is parked 50 km down −z, away from the beams and blasts unless a
// test moves it.
class Weapons : public SimWorld {
protected:
    void SetUp() override
    {
        SimWorld::SetUp();
        make_full_ship(0);
        veh[0].wpn_type[0] = WPN_LASER;
        veh[0].laser_range[0] = 1000;
        veh[0].wpn_type[1] = WPN_TORP;
        veh[0].torp_accel_len[1] = 2;
        veh[0].torp_num = 10;
        make_full_ship(1);
        set.num_ships = 2;
        init_trajectories();
        park(1, 0, 0, -50000);
    }
    void park(int s, float x, float y, float z)
    {
        flt[s].x = x, flt[s].y = y, flt[s].z = z;
        flt[s].vx = flt[s].vy = flt[s].vz = 0;
    }
    // An unrotated asteroid of half-size h at (x, y, z).
    int rock(float x, float y, float z, float h)
    {
        // The builder appends at the current object count, so the count taken before the call is
        // the new object's index.
        const int g = reg.num_objs;
        build_gate_targ(BUILD_TARGET, x, y, z, 0, 0, 0, h);
        obj[g].type = OBJ_ASTEROID;
        manage_space(); // the stored sines and cosines
        return g;
    }
    void beam(float z0, float z1)
    {
        flt[0].laser_xyz_0[0][0] = 0, flt[0].laser_xyz_0[0][1] = 0, flt[0].laser_xyz_0[0][2] = z0;
        flt[0].laser_xyz_1[0][0] = 0, flt[0].laser_xyz_1[0][1] = 0, flt[0].laser_xyz_1[0][2] = z1;
    }
    // Calls hit_targ for object g's position, half-sizes and radius, with the other arguments
    // fixed as every test in this fixture uses them. It returns 1 on a hit.
    int hit(int g) { return hit_targ(0, 0, obj[g].xyz, obj[g].dxyz, 0, 1, 0, 1, 0, 1, obj[g].radius); }
};

TEST_F(Weapons, BeamBoxTest)
{
    const int g = rock(0, 0, -500, 10);
    beam(0, -1000);
    EXPECT_EQ(hit(g), 1);
    // On a hit the beam end is cut back to the near face: the centre at −500 plus the half-size of
    // 10 gives −490.
    EXPECT_NEAR(flt[0].laser_xyz_1[0][2], -490.0f, 1e-3f);
    beam(0, -480); // stops short
    // This beam ends 10 m short of the face at −490.
    EXPECT_EQ(hit(g), 0);
    beam(0, 1000); // points away
    EXPECT_EQ(hit(g), 0);
    flt[0].laser_xyz_0[0][0] = 15, flt[0].laser_xyz_1[0][0] = 15;
    flt[0].laser_xyz_0[0][2] = 0, flt[0].laser_xyz_1[0][2] = -1000; // passes beside it
    EXPECT_EQ(hit(g), 0);
    // Starting inside the box: a hit, and the end moves to or behind the muzzle.
    beam(-495, -1495);
    EXPECT_EQ(hit(g), 1);
    EXPECT_GE(flt[0].laser_xyz_1[0][2], -495.0f);
}

TEST_F(Weapons, BeamBesideANarrowBoxMissesOnTheAxesItDoesNotMoveAlong)
{
    // A ship 4 m wide (half-width 2) but 40 m long: its size lets the beam
    // past the rough test, the box decides.
    float xyz[3] = {0, 0, -500};
    float half[3] = {2, 2, 20};
    const struct {
        float x, y;
        int hit;
    } rows[] = {{8, 0, 0}, {-8, 0, 0}, {0, 8, 0}, {8, 8, 0}, {1, 0, 1}, {0, -1.5f, 1}, {2, 2, 1}};
    for (const auto& r : rows) {
        flt[0].laser_xyz_0[0][0] = r.x, flt[0].laser_xyz_0[0][1] = r.y, flt[0].laser_xyz_0[0][2] = 0;
        flt[0].laser_xyz_1[0][0] = r.x, flt[0].laser_xyz_1[0][1] = r.y, flt[0].laser_xyz_1[0][2] = -1000;
        EXPECT_EQ(hit_targ(0, 0, xyz, half, 0, 1, 0, 1, 0, 1, 20), r.hit) << r.x << "," << r.y;
    }
}

TEST_F(Weapons, BeamStopsAtTheFirstThingItCutsInSlotOrder)
{
    // puff10 is set so that hits take effect in this call; the next test shows that without it
    // nothing is damaged.
    flt[0].laser_is_firing[0] = 1;
    mnw.puff10 = 1;
    // Nearer asteroid in the earlier slot: the farther one survives.
    const int nearer = rock(0, 0, -300, 10);
    const int farther = rock(0, 0, -600, 10);
    weapons_lasers(0);
    // The nearer rock in the earlier slot is cut first and shortens the beam to −290, so the later
    // slot's rock at −600 is out of reach.
    EXPECT_EQ(obj[nearer].type, OBJ_EMPTY);
    EXPECT_EQ(obj[farther].type, OBJ_ASTEROID);

    // Farther one tested first: both are cut in the same tick.
    clear_space_region();
    const int far2 = rock(0, 0, -600, 10);
    const int near2 = rock(0, 0, -300, 10);
    // The slot at −600 is tested while the beam is still full length and is destroyed. The rock at
    // −300 is destroyed next and pulls the end back to −290 (−300 + 10).
    weapons_lasers(0);
    EXPECT_EQ(obj[far2].type, OBJ_EMPTY);
    EXPECT_EQ(obj[near2].type, OBJ_EMPTY);
    EXPECT_NEAR(flt[0].laser_xyz_1[0][2], -290.0f, 1.0f);
}

TEST_F(Weapons, LaserHitsOnlyOnTheTenHertzTickAndDamagesShips)
{
    park(1, 0, 0, -400);
    flt[0].laser_is_firing[0] = 1;
    const float before = flt[1].integrity;
    weapons_lasers(0);
    EXPECT_EQ(flt[1].integrity, before);
    EXPECT_NEAR(flt[0].laser_xyz_1[0][2], -1000.0f, 1.0f); // full beam drawn
    mnw.puff10 = 1;
    weapons_lasers(0);
    // Damage falls off linearly over the 1000 m range: 0.1 · 1000 · 0.001 · (1 − 400/1000) = 0.06.
    const float dmg = 0.1f * 1000 * 0.001f * (1 - 400.0f / 1000);
    EXPECT_NEAR(before - flt[1].integrity, dmg, 1e-5f);
    // The hit starts an explosion in the first blast slot.
    EXPECT_EQ(blo[0].type, BLAST_SHIP_HIT);
}

TEST_F(Weapons, AsteroidFragmentsOnlyAboveFiftyMetres)
{
    flt[0].laser_is_firing[0] = 1;
    mnw.puff10 = 1;
    const struct {
        float radius;
        int fragments;
    } cases[] = {{50, 0}, {51, 4}};
    for (const auto& c : cases) {
        clear_space_region();
        const int g = rock(0, 0, -500, c.radius);
        weapons_lasers(0);
        EXPECT_EQ(obj[g].type, OBJ_EMPTY);
        int n = 0;
        for (int k = 0; k < reg.num_objs; k++) {
            if (obj[k].type != OBJ_ASTEROID) continue;
            n++;
            EXPECT_GE(obj[k].radius, 12.75f - 1e-3f);
            EXPECT_LE(obj[k].radius, 25.5f + 1e-3f);
            EXPECT_FLOAT_EQ(obj[k].xyz[2], -500.0f);
        }
        EXPECT_EQ(n, c.fragments) << c.radius;
    }
}

TEST_F(Weapons, TorpedoSlotsCountDownAndFireOncePerPress)
{
    flt[0].weapon_sel = 1;
    mnw.fire_key_is_down = 1;
    for (int i = 0; i < 5; i++) manage_ship_physics(0);
    // Five steps with the key held launch one torpedo, from the highest slot, 9.
    EXPECT_EQ(flt[0].torp_num, 9);
    EXPECT_NE(flt[0].torp_mode[9], TORP_UNUSED);
    EXPECT_EQ(flt[0].torp_mode[8], TORP_UNUSED);
    // Each release and press launches one more. Twelve pairs are more than the 9 torpedoes left,
    // so the count stops at 0, with slot 0 the last one used.
    for (int k = 0; k < 12; k++) {
        mnw.fire_key_is_down = 0;
        manage_ship_physics(0);
        mnw.fire_key_is_down = 1;
        manage_ship_physics(0);
    }
    EXPECT_EQ(flt[0].torp_num, 0);
    EXPECT_NE(flt[0].torp_mode[0], TORP_UNUSED);
    // Launch speed out of the tube, along the nose.
    init_trajectories();
    fire_torp(0, 1);
    // The launch speed is √(2 · 10000 · 2) = 200 m/s along −z, the same value get_torp_fire_v
    // gives later.
    EXPECT_NEAR(flt[0].torp_vxyz[9][2], -std::sqrt(2 * 10000 * 2.0f), 1e-3f);
    EXPECT_GE(flt[0].torp_P[9], -720.0f);
    EXPECT_LE(flt[0].torp_P[9], 720.0f);
    // A fatally hit ship launches nothing.
    flt[0].is_tweaked = 1;
    fire_torp(0, 1);
    // init_trajectories restored the 10 torpedoes, so 9 counts only the launch before the flag was
    // set.
    EXPECT_EQ(flt[0].torp_num, 9);
}

TEST_F(Weapons, LaserFollowsTheFireKey)
{
    flt[0].weapon_sel = 0;
    mnw.fire_key_is_down = 1;
    manage_ship_physics(0);
    EXPECT_EQ(flt[0].laser_is_firing[0], 1);
    mnw.fire_key_is_down = 0;
    manage_ship_physics(0);
    EXPECT_EQ(flt[0].laser_is_firing[0], 0);
    // Changing the selection while the beam burns switches it off.
    mnw.fire_key_is_down = 1;
    manage_ship_physics(0);
    flt[0].weapon_sel = 1;
    manage_ship_physics(0);
    // The key is still down here, so only the change of selection turns the beam off.
    EXPECT_EQ(flt[0].laser_is_firing[0], 0);
}

TEST_F(Weapons, TorpedoHomesOnAMovingTargetAndHurtsIt)
{
    park(1, 400, 150, -2500);
    flt[1].vx = -150, flt[1].vy = 40;
    flt[0].targ_type = 1, flt[0].targ_index = 1;
    fire_torp(0, 1);
    const float before = flt[1].integrity;
    float closest = 1e9f;
    for (int i = 0; i < 300 && flt[0].torp_mode[9] != TORP_SPENT; i++) {
        weapons_torpedoes(0);
        for (int s = 1; s < 2; s++) {
            // Only torpedoes are stepped here, so the target is moved by hand with its velocity
            // each frame.
            flt[s].x += flt[s].vx * mnw.prd_FM;
            flt[s].y += flt[s].vy * mnw.prd_FM;
        }
        closest = std::min(closest, flt[0].torp_dist[9]);
    }
    EXPECT_EQ(flt[0].torp_mode[9], TORP_SPENT);
    EXPECT_LT(closest, 100.0f);
    EXPECT_LT(flt[1].integrity, before - 20.0f);
    // The launcher's integrity still equals size_tot, its full integrity as set up here.
    EXPECT_EQ(flt[0].integrity, veh[0].size_tot); // 6 km away: the launcher is spared
}

TEST_F(Weapons, BlastEdgeIsStrictAndSparesNoLauncher)
{
    // A closing torpedo at the origin whose target lies ahead and which is
    // moving away from it: it detonates in this step without moving (its
    // 50 m/s are exactly cancelled by 200 m/s^2 over 0.25 s).
    mnw.prd_FM = 0.25f;
    // The hoop is object 0 and is the torpedo's target (object type 0, index 0), lying 10 km down
    // −z while the torpedo moves along +z.
    build_gate_targ(BUILD_HOOP, 0, 0, -10000, 0, 0, 0, 100);
    auto arm = [&]() {
        flt[0].torp_mode[5] = TORP_CLOSING;
        flt[0].torp_targ_type[5] = 0;
        flt[0].torp_targ_index[5] = 0;
        flt[0].torp_dur[5] = 4;
        flt[0].torp_xyz[5][0] = flt[0].torp_xyz[5][1] = flt[0].torp_xyz[5][2] = 0;
        flt[0].torp_vxyz[5][0] = flt[0].torp_vxyz[5][1] = 0;
        flt[0].torp_vxyz[5][2] = 50;
    };
    const int at_edge = reg.num_objs;
    // This target lies exactly 2000 m from the blast and the next one 1999 m, straddling the
    // strict edge.
    build_gate_targ(BUILD_TARGET, 0, 2000, 0, 0, 0, 0, 5);
    const int inside = reg.num_objs;
    build_gate_targ(BUILD_TARGET, 0, -1999, 0, 0, 0, 0, 5);

    park(0, 500, 0, 0);
    park(1, 2000, 0, 0);
    const float i0 = flt[0].integrity, i1 = flt[1].integrity;
    arm();
    weapons_torpedoes(0);
    ASSERT_EQ(flt[0].torp_mode[5], TORP_SPENT);
    EXPECT_FLOAT_EQ(flt[0].torp_xyz[5][2], 0.0f);
    EXPECT_EQ(flt[1].integrity, i1);                                  // exactly 2000 m
    // The launcher sits 500 m from the blast: 25 · (1 − (500/2000)²) = 25 · (1 − 0.0625) =
    // 23.4375.
    EXPECT_NEAR(i0 - flt[0].integrity, 25.0f * (1 - 0.0625f), 1e-4f); // the launcher itself
    EXPECT_EQ(obj[at_edge].type, OBJ_TARGET);
    EXPECT_EQ(obj[inside].type, OBJ_EMPTY);
    EXPECT_EQ(obj[0].type, OBJ_HOOP); // hoops are not destroyed

    // One metre inside the edge, the same blast now reaches ship 1.
    park(1, 1999, 0, 0);
    arm();
    weapons_torpedoes(0);
    EXPECT_LT(flt[1].integrity, i1);
}

TEST_F(Weapons, TorpedoDetonatesOnTouchingAnAsteroid)
{
    park(1, 0, 0, -5000);
    flt[0].targ_type = 1, flt[0].targ_index = 1;
    rock(0, 0, -300, 30);
    fire_torp(0, 1);
    for (int i = 0; i < 100 && flt[0].torp_mode[9] != TORP_SPENT; i++) weapons_torpedoes(0);
    EXPECT_EQ(flt[0].torp_mode[9], TORP_SPENT);
    // The bound sums to −300 + 30 + 1 − 4 − 30 = −303 m.
    EXPECT_GT(flt[0].torp_xyz[9][2], -300.0f + 30.0f + 1.0f - 200.0f * 0.02f - 30.0f);
    // The rock was the first object built, so it sits in slot 0.
    EXPECT_EQ(obj[0].type, OBJ_EMPTY); // blown up by its own blast
}

TEST_F(Weapons, DestructionWaitsForTheTwentyHertzTick)
{
    flt[1].integrity = 0;
    mnw.puff20 = 1;
    weapons_destruction(1);
    // Only integrity strictly below zero is fatal.
    EXPECT_EQ(flt[1].is_tweaked, 0); // exactly zero survives

    flt[1].integrity = -0.001f;
    mnw.puff20 = 0;
    // Without the puff20 tick, integrity below zero still leaves the ship unwrecked.
    manage_ship_physics(1);
    EXPECT_EQ(flt[1].is_tweaked, 0);
    mnw.puff20 = 1;
    manage_ship_physics(1);
    EXPECT_EQ(flt[1].is_tweaked, 1);
    EXPECT_EQ(blo[0].type, BLAST_SHIP_FATAL);

    // Out of play 5 s after the fatal hit, with a break-up explosion.
    const float t0 = flt[1].tweak_time;
    while (flt[1].in_play && mnw.totl_time < t0 + 10.0f) manage_ship_physics(1);
    EXPECT_EQ(flt[1].in_play, 0);
    EXPECT_GT(mnw.totl_time, t0 + 5.0f);
    // The ship leaves play in the first frame after the 5 s have passed, no more than one frame
    // late.
    EXPECT_LE(mnw.totl_time - mnw.prd_FM, t0 + 5.0f + 1e-4f);
    EXPECT_EQ(blo[1].type, BLAST_SHIP_BREAKUP);
}

TEST_F(Weapons, ExplosionsRingBufferAgesAndWraps)
{
    // After 101 starts the write index has wrapped back to 1, and slot 0 holds the 101st start (x
    // = 100).
    for (int i = 0; i < 101; i++) start_explosion(1 + i % 5, (float)i, 0, 0, 10, 0, 0);
    EXPECT_EQ(blast_index, 1);
    EXPECT_EQ(blo[0].xyz[0], 100.0f); // the oldest was overwritten
    mnw.prd_FM = 0.5f;
    manage_space();
    // Slot 1 started at x = 1 moving at 10 m/s, so after 0.5 s it is at 6.
    EXPECT_FLOAT_EQ(blo[1].xyz[0], 6.0f);
    EXPECT_FLOAT_EQ(blo[1].age, 0.5f);
    manage_space();
    manage_space(); // age 1.5: every short blast is over, the 5 s one goes on
    for (int b = 0; b < MAX_BLASTS; b++) {
        if (blo[b].type) {
            EXPECT_EQ(blo[b].type, BLAST_SHIP_FATAL);
        }
    }
    int left = 0;
    for (int b = 0; b < MAX_BLASTS; b++) left += blo[b].type != 0;
    // Types cycle 1 to 5, so one start in five has the long-lived type: 20 of the 100 that are
    // kept.
    EXPECT_EQ(left, 20);
}

TEST_F(Weapons, WeaponFiguresTable)
{
    float dx, dy, dz;
    veh[0].wpn_the[2] = 0, veh[0].wpn_psi[2] = 90;
    get_weapons_specs(0, 2, &dx, &dy, &dz, 10);
    // A heading of 90 with no pitch turns the length of 10 fully onto +x.
    EXPECT_NEAR(dx, 10, 1e-4f);
    EXPECT_NEAR(dz, 0, 1e-4f);
    EXPECT_FLOAT_EQ(get_torp_fire_v(0, 1), 200.0f);
    flt[0].vxyz_spa[2] = -100;
    // With vxyz_spa z at −100, the range is 300 · 5 + 2500 = 4000, which weapons_best_ranges later
    // reports.
    EXPECT_FLOAT_EQ(get_torp_range(0, 1), 300 * 5 + 2500.0f);
    EXPECT_FLOAT_EQ(get_laser_damage(0, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(get_laser_damage(0, 0, 500), 0.5f);
    // Laser damage falls linearly from 1 at the muzzle to 0 at the 1000 m range, and stays at 0
    // beyond it.
    EXPECT_FLOAT_EQ(get_laser_damage(0, 0, 2000), 0.0f);
    weapons_best_ranges(0);
    EXPECT_FLOAT_EQ(flt[0].best_lase_range, 1000.0f);
    EXPECT_FLOAT_EQ(flt[0].best_torp_range, 4000.0f);
}
