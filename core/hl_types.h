// hl_types.h -- the world records shared by every subsystem
//
// Every piece of game state is a fixed-size global table that lives for the
// whole run; nothing is allocated during play. Two records are also file
// formats: a ship file is one veh_struct byte for byte, and the general
// preferences file carries one set_struct byte for byte, so their field
// order and widths are checked at compile time below.
//
// Lifetimes (every record below starts zeroed by reset_world at start-up):
//   veh   one design per ship slot; replaced by a ship-file load, edited in
//         place by the ship editor (slot 0). Never wiped during play.
//   flt   per-ship flight state; re-initialised by init_trajectories.
//   obj   region objects, obj_mesh their meshes; every region build empties
//         the table.
//   reg   the region; every region build starts it again.
//   blo   explosions ring buffer; freed by init_trajectories.
//   set   settings; read from the preferences after the start-up wipe.
//   con   constants; filled once by the framework start-up.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int MAX_SHIPS = 10;
constexpr int MAX_ENGINES = 20;   // 0..9 thrusters, 10..19 engines
constexpr int MAX_THRUSTERS = 10;
constexpr int MAX_TANKS = 10;
constexpr int MAX_PARTS = 500;
constexpr int MAX_SPOKES = 64;   // a habitat ring's arms (veh.prt_spokes)
constexpr int MAX_WEAPONS = 10;
constexpr int MAX_TORPS = 99;
constexpr int MAX_SYSTEMS = 32;
constexpr int MAX_OBJS = 10000;
constexpr int MAX_STARS = 20000;
constexpr int MAX_BLASTS = 100;
constexpr int PART_DESCRIP_LEN = 150;
constexpr int PATH_LEN = 500;

// Structural part kinds (veh.prt_type); 0 is an empty slot.
enum {
    PRT_NONE = 0,
    PRT_GIRDER = 1,
    PRT_FULL_GIRDER = 2,
    PRT_OCTO_BODY = 3,
    PRT_CYLINDER = 4,
    PRT_TAPERED_CYLINDER = 5,
    PRT_DOME = 6,
    PRT_BRIDGE = 7,
    PRT_WING = 8,
    PRT_BIO_DOME = 9,
    PRT_HABITAT_RING = 10,
};

// Engine kinds (veh.engn_type); tanks name the engine kind whose propellant
// they hold (veh.fuel_type). 0 is an empty slot.
enum {
    ENGN_NONE = 0,
    ENGN_SOLID_ROCKET = 1,
    ENGN_LOX_LH2 = 2,
    ENGN_SOLID_CORE_NTR = 3,
    ENGN_NUCLEAR_WATER = 4,
    ENGN_GAS_CORE_NTR = 5,
    ENGN_PULSE = 6,   // nuclear pulse: a pusher plate and bombs, no nozzle
    ENGN_RESISTOJET = 7,
    ENGN_ARCJET = 8,
    ENGN_PLASMA = 9,
    ENGN_ION = 10,
    ENGN_FIELD_EMISSION = 11,
    ENGN_MAGNETOPLASMA = 12,
    ENGN_KINDS = 13,   // slot codes 0..12
};

// Engine direction codes (veh.engn_dir): 0..13 thrusters and trios, 14 and
// 15 the main engines.
constexpr int DIR_LAST_THRUSTER = 13;
constexpr int DIR_MAIN_FORWARDS = 14;
constexpr int DIR_MAIN_REVERSE = 15;

