// io_strings.cpp -- the 8-bit string helpers every module uses on its fixed 500-character strings
#include "core/io_utils.h"

#include <cstdio>
#include <cstring>

// memmove lets source and destination overlap; a null source writes an empty string.
void C_to_C(const char* src, char* dst)
{
    if (!dst) return;
    if (!src) src = "";
    if (src == dst) return;
    std::memmove(dst, src, std::strlen(src) + 1);
}

void C_to_C_n(const char* src, char* dst, int dim)
{
    if (!dst || dim <= 0) return;
    if (!src) src = "";
    int i = 0;
    // Copies at most dim-1 characters and always terminates, so "orbit" with dim 4 becomes "orb".
    for (; i < dim - 1 && src[i]; i++) dst[i] = src[i];
    dst[i] = 0;
}

// dst may be a or b: build in a scratch buffer first. The result is one of
// the game's 500-character strings, so it is cut to fit one.
void C_plus_C(const char* a, const char* b, char* dst)
{
    if (!dst) return;
    char tmp[IO_PATH_LEN];
    C_to_C_n(a, tmp, (int)sizeof(tmp));
    const size_t la = std::strlen(tmp);
    // b gets only the room that a leaves, so when a already holds IO_PATH_LEN-1 characters nothing
    // of b is added.
    C_to_C_n(b, tmp + la, (int)(sizeof(tmp) - la));
    std::memcpy(dst, tmp, std::strlen(tmp) + 1);
}

void app_C(char* dst, const char* s)
{
    if (!dst || !s) return;
    // No bound is checked here: dst must have room for both strings.
    std::memmove(dst + std::strlen(dst), s, std::strlen(s) + 1);
}

void C_to_P(const char* C1, unsigned char* P1)
{
    // Writes a length-prefixed string: one count byte capped at 255, then the characters, with no
    // terminator.
    size_t n = C1 ? std::strlen(C1) : 0;
    if (n > 255) n = 255;
    P1[0] = (unsigned char)n;
    if (n) std::memcpy(P1 + 1, C1, n);
}

void checklen(char* s)
{
    if (std::strlen(s) >= IO_PATH_LEN) s[IO_PATH_LEN - 1] = 0;
}

char xchr_to_lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }
char xchr_to_upper(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c; }

int lo_case_strcmp_len(const char* a, const char* b, int n)
{
    if (n > IO_PATH_LEN) n = IO_PATH_LEN;
    for (int i = 0; i < n; i++) {
        // Only ASCII letters fold, and bytes compare as unsigned, so "Ship.SPA" and "ship.spa"
        // give 0.
        const unsigned char ca = (unsigned char)xchr_to_lower(a[i]);
        const unsigned char cb = (unsigned char)xchr_to_lower(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
    }
    return 0;
}

int lo_case_strcmp(const char* a, const char* b) { return lo_case_strcmp_len(a, b, IO_PATH_LEN); }

bool str_is_int(const char* s)
{
    if (!s || !*s) return false;
    // A leading sign is not a digit, so "-5" is rejected.
    for (; *s; s++)
        if (*s < '0' || *s > '9') return false;
    return true;
}

// Digits only; anything else, or a value that overflows, is -1.
int str_to_int(const char* s)
{
    if (!str_is_int(s)) return -1;
    long long v = 0;
    for (; *s; s++) {
        v = v * 10 + (*s - '0');
        // The check comes after every digit, so v never grows past what long long holds.
        if (v > 2147483647LL) return -1;
    }
    return (int)v;
}

void int_to_str(int input, char* str, int min_len)
{
    if (min_len > 10) min_len = 10;
    char digits[16];
    long long v = input;
    const bool neg = v < 0;
    // Negating in long long keeps the lowest int from overflowing.
    if (neg) v = -v;
    int n = 0;
    do {
        digits[n++] = (char)('0' + v % 10);
        v /= 10;
    } while (v);
    while (n < min_len) digits[n++] = '0';
    int o = 0;
    if (neg) str[o++] = '-';
    while (n) str[o++] = digits[--n];
    str[o] = 0;
}

void flt_to_str(float input, char* str, int decimals, int dim)
{
    if (!str || dim <= 0) return;
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    // snprintf cuts the text to dim-1 characters and terminates it; 3.14159 with two decimals
    // gives "3.14".
    std::snprintf(str, (size_t)dim, "%.*f", decimals, (double)input);
}
