// hl_graph.h -- the 2-D drawing layer: GL state switch, colours, primitives, text, numbers, screenshots
//
// Every call sets the full OpenGL state it needs through OGL_setstate, so
// callers never have to know what was drawn before them. 2-D coordinates are
// logical units (1024 x 768, origin bottom left) relative to the window on
// top (mnw.win_x, mnw.win_y); only the background is absolute.
#pragma once

#include "render/hl_palette.h"

// State-switch codes (one code space for all six arguments of OGL_setstate).
enum {
    OGL_FOG_ON = 0, OGL_FOG_OFF = 1,
    OGL_LIT_ON = 2, OGL_LIT_OFF = 3,
    OGL_AL_NONE = 4, OGL_AL_BLEND = 5, OGL_AL_TEST = 6, OGL_AL_BOTH = 7,
    OGL_DEPTH_ON = 8, OGL_DEPTH_OFF = 9,
    OGL_DWRITE_ON = 10, OGL_DWRITE_OFF = 11,
};

// Fonts (the `charset` argument of the text calls).
enum { FONT_PROP = 100, FONT_MONO6 = 101, FONT_MONO10 = 102, FONT_DOUBLE = 103 };

// Texture slots of the interface.
constexpr int TEX_INTERFACE = 466;
constexpr int TEX_DOUBLE_FONT = 467;
constexpr int TEX_BLANK = 476;
constexpr int TEX_BACKGROUND = 478;
constexpr int TEX_MOVIE = 418;   // the screen, copied for scaling to the movie size

// Extra pieces of the interface image that the game places itself (texel
// centres, rows counted from the bottom; all are drawn with BTN_util_element
// or OGL_2dquad). Sizes are full widths and heights in texels.
constexpr int ART_ZAP_S = 20, ART_ZAP_T = 110, ART_ZAP_D = 14;          // window close box
constexpr int ART_ZAP_PRESSED_S = 40, ART_ZAP_PRESSED_T = 110;          // close box, pressed
constexpr int ART_MENU_ARROW_S = 60, ART_MENU_ARROW_T = 110, ART_MENU_ARROW_D = 9;  // sub-menu arrow
// File icons for the dialog list, 10 x 10, one per file kind:
// centre s = ART_ICON_S0 + 12 * art_icon_index(kind), t = ART_ICON_T.
constexpr int ART_ICON_S0 = 346, ART_ICON_T = 70, ART_ICON_D = 10;
int art_icon_index(int file_type);   // 0 folder, 1 ship, 2 region, 3 image, 4 text, 5 other

// Texture binding cache and state.
extern int o_tex[4];
extern int num_texes;
extern int shot;

void OGL_viewport(int dims, float rat_x1, float rat_y1, float rat_x2, float rat_y2, float pix_x1, float pix_y1,
                  float pix_x2, float pix_y2, float near_clip, float far_clip, float zoom);
// What OGL_viewport with dimension 3 hands GL: the frustum bounds and the
// viewport in pixels. Anything that must land exactly on a 3-D picture
// (the HUD's markers) projects with these very numbers.
struct ogl_perspective {
    float left, right, bottom, top, znear, zfar;
    int vp[4];
};
void OGL_perspective_of(float rat_x1, float rat_y1, float rat_x2, float rat_y2, float pix_x1, float pix_y1,
                        float pix_x2, float pix_y2, float near_clip, float far_clip, float zoom, ogl_perspective* p);
void OGL_setstate(int fog, int tex, int lit, int al, int deR, int deW);
// Half a pixel in logical units: where lines and frames are moved to hit pixel centres.
float OGL_half_pixel();