// ---------------------------------------------------------------------------
// veh_struct: one ship design; also the ship file record (little-endian).
// ---------------------------------------------------------------------------
struct veh_struct {
    int32_t is_APL;
    float pe_xyz[3];
    float HUD_x1, HUD_x2, HUD_y1, HUD_y2;
    int32_t engn_type[MAX_ENGINES];
    float engn_ISP[MAX_ENGINES];
    float engn_thrust[MAX_ENGINES];
    int32_t engn_dir[MAX_ENGINES];
    float engn_diruse[MAX_ENGINES][3];
    float engn_xyz[MAX_ENGINES][3];
    int32_t fuel_type[MAX_TANKS];
    float fuel_density[MAX_TANKS];
    float fuel_len[MAX_TANKS];
    float fuel_rad[MAX_TANKS];
    float fuel_xyz[MAX_TANKS][3];
    float fuel_mass_max[MAX_TANKS];
    float fuel_mass_now[MAX_TANKS];
    int32_t prt_type[MAX_PARTS];
    float prt_xyz[MAX_PARTS][3];
    float prt_dxyz[MAX_PARTS][3];
    float prt_the[MAX_PARTS];
    float prt_psi[MAX_PARTS];
    float prt_phi[MAX_PARTS];
    float prt_len[MAX_PARTS];
    float prt_sep[MAX_PARTS];
    float prt_rad[MAX_PARTS];
    float prt_lr[MAX_PARTS];
    float prt_tr[MAX_PARTS];
    float prt_biorad[MAX_PARTS];
    float prt_1[MAX_PARTS];
    float prt_2[MAX_PARTS];
    float prt_3[MAX_PARTS];
    float prt_4[MAX_PARTS];
    int32_t prt_texture[MAX_PARTS][4];
    int32_t prt_tunnel[MAX_PARTS];
    int32_t prt_dock[MAX_PARTS];
    int32_t prt_endcap[MAX_PARTS];
    int32_t prt_clear[MAX_PARTS];
    int32_t prt_spokes[MAX_PARTS];
    int32_t prt_6[MAX_PARTS];
    int32_t prt_7[MAX_PARTS];
    int32_t prt_8[MAX_PARTS];
    int32_t prt_9[MAX_PARTS];
    char prt_descrip[MAX_PARTS][PART_DESCRIP_LEN];
    int32_t wpn_type[MAX_WEAPONS];
    float wpn_mass[MAX_WEAPONS];
    float wpn_xyz[MAX_WEAPONS][3];
    float wpn_the[MAX_WEAPONS];
    float wpn_psi[MAX_WEAPONS];
    float wpn_phi[MAX_WEAPONS];
    float laser_range[MAX_WEAPONS];
    float torp_accel_len[MAX_WEAPONS];
    float wpn_0[MAX_WEAPONS];
    float wpn_1[MAX_WEAPONS];
    float wpn_2[MAX_WEAPONS];
    float wpn_3[MAX_WEAPONS];
    float wpn_4[MAX_WEAPONS];
    float wpn_5[MAX_WEAPONS];
    float wpn_6[MAX_WEAPONS];
    float wpn_7[MAX_WEAPONS];
    float wpn_8[MAX_WEAPONS];
    float wpn_9[MAX_WEAPONS];
    int32_t torp_num;
    float targ_Pdeg, P_con;
    float targ_Qdeg, Q_con;
    float targ_Rdeg, R_con;
    float targ_vx, vx_con, minv_vx;
    float targ_vy, vy_con, minv_vy;
    float targ_vz, vz_con, minv_vz;
    float targ_vzME, vz_conME;
    float eng_PQR_rat;
    float empty_mass_max;
    float payload_mass_max;
    float payload_mass_now;
    float total_mass_max;
    float total_mass_now;
    float Jxx_unitmass, Jyy_unitmass, Jzz_unitmass;
    float integrity;
    float size_x, size_y, size_z, size_tot;
    float HUD_ctr_x, HUD_del_x, HUD_ctr_y, HUD_del_y;
};

