// Records that are file formats must keep their byte layout; the explosion
// tables drive damage and drawing alike.
#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

// The tables are indexed by blast kind; index 0 has zero duration.
TEST(Records, ExplosionTablesMatchTheirKinds)
{
    EXPECT_EQ(blast_rad[BLAST_TORP], 2000.0f);
    EXPECT_EQ(blast_dur[BLAST_SHIP_FATAL], 5.0f);
    EXPECT_EQ(blast_rad[BLAST_SHIP_BREAKUP], 1000.0f);
    EXPECT_EQ(blast_dur[0], 0.0f);
}

TEST(Records, ShipRecordSurvivesByteCopy)
{
    // Static storage keeps the two records, each over 143,000 bytes as the offsets show, off the
    // stack and zero-initialised.
    static veh_struct a, b;
    a.torp_num = 12;
    a.HUD_del_y = 3.5f;
    std::snprintf(a.prt_descrip[499], PART_DESCRIP_LEN, "last part");
    // After a raw byte copy the fields are read back at fixed byte offsets, so moving or resizing
    // any field ahead of them breaks this test.
    std::memcpy(&b, &a, sizeof a);
    const unsigned char* raw = reinterpret_cast<const unsigned char*>(&b);
    int32_t torp;
    std::memcpy(&torp, raw + 142992, 4);
    EXPECT_EQ(torp, 12);
    float hud;
    std::memcpy(&hud, raw + 143132, 4);
    EXPECT_EQ(hud, 3.5f);
    // prt_descrip rows are 150 bytes apart from offset 67192, so row 499 starts 499 * 150 bytes
    // further on.
    EXPECT_STREQ(reinterpret_cast<const char*>(raw + 67192 + 499 * 150), "last part");
}

TEST(Helpers, NumericTable)
{
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    EXPECT_EQ(intround(2.5f), 3);
    EXPECT_EQ(intround(-2.5f), -3);
    EXPECT_EQ(intround(-2.4f), -2);
    EXPECT_FLOAT_EQ(fltwrap(370.0f, 0.0f, 360.0f), 10.0f);
    EXPECT_FLOAT_EQ(fltwrap(-10.0f, 0.0f, 360.0f), 350.0f);
    // Whole periods are removed: 725 in the range -180 to 180 loses two turns of 360 to give 5.
    EXPECT_FLOAT_EQ(fltwrap(725.0f, -180.0f, 180.0f), 5.0f);
    EXPECT_EQ(intwrap(-1, 0, 10), 9);
    // The upper bound is excluded, so 10 wraps to 0.
    EXPECT_EQ(intwrap(10, 0, 10), 0);
    EXPECT_FLOAT_EQ(interp(0, 10, 1, 20, 2, 0), 20.0f);
    EXPECT_FLOAT_EQ(interp(0, 10, 1, 20, 2, 1), 30.0f);
    EXPECT_FLOAT_EQ(interp(1, 10, 1, 20, 5, 0), 1.001f);
    // Moves 0 a quarter of the way toward 10, giving 2.5.
    EXPECT_FLOAT_EQ(closer_assymp(0, 10, 0.25f), 2.5f);
    // sign counts zero as positive, while signzero gives 0 for a value as small as 0.000001.
    EXPECT_EQ(sign(0.0f), 1.0f);
    EXPECT_EQ(signzero(0.000001f), 0.0f);
    EXPECT_EQ(signzero(-0.1f), -1.0f);
    EXPECT_TRUE(flt_box(1, 1, 1, 0, 2, 1));
    EXPECT_FALSE(fltrange(2.01f, 0, 2));
    // Floats from files become counts: out-of-range values and NaN are held
    // before the conversion, not after it.
    EXPECT_EQ(flt_to_int_lim(4.7f, 1, 9), 4);
    EXPECT_EQ(flt_to_int_lim(2.0e12f, 1, 9), 9);
    EXPECT_EQ(flt_to_int_lim(-3.0e30f, 1, 9), 1);
    EXPECT_EQ(flt_to_int_lim(std::nanf(""), 1, 9), 1);
    EXPECT_EQ(flt_to_int_lim(INFINITY, -5, 5), 5);
}
