// build_objects.cpp -- the three region object builders: gates, asteroids, planet
#include "region/region_gen.h"

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_count.h"
#include "core/hl_alert.h"
#include "region/field_grid.h"
#include "sim/sim_random.h"

#include <algorithm>
#include <cmath>

namespace {


// Every builder calls this before taking a slot, so a refused size leaves the table and its count
// as they were. The grid reset for an empty table has already run by then.
bool size_ok(float scan_size)
{
    // Written so that a NaN size is refused as well.
    if (scan_size >= 1.0f) return true;
    __MACIBM_alert(0, "Too small an object!", "Object must have size of at least 1.0!", "", "", ALERT_FATAL, "INIT",
                   __LINE__);
    return false;
}

// Asteroids and the planet take two slots; past the end of the table they
// overwrite slot 0 rather than store outside it.
int take_double_slot()
{
    // Returns the first of the two slots and moves the count past both. With the count at MAX_OBJS
    // - 2, the new count reaches MAX_OBJS and the builder gets slot 0 as well.
    int g = reg.num_objs;
    reg.num_objs += 2;
    if (reg.num_objs >= MAX_OBJS) {
        g = 0;
        reg.num_objs = MAX_OBJS;
    }
    return g;
}

// The whole-degree tables belong to the framework start-up; a headless build
// (tests, bench) may get here before anyone filled them.
void ensure_degree_tables()
{
    // A filled table holds sin 90° = 1 at index 90, so a value above one half means the framework
    // has already filled it.
    if (lookup_sin[90] > 0.5f) return;
    fill_lookup_tables();
}

// The mesh is a lumpy ellipsoid: rings 0..rmax run round in longitude and stacks 0..smax run down
// in colatitude. Each vertex coordinate gets its own random factor in 1 ± lump_rand. Colatitude (s
// + 1) / (smax + 2) keeps every stack off the poles; with smax = 1 the stacks sit at 60° and 120°.
void build_asteroid_mesh(int g, float lump_rand)
{
    const obj_struct& o = obj[g];
    obj_mesh_struct& m = obj_mesh[g];
    const int smax = m.ast_s_max, rmax = m.ast_r_max;
    const float dx = o.dxyz[0], dy = o.dxyz[1], dz = o.dxyz[2];

    for (int r = 0; r <= rmax; r++) {
        const float lon = 360.0f * r / rmax * D2R;
        for (int s = 0; s <= smax; s++) {
            const float colat = 180.0f * (s + 1) / (smax + 2) * D2R;
            const float k1 = flt_rand(1.0f - lump_rand, 1.0f + lump_rand);
            const float k2 = flt_rand(1.0f - lump_rand, 1.0f + lump_rand);
            const float k3 = flt_rand(1.0f - lump_rand, 1.0f + lump_rand);
            m.ast_cyl_geo[s][r][0] = std::sin(colat) * dx * std::sin(lon) * k1;
            m.ast_cyl_geo[s][r][1] = std::sin(colat) * dy * std::cos(lon) * k2;
            m.ast_cyl_geo[s][r][2] = -dz * std::cos(colat) * k3;
        }
    }
    // The seam closes on itself.
    for (int s = 0; s <= smax; s++)
        for (int k = 0; k < 3; k++) m.ast_cyl_geo[s][rmax][k] = m.ast_cyl_geo[s][0][k];

    // The poles are two separate end points on the z axis at -dz and +dz. Their normals point
    // straight along z.
    m.ast_end_geo[0][0] = 0, m.ast_end_geo[0][1] = 0, m.ast_end_geo[0][2] = -dz;
    m.ast_end_geo[1][0] = 0, m.ast_end_geo[1][1] = 0, m.ast_end_geo[1][2] = dz;
    m.ast_end_nrm[0][0] = 0, m.ast_end_nrm[0][1] = 0, m.ast_end_nrm[0][2] = -1;
    m.ast_end_nrm[1][0] = 0, m.ast_end_nrm[1][1] = 0, m.ast_end_nrm[1][2] = 1;
    m.ast_end_st[0][0] = m.ast_end_st[0][1] = 0;
    m.ast_end_st[1][0] = m.ast_end_st[1][1] = 0;

    // Each normal comes from two differences between neighbouring vertices: stack above minus
    // stack below, and ring right minus ring left. The top and bottom stacks use the end points as
    // their outer neighbour.
    for (int s = 0; s <= smax; s++) {
        for (int r = 0; r <= rmax; r++) {
            const float* up = s + 1 > smax ? m.ast_end_geo[1] : m.ast_cyl_geo[s + 1][r];
            const float* dn = s - 1 < 0 ? m.ast_end_geo[0] : m.ast_cyl_geo[s - 1][r];
            const float* rt = m.ast_cyl_geo[s][intwrap(r + 1, 0, rmax)];
            const float* lf = m.ast_cyl_geo[s][intwrap(r - 1, 0, rmax)];
            const float v1[3] = {up[0] - dn[0], up[1] - dn[1], up[2] - dn[2]};
            const float v2[3] = {rt[0] - lf[0], rt[1] - lf[1], rt[2] - lf[2]};
            find_normal_vects(v1, v2, m.ast_cyl_nrm[s][r]);
        }
    }

    // Texture coordinates are written here only for the first and last stack, from the sine and
    // cosine of the ring's longitude.
    for (int r = 0; r <= rmax; r++) {
        const float lon = 360.0f * r / rmax * D2R;
        m.ast_cyl_st[0][r][0] = m.ast_cyl_st[smax][r][0] = std::sin(lon);
        m.ast_cyl_st[0][r][1] = m.ast_cyl_st[smax][r][1] = std::cos(lon);
    }
    m.mesh_serial = geo_serial_new();
}

} // namespace