static_assert(sizeof(float) == 4 && sizeof(int32_t) == 4);
static_assert(sizeof(veh_struct) == 143136, "ship file record size");
static_assert(offsetof(veh_struct, pe_xyz) == 4);
static_assert(offsetof(veh_struct, HUD_x1) == 16);
static_assert(offsetof(veh_struct, HUD_y2) == 28);
static_assert(offsetof(veh_struct, engn_type) == 32);
static_assert(offsetof(veh_struct, engn_ISP) == 112);
static_assert(offsetof(veh_struct, engn_thrust) == 192);
static_assert(offsetof(veh_struct, engn_dir) == 272);
static_assert(offsetof(veh_struct, engn_diruse) == 352);
static_assert(offsetof(veh_struct, engn_xyz) == 592);
static_assert(offsetof(veh_struct, fuel_type) == 832);
static_assert(offsetof(veh_struct, fuel_density) == 872);
static_assert(offsetof(veh_struct, fuel_len) == 912);
static_assert(offsetof(veh_struct, fuel_rad) == 952);
static_assert(offsetof(veh_struct, fuel_xyz) == 992);
static_assert(offsetof(veh_struct, fuel_mass_max) == 1112);
static_assert(offsetof(veh_struct, fuel_mass_now) == 1152);
static_assert(offsetof(veh_struct, prt_type) == 1192);
static_assert(offsetof(veh_struct, prt_xyz) == 3192);
static_assert(offsetof(veh_struct, prt_dxyz) == 9192);
static_assert(offsetof(veh_struct, prt_the) == 15192);
static_assert(offsetof(veh_struct, prt_psi) == 17192);
static_assert(offsetof(veh_struct, prt_phi) == 19192);
static_assert(offsetof(veh_struct, prt_len) == 21192);
static_assert(offsetof(veh_struct, prt_sep) == 23192);
static_assert(offsetof(veh_struct, prt_rad) == 25192);
static_assert(offsetof(veh_struct, prt_lr) == 27192);
static_assert(offsetof(veh_struct, prt_tr) == 29192);
static_assert(offsetof(veh_struct, prt_biorad) == 31192);
static_assert(offsetof(veh_struct, prt_1) == 33192);
static_assert(offsetof(veh_struct, prt_4) == 39192);
static_assert(offsetof(veh_struct, prt_texture) == 41192);
static_assert(offsetof(veh_struct, prt_tunnel) == 49192);
static_assert(offsetof(veh_struct, prt_dock) == 51192);
static_assert(offsetof(veh_struct, prt_endcap) == 53192);
static_assert(offsetof(veh_struct, prt_clear) == 55192);
static_assert(offsetof(veh_struct, prt_spokes) == 57192);
static_assert(offsetof(veh_struct, prt_6) == 59192);
static_assert(offsetof(veh_struct, prt_9) == 65192);
static_assert(offsetof(veh_struct, prt_descrip) == 67192);
static_assert(offsetof(veh_struct, wpn_type) == 142192);
static_assert(offsetof(veh_struct, wpn_mass) == 142232);
static_assert(offsetof(veh_struct, wpn_xyz) == 142272);
static_assert(offsetof(veh_struct, wpn_the) == 142392);
static_assert(offsetof(veh_struct, wpn_psi) == 142432);
static_assert(offsetof(veh_struct, wpn_phi) == 142472);
static_assert(offsetof(veh_struct, laser_range) == 142512);
static_assert(offsetof(veh_struct, torp_accel_len) == 142552);
static_assert(offsetof(veh_struct, wpn_0) == 142592);
static_assert(offsetof(veh_struct, wpn_9) == 142952);
static_assert(offsetof(veh_struct, torp_num) == 142992);
static_assert(offsetof(veh_struct, targ_Pdeg) == 142996);
static_assert(offsetof(veh_struct, P_con) == 143000);
static_assert(offsetof(veh_struct, targ_Qdeg) == 143004);
static_assert(offsetof(veh_struct, Q_con) == 143008);
static_assert(offsetof(veh_struct, targ_Rdeg) == 143012);
static_assert(offsetof(veh_struct, R_con) == 143016);
static_assert(offsetof(veh_struct, targ_vx) == 143020);
static_assert(offsetof(veh_struct, vx_con) == 143024);
static_assert(offsetof(veh_struct, minv_vx) == 143028);
static_assert(offsetof(veh_struct, targ_vy) == 143032);
static_assert(offsetof(veh_struct, minv_vy) == 143040);
static_assert(offsetof(veh_struct, targ_vz) == 143044);
static_assert(offsetof(veh_struct, minv_vz) == 143052);
static_assert(offsetof(veh_struct, targ_vzME) == 143056);
static_assert(offsetof(veh_struct, vz_conME) == 143060);
static_assert(offsetof(veh_struct, eng_PQR_rat) == 143064);
static_assert(offsetof(veh_struct, empty_mass_max) == 143068);
static_assert(offsetof(veh_struct, payload_mass_max) == 143072);
static_assert(offsetof(veh_struct, payload_mass_now) == 143076);
static_assert(offsetof(veh_struct, total_mass_max) == 143080);
static_assert(offsetof(veh_struct, total_mass_now) == 143084);
static_assert(offsetof(veh_struct, Jxx_unitmass) == 143088);
static_assert(offsetof(veh_struct, Jyy_unitmass) == 143092);
static_assert(offsetof(veh_struct, Jzz_unitmass) == 143096);
static_assert(offsetof(veh_struct, integrity) == 143100);
static_assert(offsetof(veh_struct, size_x) == 143104);
static_assert(offsetof(veh_struct, size_tot) == 143116);
static_assert(offsetof(veh_struct, HUD_ctr_x) == 143120);
static_assert(offsetof(veh_struct, HUD_del_y) == 143132);

