// win_dataout.cpp -- window 2: which flight values go where, the live graph, the network slots; replay buttons
#include "ui/win_dataout.h"

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "devices/dataout.h"
#include "devices/net.h"
#include "core/hl_mnw.h"
#include "core/io_prf.h"
#include "render/hl_graph.h"
#include "render/hud.h"
#include "sim/replay.h"
#include "sim/replay_drive.h"
#include "ui/hl_btn.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

float grf_left_time = 0.0f;
float grf_zoom = 1.0f;

// Localized texts of this window.
enum {
    TXT_DATA_RATE = 116,
    TXT_SELECT_TITLE = 255,
    TXT_ZOOM = 281,
    TXT_TIME = 282,
    TXT_COL_NET = 533,   // .. 536: file, graph, screen
    TXT_TAB_SELECT = 800,
    TXT_TAB_GRAPH = 801,
    TXT_TAB_NET_A = 802,
    TXT_TAB_NET_B = 803,
    TXT_OUR_ADDRESS = 804,
    TXT_SEND = 805,
    TXT_ADDRESS = 806,
    TXT_PORT = 807,
    TXT_ROLE_PLAYER = 808,
    TXT_ROLE_MONITOR = 809,
    TXT_ROLE_MASTER = 810,
    TXT_ROLE_REPLAY = 811,
    TXT_ROLE_DATA = 812,
    TXT_ROLE_SPARE = 813,
    TXT_TRACK = 814,
    TXT_SLOT = 815,
    TXT_BAD_ADDRESS = 816,
    TXT_BAD_PORT = 817,
    TXT_NET_NOTE = 818,
};

// Colours of this window.
enum {
    COL_TITLE = 39,
    COL_ROW_NUMBER = 40,
    COL_PLOT_FRAME = 39,
    COL_PLOT_MARKS = 38,
    COL_CURSOR = 42,
    COL_INET_1 = 53,
    COL_INET_2 = 45,
    COL_WARN = 71,
};

static const int graph_slot_colour[DAT_SLOTS] = {54, 59, 45, 44, 66, 46, 49, 64};

// [SECTION] selection tab ---------------------------------------------------------------

static const float SEL_BOX_X[4] = {60.0f, 78.0f, 96.0f, 114.0f};

static float sel_row_y(int row) { return 680.0f - 18.0f * row; }

static void select_tab()
{
    OGL_string(COL_TITLE, 380.0f, mnw.win_dy - 40.0f, mnw.text[TXT_SELECT_TITLE], 9999, FONT_PROP);
    // Column heads take turns on two lines: the boxes are closer than the
    // words are long. Both lines sit between the tabs and the first row's boxes.
    for (int k = 0; k < 4; k++) {
        const char* t = mnw.text[TXT_COL_NET + k];
        if (*t == '-') t++;
        OGL_string(COL_TITLE, SEL_BOX_X[k] - str_dx(t) * 0.5f, (k % 2) ? 695.0f : 705.0f, t, 9999, FONT_PROP);
    }
    int* flags[4] = {mnw.Binet, mnw.Bdisk, mnw.Bgraf, mnw.Breal};
    for (int row = 0; row < DAT_ROWS; row++) {
        const float y = sel_row_y(row);
        char num[16];
        std::snprintf(num, sizeof num, "%d", row);
        OGL_string(COL_ROW_NUMBER, 36.0f, y, num, 9999, FONT_PROP);
        for (int k = 0; k < 4; k++) BTN_bool(SEL_BOX_X[k], y, &flags[k][row], "", 0);
        in_out_dat(DAT_DESCRIP, row, row);
    }
    dat_limit_selection();
}

// [SECTION] graph tab -------------------------------------------------------------------

static float plot_x1() { return 10.0f; }
static float plot_x2() { return mnw.win_dx - 10.0f; }
static const float PLOT_Y1 = 152.0f;
static float plot_y2() { return mnw.win_dy - 62.0f; }

