// ren.h -- the renderer record: view state, texture table, card capabilities
//
// One global instance `ren`, zeroed at start-up; the view fields persist
// across frames and are reset by a view command, the texture table lives
// for the whole run.
#pragma once

#include <cstdint>

constexpr int MAX_TEX_SLOTS = 6142;

struct ren_struct {
    // --- view state ---------------------------------------------------------
    int view_menu_TYPE;
    int view_menu_ACTION;
    int view_type_act;
    int view_is_external;
    float view_xyz[3];
    float basic_the, basic_psi, basic_phi;
    float cock_the, cock_psi, cock_phi;
    float off_lat_deg, off_vrt_deg, off_phi_deg;
    float off_lat_rat, off_vrt_rat;
    float FOV;
    float zoom_req, zoom_act;
    float circ_dist, circ_psi_rad, circ_the_rad;
    float spot_x, spot_y, spot_z;
    float spot_vx, spot_vy, spot_vz;
    float vert1, vert2;
    int wpn_to_track;
    float plan_zoom;
    float final_psi, final_the, final_phi;
    float sin_final_psi, cos_final_psi, sin_final_the, cos_final_the;
    float xyz_lo_cone_sky[3], xyz_hi_cone_sky[3];
    float glare_rat;
    float current_alpha;

    // --- rendering settings (stored in the preferences) ---------------------
    float sel_cld_num_rat, sel_cld_rad_rat;
    int sel_plot_shadows;
    int elum_renders, elum_dx, elum_dy;
    float elum_ref_psi, elum_ref_the, elum_ref_phi;
    int aglevel, agdist;

    // --- card capabilities ---------------------------------------------------
    int num_tex_units;
    float max_iso;
    int max_tex_size;

    // --- texture table -------------------------------------------------------
    float tex_dx_tot[MAX_TEX_SLOTS], tex_dy_tot[MAX_TEX_SLOTS];
    float tex_dx_vis[MAX_TEX_SLOTS], tex_dy_vis[MAX_TEX_SLOTS];
    int tex_vram[MAX_TEX_SLOTS];
};

extern ren_struct ren;
