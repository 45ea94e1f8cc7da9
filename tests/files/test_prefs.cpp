// Preference files: the exact layouts, round trips, the clamps, old versions, damaged files, failed writes.
#include "files_fixture.h"

#include "core/hl_util.h"
#include "core/io_prf.h"
#include "core/ren.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

// Each test runs the base setup, then passes the two preference paths through set_dir_chars and
// copies them into res_path and gen_path, the buffers handed to handle_prefs. Before each further
// call the tests copy the globals in again with C_to_C, so every call gets the path as the globals
// hold it, whatever an earlier call did with its buffer.
class Prefs : public FilesTest {
protected:
    char res_path[500], gen_path[500];
    void SetUp() override
    {
        FilesTest::SetUp();
        set_dir_chars(prf_res_path);
        set_dir_chars(prf_gen_path);
        C_to_C(prf_res_path, res_path);
        C_to_C(prf_gen_path, gen_path);
    }
    // Gives every field the general file holds a known value. First each byte of set gets (i*7+3)
    // mod 256, so byte 0 is 3, byte 1 is 10 and byte 37 wraps to 6. Then named fields get values
    // the reader keeps, which the layout test finds again at fixed byte offsets.
    void fill_general()
    {
        unsigned char* b = (unsigned char*)&set;
        for (size_t i = 0; i < sizeof(set); i++) b[i] = (unsigned char)(i * 7 + 3);
        for (int s = 0; s < MAX_SHIPS; s++) {
            std::snprintf(set.spa_file[s], 500, "ship %d.spa", s);
            // Outside any game folder: such paths are stored and read back as they stand.
            std::snprintf(set.spa_path[s], 500, "/games/orbrix/ships/ship %d.spa", s);
            // Even ships are friends and odd ones enemies, so ship 9 reads back 1 and ship 8 reads
            // back 0.
            flt[s].is_enemy = s & 1;
        }
        C_to_C("far.reg", set.reg_file);
        C_to_C("/games/orbrix/regions/far.reg", set.reg_path);
        // These values lie inside what the reader accepts, so the whole-record comparison after a
        // round trip finds them unchanged.
        set.num_ships = 7;
        set.rat_number = 1.5f;
        set.rat_size = 0.75f;
        set.rat_detail = 2.0f;
        set.ship_scatter = 2500.0f;
        mnw.zulu_time = 12.5f;
        mnw.vol_rat = 0.25f;
        mnw.movie_dx = 640;
        ren.FOV = 70;
        ren.agdist = 3;
        // Axis i is given use i, which keeps every axis inside its range; button uses of i % 16
        // stay within 0 to 15.
        for (int i = 0; i < 15; i++) mnw.joy_AXIS_use[i] = i;
        for (int i = 0; i < 96; i++) mnw.joy_BUTN_use[i] = i % 16;
        mnw.Breal[199] = 1;
        mnw.damp_rat[2] = 0.5f;
        net.ser_com = 2;
        // Slot 39 is the last of forty 16-byte address slots, and these twelve characters and
        // their end fit in it.
        C_to_C("192.168.1.20", net.str_ipad_them[39]);
        C_to_C("49000", net.str_port_them[0]);
        atm.plot_aurora = 1;
        cpl.metric_press = 1;
    }
};