// Gates and targets take one slot. The first object built into an empty region also resets the
// field grid.
void build_gate_targ(int scan_type, float scan_x, float scan_y, float scan_z, float scan_the, float scan_psi,
                     float scan_phi, float scan_size)
{
    if (reg.num_objs == 0) field_grid_reset();
    if (!size_ok(scan_size)) return;
    if (reg.num_objs < 0) reg.num_objs = 0;
    const int g = reg.num_objs;
    reg.num_objs += 1;
    if (reg.num_objs >= MAX_OBJS) {
        // The count is held first: whoever handles the fatal alert must find
        // a table that still says how much of it is in use.
        reg.num_objs = MAX_OBJS;
        __MACIBM_alert(0, "Too many objects!", "", "", "", ALERT_FATAL, "INIT", __LINE__);
        return;
    }
    // The size serves as both radius and all three extents. Velocity and spin rates start at zero.
    obj_struct& o = obj[g];
    o.type = scan_type;
    o.xyz[0] = scan_x, o.xyz[1] = scan_y, o.xyz[2] = scan_z;
    o.the = scan_the, o.psi = scan_psi, o.phi = scan_phi;
    o.vxyz[0] = o.vxyz[1] = o.vxyz[2] = 0.0f;
    o.PQR[0] = o.PQR[1] = o.PQR[2] = 0.0f;
    o.radius = scan_size;
    o.dxyz[0] = o.dxyz[1] = o.dxyz[2] = scan_size;
}

// The planet takes two slots like an asteroid, and reg.planet_ind remembers the first one.
void build_planet(float scan_x, float scan_y, float scan_z, float scan_size)
{
    if (reg.num_objs == 0) field_grid_reset();
    if (!size_ok(scan_size)) return;
    if (reg.num_objs < 0) reg.num_objs = 0;
    ensure_degree_tables();
    const int g = take_double_slot();
    reg.planet_here = 1;
    reg.planet_ind = g;
    obj_struct& o = obj[g];
    o.type = OBJ_PLANET;
    o.radius = scan_size;
    o.dxyz[0] = o.dxyz[1] = o.dxyz[2] = scan_size;
    o.xyz[0] = scan_x, o.xyz[1] = scan_y, o.xyz[2] = scan_z;
    o.vxyz[0] = o.vxyz[1] = o.vxyz[2] = 0.0f;
    o.the = o.psi = o.phi = 0.0f;
    o.PQR[0] = o.PQR[1] = o.PQR[2] = 0.0f;

    // The sphere is sampled every 2° in longitude i and latitude j. j - 90 runs from -90 to 90,
    // and intwrap brings it into the 0..360 index range of the lookup tables. Each vertex is the
    // unit normal times the planet's size.
    for (int i = 0; i <= 360; i += 2) {
        for (int j = 0; j <= 180; j += 2) {
            const int lat = intwrap(j - 90, 0, 360);
            float* n = reg.planet_nrm[i][j];
            n[0] = lookup_cos[lat] * lookup_sin[i];
            n[1] = lookup_sin[lat];
            n[2] = -lookup_cos[lat] * lookup_cos[i];
            float* v = reg.planet_xyz[i][j];
            v[0] = scan_size * n[0];
            v[1] = scan_size * n[1];
            v[2] = scan_size * n[2];
        }
    }
    reg.planet_serial = geo_serial_new();
}

