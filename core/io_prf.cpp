// io_prf.cpp -- reading and writing the resolution and general preference files
#include "core/io_prf.h"
#include "core/io_prf_check.h"

#include "core/hl_alert.h"
#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_mnw.h"
#include "core/io_utils.h"
#include "core/ren.h"

#include <cmath>
#include <cstddef>
#include <cstring>

net_struct net;
atm_struct atm;
cpl_struct cpl;

static_assert(offsetof(net_struct, str_ipad_us) == 4 + 4 + 160 + 640 + 240, "network preferences block");
static_assert(sizeof(atm_struct) == 5285 - 5113, "weather preferences block");
static_assert(sizeof(cpl_struct) == 5321 - 5285, "planet constants block");

// A scanning failure of a preference file closes the stream quietly: the
// fields read so far stay, the rest keep their defaults.
static const char* const PRF_NAME = "prefs";

// Where a file being read gave out: the group of settings it was in, so that
// the log can say which settings went back to their defaults.
namespace {
const char* const* cut_names = nullptr;
int cut_count = 0;
int cut_current = 0;
int cut_at = -1;

void note_cut()
{
    if (cut_at < 0 && cut_names && !inf_good()) cut_at = cut_current;
}

void group(int index) { cut_current = index; }
} // namespace

// One number in either direction. A value is taken only when its scan
// succeeded, so a damaged file leaves the field at its default.
template <class T> static void number_io(int apply, T* io, int opr, void (*write)(T), T (*scan)(const char*))
{
    if (opr == PRF_WRITE) {
        write(*io);
        return;
    }
    if (!inf_good()) return;
    const T v = scan(PRF_NAME);
    if (apply && inf_good()) *io = v;
    note_cut();
}

void int_io(int apply, int* io, int opr) { number_io(apply, io, opr, ouf_int, int_scan); }

void int_io(int apply, int32_t* io, int opr, int lo, int hi)
{
    int_io(apply, io, opr);
    if (opr != PRF_WRITE) *io = intlim(*io, lo, hi);
}

void flt_io(int apply, float* io, int opr) { number_io(apply, io, opr, ouf_flt, flt_scan); }

void str_io(int apply, char* io, int opr, int dim)
{
    if (dim <= 0) return;
    if (opr == PRF_WRITE) {
        ouf_write(io, (size_t)dim);
        return;
    }
    if (!inf_good()) return;
    char tmp[IO_PATH_LEN];
    if (dim > IO_PATH_LEN || !bin_read(tmp, (size_t)dim)) {
        check_scan(PRF_NAME);
        note_cut();
        return;
    }
    // Keep only the part up to the terminator; a field without one is cut.
    if (apply) C_to_C_n(tmp, io, dim);
}

void rev_byte_order8(unsigned char* c)
{
    for (int i = 0; i < 4; i++) {
        const unsigned char t = c[i];
        c[i] = c[7 - i];
        c[7 - i] = t;
    }
}

template <int N> static void int_arr(int32_t (&a)[N], int opr)
{
    for (int i = 0; i < N; i++) int_io(1, &a[i], opr);
}
template <int N> static void flt_arr(float (&a)[N], int opr)
{
    for (int i = 0; i < N; i++) flt_io(1, &a[i], opr);
}

static float finite_in(float v, float lo, float hi, float dflt)
{
    if (!std::isfinite(v)) return dflt;
    return fltlim(v, lo, hi);
}

// The settings record comes from a file the player can edit or damage: its
// strings must end inside their arrays, and the values other code uses as
// counts or loop bounds must stay in their ranges.
static void end_string(char* s, int dim)
{
    // Only a string with no end at all is cut, so a sound record comes back
    // byte for byte, bytes after the terminator included.
    if (!std::memchr(s, 0, (size_t)dim)) s[dim - 1] = 0;
}

