// io_places.cpp -- where the game reads its resources and where it keeps the player's files
#include "core/io_places.h"

#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "core/io_paths.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

char res_path[IO_PATH_LEN];
char user_path[IO_PATH_LEN];
char cfg_path[IO_PATH_LEN];
char shot_dir[IO_PATH_LEN];
char doc_path[IO_PATH_LEN];

namespace {

// Set to false by IO_init_paths and to true by IO_init_per_user_paths; every function below checks
// it and, when false, keeps the portable behaviour of using the path as given.
bool g_per_user = false;

// Folders that could not be made and were reported: one alert each per run.
std::vector<std::string> g_reported;

// Turns each directory character that is_a_dir_char accepts into '/', so stat, mkdir and the
// prefix tests below see the system spelling; a null pointer gives "".
std::string slashed(const char* in)
{
    std::string s = in ? in : "";
    for (char& c : s)
        if (is_a_dir_char(c)) c = '/';
    return s;
}

// Every folder global is IO_PATH_LEN long, so a longer path is cut to fit by C_to_C_n.
void put(char* dst, const std::string& s) { C_to_C_n(s.c_str(), dst, IO_PATH_LEN); }

// Any stat success counts, so a folder of that name also "exists".
bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(slashed(path.c_str()).c_str(), &st) == 0;
}

// The rest of `path` after `root` when it lies inside it (both compared in
// '/' form); false otherwise.
bool inside(const char* path, const char* root, std::string& rest)
{
    const std::string p = slashed(path), r = slashed(root);
    // The root must end in '/' and the path must be strictly longer, so the root itself is never
    // inside itself; callers that accept the root add a strcmp. Example: root ".../orbrix/" and
    // path ".../orbrix/spaceships/x.spa" give rest "spaceships/x.spa".
    if (r.empty() || r.back() != '/' || p.size() <= r.size() || p.compare(0, r.size(), r) != 0) return false;
    // The rest is cut from the original path, so it keeps the caller's separator spelling.
    rest = std::string(path + r.size());
    return true;
}

// `folder` must already end in '/' for the file name to land inside it.
bool holds_the_game(const std::string& folder) { return ::access((folder + "bitmaps/interface.png").c_str(), R_OK) == 0; }

// The folder in its shortest spelling ("/usr/games/../share/" becomes
// "/usr/share/"), with a trailing '/'; as given when it does not exist.
std::string canonical_folder(const std::string& folder)
{
    char buf[PATH_MAX];
    // realpath fails on a folder that does not exist, and on success it returns the path without a
    // trailing '/'.
    if (!::realpath(folder.c_str(), buf)) return folder;
    std::string s = buf;
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

} // namespace

bool IO_per_user() { return g_per_user; }

const char* IO_screenshot_folder() { return g_per_user ? shot_dir : app_path; }

void IO_folder_of(const char* path, char* out, int dim)
{
    if (!out || dim <= 0) return;
    C_to_C_n(path ? path : "", out, dim);
    // With no directory character, last stays -1 and the result is "". Example: "a:b:c.spa" keeps
    // "a:b:".
    int last = -1;
    for (int i = 0; out[i]; i++)
        if (is_a_dir_char(out[i])) last = i;
    out[last + 1] = 0;
}

void IO_init_paths()
{
    g_per_user = false;
    const std::string app = app_path;
    // In the portable layout user_path equals res_path, so the player's files and the stock files
    // are one folder; only movies go outside the resources, under "Output:".
    put(res_path, app + "Orbrix Resources:");
    put(user_path, res_path);
    put(cfg_path, app + "Orbrix Resources:Preferences:");
    put(shot_dir, app);
    put(doc_path, app);
    put(spa_dir, app + "Orbrix Resources:spaceships:");
    put(reg_dir, app + "Orbrix Resources:regions:");
    put(snd_dir, app + "Orbrix Resources:sounds:");
    put(bmp_dir, app + "Orbrix Resources:bitmaps:");
    put(mnu_dir, app + "Orbrix Resources:menus:");
    put(txt_dir, app + "Orbrix Resources:text:");
    put(mov_dir, app + "Output:movies:");
    put(rpl_dir, app + "Orbrix Resources:replays:");
    // The preference file paths are built from cfg_path after it was stored, so they inherit any
    // cut it took.
    put(prf_res_path, std::string(cfg_path) + "Orbrix Resolution.prf");
    put(prf_gen_path, std::string(cfg_path) + "Orbrix.prf");
    put(prf_gen2_path, std::string(cfg_path) + "Orbrix 2.prf");
    put(prf_level_path, std::string(cfg_path) + "Orbrix Difficulty.txt");
    put(prf_render_path, std::string(cfg_path) + "Orbrix Rendering.txt");
}

