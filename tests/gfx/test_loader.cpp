// test_loader.cpp -- image loading: sizes, PNG before BMP, keying and bleeding, refused BMPs, mipmaps, overlays
#include "gfx_fixture.h"

#include <png.h>

#include <filesystem>
#include <fstream>

using namespace gfx;

namespace {

// A PNG written with libpng; rgba rows top first. gamma 0 writes no gAMA chunk.
void write_png(const std::string& path, int w, int h, const std::vector<unsigned char>& rgba, double gamma = 1 / 2.2)
{
    // Opens the output first; ASSERT_NE in a void helper returns early, so a failed open writes
    // nothing and marks the test failed.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    // Eight bits a channel, RGBA and no interlace: four bytes a pixel, the only layout the tests
    // hand in.
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // A gamma of 0 or below skips the gAMA chunk, which lets the gamma test compare a file with
    // one and a file without.
    if (gamma > 0) png_set_gAMA(png, info, gamma);
    png_write_info(png, info);
    // Rows go out top first, each w * 4 bytes taken from rgba, so the vector must hold at least w
    // * h * 4 bytes.
    for (int y = 0; y < h; y++) png_write_row(png, rgba.data() + (size_t)y * w * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// A BMP with the given header fields; pixels bgr rows bottom first, padded.
void write_bmp(const std::string& path, int w, int h, const std::vector<unsigned char>& rgb_bottom_first,
               int bits = 24, int compression = 0)
{
    // BMP rows are padded to a multiple of four bytes: a width of 3 gives 9 bytes, rounded up to
    // 12.
    const int row = (w * 3 + 3) & ~3;
    // 54 header bytes (a 14-byte file header and a 40-byte info header) followed by the padded
    // rows; a height of 0 or below gets no pixel bytes, and pixel space stays zero when no pixels
    // are given.
    std::vector<unsigned char> d(54 + (size_t)row * (h > 0 ? h : 0), 0);
    // Stores a 32-bit value little-endian at byte offset at, the way every BMP header field below
    // is stored.
    auto p32 = [&](int at, uint32_t v) { for (int i = 0; i < 4; i++) d[at + i] = (unsigned char)(v >> (8 * i)); };
    d[0] = 'B', d[1] = 'M';
    // Offset 2 holds the total file size and offset 10 where the pixels start, right after the
    // header.
    p32(2, (uint32_t)d.size());
    p32(10, 54);
    // Offset 14 holds the info header's own size, 40; width and height follow at 18 and 22.
    p32(14, 40);
    p32(18, (uint32_t)w);
    p32(22, (uint32_t)h);
    // One colour plane at offset 26, then the bit depth at 28 and the compression code at 30, the
    // fields the refused-bitmap test varies.
    d[26] = 1;
    d[28] = (unsigned char)bits;
    p32(30, (uint32_t)compression);
    // An empty pixel vector skips the copy, leaving only the header and zeroed rows, enough for
    // the loader to judge the file by its header.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w && !rgb_bottom_first.empty(); x++) {
            const unsigned char* s = &rgb_bottom_first[((size_t)y * w + x) * 3];
            unsigned char* o = &d[54 + (size_t)y * row + x * 3];
            // The caller's RGB order becomes BMP's BGR order.
            o[0] = s[2], o[1] = s[1], o[2] = s[0];
        }
    std::ofstream(path, std::ios::binary).write((const char*)d.data(), (std::streamsize)d.size());
}

// Reads one mip level of a slot back from GL; the buffer is sized at four bytes a texel for
// GL_RGBA and three otherwise, so format, w and h must match the level asked for.
std::vector<unsigned char> tex_image(int slot, int level, GLenum format, int w, int h)
{
    std::vector<unsigned char> px((size_t)w * h * (format == GL_RGBA ? 4 : 3));
    glBindTexture(GL_TEXTURE_2D, slot);
    glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, px.data());
    // The helper binds the slot with GL directly, so it calls OGL_bind_reset before returning, as
    // every helper here does after its own glBindTexture.
    OGL_bind_reset();
    return px;
}

GLint level_size(int slot, int level, GLenum what)
{
    // -1 is returned when GL rejects the query, because a glGet call that raises an error leaves
    // its output untouched.
    GLint v = -1;
    glBindTexture(GL_TEXTURE_2D, slot);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, what, &v);
    OGL_bind_reset();
    return v;
}

class Loader : public GfxTest {
protected:
    // Builds a file name inside the fixture's dir, where each test here writes the images it
    // loads.
    std::string path(const char* name) { return dir + name; }
};

} // namespace

