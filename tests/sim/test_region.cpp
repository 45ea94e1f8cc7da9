// Region generation: random source, object builders, recipes, start reset.
#include "sim_fixture.h"

#include "region/field_grid.h"

#include <algorithm>

using Region = SimWorld;

// Across 400000 draws sim_rand must reach both 0 and 32767, and flt_rand and int_rand must keep to
// their bounds with both ends included. Reseeding with 77 must give the same first draw again.
// After init_randrat, flt_seedrand(10, 20, 12345) must equal 10 plus the span 10 times
// randrat[2345].
TEST_F(Region, RandomSourceSpansFifteenBits)
{
    int lo = 99999, hi = -1;
    for (int i = 0; i < 400000; i++) {
        const int n = sim_rand();
        lo = std::min(lo, n);
        hi = std::max(hi, n);
    }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 32767);
    for (int i = 0; i < 10000; i++) {
        const float f = flt_rand(-2, 3);
        ASSERT_TRUE(f >= -2 && f <= 3);
        const int k = int_rand(4, 6);
        ASSERT_TRUE(k >= 4 && k <= 6);
    }
    // Seeding repeats the sequence.
    sim_srand(77);
    const int a = sim_rand();
    sim_srand(77);
    EXPECT_EQ(sim_rand(), a);
    init_randrat();
    EXPECT_FLOAT_EQ(flt_seedrand(10, 20, 12345), 10 + 10 * randrat[2345]);
}

TEST_F(Region, FalloutPushesOutOfTheBox)
{
    // Values strictly inside (-750, 750) go to the edge on their own side: 0.2 gives 750, -0.2
    // gives -750, and 0 gives 750. Values on or past an edge, such as 750, 800 and -751, come back
    // unchanged.
    const float cases[][2] = {{0.2f, 750}, {-0.2f, -750}, {800, 800}, {-751, -751}, {750, 750}, {0, 750}};
    for (const auto& c : cases) EXPECT_EQ(fallout(c[0], -750, 750), c[1]) << c[0];
}

TEST_F(Region, BuildersRefuseBadRequests)
{
    const struct {
        int which;
        const char* text;
    } cases[] = {{0, "Too small an object!"},
                 {1, "Too small an object!"},
                 {2, "Too small an object!"},
                 {3, "Bad build_asteroid type!"}};
    // Each call must throw fatal_alert carrying the listed first line, so ADD_FAILURE runs only
    // when a builder accepts the request. A hoop of radius 0.99, a rock of 0.5 and a planet of 0
    // count as too small, and a hoop kind passed to build_asteroid is a bad type.
    for (const auto& c : cases) {
        try {
            if (c.which == 0) build_gate_targ(BUILD_HOOP, 0, 0, 0, 0, 0, 0, 0.99f);
            if (c.which == 1) build_asteroid(BUILD_ASTEROID, 0, 0, 0, 0, 0, 0, 0.5f);
            if (c.which == 2) build_planet(0, 0, 0, 0.0f);
            if (c.which == 3) build_asteroid(BUILD_HOOP, 0, 0, 0, 0, 0, 0, 10);
            ADD_FAILURE() << c.which;
        } catch (const fatal_alert& a) {
            EXPECT_EQ(a.l1, c.text);
        }
    }
    // A refused request leaves nothing behind in the object table.
    EXPECT_EQ(reg.num_objs, 0);
}

