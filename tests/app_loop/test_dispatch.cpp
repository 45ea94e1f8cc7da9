// test_dispatch.cpp -- keys, clicks and window changes through the framework into the game
//
// Runs without a window: the drawing calls find no context and do nothing,
// and what is checked is the state the framework and the game keep.
#include "core/hl_types.h"
#include "app/hl_event.h"
#include "app/space_main.h"
#include "core/hl_hooks.h"
#include "core/hl_mnw.h"
#include "core/ren.h"
#include "ui/hl_btn.h"
#include "ui/hl_windows.h"
#include "render/hud.h"
#include "sim/trajectory.h"

#include "core/hl_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_record(mnw);
        mnw.x_res_now = 1024;
        mnw.y_res_now = 768;
        MACIBM_compute_screen();
        mnw.menu_up = MENU_NONE;
        mnw.entry_field = -1;
        g_cs_input[0] = 0;
        ui_context_reset();
        g_done = 0;
        return_hit = 0;
        std::strcpy(set.spa_path[0], "Orbrix Resources:spaceships:hornet.spa");
        MACIBM_startwind(0, "test");
        // A restart hands the view back to the cockpit, as start-up wires it.
        hooks.start_reset_done = APPLICATION_start_reset;
    }
    void press(int vkey, int shift = 0, int ctrl = 0) { MACIBM_handlekey_mods(vkey, shift, ctrl); }
};

TEST_F(Dispatch, TextFieldKeepsItsKeysFromTheGame)
{
    mnw.entry_field = 2;
    press('P');
    EXPECT_EQ(mnw.paused, 0);
    EXPECT_STREQ(g_cs_input, "p");
    EXPECT_EQ(mnw.key_pressed, 'p');

    mnw.entry_field = -1;
    press('P');
    EXPECT_EQ(mnw.paused, 1);
    EXPECT_STREQ(g_cs_input, "pp");
}

TEST_F(Dispatch, EntryEndingKeyLeavesTheFieldAndReachesTheGame)
{
    mnw.entry_field = 2;
    std::strcpy(g_cs_input, "12");
    ren.view_menu_TYPE = 0;
    press(PK_OEM_PLUS, 1);   // '+': zoom step and view 914
    EXPECT_EQ(mnw.entry_field, -1);
    EXPECT_EQ(ren.view_menu_TYPE, 914);
    EXPECT_STREQ(g_cs_input, "12");
}

TEST_F(Dispatch, NumberFieldTakesTypedKeysAndEnterKeepsTheEditorOpen)
{
    MACIBM_startwind(WIN_EDITOR, "test");
    flt[0].YK_thro = 0.0f;
    float v = 40.0f;
    auto field = [&] { return BTN_flt_range(200, 600, &v, 5, 1, -9999.9f, 9999.9f, ""); };
    mnw.mx = 212, mnw.my = 604, mnw.mouse_clicked = 1;
    field();
    mnw.mouse_clicked = 0;
    ASSERT_TRUE(BTN_number_entry_active());
    // Main-row and keypad digits, the sign, the point; letters are dropped.
    const int keys[] = {PK_OEM_MINUS, '1', PK_NUMPAD0 + 2, 'P', PK_OEM_PERIOD, PK_NUMPAD0 + 5};
    for (int k : keys) press(k);
    field();
    EXPECT_FLOAT_EQ(v, -12.5f);
    EXPECT_EQ(mnw.paused, 0);
    EXPECT_FLOAT_EQ(flt[0].YK_thro, 0.0f);
    press(PK_RETURN);
    EXPECT_FALSE(BTN_number_entry_active());
    EXPECT_EQ(mnw.top_win, WIN_EDITOR);   // Enter ended the typing, not the window
    field();
    EXPECT_FLOAT_EQ(v, -12.5f);

    // Escape puts the old value back.
    mnw.mouse_clicked = 1;
    field();
    mnw.mouse_clicked = 0;
    press('9');
    press(PK_ESCAPE);
    field();
    EXPECT_FLOAT_EQ(v, -12.5f);
    EXPECT_FALSE(BTN_number_entry_active());
}