// The state combinations the game draws with (fog, textures, lighting,
// alpha, depth test, depth writes).
struct ogl_state {
    int fog, tex, lit, al, deR, deW;
};
// flat 2-D over everything, blended
constexpr ogl_state ST_2D_BLEND = {OGL_FOG_OFF, 0, OGL_LIT_OFF, OGL_AL_BLEND, OGL_DEPTH_OFF, OGL_DWRITE_OFF};
// flat 2-D over everything, opaque
constexpr ogl_state ST_2D_SOLID = {OGL_FOG_OFF, 0, OGL_LIT_OFF, OGL_AL_NONE, OGL_DEPTH_OFF, OGL_DWRITE_OFF};
// textured 2-D over everything, blended
constexpr ogl_state ST_2D_TEX_BLEND = {OGL_FOG_OFF, 1, OGL_LIT_OFF, OGL_AL_BLEND, OGL_DEPTH_OFF, OGL_DWRITE_OFF};
// textured 2-D over everything, opaque
constexpr ogl_state ST_2D_TEX_SOLID = {OGL_FOG_OFF, 1, OGL_LIT_OFF, OGL_AL_NONE, OGL_DEPTH_OFF, OGL_DWRITE_OFF};
// points at infinity: fogged, blended, no depth
constexpr ogl_state ST_STARS = {OGL_FOG_ON, 0, OGL_LIT_OFF, OGL_AL_BLEND, OGL_DEPTH_OFF, OGL_DWRITE_OFF};
// lit, textured, fogged solid surfaces
constexpr ogl_state ST_HULL = {OGL_FOG_ON, 1, OGL_LIT_ON, OGL_AL_NONE, OGL_DEPTH_ON, OGL_DWRITE_ON};
// lit, textured, fogged see-through surfaces
constexpr ogl_state ST_HULL_GLASS = {OGL_FOG_ON, 1, OGL_LIT_ON, OGL_AL_BLEND, OGL_DEPTH_ON, OGL_DWRITE_OFF};
// lit, textured, fogged surfaces with cut-out holes
constexpr ogl_state ST_HULL_CUTOUT = {OGL_FOG_ON, 1, OGL_LIT_ON, OGL_AL_TEST, OGL_DEPTH_ON, OGL_DWRITE_ON};
// lit, textured solids without fog (rocks, planet)
constexpr ogl_state ST_BODY = {OGL_FOG_OFF, 1, OGL_LIT_ON, OGL_AL_NONE, OGL_DEPTH_ON, OGL_DWRITE_ON};
// unlit textured glows: depth-tested, no depth writes
constexpr ogl_state ST_GLOW = {OGL_FOG_OFF, 1, OGL_LIT_OFF, OGL_AL_BLEND, OGL_DEPTH_ON, OGL_DWRITE_OFF};
// unlit blended lines that still occlude (laser beams)
constexpr ogl_state ST_BEAM = {OGL_FOG_OFF, 0, OGL_LIT_OFF, OGL_AL_BLEND, OGL_DEPTH_ON, OGL_DWRITE_ON};
inline void OGL_setstate(const ogl_state& s) { OGL_setstate(s.fog, s.tex, s.lit, s.al, s.deR, s.deW); }
void OGL_bind(int tex, int unit);
void OGL_bind_reset();   // forget the cache (after textures were deleted or the context changed)
void OGL_assigncolor(int index, float r, float g, float b);
void OGL_setcolorINDEX(int index, float a);
void OGL_setcolorRGBA(float r, float g, float b, float a, int is_light);
void OGL_scissors(float x, float y, float dx, float dy);
void OGL_scissors_end();
void OGL_sbuf();

void OGL_line(int color, float alpha, float x1, float y1, float x2, float y2);
void OGL_fillrect(int color, float alpha, float x, float y, float dx, float dy);
void OGL_framerect(int color, float alpha, float x, float y, float dx, float dy);
void OGL_grayrect(float x1, float y1, float x2, float y2, float rat);
void OGL_2dquad(int tex, int col, float alp, float x1, float y1, float s1, float t1, float x2, float y2, float s2,
                float t2, float x3, float y3, float s3, float t3, float x4, float y4, float s4, float t4, int num_tex,
                int alB);

void OGL_string(int color, float x, float y, const char* input, float dx, int charset);
// Each call tells hooks.string_drawn (core/hl_hooks.h) the box of ink it
// drew, while a layout check watches a window.
void OGL_char(float x, float y, float s_pix, float t_pix, float ds_pix, float dt_pix, int n, int charset);
void OGL_number(int color, float x, float y, float input, int dig, int dec, int charset);
float OGL_strtex(int charset, int color, float* s1_pix, float* t1_pix, float* ds_pix, float* dt_pix);
int chr_dx(int c);
int str_dx(const char* text);
int OGL_glyph_cell(int c);   // cell of a font 100..102 character, -1 when it has none

void OGL_plot_background();
void OGL_screenshot();

// Korean glyph-number line ("12 345 7") to the two-byte encoding; returns the
// number of bytes written (at most dim - 1), terminated.
int MACIBM_korean_encode(const char* numbers, char* out, int dim);
// Glyph numbers from KOREAN_LATIN_FIRST on are the printable ASCII
// characters (space first), drawn with the proportional font and raised to
// sit on the Hangul glyphs' baseline.
constexpr int KOREAN_LATIN_FIRST = 900;
constexpr float KOREAN_CELL_DX = 13.0f;   // a Hangul glyph's advance
constexpr float KOREAN_LATIN_RISE = 1.0f;
// The last pair of Korean glyph bytes that stands for ASCII character ch,
// or nullptr; and the width a Korean glyph string advances by.
const char* korean_last_latin(const char* glyphs, int ch);
float korean_dx(const char* glyphs);

// Hangul in texts (the Korean text file): a syllable U+AC00..U+D7A3 written
// in UTF-8 is drawn from the double-byte font's cell for it, inside any
// string of fonts 100..102. The cells come with the Korean glyph image.
void OGL_clear_hangul_cells();
void OGL_set_hangul_cell(unsigned codepoint, int cell);
// Text Hangul cells hold 10 x 10 glyphs on the Latin baseline.
constexpr float HANGUL_TEXT_DX = 11.0f;
// Bytes of the Hangul syllable at p (3), or 0 when p does not start one; its
// cell (-1 when the image has none) goes to *cell when given.
int OGL_hangul_at(const char* p, int* cell = nullptr);