TEST_F(Prefs, GeneralFileHasTheExactLayoutAndRoundTrips)
{
    fill_general();
    // The copy is taken before writing, so both the file and the read-back are compared with the
    // values as filled.
    const set_struct written = set;
    ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_WRITE, gen_path));
    const auto f = slurp(prf_gen_path);
    // The file is exactly PRF_GENERAL_BYTES long. Every value after the leading 'i' sits at an odd
    // offset, so each is copied out with memcpy rather than read through a cast pointer.
    ASSERT_EQ(f.size(), (size_t)PRF_GENERAL_BYTES);
    int32_t v;
    float x;
    EXPECT_EQ(f[0], 'i');
    std::memcpy(&v, &f[1], 4);
    // The version number 740 follows the 'i' in bytes 1 to 4.
    EXPECT_EQ(v, 740);
    std::memcpy(&x, &f[5], 4);
    EXPECT_FLOAT_EQ(x, 12.5f);
    std::memcpy(&v, &f[41], 4);
    EXPECT_EQ(v, 640);
    std::memcpy(&x, &f[53], 4);
    EXPECT_FLOAT_EQ(x, 70.0f);
    std::memcpy(&v, &f[117], 4);
    EXPECT_EQ(v, 3);
    // Breal entries are 4 bytes apart, so entry 199 starts at 2521 + 796 = 3317.
    std::memcpy(&v, &f[2521 + 199 * 4], 4);
    EXPECT_EQ(v, 1);
    std::memcpy(&v, &f[3405 + 14 * 4], 4);
    EXPECT_EQ(v, 14);
    std::memcpy(&x, &f[4053 + 8], 4);
    EXPECT_FLOAT_EQ(x, 0.5f);
    std::memcpy(&v, &f[4065], 4);
    EXPECT_EQ(v, 2);
    // Address slots begin at 4233 and lie 16 bytes apart, which puts slot 39 at 4857. Forty slots
    // end at 4233 + 640 = 4873, where the first port string starts.
    EXPECT_STREQ((const char*)&f[4233 + 39 * 16], "192.168.1.20");
    EXPECT_STREQ((const char*)&f[4873], "49000");
    std::memcpy(&v, &f[5281], 4);
    EXPECT_EQ(v, 1);
    std::memcpy(&v, &f[5317], 4);
    EXPECT_EQ(v, 1);
    // The set record is stored raw from offset 5321 and must match the copy taken before writing,
    // byte for byte.
    EXPECT_EQ(std::memcmp(&f[5321], &written, sizeof(set_struct)), 0);
    // One 4-byte flag per ship starts at 16437; ship 9 is odd and so an enemy.
    std::memcpy(&v, &f[16437 + 9 * 4], 4);
    EXPECT_EQ(v, 1);

    // Clearing these before the read means each later check can pass only if the reader restored
    // the value.
    std::memset(&set, 0, sizeof(set));
    for (int s = 0; s < MAX_SHIPS; s++) flt[s].is_enemy = 0;
    mnw.zulu_time = 0;
    net.str_ipad_them[39][0] = 0;
    C_to_C(prf_gen_path, gen_path);
    ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_READ, gen_path));
    EXPECT_EQ(std::memcmp(&set, &written, sizeof(set_struct)), 0);
    EXPECT_FLOAT_EQ(mnw.zulu_time, 12.5f);
    EXPECT_STREQ(net.str_ipad_them[39], "192.168.1.20");
    EXPECT_EQ(flt[9].is_enemy, 1);
    EXPECT_EQ(flt[8].is_enemy, 0);
    EXPECT_EQ(alert_log::count, 0);
}

