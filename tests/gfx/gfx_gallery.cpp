// gfx_gallery.cpp -- draws the fonts, numbers, skin pieces and scene textures into one screenshot for a person to look at
//
// Usage: gfx_gallery [output folder]   (writes screenshot_1.bmp there; needs a display)
#include "core/hl_mnw.h"
#include "platform/plat.h"
#include "render/hl_bitmap.h"
#include "render/hl_graph.h"
#include "core/ren.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Shipped bitmaps in the source tree, built once at start-up.
const std::string kBitmaps = std::string(ORBRIX_SOURCE_DIR) + "/Orbrix Resources/bitmaps/";

// One piece of the interface image, texel rectangle (s, t, w, h) drawn 1:1 at (x, y).
void piece(float x, float y, float s, float t, float w, float h, int col = 44)
{
    // Turns texel units into texture coordinates of the 512-texel interface image; for example, s
    // = 204 gives 0.398.
    const float k = 1 / 512.0f;
    OGL_2dquad(TEX_INTERFACE, col, 1, x, y, s * k, t * k, x + w, y, (s + w) * k, t * k, x + w, y + h, (s + w) * k,
               (t + h) * k, x, y + h, s * k, (t + h) * k, 1, 5);
}

// Nine-slice of a square cell with 0.4 borders, to show the panels in use.
void panel(float x, float y, float dx, float dy, float s0, float t0, float side, float sx, float sb, float st)
{
    // Each border is 0.4 of the cell side in texels and the same in pixels; for example, side 100
    // gives 40 on each corner.
    const float b = 0.4f * side;
    // Grows the rectangle by sx on both sides, sb below and st above, so the arguments describe
    // the content area and the frame lies around it. For example, (20, 330, 470, 420) with 9, 14,
    // 4 becomes (11, 316, 488, 438).
    x -= sx, y -= sb, dx += 2 * sx, dy += sb + st;
    // Edges of the three columns and rows. The corners keep size b and only the middle stretches.
    const float xs[4] = {x, x + b, x + dx - b, x + dx};
    const float ys[4] = {y, y + b, y + dy - b, y + dy};
    const float ss[4] = {s0, s0 + b, s0 + side - b, s0 + side};
    const float ts[4] = {t0, t0 + b, t0 + side - b, t0 + side};
    const float k = 1 / 512.0f;
    // Nine quads in all: four corners, four edges and the centre.
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++)
            OGL_2dquad(TEX_INTERFACE, 44, 1, xs[i], ys[j], ss[i] * k, ts[j] * k, xs[i + 1], ys[j], ss[i + 1] * k,
                       ts[j] * k, xs[i + 1], ys[j + 1], ss[i + 1] * k, ts[j + 1] * k, xs[i], ys[j + 1], ss[i] * k,
                       ts[j + 1] * k, 1, 5);
}

// A frame1 strip: caps once, the middle stretched (the toolkit repeats it; stretching shows the same here).
void strip(float xc, float yc, float w, float s0, float t0, float cw, float ch, float border)
{
    const float k = 1 / 512.0f;
    // (xc, yc) is the centre of the strip, and its height is the cell height ch.
    const float x = xc - w / 2, y = yc - ch / 2;
    // Caps are border pixels wide at both ends; the middle takes the rest of w.
    const float xs[4] = {x, x + border, x + w - border, x + w};
    const float ss[4] = {s0, s0 + border, s0 + cw - border, s0 + cw};
    for (int i = 0; i < 3; i++)
        OGL_2dquad(TEX_INTERFACE, 44, 1, xs[i], y, ss[i] * k, t0 * k, xs[i + 1], y, ss[i + 1] * k, t0 * k, xs[i + 1],
                   y + ch, ss[i + 1] * k, (t0 + ch) * k, xs[i], y + ch, ss[i] * k, (t0 + ch) * k, 1, 5);
}

void tex_quad(int slot, float x, float y, float w, float h, int al)
{
    // Maps the whole texture, 0 to 1 on both axes, onto the rectangle.
    OGL_2dquad(slot, 0, 1, x, y, 0, 0, x + w, y, 1, 0, x + w, y + h, 1, 1, x, y + h, 0, 1, 1, al);
}

} // namespace

