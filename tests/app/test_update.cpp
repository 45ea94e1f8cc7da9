// test_update.cpp -- one frame of the driver: flagged ship reloads, pause, the destruction alert and restart
//
// These frames run without a window; the drawing calls they make go nowhere.
#include "app_fixture.h"

#include "app/space_main.h"
#include "sim/fight.h"
#include "sim/trajectory.h"
#include "region/region_gen.h"
#include "ui/hl_menus.h"
#include "core/io_utils.h"
#include "render/hl_graph.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>

namespace {

class Update : public World {
protected:
    void SetUp() override
    {
        World::SetUp();
        const char* src = std::getenv("ORBRIX_SOURCE_DIR");
        std::snprintf(app_path, sizeof app_path, "%s/", src ? src : ORBRIX_SOURCE_DIR);
        IO_init_paths();
        set.num_ships = 2;
        for (int s = 0; s < MAX_SHIPS; s++) {
            std::snprintf(set.spa_file[s], PATH_LEN, "hornet.spa");
            const std::string path = std::string(spa_dir) + "hornet.spa";
            std::snprintf(set.spa_path[s], PATH_LEN, "%s", path.c_str());
        }
        mnw.prd_FM = 0.02f;
        mnw.paused = 1;   // the world stands still unless a test wants it to move
    }
};

TEST_F(Update, FlaggedSlotsBelowTheShipCountAreReloaded)
{
    set.spa_flag[1] = 1;
    set.spa_flag[5] = 1;   // beyond the ship count: left for later
    APPLICATION_update();
    EXPECT_EQ(set.spa_flag[1], 0);
    EXPECT_EQ(set.spa_flag[5], 1);
    EXPECT_GT(veh[1].total_mass_max, 0.0f);   // the hornet's specifications were derived
    EXPECT_EQ(flt[1].in_play, 1);              // and the engagement restarted
}

TEST_F(Update, PauseFreezesTheClocks)
{
    flt[0].in_play = 1;
    mnw.totl_time = 3.0f;
    APPLICATION_update();
    EXPECT_FLOAT_EQ(mnw.totl_time, 3.0f);
    mnw.paused = 0;
    APPLICATION_update();
    EXPECT_GT(mnw.totl_time, 3.0f);
}

TEST_F(Update, AWindowInFrontFreezesTheWorld)
{
    flt[0].in_play = 1;
    mnw.paused = 0;
    mnw.top_win = 3;
    mnw.totl_time = 3.0f;
    APPLICATION_update();
    EXPECT_FLOAT_EQ(mnw.totl_time, 3.0f);
}

// The player's ship blew up at `at`; the clock reads `now`.
void blow_up_player(float at, float now, int view_external)
{
    flt[0].in_play = 1;
    flt[0].is_tweaked = 1;
    flt[0].tweak_time = at;
    mnw.totl_time = now;
    ren.view_is_external = view_external;
}

TEST_F(Update, DestroyedShipIsWatchedFromOutsideThenTheEngagementRestarts)
{
    blow_up_player(10.0f, 12.0f, 0);
    APPLICATION_update();
    EXPECT_EQ(ren.view_menu_TYPE, 912);
    EXPECT_TRUE(g_seen_alerts.empty());

    mnw.totl_time = 15.0f;   // exactly 5 s: not yet
    ren.view_type_act = 912;   // the camera took the request
    ren.view_is_external = 1;
    ren.view_menu_TYPE = -1;
    APPLICATION_update();
    EXPECT_EQ(ren.view_menu_TYPE, -1);   // already outside: no new request
    EXPECT_TRUE(g_seen_alerts.empty());

    mnw.totl_time = 15.1f;
    APPLICATION_update();
    ASSERT_EQ(g_seen_alerts.size(), 1u);
    EXPECT_EQ(g_seen_alerts[0].l1, "Your ship destroyed!");
    EXPECT_EQ(g_seen_alerts[0].type, ALERT_LOSS);   // with "Watch the replay" beside OK
    EXPECT_EQ(flt[0].is_tweaked, 0);   // everyone whole again
    EXPECT_EQ(flt[0].in_play, 1);
    EXPECT_EQ(ren.view_menu_TYPE, 900);   // back in the cockpit
}

// The last enemy gone and the player whole: the fight's summary, then (its
// first button) a new engagement. A peaceful engagement is never "won".
TEST_F(Update, AWonFightEndsWithItsSummaryAndFliesAgain)
{
    std::snprintf(set.spa_file[1], PATH_LEN, "jackal.spa");
    veh[0].size_tot = veh[1].size_tot = 100.0f;
    flt[1].is_enemy = 1;
    init_trajectories();
    fight.laser_shots = 40, fight.laser_hits = 12;
    fight.torps_fired = 2, fight.torps_hit = 1;
    flt[0].integrity = 84.0f;
    flt[1].integrity = -1.0f;
    weapons_destruction(1);   // the fatal hit names it
    flt[1].in_play = 0;       // and its blast has run its course
    fight_step_done(83.0f);
    APPLICATION_update();
    ASSERT_EQ(g_seen_alerts.size(), 1u);
    const seen_alert& a = g_seen_alerts[0];
    EXPECT_EQ(a.type, ALERT_WIN);   // "Fly again", with "Watch the replay" beside it
    EXPECT_EQ(a.l1, "JACKAL DESTROYED. The fight is won.");
    EXPECT_EQ(a.l2, "Time 1:23, hull left 84 %");
    EXPECT_EQ(a.l3, "Laser hits: 12 of 40 shots");
    EXPECT_EQ(a.l4, "Torpedoes: 1 hit of 2 fired");
    EXPECT_EQ(fight.won, 0);   // flying again
    EXPECT_EQ(flt[1].in_play, 1);

    g_seen_alerts.clear();
    flt[1].is_enemy = 0;
    init_trajectories();
    flt[1].in_play = 0;
    fight_step_done(1.0f);
    APPLICATION_update();
    EXPECT_TRUE(g_seen_alerts.empty());
}

TEST_F(Update, NothingHappensOnceTheWindowHasBeenClosed)
{
    // Closed while the death alert was up: the alert's loop ends, its frame
    // runs the game once more, and a second alert would then wait forever.
    blow_up_player(10.0f, 20.0f, 1);
    g_done = 1;
    APPLICATION_update();
    g_done = 0;
    EXPECT_TRUE(g_seen_alerts.empty());
    EXPECT_FLOAT_EQ(mnw.totl_time, 20.0f);
    EXPECT_EQ(flt[0].is_tweaked, 1);
}

}  // namespace

