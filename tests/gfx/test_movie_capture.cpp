// Movie capture on a real GL window: which drawn frames reach the encoder, how long each lasts, what they show.
#include "gfx_fixture.h"

#include "devices/movie.h"
#include "tests/test_files.h"

#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

std::vector<std::vector<std::string>> movie_alerts;
void keep_alert(int, const char* l1, const char* l2, const char* l3, const char* l4, int type)
{
    movie_alerts.push_back({l1, l2, l3, l4, std::to_string(type)});
}

uint32_t be32(const std::string& s, size_t at)
{
    return (uint32_t)(unsigned char)s[at] << 24 | (uint32_t)(unsigned char)s[at + 1] << 16 |
           (uint32_t)(unsigned char)s[at + 2] << 8 | (uint32_t)(unsigned char)s[at + 3];
}

// The video track's time-to-sample table: (frames, duration) runs.
std::vector<std::pair<uint32_t, uint32_t>> sample_runs(const std::string& mov)
{
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    const size_t at = mov.find("stts");
    if (at == std::string::npos || at + 12 > mov.size()) return runs;
    const uint32_t n = be32(mov, at + 8);
    for (uint32_t i = 0; i < n && at + 20 + 8 * i <= mov.size(); i++)
        runs.emplace_back(be32(mov, at + 12 + 8 * i), be32(mov, at + 16 + 8 * i));
    return runs;
}

} // namespace

class MovieCapture : public gfx::GfxTest {};

TEST_F(MovieCapture, OnlyDueFramesAreReadBackAndStored)
{
    MOV_init();
    ASSERT_EQ(mnw.has_QT_movie, 1) << "FFmpeg's JPEG encoder or QuickTime writer is missing";
    std::snprintf(mnw.movie_entered_path, sizeof mnw.movie_entered_path, "%sclip.smo", dir.c_str());
    mnw.movie_dx = 320;
    mnw.movie_dy = 240;
    mnw.movie_take = 0;
    // Times on a binary grid, so that every frame period is exact.
    mnw.movie_framerate = 32.0f;
    const double frame_dt = 1.0 / 128.0;
    mnw.REAL_time = 64.0f;
    MOV_startrecord();
    ASSERT_EQ(mnw.movie_in_prog, 1);

    // A steady 128 frames a second for one second, each frame a new shade
    // of blue; a frame whose turn has not come must leave the capture buffer
    // as it was: no read-back, so nothing to compress either.
    int untouched_skips = 0, skips = 0;
    for (int i = 1; i <= 128; i++) {
        const float blue = 0.2f + 0.005f * i;
        clear(0.0f, 0.0f, blue);
        mnw.REAL_time = (float)(64.0 + frame_dt * i);
        std::memset(scratch_array, 0xA5, 64);
        MOV_addframe();
        bool kept = true;
        for (int k = 0; k < 64; k++) kept = kept && scratch_array[k] == 0xA5;
        if (i % 4 != 0) {
            skips++;
            untouched_skips += kept;
        } else {
            // A stored frame was read back: the blue of this frame, scaled down.
            EXPECT_FALSE(kept) << "frame " << i;
            EXPECT_NEAR(scratch_array[2], (int)(blue * 255.0f), 3) << "frame " << i;
        }
    }
    EXPECT_EQ(untouched_skips, skips);
    MOV_stoprecord();

    const std::string mov = file_text(dir + "clip take-1.smo");
    ASSERT_GT(mov.size(), 1000u);
    const auto runs = sample_runs(mov);
    ASSERT_EQ(runs.size(), 1u) << "frames of unequal length";
    EXPECT_EQ(runs[0].first, 32u);    // every fourth frame
    EXPECT_EQ(runs[0].second, 19u);   // 1/32 s on the 1/600 s clock, rounded
    EXPECT_EQ(gfx::alerts_shown(), 0);
}

