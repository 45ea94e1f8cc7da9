// Ship design files: round trips, the other byte order, fallbacks, damaged files and saves that fail.
#include "files_fixture.h"

#include "region/ship_files.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One 4-byte field of the design record inside a ship file's bytes.
void put_word(std::vector<unsigned char>& file, size_t record_offset, int32_t v)
{
    std::memcpy(file.data() + 5 + record_offset, &v, 4);
}

class ShipFile : public FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        for (const char* n : {"default.spa", "hornet.spa"})
            std::filesystem::copy_file(shipped((std::string("spaceships/") + n).c_str()), spaf(n));
    }
    // The design as the game holds it after loading `name` into slot s.
    std::vector<unsigned char> load(int s, const std::string& path)
    {
        set_path(set.spa_path[s], path);
        EXPECT_EQ(load_save_ship(FILE_OPEN, s), 1);
        const unsigned char* b = (const unsigned char*)&veh[s];
        return std::vector<unsigned char>(b, b + sizeof(veh_struct));
    }
    std::vector<unsigned char> file_of(const std::vector<unsigned char>& rec)
    {
        std::vector<unsigned char> f(5 + rec.size());
        const unsigned char head[5] = {'i', 2, 0, 0, 0};
        std::memcpy(f.data(), head, 5);
        std::memcpy(f.data() + 5, rec.data(), rec.size());
        return f;
    }
    bool no_stray_files(const std::string& folder)
    {
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().filename().string().find(".tmp") != std::string::npos) return false;
        return true;
    }
};

TEST_F(ShipFile, EveryShippedDesignSavesAndReadsBackIdentically)
{
    for (const auto& e : std::filesystem::directory_iterator(shipped("spaceships"))) {
        const std::string name = e.path().filename().string();
        SCOPED_TRACE(name);
        const auto loaded = load(3, e.path().string());
        set.is_dirty = 1;
        set_path(set.spa_path[3], spaf("copy.spa"));
        ASSERT_EQ(load_save_ship(FILE_SAVE, 3), 1);
        EXPECT_EQ(set.is_dirty, 0);
        const auto written = slurp(spaf("copy.spa"));
        ASSERT_EQ(written.size(), (size_t)SPA_FILE_BYTES);
        EXPECT_EQ(written, file_of(loaded));
        std::memset(&veh[3], 0x55, sizeof(veh_struct));
        EXPECT_EQ(load(3, spaf("copy.spa")), loaded);
        EXPECT_EQ(veh[3].is_APL, 0);
    }
    EXPECT_TRUE(no_stray_files(path("Orbrix Resources/spaceships")));
}

TEST_F(ShipFile, DesignFromTheOtherByteOrderIsReversedWordByWord)
{
    const auto little = load(1, spaf("hornet.spa"));
    std::vector<unsigned char> rec(little);
    rec[0] = 1, rec[1] = rec[2] = rec[3] = 0;   // is_APL 1: not ours
    for (size_t i = 0; i < rec.size(); i += 4) std::swap(rec[i], rec[i + 3]), std::swap(rec[i + 1], rec[i + 2]);
    std::vector<unsigned char> f = {'a', 0, 0, 0, 2};
    f.insert(f.end(), rec.begin(), rec.end());
    spit(spaf("big.spa"), f.data(), f.size());

    const auto read = load(1, spaf("big.spa"));
    EXPECT_NE(std::string(set.spa_path[1]).find("big.spa"), std::string::npos);
    EXPECT_EQ(veh[1].is_APL, 1);
    EXPECT_TRUE(std::equal(read.begin() + 4, read.end(), little.begin() + 4));
    // Descriptions are words too: they come out with each four bytes reversed
    // in the other order's file, and back in order here.
    EXPECT_STREQ(veh[1].prt_descrip[0], "fuselage");
}

