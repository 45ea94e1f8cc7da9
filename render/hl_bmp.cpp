// hl_bmp.cpp -- the image file readers (PNG through libpng, 24-bit BMP) and the BMP writer
#include "render/hl_bitmap.h"

#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "core/io_utils.h"
#include "core/ren.h"

#include <GL/gl.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>

// [SECTION] mapped file and paths
// [SECTION] PNG reader
// [SECTION] BMP reader
// [SECTION] BMP writer

// ---------------------------------------------------------------------------
// [SECTION] mapped file and paths

namespace {

// The name with its last four characters replaced by `ext` (".png"/".bmp"),
// so that one name finds either kind of file.
void with_ext(char* out, const char* path, const char* ext)
{
    std::snprintf(out, 500, "%s", path);
    const size_t n = std::strlen(out);
    if (n > 4) std::memcpy(out + n - 4, ext, 5);
    set_dir_chars(out);
}

void fatal_at(int line, const char* l1, const char* l2, const char* l3 = "", const char* l4 = "")
{
    __MACIBM_alert(0, l1, l2 ? l2 : "", l3, l4, ALERT_FATAL, "HL_BITMAP", line);
}
#define fatal(...) fatal_at(__LINE__, __VA_ARGS__)

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] PNG reader

namespace {

// Read position in the image being decoded (the mapped file or a caller's
// buffer); reset after every load.
const unsigned char* png_mapped_file = nullptr;
size_t png_mapped_size = 0;
size_t png_current_pos = 0;

// libpng is C: a C++ exception must never cross it. Its error handler only
// logs and jumps back; the alerts are raised once we are out of libpng.
char png_error_text[500];
// The file being decoded, as the player's system names it, for messages.
const char* png_current_path = "";

// The image needs none of the ancillary chunks; none of them may make libpng
// allocate more than this, whatever length the file claims.
constexpr png_alloc_size_t PNG_CHUNK_ALLOC_MAX = 4u << 20;
const png_byte png_text_chunks[] = {'t', 'E', 'X', 't', 0, 'z', 'T', 'X', 't', 0, 'i', 'T', 'X', 't', 0};

uint32_t be32(const unsigned char* p)
{
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | (uint32_t)p[3];
}

// Walks the chunk list before libpng sees it: a chunk that claims more bytes
// than the file has left is refused here, before anything is allocated for it.
const char* png_chunk_problem(const unsigned char* data, size_t size)
{
    size_t pos = 8;
    while (pos < size) {
        if (size - pos < 12) return "The file ends inside a chunk header.";
        const uint32_t len = be32(data + pos);
        if (len > 0x7FFFFFFFu || len > size - pos - 12) return "A chunk claims more bytes than the file has left.";
        if (!std::memcmp(data + pos + 4, "IEND", 4)) return nullptr;
        pos += 12 + (size_t)len;
    }
    return nullptr;
}

void my_error(png_structp png_ptr, png_const_charp msg)
{
    std::snprintf(png_error_text, sizeof png_error_text, "%s", msg ? msg : "");
    if (xer.is_open()) xer << png_error_text << "\n";
    png_longjmp(png_ptr, 1);
}

void my_warning(png_structp, png_const_charp msg)
{
    if (xer.is_open()) xer << (msg ? msg : "") << "\n";
    __MACIBM_alert(0, "PNG warning!", png_current_path, msg ? msg : "", "", ALERT_WARNING, "HL_BITMAP", __LINE__);
}

void png_buffered_read_func(png_structp png_ptr, png_bytep out, png_size_t count)
{
    if (png_current_pos + count > png_mapped_size) {
        png_error(png_ptr, "PNG Read Error, overran end of buffer!");
        return;
    }
    std::memcpy(out, png_mapped_file + png_current_pos, count);
    png_current_pos += count;
}

struct png_guard {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~png_guard()
    {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        png_mapped_file = nullptr;
        png_mapped_size = 0;
        png_current_pos = 0;
        png_current_path = "";
    }
};

// Result of the libpng part of a decode: what went wrong, if anything, so
// that the caller (plain C++ again) can raise the right alert.
enum png_step { PNG_OK, PNG_LIBPNG_ERROR, PNG_BAD_SIZE };

struct png_job {
    png_structp png;
    png_infop info;
    int bytes;
    int type;
    int index;
    const char* path;
    unsigned char* target;
    int full_width;
    png_uint_32 width, height;
    png_bytep rows[1024];
};

// Everything that calls into libpng lives here, under one setjmp, with only
// trivially destructible locals (a longjmp may leave through any of them).
png_step png_run(png_job& j)
{
    if (setjmp(png_jmpbuf(j.png))) return PNG_LIBPNG_ERROR;
    png_set_read_fn(j.png, nullptr, png_buffered_read_func);
    png_set_chunk_malloc_max(j.png, PNG_CHUNK_ALLOC_MAX);
    png_set_keep_unknown_chunks(j.png, PNG_HANDLE_CHUNK_NEVER, png_text_chunks, 3);
    png_read_info(j.png, j.info);
    int bit_depth = 0, color_type = 0;
    png_get_IHDR(j.png, j.info, &j.width, &j.height, &bit_depth, &color_type, nullptr, nullptr, nullptr);
    if (j.width < 1 || j.width > 1024 || j.height < 1 || j.height > 1024) return PNG_BAD_SIZE;

    double file_gamma = 0.5555555555555556;
    double g = 0;
    if (png_get_gAMA(j.png, j.info, &g) && g > 0) file_gamma = g;
    png_set_gamma(j.png, 2.2, file_gamma);

    if (color_type == PNG_COLOR_TYPE_PALETTE && bit_depth <= 8) png_set_expand(j.png);
    if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand(j.png);
    if (png_get_valid(j.png, j.info, PNG_INFO_tRNS)) png_set_expand(j.png);
    if (bit_depth == 16) png_set_strip_16(j.png);
    if (bit_depth < 8) png_set_packing(j.png);
    if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(j.png);
    const bool has_alpha = (color_type & PNG_COLOR_MASK_ALPHA) || png_get_valid(j.png, j.info, PNG_INFO_tRNS);
    // A one-byte (alpha-only) load decodes as RGBA first and is reduced below.
    const int decode_bytes = j.bytes == 1 ? 4 : j.bytes;
    if (decode_bytes == 4 && !has_alpha) png_set_filler(j.png, 0xFF, PNG_FILLER_AFTER);
    if (decode_bytes == 3 && has_alpha) png_set_strip_alpha(j.png);
    png_read_update_info(j.png, j.info);
    if (png_get_rowbytes(j.png, j.info) != (png_size_t)j.width * decode_bytes) {
        png_error(j.png, "PNG row size does not match the requested pixel format");
        return PNG_LIBPNG_ERROR;
    }
    return PNG_OK;
}

png_step png_decode_rows(png_job& j)
{
    if (setjmp(png_jmpbuf(j.png))) return PNG_LIBPNG_ERROR;
    png_read_image(j.png, j.rows);
    return PNG_OK;
}

} // namespace