// A screen wider than the capture texture's first size is scaled into the
// movie whole: the movie's right edge shows the screen's right edge.
TEST_F(MovieCapture, WideScreenReachesTheMovieWhole)
{
    MOV_init();
    ASSERT_EQ(mnw.has_QT_movie, 1);
    const int w = 1280, h = 768;
    PLAT_set_full_screen(false, w, h);
    int dw = 0, dh = 0;
    for (int i = 0; i < 500 && (dw != w || dh != h); i++) {
        plat_event e;
        while (PLAT_poll_event(&e)) {
        }
        PLAT_window_size(&dw, &dh);
        PLAT_sleep(0.01);
    }
    ASSERT_EQ(dw, w) << "the test window could not be widened";
    PLAT_swap();   // the driver takes up a drawable's new size at a swap
    mnw.x_res_now = w;
    std::snprintf(mnw.movie_entered_path, sizeof mnw.movie_entered_path, "%swide.smo", dir.c_str());
    mnw.movie_dx = 320;
    mnw.movie_dy = 240;
    mnw.movie_framerate = 32.0f;
    mnw.REAL_time = 64.0f;
    MOV_startrecord();
    ASSERT_EQ(mnw.movie_in_prog, 1);
    // Red, with a green band past the 1024th column.
    glViewport(0, 0, w, h);
    clear(1.0f, 0.0f, 0.0f);
    glEnable(GL_SCISSOR_TEST);
    glScissor(1100, 0, w - 1100, h);
    clear(0.0f, 1.0f, 0.0f);
    glDisable(GL_SCISSOR_TEST);
    mnw.REAL_time = 65.0f;
    MOV_addframe();
    const unsigned char* right = scratch_array + (size_t)(120 * 320 + 318) * 4;
    const unsigned char* left = scratch_array + (size_t)(120 * 320 + 1) * 4;
    EXPECT_GT(right[1], 200) << "the right edge of the movie is not the right edge of the screen";
    EXPECT_LT(right[0], 50);
    EXPECT_GT(left[0], 200);
    MOV_stoprecord();
    PLAT_set_full_screen(false, 1024, 768);
    for (int i = 0; i < 500 && (dw != 1024 || dh != 768); i++) {
        plat_event e;
        while (PLAT_poll_event(&e)) {
        }
        PLAT_window_size(&dw, &dh);
        PLAT_sleep(0.01);
    }
}

// A disk that fills during a take (here the process's file-size limit, which
// fails writes the same way without a disk to fill): the take stops at the
// first failed write with one warning naming the file and the cause, the
// frames after it try nothing more, and no unplayable file is left.
TEST_F(MovieCapture, TakeThatCannotBeWrittenStopsWithOneWarningAndLeavesNoBrokenFile)
{
    MOV_init();
    ASSERT_EQ(mnw.has_QT_movie, 1);
    std::snprintf(mnw.movie_entered_path, sizeof mnw.movie_entered_path, "%sfull.smo", dir.c_str());
    mnw.movie_dx = 320;
    mnw.movie_dy = 240;
    mnw.movie_take = 0;
    mnw.movie_framerate = 32.0f;
    mnw.REAL_time = 10.0f;

    movie_alerts.clear();
    hooks.alert_display = keep_alert;
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 8000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    MOV_startrecord();
    const bool started = mnw.movie_in_prog == 1;
    int frames = 0;
    for (int i = 1; i <= 400; i++) {
        clear(0.1f, 0.0f, 0.002f * (i % 400));
        mnw.REAL_time = 10.0f + i / 32.0f;
        MOV_addframe();
        if (mnw.movie_in_prog) frames++;
    }
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_TRUE(started);
    EXPECT_LT(frames, 400) << "no write ever failed";
    EXPECT_EQ(mnw.movie_in_prog, 0);
    ASSERT_EQ(movie_alerts.size(), 1u);
    const std::vector<std::string>& a = movie_alerts[0];
    EXPECT_EQ(a[0], "Recording stopped: the file has grown past the largest size this system allows.");
    const std::string file = dir + "full take-1.smo";
    EXPECT_EQ(a[1], file);
    EXPECT_EQ(a[2], "Nothing playable was recorded, so the file was removed.");
    EXPECT_EQ(a[4], std::to_string(ALERT_WARNING));
    EXPECT_FALSE(std::filesystem::exists(file)) << "a take with no index was left behind";

    // The next take, with room again, records as usual.
    MOV_startrecord();
    ASSERT_EQ(mnw.movie_in_prog, 1);
    for (int i = 1; i <= 8; i++) {
        clear(0.0f, 0.3f, 0.0f);
        mnw.REAL_time = 30.0f + i / 32.0f;
        MOV_addframe();
    }
    MOV_stoprecord();
    EXPECT_EQ(movie_alerts.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir + "full take-2.smo"));
}
