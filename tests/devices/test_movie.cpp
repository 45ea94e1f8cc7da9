// Movie recording: take names, which frames are stored and for how long, takes through the toggle.
#include "devices/movie.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "platform/plat_movie.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string take(const char* entered, int n)
{
    char out[500];
    MOV_take_path(entered, n, out, sizeof out);
    return out;
}

// Frames drawn every `frame_dt` seconds for `seconds`; the durations of the
// frames that are stored at `framerate`.
std::vector<int> stored(float frame_dt, float seconds, float framerate)
{
    std::vector<int> units;
    float last = 0.0f;
    const int frames = (int)(seconds / frame_dt + 0.5f);
    for (int i = 1; i <= frames; i++) {
        // The game's clock counts whole frames; build each time afresh so
        // that float sums do not drift across the boundary.
        const float now = (float)(i * (double)frame_dt);
        int u = 0;
        if (MOV_sample_due(now, last, framerate, &u)) {
            units.push_back(u);
            last = now;
        }
    }
    return units;
}

int warnings = 0;
std::string last_l1;
void record_alert(int, const char* l1, const char*, const char*, const char*, int type)
{
    if (type == ALERT_WARNING) warnings++;
    last_l1 = l1;
}
struct fatal_reached {};
void throw_fatal(const char*, const char*, int) { throw fatal_reached{}; }

} // namespace

TEST(MovieTakes, FileNamesCountTakesAndDropTheExtension)
{
    const struct {
        const char* entered;
        int take;
        const char* file;
    } cases[] = {
        {"clip.smo", 1, "clip take-1.smo"},
        {"clip.smo", 2, "clip take-2.smo"},
        {"movies/CLIP.SMO", 3, "movies/CLIP take-3.smo"},   // compared without regard to case
        {"clip", 1, "clip take-1.smo"},
        {"clip.mov", 1, "clip.mov take-1.smo"},             // only ".smo" is taken off
        {"", 1, " take-1.smo"},
    };
    for (const auto& c : cases) EXPECT_EQ(take(c.entered, c.take), c.file) << c.entered;
}

// The recording sign names the take without its folders and counts whole
// seconds as minutes:seconds.
TEST(MovieTakes, RecordingSignShowsTheTakeAndItsRunningTime)
{
    const struct {
        const char* path;
        float seconds;
        const char* line;
    } cases[] = {
        {"/home/p/Output:movies:Orbrix movie take-2.smo", 0.4f, "Orbrix movie take-2.smo  0:00"},
        {"/home/p/movies/clip take-1.smo", 61.9f, "clip take-1.smo  1:01"},
        {"clip take-3.smo", 3600.0f, "clip take-3.smo  60:00"},
        {"clip take-1.smo", -2.0f, "clip take-1.smo  0:00"},   // a clock that stepped back
    };
    for (const auto& c : cases) {
        char line[128];
        MOV_sign_text(c.path, c.seconds, line, sizeof line);
        EXPECT_STREQ(line, c.line) << c.path;
    }
}

TEST(MovieFrames, StoredFramesAndTheirDurations)
{
    // 30 per second from a steady 100: every fourth frame, 24 units each.
    const std::vector<int> a = stored(0.01f, 2.0f, 30.0f);
    EXPECT_EQ(a.size(), 50u);
    for (int u : a) EXPECT_EQ(u, 24);

    // Drawn slower than asked: every frame is stored, lasting as long as it was shown.
    const std::vector<int> b = stored(0.1f, 1.0f, 20.0f);
    EXPECT_EQ(b.size(), 10u);
    for (int u : b) EXPECT_EQ(u, 60);

    // A pause of 5 s between stored frames counts 60 units, not 3000; an
    // instant (a clock that did not move) still lasts one unit.
    int u = 0;
    EXPECT_TRUE(MOV_sample_due(105.0f, 100.0f, 20.0f, &u));
    EXPECT_EQ(u, MOV_MAX_SAMPLE);
    EXPECT_FALSE(MOV_sample_due(100.04f, 100.0f, 20.0f, &u));
    EXPECT_TRUE(MOV_sample_due(100.0f, 100.0f, 0.0f, &u));
    EXPECT_EQ(u, 1);
}

TEST(MovieTakes, ToggleRecordsNumberedTakesAndStopWhenIdleOnlyWarns)
{
    std::memset(&mnw, 0, sizeof mnw);
    hooks.alert_display = record_alert;
    hooks.alert_fatal = throw_fatal;
    mnw.has_QT_movie = PLAT_movie_available() ? 1 : 0;
    ASSERT_EQ(mnw.has_QT_movie, 1) << "FFmpeg's JPEG encoder or QuickTime writer is missing";
    const fs::path dir = fs::temp_directory_path() / ("orbrix_movie_" + std::to_string(::getpid())) / "new folder";
    fs::remove_all(dir.parent_path());
    std::snprintf(mnw.movie_entered_path, sizeof mnw.movie_entered_path, "%s/clip.smo", dir.c_str());
    mnw.movie_dx = 160;
    mnw.movie_dy = 120;
    mnw.movie_framerate = 20.0f;

    warnings = 0;
    MOV_stoprecord();
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(last_l1, "Cannot finish record a movie that was not started!");

    for (int t = 1; t <= 2; t++) {
        MOV_toggle();
        EXPECT_EQ(mnw.movie_in_prog, 1);
        EXPECT_EQ(mnw.movie_take, t);
        MOV_toggle();
        EXPECT_EQ(mnw.movie_in_prog, 0);
        const fs::path f = dir / ("clip take-" + std::to_string(t) + ".smo");
        EXPECT_TRUE(fs::exists(f)) << f;
        EXPECT_GT(fs::file_size(f), 0u) << f;
    }
    EXPECT_EQ(warnings, 1);

    // No movie support: the toggle does nothing at all.
    mnw.has_QT_movie = 0;
    MOV_toggle();
    EXPECT_EQ(mnw.movie_in_prog, 0);
    EXPECT_EQ(mnw.movie_take, 2);
    fs::remove_all(dir.parent_path());
}

