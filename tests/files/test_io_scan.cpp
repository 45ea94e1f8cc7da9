// The file layer: paths and kinds, headers, scanners, mapped files, folder listing, string helpers.
#include "files_fixture.h"

namespace {

class IoScan : public FilesTest {
protected:
    // The last inf_open argument is 0, so a bad header makes open_text return false without an
    // alert.
    bool open_text(const std::string& content, int ftype = FTYPE_ANY, int version = 0)
    {
        spit(path("t.txt"), content);
        char p[500];
        set_path(p, path("t.txt"));
        return inf_open(p, ftype, version, 0);
    }
};

TEST(IoStrings, PathsKindsAndExtensions)
{
    char p[500] = "/home/pilot/Orbrix:Orbrix Resources:spaceships:x.spa";
    // Colons, backslashes and slashes all become slashes, whichever mix is in the string.
    set_dir_chars(p);
    EXPECT_STREQ(p, "/home/pilot/Orbrix/Orbrix Resources/spaceships/x.spa");
    char q[500] = "a\\b:c/d";
    set_dir_chars(q);
    EXPECT_STREQ(q, "a/b/c/d");

    const struct {
        const char* in;
        int kind;
        const char* out;
    } ext[] = {
        {"ship.txt", FTYPE_SPA, "ship.SPA"}, {"ship", FTYPE_SPA, "ship.SPA"},   {"my.ship", FTYPE_SPA, "my.ship.SPA"},
        {"a.b.c", FTYPE_REG, "a.REG"},   {"x.spa", FTYPE_REG, "x.REG"},     {"note", FTYPE_ANY, "note"},
        // The kind's own extension with a stray letter or two is that extension.
        {"bigfight.orri", FTYPE_REPLAY, "bigfight.orr"}, {"fight.ORRR", FTYPE_REPLAY, "fight.orr"},
        {"ship.spaa", FTYPE_SPA, "ship.SPA"},            {"fight.orr2", FTYPE_REPLAY, "fight.orr2.orr"},
        {"fight.orrigin", FTYPE_REPLAY, "fight.orrigin.orr"},
    };
    // A digit or a longer tail after the kind's extension is not taken for it, so the extension is
    // appended after it; the SPA and REG kinds use upper case, and the replay kind lower case.
    for (const auto& c : ext) {
        char s[500];
        C_to_C(c.in, s);
        set_ext(s, c.kind);
        EXPECT_STREQ(s, c.out) << c.in;
    }
    char longname[500];
    std::memset(longname, 'n', 499);
    longname[499] = 0;
    // A 499-character name has no room for an extension, so set_ext leaves the length unchanged
    // rather than overrunning the buffer.
    set_ext(longname, FTYPE_SPA);
    EXPECT_EQ(std::strlen(longname), 499u);

    const struct {
        const char* name;
        int kind;
    } kinds[] = {{"Ship.SPA", FTYPE_SPA}, {"ship.spa", FTYPE_SPA}, {"x.Reg", FTYPE_REG}, {"a.PNG", FTYPE_BMP},
                 {"a.bmp", FTYPE_BMP},    {"spa", 0},               {"readme.txt", 0}};
    // Matching ignores case, PNG and bmp both give FTYPE_BMP, and a name with no dot or an unknown
    // extension gives 0.
    for (const auto& k : kinds) EXPECT_EQ(ftype_of_name(k.name), k.kind) << k.name;
    EXPECT_TRUE(ftype_is_bin(FTYPE_SPA));
    EXPECT_TRUE(ftype_is_bin(FTYPE_PRF));
    EXPECT_FALSE(ftype_is_bin(FTYPE_REG));
    EXPECT_FALSE(ftype_is_bin(FTYPE_ANY));
}

TEST(IoStrings, StringHelpers)
{
    char s[500];
    C_plus_C("abc", "def", s);
    EXPECT_STREQ(s, "abcdef");
    C_plus_C(s, "!", s);   // the destination may be an input
    EXPECT_STREQ(s, "abcdef!");
    app_C(s, "?");
    EXPECT_STREQ(s, "abcdef!?");
    unsigned char pstr[256];
    // The result is length-prefixed: the first byte counts the five characters, which follow with
    // no terminator.
    C_to_P("hello", pstr);
    EXPECT_EQ(pstr[0], 5);
    EXPECT_EQ(std::memcmp(pstr + 1, "hello", 5), 0);
    char big[600];
    std::memset(big, 'x', 599);
    big[599] = 0;
    // checklen cuts the string to 499 characters, the longest a 500-byte path can hold.
    checklen(big);
    EXPECT_EQ(std::strlen(big), 499u);

    // Case is ignored but length is not; the _len form compares only the first n characters.
    EXPECT_EQ(lo_case_strcmp("HoOp", "hoop"), 0);
    EXPECT_NE(lo_case_strcmp("hoops", "hoop"), 0);
    EXPECT_EQ(lo_case_strcmp_len("ENDING", "end", 3), 0);
    EXPECT_EQ(xchr_to_lower('Q'), 'q');
    EXPECT_EQ(xchr_to_upper('q'), 'Q');
    // A byte outside ASCII passes through both case converters unchanged.
    EXPECT_EQ(xchr_to_upper('\xe9'), '\xe9');

    const struct {
        const char* in;
        int out;
    } ints[] = {{"0", 0}, {"740", 740}, {"-5", -1}, {"12a", -1}, {"", -1}, {"99999999999", -1}};
    // -1 means "not a plain non-negative decimal that fits", covering a minus sign, trailing
    // letters, an empty string and overflow alike.
    for (const auto& c : ints) EXPECT_EQ(str_to_int(c.in), c.out) << c.in;
    const struct {
        int v, len;
        const char* out;
    } strs[] = {{7, 3, "007"}, {-42, 0, "-42"}, {-2147483647 - 1, 0, "-2147483648"}, {5, 40, "0000000005"}};
    // The width pads with leading zeros, for example 7 at width 3 gives "007"; width 0 adds none,
    // and width 40 gives only ten characters.
    for (const auto& c : strs) {
        int_to_str(c.v, s, c.len);
        EXPECT_STREQ(s, c.out);
    }
}

// A long install path joined with a long name used to fill up to 999 bytes
// of a 500-byte string; the bytes after the destination must stay untouched.
TEST(IoStrings, JoinsAndNumbersStayInsideTheirDestination)
{
    // after directly follows s, so any write past s's 500 bytes would change the 0x5A filler.
    struct guarded {
        char s[500];
        char after[64];
    } g;
    std::memset(g.after, 0x5A, sizeof g.after);
    const std::string a(450, 'a'), b(450, 'b');
    // 450 plus 450 characters is more than 499, so the result keeps all the a's and 49 b's, then
    // the terminator.
    C_plus_C(a.c_str(), b.c_str(), g.s);
    EXPECT_EQ(std::strlen(g.s), 499u);
    EXPECT_EQ(g.s[449], 'a');
    EXPECT_EQ(g.s[450], 'b');
    for (char c : g.after) ASSERT_EQ(c, 0x5A);

    struct small {
        char s[8];
        char after[64];
    } f;
    std::memset(f.after, 0x5A, sizeof f.after);
    // The last argument bounds the output: the expected seven characters plus the terminator fill
    // the 8-byte buffer exactly, and after stays intact.
    flt_to_str(-3.0e38f, f.s, 9, (int)sizeof f.s);
    EXPECT_STREQ(f.s, "-300000");
    for (char c : f.after) ASSERT_EQ(c, 0x5A);
    char ok[64];
    flt_to_str(2.5f, ok, 2, (int)sizeof ok);
    EXPECT_STREQ(ok, "2.50");
}

TEST_F(IoScan, TextHeadersWithEitherLineEndReadTheSame)
{
    // The same header and body are read with each line ending, and the version in the second line
    // must match the 740 asked for.
    for (const std::string nl : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(nl == "\n" ? "LF" : nl == "\r" ? "CR" : "CRLF");
        ASSERT_TRUE(open_text("I" + nl + "740 version" + nl + "  12 3.5 rest of line" + nl + "second, line" + nl +
                                  "word",
                              FTYPE_ANY, 740));
        EXPECT_EQ(int_scan("t"), 12);
        EXPECT_FLOAT_EQ(flt_scan("t"), 3.5f);
        char s[500];
        // Mode 0 takes the rest of the line, while mode 1 stops at the comma, leaving "line" for
        // str_scan_to_EOL.
        str_scan(s, 500, 0);
        EXPECT_STREQ(s, "rest of line");
        str_scan(s, 500, 1);
        EXPECT_STREQ(s, "second");
        str_scan_to_EOL(s, 500);
        EXPECT_STREQ(s, "line");
        EXPECT_FALSE(wrd_scan(s, 500, 0));   // the last word ends the file
        EXPECT_STREQ(s, "word");
    }
    // A different version, an unknown first line and a version that is not a number all fail; a
    // header with no version line opens when version 0 is asked for, and FTYPE_RAW_TEXT needs no
    // header at all.
    EXPECT_FALSE(open_text("I\n739 version\n", FTYPE_ANY, 740));
    EXPECT_FALSE(open_text("Z\n740 version\n", FTYPE_ANY, 740));
    EXPECT_FALSE(open_text("I\nseven version\n", FTYPE_ANY, 740));
    EXPECT_TRUE(open_text("A\n", FTYPE_ANY, 0));
    EXPECT_TRUE(open_text("no header at all", FTYPE_RAW_TEXT, 0));
    char s[500];
    wrd_scan(s, 500, 0);
    EXPECT_STREQ(s, "no");
    EXPECT_EQ(alert_log::count, 0);
}

TEST_F(IoScan, WrongVersionWithTheAlertIsFatal)
{
    spit(path("t.txt"), std::string("I\n1 version\n"));
    char p[500];
    set_path(p, path("t.txt"));
    try {
        // With the last argument set to 1, a version mismatch raises a fatal alert whose second
        // line is the file's path.
        inf_open(p, FTYPE_ANY, 740, 1);
        ADD_FAILURE() << "no fatal alert";
    } catch (const fatal_alert& f) {
        EXPECT_EQ(f.line1, "The following file is the wrong version for this version of Corvane:");
        EXPECT_EQ(alert_log::last_l2, path("t.txt"));
    }
}

TEST_F(IoScan, WordScannerKeepsTheLastCharacterOfALongWord)
{
    ASSERT_TRUE(open_text("I\n  abcdefghij,xy\tz", FTYPE_ANY, 0));
    char s[6];
    // With 6 bytes a longer word keeps its first four characters and its last, so "abcdefghij"
    // gives "abcdj", and the comma then ends it, leaving "xy" for the next call.
    EXPECT_TRUE(wrd_scan(s, 6, 0));
    EXPECT_STREQ(s, "abcdj");
    EXPECT_TRUE(wrd_scan(s, 6, 0));
    EXPECT_STREQ(s, "xy");
    ASSERT_TRUE(open_text("I\nab cd,ef gh", FTYPE_ANY, 0));
    // Mode 1 fills all five characters across spaces and commas, so "ab cd,ef" gives "abcde".
    EXPECT_TRUE(wrd_scan(s, 6, 1));   // forced length: separators skipped inside
    EXPECT_STREQ(s, "abcde");
    char tiny[1];
    // A 1-byte buffer can hold only the terminator, yet a word is still found.
    EXPECT_TRUE(wrd_scan(tiny, 1, 0));
    EXPECT_STREQ(tiny, "");
}

TEST_F(IoScan, ScanningFailuresAreFatalExceptForPreferences)
{
    ASSERT_TRUE(open_text("I\n12 twelve", FTYPE_ANY, 0));
    // With the caller named "prefs", a failed scan returns 0 and closes the stream without raising
    // an alert.
    EXPECT_EQ(int_scan("prefs"), 12);
    EXPECT_EQ(int_scan("prefs"), 0);
    EXPECT_FALSE(inf_good());
    EXPECT_FALSE(inf[inf_use].is_open());
    EXPECT_EQ(alert_log::count, 0);

    const char* const bad[] = {"twelve", "1.5", "99999999999", "", "3,"};
    for (const char* b : bad) {
        ASSERT_TRUE(open_text(std::string("I\n") + b, FTYPE_ANY, 0));
        try {
            int_scan("menus.txt");
            // "3," reads 3 first, so only the second scan hits the failure.
            if (*b == '3') int_scan("menus.txt");
            ADD_FAILURE() << "no fatal alert for '" << b << "'";
        } catch (const fatal_alert& f) {
            EXPECT_EQ(f.line1, "File-scanning error!");
            EXPECT_EQ(alert_log::last_l4, "menus.txt");
        }
    }
}

TEST_F(IoScan, BinaryFilesOfTheOtherByteOrderAreReversed)
{
    const unsigned char big[] = {'a', 0, 0, 2, 0xE4, 0x12, 0x34, 0x56, 0x78, 0x3F, 0x80, 0, 0};
    spit(path("b.bin"), big, sizeof(big));
    char p[500];
    set_path(p, path("b.bin"));
    // This header sets rev_inf_bin, and the test expects 0x12345678 back from the bytes written in
    // that order.
    ASSERT_TRUE(inf_open(p, FTYPE_PRF, 740, 0));
    EXPECT_EQ(rev_inf_bin, 1);
    EXPECT_EQ(int_scan("b"), 0x12345678);
    EXPECT_FLOAT_EQ(flt_scan("b"), 1.0f);
    char s[500] = "untouched";
    // Text scanners give an empty string on a binary stream rather than leaving the buffer as it
    // was.
    str_scan(s, 500, 0);   // text-only scanner: nothing on a binary stream
    EXPECT_STREQ(s, "");

    const unsigned char little[] = {'i', 0xE4, 2, 0, 0};
    spit(path("b.bin"), little, sizeof(little));
    set_path(p, path("b.bin"));
    // This header leaves bytes in order, and cutting the file to three bytes leaves the version
    // incomplete, so the open fails quietly.
    ASSERT_TRUE(inf_open(p, FTYPE_PRF, 740, 0));
    EXPECT_EQ(rev_inf_bin, 0);
    spit(path("b.bin"), little, 3);   // the version cut short
    set_path(p, path("b.bin"));
    EXPECT_FALSE(inf_open(p, FTYPE_PRF, 740, 0));
    EXPECT_EQ(alert_log::count, 0);
}

TEST_F(IoScan, MappedFilesAndTheirHeaders)
{
    spit(path("m.txt"), std::string("I\r\n740 version\r\nalpha beta\r\nlast line"));
    // A missing file and an empty one are both not ok, and the missing one reports size 0.
    XMappedFile none(path("missing").c_str());
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(none.size(), 0u);
    spit(path("empty"), std::string());
    EXPECT_FALSE(XMappedFile(path("empty").c_str()).ok());

    unsigned char* start = nullptr;
    XMappedFile m(path("m.txt").c_str(), &start);
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(start, m.begin());
    int c = 0, c_max = 0;
    // The check reads the header, sets c to where the body starts and c_max to the end; a failed
    // check does not stop a later one started again from begin().
    ASSERT_TRUE(MAP_check_file(FTYPE_ANY, &m, m.begin(), &c, &c_max, "740"));
    EXPECT_FALSE(MAP_check_file(FTYPE_ANY, &m, m.begin(), &c, &c_max, "741"));
    ASSERT_TRUE(MAP_check_file(FTYPE_ANY, &m, m.begin(), &c, &c_max, "740"));
    char w[500];
    TXT_MAP_str_scan_space(m.begin(), &c, c_max, w, 500);
    EXPECT_STREQ(w, "alpha");
    TXT_MAP_str_scan_eoln(m.begin(), &c, c_max, w, 500);
    EXPECT_STREQ(w, "beta");
    // A 5-byte buffer keeps "last", but c still moves to c_max, so the rest of the line is used
    // up.
    TXT_MAP_str_scan_eoln(m.begin(), &c, c_max, w, 5);
    EXPECT_STREQ(w, "last");
    EXPECT_EQ(c, c_max);
    // Past the end the binary scanner returns 0 and leaves c where it was.
    EXPECT_EQ(BIN_MAP_chr_scan(m.begin(), &c, c_max), 0);   // past the end: nothing
    EXPECT_EQ(c, c_max);
    // A BMP check passes here, even on a text file with an unrelated version string.
    EXPECT_TRUE(MAP_check_file(FTYPE_BMP, &m, m.begin(), &c, &c_max, "NOT TESSARIN"));

    const unsigned char big[] = {'a', 0, 0, 0, 2, 9};
    spit(path("m.bin"), big, sizeof(big));
    // retry reopens the same object on another file, and the check then finds this header
    // byte-reversed with the body starting at byte 5.
    ASSERT_TRUE(m.retry(path("m.bin").c_str()));
    EXPECT_EQ(m.size(), sizeof(big));
    EXPECT_TRUE(MAP_check_file(FTYPE_SPA, &m, m.begin(), &c, &c_max, "2"));
    EXPECT_EQ(rev_inf_bin, 1);
    EXPECT_EQ(c, 5);
    spit(path("m.bin"), big, 3);
    ASSERT_TRUE(m.retry(path("m.bin").c_str()));
    EXPECT_FALSE(MAP_check_file(FTYPE_SPA, &m, m.begin(), &c, &c_max, "2"));
}

TEST_F(IoScan, FolderListingForTheDialog)
{
    const std::string d = path("Orbrix Resources/spaceships/");
    for (const char* f : {"b.spa", "A.SPA", "c.Spa", "notes.txt", ".hidden.spa", "r.reg"}) spit(d + f, "x");
    std::filesystem::create_directories(d + "Fleet");
    set_path(wrk_path, std::string(app_path) + "Orbrix Resources:spaceships:");
    // The three .spa files match in any case, and Fleet is listed with them; the dot file and
    // other kinds are left out. Sorting ignores case, folders are mixed in with files, and a
    // folder's path ends in a slash.
    ASSERT_EQ(opensave_getitems(FTYPE_SPA), 4);
    EXPECT_STREQ(g_file[0], "A.SPA");
    EXPECT_STREQ(g_file[1], "Fleet");
    EXPECT_EQ(g_file_type[1], FTYPE_FOLDER);
    EXPECT_EQ(std::string(g_path[1]), d + "Fleet/");
    EXPECT_STREQ(g_file[2], "b.spa");
    EXPECT_STREQ(g_file[3], "c.Spa");
    EXPECT_EQ(g_file_type[3], FTYPE_SPA);
    // Any kind lists the five visible files plus Fleet, and REG lists r.reg plus Fleet.
    EXPECT_EQ(opensave_getitems(FTYPE_ANY), 6);
    EXPECT_EQ(opensave_getitems(FTYPE_REG), 2);

    char names[10][IO_LIST_NAME_LEN];
    std::filesystem::create_directories(d + "Archive");
    // Both subfolders are counted, with Archive sorted first.
    EXPECT_EQ(IO_list_subfolders(wrk_path, names, 10), 2);
    EXPECT_STREQ(names[0], "Archive");

    for (int i = 0; i < 1010; i++) spit(d + "s" + std::to_string(i) + ".spa", "x");
    // The 1010 extra files push the listing past its cap, so the count stops at IO_LIST_MAX.
    EXPECT_EQ(opensave_getitems(FTYPE_SPA), IO_LIST_MAX);
    spit(d + std::string(80, 'L') + ".spa", "x");
    set_path(wrk_path, path("nowhere/"));
    // A folder that does not exist lists nothing.
    EXPECT_EQ(opensave_getitems(FTYPE_SPA), 0);
}

} // namespace