namespace {

// The screenshot command arrives from the menu or a key before the frame is
// drawn; taken at once it would picture the open menu or a stale buffer.
TEST_F(Update, ScreenshotWaitsForTheSceneOfTheNextFrame)
{
    char tmpl[] = "/tmp/orbrix_shot_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::snprintf(app_path, sizeof app_path, "%s/", tmpl);
    shot = 0;
    APPLICATION_handlemenu(MENU_SCREENSHOT);
    EXPECT_EQ(shot, 0) << "taken before the scene was drawn";
    APPLICATION_update();
    EXPECT_EQ(shot, 1);
    APPLICATION_update();
    EXPECT_EQ(shot, 1) << "one command, one picture";
    std::remove((std::string(tmpl) + "/screenshot_1.bmp").c_str());
    std::remove(tmpl);
}

// The player picks French in the chooser the Language... item opens: the
// menus and texts are French at once, without a restart.
TEST_F(Update, LanguageItemAppliesTheChosenLanguageAtOnce)
{
    mnw.lang = 0;
    MACIBM_setupforlang(mnw.lang);
    ASSERT_STREQ(mnw.text[603], "Open");
    hooks.alert_display = [](int, const char*, const char*, const char*, const char*, int type) {
        g_seen_alerts.push_back({"", type, "", "", ""});
        if (type == ALERT_LANGUAGE) mnw.lang = 1;
    };
    APPLICATION_handlemenu(MENU_LANGUAGE);
    ASSERT_EQ(g_seen_alerts.size(), 1u);
    EXPECT_EQ(g_seen_alerts[0].type, ALERT_LANGUAGE);
    EXPECT_EQ(mnw.lang, 1);
    EXPECT_STREQ(mnw.text[603], "Ouvrir");
    EXPECT_STREQ(mnw.menu_name[0], "Fichier");
}

}  // namespace

namespace {

// --- the lowest frame rate -------------------------------------------------------

TEST(FlightSteps, AFrameLongerThanTheLimitIsSplitEvenly)
{
    const struct {
        float frame, longest;
        int steps;
    } cases[] = {
        {0.02f, 0.08f, 1},          {0.08f, 0.08f, 1},  {0.05f, 0.02f, 3},
        {0.08f, 1.0f / 30.0f, 3},   {0.06f, 0.02f, 3},  {0.03f, 0.0f, 1},   // no usable limit
        {0.08f, 0.001f, 16},        // never more than the cap
    };
    for (const auto& c : cases)
        EXPECT_EQ(flight_steps(c.frame, c.longest), c.steps) << c.frame << " s under " << c.longest << " s";
}

// A slow frame under a limit flies exactly as the same time in short frames
// would; flown in one step it ends elsewhere (the ship accelerates).
TEST_F(Update, ASlowFrameIsFlownInStepsNoLongerThanTheLowestFrameRate)
{
    set.num_ships = 1;
    set.spa_flag[0] = 1;
    APPLICATION_update();   // loads the hornet and starts the engagement
    mnw.paused = 0;
    flt[0].YK_thro = 1.0f;
    static flt_struct flt0[MAX_SHIPS];
    static veh_struct veh0[MAX_SHIPS];
    std::memcpy(flt0, flt, sizeof flt);
    std::memcpy(veh0, veh, sizeof veh);
    const float t0 = mnw.totl_time;
    auto fly = [&](float frame, float limit, int frames) {
        std::memcpy(flt, flt0, sizeof flt);
        std::memcpy(veh, veh0, sizeof veh);
        mnw.totl_time = t0;
        mnw.prd_max = limit;
        for (int i = 0; i < frames; i++) {
            mnw.prd_FM = frame;
            APPLICATION_update();
            EXPECT_FLOAT_EQ(mnw.prd_FM, frame);   // the frame's period is left as it was
        }
        return std::array<float, 4>{flt[0].x, flt[0].y, flt[0].z, mnw.totl_time - t0};
    };
    const auto split = fly(0.06f, 0.02f, 1);
    const auto short_frames = fly(0.02f, 0.08f, 3);
    const auto one_step = fly(0.06f, 0.08f, 1);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(split[k], short_frames[k], 1e-4f) << "axis " << k;
    EXPECT_NEAR(split[3], 0.06f, 1e-5f);
    EXPECT_GT(std::fabs(split[2] - one_step[2]) + std::fabs(split[0] - one_step[0]) + std::fabs(split[1] - one_step[1]),
              1e-5f) << "the ship did not accelerate: the test shows nothing";
}

}  // namespace