// A part's name in the editor: the editing keys move and erase in the
// name, Return ends the typing and leaves the editor open.
TEST_F(Dispatch, TextFieldKeysEditTheNameAndReturnOnlyEndsTheTyping)
{
    MACIBM_startwind(WIN_EDITOR, "test");
    BTN_start_text_entry(2, "wing");
    press(PK_HOME);
    press('A', 1);
    press(PK_END);
    press(PK_LEFT);
    press(PK_BACK);
    press(PK_RIGHT);
    press('S');
    press(PK_LEFT);
    press(PK_LEFT);
    press(PK_DELETE);
    press(PK_NUMPAD0 + 2);
    EXPECT_STREQ(g_cs_input, "Awi2s");
    EXPECT_EQ(mnw.entry_field, 2);
    press(PK_RETURN);
    EXPECT_EQ(mnw.entry_field, -1);
    EXPECT_EQ(mnw.top_win, WIN_EDITOR);
    EXPECT_EQ(return_hit, 0);
    EXPECT_STREQ(g_cs_input, "Awi2s");
}

TEST_F(Dispatch, FileDialogKeepsItsKeysFromTheGame)
{
    MACIBM_startwind(999, "test");
    press('P');
    EXPECT_EQ(mnw.paused, 0);
    EXPECT_EQ(mnw.key_pressed, 'p');
}

// An alert about a failed take once let Control+space start the next one
// under it: no key reaches the game while a modal window is up, and Enter
// still answers the window.
TEST_F(Dispatch, NoGameKeyActsUnderAnAlertPromptOrFileDialog)
{
    const int modal[] = {WIN_ALERT, WIN_SAVEPROMPT, WIN_FILEDLG_OPEN, WIN_FILEDLG_SAVE};
    for (int w : modal) {
        MACIBM_startwind(w, "test");
        mnw.paused = 0;
        mnw.keylist_up = 0;
        ren.view_menu_TYPE = 0;
        press('P');
        press(PK_TAB);
        press(PK_OEM_PLUS, 1);   // '+': a zoom step and view 914
        press(PK_SPACE, 0, 1);   // Control+space: a take
        EXPECT_EQ(mnw.paused, 0) << w;
        EXPECT_EQ(mnw.keylist_up, 0) << w;
        EXPECT_EQ(ren.view_menu_TYPE, 0) << w;
        EXPECT_EQ(mnw.top_win, w);
        return_hit = 0;
        press(PK_RETURN);
        EXPECT_EQ(return_hit, 1) << w;
    }
    // The same keys act in flight.
    MACIBM_startwind(WIN_NONE, "test");
    press('P');
    press(PK_TAB);
    EXPECT_EQ(mnw.paused, 1);
    EXPECT_EQ(mnw.keylist_up, 1);
}

TEST_F(Dispatch, SaveDialogTakesDashesAndUnderscoresInTheName)
{
    MACIBM_startwind(WIN_FILEDLG_SAVE, "test");
    mnw.entry_field = 1;
    std::strcpy(g_cs_input, "my");
    press(PK_OEM_MINUS, 1);
    press(PK_OEM_MINUS);
    press('S');
    EXPECT_STREQ(g_cs_input, "my_-s");
    EXPECT_EQ(mnw.entry_field, 1);
}

TEST_F(Dispatch, EnterClosesANonModalWindowButNotAnAlert)
{
    MACIBM_startwind(3, "test");
    press(PK_RETURN);
    EXPECT_EQ(return_hit, 1);
    EXPECT_EQ(mnw.top_win, 0);

    MACIBM_startwind(1012, "test");
    press(PK_RETURN);
    EXPECT_EQ(mnw.top_win, 1012);
}