float x_of_t(float t) { return plot_x1() + (t - grf_left_time) / GRAPH_SPAN_S * (plot_x2() - plot_x1()); }

float t_of_x(float x) { return grf_left_time + (x - plot_x1()) / (plot_x2() - plot_x1()) * GRAPH_SPAN_S; }

// -1 and +1 of a normalised, zoomed sample sit 2 units inside the plot.
static float y_of_v(float v)
{
    const float lo = PLOT_Y1 + 2.0f, hi = plot_y2() - 2.0f;
    return (lo + hi) * 0.5f + v * (hi - lo) * 0.5f;
}

// The stored sample nearest in time to t, -1 when there is none.
static int nearest_sample(float t)
{
    int best = -1;
    float best_d = 0.0f;
    for (int i = 0; i < GRF_TIMES; i++) {
        if (dat_is_no_value(grf_time[i])) continue;
        const float d = std::fabs(grf_time[i] - t);
        if (best < 0 || d < best_d) {
            best = i;
            best_d = d;
        }
    }
    return best;
}

static void plot_frame()
{
    const float x1 = plot_x1(), x2 = plot_x2(), y2 = plot_y2();
    OGL_framerect(COL_PLOT_FRAME, 1.0f, x1, PLOT_Y1, x2 - x1, y2 - PLOT_Y1);
    OGL_line(COL_PLOT_MARKS, 0.6f, x1, (PLOT_Y1 + y2) * 0.5f, x2, (PLOT_Y1 + y2) * 0.5f);
    for (int s = (int)std::ceil(grf_left_time); s <= (int)std::floor(grf_left_time + GRAPH_SPAN_S); s++) {
        const float x = x_of_t((float)s);
        OGL_line(COL_PLOT_MARKS, 0.6f, x, PLOT_Y1, x, PLOT_Y1 + 8.0f);
        char num[16];
        std::snprintf(num, sizeof num, "%d", s);
        OGL_string(COL_PLOT_MARKS, x - str_dx(num) * 0.5f, PLOT_Y1 - 12.0f, num, 9999, FONT_PROP);
    }
}

// Samples in time order: the ring runs oldest first from just after the newest.
static void plot_curves()
{
    const float t_hi = grf_left_time + GRAPH_SPAN_S;
    OGL_scissors(plot_x1(), PLOT_Y1, plot_x2() - plot_x1(), plot_y2() - PLOT_Y1);
    for (int p = 0; p < DAT_GRAPH_ROWS; p++) {
        const float norm = grf_normaliser(p);
        for (int k = 0; k < DAT_SLOTS; k++) {
            bool have_prev = false;
            float px = 0.0f, py = 0.0f;
            for (int n = 1; n <= GRF_TIMES; n++) {
                const int i = (grf_index + n) % GRF_TIMES;
                const float t = grf_time[i], v = grf_data[p][k][i];
                if (dat_is_no_value(t) || dat_is_no_value(v) || t < grf_left_time - 0.1f || t > t_hi + 0.1f) {
                    have_prev = false;
                    continue;
                }
                const float x = x_of_t(t), y = y_of_v(v / norm * grf_zoom);
                if (have_prev) OGL_line(graph_slot_colour[k], 1.0f, px, py, x, y);
                px = x;
                py = y;
                have_prev = true;
            }
        }
    }
    OGL_scissors_end();
}

