// test_menus.cpp -- menu and text files: layout rules, file errors, the lowest free index, clicks on menus
#include "ui_fixture.h"
#include "ui/hl_windows.h"

using namespace uitest;

namespace {

// Menu file with one top-level menu per title, each holding `items` items.
std::string menu_file(const std::vector<std::pair<std::string, std::vector<std::string>>>& menus)
{
    // Builds the text that MACIBM_read_menus parses: an "I" first line, then each menu's title
    // line and item lines, a blank line closing each menu and one more ending the file. For
    // example, {{"0 A", {"1 a0"}}} gives "I\n0 A\n1 a0\n\n\n".
    std::string s = "I\n";
    for (const auto& m : menus) {
        s += m.first + "\n";
        for (const auto& it : m.second) s += it + "\n";
        s += "\n";
    }
    return s + "\n";
}

// Set by record_command, which tests install as hooks.menu_command; these globals outlive a single
// test, so each test resets recorded_calls before clicking.
int recorded_code = -1;
int recorded_calls = 0;
void record_command(int code)
{
    recorded_code = code;
    recorded_calls++;
}

} // namespace

// The bar runs from y 750 to 768 and titles start at x 10, each as wide as its text plus 20, with
// the next title starting where the last one ends.
TEST_F(MenuFiles, TopLevelTitlesLineUpInTheBar)
{
    menus(menu_file({{"0 File", {"300 Open ship...", "316 Quit"}}, {"0 Views", {"900 Forward"}}}));
    MACIBM_read_menus("Orbrix.txt");
    EXPECT_EQ(alert_count(), 0);
    EXPECT_STREQ(mnw.menu_name[0], "File");
    EXPECT_EQ(mnw.menu_prnt[0], -1);
    EXPECT_FLOAT_EQ(mnw.menux1[0], 10);
    // With "File", menux2[0] is 10 + str_dx("File") + 20, and that becomes menux1[1].
    EXPECT_FLOAT_EQ(mnw.menux2[0], 10 + str_dx("File") + 20);
    EXPECT_FLOAT_EQ(mnw.menux1[1], mnw.menux2[0]);
    EXPECT_FLOAT_EQ(mnw.menux2[1], mnw.menux1[1] + str_dx("Views") + 20);
    EXPECT_FLOAT_EQ(mnw.menuy1[1], 750);
    EXPECT_FLOAT_EQ(mnw.menuy2[1], 768);
    // Items hang below the title, one line each, one column wide.
    EXPECT_EQ(mnw.item_code[0][1], 316);
    // Items are 12 high and hang from the bar's bottom edge, so the first spans 738 to 750 and the
    // second starts at 738.
    EXPECT_FLOAT_EQ(mnw.itemy2[0][0], 750);
    EXPECT_FLOAT_EQ(mnw.itemy1[0][0], 738);
    EXPECT_FLOAT_EQ(mnw.itemy2[0][1], 738);
    EXPECT_FLOAT_EQ(mnw.itemx1[0][1], 10);
    // The column is sized by its longest item: "Open ship..." has 12 characters, 12 * 7 + 25 =
    // 109.
    EXPECT_FLOAT_EQ(mnw.itemx2[0][1] - mnw.itemx1[0][1], 12 * 7 + 25); // "Open ship..." is the widest
    EXPECT_STREQ(mnw.menu_name[2], ""); // nothing after the last menu
}

