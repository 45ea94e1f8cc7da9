// test_joy.cpp -- response curve, raw slot packing, calibration, buttons, hot-plug, mouse and keypad flying
#include "core/hl_types.h"
#include "app/hl_event.h"
#include "app/space_main.h"
#include "core/hl_hooks.h"
#include "devices/joy.h"
#include "devices/movie.h"
#include "devices/net.h"
#include "core/hl_mnw.h"
#include "core/io_prf.h"
#include "platform/plat.h"
#include "platform/plat_joy.h"
#include "core/ren.h"
#include "sim/trajectory.h"

#include "core/hl_alert.h"
#include "tests/fixtures/clean_world.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void clean_records()
{
    clean_world();
    mnw.menu_up = MENU_NONE;
    mnw.entry_field = -1;
    mnw.prd_FM = 0.1f;
    mnw.x1_pix = 0, mnw.x2_pix = 1024, mnw.y1_pix = 0, mnw.y2_pix = 768;
    mnw.mx = mnw.my = -1000;
    for (int i = 0; i < 3; i++) mnw.joy_power_rat[i] = 1.0f;
    // The game's own start-up assignments: X roll, Y pitch, Z yaw, Rx throttle reversed.
    mnw.joy_AXIS_use[0] = JOY_FN_ROLL;
    mnw.joy_AXIS_use[1] = JOY_FN_PITCH;
    mnw.joy_AXIS_use[2] = JOY_FN_YAW;
    mnw.joy_AXIS_use[3] = JOY_FN_THROTTLE;
    mnw.joy_rev_axis[3] = 1;
    set.num_ships = 2;
}

} // namespace

// --- response curve -----------------------------------------------------------------

TEST(JoyCurve, DeadZoneAndExponent)
{
    struct row {
        const char* what;
        float input, dead, power;
        int has_joy, top_win, tab;
        float want;
    } rows[] = {
        {"centred", 0.0f, 0.1f, 0.5f, 1, 0, 0, 0.0f},
        {"full, zone 0.1, power 0.5", 1.0f, 0.1f, 0.5f, 1, 0, 0, 0.729f},
        {"full back, same", -1.0f, 0.1f, 0.5f, 1, 0, 0, -0.729f},
        {"inside the zone", 0.08f, 0.1f, 1.0f, 1, 0, 0, 0.0f},
        {"inside the zone, negative", -0.099f, 0.1f, 1.0f, 1, 0, 0, 0.0f},
        {"power 1 is exponent 1.5", 0.25f, 0.0f, 1.0f, 1, 0, 0, 0.125f},
        {"power 0 is exponent 4.5", 0.5f, 0.0f, 0.0f, 1, 0, 0, std::pow(0.5f, 4.5f)},
        {"no stick yet: no zone", 0.08f, 0.1f, 1.0f, 0, 0, 0, std::pow(0.08f, 1.5f)},
        {"calibration tab: no zone", 0.08f, 0.1f, 1.0f, 1, WIN_JOYSTICK, 1, std::pow(0.08f, 1.5f)},
        {"assignment tab keeps the zone", 0.08f, 0.1f, 1.0f, 1, WIN_JOYSTICK, 0, 0.0f},
    };
    for (const row& r : rows) {
        clean_records();
        mnw.joy_null_rat[JOY_CURVE_ROLL] = r.dead;
        mnw.joy_power_rat[JOY_CURVE_ROLL] = r.power;
        mnw.has_joy = r.has_joy;
        mnw.top_win = r.top_win;
        set.joyW_tab = r.tab;
        EXPECT_NEAR(JOY_curve(r.input, JOY_CURVE_ROLL), r.want, 1e-5) << r.what;
    }
}

// --- the reading path through SDL's virtual sticks -------------------------------------

