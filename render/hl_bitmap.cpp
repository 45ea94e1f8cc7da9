// hl_bitmap.cpp -- image loading into the scratch images, texture upload, bleeding, mipmaps
#include "render/hl_bitmap.h"

#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "core/io_utils.h"
#include "render/hl_graph.h"
#include "core/ren.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Code that names the pixel layout TEX_PIXELS_RGBA can hand it straight to OpenGL; the build stops
// if the two values ever differ.
static_assert(TEX_PIXELS_RGBA == GL_RGBA, "the pixel layout is named after GL_RGBA");

#ifndef GL_CLAMP_TO_EDGE
// Fallback for GL headers that lack this constant; OGL_load_tex uses it only when tex_clamp_avail
// says the driver has edge clamping, and plain GL_CLAMP otherwise.
#define GL_CLAMP_TO_EDGE 0x812F
#endif
#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
// Fallback for headers without the anisotropy extension; OGL_load_tex sets it only when
// ren.max_iso is above 1.
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif

// [SECTION] scratch images and paths
// [SECTION] checks and sizes
// [SECTION] file entry point
// [SECTION] upload, bleeding, mipmaps

// ---------------------------------------------------------------------------
// [SECTION] scratch images and paths

alignas(16) unsigned char scratch_array_raw[SCRATCH_BYTES];
alignas(16) unsigned char scratch_array_temp[SCRATCH_BYTES];
// Rounds the raw address up to the next multiple of 16: low bits 4 give an offset of (16 - 4) & 15
// = 12, low bits 0 give 16 & 15 = 0. With alignas(16) on the raw array the offset comes out 0.
unsigned char* scratch_array =
    scratch_array_raw + ((16 - (reinterpret_cast<uintptr_t>(scratch_array_raw) & 15)) & 15);
// While empty, OGL_texbmp looks file names up under bmp_dir; once set, this folder is used
// instead.
char bmp_path[500] = "";

namespace {

// A null second line is shown as an empty string, so callers may pass a path that is not there.
void fatal_at(int line, const char* l1, const char* l2, const char* l3 = "", const char* l4 = "")
{
    __MACIBM_alert(0, l1, l2 ? l2 : "", l3, l4, ALERT_FATAL, "HL_BITMAP", line);
}
// Passes the caller's own line to the alert.
#define fatal(...) fatal_at(__LINE__, __VA_ARGS__)

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] checks and sizes

static const char* const kSizeMsg = "Trying to create a texture either less than 1 or greater than 1024!";

// Each check below accepts an inclusive range; outside it, it raises a fatal alert naming the path
// and returns false so the caller can stop at once.
bool check_dx(float v, const char* path)
{
    if (v >= 1 && v <= 1024) return true;
    fatal(kSizeMsg, path);
    return false;
}

bool check_dy(float v, const char* path)
{
    if (v >= 1 && v <= 1024) return true;
    fatal(kSizeMsg, path);
    return false;
}

bool check_type(int v, const char* path)
{
    if (v >= -107 && v <= -100) return true;
    fatal("Trying to creata an invalid texture type!", path);
    return false;
}

bool check_index(int v, const char* path)
{
    if (v >= 0 && v < MAX_TEX_SLOTS) return true;
    fatal("Trying to bind too low or high a texture index!", path);
    return false;
}

bool check_filter_type(int v, const char* path)
{
    if (v >= -113 && v <= -107) return true;
    fatal("Trying to bind an invalid filter type!", path);
    return false;
}

bool check_bytes(int v, const char* path)
{
    if (v >= 1 && v <= 4) return true;
    fatal("Trying to bind too low or high a number of bytes!", path);
    return false;
}

bool check_rgb_type(int v, const char* path)
{
    if (v == GL_ALPHA || v == GL_RGB || v == GL_RGBA) return true;
    fatal("Trying to bind an invalid RGB type!", path);
    return false;
}

// The alpha-only filter wins over everything; types -102, -106 and -107 are always RGBA; otherwise
// the two RGB filters give RGB and the rest RGBA. Example: type -100 with TEX_RGB gives GL_RGB and
// 3 bytes per texel.
int tex_rgb_type(int type, int filter_type)
{
    if (filter_type == TEX_ALPHA_ONLY) return GL_ALPHA;
    if (type == -102 || type == -106 || type == -107) return GL_RGBA;
    if (filter_type == TEX_RGB || filter_type == TEX_RGB_MIP) return GL_RGB;
    return GL_RGBA;
}

int tex_bytes(int rgb_type) { return rgb_type == GL_ALPHA ? 1 : (rgb_type == GL_RGB ? 3 : 4); }

