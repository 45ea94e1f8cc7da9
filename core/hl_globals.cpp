// hl_globals.cpp -- storage for the framework and renderer records
#include "core/hl_mnw.h"
#include "core/ren.h"
#include "core/hl_types.h"
#include "core/hl_util.h"

#include <chrono>
#include <cmath>

// The single framework and renderer records, reached from every layer through the externs in their
// headers.
mnw_struct mnw;
ren_struct ren;

int g_done = 0;
int g_OGL_inited = 0;
int plot_init_lights = 0;
int return_hit = 0;
char g_cs_input[500];
char app_path[500];
unsigned char win_gamma[256];
int tex_clamp_avail = 0, add_env_avail = 0, dis_fog_avail = 0, tex_comp_avail = 0;

void INPUT_set_pointer(float x, float y)
{
    mnw.mx = x;
    mnw.my = y;
}

void INPUT_press() { mnw.mouse_clicked = 1; }

void INPUT_take_click() { mnw.mouse_clicked = 0; }

void INPUT_set_dragging(int down) { mnw.now_dragging = down; }

void INPUT_set_cursor(int type) { mnw.cursor_type = type; }

// 361 entries indexed by whole degrees 0..360, so 360 itself is a valid index and wraps to the
// same value as 0.
float lookup_sin[361];
float lookup_cos[361];

double time_sec()
{
    // The start point is fixed on the first call, so that call returns about 0 and each later one
    // returns seconds since it.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void fill_constants()
{
    const float pi = 3.1415927f;
    // reset_world zeroes con, so this must run after that wipe or every constant below reads 0.
    con.pi = pi;
    con.radtodeg = 180.0f / pi;
    con.degtorad = pi / 180.0f;
    con.c = 2.99792e8f;
    // Surface gravity as the gravitational parameter over the radius squared: 3.986012e14 /
    // 4.068e13 gives about 9.80 m/s^2.
    con.g = 3.986012e14f / (6378145.0f * 6378145.0f);
    con.ft_to_meters = 0.3048f;
    con.meters_to_ft = 1.0f / 0.3048f;
    con.kts_to_mps = 0.5144445f;
    con.mps_to_kts = 1.0f / 0.5144445f;
    // Pounds force: pounds to kilograms times standard gravity.
    con.lbs_to_newtons = 0.4535925f * 9.80665f;
    // Derived from lbs_to_newtons, so it has to follow that line.
    con.newtons_to_lbs = 1.0f / con.lbs_to_newtons;
    con.slugs_to_kg = 14.593903f;
    con.kg_to_slugs = 1.0f / con.slugs_to_kg;
    con.rho_sl = 1.225f;
    con.P_sl = 101325.0f;
    con.T_sl = 288.15f;
    // Speed of sound at sea level from the gas constant 287.
    con.a_sl = std::sqrt(1.4f * 287.0f * con.T_sl);
}

void fill_lookup_tables()
{
    for (int d = 0; d <= 360; d++) {
        // d = 90 gives sin 1 and cos about 0; the float pi leaves tiny residues where exact values
        // are 0.
        lookup_sin[d] = std::sin(d * 3.1415927f / 180.0f);
        lookup_cos[d] = std::cos(d * 3.1415927f / 180.0f);
    }
}