TEST_F(Region, FullTableGatesAreFatalRocksReuseSlotZero)
{
    // MAX_OBJS - 2 gates leave a count of 9998, so exactly two slots remain, which is what one
    // rock takes.
    for (int g = 0; g < MAX_OBJS - 2; g++) build_gate_targ(BUILD_HOOP, 0, 0, (float)g, 0, 0, 0, 1);
    EXPECT_EQ(reg.num_objs, 9998);
    build_asteroid(BUILD_ASTEROID, 5, 6, 7, 0, 0, 0, 10);
    // The rock brings the count to MAX_OBJS, yet its data is expected in slot 0, at x = 5.
    EXPECT_EQ(reg.num_objs, MAX_OBJS);
    EXPECT_EQ(obj[0].type, OBJ_ASTEROID);
    EXPECT_EQ(obj[0].xyz[0], 5.0f);
    clear_space_region();
    // After a clear, MAX_OBJS - 1 gates still fit, and the next gate must throw.
    for (int g = 0; g < MAX_OBJS - 1; g++) build_gate_targ(BUILD_HOOP, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_THROW(build_gate_targ(BUILD_HOOP, 0, 0, 0, 0, 0, 0, 1), fatal_alert);
}

TEST_F(Region, AsteroidMeshDensityAndSeam)
{
    const struct {
        float radius, detail;
        int s_max, r_max;
    } cases[] = {{10, 1, 1, 3}, {500, 1, 9, 29}, {500, 0.5f, 5, 15}, {200, 2, 8, 26}};
    // Each case gives radius and detail and expects the mesh size. For example, radius 500 gives 9
    // by 29 at detail 1 and 5 by 15 at detail 0.5, while radius 10 gives 1 by 3.
    for (const auto& c : cases) {
        set.rat_detail = c.detail;
        const int g = reg.num_objs;
        build_asteroid(BUILD_ASTEROID, 0, 0, 0, 0, 0, 0, c.radius);
        const obj_struct& o = obj[g];
        const obj_mesh_struct& m = obj_mesh[g];
        EXPECT_EQ(m.ast_s_max, c.s_max) << c.radius;
        EXPECT_EQ(m.ast_r_max, c.r_max) << c.radius;
        // Every rock takes two table slots.
        EXPECT_EQ(reg.num_objs, g + 2);
        // The seam: the last column of each ring must repeat column 0 exactly, so the mesh closes.
        for (int s = 0; s <= m.ast_s_max; s++)
            for (int k = 0; k < 3; k++) EXPECT_EQ(m.ast_cyl_geo[s][m.ast_r_max][k], m.ast_cyl_geo[s][0][k]);
        for (int s = 0; s <= m.ast_s_max; s++)
            for (int r = 0; r <= m.ast_r_max; r++)
                EXPECT_NEAR(pythag(m.ast_cyl_nrm[s][r][0], m.ast_cyl_nrm[s][r][1], m.ast_cyl_nrm[s][r][2]), 1.0f,
                            1e-4f);
        // Each half-extent of the rock must lie between 0.5 and 1.5 times its radius.
        for (int k = 0; k < 3; k++) {
            EXPECT_GE(o.dxyz[k], 0.5f * c.radius - 1e-3f);
            EXPECT_LE(o.dxyz[k], 1.5f * c.radius + 1e-3f);
        }
        EXPECT_EQ(m.ast_end_geo[1][2], o.dxyz[2]);
    }
    // Size setting scales rocks and comets, a field member draws its own.
    set.rat_size = 2;
    build_asteroid(BUILD_COMET, 0, 0, 0, 0, 0, 0, 30);
    // With the size setting at 2, a comet asked for with radius 30 gets radius 60.
    EXPECT_EQ(obj[reg.num_objs - 2].radius, 60.0f);
    EXPECT_EQ(obj[reg.num_objs - 2].type, OBJ_COMET);
    build_asteroid(BUILD_FIELD, 0, 0, 0, 0, 0, 0, 1000);
    // A field member ignores the 1000 passed in and stays at or under 200, even with the size
    // setting at 2.
    EXPECT_LE(obj[reg.num_objs - 2].radius, 200.0f);
    EXPECT_EQ(obj[reg.num_objs - 2].type, OBJ_ASTEROID);
}

TEST_F(Region, PlanetMesh)
{
    // A hoop in slot 0 puts the planet in slot 1, and the count of 3 shows the planet also takes
    // two slots.
    build_gate_targ(BUILD_HOOP, 0, 0, 0, 0, 0, 0, 1);
    build_planet(1, 2, 3, 1000);
    EXPECT_EQ(reg.planet_here, 1);
    EXPECT_EQ(reg.planet_ind, 1);
    EXPECT_EQ(reg.num_objs, 3);
    EXPECT_EQ(obj[1].type, OBJ_PLANET);
    // The normal grid is indexed by [0..360][0..180]. Entry [0][180] points along +y and entry
    // [0][90] along -z.
    EXPECT_NEAR(reg.planet_nrm[0][180][1], 1.0f, 1e-6f); // north pole
    EXPECT_NEAR(reg.planet_nrm[0][90][2], -1.0f, 1e-6f); // heading 0 on the equator
    // Every second grid point is checked: the normal must be a unit vector, and the x of the
    // surface point must be the radius times the normal's x.
    for (int i = 0; i <= 360; i += 2)
        for (int j = 0; j <= 180; j += 2) {
            const float* n = reg.planet_nrm[i][j];
            ASSERT_NEAR(pythag(n[0], n[1], n[2]), 1.0f, 1e-5f);
            ASSERT_NEAR(reg.planet_xyz[i][j][0], 1000 * n[0], 1e-2f);
        }
}

namespace {
int hoops(int from = 0)
{
    int n = 0;
    // Counts hoop objects from index from to the end of the table.
    for (int g = from; g < reg.num_objs; g++) n += obj[g].type == OBJ_HOOP;
    return n;
}
int planets()
{
    int n = 0;
    for (int g = 0; g < reg.num_objs; g++) n += obj[g].type == OBJ_PLANET;
    return n;
}
} // namespace

TEST_F(Region, RecipeInvariants)
{
    // Each of six seeds runs every recipe, so the checks hold for more than one draw.
    for (unsigned seed = 1; seed <= 6; seed++) {
        sim_srand(seed);
        // Comet chase: a comet in slot 0, a hoop last with z in [0, 1000), the sun at heading 180
        // and no planet.
        rand_space_region(REG_COMET_CHASE);
        ASSERT_EQ(obj[0].type, OBJ_COMET);
        const obj_struct& last = obj[reg.num_objs - 1];
        EXPECT_EQ(last.type, OBJ_HOOP);
        EXPECT_GE(last.xyz[2], 0.0f);
        EXPECT_LT(last.xyz[2], 1000.0f);
        EXPECT_EQ(reg.lit_psi, 180.0f);
        EXPECT_EQ(reg.planet_here, 0);

        for (int recipe : {REG_TARGET_COURSE, REG_LONG_COURSE}) {
            rand_space_region(recipe);
            EXPECT_EQ(obj[0].type, OBJ_TARGET);
            EXPECT_EQ(obj[0].radius, 20.0f);
            EXPECT_EQ(reg.planet_here, 0);
            EXPECT_EQ(reg.lit_psi, 45.0f);
        }
        // Gates 26 onwards of the long course lie on one straight line.
        rand_space_region(REG_LONG_COURSE);
        const obj_struct &a = obj[26], &b = obj[27], &c = obj[reg.num_objs - 5];
        const float u[3] = {b.xyz[0] - a.xyz[0], b.xyz[1] - a.xyz[1], b.xyz[2] - a.xyz[2]};
        const float w[3] = {c.xyz[0] - a.xyz[0], c.xyz[1] - a.xyz[1], c.xyz[2] - a.xyz[2]};
        // The cross product's length divided by the product of the two lengths is the sine of the
        // angle between the gate lines, and it must stay under 1e-3.
        const float cr = pythag(u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]);
        EXPECT_LT(cr / (pythag(u[0], u[1], u[2]) * pythag(w[0], w[1], w[2])), 1e-3f);
        // Its first rock sits in the band round the start.
        const obj_struct& r0 = obj[reg.num_objs - 4];
        EXPECT_EQ(r0.type, OBJ_ASTEROID);
        for (int k = 0; k < 3; k++) EXPECT_GE(std::fabs(r0.xyz[k]), 750.0f);
        EXPECT_LE(r0.xyz[2], -750.0f);

        rand_space_region(REG_RINGED_ROCK);
        EXPECT_EQ(obj[0].type, OBJ_ASTEROID);
        EXPECT_GE(hoops(), 50);

        // Planet orbit: exactly one planet and at least 3600 hoops, still under MAX_OBJS.
        rand_space_region(REG_PLANET_ORBIT);
        EXPECT_EQ(reg.planet_here, 1);
        EXPECT_EQ(planets(), 1);
        EXPECT_GE(hoops(), 3600);
        EXPECT_LT(reg.num_objs, MAX_OBJS);
    }
    // An unknown recipe leaves an empty table and the light at 45 and -45.
    rand_space_region(999);
    EXPECT_EQ(reg.num_objs, 0);
    EXPECT_EQ(reg.lit_psi, 45.0f);
    EXPECT_EQ(reg.lit_the, -45.0f);
}

