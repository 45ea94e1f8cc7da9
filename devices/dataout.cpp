// dataout.cpp -- data rows of the player's ship and their four outputs: data log, graph memory, screen, "DATA" datagrams
#include "devices/dataout.h"

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "devices/net.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "core/io_prf.h"
#include "render/hl_graph.h"
#include "render/world.h"
#include "sim/replay_drive.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>

// Network records filled by out_net, indexed by output position rather than row number;
// DATAOUT_per_frame sends the first `a` of them as one datagram.
data_struct dat_rec[DAT_FLAGS];
// Ring buffer of graph samples per graph position and slot; grf_index marks the newest sample, and
// unwritten cells hold DAT_NO_VALUE.
float grf_data[DAT_GRAPH_ROWS][DAT_SLOTS][GRF_TIMES];
float grf_time[GRF_TIMES];
// mnw.totl_time at the last restart of the outputs; stored sample times are counted from it.
float grf_time_start = 0.0f;
int grf_index = GRF_TIMES - 1;   // the first sample lands in 0
// Set by the graph tab; while it is -1 the legend shows names and units without values.
int grf_cursor_index = -1;

// Colours of slots 1..8 on the graph and in its legend.
static const int slot_colour[DAT_SLOTS] = {54, 59, 45, 44, 66, 46, 49, 64};
constexpr int COL_SCREEN_LABEL = 39;
constexpr int COL_DESCRIP = 39;
constexpr int COL_COLUMNS = 40;
// Factor from newton-metres to foot-pounds for the moment row: 100 N·m is logged as 73.76 ft·lb.
constexpr float NM_TO_FTLB = 0.7375621f;

// [SECTION] values and labels ----------------------------------------------------------

float dat_value(const dat_src& s)
{
    // A null source is an unused slot.
    if (!s.v) return DAT_NO_VALUE;
    float v;
    // The factor DAT_INT_FACTOR marks an int32 source, read unscaled rather than multiplied.
    if (s.c == DAT_INT_FACTOR) v = (float)*static_cast<const int32_t*>(s.v);
    else v = *static_cast<const float*>(s.v) * s.c;
    // Infinities become ±DAT_CLAMP; a NaN fails `v > 0` and so becomes -DAT_CLAMP.
    if (!std::isfinite(v)) return v > 0 ? DAT_CLAMP : -DAT_CLAMP;
    return fltlim(v, -DAT_CLAMP, DAT_CLAMP);
}

// The 0.001 tolerance makes a stored -999 match; any real value within 0.001 of -999 is also taken
// as no value.
bool dat_is_no_value(float v) { return std::fabs(v - DAT_NO_VALUE) < 0.001f; }

// The text after '|' holds 12 characters per slot: a 5-character name, a blank, a 5-character
// unit, a blank. For " elev  yoke ailrn  yoke" and k=1, the name is taken from 12 ("ailrn") and
// the unit from 18 (" yoke").
void dat_cell(const char* label, int k, char* name6, char* unit6)
{
    // A label without '|' gives empty name and unit.
    name6[0] = unit6[0] = 0;
    const char* bar = std::strchr(label, '|');
    if (!bar) return;
    const char* cells = bar + 1;
    const size_t n = std::strlen(cells);
    auto take = [&](size_t at, char* out) {
        int j = 0;
        // A cell starting past the end of the text copies nothing and is not padded, so it comes
        // out as "".
        for (size_t i = at; i < at + 5 && i < n; i++) out[j++] = cells[i];
        while (j < 5 && at < n) out[j++] = ' ';   // a cell cut short keeps its width
        out[j] = 0;
    };
    take((size_t)k * 12, name6);
    take((size_t)k * 12 + 6, unit6);
}

// Copies up to the '|' (or dim-1 characters), turning tabs into blanks; "X, Y, Z\t\t\t\t\t|..."
// gives "X, Y, Z".
void dat_description(const char* label, char* out, int dim)
{
    int j = 0;
    for (const char* p = label; *p && *p != '|' && j < dim - 1; p++) out[j++] = (*p == '\t') ? ' ' : *p;
    while (j > 0 && out[j - 1] == ' ') j--;
    out[j] = 0;
}

// [SECTION] the outputs of one row ------------------------------------------------------

