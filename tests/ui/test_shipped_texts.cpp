// test_shipped_texts.cpp -- every shipped language loads cleanly, defines every text the game asks for,
// and places every menu command of the game in its menu bar
#include "ui_fixture.h"
#include "render/hl_graph.h"

#include <filesystem>
#include <regex>
#include <set>

using namespace uitest;

namespace {

// lang is the number stored in mnw.lang; folder only names the test instance and labels failure
// messages.
struct language {
    int lang;
    const char* folder;
};
const language languages[] = {{0, "english"}, {1, "french"}, {2, "german"},     {3, "italian"},
                              {4, "spanish"}, {5, "korean"}, {6, "portugese"}};

// The texts the game's windows, alerts and dialogs ask for by index.
const int required_texts[] = {
    3,   6,   116, 118, 119, 120, 121, 122, 123, 126, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146,
    147, 148, 153, 155, 156, 191, 192, 214, 255, 279, 280, 281, 282, 374, 375, 376, 400, 401, 402, 403,
    527, 528, 529, 533, 534, 535, 536, 537, 538, 572, 583, 589, 590, 591, 592, 593, 599, 600, 601, 602,
    603, 604, 605, 606, 607, 608, 609, 610, 611, 612, 613, 614, 615, 621, 622, 623, 624, 625, 628, 723, 724, 725, 726,
    727, 728, 729, 730, 731,
    // the key list
    760, 761, 762, 763, 764, 765, 766, 767, 768, 769, 770, 771, 772, 773, 774, 775, 776, 777, 778,
};

// Every menu command the game's menu handler acts on.
const int menu_commands[] = {0,   300, 301, 302, 303, 305, 307, 308, 309, 310, 311, 312, 314, 316, 600, 602, 604,
                             605, 606, 607, 608, 900, 901, 902, 903, 904, 905, 906, 907, 908, 909, 910, 911, 912, 913, 914,
                             916, 917, 1200};

// Indices written as mnw.text[N] or text_or(N, ...) anywhere in the game's
// sources: a new use shows up here without anyone updating the list above.
std::set<int> indices_in_sources()
{
    namespace fs = std::filesystem;
    std::set<int> found;
    // The pattern matches "text[" or "text_or(" followed by a literal number and then ']' or ','.
    // A computed index is therefore not collected. The \b rejects names that merely end in "text",
    // such as "context[" or "help_text[".
    const std::regex use(R"((?:\btext\[|text_or\()\s*(\d+)\s*[\],])");
    for (const char* folder : {"app", "framework", "render", "ui", "devices", "sim", "region"}) {
        fs::path p = fs::path(ORBRIX_SOURCE_DIR) / folder;
        // A source folder that does not exist in the tree is skipped rather than failing the scan.
        if (!fs::exists(p)) continue;
        for (const auto& e : fs::recursive_directory_iterator(p)) {
            const auto ext = e.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream f(e.path());
            // Each file is read whole, so a use that is split across lines can still match.
            std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator it(s.begin(), s.end(), use), end; it != end; ++it)
                found.insert(std::stoi((*it)[1]));
        }
    }
    return found;
}

void point_at_shipped_resources()
{
    // Both directory strings end in '/', and snprintf cuts them to the size of their buffers.
    std::snprintf(mnu_dir, sizeof mnu_dir, "%s/Orbrix Resources/menus/", ORBRIX_SOURCE_DIR);
    std::snprintf(txt_dir, sizeof txt_dir, "%s/Orbrix Resources/text/", ORBRIX_SOURCE_DIR);
}

} // namespace

class ShippedLanguage : public ::testing::TestWithParam<language> {
protected:
    void SetUp() override
    {
        // Alerts are captured before any reading starts, so one raised by the menus or the texts
        // is counted for LoadsWithoutAnAlert. The Korean cells are read only for language 5.
        capture_alerts();
        reset_screen();
        point_at_shipped_resources();
        mnw.lang = GetParam().lang;
        MACIBM_read_menus("Orbrix.txt");
        MACIBM_read_texts();
        if (mnw.lang == 5) MACIBM_read_korean_cells();
    }
};

TEST_P(ShippedLanguage, LoadsWithoutAnAlert)
{
    // On failure this prints the first line of the last alert, or nothing if there was none.
    EXPECT_EQ(alert_count(), 0) << (last_alert().empty() ? "" : last_alert()[0]);
}