TEST_F(Region, RockRecipesAlwaysCompleteAtTheHighestNumberSetting)
{
    // With many seeds the drawn ratio asks for more rocks than the table
    // holds (two slots each); the recipe's own hoops must still find room.
    set.rat_number = 2;
    for (int recipe : {REG_ASTEROID_COURSE, REG_RINGED_ROCK}) {
        int full_tables = 0;
        // Multiplying by 7919 spreads the twelve seeds over far-apart sequences.
        for (unsigned seed = 1; seed <= 12; seed++) {
            sim_srand(seed * 7919);
            ASSERT_NO_THROW(rand_space_region(recipe)) << recipe << " seed " << seed;
            EXPECT_LT(reg.num_objs, MAX_OBJS);
            int rocks = 0;
            for (int g = 0; g < reg.num_objs; g++) rocks += obj[g].type == OBJ_ASTEROID;
            const int h = hoops();
            EXPECT_GE(h, recipe == REG_ASTEROID_COURSE ? 38 : 50);
            EXPECT_EQ(obj[reg.num_objs - 1].type, OBJ_HOOP);
            // Rocks cost two slots each, so a table counts as full when rocks * 2 + hoops reaches
            // MAX_OBJS - 2. At least one seed must get there, or the limit goes untested.
            if (rocks * 2 + h >= MAX_OBJS - 2) full_tables++;
        }
        EXPECT_GT(full_tables, 0) << recipe;
    }
    EXPECT_TRUE(alerts_seen().empty());
}