TEST_F(Loader, PngGrowsToPowersOfTwoWithClearedMargins)
{
    std::vector<unsigned char> img(300 * 200 * 4);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 300; x++) {
            unsigned char* p = &img[((size_t)y * 300 + x) * 4];
            p[0] = (unsigned char)x, p[1] = (unsigned char)y, p[2] = 200, p[3] = 255;
        }
    // Written as wide.png but asked for below as wide.bmp: the loader finds the PNG under the
    // BMP's name.
    write_png(path("wide.png"), 300, 200, img);
    ASSERT_EQ(OGL_texbmp(-100, 600, -107, path("wide.bmp").c_str()), 1);
    // 300 x 200 grows to the next powers of two, 512 x 256, while the visible size stays 300 x
    // 200; the VRAM count is 512 * 256 * 3 bytes, three a texel.
    EXPECT_EQ(ren.tex_dx_tot[600], 512);
    EXPECT_EQ(ren.tex_dy_tot[600], 256);
    EXPECT_EQ(ren.tex_dx_vis[600], 300);
    EXPECT_EQ(ren.tex_dy_vis[600], 200);
    EXPECT_EQ(ren.tex_vram[600], 512 * 256 * 3);
    EXPECT_EQ(level_size(600, 0, GL_TEXTURE_WIDTH), 512);
    EXPECT_EQ(level_size(600, 0, GL_TEXTURE_HEIGHT), 256);
    // Reads the whole RGB level; the indexing below is (row * 512 + column) * 3.
    auto t = tex_image(600, 0, GL_RGB, 512, 256);
    // The file's top row is the texture's last used row (rows are bottom first).
    const unsigned char* top_left = &t[(size_t)199 * 512 * 3];
    EXPECT_EQ(top_left[0], 0);
    EXPECT_EQ(top_left[1], 0);
    EXPECT_EQ(top_left[2], 200);
    // Texture row 0 is the file's bottom row (y = 199), so its texel 299 holds red 299 & 255 = 43
    // and green 199.
    const unsigned char* bottom_right = &t[(size_t)299 * 3];
    EXPECT_EQ(bottom_right[0], 43);   // x = 299 wraps to 43 in a byte
    EXPECT_EQ(bottom_right[1], 199);
    // Blue is 200 everywhere in the image, so a zero blue shows a texel lies in the cleared
    // margin: columns 300 and up, rows 200 and up.
    for (size_t y : {0u, 100u, 199u, 200u, 255u})
        for (size_t x : {300u, 400u, 511u}) EXPECT_EQ(t[(y * 512 + x) * 3 + 2], 0) << x << "," << y;
    // Row 230 lies above the 200 used rows, so even its columns inside the image's width are
    // margin.
    for (size_t x : {0u, 299u}) EXPECT_EQ(t[((size_t)230 * 512 + x) * 3 + 2], 0);
}

TEST_F(Loader, BmpTextureMarginsHoldNothingOfAnEarlierImage)
{
    // Fills the scratch buffer with 0x5A so a margin texel that kept an earlier image's bytes
    // would show that value instead of 0.
    std::memset(scratch_array, 0x5A, 64 * 64 * 3);
    write_bmp(path("small.bmp"), 3, 3, std::vector<unsigned char>(27, 0x80));
    ASSERT_EQ(OGL_texbmp(-101, 613, -107, path("small.bmp").c_str()), 1);
    // A 3 x 3 image grows to 4 x 4, so scratch rows are four texels of three bytes: index 9 is row
    // 0 texel 3 and index 39 is row 3 texel 1, both outside the picture.
    EXPECT_EQ(ren.tex_dx_tot[613], 4);
    EXPECT_EQ(scratch_array[0], 0x80);
    EXPECT_EQ(scratch_array[3 * 3], 0);            // row 0, texel 3: margin
    EXPECT_EQ(scratch_array[(3 * 4 + 1) * 3], 0);  // row 3: margin
}

