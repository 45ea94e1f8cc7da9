// hl_alert_core.cpp -- logging and routing of alerts; no drawing here
#include "core/hl_alert.h"

#include "core/hl_mnw.h"
#include "core/hl_thread.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include <sys/stat.h>

std::ofstream xer;
std::ofstream dat;

namespace {
char about_readme[500] = "See README.md beside the game for controls, ship files and regions.";
}

const char* const GAME_VERSION = ORBRIX_VERSION;

const char* about_lines[3] = {
    "Orbrix " ORBRIX_VERSION " -- spaceship design and space combat.",
    "Written by the Orbrix developers. Bug reports and ideas are welcome.",
    about_readme,
};

void MACIBM_set_about_readme(const char* folder)
{
    std::string f = folder ? folder : "";
    for (char& c : f)
        if (c == ':' || c == '\\') c = '/';
    std::snprintf(about_readme, sizeof about_readme, "See README.md in %s for controls, ship files and regions.",
                  f.c_str());
}

namespace {

void copy_line(char* dst, const char* src)
{
    if (!src) src = "";
    std::strncpy(dst, src, 499);
    dst[499] = 0;
}

// With no window to show it in, the message goes to stderr so that a player
// starting from a terminal still learns why the game stopped.
void default_display(int, const char* l1, const char* l2, const char* l3, const char* l4, int)
{
    std::fprintf(stderr, "Orbrix: %s\n%s%s%s%s%s%s", l1, *l2 ? "  " : "", l2, *l2 ? "\n" : "", *l3 ? "  " : "", l3,
                 *l3 ? "\n" : "");
    if (*l4) std::fprintf(stderr, "  %s\n", l4);
}

// A fatal alert must end the program, but with an exit status rather than a
// signal: nothing is corrupt, the game simply cannot go on.
void default_fatal(const char*, const char*, int)
{
    g_done = 1;
    MACIBM_close_logs();
    std::fflush(nullptr);
    std::_Exit(1);
}

bool open_logs_in(const std::string& dir)
{
    dat.open(dir + "Data.out", std::ios::out | std::ios::trunc);
    xer.open(dir + "Error.out", std::ios::out | std::ios::trunc);
    return dat.is_open() && xer.is_open();
}

bool make_folders(const std::string& dir)
{
    for (size_t at = 1; at <= dir.size(); at++) {
        if (at < dir.size() && dir[at] != '/') continue;
        const std::string part = dir.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

} // namespace

void MACIBM_open_logs()
{
    MACIBM_close_logs();
    if (open_logs_in("")) return;
    // A start folder the player may not write to (a shared install, a
    // read-only medium) must not cost the logs: they go to the per-user
    // state folder, and the terminal says where.
    MACIBM_close_logs();
    const std::string dir = MACIBM_state_folder();
    if (!dir.empty() && make_folders(dir) && open_logs_in(dir)) {
        std::fprintf(stderr, "Orbrix: cannot write the logs in the start folder; Error.out and Data.out are in %s\n",
                     dir.c_str());
        return;
    }
    MACIBM_close_logs();
    std::fprintf(stderr, "Orbrix: cannot write Error.out or Data.out in the start folder%s%s; running without logs\n",
                 dir.empty() ? "" : " or in ", dir.c_str());
}

std::string MACIBM_state_folder()
{
    // Only an absolute XDG_STATE_HOME counts; a relative one is to be ignored.
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/orbrix/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/orbrix/";
    return "";
}

void MACIBM_close_logs()
{
    if (xer.is_open()) xer.close();
    if (dat.is_open()) dat.close();
}

void __MACIBM_alert(int close_to, const char* C_string1, const char* C_string2, const char* C_string3,
                    const char* C_string4, int type, const char* file, int line)
{
    if (THREAD_IsInited() && !THREAD_IsMainThread())
        throw XException(C_string1, C_string2, C_string3, C_string4, file, line);

    // Another alert on top cannot show this one, but the log must still
    // have it: a failure nobody can see afterwards is lost for good.
    const bool shown_elsewhere = mnw.top_win == WIN_ALERT;

    char l1[500], l2[500], l3[500], l4[500];
    copy_line(l1, C_string1);
    copy_line(l2, C_string2);
    copy_line(l3, C_string3);
    copy_line(l4, C_string4);
    if (type == ALERT_ABOUT) {
        copy_line(l1, about_lines[0]);
        copy_line(l2, about_lines[1]);
        copy_line(l3, about_lines[2]);
    }

    std::ostream& log = xer.is_open() ? static_cast<std::ostream&>(xer) : std::cerr;
    if (type == ALERT_FATAL) log << "file: " << (file ? file : "") << ", line: " << line << "\n";
    log << l1 << "\n" << l2 << "\n" << l3 << "\n" << l4 << "\n";
    log.flush();
    if (shown_elsewhere) return;

    (hooks.alert_display ? hooks.alert_display : default_display)(close_to, l1, l2, l3, l4, type);

    if (type == ALERT_FATAL) (hooks.alert_fatal ? hooks.alert_fatal : default_fatal)(l1, file, line);
}
