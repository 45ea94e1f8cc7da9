// gfx_bench.cpp -- figures for the drawing layer and the loader: text, numbers, state switches, texture loads
//
// Usage: gfx_bench   (needs a display; prints one line per measurement)
#include "core/hl_mnw.h"
#include "platform/plat.h"
#include "render/hl_bitmap.h"
#include "render/hl_graph.h"
#include "core/ren.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// Reads the monotonic clock as seconds in a double, so a change of the wall clock during a run
// cannot distort a measurement.
double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

template <class F>
void measure(const char* what, int reps, F body)
{
    // The first glFinish drains work queued by earlier calls, so that work is not counted here.
    // The second makes sure the timed commands have really executed, not just been queued. reps
    // must be above zero, since the time is divided by it.
    glFinish();
    const double t0 = now();
    for (int i = 0; i < reps; i++) body(i);
    glFinish();
    const double dt = now() - t0;
    // Per-call time in microseconds and the total in milliseconds; for example, 20 reps taking 0.1
    // s print 5000 us each and 100 ms total.
    std::printf("%-44s %8d x  %10.3f us each  %8.1f ms total\n", what, reps, dt / reps * 1e6, dt * 1e3);
}

} // namespace

int main()
{
    // Exits with 1 when there is no display or window.
    if (!PLAT_init() || !PLAT_create_window("gfx bench", 1024, 768, 32, 24)) return 1;
    // Points the loader at the source tree's bitmaps, so the bare file names below resolve.
    std::snprintf(bmp_path, sizeof bmp_path, "%s/Orbrix Resources/bitmaps/", ORBRIX_SOURCE_DIR);
    // The logical screen maps one to one onto the 1024 x 768 window.
    mnw.x_res_now = 1024, mnw.y_res_now = 768, mnw.xy_scale = 1;
    mnw.x1_pix = 0, mnw.x2_pix = 1024, mnw.y1_pix = 0, mnw.y2_pix = 768;
    ren.num_tex_units = 4, ren.current_alpha = 1;
    // An identity gamma, so loaded texels are not altered before upload.
    for (int i = 0; i < 256; i++) win_gamma[i] = (unsigned char)i;
    OGL_assigncolor(44, 1, 1, 1);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);

    // Every rep loads into the same slot again, so each figure is the full load cost.
    measure("load interface.png (512 x 512 RGBA)", 20,
            [](int) { OGL_texbmp(-100, TEX_INTERFACE, -109, "interface.png"); });
    measure("load planet.png (1024 x 512, mipmapped)", 5,
            [](int) { OGL_texbmp(-100, 384, -108, "universe:planet.bmp"); });
    measure("load tree.png (512 x 512 RGBA, bleed + mips)", 5,
            [](int) { OGL_texbmp(-100, 377, -112, "ship:tree.bmp"); });

    const std::string line = "The quick brown fox jumps over the lazy dog 0123456789 - ISP 4500 s";
    // The y position cycles through 700 rows, so the draws do not all land on the same pixels.
    measure("OGL_string, 67 characters, font 100", 2000,
            [&](int i) { OGL_string(44, 10, (float)(i % 700), line.c_str(), 9999, 100); });
    measure("OGL_string, 67 characters, wrapped at 200", 2000,
            [&](int i) { OGL_string(44, 10, (float)(i % 700), line.c_str(), 200, 100); });
    measure("OGL_number, 7 digits, 2 decimals", 5000,
            [](int i) { OGL_number(44, 500, (float)(i % 700), 12345.67f + (float)i, 7, 2, 101); });
    measure("OGL_fillrect", 5000, [](int i) { OGL_fillrect(44, 0.5f, (float)(i % 900), 10, 20, 20); });
    measure("OGL_setstate, alternating 2-D and lit 3-D", 100000, [](int i) {
        if (i & 1) OGL_setstate(1, 0, 3, 5, 9, 11);
        else OGL_setstate(0, 1, 2, 4, 8, 10);
    });
    measure("OGL_setstate, unchanged", 100000, [](int) { OGL_setstate(1, 0, 3, 5, 9, 11); });
    PLAT_quit();
    return 0;
}
