// The installed layout: stock files read-only, the player's files in their own folders lying over the stock ones.
#include "files_fixture.h"

#include "core/io_paths.h"
#include "core/io_places.h"
#include "core/io_prf.h"
#include "region/ship_files.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An installed game under dir/usr (binary in games/, stock files in
// share/games/orbrix/) and a player's home with its XDG folders.
class PlayerFolders : public FilesTest {
protected:
    std::string stock, data, config;
    void SetUp() override
    {
        FilesTest::SetUp();
        stock = path("usr/share/games/orbrix/");
        data = path("home/.local/share/orbrix/");
        config = path("home/.config/orbrix/");
        std::filesystem::create_directories(stock + "spaceships");
        std::filesystem::create_directories(stock + "bitmaps");
        std::filesystem::create_directories(path("usr/games"));
        for (const char* n : {"default.spa", "hornet.spa", "jackal.spa"})
            std::filesystem::copy_file(shipped((std::string("spaceships/") + n).c_str()), stock + "spaceships/" + n);
        spit(stock + "bitmaps/interface.png", std::string("png"));
        per_user();
    }
    void TearDown() override
    {
        IO_init_paths();
        FilesTest::TearDown();
    }
    void per_user() { IO_init_per_user_paths(stock.c_str(), data.c_str(), config.c_str(), path("usr/share/doc/orbrix/").c_str()); }
    std::string resolved(const char* stored)
    {
        char out[500];
        IO_resolve_path(stored, out, 500);
        char host[500];
        IO_host_path(out, host, 500);
        return host;
    }
    static std::string host(const char* p)
    {
        char out[500];
        IO_host_path(p, out, 500);
        return out;
    }
    std::string stored(const std::string& p)
    {
        char out[500];
        IO_store_path(p.c_str(), out, 500);
        return out;
    }
    std::vector<unsigned char> design(int s)
    {
        const unsigned char* b = (const unsigned char*)&veh[s];
        return std::vector<unsigned char>(b, b + sizeof(veh_struct));
    }
    std::vector<unsigned char> load(int s, const std::string& p)
    {
        set_path(set.spa_path[s], p);
        EXPECT_EQ(load_save_ship(FILE_OPEN, s), 1);
        return design(s);
    }
    void mine(const char* name, const std::string& from_stock)
    {
        std::filesystem::create_directories(data + "spaceships");
        std::filesystem::copy_file(stock + "spaceships/" + from_stock, data + "spaceships/" + name);
    }
};

