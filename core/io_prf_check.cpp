// io_prf_check.cpp -- what the preference files may bring back: value ranges, and ship and region paths stored relative to the game folder
#include "core/io_prf_check.h"

#include "core/hl_mnw.h"
#include "core/io_paths.h"
#include "core/io_prf.h"
#include "core/io_utils.h"
#include "core/ren.h"

#include <cmath>
#include <cstring>

namespace {

struct flt_rule {
    float* v;
    int n;   // array length
    float lo, hi, dflt;
};
struct int_rule {
    int* v;
    int n;
    int lo, hi, dflt;
};

// Ranges of the settings windows where they have one; elsewhere what the
// value can mean (angles within a turn, ratios within a sensible span).
// Weather and planet values do nothing in space: they only have to be
// numbers, so that a file written back stays sound.
constexpr float BIG = 1.0e9f;

void apply(const flt_rule& r)
{
    for (int i = 0; i < r.n; i++)
        if (!(std::isfinite(r.v[i]) && r.v[i] >= r.lo && r.v[i] <= r.hi)) r.v[i] = r.dflt;
}

void apply(const int_rule& r)
{
    for (int i = 0; i < r.n; i++)
        if (r.v[i] < r.lo || r.v[i] > r.hi) r.v[i] = r.dflt;
}

template <int N> constexpr int len(const float (&)[N]) { return N; }
template <int N> constexpr int len(const int (&)[N]) { return N; }

// A path written into its field with only its own bytes and terminator.
void put_path(char* field, const char* value)
{
    const size_t n = std::strlen(value);
    if (n >= (size_t)PATH_LEN) return;
    std::memcpy(field, value, n + 1);
}

template <class Fn> void each_path(set_struct& s, Fn fn)
{
    for (int i = 0; i < MAX_SHIPS; i++) fn(s.spa_path[i]);
    fn(s.reg_path);
}

} // namespace

void PRF_settle_general()
{
    const flt_rule flts[] = {
        {&mnw.zulu_time, 1, -BIG, BIG, 0.0f},
        {&mnw.sys_offset_hours, 1, -24.0f, 24.0f, 0.0f},
        {&mnw.vol_rat, 1, 0.01f, 1.0f, 1.0f},
        {&mnw.movie_framerate, 1, 10.0f, 99.0f, 20.0f},
        {&ren.FOV, 1, 15.0f, 160.0f, 70.0f},
        {&ren.off_lat_rat, 1, -9.9f, 9.9f, 0.0f},
        {&ren.off_vrt_rat, 1, -9.9f, 9.9f, 0.0f},
        {&ren.off_lat_deg, 1, -180.0f, 180.0f, 0.0f},
        {&ren.off_vrt_deg, 1, -180.0f, 180.0f, 0.0f},
        {&ren.off_phi_deg, 1, -180.0f, 180.0f, 0.0f},
        {&ren.sel_cld_num_rat, 1, 0.0f, 10.0f, 1.0f},
        {&ren.sel_cld_rad_rat, 1, 0.0f, 10.0f, 1.0f},
        {&ren.elum_ref_psi, 1, -180.0f, 180.0f, 0.0f},
        {&ren.elum_ref_the, 1, -180.0f, 180.0f, 0.0f},
        {&ren.elum_ref_phi, 1, -180.0f, 180.0f, 0.0f},
        {mnw.panel_thro_min, len(mnw.panel_thro_min), -BIG, BIG, 0.0f},
        {mnw.panel_thro_max, len(mnw.panel_thro_max), -BIG, BIG, 0.0f},
        // The calibration range starts reversed on purpose (the first
        // readings set it), so it may hold these two values.
        {mnw.lo_raw_dat, len(mnw.lo_raw_dat), -9900000256.0f, 9900000256.0f, 9900000256.0f},
        {mnw.hi_raw_dat, len(mnw.hi_raw_dat), -9900000256.0f, 9900000256.0f, -9900000256.0f},
        {mnw.joy_null_rat, len(mnw.joy_null_rat), 0.0f, 1.0f, 0.0f},
        {mnw.joy_power_rat, len(mnw.joy_power_rat), 0.0f, 1.0f, 1.0f},
        {mnw.damp_rat, len(mnw.damp_rat), 0.0f, 1.0f, 0.0f},
        {&net.data_rate, 1, 0.1f, 1000.0f, 20.0f},
    };
    for (const flt_rule& r : flts) apply(r);

    const int_rule ints[] = {
        {&mnw.use_sys_time, 1, 0, 1, 0},
        {&mnw.sound_on, 1, 0, 1, 1},
        {&mnw.voice_on, 1, 0, 1, 0},
        {&mnw.headset_on, 1, 0, 1, 0},
        {&mnw.radio_chatter_on, 1, 0, 1, 0},
        {&mnw.movie_dx, 1, 160, 1024, 320},
        {&mnw.movie_dy, 1, 160, 1024, 240},
        {&ren.sel_plot_shadows, 1, 0, 1, 1},
        {&ren.elum_renders, 1, 0, 4, 0},
        {&ren.elum_dx, 1, 1, 1024, 1024},
        {&ren.elum_dy, 1, 1, 1024, 768},
        {&ren.aglevel, 1, 0, 16, 5},
        {&ren.agdist, 1, 0, 1000000, 100},
        {mnw.joy_rev_axis, len(mnw.joy_rev_axis), 0, 1, 0},
    };
    for (const int_rule& r : ints) apply(r);

    float* const weather[] = {atm.tops_h_MSL, atm.base_h_MSL, atm.set_wind_alt_mtrs, atm.set_wind_dir_mag,
                              atm.set_wind_spd_kts, atm.set_shear_dir, atm.set_shear_spd_kts, atm.set_turb_inc};
    const int weather_n[] = {2, 2, 3, 3, 3, 3, 3, 3};
    for (int k = 0; k < 8; k++) apply(flt_rule{weather[k], weather_n[k], -BIG, BIG, 0.0f});
    float* const single[] = {&atm.rwx_check_interval, &atm.rwx_max_vis_nm, &atm.rain_set, &atm.tstm_set,
                             &atm.wind_tbl, &atm.burst_prob, &atm.vis_rep, &atm.wave_amp, &atm.wave_length,
                             &atm.wave_speed, &atm.therm_prt, &atm.therm_vvi_fpm, &cpl.sl_P_pas, &cpl.sl_T_cel,
                             &cpl.sl_r_met, &cpl.planet_rad, &cpl.planet_mu_air, &cpl.planet_rho_water,
                             &cpl.planet_mu};
    for (float* f : single) apply(flt_rule{f, 1, -BIG, BIG, 0.0f});
}

