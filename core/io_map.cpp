// io_map.cpp -- read-only memory-mapped files and the scanners that walk them
#include "core/io_utils.h"

#include "core/hl_alert.h"

#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// The empty state: mFile -1 and mFileMapping 0 mean nothing is held, and close() tests exactly
// these before releasing anything.
XMappedFile::XMappedFile() : mBegin(nullptr), mEnd(nullptr), mFile(-1), mFileMapping(0) {}

XMappedFile::XMappedFile(const char* name, unsigned char** start) : XMappedFile()
{
    retry(name);
    if (start) *start = mBegin;
}

XMappedFile::~XMappedFile() { close(); }

// Releases only what is held and returns to the empty state, so the destructor and retry can both
// call it on any object, mapped or not.
void XMappedFile::close()
{
    if (mBegin && mFileMapping) ::munmap(mBegin, mFileMapping);
    if (mFile >= 0) ::close(mFile);
    mBegin = mEnd = nullptr;
    mFile = -1;
    mFileMapping = 0;
}

bool XMappedFile::retry(const char* name)
{
    close();
    if (!name) return false;
    char path[IO_PATH_LEN];
    C_to_C_n(name, path, IO_PATH_LEN);
    set_dir_chars(path);
    mFile = ::open(path, O_RDONLY | O_CLOEXEC);
    if (mFile < 0) return false;
    struct stat st;
    if (::fstat(mFile, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        // Nothing to map: an empty file or not a file at all.
        ::close(mFile);
        mFile = -1;
        return false;
    }
    // A read-only private mapping of the whole file; the descriptor stays open until close().
    void* p = ::mmap(nullptr, (size_t)st.st_size, PROT_READ, MAP_PRIVATE, mFile, 0);
    if (p == MAP_FAILED) {
        ::close(mFile);
        mFile = -1;
        __MACIBM_alert(0, "Xmapped file ran out of memory", path, "", "", ALERT_WARNING, "IO_UTILS", __LINE__);
        return false;
    }
    mFileMapping = (size_t)st.st_size;
    mBegin = (unsigned char*)p;
    mEnd = mBegin + mFileMapping;
    return true;
}

bool TXT_MAP_eoln(unsigned char c) { return c == '\r' || c == '\n' || c == (unsigned char)x_eln; }

// Moves the cursor past the rest of the line and one line end, with CR LF counting as one: on
// "ab\r\ncd" from 0 it stops at 4, and at the end of the data it stops at c_max.
void TXT_MAP_finish_line(const unsigned char* MAP_add, int* c, int c_max)
{
    while (*c < c_max && !TXT_MAP_eoln(MAP_add[*c])) (*c)++;
    if (*c < c_max) {
        const unsigned char e = MAP_add[*c];
        (*c)++;
        if (e == '\r' && *c < c_max && MAP_add[*c] == '\n') (*c)++;
    }
}

static void skip_spaces(const unsigned char* MAP_add, int* c, int c_max)
{
    while (*c < c_max && (MAP_add[*c] == ' ' || MAP_add[*c] == '\t')) (*c)++;
}

// Skips leading blanks, then copies one word, keeping at most dim - 1 bytes but moving past all of
// it, and consumes one blank after it but never the line end.
void TXT_MAP_str_scan_space(const unsigned char* MAP_add, int* c, int c_max, char* C_string, int dim)
{
    if (dim <= 0) return;
    skip_spaces(MAP_add, c, c_max);
    int n = 0;
    while (*c < c_max && MAP_add[*c] != ' ' && MAP_add[*c] != '\t' && !TXT_MAP_eoln(MAP_add[*c])) {
        if (n < dim - 1) C_string[n++] = (char)MAP_add[*c];
        (*c)++;
    }
    C_string[n] = 0;
    if (*c < c_max && (MAP_add[*c] == ' ' || MAP_add[*c] == '\t')) (*c)++;
}

// The rest of the line, trailing blanks included, then the cursor moves on to the next line.
void TXT_MAP_str_scan_eoln(const unsigned char* MAP_add, int* c, int c_max, char* C_string, int dim)
{
    if (dim <= 0) return;
    skip_spaces(MAP_add, c, c_max);
    int n = 0;
    while (*c < c_max && !TXT_MAP_eoln(MAP_add[*c])) {
        if (n < dim - 1) C_string[n++] = (char)MAP_add[*c];
        (*c)++;
    }
    C_string[n] = 0;
    TXT_MAP_finish_line(MAP_add, c, c_max);
}

// Past the end there is nothing to read: answer 0 and stay put.
unsigned char BIN_MAP_chr_scan(const unsigned char* MAP_add, int* c, int c_max)
{
    if (*c < 0 || *c >= c_max) return 0;
    return MAP_add[(*c)++];
}

bool MAP_check_file(int ftype, XMappedFile* map, unsigned char* MAP_add, int* c_use, int* c_max,
                    const char* req_version_str)
{
    if (!map || !map->ok() || map->size() == 0 || !MAP_add) return false;
    *c_use = 0;
    const size_t sz = map->size();
    *c_max = sz > 0x7fffffff ? 0x7fffffff : (int)sz;
    if (!req_version_str) req_version_str = "";
    // A request starting with this marker accepts the file unchecked, with the cursor at 0.
    if (!std::strncmp(req_version_str, "NOT TESSARIN", 12)) return true;

    if (ftype_is_bin(ftype)) {
        const unsigned char b = BIN_MAP_chr_scan(MAP_add, c_use, *c_max);
        if (b != 'a' && b != 'i') return false;
        // Sets the global rev_inf_bin: true when the mark is 'a', false for 'i'.
        rev_inf_bin = (b == 'a');
        if (*c_max - *c_use < 4) return false;
        unsigned char v[4];
        for (int i = 0; i < 4; i++) v[i] = BIN_MAP_chr_scan(MAP_add, c_use, *c_max);
        // After an 'a' the four version bytes are reversed before they form an int: 'a' 00 00 00
        // 05 gives 05 00 00 00, which reads as 5 on a little-endian host.
        if (rev_inf_bin) {
            unsigned char t = v[0]; v[0] = v[3]; v[3] = t;
            t = v[1]; v[1] = v[2]; v[2] = t;
        }
        int ver;
        std::memcpy(&ver, v, 4);
        return ver == str_to_int(req_version_str);
    }

    const unsigned char first = MAP_add[0];
    if (first != 'A' && first != 'I') return false;
    TXT_MAP_finish_line(MAP_add, c_use, *c_max);
    // At most the first three characters of the required version are compared with the start of
    // the second line; the rest of that word is skipped, leaving the cursor at the third line.
    const int want = (int)strnlen(req_version_str, 3);
    if (*c_max - *c_use < want) return false;
    if (std::memcmp(MAP_add + *c_use, req_version_str, (size_t)want) != 0) return false;
    char word[IO_PATH_LEN];
    TXT_MAP_str_scan_space(MAP_add, c_use, *c_max, word, IO_PATH_LEN);
    TXT_MAP_finish_line(MAP_add, c_use, *c_max);
    return true;
}
