// hl_frame_timing.cpp -- periodic flags, the frame-period estimator, click and drag timing
//
// Pure bookkeeping over mnw and a few marks kept here; the event pass calls
// these in its own order, and tests call them with a REAL_time they choose.
#include "app/hl_event.h"
#include "core/hl_mnw.h"
#include "core/hl_util.h"
#include "sim/trajectory.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int PUFFS = 9;
constexpr float puff_period[PUFFS] = {10.0f, 5.0f, 2.0f, 1.0f, 0.5f, 0.2f, 0.1f, 0.05f, 0.025f};
float puff_last[PUFFS];

float last_FM = 0.0f, last_UI = 0.0f;
float prev_mx = 0.0f, prev_my = 0.0f;
bool lift_owed = false;   // a tap's release, applied one pass late
// Where the last press was: two quick presses on different rows of a list
// are two choices, not a double click that opens the first.
float down_x = -1e9f, down_y = -1e9f;
constexpr float DOUBLE_CLICK_REACH = 4.0f;   // logical units
float frame5_time = 0.0f;

double init_last_call = -1.0;
int init_calls = 0;

int* puff_flag(int i)
{
    int* const flags[PUFFS] = {&mnw.puff01, &mnw.puff02, &mnw.puff05, &mnw.puff1, &mnw.puff2,
                               &mnw.puff5,  &mnw.puff10, &mnw.puff20, &mnw.puff40};
    return flags[i];
}

// One counter's estimate: every tenth frame, the measured time of the last
// ten frames against the estimate moves the estimate by the fourth root of
// the ratio, so a sudden change is followed over several steps.
void estimate(long* cntr, float* last, float* rt_rat, float* prd, float lo, float hi)
{
    const long before = (*cntr)++;
    if (before % 10 != 0) return;
    *rt_rat = fltlim(((mnw.REAL_time - *last) * 0.1f) / *prd, 0.5f, 1.5f);
    *prd = fltlim(*prd * std::pow(*rt_rat, 0.25f), lo, hi);
    *last = mnw.REAL_time;
}

} // namespace

void MACIBM_reset_frame_timing()
{
    for (float& t : puff_last) t = 0.0f;
    last_FM = last_UI = 0.0f;
    prev_mx = mnw.mx;
    prev_my = mnw.my;
    frame5_time = 0.0f;
    init_last_call = -1.0;
    init_calls = 0;
}

void MACIBM_reset_time_ratios() { mnw.rt_rat_FM = mnw.rt_rat_UI = 1.0f; }

void MACIBM_periodic_flags(float clock)
{
    for (int i = 0; i < PUFFS; i++) {
        // Never left waiting for a time that is not coming back.
        if (puff_last[i] > clock) puff_last[i] = clock;
        const bool due = clock > puff_last[i] + puff_period[i];
        *puff_flag(i) = due ? 1 : 0;
        if (due) puff_last[i] = clock;
    }
}

void MACIBM_frame_estimator()
{
    if (mnw.top_win == WIN_NONE) {
        float prd = mnw.prd_FM;
        estimate(&mnw.cntr_FM, &last_FM, &mnw.rt_rat_FM, &prd, 0.001f, 0.08f);
        if (prd != mnw.prd_FM) FLIGHT_set_frame_period(prd);
        // The idle counter's interval starts now, not when it was last used.
        last_UI = mnw.REAL_time;
    } else {
        estimate(&mnw.cntr_UI, &last_UI, &mnw.rt_rat_UI, &mnw.prd_UI, 0.0001f, 9999.9f);
        last_FM = mnw.REAL_time;
    }
}

void MACIBM_mouse_timing()
{
    const float t = mnw.REAL_time;
    mnw.delay_dragging = (mnw.now_dragging && t > mnw.m_down_time + 0.25f) ? 1 : 0;
    const bool near = std::fabs(mnw.mx - down_x) <= DOUBLE_CLICK_REACH &&
                      std::fabs(mnw.my - down_y) <= DOUBLE_CLICK_REACH;
    mnw.mouse_double_clicked = (mnw.mouse_clicked && near && t < mnw.m_down_time + 0.25f) ? 1 : 0;
    if (mnw.mouse_clicked) {
        down_x = mnw.mx;
        down_y = mnw.my;
        INPUT_set_dragging(1);
        mnw.m_move_time = mnw.m_down_time = t;
        // A press released within the same pass (a quick tap of a touchpad):
        // the button counts as held for this pass, so that the widgets that
        // act while it is held (sliders, the scroll bar) see the click too,
        // and is let go at the next pass.
        lift_owed = mnw.mouse_lifted != 0;
    } else if (mnw.mouse_lifted || lift_owed) {
        INPUT_set_dragging(0);
        mnw.delay_dragging = 0;
        lift_owed = false;
    }
    if (std::fabs(mnw.mx - prev_mx) > 0.5f || std::fabs(mnw.my - prev_my) > 0.5f) mnw.m_move_time = t;
    prev_mx = mnw.mx;
    prev_my = mnw.my;
}

void MACIBM_check_framerate()
{
    if (mnw.cntr_FM == 5) frame5_time = mnw.REAL_time;
    if (mnw.cntr_FM == 6 && mnw.REAL_time - frame5_time < 0.4f) mnw.framerateOK = 1;
}

void MACIBM_note_flight_pass(frame_pacer* p, double pass_seconds, double refresh_hz)
{
    const double period = 1.0 / (refresh_hz > 0.0 ? refresh_hz : 60.0);
    if (pass_seconds < 0.5 * period) {
        if (++p->fast_swaps >= 10) p->vsync_holds = false;
    } else {
        p->fast_swaps = 0;
        p->vsync_holds = true;
    }
}

double MACIBM_frame_rest(const frame_pacer& p, double pass_start, double now, bool resting, bool idle, bool vsync_on,
                         double refresh_hz)
{
    double period;
    if (resting) period = 1.0 / (idle ? idle_fps : rest_fps);
    else if (vsync_on && p.vsync_holds) return 0.0;   // the swap itself keeps the pace
    else period = 1.0 / (refresh_hz > 0.0 ? refresh_hz : 60.0);
    const double left = pass_start + period - now;
    return left > 0.0 ? std::min(left, period) : 0.0;
}

bool MACIBM_frame_is_resting() { return mnw.top_win != WIN_NONE || mnw.paused != 0; }

bool MACIBM_frame_is_idle(const frame_pacer& p, double now)
{
    return mnw.top_win == WIN_NONE && mnw.paused != 0 && now - p.last_input >= idle_after;
}

float MACIBM_showinit_progress(double now)
{
    if (init_last_call < 0.0 || now - init_last_call > 0.1) init_calls = 0;
    init_calls++;
    init_last_call = now;
    return fltlim(init_calls / 100.0f, 0.02f, 1.0f);
}
