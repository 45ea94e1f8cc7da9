// movie.cpp -- movie recording: takes and their files, frame capture and scaling, stored frames
#include "devices/movie.h"

#include "core/hl_util.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "core/io_utils.h"
#include "platform/plat_movie.h"
#include "render/hl_bitmap.h"
#include "render/hl_graph.h"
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

// Scales the frame just shown to the movie size on the card and reads it
// back into the scratch image (RGBA, bottom row first).
void grab_scaled_frame()
{
    const int cw = mnw.x_res_now < CAPTURE_SIZE ? mnw.x_res_now : CAPTURE_SIZE;
    const int ch = mnw.y_res_now < CAPTURE_SIZE ? mnw.y_res_now : CAPTURE_SIZE;
    const int dx = mnw.movie_dx, dy = mnw.movie_dy;

    // The swap copies the back buffer to the window and leaves it as it was
    // (as the screenshot relies on too); the window's front buffer, by
    // contrast, reads back black under X servers without a real one.
    glReadBuffer(GL_BACK);
    OGL_setstate(OGL_FOG_OFF, 1, OGL_LIT_OFF, OGL_AL_NONE, OGL_DEPTH_OFF, OGL_DWRITE_OFF);
    OGL_bind(TEX_MOVIE, 0);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, cw, ch);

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
}

void MOV_addframe()
{
    if (!mnw.movie_in_prog || !movie) return;
    // Decide before any work: a frame that will not be stored is neither
    // read back nor compressed.
    int units = 0;
    if (!MOV_sample_due(mnw.REAL_time, last_sample_time, mnw.movie_framerate, &units)) return;
    last_sample_time = mnw.REAL_time;
    grab_scaled_frame();
    int step = 0, err = 0;
    if (!PLAT_movie_add(movie, scratch_array, units, &step, &err)) {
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

void MOV_close()
{
    if (mnw.movie_in_prog) MOV_stoprecord();
}
