// io_utils.cpp -- shared file streams, headers, scanners, atomic output, paths and folder listing
//
// [SECTION] state and paths
// [SECTION] file kinds
// [SECTION] input streams and headers
// [SECTION] scanners
// [SECTION] output stream (atomic)
// [SECTION] folder listing
#include "core/io_utils.h"

#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "core/io_places.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#define IO_ALERT(l1, l2, l3, l4, type) __MACIBM_alert(0, l1, l2, l3, l4, type, "IO_UTILS", __LINE__)

// ===========================================================================
// [SECTION] state and paths
// ===========================================================================
std::ifstream inf[2];
int inf_use = 0;
int inf_is_bin[2] = {0, 0};
int rev_inf_bin = 0;
char x_eln = '\n';
int extra_char_eoln = 0;
std::ofstream ouf;
int ouf_is_bin = 0;

char g_file[IO_LIST_MAX][IO_LIST_NAME_LEN];
char g_path[1200][IO_PATH_LEN];
int g_file_type[IO_LIST_MAX];
int g_num_items = 0;
char wrk_path[IO_PATH_LEN];

char spa_dir[IO_PATH_LEN] = "Orbrix Resources:spaceships:";
char reg_dir[IO_PATH_LEN] = "Orbrix Resources:regions:";
char snd_dir[IO_PATH_LEN] = "Orbrix Resources:sounds:";
char bmp_dir[IO_PATH_LEN] = "Orbrix Resources:bitmaps:";
char mnu_dir[IO_PATH_LEN] = "Orbrix Resources:menus:";
char txt_dir[IO_PATH_LEN] = "Orbrix Resources:text:";
char mov_dir[IO_PATH_LEN] = "Output:movies:";
char rpl_dir[IO_PATH_LEN] = "Orbrix Resources:replays:";
char prf_res_path[IO_PATH_LEN] = "Orbrix Resources:Preferences:Orbrix Resolution.prf";
char prf_gen_path[IO_PATH_LEN] = "Orbrix Resources:Preferences:Orbrix.prf";
char prf_gen2_path[IO_PATH_LEN] = "Orbrix Resources:Preferences:Orbrix 2.prf";
char prf_level_path[IO_PATH_LEN] = "Orbrix Resources:Preferences:Orbrix Difficulty.txt";
char prf_render_path[IO_PATH_LEN] = "Orbrix Resources:Preferences:Orbrix Rendering.txt";

bool is_a_dir_char(char c) { return c == '\\' || c == ':' || c == '/'; }

// No drive letters on this system, so every directory character converts.
void set_dir_chars(char* path)
{
    if (!path) return;
    for (int i = 0; i < IO_PATH_LEN && path[i]; i++)
        if (is_a_dir_char(path[i])) path[i] = '/';
}

// ===========================================================================
// [SECTION] file kinds
// ===========================================================================
const char* ftype_ext(int file_type)
{
    switch (file_type) {
    case FTYPE_SPA: return ".SPA";
    case FTYPE_REG: return ".REG";
    case FTYPE_BMP: return ".BMP";
    case FTYPE_MOVIE: return ".smo";
    case FTYPE_REPLAY: return ".orr";
    default: return "";
    }
}

bool ftype_is_bin(int ftype) { return ftype == FTYPE_SPA || ftype == FTYPE_BMP || ftype == FTYPE_PRF; }

int ftype_of_name(const char* name)
{
    const size_t n = std::strlen(name);
    if (n < 4 || name[n - 4] != '.') return 0;
    const char* e = name + n - 4;
    if (!lo_case_strcmp(e, ".spa")) return FTYPE_SPA;
    if (!lo_case_strcmp(e, ".reg")) return FTYPE_REG;
    if (!lo_case_strcmp(e, ".bmp") || !lo_case_strcmp(e, ".png")) return FTYPE_BMP;
    if (!lo_case_strcmp(e, ".smo")) return FTYPE_MOVIE;
    if (!lo_case_strcmp(e, ".orr")) return FTYPE_REPLAY;
    return 0;
}

