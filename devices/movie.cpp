// movie.cpp -- movie recording: takes and their files, frame capture and scaling, stored frames
#include "devices/movie.h"

#include "core/hl_util.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "core/io_utils.h"
#include "platform/plat_movie.h"
#include "render/hl_bitmap.h"
#include "render/hl_graph.h"
#include "render/hl_palette.h"
#include "core/ren.h"

#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

namespace {

const char* const MODULE = "HL_MOVIE";
// The capture texture: the lower left of the screen, up to its full size.
constexpr int CAPTURE_SIZE = 1024;
// The recording sign: its plate's height, the dot's size, the padding, and
// its distance from the right edge and from the top of the logical screen
// (clear of the menu bar).
constexpr float SIGN_H = 16.0f, SIGN_DOT = 8.0f, SIGN_PAD = 5.0f, SIGN_MARGIN = 8.0f, SIGN_TOP = 26.0f;

plat_movie* movie = nullptr;
float last_sample_time = 0.0f;

void host_path(const char* colon_path, char* out, int dim)
{
    std::snprintf(out, dim, "%s", colon_path);
    set_dir_chars(out);
}

// The movies folder may not exist in a fresh install.
void make_folder_of(const char* host_file)
{
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::path(host_file).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
}

// A frame due for the movie is copied off the back buffer before the
// recording sign is drawn over it, and scaled and stored after the swap.
bool frame_copied = false;
int frame_units = 0;
float take_started = 0.0f;

int capture_w() { return mnw.x_res_now < CAPTURE_SIZE ? mnw.x_res_now : CAPTURE_SIZE; }
int capture_h() { return mnw.y_res_now < CAPTURE_SIZE ? mnw.y_res_now : CAPTURE_SIZE; }

// The frame as drawn so far into the capture texture. The window's front
// buffer reads back black under X servers without a real one, so the copy
// is always taken from the back buffer.
void copy_screen()
{
    glReadBuffer(GL_BACK);
    OGL_setstate(OGL_FOG_OFF, 1, OGL_LIT_OFF, OGL_AL_NONE, OGL_DEPTH_OFF, OGL_DWRITE_OFF);
    OGL_bind(TEX_MOVIE, 0);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, capture_w(), capture_h());
}

// Scales the copied frame to the movie size on the card and reads it back
// into the scratch image (RGBA, bottom row first).
void grab_scaled_frame()
{
    const int cw = capture_w(), ch = capture_h();
    const int dx = mnw.movie_dx, dy = mnw.movie_dy;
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
    const float s = (float)cw / CAPTURE_SIZE, t = (float)ch / CAPTURE_SIZE;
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
    glReadPixels(0, 0, dx, dy, GL_RGBA, GL_UNSIGNED_BYTE, scratch_array);
    // Leave the 2-D layer's view as the next frame expects to find it.
    OGL_viewport(2, 0, 0, 1, 1, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix, -1, 1, 1);
}

} // namespace

void MOV_take_path(const char* entered_path, int take, char* out, int dim)
{
    char base[IO_PATH_LEN];
    std::snprintf(base, sizeof base, "%s", entered_path ? entered_path : "");
    const size_t n = std::strlen(base);
    if (n >= 4 && !lo_case_strcmp(base + n - 4, ".smo")) base[n - 4] = 0;
    if (std::snprintf(out, dim, "%s take-%d.smo", base, take) >= dim) out[dim - 1] = 0;
}

bool MOV_sample_due(float now, float last, float framerate, int* units)
{
    const float elapsed = now - last;
    if (framerate > 0.0f && elapsed < 1.0f / framerate) return false;
    *units = (int)fltlim((float)intround(elapsed * MOV_TIMESCALE), 1.0f, (float)MOV_MAX_SAMPLE);
    return true;
}

void MOV_alert(const char* msg, const char* file, const char* code, int err)
{
    char num[40];
    std::snprintf(num, sizeof num, "(%d)", err);
    __MACIBM_alert(0, msg, file, code, num, ALERT_FATAL, MODULE, __LINE__);
}

void MOV_init()
{
    mnw.has_QT_movie = PLAT_movie_available() ? 1 : 0;
    if (!mnw.has_QT_movie) return;
    std::memset(scratch_array, 0, (size_t)CAPTURE_SIZE * CAPTURE_SIZE * 4);
    ren.tex_dx_tot[TEX_MOVIE] = ren.tex_dy_tot[TEX_MOVIE] = (float)CAPTURE_SIZE;
    ren.tex_dx_vis[TEX_MOVIE] = ren.tex_dy_vis[TEX_MOVIE] = (float)CAPTURE_SIZE;
    OGL_load_tex("movie frame", TEX_MOVIE, 0, TEX_RGB, GL_RGBA, scratch_array);
}

void MOV_toggle()
{
    if (!mnw.has_QT_movie) return;
    if (mnw.movie_in_prog) MOV_stoprecord();
    else MOV_startrecord();
}