TEST_F(Region, FieldMembersKeepTheirDistanceAndGridChangesNothing)
{
    // The same seed is run with the grid off and then on. Positions and radii must match bit for
    // bit, so the grid only speeds up the search and never changes where a member lands.
    set.rat_number = 0.5f;
    g_field_grid_enabled = false;
    sim_srand(4242);
    rand_space_region(REG_ASTEROID_COURSE);
    const int n_plain = reg.num_objs;
    std::vector<float> plain;
    for (int g = 0; g < n_plain; g++)
        plain.insert(plain.end(), {obj[g].xyz[0], obj[g].xyz[1], obj[g].xyz[2], obj[g].radius});

    g_field_grid_enabled = true;
    sim_srand(4242);
    rand_space_region(REG_ASTEROID_COURSE);
    ASSERT_EQ(reg.num_objs, n_plain);
    for (int g = 0; g < n_plain; g++) {
        ASSERT_EQ(obj[g].xyz[0], plain[4 * g + 0]) << g;
        ASSERT_EQ(obj[g].xyz[1], plain[4 * g + 1]) << g;
        ASSERT_EQ(obj[g].xyz[2], plain[4 * g + 2]) << g;
        ASSERT_EQ(obj[g].radius, plain[4 * g + 3]) << g;
    }
    // Each member stands clear of every member placed before it.
    int members = 0;
    for (int g = 0; g < reg.num_objs; g++) {
        if (obj[g].type != OBJ_ASTEROID) continue;
        members++;
        for (int k = 0; k < g; k++) {
            if (obj[k].type != OBJ_ASTEROID) continue;
            // Two rocks crowd each other when their centres are closer than 1.1 times the sum of
            // their radii on all three axes at once, which is a box test, not a sphere test.
            const float lim = 1.1f * (obj[k].radius + obj[g].radius);
            const bool crowded = std::fabs(obj[g].xyz[0] - obj[k].xyz[0]) < lim &&
                                 std::fabs(obj[g].xyz[1] - obj[k].xyz[1]) < lim &&
                                 std::fabs(obj[g].xyz[2] - obj[k].xyz[2]) < lim;
            ASSERT_FALSE(crowded) << g << " " << k;
        }
    }
    // More than 100 members are required, so the spacing check is not met trivially.
    EXPECT_GT(members, 100);
}

TEST_F(Region, FieldAvoidsObjectsOfALoadedRegionToo)
{
    // A region file may put a field beside big objects and after a clear that
    // left an older, longer table behind; the grid must see the new table.
    for (int g = 0; g < 300; g++) build_gate_targ(BUILD_HOOP, 5000, 0, (float)g, 0, 0, 0, 1);
    clear_space_region();
    build_asteroid(BUILD_ASTEROID, 0, 0, 0, 0, 0, 0, 400);
    // A rock of radius 400 takes slots 0 and 1, then 200 hoops of radius 100 are placed every 30 m
    // along x from -3000, so the field has big objects to avoid.
    for (int g = 0; g < 200; g++) build_gate_targ(BUILD_HOOP, (float)(g * 30 - 3000), 0, 0, 0, 0, 0, 100);
    for (int g = 0; g < 300; g++) build_asteroid(BUILD_FIELD, 0, 0, 0, 0, 0, 0, 1000);
    for (int g = 0; g < reg.num_objs; g++) {
        // Skipping indices below 202 leaves only field members, and each is checked against every
        // non-empty object before it, hoops and the big rock included.
        if (obj[g].type != OBJ_ASTEROID || g < 2 + 200) continue;
        for (int k = 0; k < g; k++) {
            if (obj[k].type == OBJ_EMPTY) continue;
            const float lim = 1.1f * (obj[k].radius + obj[g].radius);
            ASSERT_FALSE(std::fabs(obj[g].xyz[0] - obj[k].xyz[0]) < lim &&
                         std::fabs(obj[g].xyz[1] - obj[k].xyz[1]) < lim &&
                         std::fabs(obj[g].xyz[2] - obj[k].xyz[2]) < lim)
                << g << " " << k;
        }
    }
}

