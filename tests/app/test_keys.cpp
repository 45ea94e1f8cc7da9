// test_keys.cpp -- every key of the flight and the editor camera, through APPLICATION_handlekey
#include "app_fixture.h"

#include "app/space_main.h"
#include "devices/joy.h"

#include <cmath>

namespace {

void key(int c) { APPLICATION_handlekey(KEY_CHAR, c); }
void special(int code) { APPLICATION_handlekey(KEY_SPECIAL, code); }

using Keys = World;

TEST_F(Keys, ViewKeysRequestTheirViews)
{
    const struct {
        int key, view;
    } cases[] = {{'w', 900}, {'a', 909}, {'|', 910}, {'\\', 911}, {'@', 912}, {'c', 913}, {'+', 914}};
    for (const auto& c : cases) {
        ren.view_menu_TYPE = -1;
        key(c.key);
        EXPECT_EQ(ren.view_menu_TYPE, c.view) << "key " << (char)c.key;
    }
}

TEST_F(Keys, QAndETurnTheHeadRoundTheCockpit)
{
    // The camera applies each request before the next key arrives.
    const int left[] = {901, 903, 905, 907, 906, 904, 902, 900};
    ren.view_type_act = 900;
    for (int want : left) {
        key('q');
        EXPECT_EQ(ren.view_menu_TYPE, want);
        ren.view_type_act = ren.view_menu_TYPE;
        ren.view_menu_TYPE = -1;
    }
    const int right[] = {902, 904, 906, 907, 905, 903, 901, 900};
    for (int want : right) {
        key('e');
        EXPECT_EQ(ren.view_menu_TYPE, want);
        ren.view_type_act = ren.view_menu_TYPE;
        ren.view_menu_TYPE = -1;
    }
    // From an outside view the first press looks 45 degrees to that side.
    ren.view_type_act = 912;
    key('q');
    EXPECT_EQ(ren.view_menu_TYPE, 901);
    ren.view_menu_TYPE = -1;
    key('e');
    EXPECT_EQ(ren.view_menu_TYPE, 902);
}

TEST_F(Keys, TwoQuickPressesTurnTwice)
{
    ren.view_type_act = 900;
    key('q');
    key('q');   // before the camera has applied the first request
    EXPECT_EQ(ren.view_menu_TYPE, 903);
}

TEST_F(Keys, TargetCyclingWrapsOverObjectsAndShips)
{
    reg.num_objs = 5;
    flt[0].targ_type = 0;
    flt[0].targ_index = 0;
    key('[');
    EXPECT_EQ(flt[0].targ_index, 4);
    key(']');
    EXPECT_EQ(flt[0].targ_index, 0);
    key(']');
    EXPECT_EQ(flt[0].targ_index, 1);

    // Ships: with two ships ] alternates between 0 and 1, the own ship included.
    flt[0].targ_type = 1;
    flt[0].targ_index = 0;
    set.num_ships = 2;
    const int want[] = {1, 0, 1};
    for (int w : want) {
        key(']');
        EXPECT_EQ(flt[0].targ_index, w);
    }
    key('[');
    EXPECT_EQ(flt[0].targ_index, 0);
    key('[');
    EXPECT_EQ(flt[0].targ_index, 1);
}

TEST_F(Keys, TargetCyclingInAnEmptyRegionKeepsTheTarget)
{
    reg.num_objs = 0;
    flt[0].targ_type = 0;
    flt[0].targ_index = 0;
    key('[');
    EXPECT_EQ(flt[0].targ_index, 0);
    key(']');
    EXPECT_EQ(flt[0].targ_index, 0);
}

TEST_F(Keys, ThrottleNotches)
{
    const struct {
        int key;
        float thro;
    } cases[] = {{'1', 0.0f}, {'2', 0.1f}, {'5', 0.4f}, {'8', 0.7f}, {'9', 0.8f}, {'0', 1.0f}};
    for (const auto& c : cases) {
        flt[0].YK_thro = -1.0f;
        key(c.key);
        EXPECT_FLOAT_EQ(flt[0].YK_thro, c.thro) << "key " << (char)c.key;
    }
}

TEST_F(Keys, TogglesAndFireAndThrusterPulses)
{
    mnw.totl_time = 12.0f;
    flt[0].stab_aug_on = 1;
    key('p');
    key('t');
    key('s');
    key('.');
    key(' ');
    special(KC_TAB);
    EXPECT_EQ(mnw.paused, 1);
    EXPECT_EQ(set.show_targ_info, 1);
    EXPECT_EQ(flt[0].stab_aug_on, 0);
    EXPECT_EQ(flt[0].in_reverse, 1);
    EXPECT_EQ(mnw.fire_key_is_down, 1);
    EXPECT_EQ(mnw.keylist_up, 1);
    key('p');
    special(KC_TAB);
    EXPECT_EQ(mnw.paused, 0);
    EXPECT_EQ(mnw.keylist_up, 0);

    const struct {
        int key, mode;
    } pulses[] = {{'i', 384}, {'k', 385}, {'j', 383}, {'l', 382}, {'r', 380}, {'f', 381}};
    for (const auto& p : pulses) {
        key(p.key);
        EXPECT_EQ(flt[0].rocket_mode, p.mode);
        EXPECT_FLOAT_EQ(flt[0].rocket_timeout, 12.1f);
    }
}

TEST_F(Keys, ShiftedLettersDoNothing)
{
    flt[0].stab_aug_on = 1;
    for (int c : {'W', 'A', 'P', 'S', 'T', 'Q', 'E', 'I'}) key(c);
    EXPECT_EQ(ren.view_menu_TYPE, -1);
    EXPECT_EQ(mnw.paused, 0);
    EXPECT_EQ(flt[0].stab_aug_on, 1);
    EXPECT_EQ(set.show_targ_info, 0);
    EXPECT_EQ(flt[0].rocket_mode, 0);
}

TEST_F(Keys, KeyPressedHoldsTheLowByte)
{
    special(KC_UP);   // 32256 = 126 * 256
    EXPECT_EQ(mnw.key_pressed, KC_UP & 0xFF);
    key('x');
    EXPECT_EQ(mnw.key_pressed, 'x');
}

TEST_F(Keys, WeaponSelectionNeverLandsOnAnEmptySlot)
{
    veh[0].wpn_type[0] = 1;
    veh[0].wpn_type[1] = 2;
    veh[0].wpn_type[3] = 1;
    veh[0].wpn_type[9] = 2;
    flt[0].weapon_sel = 0;
    special(KC_UP);   // slot -1 is outside the rack
    EXPECT_EQ(flt[0].weapon_sel, 0);
    special(KC_DOWN);
    EXPECT_EQ(flt[0].weapon_sel, 1);
    special(KC_DOWN);   // slot 2 is empty: stay
    EXPECT_EQ(flt[0].weapon_sel, 1);
    special(KC_UP);
    EXPECT_EQ(flt[0].weapon_sel, 0);
    flt[0].weapon_sel = 9;
    special(KC_DOWN);   // slot 10 does not exist
    EXPECT_EQ(flt[0].weapon_sel, 9);
}

TEST_F(Keys, SingleWeaponArrowsDoNothing)
{
    veh[0].wpn_type[4] = 1;
    flt[0].weapon_sel = 4;
    special(KC_UP);
    special(KC_DOWN);
    EXPECT_EQ(flt[0].weapon_sel, 4);
}

TEST_F(Keys, ArrowsInAnOutsideViewLeaveTheWeaponAlone)
{
    veh[0].wpn_type[0] = 1;
    veh[0].wpn_type[1] = 1;
    ren.view_is_external = 1;
    ren.view_type_act = 910;
    special(KC_DOWN);
    special(KC_SHIFT_DOWN);
    EXPECT_EQ(flt[0].weapon_sel, 0);
}

// The editor as a fresh game opens it: no entry selected yet.
TEST_F(Keys, EditorCameraCapturesTheKeys)
{
    mnw.top_win = WIN_EDITOR;
    flt[0].stab_aug_on = 1;
    key('a');
    EXPECT_FLOAT_EQ(set.edit_psi, 1.0f);
    key('d');
    key('d');
    EXPECT_FLOAT_EQ(set.edit_psi, 359.0f);
    key('w');
    EXPECT_FLOAT_EQ(set.edit_phi, 359.0f);
    key('s');
    key('s');
    EXPECT_FLOAT_EQ(set.edit_phi, 1.0f);
    key('-');
    EXPECT_NEAR(set.edit_xyz[2], 110.0f, 1e-3);
    set.edit_xyz[2] = 10.5f;
    key('=');
    EXPECT_FLOAT_EQ(set.edit_xyz[2], 10.0f);   // never closer than 10
    special(KC_LEFT);
    EXPECT_FLOAT_EQ(set.edit_xyz[0], -0.2f);
    special(KC_UP);
    EXPECT_FLOAT_EQ(set.edit_xyz[1], 0.2f);
    key(' ');
    EXPECT_FLOAT_EQ(set.edit_xyz[0], 0.0f);
    EXPECT_FLOAT_EQ(set.edit_xyz[1], 0.0f);
    EXPECT_FLOAT_EQ(set.edit_xyz[2], 100.0f);
    EXPECT_FLOAT_EQ(set.edit_psi, 0.0f);
    EXPECT_FLOAT_EQ(set.edit_phi, 0.0f);

    // None of it reached the flight: no view, fire, stability, pause or throttle.
    key('p');
    key('9');
    EXPECT_EQ(ren.view_menu_TYPE, -1);
    EXPECT_EQ(mnw.fire_key_is_down, 0);
    EXPECT_EQ(flt[0].stab_aug_on, 1);
    EXPECT_EQ(mnw.paused, 0);
    EXPECT_FLOAT_EQ(flt[0].YK_thro, 0.0f);
}

TEST_F(Keys, EditorOwnsTheKeysWhateverItsEntryState)
{
    // 0 is what a cleared settings record holds before any tab was visited.
    for (int entry : {0, 3, -1}) {
        mnw.top_win = WIN_EDITOR;
        set.entry_field = entry;
        flt[0].stab_aug_on = 1;
        for (int c : {'5', 'p', ' ', '\\', 't', 'i', 's'}) key(c);
        EXPECT_FLOAT_EQ(flt[0].YK_thro, 0.0f) << entry;
        EXPECT_EQ(mnw.paused, 0) << entry;
        EXPECT_EQ(flt[0].stab_aug_on, 1) << entry;
        EXPECT_EQ(ren.view_menu_TYPE, -1) << entry;
        EXPECT_EQ(mnw.fire_key_is_down, 0) << entry;
        EXPECT_EQ(set.show_targ_info, 0) << entry;
    }
    // With no entry selected the same keys move the editor's camera instead.
    EXPECT_FLOAT_EQ(set.edit_phi, 1.0f);
}

TEST_F(Keys, FunctionKeysAreIgnored)
{
    APPLICATION_handlekey(KEY_FUNCTION, 'p');
    EXPECT_EQ(mnw.paused, 0);
}

// --- Enter: the target closest to the line of sight ---------------------------

void place_obj(int g, int type, float x, float y, float z)
{
    obj[g].type = type;
    obj[g].xyz[0] = x;
    obj[g].xyz[1] = y;
    obj[g].xyz[2] = z;
}

// Each button function pressed on the stick does what its key does typed.
TEST_F(Keys, JoystickButtonsActLikeTyping)
{
    hooks.joy_key = APPLICATION_handlekey;
    reg.num_objs = 2;
    place_obj(0, OBJ_TARGET, 500, 0, -1000);
    place_obj(1, OBJ_TARGET, -50, 0, -1000);   // nearest the nose
    set.num_ships = 1;
    flt[0].targ_type = 1;
    flt[0].targ_index = 0;

    JOY_press_one(JOY_BTN_TARGET_LOS);   // as Enter: the nearest the line of sight
    EXPECT_EQ(flt[0].targ_type, 0);
    EXPECT_EQ(flt[0].targ_index, 1);
    EXPECT_EQ(ren.view_menu_TYPE, -1) << "the target button changed the view";

    JOY_press_one(JOY_BTN_PAUSE);
    EXPECT_EQ(mnw.paused, 1);
    JOY_press_one(JOY_BTN_PAUSE);
    JOY_press_one(JOY_BTN_STAB_AUG);
    EXPECT_EQ(flt[0].stab_aug_on, 1);
    JOY_press_one(JOY_BTN_REVERSE);
    EXPECT_EQ(flt[0].in_reverse, 1);
    JOY_press_one(JOY_BTN_FIRE);
    EXPECT_EQ(mnw.fire_key_is_down, 1);
    JOY_release_one(JOY_BTN_FIRE);
    EXPECT_EQ(mnw.fire_key_is_down, 0);
    EXPECT_EQ(mnw.paused, 0);
    EXPECT_EQ(ren.view_menu_TYPE, -1);
    hooks.joy_key = nullptr;
}

TEST_F(Keys, EnterPicksTheObjectNearestTheNose)
{
    // Heading 0 looks along -z.
    reg.num_objs = 4;
    place_obj(0, OBJ_TARGET, 500, 0, -1000);   // ~26.6 deg right
    place_obj(1, OBJ_HOOP, 0, 0, -1000);       // dead ahead, but hoops are not targets
    place_obj(2, OBJ_ASTEROID, -100, 0, -1000);   // ~5.7 deg left
    place_obj(3, OBJ_COMET, 0, 300, -1000);       // ~16.7 deg up
    key('\r');
    EXPECT_EQ(flt[0].targ_type, 0);
    EXPECT_EQ(flt[0].targ_index, 2);
}

TEST_F(Keys, EnterFollowsTheNoseHeadingAndPitch)
{
    reg.num_objs = 2;
    place_obj(0, OBJ_TARGET, 0, 0, -1000);   // north
    place_obj(1, OBJ_TARGET, 1000, 0, 0);    // east
    flt[0].psi = 90.0f;
    key('\r');
    EXPECT_EQ(flt[0].targ_index, 1);
    flt[0].psi = 0.0f;
    flt[0].the = 0.0f;
    key('\r');
    EXPECT_EQ(flt[0].targ_index, 0);
}

TEST_F(Keys, EnterTiesKeepTheEarlierCandidate)
{
    reg.num_objs = 2;
    place_obj(0, OBJ_TARGET, 100, 0, -1000);
    place_obj(1, OBJ_TARGET, -100, 0, -1000);   // the mirror image: same offset
    set.num_ships = 2;
    flt[1].in_play = 1;
    flt[1].x = 100;
    flt[1].z = -1000;   // same offset again, but ships come after objects
    flt[0].targ_type = 1;
    flt[0].targ_index = 1;
    key('\r');
    EXPECT_EQ(flt[0].targ_type, 0);
    EXPECT_EQ(flt[0].targ_index, 0);
}

TEST_F(Keys, EnterChoosesAShipInPlay)
{
    reg.num_objs = 1;
    place_obj(0, OBJ_TARGET, 1000, 0, -1000);
    set.num_ships = 3;
    flt[1].in_play = 0;   // dead ahead but out of play
    flt[1].z = -500;
    flt[2].in_play = 1;
    flt[2].x = 50;
    flt[2].z = -1000;
    key('\r');
    EXPECT_EQ(flt[0].targ_type, 1);
    EXPECT_EQ(flt[0].targ_index, 2);
}

TEST_F(Keys, EnterWithNothingToTargetLeavesTheTarget)
{
    reg.num_objs = 2;
    place_obj(0, OBJ_HOOP, 0, 0, -1000);
    place_obj(1, OBJ_EMPTY, 0, 0, -500);
    set.num_ships = 2;
    flt[1].in_play = 0;
    flt[0].targ_type = 0;
    flt[0].targ_index = 7;
    key('\r');
    EXPECT_EQ(flt[0].targ_type, 0);
    EXPECT_EQ(flt[0].targ_index, 7);
}

TEST_F(Keys, TargDelangWrapsAndMeasuresBothAngles)
{
    float best = 180.0f;
    // Straight behind at heading 0: 180 degrees off does not beat 180.
    EXPECT_EQ(get_targ_delang(0, 0, 1000, 0, 0, &best), 0);
    // Heading 350 with a target at heading 10: 20 degrees, not 340.
    EXPECT_EQ(get_targ_delang(std::sin(10 * 0.0174533f), 0, -std::cos(10 * 0.0174533f), 350, 0, &best), 1);
    EXPECT_NEAR(best, 20.0f, 0.01f);
    // 3-4-5: 30 degrees across and 40 up gives 50.
    best = 180.0f;
    const float d = 0.0174533f;
    get_targ_delang(std::sin(30 * d) * std::cos(40 * d), std::sin(40 * d), -std::cos(30 * d) * std::cos(40 * d), 0, 0,
                    &best);
    EXPECT_NEAR(best, 50.0f, 0.01f);
}

}  // namespace

namespace {

// h and a joystick button with its function both reach the enemy pick; in
// an asteroid field the rocks around never take the target from it.
TEST_F(Keys, EnemyKeyAndItsButtonTargetTheEnemyNotTheRocks)
{
    reg.num_objs = 1;
    place_obj(0, OBJ_ASTEROID, 0, 0, -100);   // right on the nose
    set.num_ships = 3;
    for (int s = 1; s < 3; s++) {
        flt[s].in_play = 1;
        flt[s].is_enemy = 1;
    }
    flt[1].z = -4000.0f, flt[2].z = 3000.0f;   // the nearer one behind
    flt[0].targ_type = 0, flt[0].targ_index = 0;
    key('h');
    EXPECT_EQ(flt[0].targ_type, 1);
    EXPECT_EQ(flt[0].targ_index, 2);
    hooks.joy_key = APPLICATION_handlekey;   // as start-up wires it
    JOY_press_one(JOY_BTN_TARGET_ENEMY);
    EXPECT_EQ(flt[0].targ_index, 1) << "the button steps on like the key";
    // Upper case is not the key.
    key('H');
    EXPECT_EQ(flt[0].targ_index, 1);
}

}  // namespace