static void settle_set(set_struct& s)
{
    for (int i = 0; i < MAX_SHIPS; i++) {
        end_string(s.spa_file[i], PATH_LEN);
        end_string(s.spa_path[i], PATH_LEN);
    }
    end_string(s.reg_file, PATH_LEN);
    end_string(s.reg_path, PATH_LEN);
    if (s.num_ships < 1 || s.num_ships > MAX_SHIPS) s.num_ships = intlim(s.num_ships, 1, MAX_SHIPS);
    if (!(s.rat_number >= 0.25f && s.rat_number <= 2.0f)) s.rat_number = finite_in(s.rat_number, 0.25f, 2.0f, 1.0f);
    if (!(s.rat_size >= 0.5f && s.rat_size <= 2.0f)) s.rat_size = finite_in(s.rat_size, 0.5f, 2.0f, 1.0f);
    if (!(s.rat_detail >= 0.5f && s.rat_detail <= 2.0f)) s.rat_detail = finite_in(s.rat_detail, 0.5f, 2.0f, 1.0f);
    if (!(s.ship_scatter >= 100.0f && s.ship_scatter <= 999999.0f))
        s.ship_scatter = finite_in(s.ship_scatter, 100.0f, 999999.0f, 1000.0f);
}

static void settings_io(int opr)
{
    if (opr == PRF_WRITE) {
        // Paths inside the game folder are stored relative to it, so a moved
        // or copied folder keeps using its own files.
        static set_struct out;
        std::memcpy(&out, &set, sizeof out);
        PRF_store_paths(out);
        ouf_write(&out, sizeof(out));
        return;
    }
    if (!inf_good()) return;
    static set_struct tmp;
    if (!bin_read(&tmp, sizeof(tmp))) {
        check_scan(PRF_NAME);
        note_cut();
        return;
    }
    settle_set(tmp);
    PRF_resolve_paths(tmp);
    set = tmp;
}

enum { RES_DISPLAY, RES_LANGUAGE, RES_KEY_LIST, RES_FRAME_PERIODS, RES_WINDOW, RES_GROUPS };
static const char* const res_groups[RES_GROUPS] = {"display mode", "language", "key list", "frame periods",
                                                   "full screen or window"};
// A resolution file that ends where the window fields begin is the older
// layout, not a cut one.
static bool older_res_layout = false;

static void resolution_fields(int opr)
{
    group(RES_DISPLAY);
    int_io(1, &mnw.x_res_req, opr);
    int_io(1, &mnw.y_res_req, opr);
    int_io(1, &mnw.col_res_req, opr);
    int_io(1, &mnw.set_res_req, opr);
    group(RES_LANGUAGE);
    int_io(1, &mnw.lang, opr);
    group(RES_KEY_LIST);
    int_io(1, &mnw.keylist_up, opr);
    group(RES_FRAME_PERIODS);
    flt_io(1, &mnw.prd_FM, opr);
    flt_io(1, &mnw.prd_UI, opr);
    // Full screen or a window, and the window's size, come after everything
    // older files hold, so such a file still reads and starts full screen.
    group(RES_WINDOW);
    if (opr == PRF_READ) older_res_layout = inf_nothing_left();
    int_io(1, &mnw.full_screen, opr);
    int_io(1, &mnw.x_win_req, opr);
    int_io(1, &mnw.y_win_req, opr);
}

enum {
    GEN_CLOCK, GEN_SOUND, GEN_MOVIE, GEN_VIEW, GEN_DATA_OUTPUT, GEN_THROTTLE_PANEL, GEN_JOYSTICK, GEN_NETWORK,
    GEN_WEATHER, GEN_PLANET, GEN_SETTINGS, GEN_ENEMIES, GEN_EQUIPMENT, GEN_GROUPS
};
static const char* const gen_groups[GEN_GROUPS] = {
    "clock", "sound and speech", "movie size and frame rate", "view and rendering", "data output choices",
    "throttle panel", "joystick assignments and calibration", "network slots", "weather", "planet constants",
    "ships, region and combat setup", "enemy switches", "equipment switches",
};
// A file that ends exactly where the equipment switches begin is the older
// layout, not a cut one.
static bool older_layout = false;