TEST_P(ShippedLanguage, DefinesEveryTextTheGameUses)
{
    // The set merges the fixed list with every index found in the sources, so an index named in
    // both is checked only once.
    std::set<int> want(std::begin(required_texts), std::end(required_texts));
    for (int i : indices_in_sources()) want.insert(i);
    for (int i : want) {
        // ASSERT stops the test on an index of MNW_TEXTS or more before mnw.text[i] is read.
        ASSERT_LT(i, MNW_TEXTS);
        EXPECT_STRNE(mnw.text[i], "") << GetParam().folder << " lacks text " << i;
    }
}

TEST_P(ShippedLanguage, TextsAreWellFormedForTheirWidgets)
{
    for (int i = 0; i < MNW_TEXTS; i++) {
        if (!mnw.text[i][0]) continue;
        EXPECT_EQ(std::strchr(mnw.text[i], '}'), nullptr) << i;
        for (const unsigned char* p = (const unsigned char*)mnw.text[i]; *p; p++) {
            int hangul = -1;
            // A nonzero n is the byte length of the Hangul syllable at p, and hangul is set to -1
            // when the glyph image has no cell for it. Adding n - 1 lets the loop's p++ step past
            // the whole syllable.
            if (const int n = OGL_hangul_at((const char*)p, &hangul)) {
                EXPECT_GE(hangul, 0) << GetParam().folder << " text " << i << " has a syllable the glyph image lacks";
                p += n - 1;
                continue;
            }
            // Every other byte must be 32 or above, must not be '"', and must either be '{' or
            // have a font cell.
            EXPECT_TRUE(*p >= 32 && *p != '"' && (*p == '{' || OGL_glyph_cell(*p) >= 0))
                << GetParam().folder << " text " << i << " has " << (int)*p << ", which no font cell draws";
        }
    }
    // Pop-up lists: the joystick functions, texture sizes and colour depths.
    auto items = [](const char* s) { return 1 + (int)std::count(s, s + std::strlen(s), '-'); };
    EXPECT_EQ(items(mnw.text[3]), 27);
    EXPECT_EQ(items(mnw.text[118]), 6);
    EXPECT_EQ(items(mnw.text[123]), 2);
    EXPECT_EQ(std::strchr(mnw.text[3], '|'), nullptr);
}

TEST_P(ShippedLanguage, MenuBarPlacesEveryCommandAndFitsTheScreen)
{
    std::set<int> codes;
    // Commands are collected from every named item in every menu below POPUP_MENU, leaving out "-"
    // separators.
    for (int m = 0; m < POPUP_MENU; m++)
        for (int i = 0; i < MNW_ITEMS; i++)
            if (mnw.item_name[m][i][0] && std::strcmp(mnw.item_name[m][i], "-")) codes.insert(mnw.item_code[m][i]);
    for (int c : menu_commands) EXPECT_TRUE(codes.count(c)) << GetParam().folder << " has no item for command " << c;

    int titles = 0;
    for (int m = 0; m < POPUP_MENU; m++) {
        // Only top-level titles count (menu_prnt of -1); submenus are skipped.
        if (!mnw.menu_name[m][0] || mnw.menu_prnt[m] != -1) continue;
        titles++;
        EXPECT_LE(mnw.menux2[m], 1024) << GetParam().folder << " title " << m;
        for (int i = 0; i < MNW_ITEMS; i++) {
            if (!mnw.item_name[m][i][0]) continue;
            // An item's right edge plus 5 must stay within 1024, with 0.01 of slack for float
            // rounding, and its bottom must be at least 5.
            EXPECT_LE(mnw.itemx2[m][i] + 5, 1024.01f);
            EXPECT_GE(mnw.itemy1[m][i], 5);
        }
    }
    EXPECT_EQ(titles, 6); // file, ships and regions, windows, views, screenshot, about
}

// Each instance is named after its folder, for example
// AllLanguages/ShippedLanguage.LoadsWithoutAnAlert/french.
INSTANTIATE_TEST_SUITE_P(AllLanguages, ShippedLanguage, ::testing::ValuesIn(languages),
                         [](const ::testing::TestParamInfo<language>& i) { return std::string(i.param.folder); });