namespace {

// The record gets the row number and all 8 slot values; unused slots go out as -999.
void out_net(int index, int data, const dat_src (&src)[DAT_SLOTS])
{
    if (data < 0 || data >= DAT_FLAGS) return;
    dat_rec[data].row = index;
    for (int k = 0; k < DAT_SLOTS; k++) dat_rec[data].val[k] = dat_value(src[k]);
}

// Columns follow the sources rather than the values, so a source that
// happens to read -999 cannot shift the line against its header.
void out_disk(const dat_src (&src)[DAT_SLOTS])
{
    if (!dat.is_open()) return;
    for (int k = 0; k < DAT_SLOTS; k++) {
        if (!src[k].v) continue;
        char cell[64];
        // Each value cell is 13 wide plus " | ", 16 characters, matching the 16-character header
        // cell of out_disk_head, so values stay under their headers.
        std::snprintf(cell, sizeof cell, "%13.5g | ", (double)dat_value(src[k]));
        dat << cell;
    }
}

void out_disk_head(const char* label, const dat_src (&src)[DAT_SLOTS])
{
    if (!dat.is_open()) return;
    for (int k = 0; k < DAT_SLOTS; k++) {
        if (!src[k].v) continue;
        char name[6], unit[6];
        dat_cell(label, k, name, unit);
        char cell[64];
        std::snprintf(cell, sizeof cell, "  %5s,%5s | ", name, unit);
        dat << cell;
    }
}

// DATAOUT_per_frame numbers graphed rows from 0, so position 0 is written first each sample and
// alone advances the ring (1799 wraps to 0); with no row graphed nothing advances.
void out_graph(int data, const dat_src (&src)[DAT_SLOTS])
{
    if (data < 0 || data >= DAT_GRAPH_ROWS) return;
    if (data == 0) {
        grf_index = (grf_index + 1) % GRF_TIMES;
        grf_time[grf_index] = mnw.totl_time - grf_time_start;
        // Rows graphed now may be fewer than before: their old samples go.
        for (int p = 1; p < DAT_GRAPH_ROWS; p++)
            for (int k = 0; k < DAT_SLOTS; k++) grf_data[p][k][grf_index] = DAT_NO_VALUE;
    }
    for (int k = 0; k < DAT_SLOTS; k++) grf_data[data][k][grf_index] = dat_value(src[k]);
}

void out_legend(int data, const char* label, const dat_src (&src)[DAT_SLOTS])
{
    if (data < 0 || data >= DAT_GRAPH_ROWS) return;
    // Each graph position gets a legend column 180 units wide; its used slots are listed downward
    // from y 85, 10 apart.
    const float x = 20.0f + 180.0f * data;
    int line = 0;
    for (int k = 0; k < DAT_SLOTS; k++) {
        if (!src[k].v) continue;
        char name[6], unit[6];
        dat_cell(label, k, name, unit);
        char txt[80];
        const float v = grf_cursor_index >= 0 ? grf_data[data][k][grf_cursor_index] : DAT_NO_VALUE;
        if (dat_is_no_value(v)) std::snprintf(txt, sizeof txt, "%s %s", name, unit);
        else std::snprintf(txt, sizeof txt, "%s %s %11.5g", name, unit, (double)v);
        OGL_string(slot_colour[k], x, 85.0f - 10.0f * line, txt, 9999, FONT_MONO6);
        line++;
    }
}

// Decimals that keep a value within 5 digit cells.
int screen_decimals(float v)
{
    // The sign is ignored: -123.4 gets 2 decimals, like 123.4; 12.345 gets 3.
    const float a = std::fabs(v);
    if (a >= 1000.0f) return 0;
    if (a >= 100.0f) return 2;
    if (a >= 10.0f) return 3;
    return 4;
}

// Positions 0..7 fill a left column and 8..15 a right one, each going down from 725 in steps of
// 38, shifted by the window offsets; position 9 is the second line on the right.
void screen_place(int data, float* x, float* y)
{
    *x = (data < 8) ? 3.0f - mnw.x_off : 740.0f + mnw.x_off;
    *y = 725.0f + mnw.y_off - 38.0f * (data % 8);
}

void out_screen(int data, const dat_src (&src)[DAT_SLOTS])
{
    if (data < 0 || data >= DAT_SCREEN_ROWS) return;
    float x, y;
    screen_place(data, &x, &y);
    for (int k = 0; k < DAT_SLOTS; k++) {
        const float v = dat_value(src[k]);
        // Unused slots and values reading -999 leave their place blank; slot k is drawn 45 units
        // per slot right of x+8.
        if (!src[k].v || dat_is_no_value(v)) continue;
        OGL_number(COL_INFO_TEXT, x + 8.0f + 45.0f * k, y, v, 5, screen_decimals(v), FONT_MONO6);
    }
}

void out_screen_label(int data, const char* label)
{
    if (data < 0 || data >= DAT_SCREEN_ROWS) return;
    float x, y;
    screen_place(data, &x, &y);
    char d[500];
    dat_description(label, d, (int)sizeof d);
    // The label sits 12 units above its numbers.
    OGL_string(COL_SCREEN_LABEL, x, y + 12.0f, d, 9999, FONT_MONO6);
}

void out_descrip(int index, const char* label)
{
    // Here `index` is the row number, not an output position: rows are listed 18 apart from y 680,
    // the description at x 150 and the raw cell text at x 340.
    const float y = 680.0f - 18.0f * index;
    char d[500];
    dat_description(label, d, (int)sizeof d);
    OGL_string(COL_DESCRIP, 150.0f, y, d, 9999, FONT_PROP);
    const char* bar = std::strchr(label, '|');
    if (bar) OGL_string(COL_COLUMNS, 340.0f, y, bar + 1, 9999, FONT_MONO6);
}

}  // namespace