TEST_F(Prefs, ResolutionFileLayoutAndClamps)
{
    mnw.x_res_req = 1280, mnw.y_res_req = 1024, mnw.col_res_req = 32, mnw.set_res_req = 1;
    mnw.lang = -1, mnw.keylist_up = 1, mnw.prd_FM = 0.02f, mnw.prd_UI = 0.025f;
    mnw.full_screen = 0, mnw.x_win_req = 1280, mnw.y_win_req = 720;
    // The resolution file is text: "I", a version line, then fixed-width fields, six columns for
    // each integer and twelve for each frame period.
    ASSERT_TRUE(handle_prefs(PRF_RESOLUTION, PRF_WRITE, res_path));
    const auto f = slurp(prf_res_path);
    EXPECT_EQ(std::string(f.begin(), f.end()),
              "I\n740 version\n  1280  1024    32     1    -1     1    0.020000    0.025000     0  1280   720");

    // After reset_record, the read fills the current-mode fields such as x_res_now from the stored
    // request, not only the requested ones.
    reset_record(mnw);
    C_to_C(prf_res_path, res_path);
    ASSERT_TRUE(handle_prefs(PRF_RESOLUTION, PRF_READ, res_path));
    EXPECT_EQ(mnw.x_res_now, 1280);
    EXPECT_EQ(mnw.y_res_now, 1024);
    EXPECT_EQ(mnw.col_res_now, 32);
    EXPECT_EQ(mnw.set_res_now, 1);
    EXPECT_EQ(mnw.lang, -1);
    EXPECT_FLOAT_EQ(mnw.prd_UI, 0.025f);
    EXPECT_EQ(mnw.full_screen, 0);
    EXPECT_EQ(mnw.x_win_req, 1280);
    EXPECT_EQ(mnw.y_win_req, 720);

    const struct {
        int x, y, want_x, want_y;
    } cases[] = {{800, 600, 1024, 768}, {10000, 20000, 1024, 768}, {1920, 1080, 1920, 1080}, {-1, 768, 1024, 768}};
    for (const auto& c : cases) {
        char body[200];
        std::snprintf(body, sizeof(body), "I\n740 version\n%6d%6d    24     0     0     1    0.020000    0.020000",
                      c.x, c.y);
        // Each case writes a hand-made file with colour depth 24 and the size in six-column
        // fields.
        spit(prf_res_path, std::string(body));
        C_to_C(prf_res_path, res_path);
        ASSERT_TRUE(handle_prefs(PRF_RESOLUTION, PRF_READ, res_path));
        EXPECT_EQ(mnw.x_res_req, c.want_x) << c.x;
        EXPECT_EQ(mnw.y_res_req, c.want_y) << c.y;
        EXPECT_EQ(mnw.x_res_now, c.want_x);
        EXPECT_EQ(mnw.y_res_now, c.want_y);
    }
}

TEST_F(Prefs, WindowChoiceAndOlderResolutionFiles)
{
    // What follows the frame periods: nothing (an older file), or full
    // screen and the window's size, which may be damaged.
    const struct {
        const char* request;   // width, height, colour, switch
        const char* tail;
        int want_switch, want_full, want_w, want_h;
    } cases[] = {
        {"  1024   768    32     1", "", 0, 1, 1024, 768},                  // the old default: no switching now
        {"  1280  1024    32     1", "", 1, 1, 1024, 768},                  // a mode the player chose stays
        {"  1024   768    32     1", "     0   800   600", 1, 0, 800, 600}, // a new file keeps its switch
        {"  1024   768    32     0", "     0     0    -5", 0, 0, 1024, 768},
        {"  1024   768    32     0", "     7 99999   600", 0, 1, 1024, 768},
    };
    // With no window fields, a switch of 1 at 1024 by 768 is dropped while 1280 by 1024 keeps it.
    // A damaged window size leaves the preset size, and a full-screen value of 7 reads back as 1.
    for (const auto& c : cases) {
        reset_record(mnw);
        // These preset values are what the reader must leave in place when the window fields are
        // missing or out of range.
        mnw.full_screen = 1, mnw.x_win_req = 1024, mnw.y_win_req = 768;
        spit(prf_res_path, std::string("I\n740 version\n") + c.request + "     0     1    0.020000    0.020000" +
                               c.tail + "\n");
        C_to_C(prf_res_path, res_path);
        ASSERT_TRUE(handle_prefs(PRF_RESOLUTION, PRF_READ, res_path));
        EXPECT_EQ(mnw.set_res_req, c.want_switch) << c.request << c.tail;
        EXPECT_EQ(mnw.full_screen, c.want_full) << c.tail;
        EXPECT_EQ(mnw.x_win_req, c.want_w) << c.tail;
        EXPECT_EQ(mnw.y_win_req, c.want_h) << c.tail;
    }
}