int decode_png_into_scratch(const unsigned char* data, size_t size, const char* path, int index, int type, int bytes,
                            int* full_width)
{
    if (!check_index(index, path) || !check_type(type, path) || !check_bytes(bytes, path)) return 0;
    if (!data || size < 8) return 0;
    if (png_sig_cmp(data, 0, 8) != 0) {
        fatal("PING-FILE ERROR!", "is_png=!png_sig_cmp(png_io_buf,0,8)", path);
        return 0;
    }
    if (const char* why = png_chunk_problem(data, size)) {
        if (xer.is_open()) xer << why << "\n";
        fatal("PNG error!", path, why);
        return 0;
    }
    png_current_path = path;
    png_guard guard;
    guard.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, my_error, my_warning);
    if (!guard.png) {
        fatal("PING-FILE ERROR!", "!png_ptr");
        return 0;
    }
    guard.info = png_create_info_struct(guard.png);
    if (!guard.info) {
        fatal("PING-FILE ERROR!", "!info_ptr");
        return 0;
    }
    png_mapped_file = data;
    png_mapped_size = size;
    png_current_pos = 0;

    static png_job j;
    j.png = guard.png;
    j.info = guard.info;
    j.bytes = bytes;
    j.type = type;
    j.index = index;
    j.path = path;

    png_step st = png_run(j);
    if (st == PNG_BAD_SIZE) {
        fatal("Trying to create a texture either less than 1 or greater than 1024!", path);
        return 0;
    }
    if (st == PNG_LIBPNG_ERROR) {
        fatal("PNG error!", path, png_error_text);
        fatal("PING-FILE ERROR!", "setjmp(png_ptr->jmpbuf", path);
        return 0;
    }
    int fw = 1024;
    if (get_scale(path, index, type, (int)j.width, (int)j.height, 0, 0, &fw) == 0) return 0;
    *full_width = fw;

    const bool overlay = type == -106 || type == -107;
    unsigned char* target = overlay ? scratch_array_temp : scratch_array;
    const int decode_bytes = bytes == 1 ? 4 : bytes;
    const size_t rowlen = (size_t)fw * decode_bytes;
    const size_t used_rows = type == -100 || type == -101 ? (size_t)ren.tex_dy_tot[index] : j.height;
    std::memset(target, 0, rowlen * (used_rows > j.height ? used_rows : j.height));
    for (png_uint_32 i = 0; i < j.height; i++) j.rows[i] = target + (size_t)(j.height - 1 - i) * rowlen;

    st = png_decode_rows(j);
    if (st == PNG_LIBPNG_ERROR) {
        fatal("PNG error!", path, png_error_text);
        fatal("PING-FILE ERROR!", "setjmp(png_ptr->jmpbuf", path);
        return 0;
    }

    if (bytes == 1) {
        // Alpha-only textures: the image's own alpha where it has one,
        // otherwise its brightness.
        for (size_t y = 0; y < j.height; y++) {
            const unsigned char* src = target + y * rowlen;
            unsigned char* dst = target + y * fw;
            for (int x = 0; x < fw; x++) {
                const unsigned char* p = src + (size_t)x * 4;
                dst[x] = p[3] != 255 ? p[3] : (unsigned char)((p[0] + p[1] + p[2]) / 3);
            }
        }
    }

    if (overlay) {
        for (png_uint_32 y = 0; y < j.height; y++) {
            for (png_uint_32 x = 0; x < j.width; x++) {
                const unsigned char* s = scratch_array_temp + (y * (size_t)fw + x) * 4;
                unsigned char* d = scratch_array + (y * (size_t)fw + x) * 4;
                if (s[3] == 0) continue;
                const float a = s[3] / 255.0f;
                for (int c = 0; c < 3; c++) d[c] = (unsigned char)(d[c] * (1 - a) + s[c] * a);
                const int na = s[3] + d[3];
                d[3] = (unsigned char)(na > 255 ? 255 : na);
            }
        }
    }
    return 1;
}