class Stick : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Buttons that stand for keys reach the game as the driver wires them at start-up.
        hooks.joy_key = APPLICATION_handlekey;
        clean_records();
        JOY_init();
        stick = PLAT_joy_attach_virtual(4, 16, 1);
        ASSERT_GE(stick, 0);
        read();   // the first read only sets the baseline
    }
    void TearDown() override { JOY_close(); }

    // One frame of the flight step's read, starting from the given inputs.
    void read(int full = 1)
    {
        axis[0] = 0;
        axis[1] = pitch_in, axis[2] = roll_in, axis[3] = yaw_in, axis[4] = thro_in;
        JOY_get(axis, assigned, full);
    }
    void calibrate_full_range()
    {
        for (int i = 0; i < JOY_RAW_SLOTS; i++) mnw.lo_raw_dat[i] = -100, mnw.hi_raw_dat[i] = 100;
    }

    int stick = -1;
    float pitch_in = 0.3f, roll_in = 0.2f, yaw_in = 0.1f, thro_in = 0.5f;
    float axis[5];
    int assigned[JOY_FUNCTIONS];
};

TEST_F(Stick, AStillStickLeavesTheCallersValues)
{
    read();
    for (int fn = 0; fn < JOY_FUNCTIONS; fn++) EXPECT_EQ(assigned[fn], 0) << fn;
    EXPECT_FLOAT_EQ(axis[1], 0.3f);
    EXPECT_FLOAT_EQ(axis[4], 0.5f);
    EXPECT_EQ(JOY_devices_present(), 1);
}

TEST_F(Stick, AxesThroughCalibrationDeadZoneAndReversal)
{
    calibrate_full_range();
    mnw.joy_null_rat[JOY_CURVE_PITCH] = 0.1f;
    struct row {
        const char* what;
        int sdl_axis;
        float value;
        int fn;
        float want;
    } rows[] = {
        {"Y full forward: nose down", 1, -1.0f, JOY_FN_PITCH, -std::pow(0.9f, 1.5f)},
        {"Y back to centre", 1, 0.0f, JOY_FN_PITCH, 0.0f},
        {"Y just inside the zone", 1, 0.09f, JOY_FN_PITCH, 0.0f},
        {"X full right", 0, 1.0f, JOY_FN_ROLL, 1.0f},
        {"reversed throttle at its low end", 3, -1.0f, JOY_FN_THROTTLE, 1.0f},
        {"reversed throttle at its high end", 3, 1.0f, JOY_FN_THROTTLE, 0.0f},
    };
    for (const row& r : rows) {
        ASSERT_TRUE(PLAT_joy_set_virtual_axis(stick, r.sdl_axis, r.value));
        read();
        EXPECT_EQ(assigned[r.fn], 1) << r.what;
        EXPECT_NEAR(axis[r.fn], r.want, 2e-3) << r.what;
    }
    EXPECT_EQ(mnw.has_joy, 1);
    PLAT_joy_set_virtual_axis(stick, 0, -1.0f);
    read();
    EXPECT_NEAR(mnw.YK_roll, -1.0f, 1e-3) << "the stick marker and data rows see the read";
    EXPECT_FLOAT_EQ(mnw.YK_ptch, pitch_in);
}

TEST_F(Stick, CalibrationWidensFromTheResetValues)
{
    JOY_reset_calibration(-1);
    PLAT_joy_set_virtual_axis(stick, 1, 0.5f);
    read();
    EXPECT_NEAR(mnw.lo_raw_dat[1], 50.0f, 0.1f);
    EXPECT_NEAR(mnw.hi_raw_dat[1], 50.0f, 0.1f);
    // Not yet learned across half its travel: the whole range stands in,
    // so the first small push is a small command, not full deflection.
    EXPECT_NEAR(axis[JOY_FN_PITCH], std::pow(0.5f, 1.5f), 2e-3);
    PLAT_joy_set_virtual_axis(stick, 1, -0.8f);
    read();
    EXPECT_NEAR(mnw.lo_raw_dat[1], -80.0f, 0.1f);
    EXPECT_NEAR(mnw.hi_raw_dat[1], 50.0f, 0.1f);
    // Learned: -80 is now the end of travel.
    EXPECT_NEAR(axis[JOY_FN_PITCH], -1.0f, 1e-4);
}

