// test_widgets.cpp -- widgets driven by synthetic mouse state: numbers, buttons, switches, lists, sliders, text
#include "ui_fixture.h"

using namespace uitest;

// --- number fields ---------------------------------------------------------------

TEST_F(WidgetTest, DigitCellsStepLeftToRightUpAndDown)
{
    // dig 4, dec 1 at (100, 100): cells of 10 units step 100, 10, 1, 0.1.
    struct row {
        float mx, my, delta;
    } rows[] = {
        {105, 110, 100}, {115, 110, 10}, {125, 110, 1}, {135, 110, 0.1f},
        {105, 95, -100}, {115, 95, -10}, {125, 95, -1}, {135, 95, -0.1f},
        {125, 118, 1},   // on the up arrow
        {125, 85, -1},   // on the down arrow
    };
    for (const row& r : rows) {
        float v = 500.0f;
        click_at(r.mx, r.my);
        EXPECT_EQ(BTN_flt_range(100, 100, &v, 4, 1, 0, 999.9f, "mass|(kg)"), 1);
        EXPECT_NEAR(v, 500.0f + r.delta, 1e-3) << r.mx << "," << r.my;
    }
}

TEST_F(WidgetTest, ClickOnACellEdgeStepsExactlyOneCell)
{
    // An edge belongs to the cell it starts; the field's right edge to the last cell.
    const struct {
        float mx, result;
    } rows[] = {{100, 600.0f}, {110, 510.0f}, {120, 501.0f}, {130, 500.1f}, {140, 500.1f}};
    for (const auto& r : rows) {
        float v = 500.0f;
        click_at(r.mx, 110);
        EXPECT_EQ(BTN_flt_range(100, 100, &v, 4, 1, 0, 999.9f, ""), 1);
        EXPECT_NEAR(v, r.result, 1e-3) << r.mx;
    }
}

TEST_F(WidgetTest, NumberFieldIgnoresClicksOutsideItsBox)
{
    float v = 500.0f;
    click_at(145, 110); // right of the four cells
    EXPECT_EQ(BTN_flt_range(100, 100, &v, 4, 1, 0, 999.9f, ""), 0);
    click_at(115, 125); // above the box
    EXPECT_EQ(BTN_flt_range(100, 100, &v, 4, 1, 0, 999.9f, ""), 0);
    EXPECT_FLOAT_EQ(v, 500.0f);
}

TEST_F(WidgetTest, ValuesOutsideTheRangeAreClampedWhenDrawn)
{
    float v = 5000.0f;
    EXPECT_EQ(BTN_flt_range(100, 100, &v, 4, 1, 0, 999.9f, ""), 0); // no click at all
    EXPECT_FLOAT_EQ(v, 999.9f);
    v = -3;
    BTN_flt_range(100, 100, &v, 4, 1, 0, 999.9f, "");
    EXPECT_FLOAT_EQ(v, 0.0f);
    int n = 12;
    BTN_int_range(85, 189, &n, 1, 1, 9, "total number of ships");
    EXPECT_EQ(n, 9);
    // Stepping past the top stays at the top.
    float w = 995.0f;
    click_at(105, 110);
    BTN_flt_range(100, 100, &w, 4, 1, 0, 999.9f, "");
    EXPECT_FLOAT_EQ(w, 999.9f);
}

