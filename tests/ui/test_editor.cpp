// test_editor.cpp -- the ship editor driven frame by frame with synthetic clicks: type choices, direction
// limits, units, masses, parts, the full part table, undo
#include "ui_fixture.h"

#include "core/hl_types.h"
#include "app/space_main.h"
#include "app/hl_event.h"
#include "sim/trajectory.h"
#include "ui/win_spa.h"
#include "tests/fixtures/clean_world.h"

#include <cmath>
#include <vector>

using namespace uitest;

namespace {

constexpr float WIN_DX = 1000.0f, WIN_DY = 750.0f;

// Logical position of a digit cell's upper half (adds) of the number field at (x, y).
float cell_x(float x, int k) { return x + 10.0f * k + 5.0f; }
float upper(float y) { return y + 10.0f; }

class Editor : public WidgetTest {
protected:
    void SetUp() override
    {
        clean_world();
        WidgetTest::SetUp();
        set.entry_field = 0;
        set.edit_xyz[2] = 100.0f;
        con.g = 9.80665f;
        mnw.top_win = WIN_EDITOR;
        mnw.win_dx = WIN_DX;
        mnw.win_dy = WIN_DY;
        mnw.text[0][0] = 0;
        ren.zoom_act = 1.0f;
        ui_context_reset();
        spa::undo_clear();
        veh[0].empty_mass_max = 1000.0f;
        veh[0].eng_PQR_rat = 1.0f;
    }

    // One frame with the mouse at (x, y) going down, then one with it up.
    void click_frame(float x, float y)
    {
        click_at(x, y);
        manage_spa();
        release();
    }
    void frame() { manage_spa(); }

