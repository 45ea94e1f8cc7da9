// test_hud_draw.cpp -- what the HUD looks like: numbers whose point reads, text that reads on bright ground,
// an engine picture that stays in the background
#include "gfx_fixture.h"

#include "core/hl_types.h"
#include "render/hud.h"
#include "sim/fight.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace gfx;

namespace {

class HudDraw : public GfxTest {
protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        load_interface();
    }

    // Runs of lit columns in a strip: every glyph of a number is one run
    // when nothing touches its neighbour.
    static int column_runs(int x, int y, int w, int h)
    {
        const auto px = grab(x, y, w, h);
        int runs = 0;
        bool prev = false;
        for (int c = 0; c < w; c++) {
            bool lit = false;
            for (int r = 0; r < h && !lit; r++) {
                const size_t i = ((size_t)r * w + c) * 3;
                lit = px[i] | px[i + 1] | px[i + 2];
            }
            if (lit && !prev) runs++;
            prev = lit;
        }
        return runs;
    }
};

TEST_F(HudDraw, PointAndCommaStandApartFromTheDigits)
{
    const struct {
        float value;
        int dig, dec, glyphs;   // digits plus separators
    } cases[] = {
        {1.0f, 6, 5, 7},          // MASS-RATIO 1.00000
        {1.0f, 3, 2, 4},          // THROTTLE 1.00
        {21.5f, 3, 1, 4},         // a point after a 1
        {1234.5f, 6, 1, 8},       // 01,234.5: comma and point
        {2222.2f, 6, 1, 8},
        {154000.0f, 3, 0, 6},     // too wide for its cells: 1.54x5
        {9.87e12f, 3, 0, 7},      // 9.87x12
    };
    for (const auto& c : cases) {
        for (int font : {FONT_MONO6, FONT_MONO10}) {
            clear();
            OGL_number(44, 100, 100, c.value, c.dig, c.dec, font);
            EXPECT_EQ(column_runs(95, 94, 120, 16), c.glyphs) << c.value << " font " << font;
        }
    }
}

TEST_F(HudDraw, TextKeepsItsColourAndGetsADarkEdgeOnBrightGround)
{
    OGL_assigncolor(51, 0, 1, 0);
    OGL_assigncolor(67, 0, 0, 0);
    clear(1, 1, 1);
    HUD_string(51, 100, 100, "MASS-RATIO 1.00");
    HUD_number(51, 100, 90, 1.0f, 6, 5);
    const auto px = grab(95, 80, 120, 30);
    int green = 0, dark = 0;
    for (size_t i = 0; i < px.size(); i += 3) {
        if (px[i] < 30 && px[i + 1] > 220 && px[i + 2] < 30) green++;
        if (px[i] < 30 && px[i + 1] < 30 && px[i + 2] < 30) dark++;
    }
    EXPECT_GT(green, 40) << "the text lost its colour";
    EXPECT_GT(dark, 40) << "nothing sets the text off from white ground";
}

TEST_F(HudDraw, EnginePictureIsTranslucent)
{
    OGL_assigncolor(51, 0, 1, 0);
    std::memset(&veh[0], 0, sizeof veh[0]);
    std::memset(&flt[0], 0, sizeof flt[0]);
    HUD_set_frame();
    hud.plot_thrust_scale = 0.5f;
    hud.plot_thrust_zref = 0.0f;
    clear();
    // Engine at the ship's centre, thrusting sideways at full power: its
    // triangle points right from (512, HUD_y2 - 75).
    plot_HUD_thruster(12, 0, 1.0f);
    const int y = (int)(hud.HUD_y2 - 75.0f);
    const auto px = grab(526, y, 1, 1);
    EXPECT_GT(px[1], 30) << "no triangle drawn";
    EXPECT_LT(px[1], 110) << "the picture is drawn opaque instead of at the HUD's alpha";
}