static void graph_tab()
{
    float t_lo = 0.0f, t_hi = 0.0f;
    const bool any = grf_time_span(&t_lo, &t_hi);
    const float left_max = std::max(t_lo, t_hi - GRAPH_SPAN_S);
    // Follow the newest samples unless the player has pulled the slider back.
    static bool following = true;
    if (following) grf_left_time = left_max;
    float left = grf_left_time;
    char time_label[MNW_TEXT_LEN + 2];
    std::snprintf(time_label, sizeof time_label, "%s", mnw.text[TXT_TIME]);
    if (BTN_slide_scale(205.0f, 30.0f, 750.0f, 44, t_lo, left_max, &left, 1, time_label, ""))
        following = left >= left_max - 0.05f;
    grf_left_time = any ? fltlim(left, t_lo, left_max) : 0.0f;

    char zoom_label[MNW_TEXT_LEN + 2];
    std::snprintf(zoom_label, sizeof zoom_label, "%s", mnw.text[TXT_ZOOM]);
    BTN_flt_range(975.0f, 80.0f, &grf_zoom, 3, 0, 1.0f, 999.0f, zoom_label);

    plot_frame();
    plot_curves();

    const bool over = flt_box(mnw.mx, mnw.my, plot_x1(), PLOT_Y1, plot_x2(), plot_y2());
    grf_cursor_index = any ? (over ? nearest_sample(t_of_x(mnw.mx)) : grf_index) : -1;
    if (over && grf_cursor_index >= 0) {
        const float x = x_of_t(grf_time[grf_cursor_index]);
        OGL_line(COL_CURSOR, 1.0f, x, PLOT_Y1, x, plot_y2());
    }
    int a = 0;
    for (int c = 0; c < DAT_ROWS && a < DAT_GRAPH_ROWS; c++)
        if (mnw.Bgraf[c]) in_out_dat(DAT_LEGEND, c, a++);
}

// [SECTION] network tabs ----------------------------------------------------------------

void util_inet_string(float y, const char* s1, const char* s2)
{
    OGL_string(COL_INET_1, 30.0f, y, s1, 9999, FONT_PROP);
    OGL_string(COL_INET_2, 30.0f, y - 10.0f, s2, 9999, FONT_PROP);
}

static int slot_role_text(int slot)
{
    if (slot == NET_SLOT_DATA) return TXT_ROLE_DATA;
    if (slot == NET_SLOT_REPLAY) return TXT_ROLE_REPLAY;
    if (slot >= NET_SLOT_MASTER_FIRST && slot <= NET_SLOT_MASTER_LAST) return TXT_ROLE_MASTER;
    if (slot < 10) return TXT_ROLE_PLAYER;
    if (slot < NET_SLOT_MASTER_FIRST) return TXT_ROLE_MONITOR;
    return TXT_ROLE_SPARE;
}

// Text fields of the slots: address field 2 s, port field 2 s + 1, above the
// fields other windows use.
constexpr int NET_FIELD_BASE = 700;

static void net_tab(int first)
{
    if (!net.str_ipad_us[0]) NET_fill_our_address();
    char line[MNW_TEXT_LEN + 40];
    std::snprintf(line, sizeof line, "%s %s", mnw.text[TXT_OUR_ADDRESS], net.str_ipad_us);
    OGL_string(COL_TITLE, 380.0f, mnw.win_dy - 40.0f, line, 9999, FONT_PROP);
    OGL_string(COL_TITLE, 620.0f, 560.0f, mnw.text[TXT_NET_NOTE], 380.0f, FONT_PROP);

    OGL_string(COL_TITLE, 300.0f, 690.0f, mnw.text[TXT_ADDRESS], 9999, FONT_PROP);
    OGL_string(COL_TITLE, 430.0f, 690.0f, mnw.text[TXT_PORT], 9999, FONT_PROP);

    static net_struct before;
    before = net;
    for (int s = first; s < first + 20; s++) {
        const float y = 665.0f - 27.0f * (s - first);
        char s1[MNW_TEXT_LEN + 16];
        std::snprintf(s1, sizeof s1, "%s %d", mnw.text[TXT_SLOT], s);
        util_inet_string(y + 4.0f, s1, mnw.text[slot_role_text(s)]);
        BTN_bool(265.0f, y, &net.use_ip[s], mnw.text[TXT_SEND], 0);
        BTN_enterstring(300.0f, y, net.str_ipad_them[s], 16, NET_FIELD_BASE + 2 * s, "");
        BTN_enterstring(430.0f, y, net.str_port_them[s], 6, NET_FIELD_BASE + 2 * s + 1, "");
        const int why = NET_slot_problem(s);
        if (why == NET_SLOT_BAD_ADDRESS) OGL_string(COL_WARN, 480.0f, y, mnw.text[TXT_BAD_ADDRESS], 9999, FONT_PROP);
        else if (why == NET_SLOT_BAD_PORT) OGL_string(COL_WARN, 480.0f, y, mnw.text[TXT_BAD_PORT], 9999, FONT_PROP);
    }
    float rate = net.data_rate;
    BTN_flt_range(760.0f, 640.0f, &rate, 2, 0, 1.0f, 50.0f, mnw.text[TXT_DATA_RATE]);
    if (rate != net.data_rate) NET_set_data_rate(rate);
    BTN_bool(760.0f, 600.0f, &mnw.track_net, mnw.text[TXT_TRACK], 0);

    // Any change of the slots takes effect at once; the socket comes up with
    // the first enabled slot.
    bool any = false;
    for (int s = 0; s < NET_ADDRESSES; s++) any = any || net.use_ip[s];
    if (any && (!g_NET_inited || std::memcmp(&before, &net, sizeof net) != 0)) NET_re_init();
}