TEST_F(Prefs, MissingOrOldFilesLeaveTheDefaults)
{
    fill_general();
    ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_WRITE, gen_path));
    auto f = slurp(prf_gen_path);
    // Writing 739 low byte first, 227 then 2, into bytes 1 and 2 gives a version the reader
    // refuses. It returns false and changes neither set nor zulu_time.
    f[1] = 739 & 0xff, f[2] = 739 >> 8;
    spit(prf_gen_path, f.data(), f.size());
    std::memset(&set, 0, sizeof(set));
    set.num_ships = 3;
    mnw.zulu_time = 1;
    C_to_C(prf_gen_path, gen_path);
    EXPECT_FALSE(handle_prefs(PRF_GENERAL, PRF_READ, gen_path));
    EXPECT_EQ(set.num_ships, 3);
    EXPECT_FLOAT_EQ(mnw.zulu_time, 1);

    mnw.x_res_req = 1024, mnw.y_res_req = 768, mnw.x_res_now = 0;
    char missing[500];
    // A resolution file that does not exist also returns false, yet the current mode is still
    // taken from the request, here 1024.
    set_path(missing, path("Orbrix Resources/Preferences/none.prf"));
    EXPECT_FALSE(handle_prefs(PRF_RESOLUTION, PRF_READ, missing));
    EXPECT_EQ(mnw.x_res_now, 1024);   // the display mode still follows the request
    EXPECT_EQ(alert_log::count, 0);
}

TEST_F(Prefs, JoystickAssignmentsAreHeldToTheirRanges)
{
    fill_general();
    // Axis uses of 40 and -2 come back as 26 and 0, axis 5 keeps its 5, and button use 99 becomes
    // 16. All three are set before the write, so it is the write and read together that give these
    // values.
    mnw.joy_AXIS_use[3] = 40;
    mnw.joy_AXIS_use[4] = -2;
    mnw.joy_BUTN_use[95] = 99;
    ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_WRITE, gen_path));
    C_to_C(prf_gen_path, gen_path);
    ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_READ, gen_path));
    EXPECT_EQ(mnw.joy_AXIS_use[3], 26);
    EXPECT_EQ(mnw.joy_AXIS_use[4], 0);
    EXPECT_EQ(mnw.joy_AXIS_use[5], 5);
    EXPECT_EQ(mnw.joy_BUTN_use[95], 16);   // the last function: target enemy
}

// A damaged file must never leave a string without its end or a count that
// other code loops over out of range, and never stops the game.
TEST_F(Prefs, DamagedGeneralFilesAreReadSafely)
{
    fill_general();
    ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_WRITE, gen_path));
    const auto good = slurp(prf_gen_path);

    auto f = good;
    // The record sits at an odd offset of the file: edit a copy, not through
    // a misaligned pointer.
    static set_struct s;
    // The record is copied out of the file bytes, edited in s, then copied back at the same
    // offset.
    std::memcpy(&s, &f[5321], sizeof s);
    // Each 500-byte string is filled with no end. The read must end it in its last byte, so its
    // length comes back as 499.
    std::memset(s.spa_path[2], 'x', 500);
    std::memset(s.reg_file, 'y', 500);
    // A ship count of 1000 comes back as MAX_SHIPS, a ratio of 1e30 as 2.0 and a NaN size as 1.0.
    s.num_ships = 1000;
    s.rat_number = 1e30f;
    s.rat_size = std::nanf("");
    std::memcpy(&f[5321], &s, sizeof s);
    // Slot 0's 16 bytes with no end read back as 15 characters.
    std::memset(&f[4233], 'z', 16);   // an address without its end
    spit(prf_gen_path, f.data(), f.size());
    C_to_C(prf_gen_path, gen_path);
    ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_READ, gen_path));
    EXPECT_EQ(std::strlen(set.spa_path[2]), 499u);
    EXPECT_EQ(std::strlen(set.reg_file), 499u);
    EXPECT_EQ(set.num_ships, MAX_SHIPS);
    EXPECT_FLOAT_EQ(set.rat_number, 2.0f);
    EXPECT_FLOAT_EQ(set.rat_size, 1.0f);
    EXPECT_EQ(std::strlen(net.str_ipad_them[0]), 15u);

    // Cut inside the settings record: the fields before it are read, the
    // record itself keeps what it had.
    fill_general();
    const set_struct before = set;
    mnw.zulu_time = 0;
    // Cutting at 6000 bytes ends inside the set record, which starts at 5321. zulu_time in bytes 5
    // to 8 is still read, set keeps its old contents, and the read still returns true.
    spit(prf_gen_path, good.data(), 6000);
    C_to_C(prf_gen_path, gen_path);
    ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_READ, gen_path));
    EXPECT_FLOAT_EQ(mnw.zulu_time, 12.5f);
    EXPECT_EQ(std::memcmp(&set, &before, sizeof(set)), 0);
    EXPECT_EQ(alert_log::count, 0);
}