TEST_F(WidgetTest, TypedNumberLandsInTheFieldHeldToItsRange)
{
    const struct {
        int dig, dec;
        float lo, hi;
        const char* keys;
        float result;
    } cases[] = {
        {4, 1, 0, 999.9f, "12.5", 12.5f},
        {4, 1, 0, 999.9f, "12.55", 12.5f},       // no more decimals than the field shows
        {4, 1, 0, 999.9f, "1.,2", 1.2f},         // one point; a comma is a point
        {5, 0, -99999, 99999, "-42", -42.0f},    // a sign where the field has one
        {5, 0, -99999, 99999, "4-2", 42.0f},     // ...only first
        {4, 1, 0, 999.9f, "-3", 3.0f},           // none where it has none
        {5, 0, 0, 99999, "12345678", 12345.0f},  // no more digits than the field shows
        {5, 0, 0, 99999, "7.5", 75.0f},          // no point in a whole-number field
        {3, 0, 0, 500, "999", 500.0f},           // held to the range
        {3, 0, 10, 999, "5", 10.0f},
        {3, 0, 10, 999, "x", 321.0f},            // nothing typed yet: the value stays
    };
    for (const auto& c : cases) {
        float v = 321.0f;
        click_at(100 + 12, 100 + 4);   // on the digits, between the arrows
        EXPECT_EQ(BTN_flt_range(100, 100, &v, c.dig, c.dec, c.lo, c.hi, ""), 0);
        ASSERT_TRUE(BTN_number_entry_active()) << c.keys;
        EXPECT_FLOAT_EQ(v, 321.0f);   // a click there steps nothing
        release();
        for (const char* k = c.keys; *k; k++) BTN_number_key(NUMKEY_CHAR, *k);
        BTN_flt_range(100, 100, &v, c.dig, c.dec, c.lo, c.hi, "");
        BTN_number_key(NUMKEY_CONFIRM, 0);
        EXPECT_FALSE(BTN_number_entry_active());
        BTN_flt_range(100, 100, &v, c.dig, c.dec, c.lo, c.hi, "");
        EXPECT_NEAR(v, c.result, 1e-3) << c.keys;
    }
}

TEST_F(WidgetTest, TypingEndsWithEscapeOrAClickElsewhere)
{
    float v = 250.0f;
    click_at(112, 104);
    BTN_flt_range(100, 100, &v, 4, 1, 0, 999.9f, "");
    release();
    BTN_number_key(NUMKEY_CHAR, '7');
    BTN_number_key(NUMKEY_CHAR, '8');
    BTN_number_key(NUMKEY_ERASE, 0);
    EXPECT_EQ(BTN_flt_range(100, 100, &v, 4, 1, 0, 999.9f, ""), 1);
    EXPECT_FLOAT_EQ(v, 7.0f);   // the value follows the typing
    BTN_number_key(NUMKEY_CANCEL, 0);
    BTN_flt_range(100, 100, &v, 4, 1, 0, 999.9f, "");
    EXPECT_FLOAT_EQ(v, 250.0f);
    EXPECT_FALSE(BTN_number_entry_active());

    // A click anywhere else keeps what was typed; the other field's arrow steps.
    float w = 5.0f;
    click_at(112, 104);
    BTN_flt_range(100, 100, &v, 4, 1, 0, 999.9f, "");
    release();
    BTN_number_key(NUMKEY_CHAR, '9');
    click_at(305, 310);
    BTN_flt_range(100, 100, &v, 4, 1, 0, 999.9f, "");
    EXPECT_EQ(BTN_flt_range(300, 300, &w, 2, 0, 0, 99, ""), 1);
    EXPECT_FALSE(BTN_number_entry_active());
    EXPECT_FLOAT_EQ(v, 9.0f);
    EXPECT_FLOAT_EQ(w, 15.0f);
    // Keys while nothing is being typed change nothing.
    BTN_number_key(NUMKEY_CHAR, '1');
    BTN_flt_range(100, 100, &v, 4, 1, 0, 999.9f, "");
    EXPECT_FLOAT_EQ(v, 9.0f);
}

TEST_F(WidgetTest, LargestValueForDigits)
{
    EXPECT_NEAR(BTN_max_for_digits(4, 1), 999.9f, 1e-3);
    EXPECT_NEAR(BTN_max_for_digits(3, 0), 999.0f, 1e-3);
    EXPECT_NEAR(BTN_max_for_digits(3, 2), 9.99f, 1e-4);
    EXPECT_NEAR(BTN_max_for_digits(1, 0), 9.0f, 1e-4);
    float v = -50;
    BTN_flt(100, 100, &v, 3, 1, 1, ""); // signed: -99.9 .. 99.9
    EXPECT_NEAR(v, -50, 1e-4);
    v = -500;
    BTN_flt(100, 100, &v, 3, 1, 1, "");
    EXPECT_NEAR(v, -99.9f, 1e-3);
    v = -5;
    BTN_flt(100, 100, &v, 3, 1, 0, ""); // unsigned: 0 .. 99.9
    EXPECT_FLOAT_EQ(v, 0);
}