int main(int argc, char** argv)
{
    if (!PLAT_init() || !PLAT_create_window("gallery", 1024, 768, 32, 24)) return 1;
    // The screenshot goes to the folder given on the command line, else the current folder.
    std::snprintf(app_path, sizeof app_path, "%s", argc > 1 ? argv[1] : "./");
    // Appends a slash when the folder lacks one; size 2 leaves room for the slash and its
    // terminator.
    if (app_path[std::string(app_path).size() - 1] != '/') std::snprintf(app_path + std::string(app_path).size(), 2, "/");
    std::snprintf(bmp_path, sizeof bmp_path, "%s", kBitmaps.c_str());
    mnw.x_res_now = 1024, mnw.y_res_now = 768, mnw.xy_scale = 1;
    mnw.x1_pix = 0, mnw.x2_pix = 1024, mnw.y1_pix = 0, mnw.y2_pix = 768;
    // Only one texture unit is used here, unlike the benchmark's four.
    ren.num_tex_units = 1, ren.current_alpha = 1;
    // A power curve instead of identity, brightening the midtones; for example, 128 becomes 145.
    for (int i = 0; i < 256; i++) win_gamma[i] = (unsigned char)(std::pow(i / 255.0, 0.8181818) * 255 + 0.5);
    OGL_assigncolor(0, 1, 1, 1);
    OGL_assigncolor(44, 1, 1, 1);
    OGL_assigncolor(15, 0, 0, 0);
    OGL_assigncolor(52, 1, 0.2f, 0.2f);

    // The interface image; window colours from column 319 as start-up takes them.
    if (!OGL_texbmp(-100, TEX_INTERFACE, -109, "interface.png")) return 2;
    // Rows of column 319 in the interface image, paired one to one with the palette entries in idx
    // (35 is not among them).
    const int rows[12] = {155, 147, 139, 131, 123, 115, 107, 99, 91, 83, 75, 67};
    const int idx[12] = {30, 31, 32, 33, 34, 36, 37, 38, 39, 40, 41, 42};
    for (int i = 0; i < 12; i++) {
        // Reads the decoded interface image in scratch_array at 4 bytes per texel, 512 texels per
        // row. For example, row 155 starts at byte (155 * 512 + 319) * 4 = 318716. This runs right
        // after the interface load and before any other image is loaded.
        const unsigned char* p = scratch_array + ((size_t)rows[i] * 512 + 319) * 4;
        OGL_assigncolor(idx[i], p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
    }
    // Each entry pairs a texture slot number, as text for atoi, with the file loaded into it.
    const char* files[15][2] = {{"398", "ship:body_side.bmp"}, {"399", "ship:body_end.bmp"}, {"400", "ship:bridge.bmp"},
                                {"401", "ship:girder.bmp"},    {"402", "ship:tunnel.bmp"},   {"403", "ship:biodome.bmp"},
                                {"404", "ship:biofloor.bmp"},  {"405", "ship:fueltank.bmp"}, {"406", "ship:nozzle.bmp"},
                                {"377", "ship:tree.bmp"},      {"407", "universe:asteroid.bmp"},
                                {"408", "universe:comet tail.bmp"}, {"384", "universe:planet.bmp"},
                                {"414", "fire:torpedo.bmp"},   {"208", "fire:flame.bmp"}};
    // Load flags as the world's texture set uses them: plain, or with transparency.
    for (auto& f : files) {
        const std::string name = f[1];
        // Names with transparent parts take load flag -112, all others -108.
        const bool alpha = name.find("tunnel") != std::string::npos || name.find("biodome") != std::string::npos ||
                           name.find("tree") != std::string::npos || name.find("comet") != std::string::npos ||
                           name.find("fire") != std::string::npos;
        // A missing file is reported on stderr and the gallery goes on without it.
        if (!OGL_texbmp(-100, std::atoi(f[0]), alpha ? -112 : -108, f[1])) std::fprintf(stderr, "missing %s\n", f[1]);
    }

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The alpha test drops fully transparent texels before blending.
    glAlphaFunc(GL_GREATER, 0);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    glClearColor(0.02f, 0.03f, 0.05f, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    // A mock window with its title, tabs, buttons, fields and lists.
    panel(20, 330, 470, 420, 1, 358, 100, 9, 14, 4);
    OGL_string(36, 40 + 180, 737, "Ship Editor", 9999, 100);
    piece(30, 690, 204, 486, 98, 26);
    piece(118, 690, 204, 459, 98, 26);
    OGL_string(37, 45, 699, "Structure", 9999, 100);
    OGL_string(38, 133, 699, "Engines", 9999, 100);
    panel(40, 470, 200, 200, 203, 358, 100, 9, 14, 4);
    OGL_string(39, 60, 650, "empty mass", 9999, 100);
    // A field box centred at (185, 653), with the number drawn over it in monospaced font 102.
    strip(185, 653, 95, 262, 133, 51, 26, 10);
    OGL_number(40, 145, 650, 12345.6f, 7, 1, 102);
    OGL_string(39, 60, 620, "ISP (s)", 9999, 100);
    strip(185, 623, 95, 262, 133, 51, 26, 10);
    OGL_number(40, 145, 620, -301.25f, 6, 2, 102);
    piece(60, 584, 139, 197, 18, 18);
    OGL_string(39, 84, 589, "Stability augmentation", 9999, 100);
    piece(60, 560, 83, 142, 18, 18);
    OGL_string(39, 84, 565, "Enemy", 9999, 100);
    piece(150, 560, 83, 123, 18, 18);
    OGL_string(39, 174, 565, "Friend", 9999, 100);
    strip(140, 520, 160, 357, 487, 68, 26, 26);
    OGL_string(34, 85, 517, "Nuclear pulse", 9999, 100);
    strip(120, 490, 140, 240, 242, 65, 24, 10);
    strip(95, 495, 90, 289, 219, 16, 16, 7);
    piece(130, 484, 262, 267, 20, 22);
    panel(270, 470, 200, 200, 1, 289, 68, 2, 2, 2);
    const char* names[] = {"Falcon.SPA", "Hammerhead.SPA", "Orbital Tug.SPA", "Longbow.SPA", "Biodome Ark.SPA"};
    for (int i = 0; i < 5; i++) {
        // The first list row takes its icon from s 341, the rest from 353; rows are 14 pixels
        // apart.
        piece(280, 648 - 14 * i, 341 + 12 * (i == 0 ? 0 : 1), 65, 10, 10);
        OGL_string(40, 295, 650 - 14 * i, names[i], 9999, 100);
    }
    strip(110, 400, 90, 304, 486, 52, 26, 10);
    OGL_string(44, 92, 396, "Save", 9999, 100);
    strip(220, 400, 90, 304, 459, 52, 26, 10);
    OGL_string(40, 198, 396, "Cancel", 9999, 100);
    piece(30, 735, 13, 103, 14, 14);
    piece(460, 735, 33, 103, 14, 14);

    // An alert panel with wrapped text.
    panel(520, 560, 480, 150, 405, 358, 100, 9, 14, 4);
    OGL_string(42, 540, 690, "Warning", 9999, 100);
    // A wrap width of 440 exercises both the explicit line feed and word wrapping.
    OGL_string(39, 540, 665,
               "The quick brown fox jumps over the lazy dog. THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG!\n"
               "0123456789 !@#$%^&*()-_+=[]|\\':;<.>,?/`",
               440, 100);
    OGL_string(40, 540, 600, "Mono 101: Throttle 100% - ISP 4500 s", 9999, 101);
    OGL_string(40, 540, 585, "Mono 102: 1234567890", 9999, 102);
    // Cell counts too small for these values show the mantissa form; -0.04 also shows the minus
    // sign.
    OGL_number(34, 540, 570, 15, 1, 0, 101);
    OGL_number(34, 600, 570, 123456, 4, 0, 101);
    OGL_number(34, 660, 570, -0.04f, 3, 1, 101);

    // Cursors and the scene textures.
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 6; i++) piece(520 + 36 * i, 500 - 36 * j, 32 * i + 200, 32 * j + 293, 30, 30);
    // Slot numbers in the same order as the files loaded above.
    const int slots[15] = {398, 399, 400, 401, 402, 403, 404, 405, 406, 377, 407, 408, 384, 414, 208};
    for (int i = 0; i < 15; i++) {
        // Eight tiles per row, 124 pixels apart; for example, i = 9 gives column 1, row 1, at x
        // 144, y 40.
        const int col = i % 8, row = i / 8;
        const float x = 20 + 124 * col, y = 170 - 130 * row;
        // A backing square 2 pixels larger on each side frames every tile.
        OGL_fillrect(62, 1, x - 2, y - 2, 124, 124);
        // The planet is drawn 120 x 60, centred in its tile. The tree, slot 377, takes 6 as its
        // last argument; the others take 5.
        if (slots[i] == 384) tex_quad(slots[i], x, y + 30, 120, 60, 5);
        else tex_quad(slots[i], x, y, 120, 120, slots[i] == 377 ? 6 : 5);
    }
    OGL_screenshot();
    // Printed after the screenshot, so the number matches the file just written.
    std::printf("%sscreenshot_%d.bmp\n", app_path, shot);
    PLAT_quit();
    return 0;
}