TEST_F(Loader, PngFoundBeforeBmpUnderOneName)
{
    write_bmp(path("pick.bmp"), 2, 2, std::vector<unsigned char>(12, 0x40));
    int fw = 0;
    // With only pick.bmp present the BMP is read (0x40); once pick.png exists, the same call reads
    // the PNG instead (0xC0).
    ASSERT_EQ(OGL_texbmp(-101, 601, -107, path("pick.bmp").c_str()), 1);
    EXPECT_EQ(scratch_array[0], 0x40);
    write_png(path("pick.png"), 2, 2, std::vector<unsigned char>(16, 0xC0));
    ASSERT_EQ(OGL_texbmp(-101, 601, -107, path("pick.bmp").c_str()), 1);
    EXPECT_EQ(scratch_array[0], 0xC0);
    (void)fw;
    // Names are relative to the bitmaps folder unless they begin with the program folder.
    std::snprintf(bmp_path, sizeof bmp_path, "%s", dir.c_str());
    // app_path is saved and pointed at a folder that doesn't exist, so the bare name below can
    // only be found through bmp_path; it is put back afterwards for the tests that follow.
    char saved[500];
    std::snprintf(saved, sizeof saved, "%s", app_path);
    std::snprintf(app_path, sizeof app_path, "/nowhere/");
    EXPECT_EQ(OGL_texbmp(-101, 601, -107, "pick.bmp"), 1);
    std::snprintf(app_path, sizeof app_path, "%s", saved);
}

TEST_F(Loader, MissingFileReturnsZeroWithoutAlert)
{
    // A missing file returns 0 instead of throwing, and shows no alert.
    EXPECT_EQ(OGL_texbmp(-100, 602, -108, path("none.bmp").c_str()), 0);
    EXPECT_EQ(alerts_shown(), 0);
}

TEST_F(Loader, MagentaKeyingAndColourBleeding)
{
    // 8 x 8: magenta everywhere except a 2 x 2 block of known colours at (1, 1).
    std::vector<unsigned char> rgb(8 * 8 * 3);
    // Every pixel starts magenta (255, 0, 255), the key colour that the -109 load makes
    // transparent.
    for (int i = 0; i < 64; i++) rgb[i * 3] = 255, rgb[i * 3 + 1] = 0, rgb[i * 3 + 2] = 255;
    auto set = [&](int x, int y, int r, int g, int b) {
        unsigned char* p = &rgb[((size_t)y * 8 + x) * 3];
        p[0] = (unsigned char)r, p[1] = (unsigned char)g, p[2] = (unsigned char)b;
    };
    set(1, 1, 10, 20, 30);
    set(2, 1, 20, 40, 60);
    set(1, 2, 30, 60, 90);
    set(2, 2, 41, 81, 121);
    // write_bmp takes rows bottom first and the texture's rows run bottom first too, so px(x, y)
    // below is the pixel set at (x, y).
    write_bmp(path("key.bmp"), 8, 8, rgb);
    ASSERT_EQ(OGL_texbmp(-100, 603, -109, path("key.bmp").c_str()), 1);
    auto t = tex_image(603, 0, GL_RGBA, 8, 8);
    auto px = [&](int x, int y) { return &t[((size_t)y * 8 + x) * 4]; };
    // Opaque texels keep their own colour and full alpha; only transparent ones take on colour
    // from nearby opaque ones.
    EXPECT_EQ(px(1, 1)[3], 255);
    EXPECT_EQ(px(1, 1)[0], 10);
    // (0, 0) sees all four opaque pixels within two: their mean, truncated; alpha stays 0.
    EXPECT_EQ(px(0, 0)[3], 0);
    // The four block colours average to 101 / 4 = 25 red, 201 / 4 = 50 green and 301 / 4 = 75
    // blue, integer division truncating.
    EXPECT_EQ(px(0, 0)[0], (10 + 20 + 30 + 41) / 4);
    EXPECT_EQ(px(0, 0)[1], (20 + 40 + 60 + 81) / 4);
    EXPECT_EQ(px(0, 0)[2], (30 + 60 + 90 + 121) / 4);
    // (4, 1) sees only the right column of the block.
    EXPECT_EQ(px(4, 1)[0], (20 + 41) / 2);
    // (6, 6) is further than two pixels from any opaque one: still magenta.
    EXPECT_EQ(px(6, 6)[0], 255);
    // The reach is two texels each way: from (4, 1) the column x = 2 is two away and x = 1 three,
    // giving (20 + 41) / 2 = 30 red, while (6, 6) is four from (2, 2) and keeps the key colour.
    EXPECT_EQ(px(6, 6)[1], 0);
    EXPECT_EQ(px(6, 6)[3], 0);
}

TEST_F(Loader, BrightnessAlpha)
{
    // Bottom row first: (30, 60, 91) and white, then black and (9, 9, 9) above them.
    std::vector<unsigned char> rgb = {30, 60, 91, 255, 255, 255, 0, 0, 0, 9, 9, 9};
    write_bmp(path("bright.bmp"), 2, 2, rgb);
    ASSERT_EQ(OGL_texbmp(-101, 604, -110, path("bright.bmp").c_str()), 1);
    // The -110 load sets each alpha to the mean of red, green and blue: (30 + 60 + 91) / 3 = 181 /
    // 3 = 60.
    EXPECT_EQ(scratch_array[3], (30 + 60 + 91) / 3);
    EXPECT_EQ(scratch_array[7], 255);
    // The index reduces to 11, the alpha of texel 2; with two-texel rows that is the first texel
    // of row 1, black, so alpha 0.
    EXPECT_EQ(scratch_array[2 * 512 * 4 + 3 - 2 * 512 * 4 + 8], 0);   // third pixel of row 0 is padding: 2 wide
    // Row length for a -101 load is the power of two above the width (2).
    EXPECT_EQ(scratch_array[(2 + 1) * 4 + 3], 9);
}