// Fills the slot's total and visible extents and the row width of the scratch image; returns 0 on
// any failed check and 1 otherwise.
float get_scale(const char* path, int index, int type, int dx, int dy, int /*os_x*/, int /*os_y*/, int* full_width)
{
    if (!check_index(index, path) || !check_type(type, path) || !check_dx((float)dx, path) ||
        !check_dy((float)dy, path))
        return 0;
    // Types other than -100 and -101 keep this row width and use the image's own size as the
    // total.
    int row = 1024;
    if (type == -100 || type == -101) {
        // Halving from 2048 while half still covers the image gives the smallest power of two at
        // least that size: dx 300 goes 2048, 1024, 512 and stops, since 256 is below 300.
        int w = 2048, h = 2048;
        while (w / 2 >= dx) w /= 2;
        while (h / 2 >= dy) h /= 2;
        row = w;
        ren.tex_dx_tot[index] = (float)w;
        ren.tex_dy_tot[index] = (float)h;
    } else {
        ren.tex_dx_tot[index] = (float)dx;
        ren.tex_dy_tot[index] = (float)dy;
    }
    ren.tex_dx_vis[index] = (float)dx;
    ren.tex_dy_vis[index] = (float)dy;
    *full_width = row;
    if (!check_dx(ren.tex_dx_tot[index], path) || !check_dy(ren.tex_dy_tot[index], path) ||
        !check_dx(ren.tex_dx_vis[index], path) || !check_dy(ren.tex_dy_vis[index], path))
        return 0;
    return 1.0f;
}

// ---------------------------------------------------------------------------
// [SECTION] file entry point

namespace {

// Concatenation cut at 499 characters (paths are 500-character strings).
void join(char* out, const char* a, const char* b, const char* c = "")
{
    // Keeps at most 499 characters so out must hold 500 bytes; the terminator always follows the
    // last copied character.
    size_t n = 0;
    for (const char* part : {a, b, c})
        for (const char* q = part; *q && n < 499; q++) out[n++] = *q;
    out[n] = 0;
}

bool starts_with(const char* s, const char* prefix)
{
    // An empty prefix matches nothing, so an empty app_path never marks a path as complete.
    const size_t n = std::strlen(prefix);
    return n > 0 && std::strncmp(s, prefix, n) == 0;
}

} // namespace

int OGL_texbmp(int type, int index, int filter_type, const char* hard_path)
{
    char path[500];
    if (!hard_path) return 0;
    // A name already under app_path is used as is; any other is a file name under bmp_path or
    // bmp_dir.
    if (starts_with(hard_path, app_path)) {
        join(path, hard_path, "");
    } else {
        if (bmp_path[0]) join(path, bmp_path, hard_path);
        else join(path, bmp_dir, hard_path);
    }
    set_dir_chars(path);
    if (!check_type(type, path) || !check_index(index, path) || !check_filter_type(filter_type, path)) return 0;
    const int rgb_type = tex_rgb_type(type, filter_type);
    const int bytes = tex_bytes(rgb_type);
    // The slot reports no memory until an upload below sets it, so a failed load leaves it at
    // zero.
    ren.tex_vram[index] = 0;

    int full_width = 1024;
    // A PNG is tried first; the BMP loader runs only when no PNG was found.
    int found = load_png_into_scratch(path, index, type, bytes, &full_width);
    const char* ext = ".png";
    if (!found) {
        found = load_bmp_into_scratch(path, index, type, bytes, filter_type, &full_width);
        ext = ".bmp";
    }

    // Only type -100 is uploaded here; other types leave the image in the scratch array for their
    // caller.
    if (type == -100 && found) {
        // Later messages name the file that was read, as the system spells it.
        char file[500];
        join(file, path, "");
        const size_t n = std::strlen(file);
        // Swaps the last four characters for the extension that was read, terminator included:
        // "hull.bmp" found as PNG becomes "hull.png".
        if (n > 4) std::memcpy(file + n - 4, ext, 5);
        set_dir_chars(file);
        OGL_load_tex(file, index, 0, filter_type, rgb_type, scratch_array);
        // These four filter types are the mipmapped ones; OGL_mini_me builds and uploads their
        // smaller levels.
        if (filter_type == -108 || filter_type == -111 || filter_type == -112 || filter_type == -113)
            OGL_mini_me(file, index, filter_type, rgb_type, scratch_array);
    }
    return found;
}

// ---------------------------------------------------------------------------
// [SECTION] upload, bleeding, mipmaps