TEST_F(Dispatch, CloseBoxesAtBothTopCorners)
{
    struct click {
        float mx, my;
        int closes;
    };
    // Window 3 is 520 x 275.
    const click clicks[] = {{0, 255, 1}, {25, 275, 1}, {12, 265, 1}, {495, 260, 1}, {520, 275, 1},
                            {26, 265, 0}, {12, 254, 0}, {260, 265, 0}, {494, 265, 0}};
    for (const click& c : clicks) {
        MACIBM_startwind(3, "test");
        mnw.mx = c.mx;
        mnw.my = c.my;
        MACIBM_handleclick(0);
        EXPECT_EQ(mnw.top_win, c.closes ? 0 : 3) << c.mx << "," << c.my;
    }
    // Modal windows have no close box.
    MACIBM_startwind(1013, "test");
    mnw.mx = 10;
    mnw.my = 160;
    MACIBM_handleclick(0);
    EXPECT_EQ(mnw.top_win, 1013);
}

TEST_F(Dispatch, WindowCodesGiveTitleSizeAndCentredPlace)
{
    std::strcpy(mnw.text[600], "Alert");
    std::strcpy(mnw.text[601], "Files");
    struct row {
        int code;
        const char* title;
        float dx, dy, x, y;
    };
    const row rows[] = {
        {1, "Orbrix Resources:spaceships:hornet.spa", 1000, 750, 12, 9},
        {3, "Combat setup", 520, 275, 252, 247},
        {999, "Files", 341, 484, 342, 142},
        {1012, "Alert", 400, 220, 312, 274},
        {1013, "Files", 300, 166, 362, 301},
        {1014, "Files", 341, 484, 342, 142},
        {2, "", 1024, 768, 0, 0},
        {0, "", 1024, 768, 0, 0},
        {-1, "", 1024, 768, 0, 0},
    };
    for (const row& r : rows) {
        mnw.entry_field = 4;
        mnw.menu_up = 2;
        mnw.now_dragging = mnw.mouse_clicked = mnw.mouse_is_joy = 1;
        plot_init_lights = 0;
        MACIBM_startwind(r.code, "test");
        EXPECT_EQ(mnw.top_win, r.code);
        EXPECT_STREQ(mnw.win_name, r.title) << r.code;
        EXPECT_FLOAT_EQ(mnw.win_dx, r.dx) << r.code;
        EXPECT_FLOAT_EQ(mnw.win_dy, r.dy) << r.code;
        EXPECT_FLOAT_EQ(mnw.win_x, r.x) << r.code;
        EXPECT_FLOAT_EQ(mnw.win_y, r.y) << r.code;
        EXPECT_EQ(mnw.entry_field, -1);
        EXPECT_EQ(mnw.menu_up, MENU_NONE);
        EXPECT_EQ(mnw.now_dragging + mnw.mouse_clicked + mnw.mouse_is_joy, 0);
        EXPECT_EQ(plot_init_lights, 1);
    }

    // On a wider screen the full-screen windows hang off both sides equally.
    // (1600 x 1024 at 4/3 pixels a unit: 1200 x 768 units.)
    mnw.x_res_now = 1600;
    mnw.y_res_now = 1024;
    MACIBM_compute_screen();
    EXPECT_NEAR(mnw.x_off, 88, 1e-3f);
    EXPECT_NEAR(mnw.y_off, 0, 1e-3f);
    EXPECT_NEAR(mnw.x1_pix, -88, 1e-3f);
    EXPECT_NEAR(mnw.x2_pix, 1112, 1e-3f);
    EXPECT_NEAR(mnw.y2_pix, 768, 1e-3f);
    MACIBM_startwind(6, "test");
    EXPECT_NEAR(mnw.win_x, -88, 1e-3f);
    EXPECT_FLOAT_EQ(mnw.win_y, 0);
    // The rendering window keeps the size its sections are laid out for, and
    // bears the title the driver gave it.
    MACIBM_set_window_title(5, "Rendering");
    MACIBM_startwind(5, "test");
    EXPECT_FLOAT_EQ(mnw.win_dx, 1024);
    EXPECT_FLOAT_EQ(mnw.win_dy, 768);
    EXPECT_FLOAT_EQ(mnw.win_x, 0);
    EXPECT_STREQ(mnw.win_name, "Rendering");
    MACIBM_set_window_title(5, "");
}