TEST_F(MenuFiles, SubMenuSitsOnTheItemThatOpensIt)
{
    menus(menu_file({{"0 A", {"1 a0"}},
                     {"0 B", {"1 b0"}},
                     {"0 C", {"1 c0", "1 c1", "1 -", "1 c3", "1 =", "1 c5 opens"}},
                     {"605 Random", {"307 Comet chase", "308 Asteroid field"}}}));
    MACIBM_read_menus("Orbrix.txt");
    EXPECT_EQ(alert_count(), 0);
    // The sub-menu's title takes the place of the item that opens it (menu 2, item 5), and its
    // first item starts at that item's top.
    EXPECT_EQ(mnw.menu_prnt[3], 2);
    EXPECT_FLOAT_EQ(mnw.menux1[3], mnw.itemx1[2][5]);
    EXPECT_FLOAT_EQ(mnw.menuy1[3], mnw.itemy1[2][5]);
    EXPECT_FLOAT_EQ(mnw.menuy2[3], mnw.itemy2[2][5]);
    EXPECT_FLOAT_EQ(mnw.itemy1[3][0], mnw.itemy1[2][5]);
    EXPECT_FLOAT_EQ(mnw.itemx1[3][0], mnw.itemx1[2][5]);
    EXPECT_FLOAT_EQ(mnw.itemy2[3][1], mnw.itemy1[3][0]);
    // A separator is 2 high and "=" takes no height.
    EXPECT_FLOAT_EQ(mnw.itemy2[2][2] - mnw.itemy1[2][2], 2);
    // The "=" item at index 4 has no height of its own.
    EXPECT_FLOAT_EQ(mnw.itemy2[2][4] - mnw.itemy1[2][4], 0);
}

TEST_F(MenuFiles, SubMenuOfALaterMenuIsRefused)
{
    menus(menu_file({{"0 A", {"1 a0"}}, {"905 Bad", {"1 x"}}}));
    EXPECT_THROW(MACIBM_read_menus("Orbrix.txt"), fatal_alert);
}

// POPUP_MENU + 1 menus are one too many because the slot at POPUP_MENU is kept for pop-up lists;
// reading fails and leaves that slot's name empty.
TEST_F(MenuFiles, TheLastMenuIsKeptForPopUpLists)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> ms;
    for (int i = 0; i < POPUP_MENU + 1; i++) ms.push_back({"1 M" + std::to_string(i), {"1 x"}});
    ms[0].first = "0 First";
    for (int i = 1; i <= POPUP_MENU; i++) ms[i].first = "1 M" + std::to_string(i); // sub-menus of menu 0, item 1
    ms[0].second = {"1 a", "1 opens"};
    menus(menu_file(ms));
    EXPECT_THROW(MACIBM_read_menus("Orbrix.txt"), fatal_alert);
    EXPECT_EQ(last_alert()[0], "Too many menus in the menu file!");
    EXPECT_STREQ(mnw.menu_name[POPUP_MENU], "");
}

// The first column holds items 0 to 59; item 60 starts a second column, one column width to the
// right, level with item 0.
TEST_F(MenuFiles, SixtyOneItemsMakeTwoColumns)
{
    std::vector<std::string> items;
    for (int i = 0; i < 61; i++) items.push_back(std::to_string(1000 + i) + " item " + std::to_string(i));
    menus(menu_file({{"0 Many", items}}));
    MACIBM_read_menus("Orbrix.txt");
    EXPECT_EQ(alert_count(), 0);
    const float col = mnw.itemx2[0][0] - mnw.itemx1[0][0];
    EXPECT_FLOAT_EQ(mnw.itemx1[0][60], mnw.itemx1[0][59] + col);
    EXPECT_FLOAT_EQ(mnw.itemy1[0][60], mnw.itemy1[0][0]);
    EXPECT_FLOAT_EQ(mnw.itemy2[0][60], mnw.itemy2[0][0]);
    // Item 59 sits 59 rows of 12 below item 0, which is the bottom of the first column.
    EXPECT_FLOAT_EQ(mnw.itemy1[0][59], mnw.itemy1[0][0] - 59 * 12);
    EXPECT_EQ(mnw.item_code[0][60], 1060);
}

TEST_F(MenuFiles, MenuNearTheRightEdgeShiftsLeft)
{
    // Titles push the last menu towards the right edge; its items must stay on screen.
    std::vector<std::pair<std::string, std::vector<std::string>>> ms;
    for (int i = 0; i < 9; i++) ms.push_back({"0 Wide title number " + std::to_string(i), {"1 x"}});
    ms.push_back({"0 Last", {"1 A rather long item text here"}});
    menus(menu_file(ms));
    MACIBM_read_menus("Orbrix.txt");
    EXPECT_EQ(alert_count(), 0);
    // This checks the premise: left at its title's x, the item column plus a 5-unit margin would
    // pass x 1024.
    ASSERT_GT(mnw.menux1[9] + 28 * 7 + 25 + 5, 1024); // it would run off the screen
    // Shifted left, the column ends 5 short of 1024 and keeps its full width.
    EXPECT_FLOAT_EQ(mnw.itemx2[9][0] + 5, 1024);
    EXPECT_FLOAT_EQ(mnw.itemx2[9][0] - mnw.itemx1[9][0], 28 * 7 + 25);
}

