// test_draw.cpp -- drawing layer under a real GL context: state switch, bind cache, blending, text and numbers
#include "gfx_fixture.h"
#include "core/hl_util.h"

using namespace gfx;

namespace {

// Draws one character with the text call at an exact position; the number
// tests compare the number call's picture against characters placed where
// the layout rules say they belong.
void glyph_at(float x, float y, char c, int font)
{
    const char s[2] = {c, 0};
    OGL_string(0, x, y, s, 9999, font);
}

struct placed {
    float dx, dy;
    char c;
};

// Renders `draw` in the top band and the reference glyphs in the bottom band
// at the same relative position, and compares the two bands pixel by pixel.
template <class F>
void expect_same_as(F draw, std::initializer_list<placed> ref, int font)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    draw(100.0f, 500.0f);
    for (const placed& p : ref) glyph_at(100 + p.dx, 300 + p.dy, p.c, font);
    glFinish();
    std::vector<unsigned char> a(200 * 40 * 3), b(200 * 40 * 3);
    glReadPixels(60, 480, 200, 40, GL_RGB, GL_UNSIGNED_BYTE, a.data());
    glReadPixels(60, 280, 200, 40, GL_RGB, GL_UNSIGNED_BYTE, b.data());
    EXPECT_GT(count_lit(a), 10);
    EXPECT_EQ(a, b);
}

class Draw : public GfxTest {
protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        load_interface();
    }
};

} // namespace

TEST_F(Draw, SetStateLeavesOpaqueWhiteAndFollowsTheTable)
{
    struct row { int al; bool blend, atest; };
    const row rows[] = {{4, false, false}, {5, true, false}, {6, false, true}, {7, true, true}};
    for (const row& r : rows) {
        glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
        // Switch the opposite way behind the drawing layer's back: the state
        // switch asks OpenGL, so it must still end where the table says.
        if (r.blend) glDisable(GL_BLEND); else glEnable(GL_BLEND);
        if (r.atest) glDisable(GL_ALPHA_TEST); else glEnable(GL_ALPHA_TEST);
        OGL_setstate(0, 1, 2, r.al, 8, 10);
        EXPECT_EQ((bool)glIsEnabled(GL_BLEND), r.blend) << r.al;
        EXPECT_EQ((bool)glIsEnabled(GL_ALPHA_TEST), r.atest) << r.al;
        EXPECT_TRUE(glIsEnabled(GL_FOG));
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        GLboolean dw = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &dw);
        EXPECT_TRUE(dw);
        GLfloat c[4];
        glGetFloatv(GL_CURRENT_COLOR, c);
        EXPECT_FLOAT_EQ(c[0], 1);
        EXPECT_FLOAT_EQ(c[1], 1);
        EXPECT_FLOAT_EQ(c[2], 1);
        EXPECT_FLOAT_EQ(c[3], 1);
    }
    OGL_setstate(1, 0, 3, 4, 9, 11);
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(num_texes, 0);
}

TEST_F(Draw, MultitextureUnitsFollowTheCount)
{
    OGL_setstate(1, 3, 3, 4, 9, 11);
    EXPECT_EQ(num_texes, 3);
    for (int u = 0; u < 4; u++) {
        glActiveTexture(0x84C0 + u);
        EXPECT_EQ((bool)glIsEnabled(GL_TEXTURE_2D), u < 3) << u;
    }
    glActiveTexture(0x84C0);
    OGL_setstate(1, 1, 3, 4, 9, 11);
    EXPECT_EQ(num_texes, 1);
    for (int u = 0; u < 4; u++) {
        glActiveTexture(0x84C0 + u);
        EXPECT_EQ((bool)glIsEnabled(GL_TEXTURE_2D), u < 1) << u;
    }
    glActiveTexture(0x84C0);
    GLint active = 0;
    glGetIntegerv(0x84E0 /* GL_ACTIVE_TEXTURE */, &active);
    EXPECT_EQ(active, 0x84C0);
}

TEST_F(Draw, BindCacheBindsOnce)
{
    GLuint names[2] = {0, 0};
    glGenTextures(2, names);
    OGL_bind_reset();
    OGL_bind((int)names[0], 0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, (GLint)names[0]);
    // Bind something else behind the cache; a second bind of the cached name
    // must not reach OpenGL.
    glBindTexture(GL_TEXTURE_2D, names[1]);
    OGL_bind((int)names[0], 0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, (GLint)names[1]);
    EXPECT_EQ(o_tex[0], (int)names[0]);
    OGL_bind_reset();
    glDeleteTextures(2, names);
}