TEST_F(Dispatch, ScreenSizeSetsScaleOffsetsMouseAndFrame)
{
    // scale: the logical screen as large as the screen holds it, larger or
    // smaller; the spare room goes to the sides or the top.
    const struct {
        int w, h;
        float scale, x_off, y_off;
    } cases[] = {
        {1024, 768, 1, 0, 0},           {1920, 1080, 1.40625f, 170.6667f, 0}, {2047, 1535, 1.9986979f, 0.0834f, 0},
        {2560, 1536, 2, 128, 0},        {3840, 2160, 2.8125f, 170.6667f, 0},  {800, 600, 0.78125f, 0, 0},
        {1280, 720, 0.9375f, 170.6667f, 0}, {100, 100, 0.09765625f, 0, 256}, {2560, 1080, 1.40625f, 398.2222f, 0},
        {1280, 1024, 1.25f, 0, 51.2f},
    };
    for (const auto& c : cases) {
        mnw.x_res_now = c.w;
        mnw.y_res_now = c.h;
        MACIBM_compute_screen();
        EXPECT_FLOAT_EQ(mnw.xy_scale, c.scale) << c.w << "x" << c.h;
        EXPECT_NEAR(mnw.x_off, c.x_off, 0.001f) << c.w << "x" << c.h;
        EXPECT_NEAR(mnw.y_off, c.y_off, 0.001f) << c.w << "x" << c.h;
        // The extent covers the screen exactly, so nothing is cut off.
        EXPECT_NEAR((mnw.x2_pix - mnw.x1_pix) * mnw.xy_scale, (float)c.w, 0.01f);
        EXPECT_NEAR((mnw.y2_pix - mnw.y1_pix) * mnw.xy_scale, (float)c.h, 0.01f);

        // In the flight view a pixel maps back to the logical point drawn there.
        MACIBM_startwind(0, "test");
        plat_event e{};
        e.kind = PE_MOUSE_MOVE;
        e.x = (int)std::lround((512.0f + mnw.x_off) * mnw.xy_scale);
        e.y = (int)std::lround(c.h - 384.0f * mnw.xy_scale);
        IBM_handlewin(e);
        EXPECT_NEAR(mnw.mx, 512.0f, 0.6f / mnw.xy_scale) << c.w << "x" << c.h;
        EXPECT_NEAR(mnw.my, 384.0f, 0.6f / mnw.xy_scale) << c.w << "x" << c.h;
        // The heads-up frame stands 10 pixels inside every edge.
        HUD_set_frame();
        EXPECT_NEAR((hud.HUD_x1 - mnw.x1_pix) * mnw.xy_scale, 10.0f, 0.01f);
        EXPECT_NEAR((mnw.y2_pix - hud.HUD_y2) * mnw.xy_scale, 10.0f, 0.01f);
    }
}

TEST_F(Dispatch, StoredWindowSizeFitsTheDesktop)
{
    const struct {
        int w, h, desk_w, desk_h, want_w, want_h;
    } cases[] = {
        {1280, 720, 1920, 1080, 1280, 720},   // kept
        {2560, 1440, 1920, 1080, 1920, 1080}, // larger than the desktop
        {0, 600, 1920, 1080, 1024, 768},      // nonsense: the first size
        {-5, -5, 1920, 1080, 1024, 768},
        {99999, 768, 1920, 1080, 1024, 768},
        {0, 0, 800, 600, 800, 600},           // the first size, fitted
        {1280, 720, 0, 0, 1280, 720},         // desktop unknown
    };
    for (const auto& c : cases) {
        mnw.x_win_req = c.w;
        mnw.y_win_req = c.h;
        MACIBM_fit_window_size(c.desk_w, c.desk_h);
        EXPECT_EQ(mnw.x_win_req, c.want_w) << c.w << "x" << c.h << " on " << c.desk_w;
        EXPECT_EQ(mnw.y_win_req, c.want_h) << c.w << "x" << c.h << " on " << c.desk_w;
    }
}