// Values the settings windows would never allow (or that are no numbers at
// all) come back as their defaults, and so are never saved back either.
TEST_F(Prefs, ValuesOutOfRangeOrNotFiniteBecomeTheirDefaults)
{
    const float nan = std::nanf("");
    const float inf = HUGE_VALF;
    struct flt_case {
        const char* what;
        float* v;
        float bad, want;
    };
    // Each float case writes a bad value, puts 12345 in the variable so that only the read can set
    // it, then expects the default. In-range values such as FOV 120 and volume 0.5 stay as
    // written.
    const flt_case flts[] = {
        {"FOV NaN", &ren.FOV, nan, 70.0f},         {"FOV 0", &ren.FOV, 0.0f, 70.0f},
        {"FOV 500", &ren.FOV, 500.0f, 70.0f},      {"FOV 120 stays", &ren.FOV, 120.0f, 120.0f},
        {"volume NaN", &mnw.vol_rat, nan, 1.0f},   {"volume 0.5 stays", &mnw.vol_rat, 0.5f, 0.5f},
        {"frame rate inf", &mnw.movie_framerate, inf, 20.0f},
        {"view offset", &ren.off_lat_deg, 1e9f, 0.0f},
        {"dead zone", &mnw.joy_null_rat[1], -3.0f, 0.0f},
        {"data rate", &net.data_rate, 0.0f, 20.0f},
        {"weather", &atm.wave_amp, nan, 0.0f},
        {"planet", &cpl.planet_mu, -inf, 0.0f},
    };
    struct int_case {
        const char* what;
        int* v;
        int bad, want;
    };
    // Likewise for integers: a width of 2^30 and a height of -1 fall to 320 and 240, a switch of 7
    // to 1, and external renders of 9 to 0.
    const int_case ints[] = {
        {"movie width 2^30", &mnw.movie_dx, 1 << 30, 320}, {"movie height -1", &mnw.movie_dy, -1, 240},
        {"movie 800 stays", &mnw.movie_dx, 800, 800},      {"switch", &mnw.sound_on, 7, 1},
        {"external renders", &ren.elum_renders, 9, 0},
    };
    for (const auto& c : flts) {
        SCOPED_TRACE(c.what);
        fill_general();
        *c.v = c.bad;
        ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_WRITE, gen_path));
        *c.v = 12345.0f;
        C_to_C(prf_gen_path, gen_path);
        ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_READ, gen_path));
        EXPECT_FLOAT_EQ(*c.v, c.want);
        EXPECT_FLOAT_EQ(mnw.zulu_time, 12.5f);   // the rest of the file still counts
    }
    for (const auto& c : ints) {
        SCOPED_TRACE(c.what);
        fill_general();
        *c.v = c.bad;
        ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_WRITE, gen_path));
        *c.v = 12345;
        C_to_C(prf_gen_path, gen_path);
        ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_READ, gen_path));
        EXPECT_EQ(*c.v, c.want);
    }
    // The resolution file: an unknown language brings the chooser back.
    spit(prf_res_path, std::string("I\n740 version\n  1280  1024    17     5    99     7    0.020000    0.020000"));
    C_to_C(prf_res_path, res_path);
    ASSERT_TRUE(handle_prefs(PRF_RESOLUTION, PRF_READ, res_path));
    EXPECT_EQ(mnw.col_res_req, 32);
    EXPECT_EQ(mnw.set_res_req, 1);
    EXPECT_EQ(mnw.lang, -1);
    EXPECT_EQ(mnw.keylist_up, 1);
    EXPECT_EQ(alert_log::count, 0);
}