void IO_init_per_user_paths(const char* res, const char* data, const char* config, const char* docs)
{
    g_per_user = true;
    // The player's folders hang off `data`; sounds, bitmaps, menus and text are only ever read, so
    // they stay under the stock folder `r`.
    const std::string r = res, d = data, c = config;
    put(res_path, r);
    put(user_path, d);
    put(cfg_path, c);
    put(doc_path, docs);
    put(shot_dir, d + "screenshots/");
    // The dialogs browse the player's folders; the stock files are listed
    // beside the player's and found through them.
    put(spa_dir, d + "spaceships/");
    put(reg_dir, d + "regions/");
    put(mov_dir, d + "movies/");
    put(rpl_dir, d + "replays/");
    put(snd_dir, r + "sounds/");
    put(bmp_dir, r + "bitmaps/");
    put(mnu_dir, r + "menus/");
    put(txt_dir, r + "text/");
    put(prf_res_path, c + "Orbrix Resolution.prf");
    put(prf_gen_path, c + "Orbrix.prf");
    put(prf_gen2_path, c + "Orbrix 2.prf");
    put(prf_level_path, c + "Orbrix Difficulty.txt");
    put(prf_render_path, c + "Orbrix Rendering.txt");
}

void IO_xdg_folder(const char* var, const char* home_rel, char* out, int dim)
{
    if (!out || dim <= 0) return;
    // Cleared first so that every early return leaves "".
    out[0] = 0;
    // Only an absolute path counts; a relative one is to be ignored.
    const char* x = std::getenv(var);
    std::string base;
    if (x && x[0] == '/') {
        base = x;
    } else {
        const char* home = std::getenv("HOME");
        // A relative or missing HOME is passed over for the home folder in the password entry,
        // which must also be absolute.
        if (!(home && home[0] == '/')) {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw && pw->pw_dir && pw->pw_dir[0] == '/' ? pw->pw_dir : nullptr;
        }
        if (!home) return;
        base = std::string(home) + "/" + home_rel;
    }
    // Both branches start with '/', so base is never empty here.
    if (base.back() != '/') base += '/';
    C_to_C_n((base + "orbrix/").c_str(), out, dim);
}

bool IO_init_places(const char* exe_folder, char* looked, int dim)
{
    const std::string exe = exe_folder;
    const std::string beside = exe + IO_RESOURCE_FOLDER + "/";
    const std::string installed = canonical_folder(exe + IO_INSTALLED_RESOURCES);
    if (looked && dim > 0) looked[0] = 0;

    // app_path is set first because IO_init_paths builds every portable path from it.
    C_to_C_n(exe_folder, app_path, (int)sizeof app_path);
    IO_init_paths();
    // The portable layout needs the folder beside the executable to hold the game and be writable;
    // IO_init_paths has already filled every path for it.
    if (holds_the_game(beside) && ::access(beside.c_str(), W_OK) == 0) return true;

    // A readable but read-only folder beside the executable is preferred over the installed one.
    const bool from_beside = holds_the_game(beside);
    if (!from_beside && !holds_the_game(installed)) {
        if (looked && dim > 0) std::snprintf(looked, (size_t)dim, "%s and %s", beside.c_str(), installed.c_str());
        return false;
    }
    char data[IO_PATH_LEN], config[IO_PATH_LEN];
    IO_xdg_folder("XDG_DATA_HOME", ".local/share/", data, IO_PATH_LEN);
    IO_xdg_folder("XDG_CONFIG_HOME", ".config/", config, IO_PATH_LEN);
    if (!data[0] || !config[0]) {
        // No home at all: a private folder that at least works for this run.
        const std::string tmp = "/tmp/orbrix-" + std::to_string((long)::getuid()) + "/";
        if (!data[0]) C_to_C_n((tmp + "data/").c_str(), data, IO_PATH_LEN);
        if (!config[0]) C_to_C_n((tmp + "config/").c_str(), config, IO_PATH_LEN);
    }
    const std::string res = from_beside ? beside : installed;
    // Docs sit beside the executable when the resources do, else under the installed documentation
    // folder.
    const std::string docs = from_beside ? exe : canonical_folder(installed + IO_INSTALLED_DOCS);
    IO_init_per_user_paths(res.c_str(), data, config, docs.c_str());
    return true;
}

