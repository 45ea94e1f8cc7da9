// sim_fixture.h -- small designs and a clean world for the simulation tests
#pragma once

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "region/region_gen.h"
#include "sim/trajectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// Thrown by the fatal hook so a test can watch a fatal alert happen.
struct fatal_alert {
    std::string l1;
};

struct seen_alert {
    std::string l1, l2, l3, l4;
    int type;
};

inline std::vector<seen_alert>& alerts_seen()
{
    static std::vector<seen_alert> v;
    return v;
}

inline void test_alert_display(int, const char* l1, const char* l2, const char* l3, const char* l4, int type)
{
    alerts_seen().push_back({l1, l2, l3, l4, type});
}

inline void test_alert_fatal(const char* l1, const char*, int) { throw fatal_alert{l1}; }

// A 1000 kg box-ish ship: one octo body, one tank, no engines yet.
inline void make_plain_ship(int s)
{
    veh_struct& v = veh[s];
    std::memset(&v, 0, sizeof v);
    v.prt_type[0] = 3;
    v.prt_dxyz[0][0] = 2, v.prt_dxyz[0][1] = 2, v.prt_dxyz[0][2] = 10;
    v.fuel_type[0] = 2;
    v.fuel_rad[0] = 1;
    v.fuel_mass_max[0] = 500;
    v.empty_mass_max = 1000;
    v.payload_mass_max = 0;
    v.targ_Pdeg = v.targ_Qdeg = v.targ_Rdeg = 30;
    v.P_con = v.Q_con = v.R_con = 0.1f;
    v.targ_vx = v.targ_vy = v.targ_vz = 10;
    v.vx_con = v.vy_con = v.vz_con = 0.5f;
    v.minv_vx = v.minv_vy = v.minv_vz = 50;
    v.targ_vzME = 300;
    v.vz_conME = 0.1f;
    v.eng_PQR_rat = 1.0f;
    update_ship_specs(s);
}

inline void add_engine(int s, int e, int type, int dir, float thrust, float isp, float x, float y, float z)
{
    veh_struct& v = veh[s];
    v.engn_type[e] = type;
    v.engn_dir[e] = dir;
    v.engn_thrust[e] = thrust;
    v.engn_ISP[e] = isp;
    v.engn_xyz[e][0] = x, v.engn_xyz[e][1] = y, v.engn_xyz[e][2] = z;
}

// Eight trio thrusters at the corners of a 4 x 4 x 20 m box and a main engine
// pair: a ship that can turn and translate on every axis.
inline void make_full_ship(int s)
{
    make_plain_ship(s);
    const float cx[2] = {-2, 2}, cy[2] = {-2, 2}, cz[2] = {-10, 10};
    int e = 0;
    for (int iz = 0; iz < 2; iz++)
        for (int iy = 0; iy < 2; iy++)
            for (int ix = 0; ix < 2; ix++) {
                // Trio codes: fore corners 0..3, aft corners 4..7; low/upp, lft/rgt.
                const int dir = (iz == 1 ? 4 : 0) + (iy == 1 ? 2 : 0) + (ix == 1 ? 1 : 0);
                add_engine(s, e++, 7, dir, 200, 3000, cx[ix], cy[iy], cz[iz]);
            }
    add_engine(s, 10, 2, 14, 20000, 450, 0, 0, 10);
    add_engine(s, 11, 2, 15, 5000, 450, 0, 0, -10);
    update_ship_specs(s);
}

class SimWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        hooks.alert_display = test_alert_display;
        hooks.alert_fatal = test_alert_fatal;
        alerts_seen().clear();
        fill_constants();
        fill_lookup_tables();
        std::memset(&mnw.miss_time, 0, sizeof(float) * 3);
        mnw.top_win = 0;
        mnw.paused = 0;
        mnw.fire_key_is_down = 0;
        mnw.prd_FM = 0.02f;
        mnw.puff10 = mnw.puff20 = 0;
        std::memset(veh, 0, sizeof veh);
        std::memset(flt, 0, sizeof flt);
        std::memset(blo, 0, sizeof blo);
        blast_index = 0;
        set.rat_number = set.rat_size = set.rat_detail = 1.0f;
        set.ship_scatter = 1000;
        set.num_ships = 1;
        clear_space_region();
        hooks.joy_get = nullptr;
        hooks.start_reset_done = nullptr;
        sim_srand(12345);
    }
    void TearDown() override
    {
        hooks.alert_display = nullptr;
        hooks.alert_fatal = nullptr;
    }
    // Steps every ship in play once, as the driver does for one frame.
    void frame()
    {
        for (int s = 0; s < set.num_ships; s++)
            if (flt[s].in_play) manage_ship_physics(s);
        manage_space();
    }
};

inline bool all_finite(const float* p, int n)
{
    for (int i = 0; i < n; i++)
        if (!std::isfinite(p[i])) return false;
    return true;
}
