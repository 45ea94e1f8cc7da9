// io_prf.h -- the two preference files (resolution text file, general binary file) and the records only they keep
//
// handle_prefs reads and writes both files with one field list, so the order
// of the calls in io_prf.cpp is the file format. The general file also keeps
// the network addresses, the weather settings and the sea-level and planet
// constants; their records live here until the Parts that use them grow.
#pragma once

#include <cstdint>

constexpr int PRF_RESOLUTION = 0;
constexpr int PRF_GENERAL = 1;
constexpr int PRF_READ = 6;
constexpr int PRF_WRITE = 7;
constexpr int PRF_VERSION = 740;
constexpr int PRF_GENERAL_BYTES = 16489;

constexpr int NET_ADDRESSES = 40;
// Fixed roles of the network slots.
constexpr int NET_SLOT_MASTER_FIRST = 14;  // slots 14..17: this machine follows a master
constexpr int NET_SLOT_MASTER_LAST = 17;
constexpr int NET_SLOT_REPLAY = 17;        // receives the replay commands
constexpr int NET_SLOT_DATA = 19;          // receives the "DATA" stream

// Network settings kept in the general preferences (used by the network device).
struct net_struct {
    int32_t ser_com;
    float data_rate;
    int32_t use_ip[NET_ADDRESSES];
    char str_ipad_them[NET_ADDRESSES][16];
    char str_port_them[NET_ADDRESSES][6];
    // Worked out at run time, never stored.
    char str_ipad_us[16];             // this machine's address, dotted
    int32_t got_ip[NET_ADDRESSES];    // the slot's address text is a usable address
};

// Weather settings kept in the general preferences; the space game has no
// weather, but the bytes are kept so that a file round-trips unchanged.
struct atm_struct {
    int32_t cld_type[2];
    float tops_h_MSL[2];
    float base_h_MSL[2];
    float set_wind_alt_mtrs[3];
    float set_wind_dir_mag[3];
    float set_wind_spd_kts[3];
    float set_shear_dir[3];
    float set_shear_spd_kts[3];
    float set_turb_inc[3];
    int32_t download_rwx;
    int32_t use_rwx;
    float rwx_check_interval;
    float rwx_max_vis_nm;
    float rain_set;
    float tstm_set;
    float wind_tbl;
    float burst_prob;
    float vis_rep;
    float wave_amp;
    float wave_length;
    float wave_speed;
    int32_t wave_dir;
    int32_t meteorite_code;
    int32_t rway_fric_code;
    int32_t rway_patchy;
    float therm_prt;
    float therm_vvi_fpm;
    int32_t plot_aurora;
};

// Sea-level and planet constants that the general preferences keep beside `con`.
struct cpl_struct {
    float sl_P_pas;
    float sl_T_cel;
    float sl_r_met;
    float planet_rad;
    float planet_mu_air;
    float planet_rho_water;
    float planet_mu;
    int32_t metric_temp;
    int32_t metric_press;
};

extern net_struct net;
extern atm_struct atm;
extern cpl_struct cpl;

// prf 0: resolution file; 1 (and 2, 3): general file; 4: general layout at
// version 1. opr 6 reads, 7 writes. Reading answers whether the file was
// opened; writing answers whether the file was saved whole.
bool handle_prefs(int prf, int opr, char* path);

void int_io(int apply, int* io, int opr);
void int_io(int apply, int32_t* io, int opr, int lo, int hi);   // clamped on reading
void flt_io(int apply, float* io, int opr);
void str_io(int apply, char* io, int opr, int dim);

void rev_byte_order8(unsigned char* c);