// Each device sets its own defaults before the general preferences load over
// them; a preference file that lacks a group leaves these in place.
TEST(DeviceDefaults, StickMovieAndNetworkStartWhereThePlayerExpects)
{
    clean_records();
    std::memset(static_cast<void*>(&mnw), 0, sizeof mnw);
    JOY_defaults();
    MOV_defaults();
    NET_defaults();
    const int uses[4] = {JOY_FN_ROLL, JOY_FN_PITCH, JOY_FN_YAW, JOY_FN_THROTTLE};
    for (int i = 0; i < 4; i++) EXPECT_EQ(mnw.joy_AXIS_use[i], uses[i]) << i;
    EXPECT_EQ(mnw.joy_rev_axis[3], 1);
    EXPECT_EQ(mnw.joy_rev_axis[0], 0);
    for (int i = 0; i < 3; i++) EXPECT_FLOAT_EQ(mnw.joy_power_rat[i], 1.0f) << i;
    // Reversed until the first readings widen it, on every slot.
    for (int i = 0; i < JOY_RAW_SLOTS; i++) EXPECT_GT(mnw.lo_raw_dat[i], mnw.hi_raw_dat[i]) << i;
    EXPECT_EQ(mnw.movie_dx, 320);
    EXPECT_EQ(mnw.movie_dy, 240);
    EXPECT_FLOAT_EQ(mnw.movie_framerate, 20.0f);
    EXPECT_STREQ(mnw.movie_entered_name, "Orbrix movie.smo");
    EXPECT_FLOAT_EQ(net.data_rate, 20.0f);
    EXPECT_STREQ(net.str_port_them[NET_ADDRESSES - 1], "49000");
}

TEST_F(Stick, DiagonalHatSetsOnlyItsOwnSlot)
{
    ASSERT_TRUE(PLAT_joy_set_virtual_hat(stick, 0, 4500));
    read();
    for (int k = 0; k < JOY_HAT_SLOTS; k++) EXPECT_EQ(mnw.n_button_pressed[k], k == 1 ? 1 : 0) << k;
    ASSERT_TRUE(PLAT_joy_set_virtual_hat(stick, 0, 27000));
    read();
    for (int k = 0; k < JOY_HAT_SLOTS; k++) EXPECT_EQ(mnw.n_button_pressed[k], k == 6 ? 1 : 0) << k;
    // The buttons follow the hat's eight slots.
    ASSERT_TRUE(PLAT_joy_set_virtual_button(stick, 2, 1));
    read();
    EXPECT_EQ(mnw.n_button_pressed[JOY_HAT_SLOTS + 2], 1);
}

TEST_F(Stick, HeldButtonPressesOnceAndHoldsEveryFrame)
{
    flt[0].stab_aug_on = 1;
    mnw.joy_BUTN_use[JOY_HAT_SLOTS + 0] = JOY_BTN_STAB_AUG;
    mnw.joy_BUTN_use[JOY_HAT_SLOTS + 1] = JOY_BTN_ROCKET_UP;
    PLAT_joy_set_virtual_button(stick, 0, 1);
    PLAT_joy_set_virtual_button(stick, 1, 1);
    for (int frame = 0; frame < 4; frame++) {
        flt[0].rocket_mode = 0;
        read();
        EXPECT_EQ(flt[0].stab_aug_on, 0) << "toggled once, on the first frame only; frame " << frame;
        EXPECT_EQ(flt[0].rocket_mode, 384) << "the thruster fires every frame it is held; frame " << frame;
    }
    PLAT_joy_set_virtual_button(stick, 1, 0);
    flt[0].rocket_mode = 0;
    read();
    EXPECT_EQ(flt[0].rocket_mode, 0);
    // Without full_dat (the settings screen) nothing is dispatched; the
    // pressed button is selected instead.
    PLAT_joy_set_virtual_button(stick, 0, 0);
    read();
    PLAT_joy_set_virtual_button(stick, 0, 1);
    read(0);
    EXPECT_EQ(flt[0].stab_aug_on, 0);
    EXPECT_EQ(joy_button_selected, JOY_HAT_SLOTS + 0);
}