// [SECTION] the window ------------------------------------------------------------------

void manage_dat()
{
    BTN_fillwin(1, FILL_BAR_ONLY);
    BTN_subwin(30.0f, PANEL_PLAIN, 10.0f, 10.0f, -1.0f, -1.0f, "", nullptr, nullptr);

    int tab = intlim(set.datW_tab, DATW_TAB_SELECT, DATW_TAB_NET_B);
    const int was = tab;
    BTN_tab(DATW_TAB_SELECT, 0, &tab, mnw.text[TXT_TAB_SELECT]);
    BTN_tab(DATW_TAB_GRAPH, 0, &tab, mnw.text[TXT_TAB_GRAPH]);
    BTN_tab(DATW_TAB_NET_A, 0, &tab, mnw.text[TXT_TAB_NET_A]);
    BTN_tab(DATW_TAB_NET_B, 0, &tab, mnw.text[TXT_TAB_NET_B]);
    // The outputs start over on the new choice as soon as the player moves on
    // from the selection, so the graph never mixes rows of two choices.
    if (was == DATW_TAB_SELECT && tab != was) DATAOUT_window_left();
    set.datW_tab = tab;

    switch (tab) {
    case DATW_TAB_SELECT: select_tab(); break;
    case DATW_TAB_GRAPH: graph_tab(); break;
    case DATW_TAB_NET_A: net_tab(0); break;
    default: net_tab(20); break;
    }
}

// [SECTION] replay controls -------------------------------------------------------------

// A row over the hull bar and its warnings, clear of them at any screen
// shape: a failed attitude control must stay readable in a replay.
float replay_controls_y()
{
    constexpr float GAP = 4.0f;
    return std::max(40.0f, std::ceil(HUD_own_state_top() + GAP + REPLAY_BUTTON_HALF_H));
}

// With a replay machine in slot 17 the controls are its remote; without one
// they drive the game's own replay, and show only while it plays.
void manage_replay_controls()
{
    const bool remote = net.use_ip[NET_SLOT_REPLAY] != 0;
    if (!remote && !REPLAY_is_playing()) return;
    static const char* const faces[REPLAY_CONTROLS] = {"<<<", "<<", "<", "[]", ">", ">>", ">>>"};
    const float y = replay_controls_y();
    for (int k = 0; k < REPLAY_CONTROLS; k++) {
        const float x = 512.0f + 40.0f * (k - 3);
        if (!BTN_action(x, y, 0, 0, faces[k])) continue;
        const int control = REPLAY_FAST_REVERSE + k;
        if (remote) NET_send_replay(control);
        else REPLAY_set_speed(REPLAY_control_speed(control));
    }
}
