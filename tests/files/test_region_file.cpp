// Region files: the keyword format, its failures, and the regions the game ships with.
#include "files_fixture.h"

#include "region/region_gen.h"
#include "region/ship_files.h"
#include "sim/sim_random.h"

#include <cmath>
#include <set>
#include <sstream>

namespace {

class RegionFile : public FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        // A fixed seed makes field and comet placement repeat from run to run, so the position and
        // size checks below see the same rocks each time.
        sim_srand(7);
        // With every ratio at 1, a FIELD builds exactly the count written in the file;
        // FieldCountScalesWithTheNumberRatio changes only rat_number.
        set.rat_number = 1.0f;
        set.rat_size = 1.0f;
        set.rat_detail = 1.0f;
        // Leave something behind that a region load must wipe.
        reg.num_objs = 5;
        // These leftovers differ from every value expect_empty_region checks, so passing it proves
        // the load reset them rather than merely leaving them alone.
        reg.planet_here = 1;
        reg.lit_psi = 3;
        obj[0].type = OBJ_HOOP;
    }
    void load(const std::string& body, const std::string& header = "I\n1 version\n")
    {
        const std::string p = regf("test.reg");
        spit(p, header + body);
        set_path(set.reg_path, p);
        load_space_region();
    }
    // Only the first reg.num_objs slots are counted, so stale slots past the end never add to the
    // total.
    int count(int type) const
    {
        int n = 0;
        for (int i = 0; i < reg.num_objs; i++) n += obj[i].type == type;
        return n;
    }
};

// This is the state a region with no objects must have: no planet, slot 0 cleared, and the sun at
// psi 45 and the -45.
void expect_empty_region()
{
    EXPECT_EQ(reg.num_objs, 0);
    EXPECT_EQ(reg.planet_here, 0);
    EXPECT_EQ(obj[0].type, 0);
    EXPECT_FLOAT_EQ(reg.lit_psi, 45.0f);
    EXPECT_FLOAT_EQ(reg.lit_the, -45.0f);
}

TEST_F(RegionFile, HeaderAndEndOnlyGiveAnEmptyRegionWithTheDefaultSun)
{
    load("END\n");
    expect_empty_region();
}