// A file the player chose that cannot be flown is reported, naming it and
// what is wrong; the default design flies meanwhile, but the slot keeps the
// player's path, so repairing the file brings the ship back.
TEST_F(ShipFile, BadFilesAreReportedAndTheDefaultDesignStandsInUnderThePlayersPath)
{
    const auto dflt = load(2, spaf("default.spa"));
    const auto good = slurp(spaf("hornet.spa"));
    struct bad {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* why;
    };
    std::vector<bad> cases = {
        {"empty", {}, "empty"},
        {"truncated", std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2), "cut short"},
        {"header only", std::vector<unsigned char>(good.begin(), good.begin() + 5), "cut short"},
        {"wrong version", good, "another version"},
        {"not a ship file", good, "not a ship file"},
        {"text", std::vector<unsigned char>{'I', '\n', '2', '\n'}, "not a ship file"},
        {"engine type out of range", good, "Engine 3 has type 99"},
        {"engine direction out of range", good, "Engine 0 has direction -1"},
        {"fuel type out of range", good, "Tank 9 has fuel type 13"},
    };
    cases[3].bytes[1] = 3;
    cases[4].bytes[0] = 'x';
    put_word(cases[6].bytes, offsetof(veh_struct, engn_type) + 3 * 4, 99);
    put_word(cases[7].bytes, offsetof(veh_struct, engn_dir), -1);
    put_word(cases[8].bytes, offsetof(veh_struct, fuel_type) + 9 * 4, 13);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spit(spaf("bad.spa"), c.bytes.data(), c.bytes.size());
        std::memset(&veh[2], 0, sizeof(veh_struct));
        alert_log::count = 0;
        EXPECT_EQ(load(2, spaf("bad.spa")), dflt);
        EXPECT_EQ(std::string(set.spa_path[2]), spaf("bad.spa"));
        EXPECT_EQ(set.spa_flag[2], 0);
        EXPECT_EQ(alert_log::count, 1);
        EXPECT_EQ(alert_log::last_type, ALERT_WARNING);
        EXPECT_EQ(alert_log::last_l1, "I could not load the ship file!");
        EXPECT_EQ(alert_log::last_l2, spaf("bad.spa"));
        EXPECT_NE(alert_log::last_l3.find(c.why), std::string::npos) << alert_log::last_l3;
    }
    alert_log::count = 0;
    EXPECT_EQ(load(2, path("Orbrix Resources/spaceships")), dflt);   // a folder
    EXPECT_NE(alert_log::last_l3.find("folder"), std::string::npos);
    EXPECT_EQ(load(2, spaf("missing.spa")), dflt);
    EXPECT_NE(alert_log::last_l3.find("not there"), std::string::npos);
    EXPECT_EQ(alert_log::count, 2);

    // Once repaired, the same slot and path bring the player's ship back.
    spit(spaf("bad.spa"), good.data(), good.size());
    alert_log::count = 0;
    EXPECT_EQ(load(2, spaf("bad.spa")), load(3, spaf("hornet.spa")));
    EXPECT_EQ(alert_log::count, 0);
}

// "Save ship" on a stand-in would put the default design over the file the
// player may still repair; only "Save ship as" (another path) writes it.
TEST_F(ShipFile, StandInIsNotSavedOverTheFileItStandsFor)
{
    const auto good = slurp(spaf("hornet.spa"));
    const std::vector<unsigned char> damaged(good.begin(), good.begin() + 1000);
    spit(spaf("mine.spa"), damaged.data(), damaged.size());
    load(0, spaf("mine.spa"));
    EXPECT_TRUE(ship_stands_in(0));   // the save prompt offers only "Save ship as"
    alert_log::count = 0;
    set.is_dirty = 1;
    EXPECT_EQ(load_save_ship(FILE_SAVE, 0), 0);
    EXPECT_EQ(slurp(spaf("mine.spa")), damaged);
    EXPECT_EQ(set.is_dirty, 1);
    EXPECT_EQ(alert_log::count, 1);
    EXPECT_EQ(alert_log::last_l2, spaf("mine.spa"));

    set_path(set.spa_path[0], spaf("copy.spa"));
    EXPECT_FALSE(ship_stands_in(0));   // another name is free to take it
    EXPECT_EQ(load_save_ship(FILE_SAVE, 0), 1);
    EXPECT_EQ(slurp(spaf("copy.spa")).size(), (size_t)SPA_FILE_BYTES);
    // The design was neither the file's nor changed there: a file that was
    // missing is simply created.
    set_path(set.spa_path[1], spaf("new.spa"));
    load(1, spaf("new.spa"));
    EXPECT_EQ(load_save_ship(FILE_SAVE, 1), 1);
    EXPECT_TRUE(std::filesystem::exists(spaf("new.spa")));
    EXPECT_FALSE(ship_stands_in(1));
    load(0, spaf("hornet.spa"));
    EXPECT_FALSE(ship_stands_in(0));
}