// The type is checked after the size and before a slot is taken, so a bad type also leaves the
// count unchanged.
void build_asteroid(int scan_type, float scan_x, float scan_y, float scan_z, float vx, float vy, float vz,
                    float scan_size)
{
    if (reg.num_objs == 0) field_grid_reset();
    if (!size_ok(scan_size)) return;
    if (scan_type != BUILD_ASTEROID && scan_type != BUILD_COMET && scan_type != BUILD_FIELD) {
        __MACIBM_alert(0, "Bad build_asteroid type!", "", "", "", ALERT_FATAL, "INIT", __LINE__);
        return;
    }
    if (reg.num_objs < 0) reg.num_objs = 0;
    const int g = take_double_slot();
    obj_struct& o = obj[g];

    float radius;
    // A field member ignores scan_size for its radius: 200 u⁵ with u in 0.2..1 gives 0.064 to 200,
    // and u = 0.5 gives 6.25. Small rocks therefore far outnumber large ones.
    if (scan_type == BUILD_FIELD) {
        const float u = flt_rand(0.2f, 1.0f);
        radius = 200.0f * u * u * u * u * u;
    } else {
        radius = scan_size * set.rat_size;
    }
    o.radius = radius;

    const float detail = set.rat_detail;
    obj_mesh_struct& m = obj_mesh[g];
    // Stack and ring counts grow with radius and with the detail setting, clamped to 1..9 stacks
    // and 3..29 rings.
    m.ast_s_max = flt_to_int_lim(interp(10, 1, 500, 10, radius, 1) * detail, 1, 9);
    m.ast_r_max = flt_to_int_lim(interp(10, 3, 500, 30, radius, 1) * detail, 3, 29);

    // Bigger rocks vary less in shape between axes, and meshes with more rings get smaller bumps.
    const float size_rand = interp(0, 0.5f, 2500, 0.25f, radius, 0);
    const float lump_rand = interp(3, 0.25f, 30, 0.05f, (float)m.ast_r_max, 0);
    for (int k = 0; k < 3; k++) o.dxyz[k] = flt_rand(1.0f - size_rand, 1.0f + size_rand) * radius;

    o.type = scan_type == BUILD_COMET ? OBJ_COMET : OBJ_ASTEROID;
    o.xyz[0] = scan_x, o.xyz[1] = scan_y, o.xyz[2] = scan_z;
    o.vxyz[0] = vx, o.vxyz[1] = vy, o.vxyz[2] = vz;
    o.the = flt_rand(0.0f, 360.0f);
    o.psi = flt_rand(0.0f, 360.0f);
    o.phi = flt_rand(0.0f, 360.0f);
    // Spin falls with size: radius 10 gives rates up to ±100. Radii below 1 divide by 1.
    for (int k = 0; k < 3; k++) o.PQR[k] = flt_rand(-1000.0f, 1000.0f) / std::max(radius, 1.0f);

    // Position, radius and type are set before the walk, because field_place starts from o.xyz and
    // tests against o.radius. The mesh depends only on the extents, so it can be built afterwards.
    if (scan_type == BUILD_FIELD) field_place(g, scan_size);

    build_asteroid_mesh(g, lump_rand);
}
