// Movie capture on a real GL window: which drawn frames reach the encoder, how long each lasts, what they show.
#include "gfx_fixture.h"

#include "devices/movie.h"
#include "tests/test_files.h"

#include <cstdint>
#include <fstream>

namespace {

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