    // The pop-up list at (x, y) reports item `item` as chosen this frame.
    void choose(float x, float y, int item)
    {
        ui_ctx.select_popup_code = (int)(1024.0f * y + x);
        ui_ctx.popup_menu_select = item;
        frame();
    }
};

float row(int r) { return WIN_DY - 83.0f - 50.0f * r; }

// --- type choices -------------------------------------------------------------

TEST_F(Editor, ChoosingATypeSetsTheEngineISPOrTheTankDensity)
{
    struct kind {
        int type;
        float ISP, density;
    } kinds[] = {
        {1, 269, 1350},   {2, 455, 359.6f},  {3, 900, 70},      {4, 2000, 1000},
        {5, 5000, 70},    {6, 40000, 19050}, {7, 600, 1000},    {8, 1200, 682.1f},
        {9, 5000, 8370},  {10, 8000, 8370},  {11, 13000, 7310}, {12, 30000, 70},
    };
    for (const kind& k : kinds) {
        ui_ctx.edit_tab = spa::TAB_THRUSTERS;
        veh[0].engn_ISP[2] = 1.0f;
        choose(140, row(2), k.type);
        EXPECT_EQ(veh[0].engn_type[2], k.type);
        EXPECT_FLOAT_EQ(veh[0].engn_ISP[2], k.ISP) << "thruster, type " << k.type;
        EXPECT_EQ(ui_ctx.engn_en, k.type);

        ui_ctx.edit_tab = spa::TAB_ENGINES;
        choose(140, row(0), k.type);   // engine slot 10
        EXPECT_FLOAT_EQ(veh[0].engn_ISP[10], k.ISP) << "engine, type " << k.type;

        ui_ctx.edit_tab = spa::TAB_TANKS;
        veh[0].fuel_density[4] = 1.0f;
        choose(140, row(4), k.type);
        EXPECT_EQ(veh[0].fuel_type[4], k.type);
        EXPECT_FLOAT_EQ(veh[0].fuel_density[4], k.density) << "tank, type " << k.type;
    }
    // "none" keeps the old values and shows no description.
    ui_ctx.edit_tab = spa::TAB_THRUSTERS;
    choose(140, row(2), 0);
    EXPECT_EQ(veh[0].engn_type[2], 0);
    EXPECT_FLOAT_EQ(veh[0].engn_ISP[2], 30000.0f);
    EXPECT_EQ(ui_ctx.engn_en, 0);
}

// --- directions -----------------------------------------------------------------

TEST_F(Editor, EachTabKeepsItsEnginesToItsDirections)
{
    struct c {
        int tab, slot, dir, expect;
    } cases[] = {
        {spa::TAB_THRUSTERS, 0, 15, 13}, {spa::TAB_THRUSTERS, 3, 14, 13}, {spa::TAB_THRUSTERS, 9, 7, 7},
        {spa::TAB_THRUSTERS, 5, 0, 0},   {spa::TAB_ENGINES, 10, 3, 14},   {spa::TAB_ENGINES, 19, 0, 14},
        {spa::TAB_ENGINES, 12, 15, 15},  {spa::TAB_ENGINES, 15, 14, 14},
    };
    for (const c& k : cases) {
        veh[0].engn_type[k.slot] = 2;
        veh[0].engn_dir[k.slot] = k.dir;
        ui_ctx.edit_tab = k.tab;
        frame();
        EXPECT_EQ(veh[0].engn_dir[k.slot], k.expect) << "tab " << k.tab << " slot " << k.slot;
    }
    // A tab never touches the other tab's slots.
    veh[0].engn_dir[11] = 2;
    ui_ctx.edit_tab = spa::TAB_THRUSTERS;
    frame();
    EXPECT_EQ(veh[0].engn_dir[11], 2);
}

// --- units ----------------------------------------------------------------------

TEST_F(Editor, BigShipsSwitchToMegagramsAndKilonewtons)
{
    struct c {
        float thrust;
        int type;
        float mass;
        int units;
    } cases[] = {
        {998999936.0f, 2, 1000, 0},   // just below the switch
        {999000000.0f, 2, 1000, 1},   // at it
        {2.0e9f, 0, 1000, 0},         // an empty slot's thrust does not count
        {1000.0f, 2, 999000000.0f, 1},  // a heavy ship
        {1000.0f, 2, 2.0e9f, 1},
    };
    for (const c& k : cases) {
        veh[0].engn_type[12] = k.type;
        veh[0].engn_thrust[12] = k.thrust;
        veh[0].total_mass_max = k.mass;
        EXPECT_EQ(spa::entry_units_for(veh[0]), k.units) << k.thrust << " N, " << k.mass << " kg";
    }
}

TEST_F(Editor, ValuesTypedInBigUnitsAreStoredTimesAThousand)
{
    // A 2,000,000 t ship: the Engines tab shows kN, the Mass tab Mg.
    veh[0].empty_mass_max = 2.0e9f;
    veh[0].engn_type[10] = 2;
    veh[0].engn_dir[10] = 14;
    veh[0].engn_ISP[10] = 455.0f;
    veh[0].engn_thrust[10] = 5.0e6f;
    ui_ctx.edit_tab = spa::TAB_ENGINES;
    frame();
    EXPECT_EQ(set.entry_units, 1);
    EXPECT_FLOAT_EQ(veh[0].engn_thrust[10], 5.0e6f);   // showing it in kN changes nothing
    click_frame(cell_x(400, 9), upper(row(0)));          // the last thrust digit: +1 kN
    EXPECT_FLOAT_EQ(veh[0].engn_thrust[10], 5.001e6f);

    ui_ctx.edit_tab = spa::TAB_MASS;
    frame();
    click_frame(cell_x(120, 9), upper(465));   // the last empty-mass digit: +1 Mg
    EXPECT_FLOAT_EQ(veh[0].empty_mass_max, 2.000001e9f);
    EXPECT_EQ(set.entry_units, 1);

    // A small ship works in N and kg, one for one.
    veh[0].empty_mass_max = 1000.0f;
    veh[0].engn_thrust[10] = 5000.0f;
    frame();
    EXPECT_EQ(set.entry_units, 0);
    click_frame(cell_x(120, 9), upper(465));
    EXPECT_FLOAT_EQ(veh[0].empty_mass_max, 1001.0f);
}

// --- masses ---------------------------------------------------------------------

TEST_F(Editor, TanksAreCylindersWithHalfSpheresAtBothEnds)
{
    const double pi = 3.14159265358979;
    struct c {
        float density, len, rad;
        double mass;
    } cases[] = {
        {1000, 2, 1, 1000 * (pi * 2 + 4.0 / 3.0 * pi)},
        {70, 0, 3, 70 * 4.0 / 3.0 * pi * 27},   // no straight part: a sphere
        {359.6f, 10, 0, 0},
    };
    for (const c& k : cases) EXPECT_NEAR(spa::tank_mass(k.density, k.len, k.rad), k.mass, k.mass * 1e-6 + 1e-3);
}

TEST_F(Editor, MassFiguresOfADesign)
{
    veh_struct& v = veh[0];
    v.empty_mass_max = 8000.0f;
    v.payload_mass_max = 2000.0f;
    v.fuel_type[0] = 2;
    v.fuel_density[0] = 1000.0f;
    v.fuel_len[0] = 2.0f;
    v.fuel_rad[0] = 1.0f;
    v.fuel_type[3] = 0;   // an empty tank slot with stale numbers counts for nothing
    v.fuel_density[3] = 1000.0f;
    v.fuel_rad[3] = 5.0f;
    v.engn_type[10] = 2;
    v.engn_dir[10] = 14;
    v.engn_ISP[10] = 455.0f;
    v.engn_thrust[10] = 100000.0f;
    v.engn_type[11] = 2;   // a reverse engine adds nothing to the forward figures
    v.engn_dir[11] = 15;
    v.engn_ISP[11] = 455.0f;
    v.engn_thrust[11] = 50000.0f;

    const float g = 9.80665f;
    const spa::mass_figures m = spa::compute_mass(v, g);
    const float fuel = spa::tank_mass(1000, 2, 1);
    EXPECT_FLOAT_EQ(v.fuel_mass_max[0], fuel);
    EXPECT_FLOAT_EQ(v.fuel_mass_max[3], 0.0f);
    EXPECT_FLOAT_EQ(m.fuel_max, fuel);
    EXPECT_FLOAT_EQ(v.total_mass_max, 10000.0f + fuel);
    EXPECT_FLOAT_EQ(m.main_thrust, 100000.0f);
    EXPECT_NEAR(m.burn_rate, 100000.0 / (455.0 * g), 1e-3);
    EXPECT_NEAR(m.burn_seconds, fuel / (100000.0 / (455.0 * g)), 0.05);
    EXPECT_NEAR(m.accel_full_g, 100000.0 / (10000.0 + fuel) / g, 1e-5);
    EXPECT_NEAR(m.accel_empty_g, 100000.0 / 10000.0 / g, 1e-5);
    EXPECT_NEAR(m.delta_v, 455.0 * g * std::log((10000.0 + fuel) / 10000.0), 0.05);

    // No main engine: nothing burns, nothing accelerates.
    v.engn_dir[10] = 8;
    const spa::mass_figures none = spa::compute_mass(v, g);
    EXPECT_FALSE(none.has_main_engines);
    EXPECT_FLOAT_EQ(none.burn_seconds, 0.0f);
    EXPECT_FLOAT_EQ(none.delta_v, 0.0f);
}

TEST_F(Editor, BurnDurationIsShownInItsLargestFittingUnit)
{
    struct c {
        float seconds;
        int unit;
        float shown;
    } cases[] = {
        {90000.0f, 3, 1.0416667f},        // 1.04 days
        {59.0f, 0, 59.0f},                // seconds
        {60.0f, 0, 60.0f},                // not above 60: still seconds
        {61.0f, 1, 61.0f / 60.0f},        // minutes
        {7200.0f, 2, 2.0f},               // hours
        {86400.0f * 45, 4, 1.5f},         // months
        {86400.0f * 30 * 24, 5, 2.0f},    // years
        {0.0f, 0, 0.0f},
    };
    for (const c& k : cases) {
        float shown = -1;
        EXPECT_EQ(spa::burn_unit(k.seconds, &shown), k.unit) << k.seconds;
        EXPECT_NEAR(shown, k.shown, 1e-4) << k.seconds;
    }
}

TEST_F(Editor, ThrustLineWarningAtOnePercentOfTheLength)
{
    veh_struct& v = veh[0];
    v.size_z = 10.0f;   // 20 m long: the limit is 0.2 m
    struct c {
        float x0, y0, x1, y1;   // two equal main engines
        bool warns;
    } cases[] = {
        {-2, 0, 2, 0, false},      // balanced pair
        {0.1f, 0, 0.1f, 0, false},  // 0.1 m off
        {0.5f, 0, 0.5f, 0, true},   // 0.5 m off
        {0, -3, 0, 2, true},        // 0.5 m low
        {0.15f, 0.15f, 0.15f, 0.15f, true},  // 0.21 m diagonally
    };
    for (const c& k : cases) {
        for (int s : {10, 11}) {
            v.engn_type[s] = 2;
            v.engn_dir[s] = 14;
            v.engn_ISP[s] = 455;
            v.engn_thrust[s] = 1000;
        }
        v.engn_xyz[10][0] = k.x0, v.engn_xyz[10][1] = k.y0;
        v.engn_xyz[11][0] = k.x1, v.engn_xyz[11][1] = k.y1;
        const spa::mass_figures m = spa::compute_mass(v, 9.8f);
        EXPECT_EQ(spa::thrust_line_warns(v, m), k.warns) << k.x0 << "," << k.y0 << " " << k.x1 << "," << k.y1;
    }
}

TEST_F(Editor, AFittedWeaponIsReadyToFire)
{
    veh_struct& v = veh[0];
    ui_ctx.edit_tab = spa::TAB_WEAPONS;
    v.laser_range[3] = 300.0f;   // the player's own range stays
    choose(80, row(2), WPN_LASER);
    choose(80, row(3), WPN_LASER);
    choose(80, row(4), WPN_TORP);
    EXPECT_FLOAT_EQ(v.laser_range[2], 900.0f);
    EXPECT_FLOAT_EQ(v.laser_range[3], 300.0f);
    EXPECT_FLOAT_EQ(v.torp_accel_len[4], 5.0f);
    EXPECT_EQ(v.torp_num, 16);
    spa::mass_figures m = spa::compute_mass(v, 9.8f);
    spa::design_warning w[spa::MAX_DESIGN_WARNINGS];
    EXPECT_EQ(spa::design_warnings(v, m, spa::TAB_WEAPONS, w, spa::MAX_DESIGN_WARNINGS), 0);
}

TEST_F(Editor, DesignWarningsShowOnTheTabsWhereTheyAreMade)
{
    veh_struct& v = veh[0];
    v.size_z = 10.0f;
    for (int s : {10, 11}) {   // two main engines 0.5 m off the centre of gravity
        v.engn_type[s] = 2;
        v.engn_dir[s] = 14;
        v.engn_ISP[s] = 455;
        v.engn_thrust[s] = 1000;
        v.engn_xyz[s][0] = 0.5f;
    }
    v.wpn_type[1] = WPN_LASER;   // range 0
    v.wpn_type[6] = WPN_TORP;    // and no torpedoes
    const spa::mass_figures m = spa::compute_mass(v, 9.8f);
    const struct {
        int tab;
        std::vector<int> kinds;
    } cases[] = {
        {spa::TAB_ENGINES, {spa::WARN_THRUST_LINE}},
        {spa::TAB_MASS, {spa::WARN_THRUST_LINE}},
        {spa::TAB_WEAPONS, {spa::WARN_LASER_NO_RANGE, spa::WARN_NO_TORPEDOES}},
        {spa::TAB_VIEW, {}},
        {spa::TAB_THRUSTERS, {}},
        {spa::TAB_PARTS, {}},
    };
    for (const auto& c : cases) {
        spa::design_warning w[spa::MAX_DESIGN_WARNINGS];
        const int n = spa::design_warnings(v, m, c.tab, w, spa::MAX_DESIGN_WARNINGS);
        std::vector<int> kinds;
        for (int i = 0; i < n; i++) kinds.push_back(w[i].kind);
        EXPECT_EQ(kinds, c.kinds) << "tab " << c.tab;
        if (c.tab == spa::TAB_WEAPONS) {
            EXPECT_FLOAT_EQ(w[0].figure, 2.0f);   // the laser in row 2
        }
        if (c.tab == spa::TAB_ENGINES) {
            EXPECT_NEAR(w[0].figure, 0.5f, 1e-4);
        }
    }
}

TEST_F(Editor, AResizedTankCarriesItsNewCapacityWithoutVisitingTheMassTab)
{
    veh[0].fuel_type[0] = 2;
    veh[0].fuel_density[0] = 1000.0f;
    veh[0].fuel_len[0] = 2.0f;
    veh[0].fuel_rad[0] = 1.0f;
    ui_ctx.edit_tab = spa::TAB_TANKS;
    frame();
    const float before = veh[0].fuel_mass_max[0];
    click_frame(cell_x(560, 4), upper(row(0)));   // radius 1 -> 2
    EXPECT_FLOAT_EQ(veh[0].fuel_rad[0], 2.0f);
    EXPECT_FLOAT_EQ(veh[0].fuel_mass_max[0], spa::tank_mass(1000, 2, 2));
    EXPECT_GT(veh[0].fuel_mass_max[0], before);
    EXPECT_FLOAT_EQ(veh[0].total_mass_max, 1000.0f + veh[0].fuel_mass_max[0]);
}

// --- parts ----------------------------------------------------------------------

TEST_F(Editor, AddedPartsTakeTheFirstFreeSlotWithFreshValues)
{
    veh[0].prt_type[0] = 3;
    veh[0].prt_type[2] = 8;
    ui_ctx.edit_tab = spa::TAB_PARTS;
    ui_ctx.view_type = 8;
    frame();
    EXPECT_EQ(ui_ctx.e, 2);   // browsing wings shows the first wing
    click_frame(90, WIN_DY - 70);   // ADD A NEW ONE
    EXPECT_EQ(ui_ctx.e, 1);
    const veh_struct& v = veh[0];
    EXPECT_EQ(v.prt_type[1], 8);
    EXPECT_FLOAT_EQ(v.prt_dxyz[1][0], 1.0f);
    EXPECT_FLOAT_EQ(v.prt_len[1], 1.0f);
    EXPECT_FLOAT_EQ(v.prt_sep[1], 4.0f);
    EXPECT_FLOAT_EQ(v.prt_rad[1], 1.0f);
    EXPECT_FLOAT_EQ(v.prt_lr[1], 0.8f);
    EXPECT_FLOAT_EQ(v.prt_tr[1], 0.8f);
    EXPECT_EQ(v.prt_descrip[1][0], 0);
    click_frame(90, WIN_DY - 70);
    EXPECT_EQ(ui_ctx.e, 3);
    EXPECT_EQ(veh[0].prt_type[3], 8);

    // The wing's width field: its second digit steps by 10 m.
    click_frame(cell_x(445, 1), upper(WIN_DY - 110));
    EXPECT_FLOAT_EQ(veh[0].prt_dxyz[3][0], 11.0f);
    EXPECT_EQ(set.entry_field, -1);
}

TEST_F(Editor, DeletingShowsTheFirstRemainingPartOfTheType)
{
    for (int p : {2, 5, 7}) veh[0].prt_type[p] = 8;
    veh[0].prt_type[4] = 3;
    ui_ctx.edit_tab = spa::TAB_PARTS;
    ui_ctx.view_type = 8;
    ui_ctx.e = 5;
    frame();
    EXPECT_EQ(ui_ctx.e, 5);
    click_frame(90, WIN_DY - 140);   // DELETE THIS ONE
    EXPECT_EQ(veh[0].prt_type[5], 0);
    EXPECT_EQ(ui_ctx.e, 2);
    click_frame(90, WIN_DY - 140);
    click_frame(90, WIN_DY - 140);
    EXPECT_EQ(veh[0].prt_type[2], 0);
    EXPECT_EQ(veh[0].prt_type[7], 0);
    EXPECT_EQ(ui_ctx.e, 499);   // none left
    // With no wing shown, deleting again must not touch another type's part
    // that happens to sit where the search stopped.
    veh[0].prt_type[499] = 3;
    click_frame(90, WIN_DY - 140);
    EXPECT_EQ(veh[0].prt_type[499], 3);
    EXPECT_EQ(veh[0].prt_type[4], 3);
}

TEST_F(Editor, ThePartListShowsTwoNeighboursEachSideAndPicksByClick)
{
    for (int p : {1, 3, 4, 6, 9, 12}) veh[0].prt_type[p] = 8;
    veh[0].prt_type[5] = 3;
    int before[2], after[2];
    spa::part_neighbours(veh[0], 6, before, after);
    EXPECT_EQ(before[0], 4);
    EXPECT_EQ(before[1], 3);
    EXPECT_EQ(after[0], 9);
    EXPECT_EQ(after[1], 12);
    spa::part_neighbours(veh[0], 1, before, after);
    EXPECT_EQ(before[0], -1);
    EXPECT_EQ(before[1], -1);
    EXPECT_EQ(after[0], 3);

    // Wings list their descriptions at x 665; the part two below is picked.
    std::snprintf(veh[0].prt_descrip[12], PART_DESCRIP_LEN, "tail fin");
    ui_ctx.edit_tab = spa::TAB_PARTS;
    ui_ctx.view_type = 8;
    ui_ctx.e = 6;
    frame();
    click_frame(670, WIN_DY - 110 - 40 + 4);
    EXPECT_EQ(ui_ctx.e, 12);
    EXPECT_EQ(mnw.entry_field, 100 + 12);
    EXPECT_STREQ(g_cs_input, "tail fin");
    EXPECT_EQ(set.entry_field, -1);
}

TEST_F(Editor, AFullPartTableRefusesToAddAndSaysSo)
{
    for (int p = 0; p < MAX_PARTS; p++) {
        veh[0].prt_type[p] = 1 + p % 10;
        veh[0].prt_len[p] = 2.0f + p;
    }
    int current = 7;
    EXPECT_FALSE(spa::add_part(veh[0], 8, &current));
    EXPECT_EQ(current, 7);

    ui_ctx.edit_tab = spa::TAB_PARTS;
    ui_ctx.view_type = 8;
    frame();
    static veh_struct before;
    std::memcpy(&before, &veh[0], sizeof before);
    const int shown = ui_ctx.e;
    alert_count() = 0;
    click_frame(90, WIN_DY - 70);   // ADD A NEW ONE
    EXPECT_EQ(std::memcmp(&before, &veh[0], sizeof before), 0) << "the design changed";
    EXPECT_EQ(ui_ctx.e, shown);
    ASSERT_EQ(alert_count(), 1);
    EXPECT_EQ(last_alert()[0], "This ship has no free part slot.");
}

TEST_F(Editor, AnyClickMarksTheDesignChanged)
{
    ui_ctx.edit_tab = spa::TAB_VIEW;
    frame();
    EXPECT_EQ(set.is_dirty, 0);
    // The click that opens the menu bar (on the way to Save or Quit) is not
    // an edit: the menu code has the bar open by the time the window runs.
    mnw.menu_up = 2;
    click_frame(500, 760);
    EXPECT_EQ(set.is_dirty, 0);
    mnw.menu_up = MENU_NONE;
    click_frame(900, 300);   // empty space in the window
    EXPECT_EQ(set.is_dirty, 1);
}

TEST_F(Editor, ClickingPartsEndsEntryAndResetsTheOrbit)
{
    ren.circ_the_rad = 1.0f;
    ren.circ_psi_rad = 2.0f;
    set.entry_field = 5;
    click_frame(62 + 88 * 4, WIN_DY - 38);
    EXPECT_EQ(ui_ctx.edit_tab, spa::TAB_PARTS);
    EXPECT_EQ(set.entry_field, -1);
    EXPECT_FLOAT_EQ(ren.circ_the_rad, 0.0f);
    EXPECT_NEAR(ren.circ_psi_rad, -3.14159265f / 2.0f, 1e-6);
}

// --- undo -----------------------------------------------------------------------

TEST_F(Editor, UndoStepsBackThroughRealChangesOnly)
{
    ui_ctx.edit_tab = spa::TAB_VIEW;
    frame();
    click_frame(cell_x(200, 4), upper(665));   // pe_xyz[2] 0 -> 1
    click_frame(900, 300);                     // a click that changes nothing
    click_frame(cell_x(200, 4), upper(665));   // 1 -> 2
    EXPECT_FLOAT_EQ(veh[0].pe_xyz[2], 2.0f);
    EXPECT_EQ(spa::undo_count(), 2);

    EXPECT_TRUE(spa::undo());
    EXPECT_FLOAT_EQ(veh[0].pe_xyz[2], 1.0f);
    EXPECT_TRUE(spa::undo());
    EXPECT_FLOAT_EQ(veh[0].pe_xyz[2], 0.0f);
    EXPECT_FALSE(spa::undo());
    EXPECT_TRUE(spa::redo());
    EXPECT_FLOAT_EQ(veh[0].pe_xyz[2], 1.0f);
    // A new change forgets the steps ahead.
    click_frame(cell_x(200, 3), upper(665));   // +10
    EXPECT_FLOAT_EQ(veh[0].pe_xyz[2], 11.0f);
    EXPECT_FALSE(spa::redo());
    EXPECT_TRUE(spa::undo());
    EXPECT_FLOAT_EQ(veh[0].pe_xyz[2], 1.0f);
}

// Opening another ship parks the design's history; opening it again brings
// the steps back. A third and a fourth design push out the least used book.
TEST_F(Editor, EachDesignKeepsItsOwnHistoryWhileTheGameRuns)
{
    auto edit = [&](const char* path, float to) {
        std::snprintf(set.spa_path[0], PATH_LEN, "%s", path);
        spa::undo_for_design(path);
        ui_ctx.edit_tab = spa::TAB_VIEW;
        veh[0].pe_xyz[2] = to - 1.0f;
        frame();
        click_frame(cell_x(200, 4), upper(665));   // pe_xyz[2] + 1
        EXPECT_FLOAT_EQ(veh[0].pe_xyz[2], to);
    };
    edit("a.spa", 1.0f);
    edit("b.spa", 5.0f);
    EXPECT_EQ(spa::undo_count(), 1);
    spa::undo_for_design("a.spa");
    veh[0].pe_xyz[2] = 1.0f;   // as a's file holds it
    EXPECT_EQ(spa::undo_count(), 1);
    EXPECT_TRUE(spa::undo());
    EXPECT_FLOAT_EQ(veh[0].pe_xyz[2], 0.0f) << "a's own step, not b's";
    spa::undo_for_design("new.spa");
    EXPECT_EQ(spa::undo_count(), 0);
    EXPECT_FALSE(spa::undo());

    // a (used last but one), b, new: a fourth design takes b's book.
    edit("c.spa", 8.0f);
    spa::undo_for_design("a.spa");
    EXPECT_EQ(spa::redo_count(), 1) << "a's steps outlive two other designs";
    spa::undo_for_design("b.spa");
    EXPECT_EQ(spa::undo_count(), 0) << "b's book went to c";
}

TEST_F(Editor, UndoLeavesTheFlightsFuelAndWearAlone)
{
    veh[0].fuel_type[0] = 2;
    veh[0].fuel_mass_now[0] = 500.0f;
    veh[0].integrity = 9.0f;
    ui_ctx.edit_tab = spa::TAB_VIEW;
    frame();
    click_frame(cell_x(200, 4), upper(665));   // pe_xyz[2] 0 -> 1
    // The player closes the editor, flies, burns fuel and takes a hit.
    veh[0].fuel_mass_now[0] = 120.0f;
    veh[0].integrity = 4.0f;
    EXPECT_TRUE(spa::undo());
    EXPECT_FLOAT_EQ(veh[0].pe_xyz[2], 0.0f);
    EXPECT_FLOAT_EQ(veh[0].fuel_mass_now[0], 120.0f);
    EXPECT_FLOAT_EQ(veh[0].integrity, 4.0f);
}

TEST_F(Editor, UndoKeepsTheLastFiftyStates)
{
    ui_ctx.edit_tab = spa::TAB_VIEW;
    frame();
    for (int i = 0; i < 60; i++) click_frame(cell_x(200, 4), upper(665));
    EXPECT_FLOAT_EQ(veh[0].pe_xyz[2], 60.0f);
    int steps = 0;
    while (spa::undo()) steps++;
    EXPECT_EQ(steps, spa::UNDO_DEPTH);
    EXPECT_FLOAT_EQ(veh[0].pe_xyz[2], 10.0f);
}

TEST_F(Editor, TypingAfterAClickIsOneStepAndControlZDoesNotUndoWhileTyping)
{
    veh[0].prt_type[0] = 8;
    std::snprintf(veh[0].prt_descrip[0], PART_DESCRIP_LEN, "wing");
    ui_ctx.edit_tab = spa::TAB_PARTS;
    ui_ctx.view_type = 8;
    frame();
    click_frame(670, WIN_DY - 110 + 4);   // into the description
    ASSERT_EQ(mnw.entry_field, 100);
    for (int c : {'P', 'O', 'R', 'T'}) {
        MACIBM_handlekey_mods(c, 0, 0);
        frame();
    }
    EXPECT_STREQ(veh[0].prt_descrip[0], "wingport");
    // Control+Z while the field takes typing goes to the field (which, like
    // every typed key, takes its letter), never to the history.
    const int steps = spa::undo_count();
    MACIBM_handlekey_mods('Z', 0, 1);
    frame();
    EXPECT_EQ(std::strncmp(veh[0].prt_descrip[0], "wingport", 8), 0);
    EXPECT_EQ(spa::undo_count(), steps);
    // Once the typing ends, Control+Z takes back the whole edit, and
    // Control+Shift+Z puts it back.
    mnw.entry_field = -1;
    char typed[PART_DESCRIP_LEN];
    std::memcpy(typed, veh[0].prt_descrip[0], sizeof typed);
    APPLICATION_handlekey(KEY_CONTROL, 'z');
    EXPECT_STREQ(veh[0].prt_descrip[0], "wing");
    EXPECT_EQ(set.is_dirty, 1);
    APPLICATION_handlekey(KEY_CONTROL, 'Z');
    EXPECT_STREQ(veh[0].prt_descrip[0], typed);
}

TEST_F(Editor, UndoBringsBackADeletedPart)
{
    for (int p : {0, 1}) veh[0].prt_type[p] = 4;
    veh[0].prt_rad[1] = 7.0f;
    ui_ctx.edit_tab = spa::TAB_PARTS;
    ui_ctx.view_type = 4;
    ui_ctx.e = 1;
    frame();
    click_frame(90, WIN_DY - 140);
    EXPECT_EQ(veh[0].prt_type[1], 0);
    APPLICATION_handlekey(KEY_CONTROL, 'z');
    EXPECT_EQ(veh[0].prt_type[1], 4);
    EXPECT_FLOAT_EQ(veh[0].prt_rad[1], 7.0f);
}

}  // namespace