static void general_fields(int opr)
{
    group(GEN_CLOCK);
    flt_io(1, &mnw.zulu_time, opr);
    int_io(1, &mnw.locl_date_jan1, opr);
    int_io(1, &mnw.use_sys_time, opr);
    flt_io(1, &mnw.sys_offset_hours, opr);
    group(GEN_SOUND);
    int_io(1, &mnw.sound_on, opr);
    int_io(1, &mnw.voice_on, opr);
    int_io(1, &mnw.headset_on, opr);
    int_io(1, &mnw.radio_chatter_on, opr);
    flt_io(1, &mnw.vol_rat, opr);
    group(GEN_MOVIE);
    int_io(1, &mnw.movie_dx, opr);
    int_io(1, &mnw.movie_dy, opr);
    flt_io(1, &mnw.movie_framerate, opr);

    group(GEN_VIEW);
    flt_io(1, &ren.FOV, opr);
    flt_io(1, &ren.off_lat_rat, opr);
    flt_io(1, &ren.off_vrt_rat, opr);
    flt_io(1, &ren.off_lat_deg, opr);
    flt_io(1, &ren.off_vrt_deg, opr);
    flt_io(1, &ren.sel_cld_num_rat, opr);
    flt_io(1, &ren.sel_cld_rad_rat, opr);
    int_io(1, &ren.sel_plot_shadows, opr);
    int_io(1, &ren.elum_renders, opr);
    int_io(1, &ren.elum_dx, opr);
    int_io(1, &ren.elum_dy, opr);
    flt_io(1, &ren.elum_ref_psi, opr);
    flt_io(1, &ren.elum_ref_the, opr);
    flt_io(1, &ren.elum_ref_phi, opr);
    flt_io(1, &ren.off_phi_deg, opr);
    int_io(1, &ren.aglevel, opr);
    int_io(1, &ren.agdist, opr);

    group(GEN_DATA_OUTPUT);
    int_arr(mnw.Binet, opr);
    int_arr(mnw.Bdisk, opr);
    int_arr(mnw.Bgraf, opr);
    int_arr(mnw.Breal, opr);
    int_arr(mnw.Psumm, opr);
    group(GEN_THROTTLE_PANEL);
    flt_arr(mnw.panel_thro_min, opr);
    flt_arr(mnw.panel_thro_max, opr);
    group(GEN_JOYSTICK);
    for (int i = 0; i < 15; i++) int_io(1, &mnw.joy_AXIS_use[i], opr, 0, 26);
    for (int i = 0; i < 96; i++) int_io(1, &mnw.joy_BUTN_use[i], opr, 0, 16);   // the last: target enemy
    int_arr(mnw.joy_rev_axis, opr);
    flt_arr(mnw.lo_raw_dat, opr);
    flt_arr(mnw.hi_raw_dat, opr);
    flt_arr(mnw.joy_null_rat, opr);
    flt_arr(mnw.joy_power_rat, opr);
    flt_arr(mnw.damp_rat, opr);

    group(GEN_NETWORK);
    int_io(1, &net.ser_com, opr);
    flt_io(1, &net.data_rate, opr);
    int_arr(net.use_ip, opr);
    for (int i = 0; i < NET_ADDRESSES; i++) str_io(1, net.str_ipad_them[i], opr, 16);
    for (int i = 0; i < NET_ADDRESSES; i++) str_io(1, net.str_port_them[i], opr, 6);

    group(GEN_WEATHER);
    int_arr(atm.cld_type, opr);
    flt_arr(atm.tops_h_MSL, opr);
    flt_arr(atm.base_h_MSL, opr);
    flt_arr(atm.set_wind_alt_mtrs, opr);
    flt_arr(atm.set_wind_dir_mag, opr);
    flt_arr(atm.set_wind_spd_kts, opr);
    flt_arr(atm.set_shear_dir, opr);
    flt_arr(atm.set_shear_spd_kts, opr);
    flt_arr(atm.set_turb_inc, opr);
    int_io(1, &atm.download_rwx, opr);
    int_io(1, &atm.use_rwx, opr);
    flt_io(1, &atm.rwx_check_interval, opr);
    flt_io(1, &atm.rwx_max_vis_nm, opr);
    flt_io(1, &atm.rain_set, opr);
    flt_io(1, &atm.tstm_set, opr);
    flt_io(1, &atm.wind_tbl, opr);
    flt_io(1, &atm.burst_prob, opr);
    flt_io(1, &atm.vis_rep, opr);
    flt_io(1, &atm.wave_amp, opr);
    flt_io(1, &atm.wave_length, opr);
    flt_io(1, &atm.wave_speed, opr);
    int_io(1, &atm.wave_dir, opr);
    int_io(1, &atm.meteorite_code, opr);
    int_io(1, &atm.rway_fric_code, opr);
    int_io(1, &atm.rway_patchy, opr);
    flt_io(1, &atm.therm_prt, opr);
    flt_io(1, &atm.therm_vvi_fpm, opr);
    int_io(1, &atm.plot_aurora, opr);

    group(GEN_PLANET);
    flt_io(1, &cpl.sl_P_pas, opr);
    flt_io(1, &cpl.sl_T_cel, opr);
    flt_io(1, &cpl.sl_r_met, opr);
    flt_io(1, &cpl.planet_rad, opr);
    flt_io(1, &cpl.planet_mu_air, opr);
    flt_io(1, &cpl.planet_rho_water, opr);
    flt_io(1, &cpl.planet_mu, opr);
    int_io(1, &cpl.metric_temp, opr);
    int_io(1, &cpl.metric_press, opr);

    group(GEN_SETTINGS);
    settings_io(opr);
    group(GEN_ENEMIES);
    for (int s = 0; s < MAX_SHIPS; s++) int_io(1, &flt[s].is_enemy, opr);

    // The equipment switches come after everything older files hold, so
    // such a file still reads and leaves them off.
    group(GEN_EQUIPMENT);
    if (opr == PRF_READ) older_layout = inf_nothing_left();
    int_io(1, &mnw.eq_motion_seat, opr);
    int_io(1, &mnw.eq_rcjoy, opr);
    int_io(1, &mnw.eq_stereo_glasses, opr);
}