TEST_F(Dispatch, WindowEventsUpdateTheInputState)
{
    MACIBM_startwind(3, "test");   // at (252, 247)
    plat_event e{};
    e.kind = PE_MOUSE_MOVE;
    e.x = 300;
    e.y = 500;
    IBM_handlewin(e);
    EXPECT_FLOAT_EQ(mnw.mx, 48);
    EXPECT_FLOAT_EQ(mnw.my, 21);

    mnw.fire_key_is_down = 1;
    e = plat_event{};
    e.kind = PE_KEY_DOWN;
    e.vkey = 'T';
    IBM_handlewin(e);
    EXPECT_EQ(mnw.key_hit, 1);
    EXPECT_EQ(mnw.any_key_is_down, 1);
    e.kind = PE_KEY_UP;
    IBM_handlewin(e);
    EXPECT_EQ(mnw.fire_key_is_down, 1);   // only the fire key's own release stops the fire
    EXPECT_EQ(mnw.any_key_is_down, 0);
    e.vkey = PK_SPACE;
    IBM_handlewin(e);
    EXPECT_EQ(mnw.fire_key_is_down, 0);
    e.vkey = 'T';

    // Alt combinations belong to the desktop.
    mnw.key_hit = 0;
    e.kind = PE_KEY_DOWN;
    e.vkey = 'P';
    e.alt = 1;
    IBM_handlewin(e);
    EXPECT_EQ(mnw.key_hit, 0);
    EXPECT_EQ(mnw.paused, 0);
}

TEST_F(Dispatch, TapWithinOnePassReachesASlider)
{
    // Window 3 sits at (252, 247); its slider from x 100 to 200 at y 100.
    MACIBM_startwind(3, "test");
    auto button = [](int kind, int x, int y) {
        plat_event e{};
        e.kind = kind;
        e.button = 1;
        e.x = x;
        e.y = y;
        IBM_handlewin(e);
    };
    for (bool release_first : {false, true}) {
        mnw.mouse_clicked = mnw.mouse_lifted = 0;
        if (release_first) button(PE_MOUSE_UP, 10, 10);   // the end of an earlier press
        button(PE_MOUSE_DOWN, 252 + 175, 768 - 247 - 100);
        if (!release_first) button(PE_MOUSE_UP, 252 + 175, 768 - 247 - 100);
        MACIBM_mouse_timing();
        float level = 0.0f;
        EXPECT_EQ(BTN_slide_scale(100, 100, 100, 45, 0, 1, &level, 1, "", ""), 1) << release_first;
        EXPECT_NEAR(level, 0.75f, 1e-3) << release_first;
        // The tap's release ends the hold at the next pass; a held press goes on.
        mnw.mouse_clicked = mnw.mouse_lifted = 0;
        MACIBM_mouse_timing();
        EXPECT_EQ(mnw.now_dragging, release_first ? 1 : 0) << release_first;
        button(PE_MOUSE_UP, 0, 0);
        MACIBM_mouse_timing();
    }
}

TEST_F(Dispatch, ClosingTheWindowEndsEvenAModalLoop)
{
    MACIBM_startwind(1012, "test");
    plat_event e{};
    e.kind = PE_QUIT;
    IBM_handlewin(e);
    EXPECT_EQ(g_done, 1);
    EXPECT_NE(mnw.top_win, 1012);
    g_done = 0;
}