const char* ftype_folder(int file_type)
{
    switch (file_type) {
    case FTYPE_SPA: return spa_dir;
    case FTYPE_REG: return reg_dir;
    case FTYPE_BMP: return bmp_dir;
    case FTYPE_MOVIE: return mov_dir;
    case FTYPE_REPLAY: return rpl_dir;
    default: return "";
    }
}

void set_ext(char* cs, int file_type)
{
    size_t n = std::strlen(cs);
    const char* ext = ftype_ext(file_type);
    // The kind's own extension typed with a letter or two too many
    // ("fight.orri") is that extension, not a name to keep before it.
    const size_t e0 = std::strlen(ext);
    for (size_t extra = 1; e0 > 1 && extra <= 2; extra++) {
        const size_t at = n >= e0 + extra ? n - e0 - extra : 0;
        if (n < e0 + extra || lo_case_strcmp_len(cs + at, ext, (int)e0) != 0) continue;
        bool letters = true;
        for (size_t i = at + e0; i < n; i++) letters = letters && std::isalpha((unsigned char)cs[i]);
        if (letters) {
            cs[at + e0] = 0;
            n = at + e0;
        }
        break;
    }
    if (n >= 4 && cs[n - 4] == '.') cs[n - 4] = 0;
    n = std::strlen(cs);
    const size_t e = std::strlen(ext);
    if (n + e >= IO_PATH_LEN) n = IO_PATH_LEN - 1 - e;
    std::memcpy(cs + n, ext, e + 1);
}

// ===========================================================================
// [SECTION] input streams and headers
// ===========================================================================
static std::ifstream& in() { return inf[inf_use & 1]; }

// Whether the last quiet close of a failed scan came at the end of its file
// (a short file) rather than at a value that did not read.
static bool quiet_close_at_end = false;

void inf_close()
{
    std::ifstream& s = in();
    if (s.is_open()) s.close();
    s.clear();
}

bool inf_good() { return in().is_open() && !in().fail(); }
bool inf_ended() { return in().is_open() ? in().eof() : quiet_close_at_end; }
bool inf_nothing_left()
{
    std::ifstream& s = in();
    if (!s.is_open() || s.fail()) return false;
    // In a text file the line ends and blanks after the last value are no value.
    if (!inf_is_bin[inf_use & 1])
        while (std::isspace(s.peek())) s.get();
    const bool end = s.peek() == std::char_traits<char>::eof();
    // The look ahead must not count as a read that failed.
    if (end) s.clear(std::ios::eofbit);
    return end;
}

// A stream that ran into the end of its file after some content is not a
// failure yet: the value it ended is whole. Only the next read fails.
static void keep_eof_only(std::ifstream& s)
{
    if (s.eof()) s.clear(std::ios::eofbit);
}

static bool read_token(char* tok, int dim);

bool inf_open(char* C_path, int ftype, int version, int alert_bad_version)
{
    set_dir_chars(C_path);
    inf_close();
    std::ifstream& s = in();
    quiet_close_at_end = false;
    rev_inf_bin = 0;
    extra_char_eoln = 0;
    x_eln = '\n';
    const bool bin = ftype_is_bin(ftype);
    inf_is_bin[inf_use & 1] = bin ? 1 : 0;
    if (IO_is_directory(C_path)) return false;
    s.open(C_path, bin ? (std::ios::in | std::ios::binary) : std::ios::in);
    if (!s.is_open()) {
        s.clear();
        return false;
    }
    if (ftype == FTYPE_RAW_TEXT) return true;

    int got_version = 0;
    bool version_read = true;
    if (bin) {
        const int c = s.get();
        if (c != 'a' && c != 'i') {
            inf_close();
            return false;
        }
        rev_inf_bin = (c == 'a');
        if (version > 0) {
            unsigned char b[4];
            if (!s.read((char*)b, 4)) version_read = false;
            else {
                if (rev_inf_bin) std::swap(b[0], b[3]), std::swap(b[1], b[2]);
                std::memcpy(&got_version, b, 4);
            }
        }
    } else {
        const int c = s.get();
        if (c != 'A' && c != 'I') {
            inf_close();
            return false;
        }
        const int e = s.get();
        if (e == EOF) {
            inf_close();
            return false;
        }
        x_eln = (char)e;
        if (x_eln == '\r' && s.peek() == '\n') {
            s.get();
            extra_char_eoln = 1;
        }
        if (version > 0) {
            // An unreadable version is a file of another kind: fail the open
            // instead of ending the program over it.
            char word[64];
            if (!read_token(word, (int)sizeof(word))) version_read = false;
            else {
                char* end = nullptr;
                errno = 0;
                const long v = std::strtol(word, &end, 10);
                if (*end || errno || v > 2147483647L || v < -2147483647L) version_read = false;
                else got_version = (int)v;
            }
            char rest[IO_PATH_LEN];
            if (version_read) str_scan(rest, IO_PATH_LEN, 0);
        }
    }
    if (!version_read) {
        inf_close();
        return false;
    }
    if (version > 0 && got_version != version) {
        if (alert_bad_version) {
            IO_ALERT("The following file is the wrong version for this version of Corvane:", C_path,
                     "Throw that file away. You should only use the files that came with the program.", "",
                     ALERT_FATAL);
        }
        inf_close();
        return false;
    }
    keep_eof_only(s);
    return !s.fail();
}

