// hl_bitmap.h -- image loading (PNG, 24-bit BMP) into the scratch images, texture upload, mipmaps, BMP writing
//
// Images pass through two shared scratch buffers, bottom row first, RGB(A)
// bytes; one load at a time, on the main thread. Whatever reads
// scratch_array after a load (colour sampling, the background fill) must do
// so before the next load.
#pragma once

#include <cstddef>

constexpr int SCRATCH_BYTES = 1024 * 1024 * 4 + 15;

extern unsigned char scratch_array_raw[SCRATCH_BYTES];
extern unsigned char scratch_array_temp[SCRATCH_BYTES];
extern unsigned char* scratch_array;   // 16-byte aligned start inside scratch_array_raw

// The bitmaps folder (":" between folders). Start-up sets it; while empty the
// loader uses the file layer's bmp_dir.
extern char bmp_path[500];

// Load types (where the image goes) and filter types (pixel format, alpha, mipmaps).
enum {
    TEX_LOAD_UPLOAD = -100,
    TEX_LOAD_SCRATCH = -101,
    TEX_LOAD_SCRATCH_ALPHA = -102,
    TEX_LOAD_OVERLAY_A = -106,
    TEX_LOAD_OVERLAY_B = -107,
};
enum {
    TEX_RGB = -107,
    TEX_RGB_MIP = -108,
    TEX_KEYED = -109,
    TEX_BRIGHT_ALPHA = -110,
    TEX_KEYED_MIP = -111,
    TEX_BRIGHT_ALPHA_MIP = -112,
    TEX_ALPHA_ONLY = -113,
};

int OGL_texbmp(int type, int index, int filter_type, const char* hard_path);
void OGL_load_tex(const char* path, int index, int reduction, int filter_type, int rgb_type, unsigned char* array);
void OGL_mini_me(const char* path, int index, int filter_type, int rgb_type, unsigned char* array);
// The mean colour of texture `index` (its last, one-texel mip level), once
// its whole mip chain is loaded; false for a texture without mipmaps.
bool OGL_tex_mean(int index, float rgb[3]);
// A texture slot's allocated and shown size (ren.tex_dx_tot, tex_dy_tot,
// tex_dx_vis, tex_dy_vis) for a texture made outside the image loader (the
// window background, the movie's capture).
void OGL_set_tex_extent(int index, float dx_tot, float dy_tot, float dx_vis, float dy_vis);

int load_png_into_scratch(const char* path, int index, int type, int bytes, int* full_width);
int load_bmp_into_scratch(const char* path, int index, int type, int bytes, int filter_type, int* full_width);
// The same decoders over bytes already in memory (the file readers map the
// file and call these; the fuzz targets call them directly).
int decode_png_into_scratch(const unsigned char* data, size_t size, const char* path, int index, int type, int bytes,
                            int* full_width);
int decode_bmp_into_scratch(const unsigned char* data, size_t size, const char* path, int index, int type, int bytes,
                            int filter_type, int* full_width);

float get_scale(const char* path, int index, int type, int dx, int dy, int os_x, int os_y, int* full_width);
bool check_dx(float v, const char* path);
bool check_dy(float v, const char* path);
bool check_type(int v, const char* path);
bool check_index(int v, const char* path);
bool check_filter_type(int v, const char* path);
bool check_bytes(int v, const char* path);
bool check_rgb_type(int v, const char* path);

// Four bytes a pixel, red first: GL_RGBA's number, for the loads made from
// folders that include no GL header.
constexpr int TEX_PIXELS_RGBA = 0x1908;

// Pixel format (GL_RGB, GL_RGBA or GL_ALPHA) and bytes per pixel of a load.
int tex_rgb_type(int type, int filter_type);
int tex_bytes(int rgb_type);

// Writes the first dx * dy * 3 bytes of scratch_array (RGB, bottom row first)
// as a 24-bit BMP. Returns false when the file cannot be written.
bool OGL_make_bmp(const char* path, int dx, int dy);
// The same from a picture of its own (RGB rows, bottom up), for pictures
// larger than the scratch array; the picture's bytes are reordered in place.
bool OGL_write_bmp(const char* path, int dx, int dy, unsigned char* rgb);
// Whether a texture slot holds lettering (the fonts, the interface image, the
// window background): drawn texel for pixel at a whole-number scale.
bool OGL_is_text_slot(int index);
// Filter of the lettering slots for the current scale: nearest at whole
// numbers (sharp), linear below 1 (a picture shrunk to fit a small window).
int OGL_text_filter();
// Puts that filter on the loaded lettering slots (after a scale change).
void OGL_text_filters();