TEST_F(MenuFiles, TallMenuIsLiftedAboveTheBottom)
{
    std::vector<std::string> items;
    // Items alternate between plain entries and 2-high separators.
    for (int i = 0; i < 60; i++) items.push_back(i % 2 ? "1 -" : "1 x");
    items.resize(60);
    menus(menu_file({{"0 Tall", items}}));
    // A y_off of -700 moves the bar so low that the items would drop below the screen; the lowest
    // item must end up at y 5.
    mnw.y_off = -700; // a short screen: the bar sits low
    MACIBM_read_menus("Orbrix.txt");
    float low = 1e9f;
    for (int i = 0; i < 60; i++) low = std::min(low, mnw.itemy1[0][i]);
    EXPECT_FLOAT_EQ(low, 5);
}

TEST_F(MenuFiles, LongItemsAndBadIndicesAreRefused)
{
    // Starts from empty menus so that only the calls below are checked.
    MACIBM_clear_menus();
    MACIBM_create_menu(0, 0, "File");
    // Each refused call throws fatal_alert, and the first alert line names which check failed.
    EXPECT_THROW(MACIBM_append_menu(0, 0, 1, "this item text is forty characters long!", 0), fatal_alert);
    EXPECT_EQ(last_alert()[0], "Menu name too long in append_menu!");
    EXPECT_THROW(MACIBM_append_menu(1520, 0, 1, "x", 0), fatal_alert);
    EXPECT_EQ(last_alert()[0], "Menu index out of range in append_menu!");
    EXPECT_THROW(MACIBM_append_menu(0, 300, 1, "x", 0), fatal_alert);
    EXPECT_EQ(last_alert()[0], "Item index out of range in append_menu!");
    EXPECT_THROW(MACIBM_create_menu(1, 0, "a title that is far too long for the bar!"), fatal_alert);
    EXPECT_EQ(last_alert()[0], "Menu name too long in MACIBM_create_menu!");
}

TEST_F(MenuFiles, MissingFilesAreFatal)
{
    // No menu or text file is written in this test, so both reads hit a missing file; the second
    // alert line names the path tried.
    EXPECT_THROW(MACIBM_read_menus("Orbrix.txt"), fatal_alert);
    EXPECT_EQ(last_alert()[0], "Cannot open file!");
    EXPECT_NE(last_alert()[1].find("menus/english/Orbrix.txt"), std::string::npos);
    EXPECT_FALSE(last_alert()[2].empty());
    EXPECT_THROW(MACIBM_read_texts(), fatal_alert);
    EXPECT_EQ(last_alert()[0], "Could not open text file!");
}

TEST_F(MenuFiles, TextFileErrors)
{
    struct row {
        const char* body;
        const char* first_line;
    } rows[] = {
        {"I\n17 Joystick\n18 Sound\n17 Rendering\n-1\n",
         "Duplicate string readin! I already have the following loaded into index 17, which is:"},
        {"I\n5 fine\n6 -\n-1\n", "Empty string!"},
        {"I\n5 fine\n6    \n-1\n", "Empty string!"},
        {"I\n1200 one too many\n-1\n", "Too many text strings!"},
        {"I\n5 fine\nseven oops\n-1\n", "File-scanning error!"},
        {"I\n5 fine\n", "File-scanning error!"}, // no end mark
    };
    // Each body fails in a different way, and the first alert line tells which; the last two rows
    // lack a readable line or the "-1" end mark.
    for (const row& r : rows) {
        texts(r.body);
        EXPECT_THROW(MACIBM_read_texts(), fatal_alert) << r.body;
        EXPECT_EQ(last_alert()[0], r.first_line) << r.body;
    }
    // Reading the duplicate case again checks that the second alert line shows the string already
    // held at index 17.
    texts(rows[0].body);
    EXPECT_THROW(MACIBM_read_texts(), fatal_alert);
    EXPECT_EQ(last_alert()[1], "Joystick");
}

