// test_dataout.cpp -- row values, the network record and datagram, Data.out header and lines, graph ring and limits
#include "devices_fixture.h"

#include <cmath>

TEST_F(Devices, SlotValueRules)
{
    // huge is far beyond the clamp, so both signs of the factor reach the clamp path.
    const float f = 2.5f, huge = 1e12f;
    const int32_t i = 7;
    const struct {
        dat_src s;
        float want;
    } cases[] = {
        {{&f, 2.0f}, 5.0f},                 // source times factor
        {{&i, DAT_INT_FACTOR}, 7.0f},       // integer source, unconverted
        {{&huge, 1.0f}, DAT_CLAMP},         // clamped
        {{&huge, -1.0f}, -DAT_CLAMP},
        {{nullptr, 1.0f}, DAT_NO_VALUE},    // unused slot
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(dat_value(c.s), c.want);
}

TEST_F(Devices, RowZeroRecordHoldsFrameRateTimeRatioAndNoValues)
{
    // A frame period of 0.02 s gives 1 / 0.02 = 50 frames per second in value 0.
    mnw.prd_FM = 0.02f;
    mnw.rt_rat_FM = 1.25f;
    in_out_dat(DAT_NET, 0, 0);
    EXPECT_EQ(dat_rec[0].row, 0);
    EXPECT_FLOAT_EQ(dat_rec[0].val[0], 50.0f);
    EXPECT_FLOAT_EQ(dat_rec[0].val[1], 1.25f);
    for (int k = 2; k < DAT_SLOTS; k++) EXPECT_FLOAT_EQ(dat_rec[0].val[k], DAT_NO_VALUE) << k;
}

TEST_F(Devices, DatagramCarriesOneRecordPerNetworkRowInRowOrder)
{
    listener l;
    aim(NET_SLOT_DATA, l);
    mnw.YK_ptch = 1.0f;
    flt[0].x = 10.0f;
    flt[0].y = -20.0f;
    flt[0].z = 30.5f;
    flt[0].M = 2.0f;
    // Rows are chosen out of order (7, 1, 4); the datagram must carry them as 1, 4, 7.
    mnw.Binet[7] = mnw.Binet[1] = mnw.Binet[4] = 1;
    mnw.Binet[50] = 1;   // no such row: must not become a record
    DATAOUT_per_frame(true);
    const auto d = l.receive();
    // A 21-byte header plus three 36-byte records: a 4-byte row number and eight 4-byte values
    // each.
    ASSERT_EQ(d.size(), 21u + 3 * 36u);
    EXPECT_EQ(std::string(d.begin(), d.begin() + 4), "DATA");
    EXPECT_EQ(d[4], NET_SLOT_DATA);
    // Row 1 as big-endian 1, then 0x3F800000, the bits of 1.0f taken from YK_ptch.
    const unsigned char row1[8] = {0x00, 0x00, 0x00, 0x01, 0x3F, 0x80, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(&d[21], row1, 8), 0);
    EXPECT_EQ(be32(&d[21 + 36]), 4u);
    // The second record is row 4, whose first value is M (2.0) times 0.7375621.
    EXPECT_NEAR(be_float(&d[21 + 36 + 4]), 2.0f * 0.7375621f, 1e-5f);
    const unsigned char* r7 = &d[21 + 72];
    EXPECT_EQ(be32(r7), 7u);
    EXPECT_FLOAT_EQ(be_float(r7 + 4), 10.0f);
    EXPECT_FLOAT_EQ(be_float(r7 + 8), -20.0f);
    EXPECT_FLOAT_EQ(be_float(r7 + 12), 30.5f);
    // Slots 3 to 7 of row 7 have no source, so each carries the no-value mark.
    for (int k = 3; k < 8; k++) EXPECT_FLOAT_EQ(be_float(r7 + 4 + 4 * k), DAT_NO_VALUE);
}

TEST_F(Devices, NoDatagramWithoutRowsSlotOrDueTime)
{
    listener l;
    aim(NET_SLOT_DATA, l);
    // Each of the three calls lacks one condition (a row, the due flag, the slot), so none may
    // send.
    DATAOUT_per_frame(true);   // no row chosen
    mnw.Binet[0] = 1;
    DATAOUT_per_frame(false);  // not due
    net.use_ip[NET_SLOT_DATA] = 0;
    DATAOUT_per_frame(true);   // slot off
    EXPECT_TRUE(l.receive(100).empty());
    // Pausing stops the log and the graph but not the stream.
    net.use_ip[NET_SLOT_DATA] = 1;
    mnw.paused = 1;
    DATAOUT_per_frame(true);
    // Only row 0 is chosen, so exactly one record follows the header.
    EXPECT_EQ(l.receive().size(), 21u + 36u);
}

TEST_F(Devices, RowSevenLogLineHasThreeColumnsUnderItsHeader)
{
    mnw.Bdisk[7] = 1;
    set_dataoutput_params();
    flt[0].x = 1234.5678f;
    flt[0].y = -0.5f;
    flt[0].z = 100000.0f;
    // puff10 makes this frame due for a log line.
    mnw.puff10 = 1;
    DATAOUT_per_frame(false);
    mnw.paused = 1;   // no line while paused
    DATAOUT_per_frame(false);
    dat.flush();
    const std::string log = file_text(dir / "Data.out");
    const std::string header = "      X,    m |       Y,    m |       Z,    m | ";
    const std::string line = "       1234.6 |          -0.5 |         1e+05 | ";
    // A blank line, the header, then exactly one line: the paused call added nothing.
    EXPECT_EQ(log, "\n" + header + "\n" + line + "\n");
    // Three columns of 16 characters each, in the header and in the line alike.
    EXPECT_EQ(header.size(), 48u);
    EXPECT_EQ(line.size(), 48u);
}

// A value that happens to equal the "no value" mark keeps its column, or the
// line would slide against its header.
TEST_F(Devices, LogColumnsFollowTheSourcesNotTheValues)
{
    mnw.Bdisk[7] = 1;
    set_dataoutput_params();
    flt[0].x = DAT_NO_VALUE;
    mnw.puff10 = 1;
    DATAOUT_per_frame(false);
    dat.flush();
    const std::string log = file_text(dir / "Data.out");
    // Finds the newline before the final one to take just the last line.
    const std::string line = log.substr(log.rfind('\n', log.size() - 2) + 1);
    // The value is printed like any other, and Y and Z still fill their own columns.
    EXPECT_EQ(line, "         -999 |             0 |             0 | \n");
}

TEST_F(Devices, HeaderBlockListsEveryFileRowAndOnlyUsedSlots)
{
    mnw.Bdisk[0] = mnw.Bdisk[5] = 1;
    set_dataoutput_params();
    EXPECT_EQ(mnw.disk_out, 1);
    dat.flush();
    // Row 0 gives two columns and row 5 three; slots without a source get no column.
    EXPECT_EQ(file_text(dir / "Data.out"), "\n   freq, /sec |    time,ratio |       Q,rad/s |       P,rad/s |       R,rad/s | \n");
    mnw.Bdisk[0] = mnw.Bdisk[5] = 0;
    set_dataoutput_params();
    EXPECT_EQ(mnw.disk_out, 0);
}

TEST_F(Devices, SixthGraphRowSwitchesOffTheLowestNumbered)
{
    for (int r : {1, 2, 4, 5, 6}) mnw.Bgraf[r] = 1;
    // A sixth row (3) goes over the limit of five, so the lowest-numbered, row 1, is switched off.
    mnw.Bgraf[3] = 1;
    dat_limit_selection();
    const int want[DAT_ROWS] = {0, 0, 1, 1, 1, 1, 1, 0};
    for (int r = 0; r < DAT_ROWS; r++) EXPECT_EQ(mnw.Bgraf[r], want[r]) << r;
    dat_limit_selection();   // five stay five
    for (int r = 0; r < DAT_ROWS; r++) EXPECT_EQ(mnw.Bgraf[r], want[r]) << r;
}

TEST_F(Devices, GraphRingOverwritesTheOldestAfter1800Samples)
{
    mnw.Bgraf[7] = 1;
    set_dataoutput_params();
    mnw.puff20 = 1;
    // GRF_TIMES + 1 samples, so the last one wraps round to index 0.
    for (int i = 0; i <= GRF_TIMES; i++) {
        flt[0].x = (float)i;
        mnw.totl_time = 0.05f * i;
        DATAOUT_per_frame(false);
    }
    EXPECT_EQ(grf_index, 0);
    EXPECT_FLOAT_EQ(grf_data[0][0][0], (float)GRF_TIMES);   // sample 1800 took the place of sample 0
    EXPECT_FLOAT_EQ(grf_data[0][0][1], 1.0f);
    EXPECT_FLOAT_EQ(grf_data[0][0][GRF_TIMES - 1], (float)(GRF_TIMES - 1));
    // Slot 3 of row 7 has no source, so its samples hold the no-value mark.
    EXPECT_FLOAT_EQ(grf_data[0][3][0], DAT_NO_VALUE);
    // The largest magnitude held, sample 1800, after sample 0 was overwritten.
    EXPECT_FLOAT_EQ(grf_normaliser(0), (float)GRF_TIMES);
    float lo = 0, hi = 0;
    ASSERT_TRUE(grf_time_span(&lo, &hi));
    // From the oldest kept sample (i = 1, 0.05 s) to the newest (1800 × 0.05 = 90 s).
    EXPECT_NEAR(lo, 0.05f, 1e-3f);
    EXPECT_NEAR(hi, 0.05f * GRF_TIMES, 1e-3f);
    // A paused game takes no samples.
    mnw.paused = 1;
    DATAOUT_per_frame(false);
    EXPECT_EQ(grf_index, 0);
}

TEST_F(Devices, NormaliserIsAtLeastOne)
{
    set_dataoutput_params();
    EXPECT_FLOAT_EQ(grf_normaliser(0), 1.0f);
    // A single −3 makes the normaliser 3, so it follows the magnitude, not the signed maximum.
    grf_data[1][2][5] = -3.0f;
    EXPECT_FLOAT_EQ(grf_normaliser(1), 3.0f);
}

TEST_F(Devices, WrongOutputKindIsFatal)
{
    for (int kind : {0, 9}) {
        try {
            in_out_dat(kind, 7, 0);
            // Reached only when in_out_dat returns instead of throwing.
            FAIL() << kind;
        } catch (const fatal_alert& f) {
            EXPECT_EQ(f.l1, "Bad argument to sub_out_dat!");
        }
    }
}

TEST_F(Devices, LeavingTheWindowRestartsOnlyAfterTheChoiceChanged)
{
    mnw.Bdisk[6] = 1;
    set_dataoutput_params();
    mnw.totl_time = 40.0f;
    // The choice has not changed since set_dataoutput_params, so the graph's start time stays at
    // 0.
    DATAOUT_window_left();
    EXPECT_FLOAT_EQ(grf_time_start, 0.0f);
    mnw.Bdisk[2] = 1;
    DATAOUT_window_left();
    // After the choice changed, leaving the window restarts the graph at the current time, 40, and
    // the change is then no longer reported.
    EXPECT_FLOAT_EQ(grf_time_start, 40.0f);
    EXPECT_FALSE(DATAOUT_selection_changed());
}