void MOV_startrecord()
{
    // The key or menu click that started the take stays out of it.
    const double until = time_sec() + 1.0;
    while (time_sec() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    mnw.movie_take++;
    MOV_take_path(mnw.movie_entered_path, mnw.movie_take, mnw.movie_actual_path, sizeof mnw.movie_actual_path);
    if (movie) {
        __MACIBM_alert(0, "Trying to create a movie but one already exists", mnw.movie_actual_path, "", "",
                       ALERT_WARNING, MODULE, __LINE__);
        return;
    }
    char path[IO_PATH_LEN];
    host_path(mnw.movie_actual_path, path, sizeof path);
    make_folder_of(path);
    int step = 0, err = 0;
    movie = PLAT_movie_create(path, mnw.movie_dx, mnw.movie_dy, &step, &err);
    if (!movie) {
        if (step == PLAT_MOVIE_FILE) MOV_alert("Could not CreateMovieFile.", path, "(CreateMovieFile failed)", err);
        else if (step == PLAT_MOVIE_TRACK) MOV_alert("Could not BeginMediaEdits.", path, "(BeginMediaEdits failed)", err);
        else MOV_alert("Could not CompressSequenceBegin.", "", "(CompressSequenceBegin failed.)", err);
        return;
    }
    mnw.movie_in_prog = 1;
    last_sample_time = mnw.REAL_time;
    take_started = mnw.REAL_time;
    frame_copied = false;
}

void MOV_capture_frame()
{
    if (!mnw.movie_in_prog || !movie || frame_copied) return;
    // Decide before any work: a frame that will not be stored is neither
    // read back nor compressed.
    int units = 0;
    if (!MOV_sample_due(mnw.REAL_time, last_sample_time, mnw.movie_framerate, &units)) return;
    last_sample_time = mnw.REAL_time;
    copy_screen();
    frame_copied = true;
    frame_units = units;
}

void MOV_addframe()
{
    if (!mnw.movie_in_prog || !movie) {
        frame_copied = false;
        return;
    }
    // A frame loop that draws no sign has not copied the frame yet: the
    // swap left the back buffer as it was shown.
    if (!frame_copied) MOV_capture_frame();
    if (!frame_copied) return;
    frame_copied = false;
    grab_scaled_frame();
    int step = 0, err = 0;
    if (!PLAT_movie_add(movie, scratch_array, frame_units, &step, &err)) {
        if (step == PLAT_MOVIE_SAMPLE)
            MOV_alert("Could not AddMediaSample.", "", "AddMediaSample failed.", err);
        else
            MOV_alert("Could not CompressSequenceFrame.",
                      "Install FFmpeg's codec libraries with their JPEG encoder to record movies.",
                      "(CompressSequenceBegin failed.)", err);
    }
}

void MOV_stoprecord()
{
    if (!movie) {
        __MACIBM_alert(0, "Cannot finish record a movie that was not started!", "", "", "", ALERT_WARNING, MODULE,
                       __LINE__);
        mnw.movie_in_prog = 0;
        return;
    }
    plat_movie* m = movie;
    movie = nullptr;
    mnw.movie_in_prog = 0;
    int err = 0;
    if (!PLAT_movie_finish(m, &err))
        MOV_alert("Could not AddMovieResource.", "", "(AddMovieResource failed.)", err);
}

void MOV_sign_text(const char* take_path, float seconds, char* out, int dim)
{
    if (dim <= 0) return;
    const char* name = take_path ? take_path : "";
    for (const char* p = name; *p; p++)
        if (*p == ':' || *p == '/') name = p + 1;
    const int whole = seconds > 0.0f ? (int)seconds : 0;
    std::snprintf(out, dim, "%s  %d:%02d", name, whole / 60, whole % 60);
}

void MOV_draw_sign()
{
    if (!mnw.movie_in_prog || !movie) return;
    char line[IO_PATH_LEN + 16];
    MOV_sign_text(mnw.movie_actual_path, mnw.REAL_time - take_started, line, sizeof line);
    // Top right, under the menu bar: a dark plate, a steady red dot (a paused
    // game draws too seldom for a blink to read), and the take with its
    // running time.
    const float w = (float)str_dx(line) + SIGN_PAD * 3.0f + SIGN_DOT;
    const float x = mnw.x2_pix - SIGN_MARGIN - w;
    const float y = mnw.y2_pix - SIGN_TOP - SIGN_H;
    OGL_fillrect(COL_BLACK, 0.6f, x, y, w, SIGN_H);
    OGL_fillrect(COL_LIGHT_RED, 1.0f, x + SIGN_PAD, y + (SIGN_H - SIGN_DOT) * 0.5f, SIGN_DOT, SIGN_DOT);
    OGL_string(COL_PLAIN, x + SIGN_PAD * 2.0f + SIGN_DOT, y + 4.0f, line, 9999.0f, FONT_PROP);
}

void MOV_close()
{
    if (mnw.movie_in_prog) MOV_stoprecord();
}