TEST_F(ShipFile, WithoutAnyFileTheSlotKeepsItsDesignWithSafeValues)
{
    load(4, spaf("hornet.spa"));
    std::filesystem::remove(spaf("default.spa"));
    set_path(set.spa_path[4], spaf("gone.spa"));
    set.spa_flag[4] = 1;
    EXPECT_EQ(load_save_ship(FILE_OPEN, 4), 1);
    EXPECT_EQ(veh[4].is_APL, 0);
    EXPECT_FLOAT_EQ(veh[4].empty_mass_max, 1.0f);
    EXPECT_FLOAT_EQ(veh[4].eng_PQR_rat, 1.0f);
    EXPECT_STREQ(veh[4].prt_descrip[0], "fuselage");   // the old design stays
    EXPECT_GT(veh[4].size_tot, 1.0f);                   // and its specifications are derived again
    EXPECT_EQ(set.spa_flag[4], 0);
}

TEST_F(ShipFile, OversizedAndUnterminatedFilesAreContained)
{
    auto f = slurp(spaf("hornet.spa"));
    // The record starts at byte 5 of the file: fields are written through
    // memcpy, never through a misaligned pointer.
    std::memset(f.data() + 5 + offsetof(veh_struct, prt_descrip) + 7 * PART_DESCRIP_LEN, 'A', PART_DESCRIP_LEN);
    put_word(f, offsetof(veh_struct, torp_num), 100000);
    put_word(f, offsetof(veh_struct, prt_spokes) + 2 * 4, -5);
    f.resize(f.size() + 4096, 0xEE);
    spit(spaf("odd.spa"), f.data(), f.size());
    load(5, spaf("odd.spa"));
    EXPECT_NE(std::string(set.spa_path[5]).find("odd.spa"), std::string::npos);
    EXPECT_EQ(std::strlen(veh[5].prt_descrip[7]), (size_t)PART_DESCRIP_LEN - 1);
    EXPECT_EQ(veh[5].torp_num, MAX_TORPS);
    EXPECT_EQ(veh[5].prt_spokes[2], 0);
}

TEST_F(ShipFile, SaveLowerCasesTheExtensionAndClearsTheDirtyFlag)
{
    load(0, spaf("hornet.spa"));
    char name[500] = "My Ship.txt";
    set_ext(name, FTYPE_SPA);
    EXPECT_STREQ(name, "My Ship.SPA");
    set_path(set.spa_path[0], std::string(app_path) + "Orbrix Resources:spaceships:" + name);
    set.is_dirty = 1;
    ASSERT_EQ(load_save_ship(FILE_SAVE, 0), 1);
    EXPECT_EQ(std::string(set.spa_path[0]), spaf("My Ship.spa"));
    EXPECT_TRUE(std::filesystem::exists(spaf("My Ship.spa")));
    EXPECT_EQ(set.is_dirty, 0);
    EXPECT_EQ(load_save_ship(997, 0), 0);
    EXPECT_EQ(load_save_ship(FILE_SAVE, MAX_SHIPS), 0);
}

// ---------------------------------------------------------------------------
// Saves that fail keep the old file and say so
// ---------------------------------------------------------------------------
void expect_write_failure_alert()
{
    EXPECT_EQ(alert_log::count, 1);
    EXPECT_EQ(alert_log::last_type, ALERT_WARNING);
    EXPECT_EQ(alert_log::last_l1.rfind("I could not save the file!", 0), 0u);
    // The advice is for this system: no CDs, no Windows file flags.
    for (const std::string* l : {&alert_log::last_l3, &alert_log::last_l4}) {
        EXPECT_EQ(l->find("Windows"), std::string::npos) << *l;
        EXPECT_EQ(l->find(" CD"), std::string::npos) << *l;
        EXPECT_EQ(l->find("background"), std::string::npos) << *l;
    }
    EXPECT_NE(alert_log::last_l4.find("chmod"), std::string::npos) << alert_log::last_l4;
}