TEST_F(Stick, FireButtonHoldsTheFireControl)
{
    mnw.joy_BUTN_use[JOY_HAT_SLOTS + 3] = JOY_BTN_FIRE;
    PLAT_joy_set_virtual_button(stick, 3, 1);
    read();
    EXPECT_EQ(in_contin_fire(), 1);
    EXPECT_EQ(in_single_fire(), 1);
    read();
    EXPECT_EQ(in_single_fire(), 0) << "one edge per press";
    EXPECT_EQ(in_contin_fire(), 1);
    PLAT_joy_set_virtual_button(stick, 3, 0);
    read();
    EXPECT_EQ(mnw.fire_key_is_down, 0);
    EXPECT_EQ(in_single_fire(), 0);
}

TEST_F(Stick, ReverseButtonTogglesReverseWithoutAThrusterPulse)
{
    JOY_press_one(JOY_BTN_REVERSE);
    EXPECT_EQ(flt[0].in_reverse, 1);
    EXPECT_EQ(flt[0].rocket_mode, 0);
}

TEST_F(Stick, NoMouseFlyingWhileAStickIsPresent)
{
    mnw.mx = 512, mnw.my = 384, mnw.mouse_clicked = 1;
    read();
    EXPECT_EQ(mnw.mouse_is_joy, 0);
    ASSERT_TRUE(PLAT_joy_detach_virtual(stick));
    read();
    mnw.mouse_clicked = 1;
    read();
    EXPECT_EQ(mnw.mouse_is_joy, 1) << "with the stick gone a click in the centre box flies by mouse";
    mnw.mx = 512 + 50, mnw.my = 384 + 300;
    read();
    EXPECT_NEAR(axis[JOY_FN_ROLL], 0.5f, 1e-5);
    EXPECT_NEAR(axis[JOY_FN_PITCH], -1.0f, 1e-5);
    EXPECT_EQ(assigned[JOY_FN_ROLL] + assigned[JOY_FN_PITCH], 2);
    mnw.mx = 512 + 150, mnw.my = 384, mnw.mouse_clicked = 1;
    read();
    EXPECT_EQ(mnw.mouse_is_joy, 1) << "a click outside the 200 x 200 box does not toggle";
    net.use_ip[15] = 1;
    read();
    EXPECT_EQ(mnw.mouse_is_joy, 0) << "network control switches mouse flying off";
}

TEST_F(Stick, HotPlugKeepsSlotsAndLeavesNoAxisStuck)
{
    calibrate_full_range();
    const int second = PLAT_joy_attach_virtual(2, 4, 0);
    ASSERT_GE(second, 0);
    read();
    EXPECT_EQ(JOY_devices_present(), 2);
    // The second stick's axes follow the first one's four.
    mnw.joy_AXIS_use[4] = JOY_FN_YAW;
    mnw.joy_AXIS_use[2] = JOY_FN_NONE;
    PLAT_joy_set_virtual_axis(second, 0, 1.0f);
    PLAT_joy_set_virtual_axis(stick, 1, -1.0f);
    read();
    EXPECT_NEAR(axis[JOY_FN_YAW], 1.0f, 1e-3);
    EXPECT_NEAR(axis[JOY_FN_PITCH], -1.0f, 1e-3);

    // The first stick is pulled out while pushed forward: pitch goes back to
    // centre once, and the second stick's axis keeps its raw slot.
    ASSERT_TRUE(PLAT_joy_detach_virtual(stick));
    pitch_in = -1.0f;
    read();
    EXPECT_EQ(JOY_devices_present(), 1);
    EXPECT_EQ(assigned[JOY_FN_PITCH], 1);
    EXPECT_FLOAT_EQ(axis[JOY_FN_PITCH], 0.0f);
    pitch_in = 0.4f;   // the keyboard's value stands from then on
    read();
    EXPECT_EQ(assigned[JOY_FN_PITCH], 0);
    EXPECT_FLOAT_EQ(axis[JOY_FN_PITCH], 0.4f);
    PLAT_joy_set_virtual_axis(second, 0, -1.0f);
    read();
    EXPECT_NEAR(axis[JOY_FN_YAW], -1.0f, 1e-3) << "the second stick still drives raw slot 4";

    // Plugged in again, a stick is found and takes the free first slot.
    const int again = PLAT_joy_attach_virtual(4, 16, 1);
    ASSERT_GE(again, 0);
    read();
    EXPECT_EQ(JOY_devices_present(), 2);
    PLAT_joy_set_virtual_axis(again, 1, 1.0f);
    read();
    EXPECT_NEAR(axis[JOY_FN_PITCH], 1.0f, 1e-3);
    PLAT_joy_detach_virtual(second);
    PLAT_joy_detach_virtual(again);
}

