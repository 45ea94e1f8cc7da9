// fuzz_common.h -- shared set-up of the file-reader fuzz targets: a scratch game folder, alerts that throw
#pragma once

#include "core/hl_types.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "core/io_utils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

struct fuzz_fatal {};

inline void fuzz_quiet_display(int, const char*, const char*, const char*, const char*, int) {}
inline void fuzz_throw_fatal(const char*, const char*, int) { throw fuzz_fatal{}; }

// Lays out <tmp>/orbrix-fuzz-<pid>/ like the game's folder once per process
// and answers the folder (with its trailing '/').
inline const std::string& fuzz_setup()
{
    static std::string dir;
    if (!dir.empty()) return dir;
    const char* t = std::getenv("TMPDIR");
    dir = std::string(t && *t ? t : "/tmp") + "/orbrix-fuzz-" + std::to_string(::getpid()) + "/";
    ::mkdir(dir.c_str(), 0755);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    });
    ::mkdir((dir + "Orbrix Resources").c_str(), 0755);
    ::mkdir((dir + "Orbrix Resources/spaceships").c_str(), 0755);
    ::mkdir((dir + "Orbrix Resources/regions").c_str(), 0755);
    ::mkdir((dir + "Orbrix Resources/Preferences").c_str(), 0755);
    C_to_C_n(dir.c_str(), app_path, 500);
    IO_init_paths();
    xer.open("/dev/null");   // alerts are logged; keep the log out of the way
    hooks.alert_display = fuzz_quiet_display;
    hooks.alert_fatal = fuzz_throw_fatal;
    mnw.top_win = 0;
    return dir;
}

inline std::string fuzz_write(const std::string& rel, const uint8_t* data, size_t size)
{
    const std::string p = fuzz_setup() + rel;
    FILE* f = std::fopen(p.c_str(), "wb");
    if (f) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return p;
}
