// frame_grab.cpp -- the movie's frames on the card: the capture texture, the copy off the back buffer, the scaled read-back
#include "render/frame_grab.h"

#include "core/hl_mnw.h"
#include "core/ren.h"
#include "render/hl_bitmap.h"
#include "render/hl_graph.h"

#include <GL/gl.h>

#include <cstring>

namespace {

// The capture texture: the lower left of the screen, up to its full size.
constexpr int CAPTURE_SIZE = 1024;

// Side of the capture texture. It holds the whole screen: a screen that
// outgrows it (a larger desktop, a resized window) gets a larger one, a
// power of two as GL 1.1 asks, before the next copy.
int capture_size = CAPTURE_SIZE;

void fit_capture_texture()
{
    int need = CAPTURE_SIZE;
    while ((need < mnw.x_res_now || need < mnw.y_res_now) && (ren.max_tex_size <= 0 || need * 2 <= ren.max_tex_size))
        need *= 2;
    if (need == capture_size) return;
    capture_size = need;
    OGL_bind(TEX_MOVIE, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, need, need, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ren.tex_dx_tot[TEX_MOVIE] = ren.tex_dy_tot[TEX_MOVIE] = (float)need;
    ren.tex_dx_vis[TEX_MOVIE] = ren.tex_dy_vis[TEX_MOVIE] = (float)need;
}

int capture_w() { return mnw.x_res_now < capture_size ? mnw.x_res_now : capture_size; }
int capture_h() { return mnw.y_res_now < capture_size ? mnw.y_res_now : capture_size; }

} // namespace

void OGL_grab_init()
{
    std::memset(scratch_array, 0, (size_t)CAPTURE_SIZE * CAPTURE_SIZE * 4);
    ren.tex_dx_tot[TEX_MOVIE] = ren.tex_dy_tot[TEX_MOVIE] = (float)CAPTURE_SIZE;
    ren.tex_dx_vis[TEX_MOVIE] = ren.tex_dy_vis[TEX_MOVIE] = (float)CAPTURE_SIZE;
    OGL_load_tex("movie frame", TEX_MOVIE, 0, TEX_RGB, GL_RGBA, scratch_array);
    capture_size = CAPTURE_SIZE;
}

// The window's front buffer reads back black under X servers without a real
// one, so the copy is always taken from the back buffer.
void OGL_grab_copy()
{
    glReadBuffer(GL_BACK);
    OGL_setstate(OGL_FOG_OFF, 1, OGL_LIT_OFF, OGL_AL_NONE, OGL_DEPTH_OFF, OGL_DWRITE_OFF);
    fit_capture_texture();
    OGL_bind(TEX_MOVIE, 0);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, capture_w(), capture_h());
}

void OGL_grab_scaled(int dx, int dy, unsigned char* out)
{
    const int cw = capture_w(), ch = capture_h();
    OGL_setstate(OGL_FOG_OFF, 1, OGL_LIT_OFF, OGL_AL_NONE, OGL_DEPTH_OFF, OGL_DWRITE_OFF);
    OGL_bind(TEX_MOVIE, 0);

    // The back buffer is scratch until the next frame is drawn over it.
    glViewport(0, 0, mnw.x_res_now, mnw.y_res_now);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, mnw.x_res_now, 0.0, mnw.y_res_now, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const float s = (float)cw / (float)capture_size, t = (float)ch / (float)capture_size;
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(0.0f, t);
    glVertex2f(0.0f, (float)dy);
    glTexCoord2f(s, t);
    glVertex2f((float)dx, (float)dy);
    glTexCoord2f(s, 0.0f);
    glVertex2f((float)dx, 0.0f);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, dx, dy, GL_RGBA, GL_UNSIGNED_BYTE, out);
    // Leave the 2-D layer's view as the next frame expects to find it.
    OGL_viewport(2, 0, 0, 1, 1, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix, -1, 1, 1);
}
