// hl_graph.cpp -- the 2-D drawing layer: GL state switch, colours, primitives, text, numbers, screenshots
#include "render/hl_graph.h"

#include "core/hl_util.h"
#include "core/hl_alert.h"
#include "core/hl_hooks.h"
#include "core/hl_mnw.h"
#include "core/io_places.h"
#include "core/io_utils.h"
#include "platform/plat.h"
#include "render/hl_bitmap.h"
#include "core/ren.h"
#include "render/hl_palette.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#ifndef GL_TEXTURE0_ARB
#define GL_TEXTURE0_ARB 0x84C0
#endif

// [SECTION] globals
// [SECTION] state switch and binding
// [SECTION] viewport, colours, scissors
// [SECTION] primitives
// [SECTION] text
// [SECTION] numbers
// [SECTION] background and screenshot

// ---------------------------------------------------------------------------
// [SECTION] globals

int o_tex[4] = {-1, -1, -1, -1};
int num_texes = 0;
int shot = 0;

namespace {

// Nearest whole number, halves away from zero (pen positions snap to pixels so
// glyphs are not smeared across two texel columns).
float nearest(float v) { return v >= 0 ? std::floor(v + 0.5f) : -std::floor(-v + 0.5f); }

// The core name: every Linux GL library exports it (libOpenGL has no ARB
// names), so unit switching works without a start-up-fetched pointer, also in
// tools and tests that never run the framework's start-up.
void active_unit(int u) { glActiveTexture(GL_TEXTURE0_ARB + u); }

// Units the card offers; a card without the multitexture extension still has
// the one unit every OpenGL 1.1 implementation provides.
int card_units() { return ren.num_tex_units > 1 ? (ren.num_tex_units < 4 ? ren.num_tex_units : 4) : 1; }

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] state switch and binding

