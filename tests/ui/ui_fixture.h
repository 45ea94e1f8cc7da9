// ui_fixture.h -- a GL window, a clean mouse state and alert capture for the interface tests
#pragma once

#include "core/hl_alert.h"
#include "ui/hl_menus.h"
#include "core/hl_mnw.h"
#include "core/io_utils.h"
#include "platform/plat.h"
#include "render/hl_graph.h"
#include "core/ren.h"
#include "ui/hl_btn.h"
#include "tests/fixtures/gl_window.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace uitest {

struct fatal_alert {
    std::string l1, l2, l3, l4;
};

// Function-local statics, so every test in the binary shares one alert record; capture_alerts
// empties it before each test.
inline std::vector<std::string>& last_alert()
{
    static std::vector<std::string> v;
    return v;
}
inline int& alert_count()
{
    static int n = 0;
    return n;
}
// Stands in for the alert display. It counts each alert and keeps only the latest one's four
// lines, ignoring both int arguments.
inline void record_alert(int, const char* l1, const char* l2, const char* l3, const char* l4, int)
{
    alert_count()++;
    last_alert() = {l1, l2, l3, l4};
}
// Turns a fatal alert into an exception carrying the last displayed alert, so a test can catch it
// and check what was said. If no alert was shown first, resize(4) leaves four empty strings.
inline void throw_fatal(const char*, const char*, int)
{
    auto v = last_alert();
    v.resize(4);
    throw fatal_alert{v[0], v[1], v[2], v[3]};
}

// Both hooks go in together and the record starts empty. Each fixture calls this before
// reset_screen.
inline void capture_alerts()
{
    hooks.alert_display = record_alert;
    hooks.alert_fatal = throw_fatal;
    alert_count() = 0;
    last_alert().clear();
}

// A logical screen mapped one to one on a 1024 x 768 display, no window up,
// mouse far away and nothing pressed.
inline void reset_screen()
{
    screen_one_to_one();
    mnw.menu_up = MENU_NONE;
    mnw.win_dx = 1024, mnw.win_dy = 768;
    mnw.mx = mnw.my = -1000;
    mnw.mouse_clicked = mnw.now_dragging = 0;
    mnw.entry_field = -1;
    mnw.help_message[0] = 0;
    mnw.lang = 0;
    ui_context_reset();
}

// Moves the mouse and sets both press flags at once. release clears only the flags and leaves the
// mouse where it was.
inline void click_at(float x, float y)
{
    mnw.mx = x;
    mnw.my = y;
    mnw.mouse_clicked = 1;
    mnw.now_dragging = 1;
}
inline void release()
{
    mnw.mouse_clicked = 0;
    mnw.now_dragging = 0;
}

// Widgets draw as they test the mouse, so they get a real GL window.
class WidgetTest : public GLWindowTest {
protected:
    void SetUp() override
    {
        // The GL window comes up first, then the alert hooks, then the screen state.
        GLWindowTest::SetUp();
        capture_alerts();
        reset_screen();
    }
};

inline void write_file(const std::string& path, const std::string& body)
{
    std::ofstream f(path, std::ios::binary);
    f << body;
}

// A scratch resource tree: <dir>/menus/english/ and <dir>/text/english/.
class MenuFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        capture_alerts();
        reset_screen();
        hooks.menu_command = nullptr;
        char tmpl[] = "/tmp/orbrix_menus_XXXXXX";
        // mkdtemp rewrites the X's of tmpl in place, so dir names the folder it just made.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = std::string(tmpl) + "/";
        (void)!std::system(("mkdir -p '" + dir + "menus/english' '" + dir + "text/english'").c_str());
        // Both directories end in a slash, and the language folders sit under them. Only english
        // is created here.
        std::snprintf(mnu_dir, sizeof mnu_dir, "%smenus/", dir.c_str());
        std::snprintf(txt_dir, sizeof txt_dir, "%stext/", dir.c_str());
        saved_handler = hooks.menu_command;
    }
    void TearDown() override
    {
        hooks.menu_command = saved_handler;
        (void)!std::system(("rm -rf '" + dir + "'").c_str());
    }
    // Each call replaces the english Orbrix.txt of its tree with body.
    void menus(const std::string& body) { write_file(dir + "menus/english/Orbrix.txt", body); }
    void texts(const std::string& body) { write_file(dir + "text/english/Orbrix.txt", body); }

    std::string dir;
    void (*saved_handler)(int) = nullptr;
};

} // namespace uitest