// A resolution file with garbage in it falls back to the defaults instead of
// ending the game at every start before the file could be written again.
TEST_F(Prefs, GarbageResolutionFileKeepsTheDefaults)
{
    // The bodies hold a width that is not a number, no fields at all, a value too large for a
    // double, and NaN and infinite periods. Each read still returns true, leaves the current width
    // at 1024 or more and keeps both periods at 0.02.
    for (const char* body : {"I\n740 version\n  1280 wide", "I\n740 version\n", "I\n740 version\n 1e400 768",
                             "I\n740 version\n  1280  1024    32     1     0     1         nan         inf"}) {
        mnw.x_res_req = 1024, mnw.y_res_req = 768;
        mnw.prd_FM = mnw.prd_UI = 0.02f;
        spit(prf_res_path, std::string(body));
        C_to_C(prf_res_path, res_path);
        EXPECT_TRUE(handle_prefs(PRF_RESOLUTION, PRF_READ, res_path));
        EXPECT_GE(mnw.x_res_now, 1024) << body;
        EXPECT_FLOAT_EQ(mnw.prd_FM, 0.02f) << body;
        EXPECT_FLOAT_EQ(mnw.prd_UI, 0.02f) << body;
    }
    EXPECT_EQ(alert_log::count, 0);
}

TEST_F(Prefs, FailedWriteKeepsTheOldFile)
{
    fill_general();
    ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_WRITE, gen_path));
    const auto before = slurp(prf_gen_path);
    set.num_ships = 2;
    // Each cut value, from 0 to one less than PRF_GENERAL_BYTES and given to
    // IO_set_write_fail_after, makes the write return false. The old file stays byte for byte and
    // one warning is raised. Passing -1 turns the failure off again before the file is checked.
    for (long cut : {0L, 100L, 8000L, (long)PRF_GENERAL_BYTES - 1}) {
        alert_log::count = 0;
        IO_set_write_fail_after(cut);
        C_to_C(prf_gen_path, gen_path);
        EXPECT_FALSE(handle_prefs(PRF_GENERAL, PRF_WRITE, gen_path));
        IO_set_write_fail_after(-1);
        EXPECT_EQ(slurp(prf_gen_path), before) << cut;
        EXPECT_EQ(alert_log::count, 1);
        EXPECT_EQ(alert_log::last_type, ALERT_WARNING);
    }
    char dir_path[500];
    // Writing to a path that is a folder fails, and the folder keeps no name containing ".tmp".
    set_path(dir_path, path("Orbrix Resources/Preferences"));
    EXPECT_FALSE(handle_prefs(PRF_RESOLUTION, PRF_WRITE, dir_path));
    for (const auto& e : std::filesystem::directory_iterator(path("Orbrix Resources/Preferences")))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos);
}

TEST(PrefsUtil, ReversesEightBytes)
{
    unsigned char b[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // rev_byte_order8 reverses eight bytes in place, so 1 to 8 becomes 8 to 1.
    rev_byte_order8(b);
    const unsigned char want[8] = {8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(std::memcmp(b, want, 8), 0);
}

} // namespace

TEST_F(Prefs, EquipmentSwitchesFollowTheOlderLayout)
{
    fill_general();
    mnw.eq_motion_seat = 1, mnw.eq_rcjoy = 0, mnw.eq_stereo_glasses = 1;
    ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_WRITE, gen_path));
    // The equipment switches sit in the last 12 bytes of the general file. With eq_rcjoy at 0 and
    // the other two at 1, both set switches come back after a round trip.
    auto f = slurp(prf_gen_path);
    ASSERT_EQ(f.size(), (size_t)PRF_GENERAL_BYTES);
    mnw.eq_motion_seat = mnw.eq_rcjoy = mnw.eq_stereo_glasses = 0;
    C_to_C(prf_gen_path, gen_path);
    ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_READ, gen_path));
    EXPECT_EQ(mnw.eq_motion_seat, 1);
    EXPECT_EQ(mnw.eq_stereo_glasses, 1);

    // A file written before the switches existed still reads whole, and the
    // switches stay as they were.
    f.resize(f.size() - 12);
    {
        std::ofstream out(prf_gen_path, std::ios::binary);
        out.write((const char*)f.data(), (std::streamsize)f.size());
    }
    mnw.eq_motion_seat = mnw.eq_stereo_glasses = 0;
    // num_ships is 1 before the read, so reading 7 afterwards shows the record was read from the
    // shorter file, while the switches keep their 0.
    set.num_ships = 1;
    alert_log::count = 0;
    C_to_C(prf_gen_path, gen_path);
    ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_READ, gen_path));
    EXPECT_EQ(set.num_ships, 7);
    EXPECT_EQ(flt[1].is_enemy, 1);
    EXPECT_EQ(mnw.eq_motion_seat, 0);
    EXPECT_EQ(mnw.eq_stereo_glasses, 0);
}