// The player chose the region: a file that is not one gives an empty region
// and says so, naming the file and what is wrong with it.
TEST_F(RegionFile, UnopenableFilesLeaveTheRegionEmptyAndSayWhy)
{
    const struct {
        const char* what;
        std::string header;
        const char* why;
    } cases[] = {
        {"wrong version", "I\n2 version\n", "another version"},
        {"no header mark", "X\n1 version\n", "not a region file"},
        {"an image", "\x89PNG\r\n\x1a\n", "not a region file"},
        {"no header at all", "", "not a region file"},
        {"version missing", "I\n", "not a region file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // num_objs is dirtied again on every pass, so each case shows its own wipe rather than the
        // previous case's.
        reg.num_objs = 5;
        alert_log::count = 0;
        // The body holds a valid hoop, so an empty region shows that reading stopped at the
        // header.
        load("HOOP 0 0 -100 0 0 0 50\nEND\n", c.header);
        expect_empty_region();
        EXPECT_EQ(alert_log::count, 1);
        EXPECT_EQ(alert_log::last_type, ALERT_WARNING);
        EXPECT_EQ(alert_log::last_l1, "I could not load the region file!");
        EXPECT_EQ(alert_log::last_l2, regf("test.reg"));
        EXPECT_NE(alert_log::last_l3.find(c.why), std::string::npos) << alert_log::last_l3;
    }
    spit(regf("empty.reg"), std::string());
    // A missing path, a folder and a zero-byte file each give exactly one alert naming the path.
    for (const std::string& p : {regf("missing.reg"), path("Orbrix Resources/regions"), regf("empty.reg")}) {
        SCOPED_TRACE(p);
        alert_log::count = 0;
        set_path(set.reg_path, p);
        load_space_region();
        expect_empty_region();
        EXPECT_EQ(alert_log::count, 1);
        EXPECT_EQ(alert_log::last_l2, p);
    }
}

// A record that asks for more than the table holds stops the load there and
// names the file and line; a region that keeps a sane size is still built.
TEST_F(RegionFile, OverfullRegionStopsAtTheLineThatAskedForTooMuch)
{
    const struct {
        const char* what;
        std::string body;
        int line;
        int first;   // what slot 0 must still hold
    } cases[] = {
        {"a huge field", "HOOP 0 0 -100 0 0 0 100\n\nFIELD 0 0 -2000 10 100000\nHOOP 0 0 -900 0 0 0 100\nEND\n", 5,
         OBJ_HOOP},
        {"comets past the end", std::string("ASTEROID 0 0 -100 10\n") + [] {
             std::string b;
             for (int i = 0; i < 60; i++) b += "COMET " + std::to_string(i * 5000) + " 0 -90000 300\n";
             return b;
         }(),
         53, OBJ_ASTEROID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        alert_log::count = 0;
        load(c.body);
        // A rock takes two slots, so the table may stop one slot short of MAX_OBJS when the next
        // rock no longer fits.
        EXPECT_GE(reg.num_objs, MAX_OBJS - 2);
        EXPECT_LE(reg.num_objs, MAX_OBJS);
        // Slot 0 still holds the first record, which shows the overflow stopped instead of
        // wrapping over earlier objects.
        EXPECT_EQ(obj[0].type, c.first);
        EXPECT_EQ(alert_log::count, 1);
        EXPECT_EQ(alert_log::last_type, ALERT_WARNING);
        EXPECT_EQ(alert_log::last_l1, "Too many objects!");
        EXPECT_EQ(alert_log::last_l2, regf("test.reg") + ", line " + std::to_string(c.line));
    }
}

// Found by the region fuzzer: a field of 60 200 rocks went on placing rocks
// over slot 0 of a full table, re-checking the whole table for every one.
TEST_F(RegionFile, FuzzedSlowFieldStopsWhenTheTableIsFull)
{
    std::filesystem::copy_file(source_dir() + "/tests/fixtures/reg-slow-field.reg", regf("slow.reg"));
    set_path(set.reg_path, regf("slow.reg"));
    load_space_region();
    EXPECT_EQ(alert_log::count, 1);
    EXPECT_EQ(alert_log::last_l1, "Too many objects!");
    EXPECT_EQ(alert_log::last_l2, regf("slow.reg") + ", line 5");
    EXPECT_EQ(count(OBJ_HOOP), 2);
    EXPECT_LE(reg.num_objs, MAX_OBJS);
}

// Found by the region fuzzer: a rock of radius 2e11 m made its mesh detail a
// float far past the int range before it was held to the mesh's bounds.
TEST_F(RegionFile, FuzzedHugeAsteroidGetsTheFinestMeshNotAnOverflow)
{
    std::filesystem::copy_file(source_dir() + "/tests/fixtures/reg-huge-asteroid.reg", regf("huge.reg"));
    set_path(set.reg_path, regf("huge.reg"));
    load_space_region();
    ASSERT_EQ(count(OBJ_ASTEROID), 1);
    EXPECT_EQ(alert_log::count, 0);
    // These are the largest detail values the mesh accepts, reached by clamping instead of by an
    // int overflow.
    EXPECT_EQ(obj_mesh[0].ast_s_max, 9);
    EXPECT_EQ(obj_mesh[0].ast_r_max, 29);
}

TEST_F(RegionFile, TooSmallAnObjectIsSkippedNamingFileAndLine)
{
    load("ASTEROID 0 0 -100 30\nHOOP 0 0 -100 0 0 0 0.5\nASTEROID 0 0 -500 30\nEND\n");
    EXPECT_EQ(reg.num_objs, 4);
    EXPECT_EQ(alert_log::count, 1);
    EXPECT_EQ(alert_log::last_l1, "Too small an object!");
    EXPECT_EQ(alert_log::last_l2, regf("test.reg") + ", line 4");
}

TEST_F(RegionFile, KeywordsInAnyCaseWithCommasTabsAndCarriageReturns)
{
    // Keywords match in any case, and commas and tabs separate fields. Words after a record's
    // numbers are ignored, so the trailing TARGET adds nothing. A leading non-keyword is skipped,
    // and END stops reading, so the last hoop is never built.
    load("hoop 1,2,-3 10\t20 30 100 trailing words are skipped: TARGET\r\n"
         "Target 4 5 6 0 0 0 20\r\n"
         "junk ASTEROID 7 8 9 40\r\n"
         "PLANET 0 0 -90000 20000\r\n"
         "END\r\n"
         "HOOP 0 0 0 0 0 0 100\r\n");
    // The hoop and the target take one slot each, while the asteroid and the planet take two each.
    ASSERT_EQ(reg.num_objs, 1 + 1 + 2 + 2);
    EXPECT_EQ(obj[0].type, OBJ_HOOP);
    EXPECT_FLOAT_EQ(obj[0].xyz[0], 1);
    EXPECT_FLOAT_EQ(obj[0].xyz[1], 2);
    EXPECT_FLOAT_EQ(obj[0].xyz[2], -3);
    EXPECT_FLOAT_EQ(obj[0].the, 10);
    EXPECT_FLOAT_EQ(obj[0].psi, 20);
    EXPECT_FLOAT_EQ(obj[0].phi, 30);
    EXPECT_FLOAT_EQ(obj[0].radius, 100);
    EXPECT_EQ(obj[1].type, OBJ_TARGET);
    EXPECT_FLOAT_EQ(obj[1].radius, 20);
    EXPECT_EQ(obj[2].type, OBJ_ASTEROID);
    EXPECT_FLOAT_EQ(obj[2].xyz[2], 9);
    // The hoop is in slot 0 and the target in slot 1, and the asteroid fills slots 2 and 3, so the
    // planet starts at slot 4.
    EXPECT_EQ(obj[4].type, OBJ_PLANET);
    EXPECT_EQ(reg.planet_here, 1);
    EXPECT_EQ(reg.planet_ind, 4);
}

TEST_F(RegionFile, LastRecordWithoutALineEndStillCounts)
{
    // There is neither END nor a final newline, yet the asteroid is built and no alert is raised.
    load("ASTEROID 0 0 -500 30");
    EXPECT_EQ(reg.num_objs, 2);
    EXPECT_EQ(alert_log::count, 0);
}

TEST_F(RegionFile, CometAddsItselfAndAHundredFragments)
{
    load("COMET 0 0 -20000 300\nEND\n");
    // The comet and its 100 fragments take two slots each, giving 202.
    EXPECT_EQ(reg.num_objs, 2 * 101);
    EXPECT_EQ(count(OBJ_COMET), 1);
    EXPECT_EQ(count(OBJ_ASTEROID), 100);
    // Fragments start at slot 2 and step by 2. For radius 300, each must lie within 1500 in z of
    // the comet and be at most 60 in radius.
    for (int i = 2; i < reg.num_objs; i += 2) {
        EXPECT_LE(std::fabs(obj[i].xyz[2] + 20000), 5 * 300 + 0.01f);
        EXPECT_LE(obj[i].radius, 0.2f * 300 + 0.01f);
    }
}

// The builders end the game for anything under one metre; a small comet's
// fragments are kept at that minimum instead.
TEST_F(RegionFile, SmallCometKeepsItsFragmentsAtTheMinimumSize)
{
    // At radius 4, a fifth is 0.8 m, which is under the one-metre minimum, so fragments are held
    // at 1; the 0.99 bound allows for float error.
    load("COMET 0 0 -2000 4\nEND\n");
    EXPECT_EQ(reg.num_objs, 2 * 101);
    for (int i = 2; i < reg.num_objs; i += 2) EXPECT_GE(obj[i].radius, 0.99f);
}

TEST_F(RegionFile, FieldCountScalesWithTheNumberRatio)
{
    const struct {
        float rat;
        int asteroids;
    } cases[] = {{0.5f, 15}, {1.0f, 30}, {2.0f, 60}, {0.25f, 8}};
    for (const auto& c : cases) {
        set.rat_number = c.rat;
        load("FIELD 0 0 -5000 2000 30\nEND\n");
        EXPECT_EQ(count(OBJ_ASTEROID), c.asteroids) << c.rat;
        EXPECT_EQ(reg.num_objs, 2 * c.asteroids) << c.rat;
    }
}

TEST_F(RegionFile, UnreadableNumberIsAFatalScanningError)
{
    // The bodies are a non-number, a missing field, a word as a count, a float out of range and
    // nan; each must end in a fatal alert.
    const char* const bodies[] = {
        "HOOP 0 0 x 0 0 0 100\nEND\n",
        "ASTEROID 1 2 3\nEND\n",
        "FIELD 0 0 0 100 many\n",
        "TARGET 0 0 -100 0 0 0 1e99\n",
        "ASTEROID 0 0 -100 nan\n",
    };
    for (const char* body : bodies) {
        alert_log::count = 0;
        try {
            load(body);
            ADD_FAILURE() << "no fatal alert for: " << body;
        } catch (const fatal_alert& f) {
            EXPECT_EQ(f.line1, "File-scanning error!");
            EXPECT_EQ(alert_log::last_type, ALERT_FATAL);
            EXPECT_NE(alert_log::last_l4.find("test.reg"), std::string::npos);
        }
        // This runs after every body, thrown or not, before the next load writes and opens
        // test.reg again.
        inf_close();
    }
}

TEST_F(RegionFile, LongWordsAndHugeCountsAreContained)
{
    // A 5000-character word before the keyword must not spill into the record; the asteroid still
    // gives 2 slots.
    load(std::string(5000, 'q') + " ASTEROID 0 0 -100 30\nEND\n");
    EXPECT_EQ(reg.num_objs, 2);
    // A count far beyond the table only fills it; it does not run for ever,
    // and a hoop after it is never built over the end of the table.
    set.rat_number = 2.0f;
    // Here 2e9 rocks × 2.0 is past the int range, yet the load only fills the table, and the hoop
    // that follows is refused.
    load("FIELD 0 0 -5000 1000000 2000000000\nHOOP 0 0 -100 0 0 0 100\nEND\n");
    EXPECT_GE(reg.num_objs, MAX_OBJS - 2);
    EXPECT_LE(reg.num_objs, MAX_OBJS);
    EXPECT_EQ(count(OBJ_HOOP), 0);
    EXPECT_EQ(alert_log::last_l1, "Too many objects!");
}

// ---------------------------------------------------------------------------
// The shipped regions
// ---------------------------------------------------------------------------
std::vector<std::string> shipped_regions()
{
    std::vector<std::string> out;
    // Only .reg files are taken, sorted so the order of loads and failure messages is the same on
    // every run.
    for (const auto& e : std::filesystem::directory_iterator(shipped("regions")))
        if (e.path().extension() == ".reg") out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(RegionFile, ShippedRegionsLoadAndUseEveryKeyword)
{
    const auto names = shipped_regions();
    ASSERT_GE(names.size(), 4u);
    std::set<std::string> used;
    for (const auto& n : names) {
        std::filesystem::copy_file(shipped(("regions/" + n).c_str()), regf(n));
        set_path(set.reg_path, regf(n));
        load_space_region();
        EXPECT_GT(reg.num_objs, 10) << n;
        for (int t : {OBJ_HOOP, OBJ_TARGET, OBJ_ASTEROID, OBJ_COMET, OBJ_PLANET})
            if (count(t)) used.insert(std::to_string(t));
        const auto bytes = slurp(regf(n));
        std::istringstream words(std::string(bytes.begin(), bytes.end()));
        std::string w;
        while (words >> w) {
            for (auto& c : w) c = (char)std::toupper((unsigned char)c);
            if (w == "FIELD") used.insert("FIELD");
        }
    }
    // Every shipped region together must use these types and FIELD, and no region may raise an
    // alert.
    EXPECT_EQ(used, (std::set<std::string>{"1", "2", "3", "4", "6", "FIELD"}));
    EXPECT_EQ(alert_log::count, 0);
}

TEST_F(RegionFile, DefaultRegionHasHoopsTargetsAndRocksNearTheStart)
{
    std::filesystem::copy_file(shipped("regions/default.reg"), regf("default.reg"));
    set_path(set.reg_path, regf("default.reg"));
    load_space_region();
    int hoops = 0, targets = 0, rocks = 0;
    float first_hoop = 1e9f;
    for (int i = 0; i < reg.num_objs; i++) {
        // The distance is measured from the origin, and only objects within 5000 of it are counted
        // below.
        const float d = std::sqrt(obj[i].xyz[0] * obj[i].xyz[0] + obj[i].xyz[1] * obj[i].xyz[1] +
                                  obj[i].xyz[2] * obj[i].xyz[2]);
        if (d > 5000) continue;
        if (obj[i].type == OBJ_HOOP) hoops++, first_hoop = std::min(first_hoop, d);
        if (obj[i].type == OBJ_TARGET) targets++;
        if (obj[i].type == OBJ_ASTEROID) {
            rocks++;
            // Nothing sits on the start point.
            EXPECT_GT(d, obj[i].radius * 1.5f + 100);
        }
    }
    EXPECT_GE(hoops, 5);
    EXPECT_GE(targets, 2);
    EXPECT_GE(rocks, 5);
    // The closest hoop must be within 1000 of the start.
    EXPECT_LT(first_hoop, 1000);
    EXPECT_EQ(reg.planet_here, 0);
}

} // namespace