TEST_F(MenuFiles, TextsLoadAndTheLogNamesTheLowestFreeIndex)
{
    // CRLF line ends, a blank line and leading spaces are all accepted; one trailing space stays,
    // and reading stops at "-1", so "4 never read" never loads.
    texts("I\r\n0 zero\r\n1  one with spaces \r\n3 three\r\n\r\n  2 two\r\n-1\r\n4 never read\r\n");
    const std::string log = dir + "Error.out";
    // xer is pointed at a file in the test directory so that the log can be read back once it is
    // closed.
    xer.open(log, std::ios::out | std::ios::trunc);
    MACIBM_read_texts();
    xer.close();
    EXPECT_EQ(alert_count(), 0);
    EXPECT_STREQ(mnw.text[1], "one with spaces ");
    EXPECT_STREQ(mnw.text[2], "two");
    EXPECT_STREQ(mnw.text[3], "three");
    EXPECT_STREQ(mnw.text[4], "");
    // Indices 0 to 3 are used, so 4 is the lowest free one, and the log line below reports it too.
    EXPECT_EQ(MACIBM_lowest_free_text(), 4);
    std::ifstream f(log);
    std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("text/english/Orbrix.txt lowest free text index=4\n\n"), std::string::npos) << all;
    // The log entry ends with a blank line.
    EXPECT_EQ(all.substr(all.size() - 2), "\n\n");
}

TEST(KoreanGlyphs, NumbersBecomeTwoNonZeroBytes)
{
    char out[500];
    // Four numbers become eight bytes followed by a terminating zero.
    EXPECT_EQ(MACIBM_korean_encode("0 126 127 999", out, 500), 8);
    const unsigned char want[] = {1, 1, 1, 127, 2, 1, 8, 111};
    for (int i = 0; i < 8; i++) EXPECT_EQ((unsigned char)out[i], want[i]) << i;
    EXPECT_EQ(out[8], 0);
    // With an output size of 6, only two glyphs (four bytes) are written.
    EXPECT_EQ(MACIBM_korean_encode("1 2 3 4", out, 6), 4); // room for two glyphs only
}

// --- clicks on the bar and in menus -----------------------------------------------

