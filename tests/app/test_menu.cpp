// test_menu.cpp -- menu commands, the weapon slot test and the save guard
#include "app_fixture.h"

#include "app/space_main.h"

namespace {

using Menu = World;

TEST_F(Menu, ViewAndCameraCommandsAreRecordedAsRequests)
{
    // Each code from 900 through 914 is stored as a view request in view_menu_TYPE, and the loop
    // checks every one; 916 and 917 go to view_menu_ACTION instead.
    for (int code = 900; code <= 914; code++) {
        APPLICATION_handlemenu(code);
        EXPECT_EQ(ren.view_menu_TYPE, code);
    }
    APPLICATION_handlemenu(916);
    EXPECT_EQ(ren.view_menu_ACTION, 916);
    APPLICATION_handlemenu(917);
    EXPECT_EQ(ren.view_menu_ACTION, 917);
    // 915 lies between the two ranges, so both requests keep the last values set: 914 and 917.
    APPLICATION_handlemenu(915);   // not a view
    EXPECT_EQ(ren.view_menu_TYPE, 914);
    EXPECT_EQ(ren.view_menu_ACTION, 917);
}

TEST_F(Menu, AboutBoxIsAnAboutAlert)
{
    APPLICATION_handlemenu(0);
    // The fixture's record_alert hook captures the alert, so one entry means exactly one alert was
    // raised.
    ASSERT_EQ(g_seen_alerts.size(), 1u);
    EXPECT_EQ(g_seen_alerts[0].type, ALERT_ABOUT);
}

TEST_F(Menu, QuitWithNothingUnsaved)
{
    // With nothing unsaved, quit (316) sets g_done at once, with no save prompt.
    set.is_dirty = 0;
    APPLICATION_handlemenu(316);
    EXPECT_EQ(g_done, 1);
}

TEST_F(Menu, SaveGuardLetsACleanShipGo)
{
    set.is_dirty = 0;
    EXPECT_EQ(check_spa_save(), 1);
}

TEST_F(Menu, ValidSlot)
{
    // Ship 1 is armed only in slots 0 and 9, so slot 1 and the out-of-rack -1 and 10 fail.
    veh[1].wpn_type[0] = 1;
    veh[1].wpn_type[9] = 2;
    const struct {
        int e;
        bool ok;
    } cases[] = {{-1, false}, {0, true}, {1, false}, {9, true}, {10, false}};
    for (const auto& c : cases) EXPECT_EQ(valid_slot(1, c.e), c.ok) << "slot " << c.e;
    // Ship 0 has nothing set in slot 0, and ship indices -1 and 10 are rejected.
    EXPECT_FALSE(valid_slot(0, 0));   // another ship's rack
    EXPECT_FALSE(valid_slot(-1, 0));
    EXPECT_FALSE(valid_slot(10, 0));
}

}  // namespace
