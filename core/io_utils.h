// io_utils.h -- files and scanning: shared streams, headers, scanners, paths, mapped file, string helpers
//
// Every data file of the game goes through this layer. Input is read through
// one of two shared streams (`inf[inf_use]`), output through `ouf`. Resource
// paths are written with ':' between folders in the program's constants and
// turned into system paths under `app_path` before a file is opened.
//
// Saving is atomic: `ouf_open` writes into a temporary file beside the target
// and `ouf_close` renames it over the target only when every byte is written,
// so a failed save never costs the player the old file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>

// --- file kinds -------------------------------------------------------------
enum {
    FTYPE_ANY = 0,      // text with header; "any kind" to the folder listing
    FTYPE_FOLDER = 1,
    FTYPE_SPA = 13,     // ship designs, binary
    FTYPE_REG = 14,     // regions, text
    FTYPE_BMP = 16,     // images (.bmp, .png), binary
    FTYPE_RAW_TEXT = 20, // text without any header
    FTYPE_PRF = 21,     // binary preferences
    FTYPE_MOVIE = 22,   // recorded movies (.smo); written by the movie recorder only
    FTYPE_REPLAY = 23,  // replay files (.orr), binary with their own header (sim/replay_file.cpp)
};

// The two directions of a file operation, shared by the ship files and the
// open/save dialog (and its file list).
constexpr int FILE_OPEN = 998;
constexpr int FILE_SAVE = 999;

constexpr int IO_PATH_LEN = 500;
constexpr int IO_LIST_MAX = 1000;
constexpr int IO_LIST_NAME_LEN = 40;

// --- module state -----------------------------------------------------------
extern std::ifstream inf[2];
extern int inf_use;
extern int inf_is_bin[2];
extern int rev_inf_bin;
extern char x_eln;
extern int extra_char_eoln;
extern std::ofstream ouf;
extern int ouf_is_bin;

// Folder listing for the open/save dialog (filled by opensave_getitems).
extern char g_file[IO_LIST_MAX][IO_LIST_NAME_LEN];
extern char g_path[1200][IO_PATH_LEN];
extern int g_file_type[IO_LIST_MAX];
extern int g_num_items;
extern char wrk_path[IO_PATH_LEN];

// Resource folders, absolute once IO_init_paths has run (':' separated until
// a file is opened). The preference file paths live here too.
extern char spa_dir[IO_PATH_LEN];
extern char reg_dir[IO_PATH_LEN];
extern char snd_dir[IO_PATH_LEN];
extern char bmp_dir[IO_PATH_LEN];
extern char mnu_dir[IO_PATH_LEN];
extern char txt_dir[IO_PATH_LEN];
extern char mov_dir[IO_PATH_LEN];
extern char rpl_dir[IO_PATH_LEN];
extern char prf_res_path[IO_PATH_LEN];
extern char prf_gen_path[IO_PATH_LEN];
extern char prf_gen2_path[IO_PATH_LEN];
// The difficulty's own small text file beside them (core/io_choice.h).
extern char prf_level_path[IO_PATH_LEN];
extern char prf_render_path[IO_PATH_LEN];

// The portable layout: every resource folder above made absolute by
// prefixing app_path (which must end in a directory character). The
// framework start-up chooses the layout (core/io_places.h); tests set
// app_path and call this.
void IO_init_paths();

// --- paths and kinds ----------------------------------------------------------
bool is_a_dir_char(char c);
// Every ':', '/' or '\' from the third character on becomes '/', in place.
void set_dir_chars(char* path);
// Replaces a four-character ending that starts with '.' by the kind's extension
// (or just appends it); the kind's extension followed by one or two stray
// letters counts as that extension.
void set_ext(char* cs, int file_type);
const char* ftype_ext(int file_type);   // ".SPA", ".REG", ".BMP" or ""
bool ftype_is_bin(int ftype);
// Kind of a file by its name's extension, case-insensitively; 0 when unknown.
int ftype_of_name(const char* name);
// Folder browsed by the dialog for a kind ("" for kinds without one).
const char* ftype_folder(int file_type);

// --- input streams ------------------------------------------------------------
bool inf_open(char* C_path, int ftype, int version, int alert_bad_version);
void inf_close();
bool inf_good();
// Whether the input stream has met the end of its file (a short file rather
// than a damaged value), or has nothing left before it.
bool inf_ended();
bool inf_nothing_left();