TEST_F(Draw, LinesAtAlpha099AreOpaqueFilledRectsAlwaysBlend)
{
    clear(1, 0, 0);
    OGL_line(0, 0.99f, 10, 10, 200, 10);   // white over red
    OGL_line(0, 0.5f, 10, 20, 200, 20);
    OGL_framerect(0, 0.99f, 300, 300, 50, 50);
    OGL_fillrect(0, 0.99f, 500, 500, 20, 20);
    auto opaque = grab(100, 10, 1, 1);
    auto half = grab(100, 20, 1, 1);
    auto frame = grab(300, 320, 1, 1);
    auto fill = grab(510, 510, 1, 1);
    EXPECT_EQ(opaque[1], 255);
    EXPECT_NEAR(half[1], 128, 2);
    EXPECT_EQ(frame[1], 255);
    EXPECT_NEAR(fill[1], 252, 1);   // 0.99 of white over red: blended even when nearly opaque
}

TEST_F(Draw, WindowOriginOffsetsEveryPrimitiveButTheBackground)
{
    mnw.win_x = 100;
    mnw.win_y = 50;
    OGL_fillrect(0, 1, 0, 0, 4, 4);
    mnw.win_x = mnw.win_y = 0;
    EXPECT_EQ(grab(101, 51, 1, 1)[0], 255);
    EXPECT_EQ(grab(1, 1, 1, 1)[0], 0);
}

TEST_F(Draw, NumberWithSeparatorAndPoint)
{
    // 1234.5 in six cells with one decimal reads 01,234.5.
    expect_same_as([](float x, float y) { OGL_number(0, x, y, 1234.5f, 6, 1, 101); },
                   {{0, 0, '0'}, {6, 0, '1'}, {9, 0, ','}, {12, 0, '2'}, {18, 0, '3'}, {24, 0, '4'},
                    {27, 0, '.'}, {30, 0, '5'}},
                   101);
    expect_same_as([](float x, float y) { OGL_number(0, x, y, 1234.5f, 6, 1, 102); },
                   {{0, 0, '0'}, {10, 0, '1'}, {15, 0, ','}, {20, 0, '2'}, {30, 0, '3'}, {40, 0, '4'},
                    {45, 0, '.'}, {50, 0, '5'}},
                   102);
}

TEST_F(Draw, MinusSignOnlyAboveATenthOfTheLastDigit)
{
    // -0.04 with one decimal (scaled 0.4) shows its sign one cell left of the first digit.
    expect_same_as([](float x, float y) { OGL_number(0, x, y, -0.04f, 3, 1, 101); },
                   {{-5, 0, '-'}, {0, 0, '0'}, {6, 0, '0'}, {9, 0, '.'}, {12, 0, '0'}}, 101);
    // -0.005 (scaled 0.05) does not.
    expect_same_as([](float x, float y) { OGL_number(0, x, y, -0.005f, 3, 1, 101); },
                   {{0, 0, '0'}, {6, 0, '0'}, {9, 0, '.'}, {12, 0, '0'}}, 101);
}

TEST_F(Draw, MantissaFormWhenTheCellsAreTooFew)
{
    // 15 in one cell: 0.15x2.
    expect_same_as([](float x, float y) { OGL_number(0, x, y, 15, 1, 0, 101); },
                   {{0, 0, '0'}, {3, 0, '.'}, {6, 0, '1'}, {12, 0, '5'}, {18, 0, 'x'}, {24, 0, '2'}}, 101);
    // 123456 in four cells: 1.23x5, six cells regardless of dig.
    expect_same_as([](float x, float y) { OGL_number(0, x, y, 123456, 4, 0, 102); },
                   {{0, 0, '1'}, {5, 0, '.'}, {10, 0, '2'}, {20, 0, '3'}, {30, 0, 'x'}, {40, 0, '5'}}, 102);
}

TEST_F(Draw, HugeAndUndefinedNumbers)
{
    // 3e20 needs a two-digit exponent: 300x20 takes a sixth cell.
    expect_same_as([](float x, float y) { OGL_number(0, x, y, 3e20f, 4, 0, 102); },
                   {{0, 0, '3'}, {5, 0, '.'}, {10, 0, '0'}, {20, 0, '0'}, {30, 0, 'x'}, {40, 0, '2'}, {50, 0, '0'}},
                   102);
    // An undefined value draws dashes and returns.
    expect_same_as([](float x, float y) { OGL_number(0, x, y, std::nanf(""), 3, 1, 101); },
                   {{0, 0, '-'}, {6, 0, '-'}, {12, 0, '-'}}, 101);
}