// Routes one row's sources to the output chosen by out_type; use_type is ignored, and an unknown
// out_type raises a fatal alert.
void sub_out_dat(int out_type, int index, int data, const char* label, const char* /*use_type*/,
                 const dat_src (&src)[DAT_SLOTS])
{
    switch (out_type) {
    case DAT_NET: out_net(index, data, src); break;
    case DAT_DISK: out_disk(src); break;
    case DAT_DISK_HEAD: out_disk_head(label, src); break;
    case DAT_GRAPH: out_graph(data, src); break;
    case DAT_LEGEND: out_legend(data, label, src); break;
    case DAT_SCREEN: out_screen(data, src); break;
    case DAT_SCREEN_LABEL: out_screen_label(data, label); break;
    case DAT_DESCRIP: out_descrip(index, label); break;
    default:
        __MACIBM_alert(0, "Bad argument to sub_out_dat!", "", "", "", ALERT_FATAL, "HL_DATAOUT", __LINE__);
        break;
    }
}

// `index` picks the row (its sources and label), `data` the output position; rows without a case
// produce no output of any kind.
void in_out_dat(int out_type, int index, int data)
{
    // Frames per second is the constant 1 times the factor 1/prd_FM: a period of 0.02 s gives 50.
    static const float one = 1.0f;
    // Every row reads ship 0's flight record.
    flt_struct& f = flt[0];
    const dat_src none{nullptr, 0.0f};
    switch (index) {
    case 0: {
        // Frames per second: the constant 1 over the frame period.
        const float per_frame = mnw.prd_FM > 0.0f ? 1.0f / mnw.prd_FM : 0.0f;
        const float& time_ratio = mnw.rt_rat_FM;   // read only: the frame timing owns it
        const dat_src s[DAT_SLOTS] = {{&one, per_frame}, {&time_ratio, 1.0f}, none, none, none, none, none, none};
        // Labels are the description, tabs, '|', then the 12-character slot cells that dat_cell
        // slices.
        sub_out_dat(out_type, index, data, "frame rate, time ratio\t| freq  /sec  time ratio", "........", s);
        break;
    }
    case 1: {
        const dat_src s[DAT_SLOTS] = {{&mnw.YK_ptch, 1.0f}, {&mnw.YK_roll, 1.0f}, {&mnw.YK_hdng, 1.0f}, none,
                                      none, none, none, none};
        sub_out_dat(out_type, index, data, "joystick   ail/elv/rud\t| elev  yoke ailrn  yoke ruddr  yoke", "xxx.....",
                    s);
        break;
    }
    case 2: {
        const dat_src s[DAT_SLOTS] = {{&f.AS_ptch, 1.0f}, {&f.AS_roll, 1.0f}, {&f.AS_hdng, 1.0f}, none,
                                      none, none, none, none};
        sub_out_dat(out_type, index, data, "art stab   ail/elv/rud\t| elev astab ailrn astab ruddr astab", "xxx.....",
                    s);
        break;
    }
    case 3: {
        const dat_src s[DAT_SLOTS] = {{&f.FC_ptch, 1.0f}, {&f.FC_roll, 1.0f}, {&f.FC_hdng, 1.0f}, none,
                                      none, none, none, none};
        sub_out_dat(out_type, index, data, "flight con ail/elv/rud\t| elev  surf ailrn  surf ruddr  surf", "xxx.....",
                    s);
        break;
    }
    case 4: {
        // Moments are multiplied by NM_TO_FTLB so they match the "ftlb" units in the label.
        const dat_src s[DAT_SLOTS] = {{&f.M, NM_TO_FTLB}, {&f.L, NM_TO_FTLB}, {&f.N, NM_TO_FTLB}, none,
                                      none, none, none, none};
        sub_out_dat(out_type, index, data, "angular moments\t\t\t|    M  ftlb     L  ftlb     N  ftlb", "........", s);
        break;
    }
    case 5: {
        const dat_src s[DAT_SLOTS] = {{&f.Qrad, 1.0f}, {&f.Prad, 1.0f}, {&f.Rrad, 1.0f}, none,
                                      none, none, none, none};
        sub_out_dat(out_type, index, data, "angular velocities\t\t|    Q rad/s     P rad/s     R rad/s", "........",
                    s);
        break;
    }
    case 6: {
        const dat_src s[DAT_SLOTS] = {{&f.the, 1.0f}, {&f.phi, 1.0f}, {&f.psi, 1.0f}, none,
                                      none, none, none, none};
        sub_out_dat(out_type, index, data, "pitch, roll, headings\t|pitch   deg  roll   deg hding  true", "xxx.....",
                    s);
        break;
    }
    case 7: {
        const dat_src s[DAT_SLOTS] = {{&f.x, 1.0f}, {&f.y, 1.0f}, {&f.z, 1.0f}, none, none, none, none, none};
        sub_out_dat(out_type, index, data, "X, Y, Z\t\t\t\t\t|    X     m     Y     m     Z     m", "xxx.....", s);
        break;
    }
    default:
        break;   // rows 8..199 have no values
    }
}