bool eoln(char c);
bool eowd(char c);

int int_scan(const char* fname);
float flt_scan(const char* fname);
void lin_scan(const char* fname);
bool wrd_scan(char* C_string, int dim, int forcelen);
void str_scan(char* C_string, int dim, int stop_for_comma);
void str_scan_to_EOL(char* C_string, int dim);
bool check_scan(const char* fname);
// Raw bytes from a binary stream; false when the file ends first (dst may
// then hold part of them: read into scratch and copy on success).
bool bin_read(void* dst, size_t n);

// --- output stream --------------------------------------------------------------
// Kinds with a header of their own (raw text, replays) get none from here.
bool ouf_open(char* C_path, int ftype, int version);
bool ouf_write(const void* src, size_t n);
void ouf_int(int v);     // binary: 4 raw bytes; text: right-aligned in 6
void ouf_flt(float v);   // binary: 4 raw bytes; text: fixed 6 decimals in 12
// Finishes the file: flushes, and renames the temporary file over the target
// when every byte went out. Shows the write-failure alert and keeps the old
// file otherwise. Returns whether the file was saved.
bool ouf_close();
// Drops the file being written; the old file stays as it was.
void ouf_abort();
void IO_alert_write_failure(const char* path);

// Test hook: the output stream fails once this many bytes of a file have
// been written (negative: never). Lets tests interrupt a save half-way.
void IO_set_write_fail_after(long bytes);

// --- memory-mapped files ----------------------------------------------------------
class XMappedFile {
public:
    XMappedFile();
    explicit XMappedFile(const char* name, unsigned char** start = nullptr);
    ~XMappedFile();
    XMappedFile(const XMappedFile&) = delete;
    XMappedFile& operator=(const XMappedFile&) = delete;

    unsigned char* begin() const { return mBegin; }
    size_t size() const { return (size_t)(mEnd - mBegin); }
    bool ok() const { return mBegin != nullptr; }
    bool retry(const char* name);
    void close();

    unsigned char* mBegin;
    unsigned char* mEnd;
    int mFile;
    size_t mFileMapping;   // length of the mapping
};

bool MAP_check_file(int ftype, XMappedFile* map, unsigned char* MAP_add, int* c_use, int* c_max,
                    const char* req_version_str);
bool TXT_MAP_eoln(unsigned char c);
void TXT_MAP_finish_line(const unsigned char* MAP_add, int* c, int c_max);
void TXT_MAP_str_scan_space(const unsigned char* MAP_add, int* c, int c_max, char* C_string, int dim);
void TXT_MAP_str_scan_eoln(const unsigned char* MAP_add, int* c, int c_max, char* C_string, int dim);
unsigned char BIN_MAP_chr_scan(const unsigned char* MAP_add, int* c, int c_max);

// --- folder listing for the open/save dialog ----------------------------------------
// Lists wrk_path into g_file / g_path / g_file_type: folders, and files of the
// kind asked for (any kind for 0), at most 1000, sorted by name. Returns the
// number of entries.
int opensave_getitems(int file_type);
// Sub-folders of `folder` (names only), sorted; at most `max` of them.
int IO_list_subfolders(const char* folder, char names[][IO_LIST_NAME_LEN], int max);
bool IO_is_directory(const char* path);

// --- string helpers ------------------------------------------------------------
void C_to_C(const char* src, char* dst);
// dst = a followed by b, cut at 499 characters (dst holds 500).
void C_plus_C(const char* a, const char* b, char* dst);
void app_C(char* dst, const char* s);
void C_to_P(const char* C1, unsigned char* P1);
void checklen(char* s);
int lo_case_strcmp(const char* a, const char* b);
int lo_case_strcmp_len(const char* a, const char* b, int n);
char xchr_to_lower(char c);
char xchr_to_upper(char c);
bool str_is_int(const char* s);
int str_to_int(const char* s);
void int_to_str(int input, char* str, int min_len);
// Fixed notation with 0 to 9 decimals into str of dim bytes, cut to fit.
void flt_to_str(float input, char* str, int decimals, int dim);
// Bounded copy that always terminates (dim is the size of dst).
void C_to_C_n(const char* src, char* dst, int dim);
