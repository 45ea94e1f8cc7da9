// gfx_fixture.h -- a real GL window for the drawing and loader tests, alert capture, pixel read-back
#pragma once

#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "render/hl_bitmap.h"
#include "render/hl_graph.h"
#include "core/ren.h"
#include "platform/plat.h"
#include "render/hl_palette.h"
#include "tests/fixtures/gl_window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace gfx {

struct fatal_alert {
    std::string l1, l2, l3;
};

inline int& alerts_shown()
{
    static int n = 0;
    return n;
}
inline std::vector<std::string>& alert_lines()
{
    static std::vector<std::string> v;
    return v;
}

inline void record_display(int, const char* l1, const char* l2, const char* l3, const char*, int)
{
    alerts_shown()++;
    alert_lines() = {l1 ? l1 : "", l2 ? l2 : "", l3 ? l3 : ""};
}
inline void throw_fatal(const char*, const char*, int)
{
    const auto& v = alert_lines();
    throw fatal_alert{v.size() > 0 ? v[0] : "", v.size() > 1 ? v[1] : "", v.size() > 2 ? v[2] : ""};
}

// Sets up a 1024 x 768 window whose logical screen maps one to one onto
// pixels, the palette entries the drawing layer relies on, an identity
// display gamma and a scratch folder as the program folder.
class GfxTest : public GLWindowTest {
protected:
    void SetUp() override
    {
        GLWindowTest::SetUp();
        hooks.alert_display = record_display;
        hooks.alert_fatal = throw_fatal;
        alerts_shown() = 0;
        for (int i = 0; i < 256; i++) win_gamma[i] = (unsigned char)i;
        for (int i = 0; i < COL_COUNT; i++) OGL_assigncolor(i, 0.5f, 0.5f, 0.5f);
        OGL_assigncolor(0, 1, 1, 1);
        OGL_assigncolor(15, 0, 0, 0);
        OGL_assigncolor(44, 1, 1, 1);
        OGL_assigncolor(1, 1, 0, 0);

        char tmpl[] = "/tmp/orbrix_gfx_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = std::string(tmpl) + "/";
        std::snprintf(app_path, sizeof app_path, "%s", dir.c_str());
        bmp_path[0] = 0;
        clear();
    }

    void TearDown() override
    {
        std::string cmd = "rm -rf '" + dir + "'";
        (void)!std::system(cmd.c_str());
    }

    static void clear(float r = 0, float g = 0, float b = 0)
    {
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Read-back of a screen rectangle, RGB, bottom row first.
    static std::vector<unsigned char> grab(int x, int y, int w, int h)
    {
        std::vector<unsigned char> px((size_t)w * h * 3);
        glFinish();
        glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        return px;
    }

    // Loads the shipped interface image as the font texture.
    static void load_interface()
    {
        const std::string p = std::string(ORBRIX_SOURCE_DIR) + "/Orbrix Resources/bitmaps/interface.png";
        char saved[500];
        std::snprintf(saved, sizeof saved, "%s", app_path);
        app_path[0] = '/';
        app_path[1] = 0;
        OGL_bind_reset();
        ASSERT_EQ(OGL_texbmp(-100, TEX_INTERFACE, -109, p.c_str()), 1);
        std::snprintf(app_path, sizeof app_path, "%s", saved);
    }

    std::string dir;
};

inline int count_lit(const std::vector<unsigned char>& px)
{
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 3)
        if (px[i] | px[i + 1] | px[i + 2]) n++;
    return n;
}

} // namespace gfx