TEST_F(Region, APackedFieldStopsWalkingWithinItsBudget)
{
    // A one-metre walk for thousands of members: every spot near the centre
    // is taken long before the field is done. The load must end, and after
    // the budget is spent each member still lands somewhere.
    set.rat_number = 1;
    // Each member takes two slots, so 3000 members give 6000 entries.
    for (int g = 0; g < 3000; g++) build_asteroid(BUILD_FIELD, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(reg.num_objs, 6000);
    // The walk must stop within four million steps plus eight per member, and more than 200000
    // steps shows the budget was really pressed.
    EXPECT_LE(field_steps_taken(), 4000000L + 3000L * 8);
    EXPECT_GT(field_steps_taken(), 200000L);
    // Even slots hold the rocks, and each must still have a finite place after the budget runs
    // out.
    for (int g = 0; g < reg.num_objs; g += 2) {
        ASSERT_EQ(obj[g].type, OBJ_ASTEROID) << g;
        ASSERT_TRUE(std::isfinite(obj[g].xyz[0]) && std::isfinite(obj[g].xyz[2])) << g;
    }
}

TEST_F(Region, StartResetPlacesShipsAndFillsThem)
{
    // The hook is a lambda with no capture, so its counter lives in a static.
    static int resets = 0;
    hooks.start_reset_done = [] { resets++; };
    make_full_ship(0);
    make_full_ship(1);
    // Every field set here is something init_trajectories is expected to overwrite or reset.
    veh[0].torp_num = 12;
    veh[0].payload_mass_max = 33;
    flt[0].x = 99, flt[0].vz = 5, flt[0].is_tweaked = 1, flt[0].in_play = 0;
    flt[0].sys_failed[30] = 1;
    flt[0].torp_mode[3] = TORP_SPENT;
    veh[0].fuel_mass_now[0] = 1;
    blo[7].type = 3;
    mnw.miss_time = 50;

    // One ship: no scatter draw at all.
    sim_srand(5);
    init_trajectories();
    const int next = sim_rand();
    sim_srand(5);
    sim_rand();
    EXPECT_EQ(flt[0].x, 0.0f);
    EXPECT_EQ(flt[0].vz, 0.0f);
    EXPECT_EQ(flt[0].in_play, 1);
    EXPECT_EQ(flt[0].is_tweaked, 0);
    EXPECT_EQ(flt[0].stab_aug_on, 1);
    EXPECT_EQ(flt[0].sys_failed[30], 0);
    EXPECT_EQ(flt[0].torp_mode[3], TORP_UNUSED);
    EXPECT_EQ(flt[0].torp_num, 12);
    EXPECT_EQ(veh[0].fuel_mass_now[0], veh[0].fuel_mass_max[0]);
    EXPECT_EQ(veh[0].payload_mass_now, 33.0f);
    // Starting integrity is the design's size_tot, and q[0] = 1 is the identity rotation.
    EXPECT_EQ(flt[0].integrity, veh[0].size_tot);
    EXPECT_EQ(flt[0].q[0], 1.0f);
    EXPECT_EQ(blo[7].type, 0);
    EXPECT_EQ(mnw.miss_time, 0.0f);
    EXPECT_EQ(mnw.first_miss_cycle, 1);
    EXPECT_EQ(resets, 1);
    // Reseeding with 5 and starting again must leave the stream at the same next draw, so each
    // start uses the same number of draws.
    sim_srand(5);
    init_trajectories();
    EXPECT_EQ(sim_rand(), next);

    set.num_ships = 2;
    set.ship_scatter = 500;
    init_trajectories();
    // With two ships and scatter 500, ship 0 stays at the origin. Ship 1 lands within 500 on x and
    // z, but not at the origin.
    EXPECT_EQ(flt[0].x, 0.0f);
    EXPECT_LE(std::fabs(flt[1].x), 500.0f);
    EXPECT_LE(std::fabs(flt[1].z), 500.0f);
    EXPECT_GT(pythag(flt[1].x, flt[1].y, flt[1].z), 0.0f);
}

TEST_F(Region, StarFieldFillsTheSky)
{
    // Every star coordinate must lie within ±1e7, and the extremes must pass 9.9e6 on both sides,
    // so the sky is filled out to its bounds.
    init_star_field();
    float lo = 0, hi = 0;
    for (int i = 0; i < MAX_STARS; i++)
        for (int k = 0; k < 3; k++) {
            lo = std::min(lo, reg.star_xyz[i][k]);
            hi = std::max(hi, reg.star_xyz[i][k]);
        }
    EXPECT_GE(lo, -1e7f);
    EXPECT_LE(hi, 1e7f);
    EXPECT_LT(lo, -9.9e6f);
    EXPECT_GT(hi, 9.9e6f);
}
