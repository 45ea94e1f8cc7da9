// movie.cpp -- movie recording: takes and their files, frame capture and scaling, stored frames
#include "devices/movie.h"

#include "core/hl_util.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "core/io_utils.h"
#include "platform/plat_movie.h"
#include "render/frame_grab.h"
#include "render/hl_bitmap.h"
#include "render/hl_graph.h"
#include "render/hl_palette.h"

#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

namespace {

const char* const MODULE = "HL_MOVIE";
// The recording sign: its plate's height, the dot's size, the padding, and
// its distance from the right edge and from the top of the logical screen
// (clear of the menu bar).
constexpr float SIGN_H = 16.0f, SIGN_DOT = 8.0f, SIGN_PAD = 5.0f, SIGN_MARGIN = 8.0f, SIGN_TOP = 26.0f;

plat_movie* movie = nullptr;
float last_sample_time = 0.0f;
char take_file[IO_PATH_LEN];   // the current take's file, as the system spells it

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

void MOV_cause_words(int err, char* out, int dim)
{
    const char* words = nullptr;
    switch (PLAT_movie_errno(err)) {
    case ENOSPC: words = "the disk is full"; break;
    case EDQUOT: words = "your disk quota is used up"; break;
    case EACCES:
    case EPERM: words = "the folder cannot be written (no permission)"; break;
    case EROFS: words = "the folder cannot be written (the disk is read-only)"; break;
    case EFBIG: words = "the file has grown past the largest size this system allows"; break;
    case ENOENT:
    case ENOTDIR: words = "the folder does not exist"; break;
    case EISDIR: words = "a folder has the movie file's name"; break;
    case ENAMETOOLONG: words = "the file name is too long"; break;
    case EIO: words = "the disk reported a read or write error"; break;
    case 0: break;
    default: words = std::strerror(PLAT_movie_errno(err)); break;
    }
    if (words) {
        std::snprintf(out, (size_t)dim, "%s", words);
        return;
    }
    char lib[120];
    PLAT_movie_error_text(err, lib, sizeof lib);
    std::snprintf(out, (size_t)dim, "the movie library says: %s", lib);
}

namespace {

// One failure, one warning: the recording is over before the alert is
// shown, so the frames drawn under the alert add nothing and fail nothing.
void warn_failure(const char* l1, const char* file, const char* what_became, int err)
{
    char cause[300], line[400], code[40];
    MOV_cause_words(err, cause, sizeof cause);
    std::snprintf(line, sizeof line, "%s: %s.", l1, cause);
    std::snprintf(code, sizeof code, "(%d)", err);
    // What the player can do about it depends on the cause.
    const char* remedy = "Choose another movie file in Windows > Movie recording to record again.";
    switch (PLAT_movie_errno(err)) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: remedy = "Free some space, or choose a movie file on another disk, to record again."; break;
    case EACCES:
    case EPERM:
    case EROFS: remedy = "Choose a movie file in a folder you may write to (Windows > Movie recording)."; break;
    default: break;
    }
    char l4[300];
    std::snprintf(l4, sizeof l4, "The game goes on. %s %s", remedy, code);
    __MACIBM_alert(0, line, file, what_became, l4, ALERT_WARNING, MODULE, __LINE__);
}

// Ends a take whose writing failed: its file is finished and kept when it
// plays, and removed when it does not.
void end_failed_take(const char* l1, int err)
{
    plat_movie* m = movie;
    movie = nullptr;
    mnw.movie_in_prog = 0;
    int finish_err = 0, frames = 0;
    const bool finished = PLAT_movie_finish(m, &finish_err);
    const bool kept = finished && PLAT_movie_playable(take_file, &frames);
    if (!kept) std::remove(take_file);
    char became[120];
    if (kept) std::snprintf(became, sizeof became, "The %d frames recorded before it are kept in the file.", frames);
    else std::snprintf(became, sizeof became, "Nothing playable was recorded, so the file was removed.");
    warn_failure(l1, take_file, became, err);
}

} // namespace

void MOV_defaults()
{
    mnw.movie_dx = 320;
    mnw.movie_dy = 240;
    mnw.movie_framerate = 20.0f;
    std::snprintf(mnw.movie_entered_name, sizeof mnw.movie_entered_name, "%s", "Orbrix movie.smo");
    if (std::snprintf(mnw.movie_entered_path, sizeof mnw.movie_entered_path, "%s%s", mov_dir, mnw.movie_entered_name) >=
        (int)sizeof mnw.movie_entered_path)
        mnw.movie_entered_path[0] = 0;
}

void MOV_set_format(float framerate, int dx, int dy)
{
    mnw.movie_framerate = framerate;
    mnw.movie_dx = dx;
    mnw.movie_dy = dy;
}

void MOV_new_file() { mnw.movie_take = 0; }

void MOV_init()
{
    mnw.has_QT_movie = PLAT_movie_available() ? 1 : 0;
    if (!mnw.has_QT_movie) return;
    OGL_grab_init();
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
    host_path(mnw.movie_actual_path, take_file, sizeof take_file);
    make_folder_of(take_file);
    int step = 0, err = 0;
    movie = PLAT_movie_create(take_file, mnw.movie_dx, mnw.movie_dy, &step, &err);
    if (!movie) {
        mnw.movie_in_prog = 0;
        warn_failure(step == PLAT_MOVIE_CODEC ? "The movie could not be started: no JPEG encoder"
                                              : "The movie could not be started",
                     take_file, "No file was made.", err);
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
    OGL_grab_copy();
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
    OGL_grab_scaled(mnw.movie_dx, mnw.movie_dy, scratch_array);
    int step = 0, err = 0;
    if (!PLAT_movie_add(movie, scratch_array, frame_units, &step, &err))
        end_failed_take(step == PLAT_MOVIE_SAMPLE ? "Recording stopped" : "A frame could not be compressed, recording stopped",
                        err);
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
    if (PLAT_movie_finish(m, &err)) return;
    // The index could not be written (the disk filled at the last moment):
    // a file without it plays nowhere.
    int frames = 0;
    const bool kept = PLAT_movie_playable(take_file, &frames);
    if (!kept) std::remove(take_file);
    warn_failure("The movie could not be finished", take_file,
                 kept ? "The frames recorded are kept in the file." : "Nothing playable was recorded, so the file was removed.",
                 err);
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