namespace {

// Cut-out images are filtered with their invisible neighbours; giving those
// the mean colour of the visible pixels near them keeps edges from fringing
// with whatever colour the artist left under the transparency.
void bleed_colour(unsigned char* a, int dx, int dy)
{
    // Each fully transparent pixel takes the mean of the visible pixels in the 5 x 5 block around
    // it, clipped at the edges. Its alpha stays 0, so a pixel filled earlier in the pass never
    // feeds its neighbours and scan order does not matter; with no visible neighbour it keeps its
    // colour.
    for (int y = 0; y < dy; y++) {
        for (int x = 0; x < dx; x++) {
            unsigned char* p = a + ((size_t)y * dx + x) * 4;
            if (p[3] != 0) continue;
            int r = 0, g = 0, b = 0, n = 0;
            for (int yy = y - 2; yy <= y + 2; yy++) {
                if (yy < 0 || yy >= dy) continue;
                for (int xx = x - 2; xx <= x + 2; xx++) {
                    if (xx < 0 || xx >= dx) continue;
                    const unsigned char* q = a + ((size_t)yy * dx + xx) * 4;
                    if (q[3] == 0) continue;
                    r += q[0], g += q[1], b += q[2], n++;
                }
            }
            if (n) {
                p[0] = (unsigned char)(r / n);
                p[1] = (unsigned char)(g / n);
                p[2] = (unsigned char)(b / n);
            }
        }
    }
}

bool slot_repeats(int s)
{
    struct range { int lo, hi; };
    static const range r[] = {{0, 48},    {50, 173},  {194, 196}, {201, 204}, {206, 209}, {214, 215},
                              {217, 218}, {221, 221}, {249, 374}, {376, 376}, {378, 383}, {398, 408},
                              {419, 421}, {475, 475}, {500, 999}};
    // Ranges are inclusive; slots in them wrap with GL_REPEAT, all others clamp.
    for (const range& x : r)
        if (s >= x.lo && s <= x.hi) return true;
    return false;
}

bool is_pow2(int v, const char* path)
{
    int i = v;
    float f = (float)v;
    // Integer and float halve together; any odd step drops a fraction only in the integer. 12 ends
    // at i 1, f 1.5 and fails; 16 ends at 1 and 1.
    while (i > 1) {
        i /= 2;
        f /= 2;
    }
    if (f - (float)i > 0.0001f || (float)i - f > 0.0001f) {
        fatal("OGL_load_tex: Trying to read a texture that is not a power of 2!", path);
        return false;
    }
    return true;
}

} // namespace

namespace {
// Mean colour of a slot, known only after a one-texel mip level has been uploaded for it.
struct tex_mean_colour {
    bool known = false;
    float rgb[3] = {};
};
tex_mean_colour tex_means[MAX_TEX_SLOTS];
} // namespace

void OGL_set_tex_extent(int index, float dx_tot, float dy_tot, float dx_vis, float dy_vis)
{
    ren.tex_dx_tot[index] = dx_tot;
    ren.tex_dy_tot[index] = dy_tot;
    ren.tex_dx_vis[index] = dx_vis;
    ren.tex_dy_vis[index] = dy_vis;
}

bool OGL_tex_mean(int index, float rgb[3])
{
    if (index < 0 || index >= MAX_TEX_SLOTS || !tex_means[index].known) return false;
    for (int k = 0; k < 3; k++) rgb[k] = tex_means[index].rgb[k];
    return true;
}

// Size comes from ren.tex_dx_tot and ren.tex_dy_tot, so callers set those first; reduction is the
// mip level being uploaded.
void OGL_load_tex(const char* path, int index, int reduction, int filter_type, int rgb_type, unsigned char* array)
{
    if (!check_index(index, path)) return;
    const int dx = (int)ren.tex_dx_tot[index];
    const int dy = (int)ren.tex_dy_tot[index];
    if (!is_pow2(dx, path) || !is_pow2(dy, path)) return;
    const int bytes = tex_bytes(rgb_type);
    if (!check_filter_type(filter_type, path) || !check_rgb_type(rgb_type, path) || !check_bytes(bytes, path) ||
        !check_dx((float)dx, path) || !check_dy((float)dy, path))
        return;

    // Bleeding runs on every 4-byte upload, mip levels included, except the background and slots
    // 178 to 188.
    if (bytes == 4 && index != TEX_BACKGROUND && !(index >= 178 && index <= 188)) bleed_colour(array, dx, dy);

    // Level 0 sets the count and each smaller level adds: a 256 x 256 RGBA picture counts 262144,
    // then 65536 more for its 128 x 128 level.
    if (reduction == 0) ren.tex_vram[index] = dx * dy * bytes;
    else ren.tex_vram[index] += dx * dy * bytes;

    OGL_setstate(ST_2D_TEX_SOLID);
    // An upload must land in its own slot even if some code bound a texture
    // behind the cache's back, so this bind always reaches OpenGL.
    glBindTexture(GL_TEXTURE_2D, (GLuint)index);
    // Keeps the bind cache in step with the direct glBindTexture above.
    o_tex[0] = index;
    // Rows of RGB data are not padded to four bytes; a 1 x 1 RGB level is just 3 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, reduction, rgb_type, dx, dy, 0, rgb_type, GL_UNSIGNED_BYTE, array);
    // A new picture forgets the old mean; the one-texel level of its chain
    // (uploaded last) is the new one.
    if (reduction == 0) tex_means[index].known = false;
    // Alpha-only textures never get a mean, since it needs three colour bytes.
    if (reduction > 0 && dx == 1 && dy == 1 && bytes >= 3) {
        for (int k = 0; k < 3; k++) tex_means[index].rgb[k] = array[k] / 255.0f;
        tex_means[index].known = true;
    }

    const GLint wrap = slot_repeats(index) ? GL_REPEAT : (tex_clamp_avail ? GL_CLAMP_TO_EDGE : GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (ren.max_iso > 1.0f) {
        // Listed slots get the driver's full anisotropy; every other slot is set to 1 explicitly.
        const bool aniso = (index >= 50 && index <= 174) || (index >= 362 && index <= 374);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, aniso ? ren.max_iso : 1.0f);
    }
    const bool mip = filter_type == -108 || filter_type == -111 || filter_type == -112 || filter_type == -113;
    GLint min_f = mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    GLint mag_f = GL_LINEAR;
    // Interface, font and background slots follow the screen scale for both filters instead of the
    // ones above.
    if (OGL_is_text_slot(index)) min_f = mag_f = OGL_text_filter();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag_f);
}