TEST_F(Loader, RefusedBitmapsNameTheirFault)
{
    // Each case gives a header the loader must refuse and the first alert line it must throw with.
    struct bad { const char* name; int w, h, bits, comp; const char* line1; };
    const bad cases[] = {
        {"deep.bmp", 4, 4, 32, 0, "Wrong bitmap color depth for texture!"},
        {"rle.bmp", 4, 4, 24, 1, "Bitmap is compressed!"},
        {"wide.bmp", 1025, 1, 24, 0, "Bitmap too wide! (max is 1024)"},
        {"tall.bmp", 1, 1025, 24, 0, "Bitmap too tall! (max is 1024)"},
        {"empty.bmp", 0, 4, 24, 0, "Trying to create a texture either less than 1 or greater than 1024!"},
    };
    for (const bad& c : cases) {
        // Only the header matters here, so no pixels are passed and the rows stay zero.
        write_bmp(path(c.name), c.w, c.h, {}, c.bits, c.comp);
        try {
            // A return without a fatal_alert records a failure, so a refused file has to throw,
            // not return.
            OGL_texbmp(-101, 605, -107, path(c.name).c_str());
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const fatal_alert& f) {
            EXPECT_EQ(f.l1, c.line1) << c.name;
        }
    }
    // A file with a BMP's name but plain text inside must be refused as not a bitmap.
    std::ofstream(path("text.bmp")) << "this is not a bitmap at all, it only has the name of one...........";
    try {
        OGL_texbmp(-101, 605, -107, path("text.bmp").c_str());
        ADD_FAILURE() << "text accepted";
    } catch (const fatal_alert& f) {
        EXPECT_EQ(f.l1, "Trying to read a texture bitmap that is not a bitmap");
    }
}

TEST_F(Loader, BadArgumentsAreFatal)
{
    struct call { int type, index, filter; const char* line1; };
    // An unknown load type, a slot past the last index and an unknown third argument; x.bmp
    // doesn't exist, yet each throws, so these checks come before the file is looked up.
    const call cases[] = {
        {-99, 10, -107, "Trying to creata an invalid texture type!"},
        {-100, 6142, -107, "Trying to bind too low or high a texture index!"},
        {-100, 10, -114, "Trying to bind an invalid filter type!"},
    };
    for (const call& c : cases) {
        try {
            OGL_texbmp(c.type, c.index, c.filter, path("x.bmp").c_str());
            ADD_FAILURE() << c.line1;
        } catch (const fatal_alert& f) {
            EXPECT_EQ(f.l1, c.line1);
        }
    }
    // Sets a 6 x 4 size on the slot directly, so OGL_load_tex meets a width that is no power of
    // two; the alert's second line carries the name passed in.
    ren.tex_dx_tot[606] = 6;
    ren.tex_dy_tot[606] = 4;
    try {
        OGL_load_tex("odd", 606, 0, -107, GL_RGB, scratch_array);
        ADD_FAILURE() << "6 wide accepted";
    } catch (const fatal_alert& f) {
        EXPECT_EQ(f.l1, "OGL_load_tex: Trying to read a texture that is not a power of 2!");
        EXPECT_EQ(f.l2, "odd");
    }
}