// Keys typed faster than the frames come: at four frames a second (a busy
// machine) a player selects the torpedo, fires it and goes back to the laser
// with presses 0.1 s apart, each held 0.03 s. Several whole presses land in
// one pass; each must still be seen down by a flight step, in order.
struct timed_event {
    double t;
    plat_event e;
};
std::vector<timed_event> g_typed;
size_t g_next_typed = 0;
double g_pass_time = 0.0;

bool typed_poll(plat_event* e)
{
    if (g_next_typed >= g_typed.size() || g_typed[g_next_typed].t > g_pass_time) return false;
    *e = g_typed[g_next_typed++].e;
    return true;
}

TEST_F(Dispatch, QuickPressesAreEachSeenByAFlightStepAtAFewFramesASecond)
{
    std::memset(&veh[0], 0, sizeof veh[0]);
    veh[0].wpn_type[0] = veh[0].wpn_type[1] = WPN_LASER;
    veh[0].laser_range[0] = veh[0].laser_range[1] = 1000;
    veh[0].wpn_type[2] = WPN_TORP;
    veh[0].torp_accel_len[2] = 2;
    flt[0].torp_num = 4;
    flt[0].is_tweaked = 0;
    flt[0].weapon_sel = 1;
    mnw.paused = 0;
    ren.view_is_external = 0;
    weapons_reset_fire_edge();

    g_typed.clear();
    g_next_typed = 0;
    const int keys[] = {PK_DOWN, PK_SPACE, PK_UP};
    double t = 0.05;
    for (int vkey : keys) {
        for (int kind : {PE_KEY_DOWN, PE_KEY_UP}) {
            plat_event e{};
            e.kind = kind;
            e.vkey = vkey;
            g_typed.push_back({kind == PE_KEY_DOWN ? t : t + 0.03, e});
        }
        t += 0.1;
    }
    std::vector<int> selected, fired;
    for (g_pass_time = 0.25; g_next_typed < g_typed.size() && g_pass_time < 5.0; g_pass_time += 0.25) {
        MACIBM_drain_events(typed_poll);
        const int before = flt[0].torp_num;
        weapons_player_fire(0);
        selected.push_back(flt[0].weapon_sel);
        fired.push_back(before - flt[0].torp_num);
    }
    int launched = 0;
    for (int f : fired) launched += f;
    EXPECT_EQ(launched, 1);
    EXPECT_EQ(flt[0].torp_num, 3);
    EXPECT_EQ(flt[0].weapon_sel, 1) << "back on the laser";
    EXPECT_EQ(mnw.fire_key_is_down, 0);
    EXPECT_LT(g_pass_time, 2.0) << "a few passes catch up with the typing";
    // The same keys with a window in front are all taken in one pass: a
    // window takes keys as typed, and nothing steps.
    MACIBM_startwind(WIN_OTHERSHIPS, "test");
    g_next_typed = 0;
    g_pass_time = 99.0;
    MACIBM_drain_events(typed_poll);
    EXPECT_EQ(g_next_typed, g_typed.size());
    MACIBM_startwind(0, "test");
}

// The laser stays on while the fire key is held, whatever else is let go
// meanwhile: a pilot steers with the keypad and retargets with h while firing.
TEST_F(Dispatch, OnlyLettingGoOfTheFireKeyStopsTheFire)
{
    auto send = [](int kind, int vkey) {
        plat_event e{};
        e.kind = kind;
        e.vkey = vkey;
        IBM_handlewin(e);
    };
    send(PE_KEY_DOWN, PK_SPACE);
    EXPECT_EQ(mnw.fire_key_is_down, 1);
    for (int vkey : {(int)PK_NUMPAD0 + 9, (int)PK_NUMPAD0 + 2, (int)'H', (int)PK_UP}) {
        send(PE_KEY_DOWN, vkey);
        send(PE_KEY_UP, vkey);
        EXPECT_EQ(mnw.fire_key_is_down, 1) << vkey;
    }
    send(PE_KEY_UP, PK_SPACE);
    EXPECT_EQ(mnw.fire_key_is_down, 0);
}

} // namespace