int load_png_into_scratch(const char* path, int index, int type, int bytes, int* full_width)
{
    if (!check_index(index, path) || !check_type(type, path) || !check_bytes(bytes, path)) return 0;
    char file[500];
    with_ext(file, path, ".png");
    XMappedFile map(file);
    if (!map.ok() || map.size() < 8) return 0;
    // Messages name the file that was opened, as the system spells it.
    return decode_png_into_scratch(map.begin(), map.size(), file, index, type, bytes, full_width);
}

// ---------------------------------------------------------------------------
// [SECTION] BMP reader

namespace {

unsigned rd16(const unsigned char* p) { return (unsigned)p[0] | ((unsigned)p[1] << 8); }
uint32_t rd32(const unsigned char* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

} // namespace

int decode_bmp_into_scratch(const unsigned char* data, size_t size, const char* path, int index, int type, int bytes,
                            int filter_type, int* full_width)
{
    if (!check_index(index, path) || !check_type(type, path) || !check_bytes(bytes, path) ||
        !check_filter_type(filter_type, path))
        return 0;
    if (!data || size == 0) return 0;
    if (size < 54 || rd16(data) != 0x4D42) {
        fatal("Trying to read a texture bitmap that is not a bitmap", path);
        return 0;
    }
    const uint32_t data_offset = rd32(data + 10);
    const int32_t width = (int32_t)rd32(data + 18);
    const int32_t height = (int32_t)rd32(data + 22);
    const unsigned bits = rd16(data + 28);
    const uint32_t compression = rd32(data + 30);
    if (width > 1024) {
        fatal("Bitmap too wide! (max is 1024)", path);
        return 0;
    }
    if (height > 1024) {
        fatal("Bitmap too tall! (max is 1024)", path);
        return 0;
    }
    if (bits != 24) {
        fatal("Wrong bitmap color depth for texture!", "We need 24-bit color.", path);
        return 0;
    }
    if (compression != 0) {
        fatal("Bitmap is compressed!", path);
        return 0;
    }
    int fw = 1024;
    if (get_scale(path, index, type, width, height, 0, 0, &fw) == 0) return 0;
    *full_width = fw;

    // A texture load leaves nothing of an earlier image in the margin beyond
    // this one: filtering and mipmaps would blend it into the edge texels.
    // Other types keep what the scratch image holds (overlays draw onto it).
    if (type == -100 || type == -101)
        std::memset(scratch_array, 0, (size_t)fw * (size_t)ren.tex_dy_tot[index] * bytes);

    // Files with a larger header (V4/V5) keep their pixels further on; the
    // offset field says where.
    const size_t start = data_offset >= 54 && data_offset < size ? data_offset : 54;
    const size_t file_row = ((size_t)width * 3 + 3) & ~(size_t)3;
    const bool overlay = (type == -106 || type == -107) && bytes == 4;
    for (int y = 0; y < height; y++) {
        const size_t row_at = start + (size_t)y * file_row;
        for (int x = 0; x < width && x < fw; x++) {
            const size_t at = row_at + (size_t)x * 3;
            if (at + 3 > size) break;   // a truncated file keeps what it holds
            const unsigned char b = data[at], g = data[at + 1], r = data[at + 2];
            if (overlay && b == 255 && g == 0 && r == 255) continue;
            const size_t dst = ((size_t)y * fw + x) * bytes;
            if (dst + bytes > SCRATCH_BYTES - 15) continue;
            unsigned char* d = scratch_array + dst;
            if (bytes == 1) {
                d[0] = (unsigned char)((win_gamma[r] + win_gamma[g] + win_gamma[b]) / 3);
                continue;
            }
            d[0] = win_gamma[r];
            d[1] = win_gamma[g];
            d[2] = win_gamma[b];
            if (bytes == 4) d[3] = 255;
        }
    }
    if (bytes == 4) {
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                unsigned char* d = scratch_array + ((size_t)y * fw + x) * 4;
                if (filter_type == -109 || filter_type == -111)
                    d[3] = (d[0] == 255 && d[1] == 0 && d[2] == 255) ? 0 : 255;
                else if (filter_type == -110 || filter_type == -112)
                    d[3] = (unsigned char)((d[0] + d[1] + d[2]) / 3);
            }
        }
    }
    return 1;
}