bool OGL_is_text_slot(int index)
{
    return index == TEX_INTERFACE || index == TEX_DOUBLE_FONT || index == TEX_BACKGROUND;
}

int OGL_text_filter()
{
    const float s = mnw.xy_scale;
    // A scale of 0 (before the screen is known) draws as 1.
    return (s <= 0.0f || s == std::floor(s)) ? GL_NEAREST : GL_LINEAR;
}

// Reapplies the text filter to slots already created, so a change of mnw.xy_scale reaches textures
// uploaded earlier; the bind cache is reset because these binds bypass it.
void OGL_text_filters()
{
    const GLint f = OGL_text_filter();
    for (int index : {TEX_INTERFACE, TEX_DOUBLE_FONT, TEX_BACKGROUND}) {
        if (!glIsTexture((GLuint)index)) continue;
        glBindTexture(GL_TEXTURE_2D, (GLuint)index);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    }
    OGL_bind_reset();
}

// Each level is the 2 x 2 mean of the one before, written over the start of
// the same array: the write position never passes the read position, so no
// second buffer is needed.
void OGL_mini_me(const char* path, int index, int filter_type, int rgb_type, unsigned char* array)
{
    if (!check_index(index, path)) return;
    const float full_dx = ren.tex_dx_tot[index];
    const float full_dy = ren.tex_dy_tot[index];
    const int bytes = tex_bytes(rgb_type);
    int w = (int)full_dx, h = (int)full_dy;
    int level = 0;
    // A side of 1 stays 1 while the other keeps halving: 4 x 1 gives 2 x 1 at level 1 and 1 x 1 at
    // level 2.
    while (w > 1 || h > 1) {
        level++;
        const int nw = w > 1 ? w / 2 : 1;
        const int nh = h > 1 ? h / 2 : 1;
        for (int j = 0; j < nh; j++) {
            for (int i = 0; i < nw; i++) {
                // When a side has run out the second sample is -1 and skipped, so n counts only
                // real texels and a 1-wide level averages two.
                const int x0 = 2 * i < w ? 2 * i : w - 1, x1 = 2 * i + 1 < w ? 2 * i + 1 : -1;
                const int y0 = 2 * j < h ? 2 * j : h - 1, y1 = 2 * j + 1 < h ? 2 * j + 1 : -1;
                for (int c = 0; c < bytes; c++) {
                    int sum = 0, n = 0;
                    const int xs[2] = {x0, x1}, ys[2] = {y0, y1};
                    for (int yy : ys) {
                        if (yy < 0) continue;
                        for (int xx : xs) {
                            if (xx < 0) continue;
                            sum += array[((size_t)yy * w + xx) * bytes + c];
                            n++;
                        }
                    }
                    array[((size_t)j * nw + i) * bytes + c] = (unsigned char)(sum / n);
                }
            }
        }
        w = nw;
        h = nh;
        // OGL_load_tex reads its size from the slot extents, so they hold each level's size during
        // its upload and are put back to full size afterwards.
        ren.tex_dx_tot[index] = (float)w;
        ren.tex_dy_tot[index] = (float)h;
        OGL_load_tex(path, index, level, filter_type, rgb_type, array);
    }
    ren.tex_dx_tot[index] = full_dx;
    ren.tex_dy_tot[index] = full_dy;
}