TEST_F(WidgetTest, IntegerFieldStepsWholeNumbers)
{
    int n = 2;
    click_at(85 + 5, 189 + 10);
    EXPECT_EQ(BTN_int_range(85, 189, &n, 1, 1, 9, "total number of ships"), 1);
    EXPECT_EQ(n, 3);
}

// --- nothing reacts while a menu is open -----------------------------------------

TEST_F(WidgetTest, NoWidgetTakesAClickWhileAMenuIsOpen)
{
    for (int open : {0, 3, POPUP_MENU}) {
        mnw.menu_up = open;
        float v = 500;
        int b = 0, r = 0, tab = 0;
        float s = 0.5f;
        click_at(105, 110);
        EXPECT_EQ(BTN_flt_range(100, 100, &v, 4, 1, 0, 999.9f, ""), 0);
        EXPECT_FLOAT_EQ(v, 500);
        click_at(200, 200);
        EXPECT_EQ(BTN_action(200, 200, 0, 0, "Go"), 0);
        EXPECT_EQ(BTN_bool(200, 200, &b, "x", 0), 0);
        EXPECT_EQ(BTN_is_int(200, 200, &r, 4, "x"), 0);
        EXPECT_EQ(b, 0);
        EXPECT_EQ(r, 0);
        click_at(62 + 88, mnw.win_dy - 38);
        EXPECT_EQ(BTN_tab(1, 0, &tab, "second"), 0);
        EXPECT_EQ(tab, 0);
        click_at(350, 300);
        EXPECT_EQ(BTN_slide_scale(300, 300, 100, 45, 0, 1, &s, 1, "", ""), 0);
        EXPECT_FLOAT_EQ(s, 0.5f);
    }
}

TEST_F(WidgetTest, HoverHelpFromEveryKindOfWidgetButNotUnderAMenu)
{
    float s = 0.5f;
    mnw.mx = 350, mnw.my = 300, mnw.mouse_clicked = 0;
    BTN_slide_scale(300, 300, 100, 45, 0, 1, &s, 1, "{ Slides it", "");
    EXPECT_STREQ(mnw.help_message, "Slides it");
    BTN_action(350, 300, 0, 0, "Go");   // no help of its own: the last one stays
    EXPECT_STREQ(mnw.help_message, "Slides it");
    mnw.menu_up = 3;
    mnw.mx = 200, mnw.my = 200;
    BTN_action(200, 200, 0, 0, "Go{ Starts it");
    EXPECT_STREQ(mnw.help_message, "Slides it");

    // A help longer than the message record is cut to it, and ends there.
    const std::string long_help(700, 'h');
    mnw.help_message[sizeof mnw.help_message - 1] = 'x';
    BTN_show_help(long_help.c_str());
    EXPECT_EQ(std::strlen(mnw.help_message), sizeof mnw.help_message - 1);
}

// --- buttons and switches -----------------------------------------------------------

TEST_F(WidgetTest, ActionButtonReportsAClickInsideOnly)
{
    // "Go" is 13 units wide: the button is 34 wide, 20 high.
    click_at(200 + 16, 200 + 9);
    EXPECT_EQ(BTN_action(200, 200, 0, 0, "Go"), 1);
    click_at(200 + 18, 200);
    EXPECT_EQ(BTN_action(200, 200, 0, 0, "Go"), 0);
    mnw.mx = 200, mnw.my = 200, mnw.mouse_clicked = 0; // hovering only
    EXPECT_EQ(BTN_action(200, 200, 0, 0, "Go{ Starts it"), 0);
    EXPECT_STREQ(mnw.help_message, "Starts it");
}

