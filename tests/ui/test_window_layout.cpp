// test_window_layout.cpp -- every settings window in every shipped language: no two widgets or texts
// share a unit of the screen, and nothing is drawn outside its window
#include "ui_fixture.h"

#include "core/hl_hooks.h"
#include "core/hl_types.h"
#include "render/hl_bitmap.h"
#include "render/hl_graph.h"
#include "ui/hl_btn_layout.h"
#include "ui/hl_menus.h"
#include "ui/hl_windows.h"
#include "ui/manage_mov.h"
#include "ui/win_dataout.h"
#include "ui/win_settings.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

using namespace uitest;

namespace {

struct window_case {
    const char* name;
    int win;
    void (*draw)();
};

void joy_assign() { set.joyW_tab = 0, manage_joy(); }
void joy_calibrate() { set.joyW_tab = 1, manage_joy(); }
void joy_equipment() { set.joyW_tab = 2, manage_joy(); }
void dat_select() { set.datW_tab = 0, manage_dat(); }
void dat_graph() { set.datW_tab = 1, manage_dat(); }
void dat_net_a() { set.datW_tab = 2, manage_dat(); }
void dat_net_b() { set.datW_tab = 3, manage_dat(); }
void mov_with_recorder() { mnw.has_QT_movie = 1, manage_mov(); }
void mov_without_recorder() { mnw.has_QT_movie = 0, manage_mov(); }

const window_case windows[] = {
    {"combat setup", WIN_OTHERSHIPS, manage_com},
    {"rendering", WIN_RENDERING, manage_ren},
    {"sound", WIN_SOUND, manage_snd},
    {"movie", WIN_MOVIE, mov_with_recorder},
    {"movie, no recorder", WIN_MOVIE, mov_without_recorder},
    {"joystick: assignments", WIN_JOYSTICK, joy_assign},
    {"joystick: calibration", WIN_JOYSTICK, joy_calibrate},
    {"joystick: equipment", WIN_JOYSTICK, joy_equipment},
    {"data output: selection", WIN_DATAOUT, dat_select},
    {"data output: graph", WIN_DATAOUT, dat_graph},
    {"data output: network 0-19", WIN_DATAOUT, dat_net_a},
    {"data output: network 20-39", WIN_DATAOUT, dat_net_b},
};

const char* const folders[7] = {"english", "french", "german", "italian", "spanish", "korean", "portugese"};

bool overlap(const btn_box& a, const btn_box& b)
{
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

std::string describe(const btn_box& b)
{
    std::ostringstream o;
    o << (b.is_text ? "\"" + std::string(b.words) + "\"" : std::string("art")) << " at (" << b.x1 << "," << b.y1
      << ")-(" << b.x2 << "," << b.y2 << ")";
    return o.str();
}

// The interface image's alpha, bottom row first, as the art's texel
// coordinates count it.
constexpr int ART_SIZE = 512;
// A texel at least half opaque is seen; fainter edges of a strip's shadow
// blend into whatever lies under them.
constexpr int SEEN_ALPHA = 128;
std::vector<unsigned char> art_alpha;

void load_art_alpha()
{
    // A path under app_path is taken as it stands.
    char saved[sizeof app_path];
    std::snprintf(saved, sizeof saved, "%s", app_path);
    std::snprintf(app_path, sizeof app_path, "/");
    OGL_bind_reset();
    const int found = OGL_texbmp(TEX_LOAD_UPLOAD, TEX_INTERFACE, TEX_KEYED,
                                 ORBRIX_SOURCE_DIR "/Orbrix Resources/bitmaps/interface.png");
    std::snprintf(app_path, sizeof app_path, "%s", saved);
    ASSERT_TRUE(found);
    const int bytes = tex_bytes(tex_rgb_type(TEX_LOAD_UPLOAD, TEX_KEYED));
    ASSERT_EQ(bytes, 4);
    art_alpha.resize((size_t)ART_SIZE * ART_SIZE);
    for (size_t i = 0; i < art_alpha.size(); i++) art_alpha[i] = scratch_array[i * 4 + 3];
}

// An art piece's box shrunk to the texels it really paints: the see-through
// margins of a strip or an element cover nothing. False when all of it is
// see-through.
bool painted_part(btn_box& b)
{
    const int s_lo = (int)std::floor(std::fmin(b.s1, b.s2)), s_hi = (int)std::ceil(std::fmax(b.s1, b.s2));
    const int t_lo = (int)std::floor(std::fmin(b.t1, b.t2)), t_hi = (int)std::ceil(std::fmax(b.t1, b.t2));
    int ps1 = ART_SIZE, pt1 = ART_SIZE, ps2 = -1, pt2 = -1;
    for (int t = std::max(t_lo, 0); t < std::min(t_hi, ART_SIZE); t++)
        for (int s = std::max(s_lo, 0); s < std::min(s_hi, ART_SIZE); s++)
            if (art_alpha[(size_t)t * ART_SIZE + s] >= SEEN_ALPHA) {
                ps1 = std::min(ps1, s), ps2 = std::max(ps2, s + 1);
                pt1 = std::min(pt1, t), pt2 = std::max(pt2, t + 1);
            }
    if (ps2 < 0) return false;
    // Texels map linearly onto the box (a piece may be drawn mirrored).
    auto map = [](float v, float from1, float from2, float to1, float to2) {
        return from2 == from1 ? to1 : to1 + (v - from1) / (from2 - from1) * (to2 - to1);
    };
    const float xa = map((float)ps1, b.s1, b.s2, b.x1, b.x2), xb = map((float)ps2, b.s1, b.s2, b.x1, b.x2);
    const float ya = map((float)pt1, b.t1, b.t2, b.y1, b.y2), yb = map((float)pt2, b.t1, b.t2, b.y1, b.y2);
    b.x1 = std::fmin(xa, xb), b.x2 = std::fmax(xa, xb);
    b.y1 = std::fmin(ya, yb), b.y2 = std::fmax(ya, yb);
    return true;
}

// What one window drew: its texts' ink and its art's painted parts.
std::vector<btn_box> draw_window(const window_case& w)
{
    MACIBM_startwind(w.win, "layout test");
    mnw.mx = mnw.my = -1000.0f;
    std::vector<btn_box> boxes;
    BTN_layout_open(&boxes);
    w.draw();
    BTN_layout_close();
    std::vector<btn_box> painted;
    for (btn_box b : boxes)
        if (b.is_text || painted_part(b)) painted.push_back(b);
    return painted;
}

class WindowLayout : public WidgetTest {
protected:
    static void SetUpTestSuite()
    {
        WidgetTest::SetUpTestSuite();
        load_art_alpha();
    }
    void SetUp() override
    {
        WidgetTest::SetUp();
        std::snprintf(mnu_dir, sizeof mnu_dir, "%s/Orbrix Resources/menus/", ORBRIX_SOURCE_DIR);
        std::snprintf(txt_dir, sizeof txt_dir, "%s/Orbrix Resources/text/", ORBRIX_SOURCE_DIR);
        std::memset(&set, 0, sizeof set);
        set.num_ships = MAX_SHIPS - 1;   // every ship row of the combat setup
        set.ship_scatter = 1000.0f;
        for (int s = 0; s < MAX_SHIPS; s++) std::snprintf(set.spa_file[s], PATH_LEN, "agamemnon.spa");
        mnw.movie_dx = 320, mnw.movie_dy = 240, mnw.movie_framerate = 20.0f;
        std::snprintf(mnw.movie_entered_name, sizeof mnw.movie_entered_name, "Orbrix movie.smo");
        mnw.vol_rat = 1.0f;
        mnw.prd_max = 0.08f;
    }
    void TearDown() override { MACIBM_startwind(WIN_NONE, "layout test"); }
};

// A Korean window's text with no Hangul in it and a word of four or more
// Latin letters: an English label left behind. Names pass: the game's, a
// ship file's, the graphics driver's own strings, and the flight-value
// channels of the data output table, which are the data file's column heads.
bool reads_as_english(const btn_box& b, const char* window)
{
    int run = 0, longest = 0;
    for (const char* p = b.words; *p; p++) {
        if (OGL_hangul_at(p)) return false;
        run = std::isalpha((unsigned char)*p) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    if (longest < 4) return false;
    if (std::strstr(b.words, "Orbrix") || std::strstr(b.words, "Error.out") || std::strstr(b.words, ".spa"))
        return false;
    for (GLenum which : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
        const char* driver = (const char*)glGetString(which);
        if (driver && std::strstr(driver, b.words)) return false;
    }
    const float channel_table_x = 150;
    return !(std::strcmp(window, "data output: selection") == 0 && b.x1 >= channel_table_x);
}

}  // namespace

// Each pair of items that share a unit of area, and each box outside the
// window, is one line of the failure: a label cut by its neighbour shows up as
// its text over the neighbour's art.
TEST_F(WindowLayout, NoTwoControlsShareScreenInAnyWindowOrLanguage)
{
    std::vector<std::string> faults;
    for (int lang = 0; lang < 7; lang++) {
        mnw.lang = lang;
        MACIBM_read_texts();
        if (lang == 5) MACIBM_read_korean_cells();
        ASSERT_EQ(alert_count(), 0) << folders[lang];
        for (const window_case& w : windows) {
            const std::vector<btn_box> boxes = draw_window(w);
            const std::string where = std::string(folders[lang]) + ", " + w.name + ": ";
            if (lang == 5)
                for (const btn_box& b : boxes)
                    if (b.is_text && reads_as_english(b, w.name)) faults.push_back(where + describe(b) + " is English");
            for (const btn_box& b : boxes)
                if (b.x1 < 0 || b.y1 < 0 || b.x2 > mnw.win_dx || b.y2 > mnw.win_dy)
                    faults.push_back(where + describe(b) + " leaves the window");
            for (size_t i = 0; i < boxes.size(); i++)
                for (size_t j = i + 1; j < boxes.size(); j++) {
                    const btn_box &a = boxes[i], &b = boxes[j];
                    if (a.item == b.item || (a.is_tab && b.is_tab) || !overlap(a, b)) continue;
                    // One report per pair of items is enough.
                    const std::string line = where + describe(a) + " overlaps " + describe(b);
                    faults.push_back(line);
                }
        }
    }
    std::ostringstream all;
    for (size_t i = 0; i < faults.size() && i < 400; i++) all << faults[i] << "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:\n" << all.str();
}

// The record itself: a widget's art and label are one item, loose texts are
// items of their own, and panels are not recorded.
TEST_F(WindowLayout, TheRecordKnowsWidgetsFromLooseText)
{
    MACIBM_startwind(WIN_SOUND, "layout test");
    std::vector<btn_box> boxes;
    BTN_layout_open(&boxes);
    BTN_subwin(0, 13, -1, -1, -1, 140, "", nullptr, nullptr);
    int v = 1;
    BTN_bool(100, 100, &v, "left|right", 0);
    OGL_string(COL_LABEL, 300, 300, "loose", 9999, FONT_PROP);
    BTN_layout_close();
    ASSERT_EQ(boxes.size(), 4u);   // the switch, its two labels, the loose text
    EXPECT_EQ(boxes[0].item, boxes[1].item);
    EXPECT_EQ(boxes[1].item, boxes[2].item);
    EXPECT_NE(boxes[2].item, boxes[3].item);
    EXPECT_STREQ(boxes[1].words, "left");
    EXPECT_LT(boxes[1].x2, 100.0f - 9.0f) << "the left label ends before the switch";
    EXPECT_GT(boxes[2].x1, 100.0f + 9.0f) << "the right label starts after it";
    EXPECT_FLOAT_EQ(boxes[3].x1, 300.0f);
    EXPECT_EQ(hooks.string_drawn, nullptr) << "the probe outlived the record";
}