TEST_F(Loader, BrokenPngsAreReportedNotCrashed)
{
    std::vector<unsigned char> img(16 * 16 * 4, 0x77);
    write_png(path("ok.png"), 16, 16, img);
    std::ifstream in(path("ok.png"), std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Keeps only the first half of a valid PNG, so decoding fails partway through the data.
    std::ofstream(path("cut.png"), std::ios::binary).write(data.data(), (std::streamsize)data.size() / 2);
    try {
        // Asked for as cut.bmp, the PNG of that name is found, and l2 reports the name actually
        // opened.
        OGL_texbmp(-101, 607, -107, path("cut.bmp").c_str());
        ADD_FAILURE() << "a cut PNG loaded";
    } catch (const fatal_alert& f) {
        EXPECT_EQ(f.l1, "PNG error!");
        // The file that was read, as the system spells it, and what is wrong.
        EXPECT_EQ(f.l2, path("cut.png"));
        EXPECT_FALSE(f.l3.empty());
    }
    std::string junk = data;
    // Byte 1 of a PNG signature is 'P'; changing it makes the file fail the signature check, which
    // raises its own alert, not the decode error.
    junk[1] = 'Q';
    std::ofstream(path("sig.png"), std::ios::binary).write(junk.data(), (std::streamsize)junk.size());
    try {
        OGL_texbmp(-101, 607, -107, path("sig.bmp").c_str());
        ADD_FAILURE() << "a PNG without signature loaded";
    } catch (const fatal_alert& f) {
        EXPECT_EQ(f.l1, "PING-FILE ERROR!");
    }
    // A decode that failed leaves the reader usable for the next file.
    EXPECT_EQ(OGL_texbmp(-101, 607, -107, path("ok.bmp").c_str()), 1);
    EXPECT_EQ(scratch_array[0], 0x77);
}

// Found by the PNG fuzzer: 268 bytes whose text chunk claims 1.9 GB made
// libpng allocate all of it before finding the file too short.
TEST_F(Loader, ChunkClaimingMoreThanTheFileHoldsIsRefusedBeforeAnyAllocation)
{
    // The stored damaged file is copied into the test dir and loaded by its PNG name directly.
    std::filesystem::copy_file(std::string(ORBRIX_SOURCE_DIR) + "/tests/fixtures/png-huge-itxt.png", path("huge.png"));
    try {
        OGL_texbmp(-101, 607, -107, path("huge.png").c_str());
        ADD_FAILURE() << "the damaged PNG loaded";
    } catch (const fatal_alert& f) {
        EXPECT_EQ(f.l1, "PNG error!");
        EXPECT_EQ(f.l2, path("huge.png"));
        EXPECT_EQ(f.l3, "A chunk claims more bytes than the file has left.");
    }
}

TEST_F(Loader, PngGammaAndPixelFormats)
{
    std::vector<unsigned char> img = {128, 128, 128, 100, 10, 20, 30, 40};
    write_png(path("g1.png"), 2, 1, img);            // gAMA 1/2.2: values stand
    write_png(path("g0.png"), 2, 1, img, 0);         // no gAMA: treated as 1/1.8, brightened
    ASSERT_EQ(OGL_texbmp(-101, 608, -107, path("g1.png").c_str()), 1);
    // With gAMA 1/2.2 the value stands at 128.
    EXPECT_EQ(scratch_array[0], 128);
    ASSERT_EQ(OGL_texbmp(-101, 608, -107, path("g0.png").c_str()), 1);
    // Without gAMA the file counts as 1/1.8, so values are raised to 1.8 / 2.2: 128 / 255 = 0.502
    // becomes about 0.569, or 145 of 255, within the 1.5 allowed.
    EXPECT_NEAR(scratch_array[0], std::pow(128 / 255.0, 1 / (2.2 * 0.5555555555555556)) * 255, 1.5);
    // RGBA loads keep the file's alpha; RGB loads drop it.
    ASSERT_EQ(OGL_texbmp(-101, 608, -112, path("g1.png").c_str()), 1);
    // -112 keeps four bytes a pixel, so byte 3 is the first pixel's alpha, 100.
    EXPECT_EQ(scratch_array[3], 100);
    ASSERT_EQ(OGL_texbmp(-101, 608, -107, path("g1.png").c_str()), 1);
    EXPECT_EQ(scratch_array[3], 10);   // three bytes a pixel: the second pixel follows at once
}

TEST_F(Loader, OverlayCompositesOverTheScratchImage)
{
    // Base is red then green, both opaque; top is blue at alpha 0, then blue at alpha 51, which is
    // 0.2 of 255.
    std::vector<unsigned char> base = {200, 0, 0, 255, 0, 200, 0, 255};
    std::vector<unsigned char> top = {0, 0, 255, 0, 0, 0, 255, 51};
    write_png(path("base.png"), 2, 1, base);
    write_png(path("top.png"), 2, 1, top);
    // -102 fills the scratch image and -106 blends the next file over it instead of replacing it,
    // so the order of the two calls matters.
    ASSERT_EQ(OGL_texbmp(-102, 609, -107, path("base.png").c_str()), 1);
    ASSERT_EQ(OGL_texbmp(-106, 609, -107, path("top.png").c_str()), 1);
    // Pixel 0: source alpha 0 leaves it; pixel 1: 0.2 of blue over green.
    EXPECT_EQ(scratch_array[0], 200);
    EXPECT_EQ(scratch_array[2], 0);
    // Green 200 keeps 0.8 of itself, 160, and blue gains 255 * 0.2 = 51; alpha stays the base's
    // 255.
    EXPECT_EQ(scratch_array[4 + 1], (int)(200 * 0.8f));
    EXPECT_EQ(scratch_array[4 + 2], (int)(255 * 0.2f));
    EXPECT_EQ(scratch_array[4 + 3], 255);
}

TEST_F(Loader, MipmapsOfA4x4Texture)
{
    std::vector<unsigned char> img(4 * 4 * 4);
    // Red runs 0, 16, ... 240 over the 16 pixels in file order, top row first; every pixel is
    // opaque.
    for (int i = 0; i < 16; i++) img[i * 4] = (unsigned char)(i * 16), img[i * 4 + 3] = 255;
    write_png(path("mip.png"), 4, 4, img);
    // -108 builds mipmaps: 4 x 4, then 2 x 2, then 1 x 1.
    ASSERT_EQ(OGL_texbmp(-100, 610, -108, path("mip.png").c_str()), 1);
    EXPECT_EQ(level_size(610, 1, GL_TEXTURE_WIDTH), 2);
    EXPECT_EQ(level_size(610, 1, GL_TEXTURE_HEIGHT), 2);
    EXPECT_EQ(level_size(610, 2, GL_TEXTURE_WIDTH), 1);
    EXPECT_EQ(ren.tex_dx_tot[610], 4);   // the slot keeps its full size
    // VRAM counts every level, 16 + 4 + 1 texels at three bytes, 63 bytes.
    EXPECT_EQ(ren.tex_vram[610], (16 + 4 + 1) * 3);
    // Level 1 texel (0, 0) averages texture rows 0 and 1, columns 0 and 1: file pixels 12, 13, 8
    // and 9, red (192 + 208 + 128 + 144) / 4 = 168.
    auto l1 = tex_image(610, 1, GL_RGB, 2, 2);
    // Texture row 0 is the file's bottom row (values 192..240); level 1 pixel
    // (0, 0) averages file pixels 8, 9, 12, 13.
    EXPECT_EQ(l1[0], (128 + 144 + 192 + 208) / 4);
    auto l2 = tex_image(610, 2, GL_RGB, 1, 1);
    // The one texel averages the four level-1 texels, 168, 200, 40 and 72, giving 120.
    EXPECT_EQ(l2[0], ((128 + 144 + 192 + 208) / 4 + (160 + 176 + 224 + 240) / 4 + (0 + 16 + 64 + 80) / 4 +
                      (32 + 48 + 96 + 112) / 4) / 4);
    // The one-texel level is the texture's mean colour, kept for drawing it
    // plain; a picture without mipmaps in the same slot has none.
    float mean[3] = {-1, -1, -1};
    // The mean comes back as 0-to-1 values: red 120 / 255, and green 0 because no pixel has any
    // green.
    ASSERT_TRUE(OGL_tex_mean(610, mean));
    EXPECT_FLOAT_EQ(mean[0], l2[0] / 255.0f);
    EXPECT_FLOAT_EQ(mean[1], 0.0f);
    // Reloading the slot with -107 builds no mipmaps, and the slot then reports no mean.
    ASSERT_EQ(OGL_texbmp(-100, 610, -107, path("mip.png").c_str()), 1);
    EXPECT_FALSE(OGL_tex_mean(610, mean));
}

TEST_F(Loader, BmpWriterRoundTrip)
{
    // Four by two RGB texels with bytes 0, 10, ... 230, all within a byte.
    for (int i = 0; i < 4 * 2 * 3; i++) scratch_array[i] = (unsigned char)(i * 10);
    ASSERT_TRUE(OGL_make_bmp(path("rt.bmp").c_str(), 4, 2));
    // Read back with -101 into four-texel rows, row 0 holds bytes 0 to 110 and row 1 bytes 120 to
    // 230, the order they were written in.
    ASSERT_EQ(OGL_texbmp(-101, 611, -107, path("rt.bmp").c_str()), 1);
    for (int i = 0; i < 4 * 3; i++) EXPECT_EQ(scratch_array[i], i * 10) << i;
    for (int i = 0; i < 4 * 3; i++) EXPECT_EQ(scratch_array[4 * 3 + i], (12 + i) * 10) << i;
    // A width whose rows need padding still reads back.
    for (int i = 0; i < 3 * 2 * 3; i++) scratch_array[i] = (unsigned char)(i * 7);
    ASSERT_TRUE(OGL_make_bmp(path("pad.bmp").c_str(), 3, 2));
    std::ifstream in(path("pad.bmp"), std::ios::binary | std::ios::ate);
    // Three texels are 9 bytes, padded to 12, so two rows and the 54-byte header make 78 bytes.
    EXPECT_EQ((long)in.tellg(), 54 + 2 * 12);
    ASSERT_EQ(OGL_texbmp(-102, 611, -107, path("pad.bmp").c_str()), 1);
    // -102 lays scratch rows 1024 texels wide at four bytes; source byte 17, row 1 texel 2 blue at
    // (3 + 2) * 3 + 2, held 17 * 7 = 119.
    EXPECT_EQ(scratch_array[(1024 + 2) * 4 + 2], 17 * 7);   // row 1, pixel 2, blue
}

TEST_F(Loader, BmpPixelsGoThroughTheDisplayGamma)
{
    // An inverting table turns each value v into 255 - v, so 10 becomes 245 and 30 becomes 225.
    for (int i = 0; i < 256; i++) win_gamma[i] = (unsigned char)(255 - i);
    write_bmp(path("gam.bmp"), 1, 1, {10, 20, 30});
    ASSERT_EQ(OGL_texbmp(-101, 612, -107, path("gam.bmp").c_str()), 1);
    EXPECT_EQ(scratch_array[0], 245);
    EXPECT_EQ(scratch_array[2], 225);
}

TEST_F(Loader, ShippedInterfaceImageCarriesReadableWindowColours)
{
    load_interface();
    EXPECT_EQ(ren.tex_dx_tot[TEX_INTERFACE], 512);
    EXPECT_EQ(ren.tex_dy_tot[TEX_INTERFACE], 512);
    auto lum = [](const unsigned char* p) {
        // An sRGB channel to linear light, then relative luminance with the Rec. 709 weights.
        auto lin = [](int c) { double v = c / 255.0; return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
    };
    auto t = tex_image(TEX_INTERFACE, 0, GL_RGBA, 512, 512);
    // Samples column 319 at a given texture row; each row tested holds one numbered colour, row
    // 155 being colour 30.
    auto at = [&](int row) { return &t[((size_t)row * 512 + 319) * 4]; };
    // The window fill is the darker side of each ratio below, (text + 0.05) / (fill + 0.05).
    const double fill = lum(at(155));   // colour 30
    // Text colours 34, 39 and 40 over the window fill: contrast of at least 7:1.
    for (int row : {123, 91, 83}) EXPECT_GT((lum(at(row)) + 0.05) / (fill + 0.05), 7.0) << row;
    // Every sampled colour row must be fully opaque.
    for (int row : {155, 147, 139, 131, 123, 115, 107, 99, 91, 83, 75, 67}) EXPECT_EQ(at(row)[3], 255) << row;
}

TEST_F(Loader, ShippedInterfaceImageHasEveryPieceWhereTheToolkitCutsIt)
{
    int fw = 0;
    const std::string p = std::string(ORBRIX_SOURCE_DIR) + "/Orbrix Resources/bitmaps/interface.png";
    // A -102 load into scratch gives rows fw = 1024 texels wide at four bytes, the stride covered
    // indexes by.
    ASSERT_EQ(load_png_into_scratch(p.c_str(), TEX_INTERFACE, -102, 4, &fw), 1);
    ASSERT_EQ(fw, 1024);
    // Fraction of texels in a rectangle whose alpha is above 0; rows past 511 are skipped but
    // still counted in w * h, so a rectangle reaching past the top reads lower.
    auto covered = [&](int s0, int t0, int w, int h) {
        int n = 0;
        for (int t = t0; t < t0 + h && t < 512; t++)
            for (int s = s0; s < s0 + w; s++) n += scratch_array[((size_t)t * 1024 + s) * 4 + 3] > 0;
        return (double)n / (w * h);
    };
    // Lower-left corner and size of each piece, in texels from the bottom left.
    struct cell { const char* what; int s, t, w, h; };
    const cell cells[] = {
        {"frame1 0", 1, 487, 100, 26},   {"frame1 1", 102, 487, 100, 26}, {"frame1 2", 304, 486, 52, 26},
        {"frame1 3", 304, 459, 52, 26},  {"frame1 4", 112, 161, 28, 16},  {"frame1 7", 240, 242, 65, 24},
        {"frame1 8", 289, 219, 16, 16},  {"frame1 9", 262, 133, 51, 26},  {"frame1 10", 357, 487, 68, 26},
        {"frame0 6", 102, 248, 20, 40},  {"frame2 11", 1, 358, 100, 100}, {"frame2 12", 102, 358, 100, 100},
        {"frame2 13", 203, 358, 100, 100}, {"frame2 14", 304, 358, 100, 100}, {"frame2 15", 405, 358, 100, 100},
        {"frame2 16", 1, 289, 68, 68},   {"frame2 17", 70, 315, 42, 42},  {"tab on", 204, 486, 98, 26},
        {"tab off", 204, 459, 98, 26},   {"check off", 139, 178, 18, 18}, {"check on", 139, 197, 18, 18},
        {"radio off", 83, 123, 18, 18},  {"radio on", 83, 142, 18, 18},   {"arrow up", 76, 188, 14, 18},
        {"arrow down", 76, 169, 14, 18}, {"thumb", 262, 267, 20, 22},     {"file button", 208, 133, 26, 26},
        {"close box", ART_ZAP_S - 7, ART_ZAP_T - 7, 14, 14},
        {"menu arrow", ART_MENU_ARROW_S - 4, ART_MENU_ARROW_T - 4, 9, 9},
    };
    // Each piece needs more than 8 percent of its rectangle non-transparent.
    for (const cell& c : cells) EXPECT_GT(covered(c.s, c.t, c.w, c.h), 0.08) << c.what;
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 6; i++) EXPECT_GT(covered(32 * i + 200, 32 * j + 293, 30, 30), 0.05) << "cursor " << i << j;
    // Six icons 12 texels apart along one row, each 10 x 10 sampled around its stored point.
    for (int k = 0; k < 6; k++) EXPECT_GT(covered(ART_ICON_S0 - 5 + 12 * k, ART_ICON_T - 5, 10, 10), 0.2) << "icon " << k;
    // Every glyph cell of both font blocks holds a glyph; the space cell is empty.
    for (int block : {0, 168})
        for (int n = 0; n < 91; n++) {
            // 91 cells of 8 x 11 in rows of 21, so five rows from t = 0; 21 * 8 = 168 puts the
            // second block right after the first.
            const double c = covered(block + (n % 21) * 8, (n / 21) * 11, 8, 11);
            // Cell 0 is the space, which must hold nothing at all.
            if (n == 0) EXPECT_EQ(c, 0) << block;
            else EXPECT_GT(c, 0) << "block " << block << " cell " << n;
        }
}

TEST_F(Loader, WrapAndFilterBySlot)
{
    // Reads one parameter of a slot's texture, binding directly and resetting like the other
    // helpers.
    auto param = [](int slot, GLenum what) {
        GLint v = 0;
        glBindTexture(GL_TEXTURE_2D, slot);
        glGetTexParameteriv(GL_TEXTURE_2D, what, &v);
        OGL_bind_reset();
        return v;
    };
    write_png(path("w.png"), 2, 2, std::vector<unsigned char>(16, 0x99));
    // With clamping available, slot 414 and the interface get 0x812F; slots 401 and 600 repeat.
    tex_clamp_avail = 1;
    struct slot_case { int slot, filter; GLint wrap, min_f, mag_f; };
    // -108 and -112 give mipmapped minification, -107 linear without mipmaps, and -109 nearest
    // both ways.
    const slot_case cases[] = {
        {401, -108, GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},       // ship girder: repeats
        {600, -107, GL_REPEAT, GL_LINEAR, GL_LINEAR},                     // 500..999 repeat
        {414, -112, 0x812F /* GL_CLAMP_TO_EDGE */, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {TEX_INTERFACE, -109, 0x812F, GL_NEAREST, GL_NEAREST},            // crisp glyphs
    };
    for (const slot_case& c : cases) {
        // w.bmp resolves to w.png; each slot reloads the same 2 x 2 image, so only the slot and
        // the third argument vary.
        ASSERT_EQ(OGL_texbmp(-100, c.slot, c.filter, path("w.bmp").c_str()), 1);
        EXPECT_EQ(param(c.slot, GL_TEXTURE_WRAP_S), c.wrap) << c.slot;
        EXPECT_EQ(param(c.slot, GL_TEXTURE_WRAP_T), c.wrap) << c.slot;
        EXPECT_EQ(param(c.slot, GL_TEXTURE_MIN_FILTER), c.min_f) << c.slot;
        EXPECT_EQ(param(c.slot, GL_TEXTURE_MAG_FILTER), c.mag_f) << c.slot;
    }
    tex_clamp_avail = 0;
    // With clamp-to-edge turned off, slot 414 gets GL_CLAMP instead.
    ASSERT_EQ(OGL_texbmp(-100, 414, -112, path("w.bmp").c_str()), 1);
    EXPECT_EQ(param(414, GL_TEXTURE_WRAP_S), GL_CLAMP);
}