TEST_F(Draw, TextAdvancesByFont)
{
    // Font 100 is proportional (chr_dx), 101 and 102 share the glyphs with pitches 6 and 10.
    expect_same_as([](float x, float y) { OGL_string(0, x, y, "Wil1.", 9999, 100); },
                   {{0, 0, 'W'}, {9, 0, 'i'}, {12, 0, 'l'}, {15, 0, '1'}, {21, 0, '.'}}, 100);
    expect_same_as([](float x, float y) { OGL_string(0, x, y, "Wil1.", 9999, 101); },
                   {{0, 0, 'W'}, {6, 0, 'i'}, {12, 0, 'l'}, {18, 0, '1'}, {24, 0, '.'}}, 101);
    expect_same_as([](float x, float y) { OGL_string(0, x, y, "Wil1.", 9999, 102); },
                   {{0, 0, 'W'}, {10, 0, 'i'}, {20, 0, 'l'}, {30, 0, '1'}, {40, 0, '.'}}, 101);
    EXPECT_EQ(str_dx("Wil1."), 9 + 3 + 3 + 6 + 2);
    EXPECT_EQ(str_dx("\"{~"), 0);
}

TEST_F(Draw, LineFeedsAndWrapping)
{
    // Without wrapping a line feed is skipped.
    expect_same_as([](float x, float y) { OGL_string(0, x, y, "ab\ncd", 9999, 101); },
                   {{0, 0, 'a'}, {6, 0, 'b'}, {12, 0, 'c'}, {18, 0, 'd'}}, 101);
    // With a wrap width it starts a new line 10 lower at the starting x.
    expect_same_as([](float x, float y) { OGL_string(0, x, y, "ab\ncd", 200, 101); },
                   {{0, 0, 'a'}, {6, 0, 'b'}, {0, -10, 'c'}, {6, -10, 'd'}}, 101);
    // A word that would pass the wrap width goes to the next line.
    expect_same_as([](float x, float y) { OGL_string(0, x, y, "ab cde", 30, 101); },
                   {{0, 0, 'a'}, {6, 0, 'b'}, {0, -10, 'c'}, {6, -10, 'd'}, {12, -10, 'e'}}, 101);
    // ... and one that fits stays.
    expect_same_as([](float x, float y) { OGL_string(0, x, y, "ab cd", 60, 101); },
                   {{0, 0, 'a'}, {6, 0, 'b'}, {18, 0, 'c'}, {24, 0, 'd'}}, 101);
}

TEST_F(Draw, BadCharsetsAreFatal)
{
    EXPECT_THROW(
        {
            try {
                OGL_string(0, 0, 0, "x", 9999, 99);
            } catch (const fatal_alert& f) {
                EXPECT_EQ(f.l1, "String proc with bad charset!");
                throw;
            }
        },
        fatal_alert);
    EXPECT_THROW(
        {
            try {
                OGL_number(0, 0, 0, 1, 2, 0, 100);
            } catch (const fatal_alert& f) {
                EXPECT_EQ(f.l1, "Numbers must be mono-spaced!");
                throw;
            }
        },
        fatal_alert);
}