// The player learns why settings came back changed: the file, where it gave
// out, and every group of settings that kept its default from there on.
static void report_cut(const char* path, bool ended)
{
    if (!xer.is_open()) return;
    xer << "Preferences file " << path << (ended ? " is short: it ends" : " cannot be read") << " in its "
        << cut_names[cut_at] << " settings. These settings went back to their defaults: ";
    for (int g = cut_at; g < cut_count; g++) xer << (g > cut_at ? ", " : "") << cut_names[g];
    xer << ".\n";
    xer.flush();
}

bool handle_prefs(int prf, int opr, char* path)
{
    if (opr != PRF_READ && opr != PRF_WRITE) return false;
    const bool text = (prf == PRF_RESOLUTION);
    const int kind = text ? FTYPE_ANY : FTYPE_PRF;
    const int version = (prf == 4) ? 1 : PRF_VERSION;

    if (opr == PRF_WRITE) {
        if (!ouf_open(path, kind, version)) return false;
        if (text) resolution_fields(opr);
        else general_fields(opr);
        return ouf_close();
    }

    const bool opened = inf_open(path, kind, version, 0);
    cut_names = text ? res_groups : gen_groups;
    cut_count = text ? (int)RES_GROUPS : (int)GEN_GROUPS;
    cut_at = -1;
    older_layout = false;
    older_res_layout = false;
    bool ended = false;
    if (opened) {
        if (text) resolution_fields(opr);
        else general_fields(opr);
        ended = inf_ended();
    }
    inf_close();
    const bool older = text ? (older_res_layout && cut_at == RES_WINDOW) : (older_layout && cut_at == GEN_EQUIPMENT);
    if (opened && cut_at >= 0 && !older) report_cut(path, ended);
    // Older games stored their own default, 1024 x 768 with the monitor
    // switched to it, for every player; that was never the player's choice,
    // and the desktop's own mode takes its place.
    if (text && opened && older_res_layout && mnw.x_res_req == LOGICAL_DX && mnw.y_res_req == LOGICAL_DY)
        mnw.set_res_req = 0;
    cut_names = nullptr;
    // What the file brought back is held to the ranges the game can use, so
    // a damaged or hand-edited file is neither shown nor saved back.
    if (opened) {
        if (text) PRF_settle_resolution();
        else PRF_settle_general();
    }
    if (text) {
        if (mnw.x_res_req < 1024 || mnw.x_res_req > 9999) mnw.x_res_req = 1024;
        if (mnw.y_res_req < 768 || mnw.y_res_req > 9999) mnw.y_res_req = 768;
        // A damaged file must not leave a frame period the clock cannot use.
        if (!(mnw.prd_FM > 0.0f && mnw.prd_FM <= 1.0f)) mnw.prd_FM = 0.02f;
        if (!(mnw.prd_UI > 0.0f && mnw.prd_UI <= 1.0f)) mnw.prd_UI = 0.02f;
        mnw.x_res_now = mnw.x_res_req;
        mnw.y_res_now = mnw.y_res_req;
        mnw.col_res_now = mnw.col_res_req;
        mnw.set_res_now = mnw.set_res_req;
    }
    return opened;
}
