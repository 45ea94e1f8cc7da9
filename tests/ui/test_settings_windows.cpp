// test_settings_windows.cpp -- the settings windows change what they should, and checked formats
#include "ui_fixture.h"

#include "core/hl_types.h"
#include "ui/win_settings.h"

using namespace uitest;

namespace {

// Number fields step a digit up when clicked in the cell's upper half.
void click_digit(float x, float y, int cell, bool up)
{
    // Cells are 10 units wide starting at x, so cell k's centre is at x + 10k + 5, and going 8
    // units above or below y lands in its upper or lower half. For example, cell 0 of the field at
    // (85, 189) stepped up is clicked at (90, 197).
    click_at(x + 10.0f * cell + 5.0f, up ? y + 8.0f : y - 8.0f);
}

} // namespace

TEST_F(WidgetTest, ShipCountFlagsTheSlotItNowEndsAt)
{
    std::memset(&set, 0, sizeof set);
    set.num_ships = 2;
    set.ship_scatter = 1000;
    // The ship count field at (85, 189) has a single digit, so clicking up on cell 0 takes 2 to 3.
    click_digit(85, 189, 0, true);
    manage_com();
    release();
    EXPECT_EQ(set.num_ships, 3);
    EXPECT_EQ(set.spa_flag[2], 1) << "the new slot is loaded next frame";
    // The flag is cleared here so that the next checks see only what lowering the count sets.
    set.spa_flag[2] = 0;
    click_digit(85, 189, 0, false);
    manage_com();
    release();
    EXPECT_EQ(set.num_ships, 2);
    EXPECT_EQ(set.spa_flag[1], 1) << "lowering the count reloads the last ship kept";
    // Another pass with the button released must raise no flag on slot 0 and must leave slot 2
    // cleared.
    manage_com();
    EXPECT_EQ(set.spa_flag[0] + set.spa_flag[2], 0);
}

TEST_F(WidgetTest, EnemySwitchOfTheSecondShip)
{
    std::memset(&set, 0, sizeof set);
    set.num_ships = 3;
    set.ship_scatter = 1000;
    flt[2].is_enemy = 0;
    // A click at (440, 168) is expected to flip only flt[2]; flt[1] has to stay 0.
    click_at(440, 164 + 4);
    manage_com();
    release();
    EXPECT_EQ(flt[2].is_enemy, 1);
    EXPECT_EQ(flt[1].is_enemy, 0);
}

TEST_F(WidgetTest, FrameRateFieldStoresThePeriodLimit)
{
    set.rat_number = set.rat_size = set.rat_detail = 1.0f;
    ren.FOV = 90;
    // The field shows the inverse of prd_max, here 19.0. Stepping up the ones cell makes it 20.0,
    // which is stored back as 1/20 = 0.05.
    mnw.prd_max = 1.0f / 19.0f;
    click_digit(120, 230, 1, true);   // 19.0 -> 20.0
    manage_ren();
    release();
    EXPECT_NEAR(mnw.prd_max, 0.05f, 1e-5);
}

TEST_F(WidgetTest, CalibrationTabLetsTheDeadZonesDecay)
{
    std::memset(&set, 0, sizeof set);
    set.joyW_tab = 1;
    mnw.has_joy = 1;
    // Each manage_joy pass is expected to scale every dead-zone ratio by 0.9, so two passes leave
    // 0.5 * 0.81 = 0.405 on each of the three axes.
    mnw.prd_UI = 0.1f;
    for (int i = 0; i < 3; i++) mnw.joy_null_rat[i] = 0.5f, mnw.joy_power_rat[i] = 1.0f;
    manage_joy();
    manage_joy();
    for (int i = 0; i < 3; i++) EXPECT_NEAR(mnw.joy_null_rat[i], 0.5f * 0.9f * 0.9f, 1e-5) << i;
}

// The same arguments (12.5, 7, 3) serve every row: 'f' takes the double and each 'd' takes the
// ints in turn. A row whose conversions differ from expect in type or count comes back as its
// format string unchanged, and so does a bare trailing '%'.
TEST(FormatChecked, OnlyTheExpectedConversionsReachTheFormatter)
{
    struct row {
        const char* fmt;
        const char* expect;
        const char* want;
    } rows[] = {
        {"memory: %.1f MB", "f", "memory: 12.5 MB"},
        {"objects: %d slots (%d%%)", "dd", "objects: 7 slots (3%)"},
        {"objects: %s slots", "dd", "objects: %s slots"},
        {"objects: %d slots %n", "dd", "objects: %d slots %n"},
        {"memory: %d MB", "f", "memory: %d MB"},
        {"too many %d %d %d", "dd", "too many %d %d %d"},
        {"no conversions", "dd", "no conversions"},
        {"trailing %", "f", "trailing %"},
    };
    for (const row& r : rows) {
        char out[200];
        format_checked(out, sizeof out, r.fmt, r.expect, 12.5, 7, 3);
        EXPECT_STREQ(out, r.want) << r.fmt;
    }
}
