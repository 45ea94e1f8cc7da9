// Moved and copied game folders: ship and region paths stored relative to the game, re-based when the folder moved.
#include "files_fixture.h"

#include "core/io_paths.h"
#include "core/io_prf.h"

namespace {

// Every test starts with set zeroed apart from two ships and a few nonzero settings, so the
// preferences written hold known bytes.
class InstallPaths : public FilesTest {
protected:
    char gen_path[500];
    void SetUp() override
    {
        FilesTest::SetUp();
        C_to_C(prf_gen_path, gen_path);
        std::memset(&set, 0, sizeof set);
        set.num_ships = 2;
        set.rat_number = set.rat_size = set.rat_detail = 1.0f;
        set.ship_scatter = 1000.0f;
    }
    void write_prefs()
    {
        // prf_gen_path is copied again on every write and read, so after app_path moves and
        // IO_init_paths runs, the new location is the one used.
        C_to_C(prf_gen_path, gen_path);
        ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_WRITE, gen_path));
    }
    void read_prefs()
    {
        C_to_C(prf_gen_path, gen_path);
        ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_READ, gen_path));
    }
    // The settings record's bytes as the file holds them.
    std::string stored(size_t offset_in_set) const
    {
        const auto f = slurp((dir / "Orbrix Resources/Preferences/Orbrix.prf").string());
        // Takes the characters from byte 5321 plus the field's offset up to the first zero byte,
        // which is the stored string without what follows its terminator.
        return std::string((const char*)&f[5321 + offset_in_set]);
    }
};

TEST_F(InstallPaths, StoredAndResolvedForms)
{
    const std::string app = app_path;
    const struct {
        std::string path, stored;
    } cases[] = {
        {app + "Orbrix Resources:spaceships:hornet.spa", "Orbrix Resources:spaceships:hornet.spa"},
        {app + "Orbrix Resources/regions/far.reg", "Orbrix Resources:regions:far.reg"},
        {app + "my ships/x.spa", "my ships:x.spa"},
        {"/elsewhere/Orbrix Resources/spaceships/x.spa", "/elsewhere/Orbrix Resources/spaceships/x.spa"},
        {app.substr(0, app.size() - 1) + "2/Orbrix Resources/x.spa",   // a sibling folder with a longer name
         app.substr(0, app.size() - 1) + "2/Orbrix Resources/x.spa"},
        {"", ""},
    };
    // Each path is stored, resolved back, and then both it and the original go through
    // IO_host_path, so a colon-versus-slash difference does not fail the comparison; for example,
    // app plus "Orbrix Resources/regions/far.reg" is stored as "Orbrix Resources:regions:far.reg".
    // The "2" sibling shares app's characters without its slash, so it is outside the game and
    // stays absolute.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        char out[500];
        IO_store_path(c.path.c_str(), out, 500);
        EXPECT_EQ(std::string(out), c.stored);
        char back[500];
        IO_resolve_path(out, back, 500);
        char a[500], b[500];
        IO_host_path(back, a, 500);
        IO_host_path(c.path.c_str(), b, 500);
        EXPECT_STREQ(a, b);
    }
}

TEST_F(InstallPaths, PreferencesStoreGamePathsRelativeAndReadThemBack)
{
    // The first ship's file exists, so that path points at a real design.
    std::filesystem::copy_file(shipped("spaceships/hornet.spa"), spaf("hornet.spa"));
    set_path(set.spa_path[0], std::string(app_path) + "Orbrix Resources:spaceships:hornet.spa");
    set_path(set.spa_path[1], "/far/away/mine.spa");
    set_path(set.reg_path, std::string(app_path) + "Orbrix Resources:regions:default.reg");
    const set_struct before = set;
    write_prefs();
    // A path inside the game is written relative with colons, and one outside is written as it
    // stands; PATH_LEN steps to the second ship's slot.
    EXPECT_EQ(stored(offsetof(set_struct, spa_path)), "Orbrix Resources:spaceships:hornet.spa");
    EXPECT_EQ(stored(offsetof(set_struct, spa_path) + PATH_LEN), "/far/away/mine.spa");
    EXPECT_EQ(stored(offsetof(set_struct, reg_path)), "Orbrix Resources:regions:default.reg");
    // Zeroing before reading means any byte the read skipped would differ from the snapshot.
    std::memset(&set, 0, sizeof set);
    read_prefs();
    // Byte for byte: the bytes after each terminator come back as well.
    EXPECT_EQ(std::memcmp(&set, &before, sizeof set), 0);
}

// The game folder moves after a run: the paths follow it, whether they were
// stored relative (this version) or absolute (an older file).
TEST_F(InstallPaths, MovedFolderKeepsThePlayersFiles)
{
    std::filesystem::copy_file(shipped("spaceships/hornet.spa"), spaf("hornet.spa"));
    set_path(set.spa_path[0], std::string(app_path) + "Orbrix Resources:spaceships:hornet.spa");
    // gone.spa does not exist, so only the stored relative form can carry it over; it comes back
    // with colons.
    set_path(set.spa_path[1], std::string(app_path) + "Orbrix Resources/spaceships/gone.spa");
    // An absolute path from elsewhere whose file is missing but which passes through a resource
    // folder is expected to land under the moved folder.
    set_path(set.reg_path, "/old/home/games/Orbrix Resources/regions/custom.reg");   // written by an old install
    write_prefs();

    const std::filesystem::path moved = dir.string() + "_moved";
    std::filesystem::remove_all(moved);
    // Renaming the whole folder moves the preferences file too, so the read below finds it only
    // under the new app_path.
    std::filesystem::rename(dir, moved);
    const std::string ap = moved.string() + "/";
    std::strncpy(app_path, ap.c_str(), 499);
    IO_init_paths();
    std::memset(&set, 0, sizeof set);
    read_prefs();
    EXPECT_EQ(std::string(set.spa_path[0]), ap + "Orbrix Resources:spaceships:hornet.spa");
    EXPECT_EQ(std::string(set.spa_path[1]), ap + "Orbrix Resources:spaceships:gone.spa");
    EXPECT_EQ(std::string(set.reg_path), ap + "Orbrix Resources/regions/custom.reg");
    // Reassigned so TearDown removes the moved folder rather than the old name.
    dir = moved;   // cleaned up by the fixture
}

TEST_F(InstallPaths, RebaseOnlyMovesMissingFilesThroughAResourceFolder)
{
    std::filesystem::create_directories(path("elsewhere"));
    spit(path("elsewhere/there.spa"), std::string("x"));
    const std::string app = app_path;
    const struct {
        std::string in, out;
        bool changed;
    } cases[] = {
        {"/gone/Orbrix Resources/spaceships/a.spa", app + "Orbrix Resources/spaceships/a.spa", true},
        {"/gone/Orbrix Resources/x/Orbrix Resources/b.spa", app + "Orbrix Resources/b.spa", true},
        {path("elsewhere/there.spa"), path("elsewhere/there.spa"), false},   // still there: the player's choice
        {"/gone/ships/a.spa", "/gone/ships/a.spa", false},                   // not ours to guess
        {"Orbrix Resources:spaceships:a.spa", "Orbrix Resources:spaceships:a.spa", false},
    };
    // IO_rebase_path returns whether it changed the path. The second case shows that the part kept
    // starts after the last resource-folder segment. A file that still exists, a path without a
    // resource folder and a relative stored form are all left alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        char p[500];
        C_to_C_n(c.in.c_str(), p, 500);
        EXPECT_EQ(IO_rebase_path(p, 500), c.changed);
        EXPECT_EQ(std::string(p), c.out);
    }
}

} // namespace