// The arrow for a target off the screen sits at the edge on the target's
// side with its tip outwards (its narrow end nearest the screen's edge), at
// each of the four edges, the target ahead or behind.
TEST_F(HudDraw, EdgeArrowPointsOutTowardsTheTarget)
{
    OGL_assigncolor(COL_YELLOW, 1, 1, 0);
    std::memset(&veh[0], 0, sizeof veh[0]);
    std::memset(&flt[0], 0, sizeof flt[0]);
    std::memset(&flt[1], 0, sizeof flt[1]);
    flt[0].cos_psi = flt[0].cos_the = flt[0].cos_phi = 1.0f;
    ren.view_xyz[0] = ren.view_xyz[1] = ren.view_xyz[2] = 0.0f;
    ren.basic_psi = ren.basic_the = ren.basic_phi = 0.0f;
    ren.cock_psi = ren.cock_the = ren.cock_phi = 0.0f;
    ren.zoom_act = 1.0f;
    mnw.x1_rat = mnw.y1_rat = -1.0f;
    mnw.x2_rat = mnw.y2_rat = 1.0f;
    set.num_ships = 2;
    flt[1].in_play = 1;
    flt[0].targ_type = 1;
    flt[0].targ_index = 1;
    set.show_targ_info = 1;   // the distance is in the target box then: the arrow alone
    fight_reset();
    HUD_set_frame();
    enum { TOP, LEFT, RIGHT, BOTTOM };
    const struct {
        float x, y, z;
        int edge;
    } cases[] = {
        {0, 500, 1000, TOP},         // behind and above: turn up
        {-800, 100, 1000, LEFT},     // behind on the left
        {3000, 100, -1000, RIGHT},   // ahead, far right
        {200, -3000, -1000, BOTTOM}, // ahead, far below
    };
    const int W = 1024, H = 768;
    for (const auto& c : cases) {
        flt[1].x = c.x, flt[1].y = c.y, flt[1].z = c.z;
        clear();
        HUD_set_frame();
        hud_arrow a;
        ASSERT_TRUE(HUD_target_arrow(&a)) << "no arrow for edge " << c.edge;
        plot_HUD_arrow(a, false);
        const auto px = grab(0, 0, W, H);
        // Yellow pixels within 50 of the edge, by their distance from it.
        std::vector<int> dist;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                const unsigned char* p = &px[((size_t)y * W + x) * 3];
                if (!(p[0] > 150 && p[1] > 150 && p[2] < 60)) continue;
                const int d = c.edge == TOP ? H - 1 - y : c.edge == BOTTOM ? y : c.edge == LEFT ? x : W - 1 - x;
                if (d < 50) dist.push_back(d);
            }
        ASSERT_GT(dist.size(), 50u) << "no arrow at edge " << c.edge;
        const int lo = *std::min_element(dist.begin(), dist.end());
        const int hi = *std::max_element(dist.begin(), dist.end());
        const float mid = 0.5f * (float)(lo + hi);
        int outer = 0, inner = 0;
        for (int d : dist) (d < mid ? outer : inner)++;
        // A triangle has a quarter of its area in the half by its tip.
        EXPECT_LT(outer * 2, inner) << "the arrow at edge " << c.edge << " points inwards";
        EXPECT_LE(lo, 25) << "the arrow at edge " << c.edge << " is not at the edge";
    }
}

// The translations are written with their accents: every accented letter of
// Latin-1 they use draws a picture of its own and advances like its plain letter.
TEST_F(HudDraw, AccentedLettersHaveGlyphs)
{
    const char* const words[] = {"\xC9" "diteur", "Fen\xEAtres", "\xF6" "ffnen", "gr\xF6\xDF" "e", "\xBFS\xED?", "Caf\xE9"};
    for (const char* w : words) {
        for (const unsigned char* p = (const unsigned char*)w; *p; p++)
            EXPECT_GE(OGL_glyph_cell(*p), 0) << w << " byte " << (int)*p;
    }
    EXPECT_EQ(str_dx("Fen\xEAtres"), str_dx("Fenetres"));
    EXPECT_EQ(str_dx("\xC9"), str_dx("E"));
    // The accent sits above the plain letter: the two pictures differ.
    clear();
    OGL_string(44, 100, 100, "E", 9999, FONT_PROP);
    const auto plain = grab(100, 96, 8, 14);
    clear();
    OGL_string(44, 100, 100, "\xC9", 9999, FONT_PROP);
    const auto accented = grab(100, 96, 8, 14);
    EXPECT_GT(count_lit(accented), count_lit(plain));
}

