// ship_specs.cpp -- quantities derived from a ship design before it can fly
#include "sim/trajectory.h"
#include "sim/replay.h"

#include "core/hl_types.h"
#include "core/hl_alert.h"
#include "core/io_paths.h"
#include "core/io_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// One row per engine direction number (0–15), giving each axis's share of that engine's thrust;
// the corner rows are not normalised, and rows 12 and 14 match, as do 13 and 15.
const float diruse_table[16][3] = {
    {+1, +1, +1}, {-1, +1, +1}, {+1, -1, +1}, {-1, -1, +1}, // trios, forward corners
    {+1, +1, -1}, {-1, +1, -1}, {+1, -1, -1}, {-1, -1, -1}, // trios, aft corners
    {0, +1, 0},   {0, -1, 0},   {-1, 0, 0},   {+1, 0, 0},   // up, down, left, right
    {0, 0, -1},   {0, 0, +1},                               // fore, aft
    {0, 0, -1},   {0, 0, +1},                               // main engines forwards, reverse
};

// A surface area for each part type, from its stored dimensions: a cylinder of radius 1 and length
// 2 gives 2π·1·2 ≈ 12.57. An unknown type gives 0.
float part_area(const veh_struct& v, int p)
{
    const float pi = 3.14159265f;
    const float rad = v.prt_rad[p], len = v.prt_len[p], sep = v.prt_sep[p];
    const float dx = v.prt_dxyz[p][0], dy = v.prt_dxyz[p][1], dz = v.prt_dxyz[p][2];
    switch (v.prt_type[p]) {
    case PRT_GIRDER: return 2 * pi * rad * len;
    case PRT_FULL_GIRDER: return 8 * sep * len;
    case PRT_OCTO_BODY: return dz * (4 * dx + 4 * dy);
    case PRT_CYLINDER: return 2 * pi * rad * len;
    case PRT_TAPERED_CYLINDER: return 2 * pi * rad * len;
    case PRT_DOME: return 2 * pi * rad * rad;
    case PRT_BRIDGE: return 2 * pi * rad * len + 2 * pi * rad * rad;
    case PRT_WING: return 2 * (dx * dy + dx * dz + dy * dz);
    case PRT_BIO_DOME: return 2 * pi * rad * rad;
    // A habitat ring counts one dome-sized area per spoke.
    case PRT_HABITAT_RING: return (float)v.prt_spokes[p] * 2 * pi * rad * rad;
    default: return 0.0f;
    }
}

// A value that would poison the flight state counts as nothing.
float finite_or_zero(float x) { return std::isfinite(x) ? x : 0.0f; }

} // namespace

// Tanks whose fuel type is ENGN_NONE are skipped, whatever mass they hold.
float get_fuel(int s)
{
    float sum = 0.0f;
    for (int t = 0; t < MAX_TANKS; t++)
        if (veh[s].fuel_type[t] != ENGN_NONE) sum += veh[s].fuel_mass_now[t];
    return sum;
}

namespace {

// The three checks and their alert lines, in the order they are made.
const char* design_fault(const veh_struct& v, char* detail, int dim)
{
    // Only the first fault found is reported, and detail is written only when there is a fault.
    for (int e = 0; e < MAX_ENGINES; e++)
        if (v.engn_type[e] < 0 || v.engn_type[e] > ENGN_MAGNETOPLASMA) {
            std::snprintf(detail, (size_t)dim, "Engine %d has type %d; types run from 0 to %d.", e, (int)v.engn_type[e],
                          ENGN_MAGNETOPLASMA);
            return "Out of bounds engine type!";
        }
    for (int t = 0; t < MAX_TANKS; t++)
        if (v.fuel_type[t] < 0 || v.fuel_type[t] > ENGN_MAGNETOPLASMA) {
            std::snprintf(detail, (size_t)dim, "Tank %d has fuel type %d; types run from 0 to %d.", t,
                          (int)v.fuel_type[t], ENGN_MAGNETOPLASMA);
            return "Out of bounds fuel type!";
        }
    for (int e = 0; e < MAX_ENGINES; e++)
        if (v.engn_dir[e] < 0 || v.engn_dir[e] > DIR_MAIN_REVERSE) {
            std::snprintf(detail, (size_t)dim, "Engine %d has direction %d; directions run from 0 to %d.", e,
                          (int)v.engn_dir[e], DIR_MAIN_REVERSE);
            return "Out of bounds engine dir!";
        }
    return nullptr;
}

} // namespace

const char* ship_design_problem(const veh_struct& v)
{
    // A static buffer, so each call overwrites the text that the previous call returned.
    static char detail[200];
    return design_fault(v, detail, sizeof detail) ? detail : nullptr;
}

