// win_dataout.h -- window 2: data output selection, live graph and the network settings; the replay controls
#pragma once

// Draws window 2 and runs its widgets (tab in set.datW_tab).
void manage_dat();

// Graph time (s since the graph started) to window x across the plot, and back.
float x_of_t(float t);
float t_of_x(float x);

// A two-line entry of the network settings page: s1 in colour 53, s2 10 units lower in colour 45.
void util_inet_string(float y, const char* s1, const char* s2);

// The replay buttons over the flight view while the replay slot is enabled.
void manage_replay_controls();
// Centre height of that row of buttons and their half height (logical units).
float replay_controls_y();
constexpr float REPLAY_BUTTON_HALF_H = 10.0f;

// Tabs of window 2.
enum {
    DATW_TAB_SELECT = 0,
    DATW_TAB_GRAPH = 1,
    DATW_TAB_NET_A = 2,   // slots 0..19
    DATW_TAB_NET_B = 3,   // slots 20..39
};

// Seconds of samples the graph shows across its width.
constexpr float GRAPH_SPAN_S = 5.0f;
// Left time of the graph and its vertical zoom (the graph tab's controls).
extern float grf_left_time;
extern float grf_zoom;
