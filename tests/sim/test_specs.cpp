// Ship specifications: derived directions, sizes, inertias and fuel.
#include "sim_fixture.h"

using ShipSpecs = SimWorld;

TEST_F(ShipSpecs, EmptyDesignKeepsMinimumSizeAndFiniteInertia)
{
    update_ship_specs(0);
    // With nothing in the design, each size axis is held at its 0.01 m floor, and size_tot is the
    // length of that diagonal: 0.01 · √3 ≈ 0.01732.
    EXPECT_FLOAT_EQ(veh[0].size_x, 0.01f);
    EXPECT_FLOAT_EQ(veh[0].size_y, 0.01f);
    EXPECT_FLOAT_EQ(veh[0].size_z, 0.01f);
    EXPECT_NEAR(veh[0].size_tot, 0.01732f, 1e-5f);
    // No parts and no tanks: nothing to divide by, and still a usable answer.
    EXPECT_TRUE(std::isfinite(veh[0].Jxx_unitmass));
    EXPECT_TRUE(std::isfinite(veh[0].Jyy_unitmass));
    EXPECT_TRUE(std::isfinite(veh[0].Jzz_unitmass));
    // The expected value 0.5 · 2 · 0.0001 is half of twice the squared 0.01 m floor. That is a
    // small positive inertia, not the result of dividing by zero mass.
    EXPECT_NEAR(veh[0].Jxx_unitmass, 0.5f * 2 * 0.0001f, 1e-7f);
}

TEST_F(ShipSpecs, PartOfUnitSphereAreaGivesUnitRadius)
{
    veh[0].prt_type[0] = 6; // semi sphere: 2 pi rad^2 = 4 pi with rad = sqrt 2
    veh[0].prt_rad[0] = std::sqrt(2.0f);
    veh[0].empty_mass_max = 100;
    update_ship_specs(0);
    // Each size comes out as the radius of a sphere with the part's area: the 4π of this part
    // gives 1 m on every axis.
    EXPECT_NEAR(veh[0].size_x, 1.0f, 1e-5f);
    EXPECT_NEAR(veh[0].size_y, 1.0f, 1e-5f);
    EXPECT_NEAR(veh[0].size_z, 1.0f, 1e-5f);
    // No tanks: structure only, area term r^2 = 1 plus edge term 2.
    EXPECT_NEAR(veh[0].Jxx_unitmass, 0.5f * (1 + 2), 1e-4f);
}

TEST_F(ShipSpecs, InertiaMixesStructureAndFuelByFuelShare)
{
    veh_struct& v = veh[0];
    v.prt_type[0] = 6;
    v.prt_rad[0] = std::sqrt(2.0f);
    v.fuel_type[0] = 1;
    v.fuel_mass_max[0] = 100;
    v.fuel_xyz[0][2] = 3;
    v.fuel_rad[0] = 1;
    v.empty_mass_max = 300;
    update_ship_specs(0);
    // The fuel share is tank mass over total mass: 100 / (300 + 100) = 0.25.
    const float fr = 0.25f;
    // The structure term is the 3 · 0.5 of the previous test. The tank sits 3 m out on z with
    // radius 1, so about x it adds 3² + 1 and about z only 0 + 1.
    EXPECT_NEAR(v.Jxx_unitmass, (1 - fr) * 3 * 0.5f + fr * (9 + 1), 1e-4f);
    EXPECT_NEAR(v.Jzz_unitmass, (1 - fr) * 3 * 0.5f + fr * (0 + 1), 1e-4f);
}

TEST_F(ShipSpecs, EngineDirectionsTable)
{
    const struct {
        int dir;
        float x, y, z;
    } cases[] = {{0, 1, 1, 1},   {3, -1, -1, 1}, {7, -1, -1, -1}, {8, 0, 1, 0},   {10, -1, 0, 0},
                 {11, 1, 0, 0},  {12, 0, 0, -1}, {13, 0, 0, 1},   {14, 0, 0, -1}, {15, 0, 0, 1}};
    for (const auto& c : cases) {
        // Engine slot 5 is rewritten and the specs rebuilt for every row, so each row checks one
        // direction code on its own.
        veh[0].engn_dir[5] = c.dir;
        update_ship_specs(0);
        EXPECT_EQ(veh[0].engn_diruse[5][0], c.x) << c.dir;
        EXPECT_EQ(veh[0].engn_diruse[5][1], c.y) << c.dir;
        EXPECT_EQ(veh[0].engn_diruse[5][2], c.z) << c.dir;
    }
}

TEST_F(ShipSpecs, OutOfRangeCodesAreFatal)
{
    const struct {
        int which;
        const char* text;
    } cases[] = {{0, "Out of bounds engine type!"}, {1, "Out of bounds fuel type!"}, {2, "Out of bounds engine dir!"}};
    for (const auto& c : cases) {
        // The design is zeroed before every case, so only this case's bad code is present to raise
        // the alert.
        std::memset(&veh[0], 0, sizeof veh[0]);
        if (c.which == 0) veh[0].engn_type[19] = 13;
        if (c.which == 1) veh[0].fuel_type[9] = -1;
        // Code 16 is one past the highest direction code in the table of the previous test.
        if (c.which == 2) veh[0].engn_dir[0] = 16;
        try {
            update_ship_specs(0);
            ADD_FAILURE() << "no fatal alert for " << c.text;
        } catch (const fatal_alert& a) {
            // The first line of the alert carries the message that names the out-of-range field.
            EXPECT_EQ(a.l1, c.text);
        }
    }
}

TEST_F(ShipSpecs, FuelCountsOnlyTanksWithAType)
{
    veh[0].fuel_type[0] = 2;
    veh[0].fuel_mass_now[0] = 40;
    veh[0].fuel_type[1] = 0;
    veh[0].fuel_mass_now[1] = 1000;
    veh[0].fuel_type[9] = 12;
    veh[0].fuel_mass_now[9] = 2;
    // Tank 1 has type 0, so its 1000 is ignored, and only tanks 0 and 9 are summed: 40 + 2 = 42.
    EXPECT_FLOAT_EQ(get_fuel(0), 42.0f);
}

TEST_F(ShipSpecs, ZeroMassDesignGivesFiniteInertia)
{
    // Tanks whose mass cancels the empty mass: the fuel share divides by zero.
    veh[0].prt_type[0] = 4;
    veh[0].prt_rad[0] = 1;
    veh[0].prt_len[0] = 2;
    veh[0].fuel_type[0] = 1;
    veh[0].fuel_mass_max[0] = 50;
    // The empty mass of −50 plus the 50 of fuel makes a total mass of exactly zero.
    veh[0].empty_mass_max = -50;
    update_ship_specs(0);
    EXPECT_TRUE(std::isfinite(veh[0].Jxx_unitmass));
    EXPECT_TRUE(std::isfinite(veh[0].Jyy_unitmass));
    EXPECT_TRUE(std::isfinite(veh[0].Jzz_unitmass));
}