void update_ship_specs(int s)
{
    // The recorder hears of the change before the design is checked, even for a design this
    // function then refuses.
    REPLAY_design_changed(s);
    veh_struct& v = veh[s];

    // The ship file reader refuses such designs; what gets here was made in
    // memory, and the message still names the slot's file.
    char detail[200];
    // On a fault, the fatal alert is raised and every derived value keeps its old contents.
    if (const char* fault = design_fault(v, detail, sizeof detail)) {
        char file[IO_PATH_LEN];
        IO_resolve_path(set.spa_path[s], file, IO_PATH_LEN);
        set_dir_chars(file);
        __MACIBM_alert(0, fault, file, detail, "", ALERT_FATAL, "INIT", __LINE__);
        return;
    }

    for (int e = 0; e < MAX_ENGINES; e++) {
        // The range test guards the 16-row table for any value outside it; such values get no
        // thrust share.
        const int d = v.engn_dir[e];
        for (int k = 0; k < 3; k++) v.engn_diruse[e][k] = (d >= 0 && d <= 15) ? diruse_table[d][k] : 0.0f;
    }

    // Starting at 0.01 means a design with no parts still has a small nonzero extent, giving
    // size_tot ≈ 0.0173.
    v.size_x = v.size_y = v.size_z = 0.01f;
    double area_tot = 0, Jxx_area = 0, Jyy_area = 0, Jzz_area = 0;
    double fuel_tot = 0, Jxx_fuel = 0, Jyy_fuel = 0, Jzz_fuel = 0;

    for (int p = 0; p < MAX_PARTS; p++) {
        if (v.prt_type[p] == PRT_NONE) continue;
        const float area = finite_or_zero(part_area(v, p));
        // A negative area (a bad size typed into the editor) has no radius.
        const float eff_rad = area > 0.0f ? std::sqrt(area / (4.0f * 3.14159265f)) : 0.0f;
        const float x = finite_or_zero(v.prt_xyz[p][0]);
        const float y = finite_or_zero(v.prt_xyz[p][1]);
        const float z = finite_or_zero(v.prt_xyz[p][2]);
        area_tot += area;
        // Each part adds its area times its squared distance from the axis, plus its own radius
        // squared.
        Jxx_area += area * (z * z + y * y + eff_rad * eff_rad);
        Jyy_area += area * (z * z + x * x + eff_rad * eff_rad);
        Jzz_area += area * (y * y + x * x + eff_rad * eff_rad);
        v.size_x = std::max(v.size_x, std::fabs(x) + eff_rad);
        v.size_y = std::max(v.size_y, std::fabs(y) + eff_rad);
        v.size_z = std::max(v.size_z, std::fabs(z) + eff_rad);
    }

    for (int t = 0; t < MAX_TANKS; t++) {
        if (v.fuel_type[t] == ENGN_NONE) continue;
        const float m = finite_or_zero(v.fuel_mass_max[t]);
        const float x = v.fuel_xyz[t][0], y = v.fuel_xyz[t][1], z = v.fuel_xyz[t][2], r = v.fuel_rad[t];
        fuel_tot += m;
        Jxx_fuel += m * (z * z + y * y + r * r);
        Jyy_fuel += m * (z * z + x * x + r * r);
        Jzz_fuel += m * (y * y + x * x + r * r);
    }

    // A design without parts or without tanks has no such term at all.
    if (area_tot != 0.0) {
        Jxx_area /= area_tot;
        Jyy_area /= area_tot;
        Jzz_area /= area_tot;
    } else {
        Jxx_area = Jyy_area = Jzz_area = 0;
    }
    if (fuel_tot != 0.0) {
        Jxx_fuel /= fuel_tot;
        Jyy_fuel /= fuel_tot;
        Jzz_fuel /= fuel_tot;
    } else {
        Jxx_fuel = Jyy_fuel = Jzz_fuel = 0;
    }

    // These edge terms treat the ship as a box of its half-extents.
    const double Jxx_edge = (double)v.size_z * v.size_z + (double)v.size_y * v.size_y;
    const double Jyy_edge = (double)v.size_z * v.size_z + (double)v.size_x * v.size_x;
    const double Jzz_edge = (double)v.size_y * v.size_y + (double)v.size_x * v.size_x;

    // fuel_rat is the fuel's share of the full mass: an empty mass of 900, no payload and 100 of
    // fuel gives 0.1.
    const double full = (double)v.empty_mass_max + v.payload_mass_now + fuel_tot;
    double fuel_rat = full != 0.0 ? fuel_tot / full : 0.0;
    if (!std::isfinite(fuel_rat)) fuel_rat = 0.0;

    // The structure term is the mean of the area and edge terms, weighted by 1-fuel_rat, and the
    // fuel term is weighted by fuel_rat; with area 4, edge 6, fuel 2 and a ratio of 0.1, this
    // gives 0.9·10·0.5 + 0.2 = 4.7.
    v.Jxx_unitmass = (float)((1 - fuel_rat) * (Jxx_area + Jxx_edge) * 0.5 + Jxx_fuel * fuel_rat);
    v.Jyy_unitmass = (float)((1 - fuel_rat) * (Jyy_area + Jyy_edge) * 0.5 + Jyy_fuel * fuel_rat);
    v.Jzz_unitmass = (float)((1 - fuel_rat) * (Jzz_area + Jzz_edge) * 0.5 + Jzz_fuel * fuel_rat);
    v.size_tot = std::sqrt(v.size_x * v.size_x + v.size_y * v.size_y + v.size_z * v.size_z);
}

float habitat_ring_radius(const veh_struct& v)
{
    // The dome hangs 1.15 of its radius below the arm's hinge.
    float rad = 0.0f;
    // When there are several rings, the last one in part order sets the radius; with no ring, the
    // result is 0.
    for (int p = 0; p < MAX_PARTS; p++)
        if (v.prt_type[p] == PRT_HABITAT_RING) rad = v.prt_len[p] + 1.15f * v.prt_biorad[p];
    return rad;
}
