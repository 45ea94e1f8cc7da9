// test_replay_saves.cpp -- from inside a replay, every command that saves or asks to save acts on the player's design
#include "app_fixture.h"

#include "core/hl_hooks.h"
#include "core/hl_util.h"
#include "core/io_utils.h"
#include "region/region_gen.h"
#include "region/ship_files.h"
#include "sim/replay.h"
#include "sim/replay_file.h"
#include "sim/trajectory.h"
#include "tests/fixtures/test_ship.h"
#include "ui/hl_windows.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// What the recorded engagement flew, and what the player made of the design
// since without saving it.
constexpr int RECORDED_TORPS = 16, EDITED_TORPS = 36;
constexpr int FOURTH_LASER = 3;

enum replay_kind { LAST_ENGAGEMENT, OPENED_FILE };

// What a modal window (the save prompt, a file dialog) found in the world
// when it came up; it then goes away as if cancelled.
struct modal_look {
    int frames = 0;
    int torps = -1;
    int fourth_weapon = -1;
    bool replay_playing = true;
};
modal_look g_look;

void look_then_cancel()
{
    if (g_look.frames++ == 0) {
        g_look.torps = veh[0].torp_num;
        g_look.fourth_weapon = veh[0].wpn_type[FOURTH_LASER];
        g_look.replay_playing = REPLAY_is_playing();
    }
    MACIBM_startwind(WIN_NONE, "test cancels");
}

class SaveFromReplay : public World {
protected:
    std::filesystem::path dir;

    void SetUp() override
    {
        REPLAY_play_stop();
        REPLAY_restore_live_world();
        World::SetUp();
        dir = std::filesystem::temp_directory_path() / ("orbrix_replay_saves_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Orbrix Resources" / "spaceships");
        std::filesystem::create_directories(dir / "Orbrix Resources" / "replays");
        C_to_C_n((dir.string() + "/").c_str(), app_path, IO_PATH_LEN);
        IO_init_paths();
        fill_constants();
        fill_lookup_tables();
        FLIGHT_set_frame_period(0.02f);
        set.rat_number = set.rat_size = set.rat_detail = 1.0f;
        set.ship_scatter = 2000;
        std::snprintf(set.spa_file[0], PATH_LEN, "%s", "hornet.spa");
        C_to_C_n((std::string(spa_dir) + "hornet.spa").c_str(), set.spa_path[0], PATH_LEN);
        hooks.run_frame = look_then_cancel;
        g_look = {};

        arm_ship(0, RECORDED_TORPS);
        arm_ship(1, 4);
        flt[1].is_enemy = 1;
        set.num_ships = 2;
        sim_srand(77);
        rand_space_region(REG_TARGET_COURSE);
        init_trajectories();
        for (int k = 0; k < 40; k++) frame();
        // The editor's change, not saved.
        veh[0].torp_num = EDITED_TORPS;
        veh[0].wpn_type[FOURTH_LASER] = WPN_LASER;
        veh[0].laser_range[FOURTH_LASER] = 3000;
        update_ship_specs(0);
        SHIP_set_dirty(1);
        for (int k = 0; k < 20; k++) frame();
    }
    void TearDown() override
    {
        hooks.run_frame = nullptr;
        REPLAY_play_stop();
        REPLAY_restore_live_world();
        std::filesystem::remove_all(dir);
    }
    void frame()
    {
        for (int s = 0; s < set.num_ships; s++)
            if (flt[s].in_play) manage_ship_physics(s);
        manage_space();
    }

    // The replay is under way and shows the design it was flown with.
    void enter(replay_kind kind)
    {
        if (kind == LAST_ENGAGEMENT) {
            ASSERT_TRUE(APPLICATION_start_replay());
        } else {
            const std::string path = (dir / "Orbrix Resources" / "replays" / "fight.orr").string();
            ASSERT_TRUE(REPLAY_write(path.c_str()));
            ASSERT_TRUE(APPLICATION_open_replay(path.c_str()));
        }
        ASSERT_TRUE(REPLAY_is_playing());
        ASSERT_EQ(veh[0].torp_num, RECORDED_TORPS) << "the replay flies the recorded design";
    }