TEST_F(PlayerFolders, LayoutIsFoundBesideTheExecutableOrUnderShareGames)
{
    char looked[1000];
    const std::string home_before = std::getenv("HOME") ? std::getenv("HOME") : "";
    // Installed: the binary in games/, the resources in ../share/games/orbrix/.
    ::setenv("XDG_DATA_HOME", (path("xdg data")).c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", path("home").c_str(), 1);
    ASSERT_TRUE(IO_init_places(path("usr/games/").c_str(), looked, 1000));
    EXPECT_TRUE(IO_per_user());
    EXPECT_EQ(std::string(res_path), stock);   // "games/../share" written the short way
    EXPECT_EQ(std::string(user_path), path("xdg data/orbrix/"));
    EXPECT_EQ(std::string(cfg_path), config);
    EXPECT_EQ(std::string(prf_gen_path), config + "Orbrix.prf");
    EXPECT_EQ(std::string(bmp_dir), stock + "bitmaps/");
    EXPECT_EQ(std::string(IO_screenshot_folder()), path("xdg data/orbrix/screenshots/"));
    EXPECT_EQ(std::string(ftype_folder(FTYPE_REPLAY)), path("xdg data/orbrix/replays/"));
    EXPECT_EQ(std::string(app_path), path("usr/games/"));

    // Portable: a writable "Orbrix Resources" beside the executable wins.
    std::filesystem::create_directories(path("usr/games/Orbrix Resources/bitmaps"));
    spit(path("usr/games/Orbrix Resources/bitmaps/interface.png"), std::string("png"));
    ASSERT_TRUE(IO_init_places(path("usr/games/").c_str(), looked, 1000));
    EXPECT_FALSE(IO_per_user());
    EXPECT_EQ(std::string(prf_gen_path), path("usr/games/") + "Orbrix Resources:Preferences:Orbrix.prf");
    EXPECT_EQ(std::string(IO_screenshot_folder()), path("usr/games/"));
    EXPECT_EQ(std::string(ftype_folder(FTYPE_REPLAY)), path("usr/games/") + "Orbrix Resources:replays:");

    // Neither: the places looked in are named.
    EXPECT_FALSE(IO_init_places(path("elsewhere/").c_str(), looked, 1000));
    EXPECT_NE(std::string(looked).find(path("elsewhere/Orbrix Resources/")), std::string::npos) << looked;
    EXPECT_NE(std::string(looked).find("share/games/orbrix/"), std::string::npos) << looked;
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", home_before.c_str(), 1);
}

// A name stands for the player's copy when there is one, else the stock
// file; both are stored by the same name, so the preferences hold no home
// folder and no install prefix.
TEST_F(PlayerFolders, NamesFindThePlayersCopyFirstThenTheStockFile)
{
    EXPECT_EQ(resolved("Orbrix Resources:spaceships:hornet.spa"), stock + "spaceships/hornet.spa");
    mine("hornet.spa", "jackal.spa");
    mine("own.spa", "jackal.spa");
    EXPECT_EQ(resolved("Orbrix Resources:spaceships:hornet.spa"), data + "spaceships/hornet.spa");
    EXPECT_EQ(resolved((stock + "spaceships/hornet.spa").c_str()), data + "spaceships/hornet.spa");
    EXPECT_EQ(resolved("Orbrix Resources:spaceships:own.spa"), data + "spaceships/own.spa");
    EXPECT_EQ(resolved("Orbrix Resources:spaceships:nowhere.spa"), data + "spaceships/nowhere.spa");
    EXPECT_EQ(resolved("/elsewhere/x.spa"), "/elsewhere/x.spa");

    EXPECT_EQ(stored(stock + "spaceships/jackal.spa"), "Orbrix Resources:spaceships:jackal.spa");
    EXPECT_EQ(stored(data + "spaceships/own.spa"), "Orbrix Resources:spaceships:own.spa");
    EXPECT_EQ(stored("/elsewhere/x.spa"), "/elsewhere/x.spa");
}

// The preferences written on one machine name the player's own ship and a
// stock one; the player's folders copied to another home (another install
// prefix too) find both again.
TEST_F(PlayerFolders, CopiedPlayersFoldersFindTheirShipsAgain)
{
    mine("own.spa", "jackal.spa");
    std::filesystem::create_directories(config);
    std::memset(&set, 0, sizeof set);
    set.num_ships = 2;
    set_path(set.spa_path[0], data + "spaceships/own.spa");
    set_path(set.spa_path[1], stock + "spaceships/hornet.spa");
    char p[500];
    C_to_C(prf_gen_path, p);
    ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_WRITE, p));
    const auto bytes = slurp(config + "Orbrix.prf");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find(path("")), std::string::npos) << "an absolute path was stored";

    const std::string other = path("other machine/");
    std::filesystem::create_directories(other + "opt/share/games/orbrix");
    std::filesystem::copy(stock, other + "opt/share/games/orbrix", std::filesystem::copy_options::recursive);
    std::filesystem::copy(path("home"), other + "home", std::filesystem::copy_options::recursive);
    stock = other + "opt/share/games/orbrix/";
    data = other + "home/.local/share/orbrix/";
    config = other + "home/.config/orbrix/";
    per_user();
    std::memset(&set, 0, sizeof set);
    C_to_C(prf_gen_path, p);
    ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_READ, p));
    EXPECT_EQ(host(set.spa_path[0]), data + "spaceships/own.spa");
    EXPECT_EQ(host(set.spa_path[1]), stock + "spaceships/hornet.spa");
    alert_log::count = 0;
    EXPECT_EQ(load(0, set.spa_path[0]), load(2, stock + "spaceships/jackal.spa"));
    EXPECT_EQ(alert_log::count, 0);
}

// Saving a stock design writes the player's copy, which is read from then
// on; the stock file stays as it was.
TEST_F(PlayerFolders, SavingAStockDesignMakesThePlayersCopy)
{
    const auto stock_bytes = slurp(stock + "spaceships/hornet.spa");
    load(0, data + "spaceships/hornet.spa");   // the start-up default: no copy yet, the stock file is read
    veh[0].torp_num = 7;
    ASSERT_EQ(load_save_ship(FILE_SAVE, 0), 1);
    EXPECT_EQ(slurp(stock + "spaceships/hornet.spa"), stock_bytes);
    EXPECT_TRUE(std::filesystem::exists(data + "spaceships/hornet.spa"));

    // Opened from the stock folder (as the dialog lists it) and saved again.
    load(1, stock + "spaceships/jackal.spa");
    ASSERT_EQ(load_save_ship(FILE_SAVE, 1), 1);
    EXPECT_EQ(std::string(set.spa_path[1]), data + "spaceships/jackal.spa");
    EXPECT_TRUE(std::filesystem::exists(data + "spaceships/jackal.spa"));

    const auto saved = design(0);
    std::memset(&veh[0], 0, sizeof(veh_struct));
    EXPECT_EQ(load(0, stock + "spaceships/hornet.spa"), saved) << "the player's copy wins";
    EXPECT_EQ(veh[0].torp_num, 7);
    EXPECT_EQ(slurp(stock + "spaceships/hornet.spa"), stock_bytes);
}

