// dataout.h -- live flight values of the player's ship to the network, the data log, a graph and the screen
//
// Eight data rows, each up to 8 values. mnw.Binet/Bdisk/Bgraf/Breal pick the
// rows per output (kept in the preferences); the graph memory and the data
// log header start over in set_dataoutput_params whenever the choice changes.
#pragma once

#include <cstdint>

constexpr int DAT_ROWS = 8;          // rows that exist
constexpr int DAT_FLAGS = 200;       // entries of each selection list
constexpr int DAT_SLOTS = 8;         // values per row
constexpr int DAT_GRAPH_ROWS = 5;    // at most this many rows on the graph
constexpr int DAT_SCREEN_ROWS = 16;  // at most this many rows over the 3-D view
constexpr int GRF_TIMES = 1800;      // 90 s of graph samples at 20 per second
constexpr float DAT_NO_VALUE = -999.0f;
constexpr float DAT_INT_FACTOR = -998.0f;   // factor marking an integer source
constexpr float DAT_CLAMP = 9.9e9f;

// Output kinds of in_out_dat.
enum dat_out_kind {
    DAT_NET = 1,          // fill network record `data`
    DAT_DISK = 2,         // the row's values to the data log
    DAT_DISK_HEAD = 3,    // the row's header cells to the data log
    DAT_GRAPH = 4,        // a graph sample at graph position `data`
    DAT_LEGEND = 5,       // the row's legend on the graph tab
    DAT_SCREEN = 6,       // the row's numbers over the 3-D view
    DAT_SCREEN_LABEL = 7, // the row's label over the 3-D view
    DAT_DESCRIP = 8,      // the row's description on the selection tab
};

// One row on the wire: row number and 8 values (-999 for unused slots).
struct data_struct {
    int32_t row;
    float val[DAT_SLOTS];
};
static_assert(sizeof(data_struct) == 36, "network record size");

// A value source: a float (or, with factor -998, an int) times the factor;
// a null source is an unused slot.
struct dat_src {
    const void* v;
    float c;
};

extern data_struct dat_rec[DAT_FLAGS];
extern float grf_data[DAT_GRAPH_ROWS][DAT_SLOTS][GRF_TIMES];
extern float grf_time[GRF_TIMES];
extern float grf_time_start;
extern int grf_index;
extern int grf_cursor_index;   // sample under the graph cursor, -1 for none (set by the graph tab)

void in_out_dat(int out_type, int index, int data);
void sub_out_dat(int out_type, int index, int data, const char* label, const char* use_type,
                 const dat_src (&src)[DAT_SLOTS]);
void set_dataoutput_params();

// Steps of the per-frame world update: graph samples, data log line and the
// "DATA" datagram (when `due`).
void DATAOUT_per_frame(bool due);
// The on-screen rows of the 2-D overlay.
void DATAOUT_draw_screen();

// A slot's value from its source: null source -999, factor -998 the integer
// unconverted, else source times factor, clamped to +-9.9e9.
float dat_value(const dat_src& s);
bool dat_is_no_value(float v);
// The 5-character name and unit of slot k of a row label ("" past the cells).
void dat_cell(const char* label, int k, char* name6, char* unit6);
// The description part of a row label, tabs and trailing blanks dropped.
void dat_description(const char* label, char* out, int dim);
// Largest absolute stored value of a graph position's slots, at least 1.
float grf_normaliser(int pos);
// Earliest and latest sample time stored; false when there is none.
bool grf_time_span(float* t_lo, float* t_hi);
// The outputs restart when the player leaves the selection with a choice
// that differs from the one they run on (set_dataoutput_params remembers it).
bool DATAOUT_selection_changed();
// Window 2 is being left (not for an alert): restart the outputs if the choice changed.
void DATAOUT_window_left();

// After the selection tab's boxes: over 5 graph rows or 16 screen rows,
// switch the lowest-numbered ones off.
void dat_limit_selection();