TEST_F(MenuFiles, ClicksOpenMenusChooseItemsAndClose)
{
    menus(menu_file({{"0 File", {"300 Open ship...", "1 -", "316 Quit"}},
                     {"0 Ships", {"301 Ship editor", "1 Random region"}},
                     {"301 Random", {"307 Comet chase", "308 Asteroid field"}}}));
    MACIBM_read_menus("Orbrix.txt");
    hooks.menu_command = record_command;
    recorded_calls = 0;

    // (15, 760) lies in the bar (750 to 768) and in File's span, which starts at x 10; the return
    // of 1 means the click was taken.
    click_at(15, 760); // the File title
    EXPECT_EQ(MACIBM_menu_click(1), 1);
    EXPECT_EQ(mnw.menu_up, 0);
    click_at(15, 760); // again: closes
    MACIBM_menu_click(1);
    EXPECT_EQ(mnw.menu_up, MENU_NONE);

    click_at(15, 760);
    MACIBM_menu_click(1);
    // This aims at the middle of the separator item between Open and Quit.
    const float sep_y = (mnw.itemy1[0][1] + mnw.itemy2[0][1]) * 0.5f;
    click_at(20, sep_y); // the separator is not a choice: the menu just closes
    EXPECT_EQ(MACIBM_menu_click(1), 0);
    EXPECT_EQ(mnw.menu_up, MENU_NONE);
    EXPECT_EQ(recorded_calls, 0);

    click_at(15, 760);
    MACIBM_menu_click(1);
    click_at(20, mnw.itemy1[0][2] + 6); // Quit
    EXPECT_EQ(MACIBM_menu_click(1), 1);
    EXPECT_EQ(recorded_code, 316);
    // Once a menu item has been chosen, the click is cleared so that nothing under the menu sees
    // it.
    EXPECT_EQ(mnw.mouse_clicked, 0);
    EXPECT_EQ(mnw.menu_up, MENU_NONE);

    // Sub-menu: open Ships, click the item that opens Random, then choose.
    click_at(mnw.menux1[1] + 5, 760);
    MACIBM_menu_click(1);
    EXPECT_EQ(mnw.menu_up, 1);
    click_at(mnw.itemx1[1][1] + 5, mnw.itemy1[1][1] + 6);
    EXPECT_EQ(MACIBM_menu_click(1), 1);
    EXPECT_EQ(mnw.menu_up, 2);
    // The count is still 1 from Quit; opening Random sent no code.
    EXPECT_EQ(recorded_calls, 1); // opening a sub-menu is no command
    click_at(mnw.itemx1[2][1] + 5, mnw.itemy1[2][1] + 6);
    MACIBM_menu_click(1);
    EXPECT_EQ(recorded_code, 308);

    // Moving onto another title while a menu is open switches menus.
    click_at(15, 760);
    MACIBM_menu_click(1);
    // With the button up, MACIBM_menu_hover only follows the pointer, so moving onto the Ships
    // title switches the open menu.
    mnw.mouse_clicked = 0;
    mnw.mx = mnw.menux1[1] + 5;
    MACIBM_menu_hover();
    EXPECT_EQ(mnw.menu_up, 1);
    mnw.mx = 500;
    mnw.my = 400;
    MACIBM_menu_hover(); // nowhere in particular: the menu stays
    EXPECT_EQ(mnw.menu_up, 1);
}

TEST_F(MenuFiles, TitlesDoNotReactWhileAWindowIsUp)
{
    menus(menu_file({{"0 File", {"316 Quit"}}}));
    MACIBM_read_menus("Orbrix.txt");
    // While a window is on top (top_win nonzero), the bar's titles ignore clicks.
    mnw.top_win = 5;
    click_at(15, 760);
    EXPECT_EQ(MACIBM_menu_click(1), 0);
    EXPECT_EQ(mnw.menu_up, MENU_NONE);
}

// The ship editor keeps the bar: its menus open and choose with the mouse
// given, as in every window, from the editor's own corner; its pop-up lists
// stay in the editor's units.
TEST_F(MenuFiles, EditorKeepsTheMenuBar)
{
    menus(menu_file({{"0 File", {"302 Save ship", "316 Quit"}}}));
    MACIBM_read_menus("Orbrix.txt");
    hooks.menu_command = record_command;
    recorded_calls = 0;
    // Opening the editor sets win_x and win_y, and the mouse is then given relative to that
    // corner, so the test subtracts them from the screen position.
    MACIBM_startwind(WIN_EDITOR, "test");
    const float wx = mnw.win_x, wy = mnw.win_y;
    click_at(15 - wx, 760 - wy);   // the File title, in the editor's units
    EXPECT_EQ(MACIBM_menu_click(1), 1);
    EXPECT_EQ(mnw.menu_up, 0);
    MACIBM_draw_menus();
    // Drawing the menus must leave the window's offsets as they were.
    EXPECT_EQ(mnw.win_x, wx);
    EXPECT_EQ(mnw.win_y, wy);
    click_at(mnw.itemx1[0][0] + 5 - wx, mnw.itemy1[0][0] + 6 - wy);   // Save ship
    EXPECT_EQ(MACIBM_menu_click(1), 1);
    EXPECT_EQ(recorded_code, 302);
    EXPECT_EQ(mnw.menu_up, MENU_NONE);
    // The same place taken as screen units misses the title.
    click_at(15 + wx, 760 + wy + 20);
    EXPECT_EQ(MACIBM_menu_click(1), 0);
    EXPECT_EQ(mnw.menu_up, MENU_NONE);
    // Closes the editor so that later tests start with no window open.
    MACIBM_startwind(WIN_NONE, "test");
}
