// io_paths.cpp -- stored paths relative to the game folder, re-basing moved installs, and why a file cannot be read
#include "core/io_paths.h"

#include "core/hl_mnw.h"
#include "core/io_places.h"
#include "core/io_utils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Both spellings reduced to '/' so that "a:b/c" and "a/b:c" compare equal.
void slashed(const char* in, char* out, int dim)
{
    int i = 0;
    for (; in[i] && i < dim - 1; i++) out[i] = is_a_dir_char(in[i]) ? '/' : in[i];
    out[i] = 0;
}

bool exists(const char* path)
{
    char host[IO_PATH_LEN];
    IO_host_path(path, host, IO_PATH_LEN);
    struct stat st;
    return ::stat(host, &st) == 0;
}

const char* kind_name(int ftype)
{
    switch (ftype) {
    case FTYPE_SPA: return "ship";
    case FTYPE_REG: return "region";
    case FTYPE_PRF: return "preferences";
    default: return "data";
    }
}

} // namespace

bool IO_path_is_absolute(const char* path) { return path && is_a_dir_char(path[0]); }

void IO_host_path(const char* path, char* out, int dim)
{
    if (!out || dim <= 0) return;
    slashed(path ? path : "", out, dim);
}

void IO_resolve_path(const char* stored, char* out, int dim)
{
    if (!out || dim <= 0) return;
    if (!stored) stored = "";
    if (!stored[0]) {
        out[0] = 0;
        return;
    }
    char full[IO_PATH_LEN];
    const size_t rn = std::strlen(IO_RESOURCE_FOLDER);
    if (IO_path_is_absolute(stored)) {
        C_to_C_n(stored, full, IO_PATH_LEN);
    } else if (IO_per_user() && !std::strncmp(stored, IO_RESOURCE_FOLDER, rn) && is_a_dir_char(stored[rn])) {
        // A name in the game's folders: the player's copy, else the stock file.
        if (std::snprintf(full, sizeof full, "%s%s", user_path, stored + rn + 1) >= (int)sizeof full)
            full[sizeof full - 1] = 0;
    } else if (std::snprintf(full, sizeof full, "%s%s", app_path, stored) >= (int)sizeof full) {
        // A path that does not fit is cut; the open then fails and names it.
        full[sizeof full - 1] = 0;
    }
    IO_prefer_players_copy(full, out, dim);
}

void IO_store_path(const char* path, char* out, int dim)
{
    if (!out || dim <= 0) return;
    if (!path) path = "";
    char p[IO_PATH_LEN], base[IO_PATH_LEN];
    slashed(path, p, IO_PATH_LEN);
    // The player's and the stock files by the same name, so that either
    // place finds them and no home folder is written into the preferences.
    if (IO_per_user()) {
        for (const char* root : {user_path, res_path}) {
            slashed(root, base, IO_PATH_LEN);
            const size_t n = std::strlen(base);
            if (n == 0 || base[n - 1] != '/' || std::strncmp(p, base, n) != 0 || !p[n]) continue;
            int o = std::snprintf(out, (size_t)dim, "%s:", IO_RESOURCE_FOLDER);
            if (o >= dim) o = dim - 1;
            for (const char* q = p + n; *q && o < dim - 1; q++) out[o++] = *q == '/' ? ':' : *q;
            out[o] = 0;
            return;
        }
    }
    slashed(app_path, base, IO_PATH_LEN);
    const size_t n = std::strlen(base);
    if (n == 0 || base[n - 1] != '/' || std::strncmp(p, base, n) != 0 || !p[n]) {
        C_to_C_n(path, out, dim);
        return;
    }
    int o = 0;
    for (const char* q = p + n; *q && o < dim - 1; q++) out[o++] = *q == '/' ? ':' : *q;
    out[o] = 0;
}

bool IO_rebase_path(char* path, int dim)
{
    if (!path || !IO_path_is_absolute(path) || exists(path)) return false;
    char p[IO_PATH_LEN];
    slashed(path, p, IO_PATH_LEN);
    // The last such folder on the way: a game kept inside a folder of that
    // name still finds its own resources.
    char needle[64];
    std::snprintf(needle, sizeof needle, "/%s/", IO_RESOURCE_FOLDER);
    const char* at = nullptr;
    for (const char* q = std::strstr(p, needle); q; q = std::strstr(q + 1, needle)) at = q;
    if (!at) return false;
    // The part from the resource folder on, taken from the stored spelling.
    const char* rel = path + (at - p) + 1;
    char out[IO_PATH_LEN];
    IO_resolve_path(rel, out, IO_PATH_LEN);
    if (!std::strcmp(out, path)) return false;
    C_to_C_n(out, path, dim);
    return true;
}

const char* IO_why_unreadable(const char* host_path, int ftype, int version, long expected_bytes)
{
    static char why[IO_PATH_LEN];
    struct stat st;
    if (::stat(host_path, &st) != 0) {
        if (errno == EACCES) return "I am not allowed to look into its folder.";
        return "The file is not there.";
    }
    if (S_ISDIR(st.st_mode)) return "It is a folder, not a file.";
    FILE* f = std::fopen(host_path, "rb");
    if (!f) return "I am not allowed to read it.";
    unsigned char head[64] = {0};
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (got == 0) return "The file is empty.";
    const bool bin = ftype_is_bin(ftype);
    const bool mark_ok = bin ? (head[0] == 'i' || head[0] == 'a') : (head[0] == 'I' || head[0] == 'A');
    if (!mark_ok) {
        std::snprintf(why, sizeof why, "It is not a %s file of this game.", kind_name(ftype));
        return why;
    }
    if (bin && version > 0) {
        if (got < 5) return "The file is cut short.";
        int v = 0;
        unsigned char b[4] = {head[1], head[2], head[3], head[4]};
        if (head[0] == 'a') std::swap(b[0], b[3]), std::swap(b[1], b[2]);
        std::memcpy(&v, b, 4);
        if (v != version) {
            std::snprintf(why, sizeof why, "It is a %s file of another version (%d, not %d).", kind_name(ftype), v,
                          version);
            return why;
        }
    }
    if (!bin && version > 0) {
        // The version is the first word of the second line.
        // The byte after the mark is the file's own line end (two bytes for CR LF).
        size_t i = (head[1] == '\r' && head[2] == '\n') ? 3 : 2;
        while (i < got && (head[i] == ' ' || head[i] == '\t')) i++;
        char word[16] = {0};
        for (size_t k = 0; i < got && k < sizeof word - 1 && head[i] >= '0' && head[i] <= '9'; i++) word[k++] = (char)head[i];
        if (!word[0]) {
            std::snprintf(why, sizeof why, "It is not a %s file of this game.", kind_name(ftype));
            return why;
        }
        const int v = std::atoi(word);
        if (v != version) {
            std::snprintf(why, sizeof why, "It is a %s file of another version (%d, not %d).", kind_name(ftype), v,
                          version);
            return why;
        }
    }
    if (expected_bytes > 0 && (long)st.st_size != expected_bytes) {
        std::snprintf(why, sizeof why, "It holds %ld bytes instead of %ld: the file is %s.", (long)st.st_size,
                      expected_bytes, (long)st.st_size < expected_bytes ? "cut short" : "too long");
        return why;
    }
    return nullptr;
}