int load_bmp_into_scratch(const char* path, int index, int type, int bytes, int filter_type, int* full_width)
{
    if (!check_index(index, path) || !check_type(type, path) || !check_bytes(bytes, path) ||
        !check_filter_type(filter_type, path))
        return 0;
    char file[500];
    with_ext(file, path, ".bmp");
    XMappedFile map(file);
    if (!map.ok()) return 0;
    return decode_bmp_into_scratch(map.begin(), map.size(), file, index, type, bytes, filter_type, full_width);
}

// ---------------------------------------------------------------------------
// [SECTION] BMP writer

namespace {

void put16(unsigned char* p, unsigned v)
{
    p[0] = (unsigned char)(v & 0xFF);
    p[1] = (unsigned char)((v >> 8) & 0xFF);
}
void put32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; i++) p[i] = (unsigned char)((v >> (8 * i)) & 0xFF);
}

} // namespace

bool OGL_make_bmp(const char* path, int dx, int dy)
{
    if (dx < 1 || dy < 1 || (size_t)dx * dy * 3 > (size_t)SCRATCH_BYTES - 15) return false;
    return OGL_write_bmp(path, dx, dy, scratch_array);
}

bool OGL_write_bmp(const char* path, int dx, int dy, unsigned char* rgb)
{
    if (dx < 1 || dy < 1 || !rgb) return false;
    char file[500];
    std::snprintf(file, sizeof file, "%s", path);
    set_dir_chars(file);
    FILE* f = std::fopen(file, "wb");
    if (!f) return false;
    // BMP rows are padded to four bytes. The screen and movie widths need no
    // padding; any other width gets it, so every file we write reads back.
    const uint32_t row = (uint32_t)dx * 3;
    const uint32_t padded = (row + 3) & ~3u;
    const uint32_t pixels = padded * (uint32_t)dy;
    unsigned char h[54] = {0};
    h[0] = 'B';
    h[1] = 'M';
    put32(h + 2, 54 + pixels);
    put32(h + 10, 54);
    put32(h + 14, 40);
    put32(h + 18, (uint32_t)dx);
    put32(h + 22, (uint32_t)dy);
    put16(h + 26, 1);
    put16(h + 28, 24);
    const uint32_t total = row * (uint32_t)dy;
    for (uint32_t i = 0; i < total; i += 3) {
        const unsigned char t = rgb[i];
        rgb[i] = rgb[i + 2];
        rgb[i + 2] = t;
    }
    bool ok = std::fwrite(h, 1, 54, f) == 54;
    if (padded == row) {
        ok = ok && std::fwrite(rgb, 1, total, f) == total;
    } else {
        static const unsigned char zeros[4] = {0, 0, 0, 0};
        for (int y = 0; y < dy && ok; y++)
            ok = std::fwrite(rgb + (size_t)y * row, 1, row, f) == row &&
                 std::fwrite(zeros, 1, padded - row, f) == padded - row;
    }
    return std::fclose(f) == 0 && ok;
}