void IO_prefer_players_copy(const char* path, char* out, int dim)
{
    if (!out || dim <= 0) return;
    // The unchanged path is the answer whenever the checks below fail.
    C_to_C_n(path ? path : "", out, dim);
    if (!g_per_user || !path) return;
    std::string rest;
    // A path under either root gives the same rest, so a name stored from either place finds the
    // player's file first.
    if (!inside(path, user_path, rest) && !inside(path, res_path, rest)) return;
    const std::string mine = std::string(user_path) + rest, stock = std::string(res_path) + rest;
    // When neither file exists, out keeps the path as given.
    if (exists(mine)) C_to_C_n(mine.c_str(), out, dim);
    else if (exists(stock)) C_to_C_n(stock.c_str(), out, dim);
}

bool IO_players_copy(char* path, int dim)
{
    std::string rest;
    // Only stock paths move; a path already in the player's folder answers false.
    if (!g_per_user || !path || !inside(path, res_path, rest)) return false;
    C_to_C_n((std::string(user_path) + rest).c_str(), path, dim);
    return true;
}

void IO_players_files_line(char* out, int dim)
{
    if (!out || dim <= 0) return;
    out[0] = 0;
    if (g_per_user)
        std::snprintf(out, (size_t)dim, "Your ships, screenshots and movies are in %s, your settings in %s.", user_path,
                      cfg_path);
}

const char* IO_browse_root(const char* folder)
{
    std::string rest;
    // The player's root itself also counts, which inside() alone excludes.
    return g_per_user && folder && (inside(folder, user_path, rest) || !std::strcmp(folder, user_path)) ? user_path
                                                                                                      : app_path;
}

bool IO_stock_folder(const char* folder, char* out, int dim)
{
    std::string rest;
    // Example: user_path + "spaceships/" gives res_path + "spaceships/"; user_path itself gives
    // res_path.
    if (!g_per_user || !folder || !(inside(folder, user_path, rest) || !std::strcmp(folder, user_path))) return false;
    C_to_C_n((std::string(res_path) + rest).c_str(), out, dim);
    return true;
}

bool IO_make_players_folder(const char* folder)
{
    if (!g_per_user || !folder) return true;
    std::string rest;
    // Only folders under the player's data root or the config root are made; any other folder
    // answers true untouched.
    const char* root = inside(folder, user_path, rest) || !std::strcmp(folder, user_path) ? user_path
                       : inside(folder, cfg_path, rest) || !std::strcmp(folder, cfg_path) ? cfg_path
                                                                                          : nullptr;
    if (!root) return true;
    std::string dir = slashed(folder);
    // The trailing '/' makes the loop below also reach the last folder of the path.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    int err = 0;
    // Each prefix ending before a '/' is made with mode 0700 when stat fails, starting at 1 so the
    // leading '/' gives no empty prefix; EEXIST is allowed for a folder made in between.
    for (size_t at = 1; at < dir.size() && !err; at++) {
        if (dir[at] != '/') continue;
        const std::string part = dir.substr(0, at);
        struct stat st;
        if (::stat(part.c_str(), &st) != 0 && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) err = errno;
    }
    struct stat st;
    // The whole path must end up a folder the game can write into.
    if (!err && (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) err = ENOTDIR;
    if (!err && ::access(dir.c_str(), W_OK) != 0) err = errno;
    if (!err) return true;
    // Each failing folder is alerted only once per run; later calls still answer false.
    for (const std::string& r : g_reported)
        if (r == dir) return false;
    g_reported.push_back(dir);
    char why[IO_PATH_LEN];
    std::snprintf(why, sizeof why, "The system says: %s.", std::strerror(err));
    __MACIBM_alert(0, "I cannot make the folder for your own files!", dir.c_str(), why,
                   "The game flies on, but what you save there is not kept; the game's own files are not touched.",
                   ALERT_WARNING, "IO_UTILS", __LINE__);
    return false;
}