void PRF_settle_resolution()
{
    if (mnw.col_res_req != 16 && mnw.col_res_req != 24 && mnw.col_res_req != 32) mnw.col_res_req = 32;
    apply(int_rule{&mnw.set_res_req, 1, 0, 1, 1});
    // -1 means no language chosen yet: the chooser comes up.
    apply(int_rule{&mnw.lang, 1, -1, 6, -1});
    apply(int_rule{&mnw.keylist_up, 1, 0, 1, 1});
    apply(int_rule{&mnw.full_screen, 1, 0, 1, 1});
    // A window size that cannot be one starts over; one larger than the
    // desktop is fitted once the desktop is known (start-up).
    if (mnw.x_win_req < WINDOW_MIN_SIDE || mnw.x_win_req > WINDOW_MAX_SIDE || mnw.y_win_req < WINDOW_MIN_SIDE ||
        mnw.y_win_req > WINDOW_MAX_SIDE) {
        mnw.x_win_req = WINDOW_DX_DEFAULT;
        mnw.y_win_req = WINDOW_DY_DEFAULT;
    }
}

void PRF_store_paths(set_struct& s)
{
    each_path(s, [](char* field) {
        char stored[IO_PATH_LEN];
        IO_store_path(field, stored, IO_PATH_LEN);
        put_path(field, stored);
    });
}

void PRF_resolve_paths(set_struct& s)
{
    each_path(s, [](char* field) {
        if (!field[0]) return;
        // A relative path too long to put under this folder stays as it is
        // (and fails to open, naming itself) rather than being cut.
        if (!IO_path_is_absolute(field) && std::strlen(app_path) + std::strlen(field) >= (size_t)PATH_LEN) return;
        char path[IO_PATH_LEN];
        IO_resolve_path(field, path, IO_PATH_LEN);
        IO_rebase_path(path, IO_PATH_LEN);
        put_path(field, path);
    });
}