// The switch asks OpenGL rather than keeping a shadow copy, so that a GL call
// made elsewhere can never leave the two out of step; it only touches the
// switches that differ, since every primitive calls it with its full state.
void OGL_setstate(int fog, int tex, int lit, int al, int deR, int deW)
{
    const int cur_fog_off = glIsEnabled(GL_FOG) ? 0 : 1;
    const int cur_tex = glIsEnabled(GL_TEXTURE_2D) ? num_texes : 0;
    const int cur_lit = glIsEnabled(GL_LIGHTING) ? 2 : 3;
    const int cur_deR = glIsEnabled(GL_DEPTH_TEST) ? 8 : 9;
    const bool cur_blend = glIsEnabled(GL_BLEND);
    const bool cur_atest = glIsEnabled(GL_ALPHA_TEST);

    if (cur_fog_off != fog) {
        if (fog == 0) glEnable(GL_FOG);
        else glDisable(GL_FOG);
    }
    if (cur_tex != tex) {
        if (tex < 1) glDisable(GL_TEXTURE_2D);
        else glEnable(GL_TEXTURE_2D);
    }
    if (cur_lit != lit) {
        if (lit == 2) {
            glEnable(GL_LIGHTING);
            glEnable(GL_LIGHT0);
        } else {
            glDisable(GL_LIGHTING);
            glDisable(GL_LIGHT0);
        }
    }
    if (cur_deR != deR) {
        if (deR == 8) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(deW == 10 ? GL_TRUE : GL_FALSE);

    if (al >= 4 && al <= 7) {
        const bool want_blend = (al == 5 || al == 7);
        const bool want_atest = (al == 6 || al == 7);
        if (want_blend != cur_blend) {
            if (want_blend) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
        }
        if (want_atest != cur_atest) {
            if (want_atest) glEnable(GL_ALPHA_TEST);
            else glDisable(GL_ALPHA_TEST);
        }
    }

    if (cur_tex != tex) {
        const int old = num_texes;
        const int units = card_units();
        int n = tex < 0 ? 0 : tex;
        if (n > units) n = units;
        num_texes = n;
        if (!(old < 2 && tex < 2)) {
            for (int u = 0; u < 4 && u < units; u++) {
                if (u < tex) {
                    active_unit(u);
                    glEnable(GL_TEXTURE_2D);
                } else if (u < old) {
                    active_unit(u);
                    glDisable(GL_TEXTURE_2D);
                }
            }
            active_unit(0);
        }
    }
    OGL_setcolorINDEX(COL_PLAIN, 1.0f);
}

void OGL_bind(int tex, int unit)
{
    if (unit < 0 || unit > 3) return;
    if (o_tex[unit] == tex) return;
    o_tex[unit] = tex;
    const bool switch_unit = unit > 0 && num_texes != 1;
    if (switch_unit) active_unit(unit);
    glBindTexture(GL_TEXTURE_2D, (GLuint)tex);
    if (switch_unit) active_unit(0);
}

void OGL_bind_reset()
{
    for (int& t : o_tex) t = -1;
}

// ---------------------------------------------------------------------------
// [SECTION] viewport, colours, scissors

void OGL_perspective_of(float rat_x1, float rat_y1, float rat_x2, float rat_y2, float pix_x1, float pix_y1,
                        float pix_x2, float pix_y2, float near_clip, float far_clip, float zoom, ogl_perspective* p)
{
    if (zoom == 0) zoom = 1;
    const float x1 = (pix_x1 + mnw.x_off) * mnw.xy_scale;
    const float y1 = pix_y1 * mnw.xy_scale;
    const float x2 = (pix_x2 + mnw.x_off) * mnw.xy_scale;
    const float y2 = pix_y2 * mnw.xy_scale;
    const float pdx = x2 - x1;
    const float pdy = y2 - y1;
    const float aspect = pdx != 0 ? pdy / pdx : 1.0f;
    p->left = rat_x1 * near_clip / zoom;
    p->right = rat_x2 * near_clip / zoom;
    p->bottom = rat_y1 * near_clip * aspect / zoom;
    p->top = rat_y2 * near_clip * aspect / zoom;
    p->znear = near_clip;
    p->zfar = far_clip;
    p->vp[0] = (int)x1;
    p->vp[1] = (int)y1;
    p->vp[2] = (int)pdx;
    p->vp[3] = (int)pdy;
}

void OGL_viewport(int dims, float rat_x1, float rat_y1, float rat_x2, float rat_y2, float pix_x1, float pix_y1,
                  float pix_x2, float pix_y2, float near_clip, float far_clip, float zoom)
{
    if (zoom == 0) zoom = 1;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (dims == 2) {
        glOrtho(mnw.x1_pix / zoom, mnw.x2_pix / zoom, mnw.y1_pix / zoom, mnw.y2_pix / zoom, -1.0, 1.0);
        glViewport(0, 0, mnw.x_res_now, mnw.y_res_now);
        // Flat work is never culled: the start-up turns culling on for the
        // clockwise 3-D geometry, and the 2-D quads would otherwise vanish.
        glDisable(GL_CULL_FACE);
    } else {
        ogl_perspective p;
        OGL_perspective_of(rat_x1, rat_y1, rat_x2, rat_y2, pix_x1, pix_y1, pix_x2, pix_y2, near_clip, far_clip, zoom, &p);
        glFrustum(p.left, p.right, p.bottom, p.top, p.znear, p.zfar);
        glViewport(p.vp[0], p.vp[1], p.vp[2], p.vp[3]);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void OGL_assigncolor(int index, float r, float g, float b)
{
    if (index < 0 || index >= COL_COUNT) return;
    col_rgb[index][0] = r;
    col_rgb[index][1] = g;
    col_rgb[index][2] = b;
}

void OGL_setcolorINDEX(int index, float a)
{
    if (index < 0 || index >= COL_COUNT) index = 44;
    if (a > 0.99f) glColor3f(col_rgb[index][0], col_rgb[index][1], col_rgb[index][2]);
    else glColor4f(col_rgb[index][0], col_rgb[index][1], col_rgb[index][2], a);
}

// `is_light` marks a colour meant for a light's glow; with colour material on
// the plain colour already drives lit surfaces, so both take the same path
// (a material emission here would leak into everything drawn after).
void OGL_setcolorRGBA(float r, float g, float b, float a, int /*is_light*/) { glColor4f(r, g, b, a); }

void OGL_scissors(float x, float y, float dx, float dy)
{
    const float s = mnw.xy_scale;
    const int x1 = (int)((mnw.x_off + mnw.win_x + x) * s);
    const int y1 = (int)((mnw.win_y + y) * s);
    const int x2 = (int)((mnw.x_off + mnw.win_x + x + dx) * s);
    const int y2 = (int)((mnw.win_y + y + dy) * s);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x1, y1, x2 - x1, y2 - y1);
}

void OGL_scissors_end() { glDisable(GL_SCISSOR_TEST); }

void OGL_sbuf()
{
    glColor4f(1, 1, 1, 1);
    PLAT_swap();
    // End-to-end runs wait for frames shown and for the window on top rather
    // than for the clock; the line is written only when the harness asks.
    static const bool log_frames = std::getenv("ORBRIX_LOG_FRAMES") != nullptr;
    static unsigned long frames_shown = 0;
    if (log_frames && xer.is_open())
        xer << "frame " << ++frames_shown << " shown, window " << mnw.top_win << ", paused " << mnw.paused << "\n"
            << std::flush;
}

// ---------------------------------------------------------------------------
// [SECTION] primitives

// Lines go through pixel centres: half a pixel, which is half a unit only
// at one pixel a unit (at 2.8 pixels a unit half a unit put a frame 1.4
// pixels off on one side and short on the other).
float OGL_half_pixel() { return 0.5f / (mnw.xy_scale > 0.0f ? mnw.xy_scale : 1.0f); }

void OGL_line(int color, float alpha, float x1, float y1, float x2, float y2)
{
    OGL_setstate(OGL_FOG_OFF, 0, OGL_LIT_OFF, alpha >= 0.99f ? OGL_AL_NONE : OGL_AL_BLEND, OGL_DEPTH_OFF, OGL_DWRITE_OFF);
    OGL_setcolorINDEX(color, alpha);
    const float ox = mnw.win_x + OGL_half_pixel(), oy = mnw.win_y + OGL_half_pixel();
    glBegin(GL_LINES);
    glVertex2f(x1 + ox, y1 + oy);
    glVertex2f(x2 + ox, y2 + oy);
    glEnd();
}

void OGL_fillrect(int color, float alpha, float x, float y, float dx, float dy)
{
    OGL_setstate(ST_2D_BLEND);
    OGL_setcolorINDEX(color, alpha);
    x += mnw.win_x;
    y += mnw.win_y;
    glBegin(GL_QUADS);
    glVertex2f(x, y);
    glVertex2f(x + dx, y);
    glVertex2f(x + dx, y + dy);
    glVertex2f(x, y + dy);
    glEnd();
}

void OGL_framerect(int color, float alpha, float x, float y, float dx, float dy)
{
    OGL_setstate(OGL_FOG_OFF, 0, OGL_LIT_OFF, alpha >= 0.99f ? OGL_AL_NONE : OGL_AL_BLEND, OGL_DEPTH_OFF, OGL_DWRITE_OFF);
    OGL_setcolorINDEX(color, alpha);
    x += mnw.win_x + OGL_half_pixel();
    y += mnw.win_y + OGL_half_pixel();
    glBegin(GL_LINE_STRIP);
    glVertex2f(x, y);
    glVertex2f(x + dx, y);
    glVertex2f(x + dx, y + dy);
    glVertex2f(x, y + dy);
    glVertex2f(x, y);
    glEnd();
}

void OGL_grayrect(float x1, float y1, float x2, float y2, float rat)
{
    OGL_setstate(ST_2D_BLEND);
    OGL_setcolorINDEX(COL_BLACK, rat);
    x1 += mnw.win_x;
    x2 += mnw.win_x;
    y1 += mnw.win_y;
    y2 += mnw.win_y;
    glBegin(GL_QUADS);
    glVertex2f(x1, y1);
    glVertex2f(x2, y1);
    glVertex2f(x2, y2);
    glVertex2f(x1, y2);
    glEnd();
}

void OGL_2dquad(int tex, int col, float alp, float x1, float y1, float s1, float t1, float x2, float y2, float s2,
                float t2, float x3, float y3, float s3, float t3, float x4, float y4, float s4, float t4, int num_tex,
                int alB)
{
    OGL_setstate(OGL_FOG_OFF, num_tex, OGL_LIT_OFF, alB, OGL_DEPTH_OFF, OGL_DWRITE_OFF);
    if (tex > 0) OGL_bind(tex, 0);
    OGL_setcolorINDEX(col, alp);
    const float ox = mnw.win_x, oy = mnw.win_y;
    glBegin(GL_QUADS);
    glTexCoord2f(s1, t1);
    glVertex2f(x1 + ox, y1 + oy);
    glTexCoord2f(s2, t2);
    glVertex2f(x2 + ox, y2 + oy);
    glTexCoord2f(s3, t3);
    glVertex2f(x3 + ox, y3 + oy);
    glTexCoord2f(s4, t4);
    glVertex2f(x4 + ox, y4 + oy);
    glEnd();
}

int art_icon_index(int file_type)
{
    switch (file_type) {
    case 1: return 0;    // folder
    case 13: return 1;   // ship design
    case 14: return 2;   // region
    case 16: return 3;   // image
    case 0: case 20: return 4;   // text
    default: return 5;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] text

namespace {

// Latin-1 letters 0xC0..0xFF: the plain letter each is drawn on ('s' for the
// sharp s), '.' where the fonts have no picture.
const char latin1_base[65] = "AAAAAA.CEEEEIIII.NOOOOO..UUUUY.s"
                             "aaaaaa.ceeeeiiii.nooooo..uuuuy.y";
constexpr int LATIN1_FIRST_CELL = 91;   // after the ASCII cells
constexpr int INV_EXCLAM_CELL = 155, INV_QUESTION_CELL = 156;

char latin1_letter(int c)
{
    c &= 0xFF;
    if (c < 0xC0) return 0;
    const char b = latin1_base[c - 0xC0];
    return b == '.' ? 0 : b;
}

}  // namespace

int chr_dx(int c)
{
    if (const char b = latin1_letter(c)) {
        if (b == 'I' || b == 'i') return 4;   // widened to carry the mark
        if ((c & 0xFF) == 0xDF) return 6;
        return chr_dx(b);
    }
    if ((c & 0xFF) == 0xA1) return 3;
    if ((c & 0xFF) == 0xBF) return 5;
    switch (c & 0xFF) {
    case ',': case '.':
        return 2;
    case '!': case '\'': case ':': case ';': case 'I': case '`': case 'i': case 'l':
        return 3;
    case ' ': case '(': case ')': case '*': case '[': case ']': case 'f': case 'r': case 't': case '|':
        return 4;
    case '$': case '/': case '?': case 'E': case 'F': case 'J': case 'L': case 'S': case 'c': case 'j': case 'k':
    case 's':
        return 5;
    case '+': case '-': case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8':
    case '9': case '=': case 'B': case 'K': case 'P': case 'R': case 'Z': case '\\': case '^': case '_': case 'a':
    case 'b': case 'd': case 'e': case 'g': case 'h': case 'n': case 'o': case 'p': case 'q': case 'u': case 'v':
    case 'x': case 'y': case 'z':
        return 6;
    case '<': case '>': case 'A': case 'C': case 'D': case 'G': case 'H': case 'N': case 'T': case 'U': case 'V':
    case 'X': case 'Y':
        return 7;
    case '#': case '%': case '&': case 'O': case 'Q': case 'm': case 'w':
        return 8;
    case '@': case 'M': case 'W':
        return 9;
    default:
        return 0;
    }
}

namespace {
constexpr unsigned HANGUL_FIRST = 0xAC00, HANGUL_COUNT = 11172;
short hangul_cells[HANGUL_COUNT];
bool hangul_cells_set = false;
} // namespace

void OGL_clear_hangul_cells()
{
    std::fill(std::begin(hangul_cells), std::end(hangul_cells), (short)-1);
    hangul_cells_set = true;
}

void OGL_set_hangul_cell(unsigned codepoint, int cell)
{
    if (!hangul_cells_set) OGL_clear_hangul_cells();
    if (codepoint >= HANGUL_FIRST && codepoint < HANGUL_FIRST + HANGUL_COUNT && cell >= 0 && cell < 40 * 39)
        hangul_cells[codepoint - HANGUL_FIRST] = (short)cell;
}

int OGL_hangul_at(const char* text, int* cell)
{
    const unsigned char* p = (const unsigned char*)text;
    // Every Hangul syllable is a three-byte sequence led by 0xEA..0xED; a
    // Latin-1 "ê" followed by two bytes 0x80..0xBF (none of them drawn) is
    // the only other reading of those bytes.
    if (p[0] < 0xEA || p[0] > 0xED || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) return 0;
    const unsigned cp = ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    if (cp < HANGUL_FIRST || cp >= HANGUL_FIRST + HANGUL_COUNT) return 0;
    if (cell) *cell = hangul_cells_set ? hangul_cells[cp - HANGUL_FIRST] : -1;
    return 3;
}

int str_dx(const char* text)
{
    int w = 0;
    if (!text) return 0;
    for (const unsigned char* p = (const unsigned char*)text; *p; p++) {
        if (const int n = OGL_hangul_at((const char*)p)) {
            w += (int)HANGUL_TEXT_DX;
            p += n - 1;
            continue;
        }
        w += chr_dx(*p);
    }
    return w;
}

int OGL_glyph_cell(int c)
{
    c &= 0xFF;
    if (c == ' ') return 0;
    if (c >= '0' && c <= '9') return 1 + (c - '0');
    if (c >= 'A' && c <= 'Z') return 11 + 2 * (c - 'A');
    if (c >= 'a' && c <= 'z') return 12 + 2 * (c - 'a');
    if (latin1_letter(c)) return LATIN1_FIRST_CELL + (c - 0xC0);
    if (c == 0xA1) return INV_EXCLAM_CELL;
    if (c == 0xBF) return INV_QUESTION_CELL;
    static const char punct[] = "!@#$%^&*()-_+=[]|\\':;<.>,?/`";
    const char* p = std::strchr(punct, c);
    if (c != 0 && p) return 63 + (int)(p - punct);
    return -1;
}

float OGL_strtex(int charset, int color, float* s1_pix, float* t1_pix, float* ds_pix, float* dt_pix)
{
    OGL_setstate(ST_2D_TEX_BLEND);
    OGL_setcolorINDEX(color, 1.0f);
    switch (charset) {
    case 100:
        OGL_bind(TEX_INTERFACE, 0);
        *s1_pix = 0, *t1_pix = 0, *ds_pix = 8, *dt_pix = 11;
        return 0;
    case 101:
        OGL_bind(TEX_INTERFACE, 0);
        *s1_pix = 168, *t1_pix = 0, *ds_pix = 8, *dt_pix = 11;
        return 6;
    case 102:
        OGL_bind(TEX_INTERFACE, 0);
        *s1_pix = 168, *t1_pix = 0, *ds_pix = 8, *dt_pix = 11;
        return 10;
    case 103:
        OGL_bind(TEX_DOUBLE_FONT, 0);
        *s1_pix = 0, *t1_pix = 0, *ds_pix = KOREAN_CELL_DX, *dt_pix = 13;
        return 0;
    default:
        __MACIBM_alert(0, "String proc with bad charset!", "", "", "", ALERT_FATAL, "HL_GRAPH", __LINE__);
        *s1_pix = 0, *t1_pix = 0, *ds_pix = 8, *dt_pix = 11;
        return 0;
    }
}

// One glyph quad inside an open GL_QUADS batch. The pen is already absolute.
void OGL_char(float x, float y, float s_pix, float t_pix, float ds_pix, float dt_pix, int n, int charset)
{
    if (n < 0) return;
    const int per_row = charset == 103 ? 40 : 21;
    const float s = (float)(n % per_row) * ds_pix + s_pix;
    const float t = (float)(n / per_row) * dt_pix + t_pix;
    const float k = 1.0f / 512.0f;
    glTexCoord2f(s * k, t * k);
    glVertex2f(x, y);
    glTexCoord2f((s + ds_pix) * k, t * k);
    glVertex2f(x + ds_pix, y);
    glTexCoord2f((s + ds_pix) * k, (t + dt_pix) * k);
    glVertex2f(x + ds_pix, y + dt_pix);
    glTexCoord2f(s * k, (t + dt_pix) * k);
    glVertex2f(x, y + dt_pix);
}

namespace {
bool word_break(unsigned char c) { return c == ' ' || c == '-' || c == '/' || c == ':'; }
} // namespace

void OGL_string(int color, float x, float y, const char* input, float dx, int charset)
{
    if (charset < 100 || charset > 103) {
        __MACIBM_alert(0, "String proc with bad charset!", "", "", "", ALERT_FATAL, "HL_GRAPH", __LINE__);
        return;
    }
    if (!input) return;
    float s1, t1, ds, dt;
    const float pitch = OGL_strtex(charset, color, &s1, &t1, &ds, &dt);
    float px = nearest(x + mnw.win_x);
    float py = nearest(y + mnw.win_y) - 2;
    const float x1 = px;
    const bool wrap = dx < 9999;
    const bool dbl = charset == 103;

    // Latin letters and digits in Korean text come from the proportional
    // font, drawn after the Hangul glyphs since they need its texture.
    struct latin_glyph {
        float x, y;
        int cell;
    };
    static std::vector<latin_glyph> latin;
    latin.clear();
    // And Hangul in a text of the Latin fonts comes from the double-byte
    // font, drawn after the Latin glyphs.
    static std::vector<latin_glyph> hangul;
    hangul.clear();

    const unsigned char* p = (const unsigned char*)input;
    float ink_x1 = 1e9f, ink_y1 = 1e9f, ink_x2 = -1e9f, ink_y2 = -1e9f;
    glBegin(GL_QUADS);
    while (*p) {
        const unsigned char c = *p;
        int step = 1;
        if (c != '\r' && c != '\n' && c != '\t') {
            int cell;
            bool drawn_later = false;
            float adv = pitch > 0 ? pitch : (float)chr_dx(c);
            if (dbl) {
                const unsigned char c2 = p[1];
                cell = c2 ? (c - 1) * 127 + (c2 - 1) : -1;
                if (c < 1 || c > 127 || c2 < 1 || c2 > 127) cell = -1;
                // A double-byte glyph's first byte is 1..8, which has no
                // advance in the proportional table: such glyphs move on by
                // their cell width.
                adv = ds;
                if (cell >= KOREAN_LATIN_FIRST && cell < KOREAN_LATIN_FIRST + 95) {
                    const int ch = ' ' + cell - KOREAN_LATIN_FIRST;
                    latin.push_back({px, py + KOREAN_LATIN_RISE, OGL_glyph_cell(ch)});
                    adv = (float)chr_dx(ch);
                    cell = -1;
                    drawn_later = true;
                }
            } else if (int hcell; const int n = OGL_hangul_at((const char*)p, &hcell)) {
                cell = -1;
                adv = HANGUL_TEXT_DX;
                step = n;
                if (hcell >= 0) {
                    hangul.push_back({px, py, hcell});
                    drawn_later = true;   // its ink takes a Latin glyph's box
                }
            } else {
                cell = OGL_glyph_cell(c);
            }
            OGL_char(px, py, s1, t1, ds, dt, cell, charset);
            if (hooks.string_drawn && (cell >= 0 || drawn_later) && adv > 0) {
                // The ink: the advance less its one-unit gap, the cell less
                // its empty top and bottom rows.
                ink_x1 = std::fmin(ink_x1, px);
                ink_x2 = std::fmax(ink_x2, px + adv - 1.0f);
                ink_y1 = std::fmin(ink_y1, py + 1.0f);
                ink_y2 = std::fmax(ink_y2, py + dt - 1.0f);
            }
            px += adv;
            if (dbl && p[1]) step = 2;
        }
        p += step;
        if (wrap) {
            int word = 0;
            for (const unsigned char* q = p; *q && !word_break(*q); q++) word += 6;
            if (word_break(p[-1]) && x1 + dx < px + word) {
                px = x1;
                py -= 10;
            }
            if (*p == '\n') {
                px = x1;
                py -= 10;
            }
        }
    }
    glEnd();
    if (!latin.empty()) {
        OGL_strtex(FONT_PROP, color, &s1, &t1, &ds, &dt);
        glBegin(GL_QUADS);
        for (const latin_glyph& g : latin) OGL_char(g.x, g.y, s1, t1, ds, dt, g.cell, FONT_PROP);
        glEnd();
    }
    if (!hangul.empty()) {
        OGL_strtex(FONT_DOUBLE, color, &s1, &t1, &ds, &dt);
        glBegin(GL_QUADS);
        for (const latin_glyph& g : hangul) OGL_char(g.x, g.y, s1, t1, ds, dt, g.cell, FONT_DOUBLE);
        glEnd();
    }
    if (hooks.string_drawn && ink_x2 >= ink_x1)
        hooks.string_drawn(ink_x1 - mnw.win_x, ink_y1 - mnw.win_y, ink_x2 - mnw.win_x, ink_y2 - mnw.win_y, input);
}

// ---------------------------------------------------------------------------
// [SECTION] numbers

// Every digit sits in a fixed cell so that a column of changing values never
// jitters; the point and the separators are drawn between cells.
void OGL_number(int color, float x, float y, float input, int dig, int dec, int charset)
{
    if (charset != 101 && charset != 102) {
        __MACIBM_alert(0, "Numbers must be mono-spaced!",
                       "This is because we increment by a constant step size for each digit.", "", "", ALERT_FATAL,
                       "HL_GRAPH", __LINE__);
        return;
    }
    float s1, t1, ds, dt;
    const float p = OGL_strtex(charset, color, &s1, &t1, &ds, &dt);
    const float x0 = nearest(x + mnw.win_x);
    const float y0 = nearest(y + mnw.win_y) - 2;
    if (!std::isfinite(input)) {
        // An infinite or undefined value has no digits; a row of dashes says
        // so without hanging the exponent search below.
        glBegin(GL_QUADS);
        for (int k = 1; k <= (dig > 0 ? dig : 1); k++)
            OGL_char(x0 - p + (float)k * p, y0, s1, t1, ds, dt, OGL_glyph_cell('-'), charset);
        glEnd();
        return;
    }
    const bool neg = input < 0;
    double v = std::fabs((double)input);
    if (dec < 0) dec = 0;
    const double scaled = v * std::pow(10.0, dec);

    int need = 1;
    static const double limits[9] = {9, 99, 999, 9999, 99999, 999999, 9999999, 100000000, 1000000000};
    for (double lim : limits)
        if (scaled > lim) need++;

    const int cell_minus = OGL_glyph_cell('-');
    const int cell_point = OGL_glyph_cell('.');
    const int cell_comma = OGL_glyph_cell(',');
    const float c = x0 - p;

    glBegin(GL_QUADS);
    if (neg && scaled > 0.1) OGL_char(x0 - p + 1, y0, s1, t1, ds, dt, cell_minus, charset);

    if (dig < need) {
        int exponent = 2;
        while (v >= 999) {
            v /= 10;
            exponent++;
        }
        const int m = (int)nearest((float)v);
        // The point goes between the first two digit cells, as in a plain
        // number: two pixels further on it sat on the second digit of the
        // small font, and "1.54x5" read "154x5". It stands on the line like
        // every other point: a line lower, the numbers' two-texel point
        // would reach below it and read as a comma.
        OGL_char(c + 1.5f * p, y0, s1, t1, ds, dt, cell_point, charset);
        OGL_char(c + 1 * p, y0, s1, t1, ds, dt, 1 + (m / 100) % 10, charset);
        OGL_char(c + 2 * p, y0, s1, t1, ds, dt, 1 + (m / 10) % 10, charset);
        OGL_char(c + 3 * p, y0, s1, t1, ds, dt, 1 + m % 10, charset);
        OGL_char(c + 4 * p, y0, s1, t1, ds, dt, OGL_glyph_cell('x'), charset);
        // Floats reach 10^38: a two-digit exponent takes a sixth cell rather
        // than showing only its last digit.
        if (exponent >= 10) {
            OGL_char(c + 5 * p, y0, s1, t1, ds, dt, 1 + (exponent / 10) % 10, charset);
            OGL_char(c + 6 * p, y0, s1, t1, ds, dt, 1 + exponent % 10, charset);
        } else {
            OGL_char(c + 5 * p, y0, s1, t1, ds, dt, 1 + exponent, charset);
        }
    } else {
        const double r = scaled + 0.5;
        if (dec > 0) OGL_char(c + p * ((float)(dig - dec) + 0.5f), y0, s1, t1, ds, dt, cell_point, charset);
        for (int sep : {3, 6, 9})
            if (sep < dig - dec) OGL_char(c + p * ((float)(dig - dec - sep) + 0.5f), y0, s1, t1, ds, dt, cell_comma, charset);
        int cell = 1;
        for (int k = 10; k >= 0; k--) {
            if (dig > k) {
                const int d = (int)std::fmod(std::floor(r / std::pow(10.0, k)), 10.0);
                OGL_char(c + (float)cell * p, y0, s1, t1, ds, dt, 1 + d, charset);
                cell++;
            }
        }
    }
    glEnd();
}

// ---------------------------------------------------------------------------
// [SECTION] background and screenshot

void OGL_plot_background()
{
    if ((mnw.x_off > 0.5f || mnw.y_off > 0.5f) && mnw.top_win != WIN_NONE) {
        OGL_setstate(ST_2D_SOLID);
        OGL_setcolorINDEX(COL_WIN_FILL, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(mnw.x1_pix, mnw.y1_pix);
        glVertex2f(mnw.x2_pix, mnw.y1_pix);
        glVertex2f(mnw.x2_pix, mnw.y2_pix);
        glVertex2f(mnw.x1_pix, mnw.y2_pix);
        glEnd();
    }
    OGL_setstate(OGL_FOG_OFF, 1, OGL_LIT_OFF, ren.current_alpha <= 0.99f ? OGL_AL_BLEND : OGL_AL_TEST, OGL_DEPTH_OFF, OGL_DWRITE_OFF);
    OGL_bind(TEX_BACKGROUND, 0);
    OGL_setcolorINDEX(COL_WHITE, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(1024, 0);
    glTexCoord2f(1, 1);
    glVertex2f(1024, 1024);
    glTexCoord2f(0, 1);
    glVertex2f(0, 1024);
    glEnd();
}

static bool file_exists(const char* path)
{
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

void OGL_screenshot()
{
    // The counter starts at 1 each run; numbers an earlier run has used are
    // skipped, so a new run never writes over the pictures of the last one.
    char path[600], file[600];
    do {
        shot++;
        std::snprintf(path, sizeof path, "%sscreenshot_%d.bmp", IO_screenshot_folder(), shot);
        std::snprintf(file, sizeof file, "%s", path);
        set_dir_chars(file);
    } while (file_exists(file) && shot < 1000000);
    if (!IO_make_players_folder(IO_screenshot_folder())) return;
    // The whole screen, whatever its size: a 4K picture is far larger than
    // the scratch array, so it gets a buffer of its own, kept for the next shot.
    static std::vector<unsigned char> pixels;
    const int cols = mnw.x_res_now > 1 ? mnw.x_res_now : 1;
    const int rows = mnw.y_res_now > 1 ? mnw.y_res_now : 1;
    pixels.resize((size_t)cols * rows * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, cols, rows, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    if (!OGL_write_bmp(path, cols, rows, pixels.data()))
        __MACIBM_alert(0, "I could not write the screenshot!", path,
                       "Is its folder writable, and is there room left on the disk?", "", ALERT_WARNING,
                       "HL_GRAPH", __LINE__);
}

static int korean_cell(const unsigned char* p)
{
    if (p[0] < 1 || p[0] > 127 || p[1] < 1 || p[1] > 127) return -1;
    return (p[0] - 1) * 127 + (p[1] - 1);
}

const char* korean_last_latin(const char* glyphs, int ch)
{
    const char* last = nullptr;
    for (const unsigned char* p = (const unsigned char*)glyphs; p[0] && p[1]; p += 2)
        if (korean_cell(p) == KOREAN_LATIN_FIRST + ch - ' ') last = (const char*)p;
    return last;
}

float korean_dx(const char* glyphs)
{
    float w = 0.0f;
    for (const unsigned char* p = (const unsigned char*)glyphs; p[0] && p[1]; p += 2) {
        const int cell = korean_cell(p);
        w += cell >= KOREAN_LATIN_FIRST && cell < KOREAN_LATIN_FIRST + 95 ? (float)chr_dx(' ' + cell - KOREAN_LATIN_FIRST)
                                                                          : KOREAN_CELL_DX;
    }
    return w;
}

int MACIBM_korean_encode(const char* numbers, char* out, int dim)
{
    int n = 0;
    const char* p = numbers;
    while (*p) {
        while (*p == ' ' || *p == '\t') p++;
        if (!*p) break;
        int v = 0, digits = 0;
        while (*p >= '0' && *p <= '9') {
            if (digits < 3) v = v * 10 + (*p - '0');
            digits++;
            p++;
        }
        if (digits == 0) { // not a glyph number: skip the stray character
            p++;
            continue;
        }
        if (n + 2 > dim - 1) break;
        out[n++] = (char)(v / 127 + 1);
        out[n++] = (char)(v % 127 + 1);
    }
    out[n] = 0;
    return n;
}