// ---------------------------------------------------------------------------
// flt_struct: one ship's flight and combat state (never stored).
// ---------------------------------------------------------------------------
struct flt_struct {
    int32_t stab_aug_on;
    int32_t in_reverse;
    int32_t is_enemy;
    float YK_ptch, YK_roll, YK_hdng, YK_thro, YK_xdir, YK_ydir, YK_zdir;
    float AS_ptch, AS_roll, AS_hdng, AS_thro, AS_xdir, AS_ydir, AS_zdir;
    float FC_ptch, FC_roll, FC_hdng, FC_thro, FC_xdir, FC_ydir, FC_zdir;
    int32_t rocket_mode;
    float rocket_timeout;
    float engn_thrust[MAX_ENGINES][3];
    int32_t SRB_lit[MAX_ENGINES];
    float fxyz_spa[3];
    float fxyz_wrl[3];
    float axyz_wrl[3];
    float vxyz_spa[3];
    float q[4];
    float L, Prad, the, vx, x;
    float M, Qrad, psi, vy, y;
    float N, Rrad, phi, vz, z;
    float fwd_alph, fwd_beta, rev_alph, rev_beta;
    float h_path, v_path;
    float sin_psi, cos_psi, sin_the, cos_the, sin_phi, cos_phi;
    float V_msc, c_rat, mass_rat, g_nrml;
    float altitude, vert_v, orbital_v;
    float ring_rad, ring_omega_rad, ring_hang_ang, ring_phi;
    int32_t weapon_sel;
    int32_t is_tweaked;
    int32_t in_play;
    int32_t smoking;
    float integrity;
    float tweak_time;
    int32_t sys_failed[MAX_SYSTEMS];
    int32_t laser_is_firing[MAX_WEAPONS];
    float laser_xyz_0[MAX_WEAPONS][3];
    float laser_xyz_1[MAX_WEAPONS][3];
    int32_t targ_type;
    int32_t targ_index;
    float targ_dxyz[3];
    float targ_dvxyz[3];
    float targ_dist;
    float targ_fwd_alph, targ_fwd_alph_rate;
    float targ_fwd_beta, targ_fwd_beta_rate;
    float targ_rev_alph, targ_rev_beta;
    float best_lase_range;
    float best_torp_range;
    int32_t torp_num;
    int32_t torp_mode[MAX_TORPS];
    int32_t torp_targ_type[MAX_TORPS];
    int32_t torp_targ_index[MAX_TORPS];
    float torp_targ_dxyz[MAX_TORPS][3];
    float torp_targ_dvxyz[MAX_TORPS][3];
    float torp_targ_dist[MAX_TORPS];
    float torp_xyz[MAX_TORPS][3];
    float torp_vxyz[MAX_TORPS][3];
    float torp_P[MAX_TORPS];
    float torp_phi[MAX_TORPS];
    float torp_dist[MAX_TORPS];
    float torp_dur[MAX_TORPS];
};