// [SECTION] restarting and limits -------------------------------------------------------

static int run_net[DAT_ROWS], run_disk[DAT_ROWS], run_graf[DAT_ROWS], run_real[DAT_ROWS];

// Compares the four selection lists, first DAT_ROWS entries only, with the snapshot
// set_dataoutput_params took; any difference counts.
bool DATAOUT_selection_changed()
{
    for (int c = 0; c < DAT_ROWS; c++)
        if (run_net[c] != mnw.Binet[c] || run_disk[c] != mnw.Bdisk[c] || run_graf[c] != mnw.Bgraf[c] ||
            run_real[c] != mnw.Breal[c])
            return true;
    return false;
}

void DATAOUT_window_left()
{
    if (DATAOUT_selection_changed()) set_dataoutput_params();
}

// Snapshots the choice, clears all graph memory, writes a fresh log header and restarts graph
// time, so old samples never mix with a new selection.
void set_dataoutput_params()
{
    for (int c = 0; c < DAT_ROWS; c++) {
        run_net[c] = mnw.Binet[c];
        run_disk[c] = mnw.Bdisk[c];
        run_graf[c] = mnw.Bgraf[c];
        run_real[c] = mnw.Breal[c];
    }
    for (auto& row : grf_data)
        for (auto& slot : row)
            for (float& v : slot) v = DAT_NO_VALUE;
    for (float& t : grf_time) t = DAT_NO_VALUE;
    // The ring starts over so the next sample lands in 0.
    grf_index = GRF_TIMES - 1;
    grf_cursor_index = -1;

    mnw.disk_out = 0;
    for (int c = 0; c < DAT_ROWS; c++) mnw.disk_out = mnw.disk_out || mnw.Bdisk[c];
    // The header is preceded by a blank line and numbers logged rows from 0, the same positions
    // the per-frame log lines use.
    if (mnw.disk_out && dat.is_open()) {
        dat << "\n";
        int a = 0;
        for (int c = 0; c < DAT_ROWS; c++)
            if (mnw.Bdisk[c]) in_out_dat(DAT_DISK_HEAD, c, a++);
        dat << "\n";
        dat.flush();
    }
    // Sample times after a restart start from 0.
    grf_time_start = mnw.totl_time;
    WORLD_reset_distance();
}