TEST_F(WidgetTest, CheckBoxTogglesAndRadioSelects)
{
    int b = 0;
    click_at(300, 305);
    EXPECT_EQ(BTN_bool(300, 300, &b, "|sound on", 0), 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(BTN_bool(300, 300, &b, "|sound on", 0), 1);
    EXPECT_EQ(b, 0);
    click_at(309, 305); // outside (x - 8 .. x + 8)
    EXPECT_EQ(BTN_bool(300, 300, &b, "|sound on", 0), 0);

    int lang = 0;
    click_at(300, 305);
    EXPECT_EQ(BTN_is_int(300, 300, &lang, 6, "|Portuguese"), 1);
    EXPECT_EQ(lang, 6);
    EXPECT_EQ(BTN_is_int(300, 300, &lang, 6, "|Portuguese"), 1); // clicking the selected one keeps it
    EXPECT_EQ(lang, 6);
}

TEST_F(WidgetTest, TabClickSelectsItsTab)
{
    int tab = 0;
    click_at(62 + 88 * 2 - 45, mnw.win_dy - 38 - 30 + 12);
    EXPECT_EQ(BTN_tab(2, 1, &tab, "Equipment"), 1);
    EXPECT_EQ(tab, 2);
}

// --- pop-up list ------------------------------------------------------------------

TEST_F(WidgetTest, PopUpListOpensTheMenuAndTakesTheChoice)
{
    int sel = 0;
    const float x = 320, y = 645;
    const int code = (int)(1024 * y + x);
    click_at(x, y + 3);
    EXPECT_EQ(BTN_textlist(x, y, &sel, "16 bit colour-32 bit colour-30 bit colour", "colour depth"), 0);
    EXPECT_EQ(ui_ctx.active_popup_code, code);
    // Next frame: the list describes the pop-up menu with item 0 on its line.
    release();
    BTN_textlist(x, y, &sel, "16 bit colour-32 bit colour-30 bit colour", "colour depth");
    ASSERT_EQ(mnw.menu_up, POPUP_MENU);
    EXPECT_STREQ(mnw.item_name[POPUP_MENU][1], "32 bit colour");
    EXPECT_FLOAT_EQ(mnw.itemy1[POPUP_MENU][0], y);
    EXPECT_FLOAT_EQ(mnw.itemy1[POPUP_MENU][2], y - 24);
    EXPECT_STREQ(mnw.item_name[POPUP_MENU][3], "");

    // The player picks item 2: the menu code records it, then the list takes it.
    mnw.top_win = 5;
    click_at(x, y - 24 + 6);
    EXPECT_EQ(MACIBM_menu_click(1), 1);
    EXPECT_EQ(mnw.menu_up, MENU_NONE);
    EXPECT_EQ(mnw.mouse_clicked, 0); // the click is used up
    EXPECT_EQ(ui_ctx.active_popup_code, 0);
    EXPECT_EQ(BTN_textlist(x, y, &sel, "16 bit colour-32 bit colour-30 bit colour", "colour depth"), 1);
    EXPECT_EQ(sel, 2);
    EXPECT_EQ(ui_ctx.select_popup_code, 0);
    EXPECT_EQ(BTN_textlist(x, y, &sel, "16 bit colour-32 bit colour-30 bit colour", "colour depth"), 0);
}

TEST_F(WidgetTest, PopUpClosesOnAClickOutside)
{
    int sel = 1;
    click_at(320, 648);
    BTN_textlist(320, 645, &sel, "a-b", "");
    release();
    BTN_textlist(320, 645, &sel, "a-b", "");
    ASSERT_EQ(mnw.menu_up, POPUP_MENU);
    mnw.top_win = 5;
    click_at(900, 100);
    EXPECT_EQ(MACIBM_menu_click(1), 0);
    EXPECT_EQ(mnw.menu_up, MENU_NONE);
    EXPECT_EQ(ui_ctx.active_popup_code, 0);
    release();
    BTN_textlist(320, 645, &sel, "a-b", "");
    EXPECT_EQ(mnw.menu_up, MENU_NONE); // it does not come back by itself
    EXPECT_EQ(sel, 1);
}

TEST_F(WidgetTest, PopUpClosedByAWindowChangeStaysClosed)
{
    int sel = 0;
    click_at(320, 648);
    BTN_textlist(320, 645, &sel, "a-b", "");
    ASSERT_EQ(mnw.menu_up, POPUP_MENU);
    mnw.menu_up = MENU_NONE; // what opening another window does
    release();
    BTN_textlist(320, 645, &sel, "a-b", "");
    EXPECT_EQ(mnw.menu_up, MENU_NONE);
    EXPECT_EQ(ui_ctx.active_popup_code, 0);
}

TEST_F(WidgetTest, PopUpListClampsSelectionAndRefusesBadLists)
{
    int sel = 7;
    BTN_textlist(320, 645, &sel, "a-b-c", "");
    EXPECT_EQ(sel, 2);
    EXPECT_THROW(BTN_textlist(320, 645, &sel, "a|b", ""), fatal_alert);
    EXPECT_EQ(last_alert()[0], "Found | char in text string!");
    std::string many;
    for (int i = 0; i < 101; i++) many += (i ? "-" : "") + std::to_string(i % 10);
    EXPECT_THROW(BTN_textlist(320, 645, &sel, many.c_str(), ""), fatal_alert);
    EXPECT_EQ(last_alert()[0], "BTN_text_list overflow!");
}

// --- sliders ------------------------------------------------------------------------

TEST_F(WidgetTest, SliderFollowsTheMouseAndKeepsItsGrab)
{
    float v = 0.2f;
    click_at(400, 300); // middle of 300 .. 500
    EXPECT_EQ(BTN_slide_scale(300, 300, 200, 45, 0, 1, &v, 1, "volume", ""), 1);
    EXPECT_NEAR(v, 0.5f, 1e-5);
    EXPECT_EQ(ui_ctx.slider_grabbed, 1);
    mnw.mouse_clicked = 0;
    mnw.mx = 450, mnw.my = 315; // 15 above: outside the first 10 but inside the grabbed 20
    EXPECT_EQ(BTN_slide_scale(300, 300, 200, 45, 0, 1, &v, 1, "volume", ""), 1);
    EXPECT_NEAR(v, 0.75f, 1e-5);
    mnw.mx = 900; // beyond the right end while still inside the box: clamped
    mnw.my = 300;
    mnw.mx = 509;
    BTN_slide_scale(300, 300, 200, 45, 0, 1, &v, 1, "volume", "");
    EXPECT_NEAR(v, 1.0f, 1e-5);
    release();
    EXPECT_EQ(BTN_slide_scale(300, 300, 200, 45, 0, 1, &v, 1, "volume", ""), 0);
    EXPECT_EQ(ui_ctx.slider_grabbed, 0);
}

TEST_F(WidgetTest, GaugeThatCannotChangeIgnoresTheMouse)
{
    float v = 0.3f;
    click_at(400, 300);
    EXPECT_EQ(BTN_slide_scale(300, 300, 200, 45, 0, 1, &v, 0, "", "30"), 0);
    EXPECT_FLOAT_EQ(v, 0.3f);
}

TEST_F(WidgetTest, SliderWithEqualBoundsStaysFinite)
{
    float v = 5.0f;
    click_at(300 + 200, 300);
    EXPECT_EQ(BTN_slide_scale(300, 300, 200, 45, 5, 5, &v, 1, "", ""), 1);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(v, 5.01f, 1e-4); // the range is widened to 0.01
    click_at(300, 300);
    BTN_slide_scale(300, 300, 200, 45, 5, 5, &v, 1, "", "");
    EXPECT_NEAR(v, 5.0f, 1e-4);
}

TEST_F(WidgetTest, VerticalScrollBarArrowsAndDrag)
{
    int idx = 5;
    click_at(500, 410 + 10); // top arrow
    BTN_vert_slider(500, 200, 410, 0, 20, &idx);
    EXPECT_EQ(idx, 4);
    click_at(500, 200 - 10); // bottom arrow
    BTN_vert_slider(500, 200, 410, 0, 20, &idx);
    EXPECT_EQ(idx, 5);
    click_at(500, 200 + 11); // the bottom of the track is the last index
    EXPECT_EQ(BTN_vert_slider(500, 200, 410, 0, 20, &idx), 1);
    EXPECT_EQ(idx, 20);
    click_at(500, 410 - 11);
    BTN_vert_slider(500, 200, 410, 0, 20, &idx);
    EXPECT_EQ(idx, 0);
    EXPECT_EQ(BTN_vert_slider(500, 200, 410, 3, 3, &idx), 0); // nothing to scroll
}

// --- name list ----------------------------------------------------------------------

TEST_F(WidgetTest, NameListMovesTheClickedRowToTheCentre)
{
    static char names[50][40], ids[50][40];
    for (int i = 0; i < 50; i++) std::snprintf(names[i], 40, "ship %d", i), std::snprintf(ids[i], 40, "%d", i);
    BTN_set_name_tables(names, ids, 50);
    // Row c's name is drawn from 400 - 10 c - 3 and is 8 units tall: a click
    // on its lowest or its highest line of pixels takes that name.
    for (int c = -10; c <= 10; c++) {
        const float base = 400.0f - 10.0f * c - 3.0f;
        for (float my : {base + 0.5f, base + 7.5f}) {
            int centre = 20;
            click_at(150, my);
            EXPECT_EQ(BTN_big_name_list(993, 100, 400, &centre, 0, 49), 1);
            EXPECT_EQ(centre, 20 + c) << "row " << c << " at y " << my;
        }
    }
    int centre = 20;
    EXPECT_THROW(BTN_big_name_list(12, 100, 400, &centre, 0, 49), fatal_alert);
    EXPECT_EQ(last_alert()[0], "Bad BTN_big_name_list type!");
}

// --- text field ---------------------------------------------------------------------

TEST_F(WidgetTest, TextFieldTakesTheTypedLine)
{
    char name[12] = "hornet";
    click_at(102, 104);
    EXPECT_EQ(BTN_enterstring(100, 100, name, 12, 7, "|name"), 1);
    EXPECT_EQ(mnw.entry_field, 7);
    EXPECT_STREQ(g_cs_input, "hornet");
    release();
    std::snprintf(g_cs_input, sizeof g_cs_input, "a much longer name than fits");
    EXPECT_EQ(BTN_enterstring(100, 100, name, 12, 7, "|name"), 0);
    EXPECT_STREQ(name, "a much long"); // cut to dim - 1
    // Another field takes over; this one keeps its text.
    char other[12] = "x";
    click_at(102, 204);
    EXPECT_EQ(BTN_enterstring(100, 200, other, 12, 8, ""), 1);
    std::snprintf(g_cs_input, sizeof g_cs_input, "changed");
    BTN_enterstring(100, 100, name, 12, 7, "|name");
    EXPECT_STREQ(name, "a much long");
}

// The keys of a text field edit at the caret, as in any text field: a table
// of key runs on a field holding "hornet", with the line each one leaves.
TEST_F(WidgetTest, TextFieldEditsAtTheCaret)
{
    struct key {
        int code, chr;
    };
    const key L{TEXTKEY_LEFT, 0}, R{TEXTKEY_RIGHT, 0}, H{TEXTKEY_HOME, 0}, E{TEXTKEY_END, 0};
    const key B{TEXTKEY_BACK, 0}, D{TEXTKEY_DELETE, 0};
    auto C = [](char c) { return key{TEXTKEY_CHAR, c}; };
    const struct {
        std::vector<key> keys;
        const char* line;
        int caret;
    } rows[] = {
        {{C('s')}, "hornets", 7},                          // typing starts at the end
        {{H, C('X')}, "Xhornet", 1},                       // Home, then type
        {{H, E, C('2')}, "hornet2", 7},                    // End goes back to the end
        {{L, L, C('-')}, "horn-et", 5},                    // Left moves in
        {{L, L, L, R, B}, "horet", 3},                     // Backspace takes the one before
        {{H, D, D}, "rnet", 0},                            // Delete takes the one after
        {{D, R, R}, "hornet", 6},                          // nothing after the end
        {{H, B, L, L}, "hornet", 0},                       // nothing before the start
        {{H, R, C('\x1b'), C('\t')}, "hornet", 1},         // no control characters
    };
    for (const auto& r : rows) {
        reset_screen();
        char name[12] = "hornet";
        click_at(102, 104);
        ASSERT_EQ(BTN_enterstring(100, 100, name, 12, 7, "|name"), 1);
        release();
        for (const key& k : r.keys) {
            BTN_text_key(k.code, k.chr);
            BTN_enterstring(100, 100, name, 12, 7, "|name");
        }
        EXPECT_STREQ(name, r.line) << r.line;
        EXPECT_EQ(BTN_text_caret(), r.caret) << r.line;
        EXPECT_EQ(mnw.entry_field, 7) << "the keys keep the field typing: " << r.line;
    }

    // Done (Return or Escape) lets the field go with what was typed; a key
    // after that edits nothing.
    char name[12] = "hornet";
    click_at(102, 104);
    BTN_enterstring(100, 100, name, 12, 7, "|name");
    release();
    BTN_text_key(TEXTKEY_HOME, 0);
    BTN_text_key(TEXTKEY_DONE, 0);
    EXPECT_EQ(mnw.entry_field, -1);
    BTN_text_key(TEXTKEY_CHAR, 'z');
    BTN_enterstring(100, 100, name, 12, 7, "|name");
    EXPECT_STREQ(name, "hornet");
}

// --- skin pieces ----------------------------------------------------------------------

TEST_F(WidgetTest, BadFrameCallsAreRefused)
{
    EXPECT_THROW(BTN_frame1(6, 100, 100, 50, 44), fatal_alert);
    EXPECT_EQ(last_alert()[0], "Bad BTN_frame1 call!");
    EXPECT_THROW(BTN_frame2(10, 0, 0, 100, 100, ""), fatal_alert);
    EXPECT_EQ(last_alert()[0], "Bad BTN_frame2 call!");
    EXPECT_THROW(BTN_frame0(5, 100, 100, 50), fatal_alert);
    EXPECT_EQ(last_alert()[0], "Bad BTN_frame0 call!");
    EXPECT_THROW(BTN_frame0(6, 100.5f, 100, 50), fatal_alert);
    EXPECT_EQ(last_alert()[0], "BTN_frame0 non-int x_center!");
    EXPECT_THROW(BTN_frame0(6, 100, 99.5f, 50), fatal_alert);
    EXPECT_EQ(last_alert()[0], "BTN_frame0 non-int y_center!");
    EXPECT_EQ(alert_count(), 5);
    for (int t : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10}) BTN_frame1(t, 200, 200, 3, 44); // narrower than the caps
    for (int t : {11, 12, 13, 14, 15, 16, 17}) BTN_frame2(t, 10, 10, 5, 5, "tiny");
    EXPECT_EQ(alert_count(), 5);
}

// A long name scrolls inside its field instead of running over the label.
TEST_F(WidgetTest, LongTextShowsItsEndInsideTheField)
{
    const struct {
        const char* text;
        float width;
        const char* shown;
    } rows[] = {
        {"short", 100, "short"},
        {"MMMMMMMMMMMMMMMMMMMM", 45, "MMMMM"},       // 9 units a letter
        {"a very long ship name.spa", 60, "ip name.spa"},
        {"", 10, ""},
    };
    for (const auto& r : rows) {
        const char* t = BTN_visible_tail(r.text, r.width);
        EXPECT_STREQ(t, r.shown) << r.text;
        EXPECT_LE(str_dx(t), r.width) << r.text;
    }
}