// ---------------------------------------------------------------------------
// obj_struct: one region object (rebuilt from recipe or region file).
// ---------------------------------------------------------------------------
constexpr int AST_RINGS = 10;
constexpr int AST_COLS = 30;

enum obj_type_code : int32_t {
    OBJ_EMPTY = 0,
    OBJ_HOOP = 1,
    OBJ_TARGET = 2,
    OBJ_ASTEROID = 3,
    OBJ_COMET = 4,
    OBJ_PLANET = 6,
};

struct obj_struct {
    int32_t type;
    float radius;
    float dxyz[3];
    float xyz[3];
    float vxyz[3];
    float PQR[3];
    float the, psi, phi;
    float sin_psi, cos_psi, sin_the, cos_the, sin_phi, cos_phi;
};
// Every frame walks the whole table: anything bulky belongs in obj_mesh.
static_assert(sizeof(obj_struct) <= 128, "obj_struct is scanned every frame");

// The mesh of a rock (asteroid or comet), kept beside the object table
// rather than in it: the per-frame scans of obj[] (motion, collisions,
// culling) then read a record of 92 bytes instead of nearly 10 KB, and
// only the mesh builder and the renderer's list compiler come here.
struct obj_mesh_struct {
    int32_t ast_s_max;
    int32_t ast_r_max;
    float ast_cyl_geo[AST_RINGS][AST_COLS][3];
    float ast_cyl_nrm[AST_RINGS][AST_COLS][3];
    float ast_cyl_st[AST_RINGS][AST_COLS][2];
    float ast_end_geo[2][3];
    float ast_end_nrm[2][3];
    float ast_end_st[2][2];
    // Stamp of the mesh above (geo_serial_new), so that the renderer's
    // compiled copy is rebuilt when the mesh is; 0: a mesh made by hand.
    uint32_t mesh_serial;
};

// ---------------------------------------------------------------------------
// reg_struct: the current region.
// ---------------------------------------------------------------------------
struct reg_struct {
    float lit_psi;
    float lit_the;
    float star_xyz[MAX_STARS][3];
    int32_t planet_here;
    int32_t planet_ind;
    float planet_xyz[361][181][3];
    float planet_nrm[361][181][3];
    int32_t num_objs;
    // Stamps of the star field and the planet mesh (see obj_mesh_struct).
    uint32_t star_serial;
    uint32_t planet_serial;
};

// A stamp never handed out before in this run (never 0): builders of meshes
// that the renderer compiles once stamp each new mesh with one.
uint32_t geo_serial_new();

// ---------------------------------------------------------------------------
// blo_struct: one explosion of the ring buffer.
// ---------------------------------------------------------------------------
struct blo_struct {
    int32_t type;   // 1..5, 0 = free
    float age;
    float xyz[3];
    float vxyz[3];
};

// ---------------------------------------------------------------------------
// set_struct: settings; stored whole in the general preferences file.
// ---------------------------------------------------------------------------
struct set_struct {
    int32_t spa_flag[MAX_SHIPS];
    char spa_file[MAX_SHIPS][PATH_LEN];
    char spa_path[MAX_SHIPS][PATH_LEN];
    char reg_file[PATH_LEN];
    char reg_path[PATH_LEN];
    float plot_thrust_zref;
    float plot_thrust_scale;
    float edit_xyz[3];
    float edit_psi;
    float edit_phi;
    int32_t num_ships;
    int32_t show_targ_info;
    int32_t is_dirty;
    float rat_number;
    float rat_size;
    float rat_detail;
    float ship_scatter;
    int32_t draw_g_load;
    int32_t entry_field;
    int32_t entry_units;
    int32_t joyW_tab;
    int32_t datW_tab;
};