// Korean text carries Latin words and numbers ("Orbrix", "[+]"): they are
// drawn from the proportional font, as in the other languages, and not
// spread out to the width of the Hangul cells.
TEST_F(HudDraw, LatinInKoreanTextUsesTheProportionalFont)
{
    std::string numbers;
    for (const char* c = "Orbrix 12"; *c; c++)
        numbers += std::to_string(KOREAN_LATIN_FIRST + *c - ' ') + " ";
    char glyphs[100];
    ASSERT_EQ(MACIBM_korean_encode(numbers.c_str(), glyphs, sizeof glyphs), 18);
    clear();
    OGL_string(44, 100, 100, glyphs, 9999, FONT_DOUBLE);
    const auto korean = grab(90, 94, 200, 18);
    clear();
    OGL_string(44, 100, 100, "Orbrix 12", 9999, FONT_PROP);
    const auto latin = grab(90, 94, 200, 18);
    EXPECT_GT(count_lit(latin), 20);
    // The same letters at the same places, a pixel higher at most.
    const auto shifted = grab(90, 93, 200, 18);
    EXPECT_TRUE(korean == latin || korean == shifted) << "Latin letters in Korean text differ from the proportional font";
}

// A menu item's key goes to the right edge. Hangul glyph 90 is the byte pair
// 1, '[': only a whole pair that stands for '[' starts the key.
TEST(KoreanText, MenuKeyIsFoundPairByPairAndMeasuredByItsFonts)
{
    const std::string numbers = "84 90 900 " + std::to_string(KOREAN_LATIN_FIRST + '[' - ' ') + " " +
                                std::to_string(KOREAN_LATIN_FIRST + 'c' - ' ') + " " +
                                std::to_string(KOREAN_LATIN_FIRST + ']' - ' ');
    char glyphs[100];
    ASSERT_EQ(MACIBM_korean_encode(numbers.c_str(), glyphs, sizeof glyphs), 12);
    ASSERT_EQ(glyphs[3], '[');
    const char* key = korean_last_latin(glyphs, '[');
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key - glyphs, 6);
    EXPECT_FLOAT_EQ(korean_dx(key), (float)str_dx("[c]"));
    EXPECT_FLOAT_EQ(korean_dx(glyphs), 2 * KOREAN_CELL_DX + str_dx(" [c]"));
    EXPECT_EQ(korean_last_latin(glyphs, '@'), nullptr);
}

// Screenshots belong to the player: a new run goes on from the highest number
// already beside the game instead of writing over the last run's pictures.
TEST_F(HudDraw, ScreenshotTakesTheNextFreeNumber)
{
    for (const char* name : {"screenshot_1.bmp", "screenshot_2.bmp"}) {
        FILE* f = std::fopen((dir + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("last run", f);
        std::fclose(f);
    }
    shot = 0;
    OGL_screenshot();
    EXPECT_EQ(shot, 3);
    FILE* f = std::fopen((dir + "screenshot_3.bmp").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    char kept[16] = {0};
    f = std::fopen((dir + "screenshot_1.bmp").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(std::fgets(kept, sizeof kept, f), nullptr);
    std::fclose(f);
    EXPECT_STREQ(kept, "last run");
    EXPECT_EQ(alerts_shown(), 0);
}

TEST_F(HudDraw, ScreenshotThatCannotBeWrittenSaysSo)
{
    std::snprintf(app_path, sizeof app_path, "%s", (dir + "no such folder/").c_str());
    shot = 0;
    OGL_screenshot();
    ASSERT_EQ(alerts_shown(), 1);
    EXPECT_EQ(alert_lines()[0], "I could not write the screenshot!");
    EXPECT_NE(alert_lines()[1].find("no such folder/screenshot_1.bmp"), std::string::npos) << alert_lines()[1];
}

}  // namespace