TEST_F(ShipFile, SaveInterruptedHalfWayLeavesTheOldFileIntact)
{
    load(0, spaf("default.spa"));   // a different design than the file we save over
    const auto before = slurp(spaf("hornet.spa"));
    for (long cut : {0L, 3L, 5L, 70000L, (long)SPA_FILE_BYTES - 1}) {
        SCOPED_TRACE(cut);
        alert_log::count = 0;
        set_path(set.spa_path[0], spaf("hornet.spa"));
        set.is_dirty = 1;
        IO_set_write_fail_after(cut);
        EXPECT_EQ(load_save_ship(FILE_SAVE, 0), 0);
        IO_set_write_fail_after(-1);
        EXPECT_EQ(slurp(spaf("hornet.spa")), before);
        EXPECT_EQ(set.is_dirty, 1);
        expect_write_failure_alert();
        EXPECT_TRUE(no_stray_files(path("Orbrix Resources/spaceships")));
    }
}

TEST_F(ShipFile, SaveOverAFolderOrIntoAMissingFolderFails)
{
    load(0, spaf("hornet.spa"));
    std::filesystem::create_directories(spaf("taken.spa"));
    for (const std::string& target : {spaf("taken.spa"), path("no such folder/x.spa")}) {
        SCOPED_TRACE(target);
        alert_log::count = 0;
        set_path(set.spa_path[0], target);
        set.is_dirty = 1;
        EXPECT_EQ(load_save_ship(FILE_SAVE, 0), 0);
        EXPECT_EQ(set.is_dirty, 1);
        expect_write_failure_alert();
        EXPECT_EQ(alert_log::last_l2, target);
    }
    EXPECT_TRUE(std::filesystem::is_directory(spaf("taken.spa")));
}

// Root writes wherever it likes, so as root each save runs in a child that
// has given its privileges up first.
TEST_F(ShipFile, SaveIntoAReadOnlyFolderOrOverAReadOnlyFileFails)
{
    load(0, spaf("default.spa"));
    const std::string folder = path("Orbrix Resources/spaceships");
    const auto before = slurp(spaf("hornet.spa"));
    const struct {
        const char* what;
        mode_t folder_mode, file_mode;
    } cases[] = {{"read-only folder", 0555, 0644}, {"read-only file", 0777, 0444}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::chmod(folder.c_str(), c.folder_mode);
        ::chmod(spaf("hornet.spa").c_str(), c.file_mode);
        set_path(set.spa_path[0], spaf("hornet.spa"));
        set.is_dirty = 1;
        alert_log::count = 0;
        int r[3] = {-3, -3, -3};   // saved, dirty flag, alerts
        if (::geteuid() == 0) {
            int fds[2];
            ASSERT_EQ(::pipe(fds), 0);
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(fds[0]);
                int out[3] = {-2, -2, -2};
                if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
                    out[0] = load_save_ship(FILE_SAVE, 0);
                    out[1] = set.is_dirty;
                    out[2] = alert_log::count;
                }
                if (::write(fds[1], out, sizeof(out)) != (ssize_t)sizeof(out)) _exit(2);
                _exit(0);
            }
            ::close(fds[1]);
            EXPECT_EQ(::read(fds[0], r, sizeof(r)), (ssize_t)sizeof(r));
            ::close(fds[0]);
            int status = 0;
            ::waitpid(pid, &status, 0);
        } else {
            r[0] = load_save_ship(FILE_SAVE, 0);
            r[1] = set.is_dirty;
            r[2] = alert_log::count;
        }
        ::chmod(folder.c_str(), 0755);
        ::chmod(spaf("hornet.spa").c_str(), 0644);
        EXPECT_EQ(r[0], 0);
        EXPECT_EQ(r[1], 1);
        EXPECT_EQ(r[2], 1);
        EXPECT_EQ(slurp(spaf("hornet.spa")), before);
        EXPECT_TRUE(no_stray_files(folder));
    }
}

TEST_F(ShipFile, SaveKeepsTheFilePermissions)
{
    load(0, spaf("default.spa"));
    ::chmod(spaf("hornet.spa").c_str(), 0640);
    set_path(set.spa_path[0], spaf("hornet.spa"));
    ASSERT_EQ(load_save_ship(FILE_SAVE, 0), 1);
    struct stat st;
    ASSERT_EQ(::stat(spaf("hornet.spa").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

} // namespace