// The settings screen tells the player where each controller's inputs
// land; those numbers must be the slots the reader really fills, also while
// a controller that has gone still holds its place.
TEST_F(Stick, DeviceInfoNamesTheSlotsTheReaderFills)
{
    calibrate_full_range();
    const int second = PLAT_joy_attach_virtual(2, 4, 0);
    ASSERT_GE(second, 0);
    read();
    const joy_device_info first = JOY_device_info(0), info = JOY_device_info(1);
    EXPECT_EQ(first.present, 1);
    EXPECT_EQ(first.num_axes, 4);
    EXPECT_EQ(first.num_hats, 1);
    EXPECT_EQ(first.num_buttons, 16);
    ASSERT_EQ(info.present, 1);
    EXPECT_EQ(info.first_raw, 4);
    EXPECT_EQ(info.first_button, JOY_HAT_SLOTS + 16);
    EXPECT_EQ(JOY_device_info(2).present, 0);
    EXPECT_EQ(JOY_device_info(-1).present, 0);

    ASSERT_TRUE(PLAT_joy_detach_virtual(stick));
    read();
    EXPECT_EQ(JOY_device_info(0).present, 0);
    const joy_device_info kept = JOY_device_info(1);
    PLAT_joy_set_virtual_axis(second, 1, 1.0f);
    PLAT_joy_set_virtual_button(second, 3, 1);
    read();
    EXPECT_EQ(kept.first_raw, 4);
    EXPECT_NEAR(mnw.joy_raw_dat[kept.first_raw + 1], 100.0f, 1e-3);
    EXPECT_EQ(mnw.n_button_pressed[kept.first_button + 3], 1);
    PLAT_joy_detach_virtual(second);
}

TEST_F(Stick, TheFlightStepReadsThroughTheHookStartUpInstalls)
{
    calibrate_full_range();
    const upward_hooks kept = hooks;
    MACIBM_install_hooks();
    const upward_hooks installed = hooks;
    hooks = kept;
    ASSERT_EQ(installed.joy_get, &JOY_get);
    PLAT_joy_set_virtual_axis(stick, 0, -1.0f);
    float a[5] = {0, 0, 0, 0, 0};
    int as[JOY_FUNCTIONS];
    installed.joy_get(a, as, 1);
    EXPECT_NEAR(a[JOY_FN_ROLL], -1.0f, 1e-3);
}

// --- keyboard flying ----------------------------------------------------------------------

