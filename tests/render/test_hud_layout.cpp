// test_hud_layout.cpp -- the busiest HUD at the common screen sizes: no two texts overlap, none leaves the screen
#include "render_fixture.h"

#include "core/hl_hooks.h"
#include "render/hl_graph.h"
#include "render/hud.h"
#include "sim/fight.h"
#include "sim/frames.h"
#include "sim/trajectory.h"
#include "ui/hl_windows.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct ink {
    float x1, y1, x2, y2;
    std::string text;
};
std::vector<ink> g_ink;

void note_ink(float x1, float y1, float x2, float y2, const char* text) { g_ink.push_back({x1, y1, x2, y2, text}); }

// The texts as the player sees them: a dark copy one unit down-right of a
// text is its shadow, part of the same text.
std::vector<ink> texts_seen()
{
    std::vector<ink> out;
    for (size_t i = 0; i < g_ink.size(); i++) {
        const ink& a = g_ink[i];
        if (i + 1 < g_ink.size()) {
            const ink& b = g_ink[i + 1];
            if (a.text == b.text && a.x1 == b.x1 + 1.0f && a.y1 == b.y1 - 1.0f) continue;
        }
        out.push_back(a);
    }
    return out;
}

bool overlap(const ink& a, const ink& b)
{
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

class HudLayoutBusy : public RenderGL {
protected:
    static void SetUpTestSuite() { open_gl("hud layout", 64); }
    static void TearDownTestSuite() { close_gl(); }

    void SetUp() override
    {
        RenderWorld::SetUp();
        ren.FOV = 70.0f;
        set.num_ships = 2;
        set_ship_angles(0, 0.0f, 0.0f, 0.0f);
        flt[1].in_play = 1;
        flt[0].targ_type = 1;
        flt[0].targ_index = 1;
        set.show_targ_info = 1;
        veh[1].integrity = flt[1].integrity = 100.0f;
        veh[0].integrity = 100.0f;
        flt[0].integrity = 20.0f;
        // Every weapon slot filled, every system failed by a torpedo (the
        // longest lines), a torpedo in flight, a planet below, stability
        // augmentation, reverse, fine aim, torpedo news and NO ENEMY at once.
        for (int w = 0; w < MAX_WEAPONS; w++) veh[0].wpn_type[w] = (w % 2) ? 2 : WPN_LASER;
        fight_reset();
        for (int i = 0; i < MAX_SYSTEMS; i++) {
            flt[0].sys_failed[i] = 1;
            fight.fail_cause[i] = HIT_TORPEDO;
        }
        for (int e = 0; e < 6; e++) {
            veh[0].engn_type[e] = 9;
            veh[0].engn_dir[e] = e;
            veh[0].engn_thrust[e] = 1000.0f;
            veh[0].engn_xyz[e][0] = (e % 2) ? 4.0f : -4.0f;
            veh[0].engn_xyz[e][2] = (float)(e - 3) * 3.0f;
            veh[0].engn_diruse[e][e / 2] = (e % 2) ? 1.0f : -1.0f;
        }
        for (int t = 0; t < MAX_TANKS; t++) {
            veh[0].fuel_type[t] = 1;
            veh[0].fuel_mass_max[t] = 100.0f;
            veh[0].fuel_mass_now[t] = 50.0f;
        }
        flt[0].torp_mode[0] = TORP_RUNNING;
        flt[0].torp_num = 12;
        reg.planet_here = 1;
        veh[0].P_con = 1.0f;
        flt[0].in_reverse = 1;
        mnw.fine_aim = 1;
        mnw.keylist_up = 1;
        mnw.REAL_time = 100.0f;
        fight.torp_ends = 1;
        fight.torp_end_time = mnw.REAL_time;
        fight.torp_end_dist = 1234.0f;
        fight.no_enemy_time = mnw.REAL_time;
        std::snprintf(set.spa_file[1], sizeof set.spa_file[1], "%s", "jackal.spa");
        fight.kill_ship = 1;
        fight.kill_time = mnw.REAL_time;
        con.g = 9.8f;
        flt[0].axyz_wrl[1] = 30.0f;
        hooks.string_drawn = note_ink;
    }
    void TearDown() override { hooks.string_drawn = nullptr; }

    static void screen(int w, int h)
    {
        mnw.x_res_now = w;
        mnw.y_res_now = h;
        ren.elum_renders = 0;
        MACIBM_compute_screen();
    }

    // A point in ship 0's axes (x right, y up, z aft) `dist` metres off
    // along the given screen direction; beyond the view when `slope` is large.
    static void put(float* xyz, float sx, float sy, float dist)
    {
        xyz[0] = sx * dist;
        xyz[1] = sy * dist;
        xyz[2] = -dist;
    }
};

// Where the target and the velocity marker lie: both in the middle, side by
// side, by the instruments at each edge, and off the screen each way (the
// edge arrow and the box beside it).
TEST_F(HudLayoutBusy, NoTwoTextsOverlapAndAllStayOnTheScreen)
{
    if (!have_gl) GTEST_SKIP() << "no display";
    const struct {
        float tx, ty, tz;   // target slope right, up, and 1 ahead or -1 behind
        float vx, vy;       // velocity slope right, up (ahead)
    } scenes[] = {
        {0.02f, 0.01f, 1, 0.03f, 0.0f},    // all in the middle
        {0.3f, 0.2f, 1, 0.32f, 0.17f},     // upper right, together
        {0.62f, 0.05f, 1, 0.6f, -0.1f},    // by the weapon list
        {0.62f, -0.4f, 1, 0.55f, -0.45f},  // lower right, by the failures
        {-0.62f, 0.3f, 1, -0.6f, 0.0f},    // by the G-meter
        {-0.5f, -0.45f, 1, -0.3f, -0.45f}, // lower left, by the readouts
        {0.0f, -0.45f, 1, 0.05f, -0.42f},  // bottom, by the hull bar
        {0.0f, 0.45f, 1, 0.1f, 0.4f},      // top, by the engine picture
        {0.0f, 0.3f, -1, 0.0f, 0.0f},      // behind and above: arrow at the top
        {0.0f, -0.3f, -1, 0.0f, 0.0f},     // behind and below
        {-0.5f, 0.1f, -1, 0.0f, 0.0f},     // behind on the left
        {0.5f, -0.1f, -1, 0.2f, 0.0f},     // behind on the right
        {3.0f, 2.0f, 1, 0.0f, 0.0f},       // off the upper right corner
        {-3.0f, -2.5f, 1, 0.0f, 0.0f},     // off the lower left corner
    };
    const int sizes[][2] = {{1024, 768}, {1920, 1080}, {2560, 1080}, {3840, 2160}, {1280, 1024}};
    for (const auto& sz : sizes) {
        screen(sz[0], sz[1]);
        select(VIEW_FORWARD);
        frames(1);
        for (const auto& sc : scenes) {
            float t[3];
            put(t, sc.tx, sc.ty, 1500.0f);
            if (sc.tz < 0) t[2] = -t[2];
            flt[1].x = flt[0].x + t[0], flt[1].y = flt[0].y + t[1], flt[1].z = flt[0].z + t[2];
            flt[0].targ_dist = 1500.0f;
            flt[0].vx = 200.0f * sc.vx, flt[0].vy = 200.0f * sc.vy, flt[0].vz = -200.0f;
            flt[0].V_msc = pythag(flt[0].vx, flt[0].vy, flt[0].vz);
            weapons_target_geometry(0);
            g_ink.clear();
            plot_HUD();
            const std::vector<ink> seen = texts_seen();
            SCOPED_TRACE(testing::Message() << sz[0] << "x" << sz[1] << ", target " << sc.tx << "," << sc.ty << ","
                                            << sc.tz << ", velocity " << sc.vx << "," << sc.vy);
            ASSERT_GT(seen.size(), 60u) << "the busy HUD drew too little to tell";
            bool named = false;
            for (const ink& a : seen) named = named || a.text == "JACKAL DESTROYED";
            EXPECT_TRUE(named) << "the enemy just destroyed is named";
            const key_help_box k = key_help_rect();
            const ink keys{k.x, k.y, k.x + k.dx, k.y + k.dy, "the key list"};
            for (size_t i = 0; i < seen.size(); i++) {
                const ink& a = seen[i];
                EXPECT_TRUE(a.x1 >= mnw.x1_pix && a.x2 <= mnw.x2_pix && a.y1 >= mnw.y1_pix && a.y2 <= mnw.y2_pix)
                    << "\"" << a.text << "\" leaves the screen at " << a.x1 << "," << a.y1 << ".." << a.x2 << ","
                    << a.y2;
                EXPECT_FALSE(overlap(a, keys)) << "\"" << a.text << "\" under the key list";
                for (size_t j = i + 1; j < seen.size(); j++)
                    EXPECT_FALSE(overlap(a, seen[j]))
                        << "\"" << a.text << "\" (" << a.x1 << "," << a.y1 << ".." << a.x2 << "," << a.y2 << ") and \""
                        << seen[j].text << "\" (" << seen[j].x1 << "," << seen[j].y1 << ".." << seen[j].x2 << ","
                        << seen[j].y2 << ")";
            }
        }
    }
}

} // namespace