// Clears the lowest-numbered set flags among all DAT_FLAGS until at most `most` remain: flags on
// 1,3,4,6,7,9 with most 5 clear only 1.
static void limit_list(int* flags, int most)
{
    int n = 0;
    for (int c = 0; c < DAT_FLAGS; c++) n += flags[c] ? 1 : 0;
    for (int c = 0; c < DAT_FLAGS && n > most; c++) {
        if (!flags[c]) continue;
        flags[c] = 0;
        n--;
    }
}

void dat_limit_selection()
{
    limit_list(mnw.Bgraf, DAT_GRAPH_ROWS);
    limit_list(mnw.Breal, DAT_SCREEN_ROWS);
}

// Out-of-range positions and data smaller than 1 give 1, so dividing by the result never divides
// by zero.
float grf_normaliser(int pos)
{
    float m = 1.0f;
    if (pos < 0 || pos >= DAT_GRAPH_ROWS) return m;
    for (int k = 0; k < DAT_SLOTS; k++)
        for (int i = 0; i < GRF_TIMES; i++) {
            const float v = grf_data[pos][k][i];
            if (!dat_is_no_value(v) && std::fabs(v) > m) m = std::fabs(v);
        }
    return m;
}

// With no sample stored, *t_lo and *t_hi are left untouched.
bool grf_time_span(float* t_lo, float* t_hi)
{
    bool any = false;
    for (int i = 0; i < GRF_TIMES; i++) {
        const float t = grf_time[i];
        if (dat_is_no_value(t)) continue;
        // The first stored time sets both ends.
        if (!any || t < *t_lo) *t_lo = t;
        if (!any || t > *t_hi) *t_hi = t;
        any = true;
    }
    return any;
}

// [SECTION] per frame -------------------------------------------------------------------

// Only rows 0..7 have values; a flag past them (a damaged preferences file)
// must not count as a row written or leave a stale record in a datagram.

void DATAOUT_per_frame(bool due)
{
    // A replay runs the outputs as the flight it shows did; stopped, it is a
    // paused flight, and repeating the same instant would fill the log.
    const bool still = mnw.paused || REPLAY_standing_still();
    // While paused or standing still no sample is taken; at most 5 flagged rows are sampled, so a
    // sixth is skipped.
    if (!still && mnw.puff20) {
        int a = 0;
        for (int c = 0; c < DAT_ROWS && a < DAT_GRAPH_ROWS; c++)
            if (mnw.Bgraf[c]) in_out_dat(DAT_GRAPH, c, a++);
    }
    if (!still && mnw.puff10) {
        int a = 0;
        for (int c = 0; c < DAT_ROWS; c++)
            if (mnw.Bdisk[c]) in_out_dat(DAT_DISK, c, a++);
        // The line is ended only when some row was logged, so no empty lines appear.
        if (a > 0 && dat.is_open()) {
            dat << "\n";
            dat.flush();
        }
    }
    if (net.use_ip[NET_SLOT_DATA] && due) {
        int a = 0;
        for (int c = 0; c < DAT_ROWS; c++)
            if (mnw.Binet[c]) in_out_dat(DAT_NET, c, a++);
        // Sends records 0..a-1 packed as a*36 bytes; three rows give 108 bytes.
        if (a >= 1) NET_send("DATA", dat_rec, a * (int)sizeof(data_struct), NET_SLOT_DATA);
    }
}

void DATAOUT_draw_screen()
{
    int a = 0;
    // Each flagged row gets a label and numbers at the next position, up to 16 positions.
    for (int c = 0; c < DAT_ROWS && a < DAT_SCREEN_ROWS; c++) {
        if (!mnw.Breal[c]) continue;
        in_out_dat(DAT_SCREEN_LABEL, c, a);
        in_out_dat(DAT_SCREEN, c, a);
        a++;
    }
}