TEST_F(Stick, KeypadRampsHoldsAndCentres)
{
    ASSERT_TRUE(JOY_key_fly(PK_NUMPAD0 + 8, 1));
    const float want[] = {-0.2f, -0.4f, -0.6f, -0.8f, -1.0f, -1.0f};
    for (float w : want) {
        read();
        EXPECT_EQ(assigned[JOY_FN_PITCH], 1);
        EXPECT_NEAR(axis[JOY_FN_PITCH], w, 1e-5);
    }
    EXPECT_TRUE(JOY_key_fly(PK_NUMPAD0 + 8, 0));
    read();
    EXPECT_EQ(assigned[JOY_FN_PITCH], 1);
    EXPECT_FLOAT_EQ(axis[JOY_FN_PITCH], 0.0f) << "let go: back to centre at once";
    read();
    EXPECT_EQ(assigned[JOY_FN_PITCH], 0) << "and then the axis is left alone";

    struct row {
        int vkey, fn;
        float sign;
    } keys[] = {{PK_NUMPAD0 + 2, JOY_FN_PITCH, 1}, {PK_NUMPAD0 + 4, JOY_FN_ROLL, -1}, {PK_NUMPAD0 + 6, JOY_FN_ROLL, 1},
                {PK_NUMPAD0 + 7, JOY_FN_YAW, -1}, {PK_NUMPAD0 + 9, JOY_FN_YAW, 1}};
    for (const row& k : keys) {
        JOY_key_fly(k.vkey, 1);
        read();
        EXPECT_NEAR(axis[k.fn], 0.2f * k.sign, 1e-5) << k.vkey;
        JOY_key_fly(k.vkey, 0);
        read();
    }
}

// Near the target the pitch and yaw keys turn gently without Shift: they
// ramp slower and stop lower the nearer the target is to the nose, so a tap
// nudges the nose onto it; far from it they turn at full rate. Roll is
// never held back.
TEST_F(Stick, KeypadTurnsGentlyNearTheTarget)
{
    set.num_ships = 2;
    flt[1].in_play = 1;
    flt[0].targ_type = 1, flt[0].targ_index = 1;
    const struct {
        float off_deg, first, steady;
    } cases[] = {{3.0f, 0.05f, 0.25f}, {10.0f, 0.1f, 0.5f}, {60.0f, 0.2f, 1.0f}};
    for (const auto& c : cases) {
        flt[0].targ_fwd_alph = c.off_deg * 0.6f, flt[0].targ_fwd_beta = c.off_deg * 0.8f;
        for (int vkey : {PK_NUMPAD0 + 9, PK_NUMPAD0 + 8}) {
            const int fn = vkey == PK_NUMPAD0 + 9 ? JOY_FN_YAW : JOY_FN_PITCH;
            JOY_key_fly(vkey, 1);
            read();
            EXPECT_NEAR(std::fabs(axis[fn]), c.first, 1e-5) << c.off_deg << " " << vkey;
            for (int i = 0; i < 12; i++) read();
            EXPECT_NEAR(std::fabs(axis[fn]), c.steady, 1e-5) << c.off_deg << " " << vkey;
            JOY_key_fly(vkey, 0);
            read();
        }
        JOY_key_fly(PK_NUMPAD0 + 6, 1);
        read();
        EXPECT_NEAR(axis[JOY_FN_ROLL], 0.2f, 1e-5) << c.off_deg;
        JOY_key_fly(PK_NUMPAD0 + 6, 0);
        read();
    }
}

// Shift with the keypad: the deflection stops at a quarter, and dropping
// Shift mid-turn lets it grow on; letting go of Shift while at full
// deflection brings it straight down to the quarter.
TEST_F(Stick, ShiftHoldsTheKeypadToAQuarterForFineAiming)
{
    static bool shift = true;
    bool (*const was)() = joy_fine_aim_held;
    joy_fine_aim_held = [] { return shift; };
    shift = true;
    JOY_key_fly(PK_NUMPAD0 + 9, 1);
    const float want[] = {0.2f, 0.25f, 0.25f};
    for (float w : want) {
        read();
        EXPECT_NEAR(axis[JOY_FN_YAW], w, 1e-5);
    }
    EXPECT_EQ(mnw.fine_aim, 1);
    shift = false;
    for (int i = 0; i < 5; i++) read();
    EXPECT_NEAR(axis[JOY_FN_YAW], 1.0f, 1e-5);
    EXPECT_EQ(mnw.fine_aim, 0);
    shift = true;
    read();
    EXPECT_NEAR(axis[JOY_FN_YAW], 0.25f, 1e-5);
    JOY_key_fly(PK_NUMPAD0 + 9, 0);
    read();
    joy_fine_aim_held = was;
}