static_assert(sizeof(set_struct) == 11116, "preferences record size");
static_assert(offsetof(set_struct, spa_file) == 40);
static_assert(offsetof(set_struct, spa_path) == 5040);
static_assert(offsetof(set_struct, reg_file) == 10040);
static_assert(offsetof(set_struct, reg_path) == 10540);
static_assert(offsetof(set_struct, plot_thrust_zref) == 11040);
static_assert(offsetof(set_struct, plot_thrust_scale) == 11044);
static_assert(offsetof(set_struct, edit_xyz) == 11048);
static_assert(offsetof(set_struct, edit_psi) == 11060);
static_assert(offsetof(set_struct, edit_phi) == 11064);
static_assert(offsetof(set_struct, num_ships) == 11068);
static_assert(offsetof(set_struct, show_targ_info) == 11072);
static_assert(offsetof(set_struct, is_dirty) == 11076);
static_assert(offsetof(set_struct, rat_number) == 11080);
static_assert(offsetof(set_struct, rat_size) == 11084);
static_assert(offsetof(set_struct, rat_detail) == 11088);
static_assert(offsetof(set_struct, ship_scatter) == 11092);
static_assert(offsetof(set_struct, draw_g_load) == 11096);
static_assert(offsetof(set_struct, entry_field) == 11100);
static_assert(offsetof(set_struct, entry_units) == 11104);
static_assert(offsetof(set_struct, joyW_tab) == 11108);
static_assert(offsetof(set_struct, datW_tab) == 11112);

// ---------------------------------------------------------------------------
// con_struct: physical constants and unit conversions, set once at start-up.
// ---------------------------------------------------------------------------
struct con_struct {
    float pi;
    float radtodeg;
    float degtorad;
    float c;
    float g;
    // Unit conversions and atmosphere values kept by the framework start-up;
    // the game itself does not read them.
    float ft_to_meters;
    float meters_to_ft;
    float kts_to_mps;
    float mps_to_kts;
    float lbs_to_newtons;
    float newtons_to_lbs;
    float slugs_to_kg;
    float kg_to_slugs;
    float rho_sl;
    float P_sl;
    float T_sl;
    float a_sl;
};

// Explosion kinds: index 1..5, entry 0 belongs to no explosion.
constexpr int BLAST_TORP = 1;
constexpr int BLAST_ASTEROID = 2;
constexpr int BLAST_SHIP_HIT = 3;
constexpr int BLAST_SHIP_FATAL = 4;
constexpr int BLAST_SHIP_BREAKUP = 5;
extern const float blast_dur[6];
extern const float blast_rad[6];

extern veh_struct veh[MAX_SHIPS];
extern flt_struct flt[MAX_SHIPS];
extern obj_struct obj[MAX_OBJS];
extern obj_mesh_struct obj_mesh[MAX_OBJS];   // same index as obj[]
extern reg_struct reg;
extern blo_struct blo[MAX_BLASTS];
extern set_struct set;
extern con_struct con;

// Zeroes every world record above: veh, flt, obj, obj_mesh, reg, blo, set
// and con. The game calls it once, first thing at start-up, before any
// default or preference is written; a new engagement (init_trajectories) and
// a region build reset only their own parts and never call it. Test fixtures
// call it for the same clean world the game starts from. The framework,
// renderer and device records (mnw, ren, net, atm) are not world records:
// the framework start-up clears those itself.
void reset_world();

// A copy of every world record, for a world set aside while another flies
// in its place (an opened replay file). Large: keep it on the heap.
struct world_copy {
    veh_struct veh[MAX_SHIPS];
    flt_struct flt[MAX_SHIPS];
    obj_struct obj[MAX_OBJS];
    obj_mesh_struct obj_mesh[MAX_OBJS];
    reg_struct reg;
    blo_struct blo[MAX_BLASTS];
    set_struct set;
    con_struct con;
};
void world_save(world_copy& to);
void world_restore(const world_copy& from);