bool eoln(char c)
{
    if (in().fail()) return true;
    return c == x_eln || c == '\r' || c == '\n';
}

bool eowd(char c) { return eoln(c) || c == '\t' || c == ' ' || c == ','; }

// ===========================================================================
// [SECTION] scanners
// ===========================================================================
bool check_scan(const char* fname)
{
    std::ifstream& s = in();
    if (!s.fail() && s.is_open()) return true;
    if (!lo_case_strcmp(fname, "prefs") || !lo_case_strcmp(fname, "checklist")) {
        quiet_close_at_end = s.eof();
        inf_close();
        s.setstate(std::ios::failbit);
        return false;
    }
    IO_ALERT("File-scanning error!", "", "file:", fname, ALERT_FATAL);
    return false;
}

static bool is_num_sep(int c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n' || c == x_eln; }

// One number token of a text stream: separators skipped, then characters up
// to the next separator (left in the stream). False when there is none or it
// does not fit.
static bool read_token(char* tok, int dim)
{
    std::ifstream& s = in();
    if (!s.is_open() || s.fail()) return false;
    int c;
    while ((c = s.peek()) != EOF && is_num_sep(c)) s.get();
    int n = 0;
    while ((c = s.peek()) != EOF && !is_num_sep(c)) {
        s.get();
        if (n >= dim - 1) {
            s.setstate(std::ios::failbit);
            return false;
        }
        tok[n++] = (char)c;
    }
    tok[n] = 0;
    if (n == 0) {
        s.setstate(std::ios::failbit);
        return false;
    }
    keep_eof_only(s);
    return true;
}

static bool read_bin4(unsigned char b[4])
{
    std::ifstream& s = in();
    if (!s.is_open() || s.fail()) return false;
    if (!s.read((char*)b, 4)) return false;
    if (rev_inf_bin) std::swap(b[0], b[3]), std::swap(b[1], b[2]);
    return true;
}

// One 4-byte word from a binary file, or one blank-separated token from a
// text file turned into a number by parse (false: not a number we accept).
template <class T, class Parse>
static T number_scan(const char* fname, Parse parse)
{
    T v = 0;
    std::ifstream& s = in();
    if (inf_is_bin[inf_use & 1]) {
        unsigned char b[4];
        if (read_bin4(b)) std::memcpy(&v, b, 4);
    } else {
        char tok[64];
        if (read_token(tok, (int)sizeof(tok)) && !parse(tok, &v)) s.setstate(std::ios::failbit);
    }
    check_scan(fname);
    return v;
}

int int_scan(const char* fname)
{
    return number_scan<int>(fname, [](const char* tok, int* v) {
        char* end = nullptr;
        errno = 0;
        const long long r = std::strtoll(tok, &end, 10);
        if (*end || errno || r < -2147483647LL - 1 || r > 2147483647LL) return false;
        *v = (int)r;
        return true;
    });
}

float flt_scan(const char* fname)
{
    return number_scan<float>(fname, [](const char* tok, float* v) {
        char* end = nullptr;
        const float r = std::strtof(tok, &end);
        // inf and nan are not numbers a data file may hold.
        if (*end || !std::isfinite(r)) return false;
        *v = r;
        return true;
    });
}

void lin_scan(const char* fname)
{
    std::ifstream& s = in();
    if (s.is_open() && !s.fail()) {
        int c;
        while ((c = s.get()) != EOF) {
            if (c == '\r' || c == '\n' || c == x_eln) {
                if (c == '\r' && s.peek() == '\n') s.get();
                break;
            }
        }
        keep_eof_only(s);
    }
    check_scan(fname);
}

bool wrd_scan(char* C_string, int dim, int forcelen)
{
    if (!C_string || dim <= 0) return false;
    C_string[0] = 0;
    if (dim < 2) return inf_good();
    std::ifstream& s = in();
    if (!s.is_open()) {
        s.setstate(std::ios::failbit);
        return false;
    }
    int n = 0;
    int c;
    if (forcelen) {
        while (n < dim - 1 && (c = s.get()) != EOF) {
            if (eowd((char)c)) continue;
            C_string[n++] = (char)c;
        }
    } else {
        while ((c = s.get()) != EOF && eowd((char)c)) {
        }
        while (c != EOF && !eowd((char)c)) {
            if (n < dim - 1) C_string[n++] = (char)c;
            else C_string[dim - 2] = (char)c;   // a long word keeps its last character
            c = s.get();
        }
        if (c == '\r' && s.peek() == '\n') s.get();
    }
    C_string[n] = 0;
    return !s.fail();
}

void str_scan(char* C_string, int dim, int stop_for_comma)
{
    if (!C_string || dim <= 0) return;
    C_string[0] = 0;
    if (inf_is_bin[inf_use & 1]) return;
    std::ifstream& s = in();
    if (!s.is_open() || s.fail()) return;
    int n = 0;
    int c = s.get();
    while (c == ' ' || c == '\t') c = s.get();
    while (c != EOF) {
        if (c == '\r' || c == '\n' || c == x_eln) {
            if (c == '\r' && s.peek() == '\n') s.get();
            break;
        }
        if (stop_for_comma && c == ',') break;
        if (n < dim - 1) C_string[n++] = (char)c;
        c = s.get();
    }
    C_string[n] = 0;
    keep_eof_only(s);
}

void str_scan_to_EOL(char* C_string, int dim) { str_scan(C_string, dim, 0); }

bool bin_read(void* dst, size_t n)
{
    std::ifstream& s = in();
    if (!s.is_open() || s.fail()) return false;
    return (bool)s.read((char*)dst, (std::streamsize)n);
}

// ===========================================================================
// [SECTION] output stream (atomic)
// ===========================================================================
static char ouf_target[IO_PATH_LEN * 2];
static char ouf_temp[IO_PATH_LEN * 2 + 32];
static long ouf_written = 0;
static long ouf_fail_after = -1;
static bool ouf_failed = false;

void IO_set_write_fail_after(long bytes) { ouf_fail_after = bytes; }

void IO_alert_write_failure(const char* path)
{
    IO_ALERT("I could not save the file! Could the directory that the file sits in be missing? Or flagged as "
             "READ-ONLY by the operating system? (Windows machines typically do this).",
             path, "Could the file or its folder be read-only for you? ls -l shows who may write there.",
             "Make it writable (chmod u+w on the file or folder), create the folder listed in the path above, "
             "or check that the disk is not full.",
             ALERT_WARNING);
}

bool ouf_write(const void* src, size_t n)
{
    if (!ouf.is_open() || ouf_failed) return false;
    if (ouf_fail_after >= 0 && ouf_written + (long)n > ouf_fail_after) {
        const long part = ouf_fail_after - ouf_written;
        if (part > 0) ouf.write((const char*)src, part);
        ouf_written += part > 0 ? part : 0;
        ouf_failed = true;
        ouf.setstate(std::ios::badbit);
        return false;
    }
    ouf.write((const char*)src, (std::streamsize)n);
    ouf_written += (long)n;
    if (!ouf) ouf_failed = true;
    return !ouf_failed;
}

void ouf_int(int v)
{
    if (ouf_is_bin) {
        ouf_write(&v, 4);
        return;
    }
    char b[32];
    const int n = std::snprintf(b, sizeof(b), "%6d", v);
    ouf_write(b, (size_t)n);
}

void ouf_flt(float v)
{
    if (ouf_is_bin) {
        ouf_write(&v, 4);
        return;
    }
    char b[64];
    const int n = std::snprintf(b, sizeof(b), "%12.6f", (double)v);
    ouf_write(b, (size_t)n);
}

void ouf_abort()
{
    if (ouf.is_open()) ouf.close();
    ouf.clear();
    if (ouf_temp[0]) std::remove(ouf_temp);
    ouf_temp[0] = 0;
    ouf_target[0] = 0;
    ouf_failed = false;
}

bool ouf_open(char* C_path, int ftype, int version)
{
    set_dir_chars(C_path);
    const size_t len = std::strlen(C_path);
    if (len >= 4 && C_path[len - 4] == '.')
        for (size_t i = len - 3; i < len; i++) C_path[i] = xchr_to_lower(C_path[i]);
    ouf_abort();
    ouf_is_bin = ftype_is_bin(ftype) ? 1 : 0;
    ouf_written = 0;
    ouf_failed = false;

    // The temporary file sits in the target's folder, so the final rename
    // never crosses file systems; the leading '.' hides it from the dialog.
    C_to_C_n(C_path, ouf_target, (int)sizeof(ouf_target));
    const char* slash = std::strrchr(ouf_target, '/');
    const size_t dir_len = slash ? (size_t)(slash - ouf_target + 1) : 0;
    std::snprintf(ouf_temp, sizeof(ouf_temp), "%.*s.%s.tmp%d", (int)dir_len, ouf_target,
                  ouf_target + dir_len, (int)getpid());

    // The player's folders are made on first need; one that cannot be made
    // has been reported by name already.
    char folder[IO_PATH_LEN];
    IO_folder_of(ouf_target, folder, IO_PATH_LEN);
    if (!IO_make_players_folder(folder)) {
        ouf_temp[0] = 0;
        return false;
    }

    // A file the player flagged read-only stays as it is, although the
    // rename would replace it.
    struct stat old_st;
    const bool had_old = ::stat(C_path, &old_st) == 0;
    const bool locked = had_old && S_ISREG(old_st.st_mode) && ::access(C_path, W_OK) != 0;
    if (!IO_is_directory(C_path) && !locked)
        ouf.open(ouf_temp, std::ios::out | std::ios::trunc | std::ios::binary);
    if (ouf.is_open() && had_old && S_ISREG(old_st.st_mode)) ::chmod(ouf_temp, old_st.st_mode & 07777);
    if (!ouf.is_open()) {
        ouf.clear();
        ouf_temp[0] = 0;
        IO_alert_write_failure(C_path);
        return false;
    }
    if (ouf_is_bin) {
        const char b = 'i';
        ouf_write(&b, 1);
        if (version > 0) ouf_write(&version, 4);
    } else if (ftype != FTYPE_RAW_TEXT && ftype != FTYPE_REPLAY) {
        char h[64];
        const int n = std::snprintf(h, sizeof(h), "I\n%d version\n", version);
        ouf_write(h, (size_t)n);
    }
    if (ouf_failed) {
        char shown[IO_PATH_LEN];
        C_to_C_n(C_path, shown, IO_PATH_LEN);
        ouf_abort();
        IO_alert_write_failure(shown);
        return false;
    }
    return true;
}

bool ouf_close()
{
    if (!ouf.is_open()) return false;
    char target[IO_PATH_LEN * 2];
    C_to_C_n(ouf_target, target, (int)sizeof(target));
    ouf.flush();
    bool ok = !ouf_failed && (bool)ouf;
    ouf.close();
    ok = ok && !ouf.fail();
    if (ok) {
        // Make the bytes durable before the new name points at them.
        const int fd = ::open(ouf_temp, O_RDONLY);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
        ok = std::rename(ouf_temp, target) == 0;
    }
    if (!ok) {
        ouf_abort();
        IO_alert_write_failure(target);
        return false;
    }
    ouf.clear();
    ouf_temp[0] = 0;
    ouf_target[0] = 0;
    return true;
}

// ===========================================================================
// [SECTION] folder listing
// ===========================================================================
bool IO_is_directory(const char* path)
{
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {
struct list_entry {
    char name[IO_LIST_NAME_LEN];
    char full[IO_PATH_LEN];
    int kind;
};
list_entry g_scratch[IO_LIST_MAX];
} // namespace

namespace {

// Adds the entries of `folder` the dialog shows for `file_type` after the
// first n, skipping names already listed. Answers the new count.
int list_folder(const char* folder, int file_type, int n)
{
    DIR* d = ::opendir(folder);
    if (!d) return n;
    const int before = n;
    while (n < IO_LIST_MAX) {
        dirent* e = ::readdir(d);
        if (!e) break;
        const char* nm = e->d_name;
        if (!nm[0] || nm[0] == '.') continue;
        char full[IO_PATH_LEN * 2];
        std::snprintf(full, sizeof(full), "%s%s", folder, nm);
        if (std::strlen(full) >= IO_PATH_LEN - 1) continue;   // a path we could not hold
        const bool dir = IO_is_directory(full);
        const int kind = dir ? FTYPE_FOLDER : ftype_of_name(nm);
        if (!(dir || kind == file_type || file_type == 0)) continue;
        bool seen = false;
        for (int i = 0; i < before && !seen; i++) seen = !std::strncmp(g_scratch[i].name, nm, IO_LIST_NAME_LEN - 1);
        if (seen) continue;
        list_entry& le = g_scratch[n++];
        C_to_C_n(nm, le.name, IO_LIST_NAME_LEN);
        C_to_C_n(full, le.full, IO_PATH_LEN);
        if (dir) app_C(le.full, "/");
        le.kind = kind;
    }
    ::closedir(d);
    return n;
}

} // namespace

int opensave_getitems(int file_type)
{
    char folder[IO_PATH_LEN];
    C_to_C_n(wrk_path, folder, IO_PATH_LEN);
    set_dir_chars(folder);
    g_num_items = 0;
    int n = list_folder(folder, file_type, 0);
    // The player's folder lies over the stock one: the stock files of the
    // same place are listed too, and a player's file hides the stock file of
    // its name.
    char stock[IO_PATH_LEN], mine[IO_PATH_LEN];
    C_to_C_n(folder, mine, IO_PATH_LEN);
    if (IO_players_copy(mine, IO_PATH_LEN)) {
        // Browsing a stock folder: the player's files of that place first.
        n = list_folder(mine, file_type, 0);
        n = list_folder(folder, file_type, n);
    } else if (IO_stock_folder(folder, stock, IO_PATH_LEN)) {
        n = list_folder(stock, file_type, n);
    }
    std::sort(g_scratch, g_scratch + n,
              [](const list_entry& a, const list_entry& b) { return std::strcmp(a.name, b.name) < 0; });
    for (int i = 0; i < n; i++) {
        C_to_C(g_scratch[i].name, g_file[i]);
        C_to_C(g_scratch[i].full, g_path[i]);
        g_file_type[i] = g_scratch[i].kind;
    }
    g_num_items = n;
    return n;
}

int IO_list_subfolders(const char* folder_in, char names[][IO_LIST_NAME_LEN], int max)
{
    char folder[IO_PATH_LEN];
    C_to_C_n(folder_in, folder, IO_PATH_LEN);
    set_dir_chars(folder);
    DIR* d = ::opendir(folder);
    if (!d) return 0;
    std::vector<std::string> found;
    while ((int)found.size() < max) {
        dirent* e = ::readdir(d);
        if (!e) break;
        if (!e->d_name[0] || e->d_name[0] == '.') continue;
        char full[IO_PATH_LEN * 2];
        std::snprintf(full, sizeof(full), "%s%s", folder, e->d_name);
        if (!IO_is_directory(full)) continue;
        found.emplace_back(e->d_name);
    }
    ::closedir(d);
    std::sort(found.begin(), found.end());
    for (size_t i = 0; i < found.size(); i++) C_to_C_n(found[i].c_str(), names[i], IO_LIST_NAME_LEN);
    return (int)found.size();
}