// A damaged copy of the player's in front of a stock design is reported by
// its own name; the stock design of that name is not flown in its place.
TEST_F(PlayerFolders, DamagedPlayersCopyIsReportedNotReplacedByTheStockFile)
{
    const auto dflt = load(2, stock + "spaceships/default.spa");
    const auto stock_hornet = load(3, stock + "spaceships/hornet.spa");
    std::filesystem::create_directories(data + "spaceships");
    const auto good = slurp(stock + "spaceships/hornet.spa");
    spit(data + "spaceships/hornet.spa", good.data(), good.size() / 2);
    alert_log::count = 0;
    const auto flown = load(0, stock + "spaceships/hornet.spa");
    EXPECT_EQ(alert_log::count, 1);
    EXPECT_EQ(alert_log::last_l2, data + "spaceships/hornet.spa");
    EXPECT_NE(flown, stock_hornet);
    EXPECT_EQ(flown, dflt);
    // Nor does "Save ship" put the stand-in over it.
    EXPECT_EQ(load_save_ship(FILE_SAVE, 0), 0);
    EXPECT_EQ(slurp(data + "spaceships/hornet.spa").size(), good.size() / 2);
}

// The dialog lists the player's folder and the stock one together, by name,
// the player's copy in place of the stock file.
TEST_F(PlayerFolders, DialogListsBothFoldersThePlayersCopyWinning)
{
    mine("hornet.spa", "jackal.spa");
    mine("own.spa", "jackal.spa");
    const struct {
        std::string browse;
    } starts[] = {{data + "spaceships/"}, {stock + "spaceships/"}};
    for (const auto& st : starts) {
        SCOPED_TRACE(st.browse);
        C_to_C(st.browse.c_str(), wrk_path);
        ASSERT_EQ(opensave_getitems(FTYPE_SPA), 4);
        const std::string names[] = {"default.spa", "hornet.spa", "jackal.spa", "own.spa"};
        const std::string where[] = {stock, data, stock, data};
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(g_file[i], names[i]);
            EXPECT_EQ(g_path[i], where[i] + "spaceships/" + names[i]);
        }
    }
    // No folder of the player's yet: the stock designs are all there.
    std::filesystem::remove_all(data);
    C_to_C((data + "spaceships/").c_str(), wrk_path);
    EXPECT_EQ(opensave_getitems(FTYPE_SPA), 3);
}

// A home that takes no folder: one clear alert naming it, the save fails,
// and nothing of the stock files changes.
TEST_F(PlayerFolders, FolderThatCannotBeMadeIsNamedAndTheStockFilesStay)
{
    std::filesystem::create_directories(path("home"));
    spit(path("home/.local"), std::string("a file where a folder should be"));
    const auto stock_bytes = slurp(stock + "spaceships/hornet.spa");
    load(0, data + "spaceships/hornet.spa");
    alert_log::count = 0;
    EXPECT_EQ(load_save_ship(FILE_SAVE, 0), 0);
    EXPECT_EQ(alert_log::count, 1);
    EXPECT_EQ(alert_log::last_l1, "I cannot make the folder for your own files!");
    EXPECT_EQ(alert_log::last_l2, data + "spaceships/");
    EXPECT_EQ(load_save_ship(FILE_SAVE, 0), 0);
    EXPECT_EQ(alert_log::count, 1) << "the same folder is reported once";
    EXPECT_EQ(slurp(stock + "spaceships/hornet.spa"), stock_bytes);
    EXPECT_TRUE(IO_make_players_folder(path("not the player's/").c_str()));
    EXPECT_FALSE(std::filesystem::exists(path("not the player's")));
}

// Two games of one player writing their preferences at the same moments:
// every file the folder holds afterwards is one whole file, never a mix.
TEST_F(PlayerFolders, TwoGamesWritingPreferencesNeverLeaveAMix)
{
    std::filesystem::create_directories(config);
    std::memset(&set, 0, sizeof set);
    const auto write_many = [&](int ships) {
        set.num_ships = ships;
        char p[500];
        for (int i = 0; i < 40; i++) {
            C_to_C(prf_gen_path, p);
            if (!handle_prefs(PRF_GENERAL, PRF_WRITE, p)) return false;
        }
        return true;
    };
    ASSERT_TRUE(write_many(1));
    const size_t whole = slurp(config + "Orbrix.prf").size();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(write_many(3) ? 0 : 1);
    EXPECT_TRUE(write_many(5));
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const auto& e : std::filesystem::directory_iterator(config))
        EXPECT_EQ(e.path().filename(), "Orbrix.prf") << "a temporary file was left behind";
    std::memset(&set, 0, sizeof set);
    char p[500];
    C_to_C(prf_gen_path, p);
    ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_READ, p));
    EXPECT_TRUE(set.num_ships == 3 || set.num_ships == 5) << set.num_ships;
    EXPECT_EQ(slurp(config + "Orbrix.prf").size(), whole);
}

} // namespace