TEST_F(Stick, KeypadKeysAreTakenOnlyWhereNoFieldWantsThem)
{
    EXPECT_FALSE(JOY_key_fly('I', 1));
    EXPECT_FALSE(JOY_key_fly(PK_NUMPAD0 + 5, 1));
    EXPECT_TRUE(JOY_key_fly(PK_NUMPAD0 + 9, 1));
    JOY_key_fly(PK_NUMPAD0 + 9, 0);
    mnw.entry_field = 3;
    EXPECT_FALSE(JOY_key_fly(PK_NUMPAD0 + 9, 1)) << "a text field gets its digit";
}

TEST_F(Stick, AMovedStickTakesOverFromTheKeys)
{
    calibrate_full_range();
    mnw.joy_null_rat[JOY_CURVE_PITCH] = 0.05f;
    JOY_key_fly(PK_NUMPAD0 + 2, 1);
    read();
    // Noise inside the dead zone does not take the axis from the key.
    PLAT_joy_set_virtual_axis(stick, 1, 0.02f);
    read();
    EXPECT_NEAR(axis[JOY_FN_PITCH], 0.4f, 1e-5);
    // A real push does, until the key is let go.
    PLAT_joy_set_virtual_axis(stick, 1, -0.6f);
    read();
    EXPECT_LT(axis[JOY_FN_PITCH], -0.2f);
    PLAT_joy_set_virtual_axis(stick, 1, -0.61f);
    read();
    EXPECT_LT(axis[JOY_FN_PITCH], -0.2f);
    read();
    EXPECT_EQ(assigned[JOY_FN_PITCH], 0) << "a still stick, a cancelled key: nobody writes";
    JOY_key_fly(PK_NUMPAD0 + 2, 0);
    JOY_key_fly(PK_NUMPAD0 + 2, 1);
    read();
    EXPECT_NEAR(axis[JOY_FN_PITCH], 0.2f, 1e-5) << "pressed again, the key flies again";
    JOY_key_fly(PK_NUMPAD0 + 2, 0);
}

// --- the ORBRIX_VIRTUAL_STICK file ----------------------------------------------------------

// A pipe named as the stick file once held the game at start until someone
// wrote to it: only a plain file is read, and whatever is wrong with the
// file costs one line in the log per new reason, not one a frame.
TEST(VirtualStickFile, OnlyAPlainFileIsReadAndEachProblemIsLoggedOnce)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("orbrix_vstick_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path stick = dir / "stick", log = dir / "Error.out";
    ASSERT_EQ(::mkfifo(stick.c_str(), 0600), 0);
    xer.open(log);
    ::setenv("ORBRIX_VIRTUAL_STICK", stick.c_str(), 1);
    clean_records();
    for (int i = 0; i < JOY_RAW_SLOTS; i++) mnw.lo_raw_dat[i] = -100, mnw.hi_raw_dat[i] = 100;
    JOY_init();   // would wait here for a writer if the pipe were opened
    float axis[5] = {};
    int assigned[JOY_FUNCTIONS];
    for (int i = 0; i < 5; i++) JOY_get(axis, assigned, 1);

    fs::remove(stick);
    for (int i = 0; i < 5; i++) JOY_get(axis, assigned, 1);
    { std::ofstream(stick) << "axis 0 -1\n"; }
    for (int i = 0; i < 3; i++) JOY_get(axis, assigned, 1);
    const float roll = mnw.YK_roll;   // the plain file is followed again
    JOY_close();
    ::unsetenv("ORBRIX_VIRTUAL_STICK");
    xer.close();

    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Virtual stick file " + stick.string() +
                            " is not a regular file (a pipe, a device or a folder); it is not read.");
    EXPECT_EQ(lines[1], "Virtual stick file " + stick.string() +
                            " does not exist; the stick stays centred until it does.");
    EXPECT_LT(roll, -0.5f);
    fs::remove_all(dir);
}