TEST(MovieWriter, OddSizesAndEveryFrameStored)
{
    // The size fields allow any width and height, odd ones included.
    const fs::path f = fs::temp_directory_path() / ("orbrix_odd_" + std::to_string(::getpid()) + ".smo");
    int step = -1, err = 0;
    plat_movie* m = PLAT_movie_create(f.c_str(), 161, 121, &step, &err);
    ASSERT_NE(m, nullptr) << "step " << step << " error " << err;
    std::vector<unsigned char> rgba(161 * 121 * 4);
    for (int k = 0; k < 3; k++) {
        for (size_t i = 0; i < rgba.size(); i++) rgba[i] = (unsigned char)(i * 7 + k * 50);
        EXPECT_TRUE(PLAT_movie_add(m, rgba.data(), 30, &step, &err)) << "frame " << k << " step " << step;
    }
    EXPECT_TRUE(PLAT_movie_finish(m, &err)) << err;
    EXPECT_GT(fs::file_size(f), 1000u);
    fs::remove(f);

    // A folder that cannot be written to is the file step's failure.
    m = PLAT_movie_create("/proc/no such folder/x.smo", 160, 120, &step, &err);
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(step, PLAT_MOVIE_FILE);
    EXPECT_NE(err, 0);
}

TEST(MovieFailures, CausesInWords)
{
    const struct {
        int err;
        const char* words;
    } cases[] = {
        {-ENOSPC, "the disk is full"},
        {-EACCES, "the folder cannot be written (no permission)"},
        {-EROFS, "the folder cannot be written (the disk is read-only)"},
        {-EFBIG, "the file has grown past the largest size this system allows"},
        {-ENOENT, "the folder does not exist"},
    };
    char out[300];
    for (const auto& c : cases) {
        MOV_cause_words(c.err, out, sizeof out);
        EXPECT_STREQ(out, c.words) << c.err;
    }
    // The library's own errors keep its words, never a bare number.
    MOV_cause_words(-0x10000000 - 7, out, sizeof out);
    EXPECT_EQ(std::string(out).rfind("the movie library says: ", 0), 0u) << out;
}

// What counts as a take worth keeping: it reads back with every frame whole.
TEST(MovieFailures, PlayableTakesOnly)
{
    const fs::path f = fs::temp_directory_path() / ("orbrix_play_" + std::to_string(::getpid()) + ".smo");
    const fs::path cut = f.string() + ".cut";
    int step = 0, err = 0, frames = -1;
    plat_movie* m = PLAT_movie_create(f.c_str(), 160, 120, &step, &err);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(PLAT_movie_finish(m, &err));
    EXPECT_FALSE(PLAT_movie_playable(f.c_str(), &frames)) << "a take of no frames";
    EXPECT_EQ(frames, 0);

    m = PLAT_movie_create(f.c_str(), 160, 120, &step, &err);
    ASSERT_NE(m, nullptr);
    std::vector<unsigned char> rgba(160 * 120 * 4);
    for (int k = 0; k < 5; k++) {
        for (size_t i = 0; i < rgba.size(); i++) rgba[i] = (unsigned char)(i * 13 + k * 31);
        ASSERT_TRUE(PLAT_movie_add(m, rgba.data(), 30, &step, &err));
    }
    ASSERT_TRUE(PLAT_movie_finish(m, &err));
    EXPECT_TRUE(PLAT_movie_playable(f.c_str(), &frames));
    EXPECT_EQ(frames, 5);

    // The index at the end cut off: what a full disk leaves.
    fs::copy_file(f, cut, fs::copy_options::overwrite_existing);
    fs::resize_file(cut, fs::file_size(f) / 2);
    EXPECT_FALSE(PLAT_movie_playable(cut.c_str(), &frames));
    EXPECT_FALSE(PLAT_movie_playable((f.string() + ".none").c_str(), &frames));
    fs::remove(f);
    fs::remove(cut);
}

// A start that fails after the file was begun (here: a folder named like the
// file's folder is a plain file) leaves nothing behind and says why.
TEST(MovieFailures, StartThatCannotWriteWarnsAndRecordsNothing)
{
    std::memset(&mnw, 0, sizeof mnw);
    hooks.alert_display = record_alert;
    hooks.alert_fatal = throw_fatal;
    mnw.has_QT_movie = PLAT_movie_available() ? 1 : 0;
    ASSERT_EQ(mnw.has_QT_movie, 1);
    const fs::path blocker = fs::temp_directory_path() / ("orbrix_blocker_" + std::to_string(::getpid()));
    { std::ofstream(blocker) << "x"; }
    std::snprintf(mnw.movie_entered_path, sizeof mnw.movie_entered_path, "%s/clip.smo", blocker.c_str());
    mnw.movie_dx = 160;
    mnw.movie_dy = 120;
    warnings = 0;
    EXPECT_NO_THROW(MOV_toggle());
    EXPECT_EQ(mnw.movie_in_prog, 0);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(last_l1, "The movie could not be started: the folder does not exist.");
    fs::remove(blocker);
}