    // The design in the player's ship file, or -1 torpedoes when there is none.
    veh_struct saved_design() const
    {
        veh_struct v{};
        v.torp_num = -1;
        std::ifstream f(dir / "Orbrix Resources" / "spaceships" / "hornet.spa", std::ios::binary);
        std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        if (b.size() == SPA_FILE_BYTES) std::memcpy(&v, b.data() + SPA_FILE_BYTES - sizeof v, sizeof v);
        return v;
    }
};

const replay_kind KINDS[] = {LAST_ENGAGEMENT, OPENED_FILE};

TEST_F(SaveFromReplay, SaveShipWritesThePlayersDesign)
{
    for (replay_kind kind : KINDS) {
        SCOPED_TRACE(kind == LAST_ENGAGEMENT ? "the last engagement" : "an opened file");
        enter(kind);
        APPLICATION_handlemenu(MENU_SAVE_SHIP);
        const veh_struct saved = saved_design();
        EXPECT_EQ(saved.torp_num, EDITED_TORPS);
        EXPECT_EQ(saved.wpn_type[FOURTH_LASER], WPN_LASER);
        EXPECT_FALSE(REPLAY_is_playing());
        EXPECT_EQ(veh[0].torp_num, EDITED_TORPS) << "the player flies their own design again";
        EXPECT_EQ(set.is_dirty, 0);
        // Edited again for the next kind.
        SHIP_set_dirty(1);
    }
}

// The prompt and the dialogs come up over the player's own design; each is
// cancelled here, and the game goes on with the player's world.
TEST_F(SaveFromReplay, PromptsAndDialogsComeUpOverThePlayersDesign)
{
    const struct {
        const char* what;
        int item;
    } commands[] = {
        {"quit", MENU_QUIT},
        {"open ship", MENU_OPEN_SHIP},
        {"save ship as", MENU_SAVE_SHIP_AS},
    };
    for (replay_kind kind : KINDS)
        for (const auto& c : commands) {
            SCOPED_TRACE(std::string(c.what) + (kind == LAST_ENGAGEMENT ? " from the last engagement" : " from a file"));
            enter(kind);
            g_look = {};
            APPLICATION_handlemenu(c.item);
            ASSERT_GT(g_look.frames, 0) << "a prompt or dialog came up";
            EXPECT_EQ(g_look.torps, EDITED_TORPS);
            EXPECT_EQ(g_look.fourth_weapon, WPN_LASER);
            EXPECT_FALSE(g_look.replay_playing);
            EXPECT_EQ(g_done, 0) << "the quit was cancelled";
            EXPECT_EQ(set.is_dirty, 1) << "nothing was saved";
            EXPECT_EQ(saved_design().torp_num, -1) << "no file was written";
        }
}

// Leaving gives back the player's world, but a setting changed while
// watching (the targeting information shown) stays as the player chose it.
TEST_F(SaveFromReplay, LeavingKeepsWhatThePlayerChoseWhileWatching)
{
    const int ships = set.num_ships;
    set.show_targ_info = 1;
    enter(OPENED_FILE);
    set.show_targ_info = 0;
    set.num_ships = 1;   // as a replay of another engagement could have it
    APPLICATION_leave_replay();
    EXPECT_FALSE(REPLAY_is_playing());
    EXPECT_EQ(set.show_targ_info, 0);
    EXPECT_EQ(set.num_ships, ships);
    EXPECT_EQ(veh[0].torp_num, EDITED_TORPS);
}

TEST_F(SaveFromReplay, TheEditorOpensOnThePlayersDesign)
{
    for (replay_kind kind : KINDS) {
        SCOPED_TRACE(kind == LAST_ENGAGEMENT ? "the last engagement" : "an opened file");
        enter(kind);
        APPLICATION_handlemenu(MENU_SHIP_EDITOR);
        EXPECT_EQ(mnw.top_win, WIN_EDITOR);
        EXPECT_EQ(veh[0].torp_num, EDITED_TORPS);
        EXPECT_EQ(veh[0].wpn_type[FOURTH_LASER], WPN_LASER);
        MACIBM_startwind(WIN_NONE, "test closes");
    }
}

// Quitting with nothing to save leaves the replay as it is: the preferences
// written at the end are the player's either way.
TEST_F(SaveFromReplay, QuitWithNothingUnsavedNeedsNoPrompt)
{
    SHIP_set_dirty(0);
    enter(OPENED_FILE);
    APPLICATION_handlemenu(MENU_QUIT);
    EXPECT_EQ(g_look.frames, 0);
    EXPECT_EQ(g_done, 1);
}

} // namespace
