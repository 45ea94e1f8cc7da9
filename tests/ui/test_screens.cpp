// test_screens.cpp -- the start-up screen's progress bar and the help balloon, read back from the screen
#include "ui_fixture.h"

#include "ui/hl_screens.h"

#include "render/hl_bitmap.h"
#include "render/hl_palette.h"

#include <GL/gl.h>

using namespace uitest;

namespace {

struct rgb {
    int r, g, b;
};

rgb read_pixel(int x, int y, GLenum buffer)
{
    unsigned char px[3] = {0, 0, 0};
    glFinish();
    glReadBuffer(buffer);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
    return {px[0], px[1], px[2]};
}

void set_colours()
{
    for (int i = 0; i < COL_COUNT; i++) OGL_assigncolor(i, 0.3f, 0.3f, 0.3f);
    OGL_assigncolor(12, 0.0f, 0.0f, 1.0f); // progress trough: blue
    OGL_assigncolor(30, 0.0f, 0.0f, 0.0f); // window fill: black
    OGL_assigncolor(32, 1.0f, 0.0f, 0.0f); // progress: red
    OGL_assigncolor(42, 0.0f, 1.0f, 0.0f); // balloon text and rim: green
}

// With $ORBRIX_SHOTS set, the drawn screen is kept as a PPM image there
// (for a person to look at; the checks do not depend on it).
void keep_view(const char* name)
{
    const char* d = std::getenv("ORBRIX_SHOTS");
    if (!d) return;
    std::vector<unsigned char> px(1024 * 768 * 3);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    FILE* f = std::fopen((std::string(d) + "/" + name).c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6 1024 768 255\n");
    for (int y = 767; y >= 0; y--) std::fwrite(&px[(size_t)y * 1024 * 3], 1, 1024 * 3, f);
    std::fclose(f);
}

void load_interface()
{
    char saved[500];
    std::snprintf(saved, sizeof saved, "%s", app_path);
    std::snprintf(app_path, sizeof app_path, "/");
    OGL_bind_reset();
    OGL_texbmp(-100, TEX_INTERFACE, -109, ORBRIX_SOURCE_DIR "/Orbrix Resources/bitmaps/interface.png");
    std::snprintf(app_path, sizeof app_path, "%s", saved);
}

} // namespace

TEST_F(WidgetTest, StartUpScreenFillsTheBarInProportion)
{
    set_colours();
    mnw.top_win = -1;
    glDisable(GL_CULL_FACE);
    load_interface();
    MACIBM_draw_initscreen("Will init sound.", 0.5f);
    keep_view("startup.ppm");
    // The bar runs from x 8 to 1016 at y 9..21: half of it is filled. The
    // screen was just swapped; Mesa keeps the frame in the back buffer.
    const rgb done = read_pixel(300, 15, GL_BACK), left = read_pixel(800, 15, GL_BACK);
    EXPECT_GT(done.r, 150);
    EXPECT_LT(done.b, 100);
    EXPECT_LT(left.r, 100);
    EXPECT_GT(left.b, 150);
    const rgb edge_in = read_pixel(8 + 504 - 3, 15, GL_BACK), edge_out = read_pixel(8 + 504 + 3, 15, GL_BACK);
    EXPECT_GT(edge_in.r, 150);
    EXPECT_LT(edge_out.r, 100);
}

TEST_F(WidgetTest, HelpBalloonWaitsForTheMouseToRest)
{
    set_colours();
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    std::snprintf(mnw.help_message, sizeof mnw.help_message, "This is the Specific Impulse");
    mnw.mx = 700, mnw.my = 300;
    mnw.REAL_time = 10.0f;
    mnw.m_move_time = 9.5f; // moved half a second ago: nothing yet
    MACIBM_draw_help_balloon();
    EXPECT_EQ(read_pixel(300, 300, GL_BACK).g, 0);
    mnw.m_move_time = 8.0f;
    MACIBM_draw_help_balloon();
    // A 400-wide box with its left edge at mx - 400 and its bottom at my: its rim is green.
    EXPECT_GT(read_pixel(300, 330, GL_BACK).g, 150);
    EXPECT_GT(read_pixel(700, 330, GL_BACK).g, 150);
    EXPECT_LT(read_pixel(305, 330, GL_BACK).g, 60); // the inside is the dark fill
}

TEST_F(WidgetTest, HelpBalloonStaysOnTheScreen)
{
    set_colours();
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    std::snprintf(mnw.help_message, sizeof mnw.help_message, "Short help");
    mnw.mx = 20, mnw.my = 760; // top left corner: pushed right and down
    mnw.REAL_time = 10.0f;
    mnw.m_move_time = 0.0f;
    MACIBM_draw_help_balloon();
    // Height 60: bottom clamped to 748 - 60 = 688, left edge clamped to 10.
    EXPECT_GT(read_pixel(10, 700, GL_BACK).g, 150);
    EXPECT_GT(read_pixel(200, 688, GL_BACK).g, 150);
    EXPECT_EQ(read_pixel(200, 760, GL_BACK).g, 0);
}

TEST_F(WidgetTest, KoreanGlyphsStandSideBySide)
{
    set_colours();
    OGL_assigncolor(44, 1, 1, 1);
    mnw.tex_res = 5; // full-size textures
    for (int i = 0; i < 256; i++) win_gamma[i] = (unsigned char)i;
    char saved[500];
    std::snprintf(saved, sizeof saved, "%s", app_path);
    std::snprintf(app_path, sizeof app_path, "/");
    OGL_bind_reset();
    ASSERT_EQ(OGL_texbmp(-100, TEX_DOUBLE_FONT, -110,
                         ORBRIX_SOURCE_DIR "/Orbrix Resources/menus/korean/korean_text.bmp"),
              1);
    std::snprintf(app_path, sizeof app_path, "%s", saved);

    char text[16];
    MACIBM_korean_encode("1 2", text, sizeof text); // the first two Hangul cells of the shipped image
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    OGL_string(44, 100, 100, text, 9999, FONT_DOUBLE);
    std::vector<unsigned char> px(40 * 16 * 3);
    glFinish();
    glReadBuffer(GL_BACK);
    glReadPixels(100, 96, 40, 16, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    auto lit = [&](int x1, int x2) {
        int n = 0;
        for (int y = 0; y < 16; y++)
            for (int x = x1; x < x2; x++) n += px[(y * 40 + x) * 3] > 100;
        return n;
    };
    EXPECT_GT(lit(0, 13), 5);   // the first glyph's cell
    EXPECT_GT(lit(13, 26), 5);  // the second one beside it, not on top of it
}