TEST_F(Draw, ScreenshotIsA24BitBmpOfTheFullWidth)
{
    shot = 0;
    clear(0, 0, 1);
    OGL_screenshot();
    const std::string p = dir + "screenshot_1.bmp";
    FILE* f = std::fopen(p.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    unsigned char h[57];
    std::fseek(f, 0, SEEK_SET);
    ASSERT_EQ(std::fread(h, 1, 57, f), 57u);
    std::fclose(f);
    EXPECT_EQ(size, 54 + 1024L * 768 * 3);
    EXPECT_EQ(h[0], 'B');
    EXPECT_EQ(h[28], 24);
    EXPECT_EQ(h[54], 255);   // first pixel blue, stored blue-green-red
    EXPECT_EQ(h[56], 0);
    EXPECT_EQ(shot, 1);
}

TEST_F(Draw, NormalOfTwoVectors)
{
    const float a[3] = {2, 0, 0}, b[3] = {0, 3, 0}, z[3] = {0, 0, 0};
    float n[3];
    find_normal_vects(a, b, n);
    EXPECT_FLOAT_EQ(n[2], 1);
    find_normal_vects(a, z, n);
    EXPECT_FLOAT_EQ(n[1], 1);
}

TEST_F(Draw, ViewportsFor2dAnd3d)
{
    GLfloat m[16];
    mnw.x1_pix = -100, mnw.x2_pix = 1124;
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2);
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0], 2.0f / (1224.0f / 2));
    EXPECT_FLOAT_EQ(m[12], -(1124.0f / 2 - 50.0f) / (1224.0f / 2));
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 1024);
    EXPECT_EQ(vp[3], 768);

    // Logical corners to pixels: x = (x + x_off) * scale, y = y * scale; the
    // vertical ratios are scaled by the viewport's height over its width.
    mnw.x_off = 10;
    mnw.xy_scale = 2;
    OGL_viewport(3, -1, -0.75f, 1, 0.75f, 0, 0, 400.7f, 300, 1, 1000, 2);
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[0], 20);
    EXPECT_EQ(vp[1], 0);
    EXPECT_EQ(vp[2], 801);
    EXPECT_EQ(vp[3], 600);
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    const float w = 801.4f, h = 600;
    EXPECT_NEAR(m[0], 2 * 1 / (1.0f / 2 - -1.0f / 2), 1e-4);
    EXPECT_NEAR(m[5], 2 * 1 / (0.75f * h / w / 2 * 2), 1e-3);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0], 1);
    EXPECT_FLOAT_EQ(m[12], 0);
}

TEST_F(Draw, ScissorsAreWindowRelative)
{
    mnw.win_x = 100;
    mnw.win_y = 50;
    mnw.x_off = 12;
    OGL_scissors(10, 20, 30, 40);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(box[0], 122);
    EXPECT_EQ(box[1], 70);
    EXPECT_EQ(box[2], 30);
    EXPECT_EQ(box[3], 40);
    OGL_scissors_end();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(Draw, BackgroundIsTheBackgroundTextureInAbsoluteCoordinates)
{
    ren.tex_dx_tot[TEX_BACKGROUND] = ren.tex_dy_tot[TEX_BACKGROUND] = 4;
    for (int i = 0; i < 16; i++) scratch_array[i * 3] = 200, scratch_array[i * 3 + 1] = 10, scratch_array[i * 3 + 2] = 20;
    OGL_load_tex("background", TEX_BACKGROUND, 0, -107, GL_RGB, scratch_array);
    mnw.win_x = 300;   // ignored by the background
    OGL_plot_background();
    auto px = grab(5, 5, 1, 1);
    EXPECT_EQ(px[0], 200);
    EXPECT_EQ(px[1], 10);
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    ren.current_alpha = 0.5f;
    OGL_plot_background();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST_F(Draw, DoubleByteFontCutsThirteenTexelCells)
{
    // A stand-in for the language's glyph image: only cell 1 (bytes 1, 2) is
    // opaque, at s 13..26, t 0..13 of a 512-texel image.
    ren.tex_dx_tot[TEX_DOUBLE_FONT] = ren.tex_dy_tot[TEX_DOUBLE_FONT] = 512;
    std::memset(scratch_array, 0, 512 * 512 * 4);
    for (int t = 0; t < 13; t++)
        for (int s = 13; s < 26; s++) std::memset(scratch_array + ((size_t)t * 512 + s) * 4, 255, 4);
    OGL_load_tex("glyphs", TEX_DOUBLE_FONT, 0, -109, GL_RGBA, scratch_array);
    const char one[] = {1, 2, 0};
    OGL_string(0, 100, 100, one, 9999, 103);
    EXPECT_EQ(o_tex[0], TEX_DOUBLE_FONT);
    auto px = grab(95, 93, 25, 25);
    int lit = 0, x_lo = 99, x_hi = 0, y_lo = 99, y_hi = 0;
    for (int y = 0; y < 25; y++)
        for (int x = 0; x < 25; x++)
            if (px[((size_t)y * 25 + x) * 3]) {
                lit++;
                x_lo = std::min(x_lo, x), x_hi = std::max(x_hi, x), y_lo = std::min(y_lo, y), y_hi = std::max(y_hi, y);
            }
    EXPECT_EQ(lit, 13 * 13);
    EXPECT_EQ(x_lo, 5);   // pen x 100
    EXPECT_EQ(y_lo, 5);   // pen y 100 - 2
    const char zero[] = {1, 1, 0};
    clear();
    OGL_string(0, 100, 100, zero, 9999, 103);
    EXPECT_EQ(count_lit(grab(95, 93, 25, 25)), 0);
}
