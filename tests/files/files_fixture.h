// files_fixture.h -- a scratch folder per test and alert hooks that record instead of ending the run
#pragma once

#include "core/hl_types.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "core/io_utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Thrown by alert_log::fatal, so a test can catch a fatal alert as an exception and read its first
// line instead of the run ending.
struct fatal_alert {
    std::string line1;
};

struct alert_log {
    // These static fields are shared by every test; SetUp resets count and last_type but not the
    // last_l strings, so a test that reads those must raise an alert of its own first.
    static inline int count = 0;
    static inline int last_type = 0;
    static inline std::string last_l1, last_l2, last_l3, last_l4;
    // Copies each line into a std::string so the text outlives the caller's buffers; the first
    // argument is ignored.
    static void display(int, const char* l1, const char* l2, const char* l3, const char* l4, int type)
    {
        count++;
        last_type = type;
        last_l1 = l1;
        last_l2 = l2;
        last_l3 = l3;
        last_l4 = l4;
    }
    // The throw means the code under test never returns from a fatal alert; only the first line is
    // kept.
    static void fatal(const char* l1, const char*, int) { throw fatal_alert{l1}; }
};

inline std::string source_dir()
{
    // The environment variable wins over the compile-time ORBRIX_SOURCE_DIR; with neither set,
    // paths resolve against the current directory.
    const char* e = std::getenv("ORBRIX_SOURCE_DIR");
#ifdef ORBRIX_SOURCE_DIR
    if (!e) e = ORBRIX_SOURCE_DIR;
#endif
    return e ? e : ".";
}

inline std::string shipped(const char* rel) { return source_dir() + "/Orbrix Resources/" + rel; }

inline std::vector<unsigned char> slurp(const std::string& p)
{
    std::ifstream f(p, std::ios::binary);
    // A file that cannot be opened yields an empty vector, because the stream iterator starts at
    // end-of-stream.
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline void spit(const std::string& p, const void* data, size_t n)
{
    // Truncation makes shorter content fully replace a longer file written earlier under the same
    // name.
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write((const char*)data, (std::streamsize)n);
}
inline void spit(const std::string& p, const std::string& s) { spit(p, s.data(), s.size()); }

// Each test gets its own folder laid out like the game's: app_path points at
// it and the resource folders below it exist.
class FilesTest : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps parallel runs of the same test from sharing a folder.
        dir = std::filesystem::temp_directory_path() /
              (std::string("orbrix_files_") + info->test_suite_name() + "_" + info->name() + "_" +
               std::to_string(::getpid()));
        // Clears anything left by an earlier run that had the same name.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Orbrix Resources" / "spaceships");
        std::filesystem::create_directories(dir / "Orbrix Resources" / "regions");
        std::filesystem::create_directories(dir / "Orbrix Resources" / "Preferences");
        std::string ap = dir.string() + "/";
        // The trailing slash lets names be joined straight onto app_path, and IO_init_paths is
        // called only after app_path holds the new folder.
        std::strncpy(app_path, ap.c_str(), 499);
        IO_init_paths();
        hooks.alert_display = alert_log::display;
        hooks.alert_fatal = alert_log::fatal;
        alert_log::count = 0;
        alert_log::last_type = 0;
        mnw.top_win = 0;
        // SetUp and TearDown both reset this with -1, so a test that sets a write-failure count
        // cannot pass it on to the next test.
        IO_set_write_fail_after(-1);
    }
    void TearDown() override
    {
        IO_set_write_fail_after(-1);
        // The input is closed and the output aborted before the folder is deleted, so nothing in
        // it is still open.
        inf_close();
        ouf_abort();
        std::error_code ec;
        // Owner permissions are restored first, so a test that took them away does not stop
        // remove_all; the error_code overloads keep cleanup from throwing.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir, ec);
    }
    std::string path(const std::string& rel) const { return (dir / rel).string(); }
    std::string spaf(const std::string& name) const { return (dir / "Orbrix Resources" / "spaceships" / name).string(); }
    std::string regf(const std::string& name) const { return (dir / "Orbrix Resources" / "regions" / name).string(); }
};

inline void set_path(char* dst, const std::string& s) { C_to_C_n(s.c_str(), dst, 500); }