// A file cut short used to reset the settings after the cut without a word:
// the log names the file, says it is short, and lists the settings that went
// back to their defaults. The older layout without the equipment switches
// is no cut file.
TEST_F(Prefs, ShortFileSaysWhichSettingsWentBackToTheirDefaults)
{
    fill_general();
    ASSERT_TRUE(handle_prefs(PRF_GENERAL, PRF_WRITE, gen_path));
    const auto good = slurp(prf_gen_path);
    const std::string log_path = path("Error.out");
    // Truncates Error.out through xer, runs one read of the given kind, closes the log and returns
    // what the read wrote there.
    auto log_after_read = [&](char* which, int prf) {
        xer.open(log_path, std::ios::out | std::ios::trunc);
        handle_prefs(prf, PRF_READ, which);
        xer.close();
        std::ifstream in(log_path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };

    // 4240 bytes ends seven bytes into the address slots, which start at 4233. The message
    // therefore names the network slots and every section after them.
    spit(prf_gen_path, good.data(), 4240);   // inside the slots' addresses
    C_to_C(prf_gen_path, gen_path);
    std::string log = log_after_read(gen_path, PRF_GENERAL);
    EXPECT_EQ(log, "Preferences file " + std::string(gen_path) +
                       " is short: it ends in its network slots settings. These settings went back to their "
                       "defaults: network slots, weather, planet constants, ships, region and combat setup, enemy "
                       "switches, equipment switches.\n");

    spit(prf_gen_path, good.data(), good.size());
    C_to_C(prf_gen_path, gen_path);
    EXPECT_EQ(log_after_read(gen_path, PRF_GENERAL), "") << "a whole file";
    // A file 12 bytes short is the older layout and logs nothing, while 5 bytes short ends inside
    // the switches and is reported.
    spit(prf_gen_path, good.data(), good.size() - 12);
    C_to_C(prf_gen_path, gen_path);
    EXPECT_EQ(log_after_read(gen_path, PRF_GENERAL), "") << "the layout before the equipment switches";
    spit(prf_gen_path, good.data(), good.size() - 5);
    C_to_C(prf_gen_path, gen_path);
    EXPECT_NE(log_after_read(gen_path, PRF_GENERAL).find("is short: it ends in its equipment switches settings"),
              std::string::npos);

    // A resolution file ending after the frame periods is the layout before the window fields and
    // logs nothing. One cut after the colour depth names the display mode and every setting after
    // it.
    spit(prf_res_path, std::string("I\n740 version\n  1280  1024    32     1     0     1    0.020000    0.020000\n"));
    C_to_C(prf_res_path, res_path);
    EXPECT_EQ(log_after_read(res_path, PRF_RESOLUTION), "") << "the layout before the window fields";
    spit(prf_res_path, std::string("I\n740 version\n  1280  1024    32"));
    C_to_C(prf_res_path, res_path);
    log = log_after_read(res_path, PRF_RESOLUTION);
    EXPECT_NE(log.find("is short: it ends in its display mode settings. These settings went back to their "
                       "defaults: display mode, language, key list, frame periods, full screen or window."),
              std::string::npos)
        << log;
}
