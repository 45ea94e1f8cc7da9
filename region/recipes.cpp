// recipes.cpp -- the six random regions (menu commands 307 to 312)
#include "region/region_gen.h"

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "region/field_grid.h"
#include "sim/sim_random.h"

#include <cmath>

namespace {


// The random state a recipe lays its course with.
struct course {
    // Position, the three angles in degrees, and the three angular rates that drift as the course
    // is laid.
    float x = 0, y = 0, z = 0;
    float the = 0, psi = 0, phi = 0;
    float P = 0, Q = 0, R = 0;

    // Each rate drifts by up to ±w and its angle advances by the rate, then the position moves d
    // along the heading. x uses the and psi from before this step's change, y uses the new the,
    // and z uses both new angles. Changing this order changes every course. With all angles at 0
    // and d = 250, the step is just z -= 250.
    void step(float d, float w)
    {
        P += flt_rand(-w, w);
        phi += P;
        x += std::cos(the * D2R) * d * std::sin(psi * D2R);
        Q += flt_rand(-w, w);
        the += Q;
        y += std::sin(the * D2R) * d;
        R += flt_rand(-w, w);
        psi += R;
        z -= std::cos(the * D2R) * d * std::cos(psi * D2R);
    }
};

// Four ratios drawn once per region that scale count, size, curvature and spacing.
struct draws {
    float rat_number, rat_size, rat_curve, rat_spacing;
};

// Number of passes of "g < n x rat_number".
int count_of(float n, float rat)
{
    // Gives the smallest k not below n × rat: for n = 150 and rat = 0.31, 46.5 rounds up to 47.
    int k = 0;
    while ((float)k < n * rat) k++;
    return k;
}

// Rocks stop short of the table's end so that the recipe's own gates still
// fit after them: a rock takes two slots, a gate one, and the gate builder
// refuses the 10 000th slot. At the highest number setting the drawn count
// asks for more rocks than the table holds.
bool rock_fits(int gates_after)
{
    // With gates_after = 150, a rock is built only while the count plus 152 stays at or below
    // MAX_OBJS - 1.
    return reg.num_objs + 2 + gates_after <= MAX_OBJS - 1;
}

// Gate g of a target course: every tenth a target, the rest hoops.
void course_gate(int g, const course& c)
{
    // Gate 0 is a target, so every course opens with one.
    if (g % 10 == 0)
        build_gate_targ(BUILD_TARGET, c.x, c.y, c.z, c.the, c.psi, c.phi, 20.0f);
    else
        build_gate_targ(BUILD_HOOP, c.x, c.y, c.z, c.the, c.psi, c.phi, 100.0f);
}

// Neither the draws nor the number setting affect this course. The comet sits 120 to 160 km down
// -z with a target 500 in front of it. Hoops then follow every 1000 back towards the start until z
// passes 0, which gives roughly 120 to 160 hoops.
void comet_chase()
{
    reg.lit_psi = 180.0f;
    reg.lit_the = 0.0f;
    const float x = flt_rand(-25000.0f, 25000.0f);
    const float y = flt_rand(-25000.0f, 25000.0f);
    float z = flt_rand(-160000.0f, -120000.0f);
    build_asteroid(BUILD_COMET, x, y, z, 0, 0, 0, flt_rand(250.0f, 500.0f));
    build_gate_targ(BUILD_TARGET, x, y, z + 500.0f, 0, 0, 0, 100.0f);
    while (z < 0.0f) {
        z += 1000.0f;
        build_gate_targ(BUILD_HOOP, x, y, z, 0, 0, 0, 100.0f);
    }
}

// The hoop count is worked out first so that the rocks leave room for it. At rat_number 1 this
// asks for 3000 rocks, which is 6000 slots, and 150 hoops. Every rock starts at the field centre
// and walks up to ±field_size per axis to find room.
void asteroid_course(const draws& r)
{
    const float field_size = r.rat_size * 5000.0f;
    const int hoops = count_of(150.0f, r.rat_number);
    const int wanted = count_of(3000.0f, r.rat_number);
    for (int g = 0; g < wanted; g++) {
        if (!rock_fits(hoops)) break;
        build_asteroid(BUILD_FIELD, 0.0f, 0.0f, -field_size, 0, 0, 0, field_size);
    }
    course c;
    for (int g = 0; g < hoops; g++) {
        c.step(r.rat_spacing * 250.0f, r.rat_curve);
        build_gate_targ(BUILD_HOOP, c.x, c.y, c.z, c.the, c.psi, c.phi, 100.0f);
    }
}

// Curvature is a quarter of the draw. Each gate gets a rock placed up to ±250 per axis around it,
// with size 25 to 100.
void target_course(const draws& r)
{
    course c;
    const int n = count_of(200.0f, r.rat_number);
    for (int g = 0; g < n; g++) {
        c.step(r.rat_spacing * 250.0f, r.rat_curve * 0.25f);
        course_gate(g, c);
        const float ax = c.x + flt_rand(-250.0f, 250.0f);
        const float ay = c.y + flt_rand(-250.0f, 250.0f);
        const float az = c.z + flt_rand(-250.0f, 250.0f);
        build_asteroid(BUILD_ASTEROID, ax, ay, az, 0, 0, 0, flt_rand(25.0f, 100.0f));
    }
}

// From gate 26 on, the rates are zeroed and stop drifting, so the course bends only at its start
// and then runs straight.
void long_course(const draws& r)
{
    course c;
    float w = r.rat_curve * 0.5f;
    const int n = count_of(500.0f, r.rat_number);
    for (int g = 0; g < n; g++) {
        if (g >= 26) {
            w = 0.0f;
            c.P = c.Q = c.R = 0.0f;
        }
        c.step(r.rat_spacing * 250.0f, w);
        course_gate(g, c);
    }
    {
        // One large rock goes near the start on the approach side (z at most 0), and one near the
        // course's last gate.
        const float size = flt_rand(250.0f, 750.0f) * r.rat_size;
        const float ax = fallout(flt_rand(-1000.0f, 1000.0f), -750.0f, 750.0f);
        const float ay = fallout(flt_rand(-1000.0f, 1000.0f), -750.0f, 750.0f);
        const float az = fallout(flt_rand(-1000.0f, 0.0f), -750.0f, 750.0f);
        build_asteroid(BUILD_ASTEROID, ax, ay, az, 0, 0, 0, size);
    }
    {
        const float size = flt_rand(250.0f, 750.0f) * r.rat_size;
        const float ax = c.x + fallout(flt_rand(-1000.0f, 1000.0f), -750.0f, 750.0f);
        const float ay = c.y + fallout(flt_rand(-1000.0f, 1000.0f), -750.0f, 750.0f);
        const float az = c.z + fallout(flt_rand(-1000.0f, 1000.0f), -750.0f, 750.0f);
        build_asteroid(BUILD_ASTEROID, ax, ay, az, 0, 0, 0, size);
    }
}

// A large central rock is ringed by smaller rocks 2500 to 9500 away within ±10° of the ring plane.
// The hoops circle at 5000 to 7000, rising and falling four times per turn.
void ringed_rock(const draws& r)
{
    const float cx = -5000.0f * r.rat_size, cy = 0.0f, cz = -5000.0f * r.rat_size;
    build_asteroid(BUILD_ASTEROID, cx, cy, cz, 0, 0, 0, 0.35f * 5000.0f * r.rat_size);
    const int rocks = count_of(2000.0f, r.rat_number);
    const int hoops = count_of(200.0f, r.rat_number);
    for (int g = 0; g < rocks; g++) {
        if (!rock_fits(hoops)) break;
        const float a = flt_rand(0.0f, 360.0f) * D2R;
        const float e = flt_rand(-10.0f, 10.0f) * D2R;
        const float dist = flt_rand(2500.0f, 9500.0f);
        const float size = flt_rand(25.0f, 150.0f) * r.rat_size;
        build_asteroid(BUILD_ASTEROID, cx + std::sin(a) * dist, cy + std::sin(e) * dist, cz + std::cos(a) * dist, 0,
                       0, 0, size);
    }
    for (int g = 0; g < hoops; g++) {
        const float a = interp(0, 0, 200, 360, (float)g, 0);
        const float e = 10.0f * std::sin(4.0f * a * D2R);
        const float dist = 6000.0f + 1000.0f * std::sin(2.0f * a * D2R);
        build_gate_targ(BUILD_HOOP, cx + std::sin(a * D2R) * dist, cy + std::sin(e * D2R) * dist,
                        cz - std::cos(a * D2R) * dist, 10.0f * std::cos(4.0f * a * D2R), a + 90.0f, -e, 100.0f);
    }
}

// The orbit is 3600 hoops, one every 0.1°, spaced a 3600th of the circumference apart. The lead-in
// runs from 10 000 in front of the start along the tangent to the orbit circle, with length √((dis
// − lead)² − orbit²) by Pythagoras. For a planet radius of 4 000 000, orbit 4 200 000 and distance
// 4 800 000, this is about 2 303 000, with spacing about 7330, giving 314 lead-in hoops.
void planet_orbit()
{
    const double planet_rad = flt_rand(0.5f, 2.0f) * 6378145.0;
    const double orbit_rad = flt_rand(1.01f, 1.1f) * planet_rad;
    const double dis_to_planet = flt_rand(1.15f, 1.25f) * planet_rad;
    const double gate_spacing = 2.0 * 3.14159265358979 * orbit_rad / 3600.0;
    const double lead = 10000.0;
    const double lead_in_len = std::sqrt((dis_to_planet - lead) * (dis_to_planet - lead) - orbit_rad * orbit_rad);
    const double lead_in_psi = std::atan(orbit_rad / lead_in_len);
    const int lead_in_gates = (int)(lead_in_len / gate_spacing);

    build_planet(0.0f, 0.0f, (float)-dis_to_planet, (float)planet_rad);
    for (int g = 0; g < lead_in_gates; g++) {
        // Lead-in hoops shrink from 10 000 to 1000 as they near the orbit.
        const float size = interp(0, 10000.0f, (float)lead_in_gates, 1000.0f, (float)g, 0);
        const double along = (double)g * lead_in_len / lead_in_gates;
        build_gate_targ(BUILD_HOOP, (float)(std::sin(lead_in_psi) * along), 0.0f,
                        (float)(-lead - std::cos(lead_in_psi) * along), 0.0f, (float)(lead_in_psi * R2D), 0.0f, size);
    }
    for (int g = 0; g < 3600; g++) {
        const double a = 0.1 * g * 3.14159265358979 / 180.0;
        build_gate_targ(BUILD_HOOP, (float)(std::sin(a) * orbit_rad), 0.0f,
                        (float)(-dis_to_planet - std::cos(a) * orbit_rad), 0.0f, (float)(0.1 * g + 90.0), 0.0f,
                        1000.0f);
    }
}

} // namespace

// Every slot is marked empty, not just those in use, and the light returns to its default
// direction.
void clear_space_region()
{
    reg.num_objs = 0;
    reg.planet_here = 0;
    for (int g = 0; g < MAX_OBJS; g++) obj[g].type = OBJ_EMPTY;
    reg.lit_psi = 45.0f;
    reg.lit_the = -45.0f;
    field_grid_reset();
}

// The region is cleared before the type is checked, so an unknown type leaves it empty.
void rand_space_region(int reg_type)
{
    clear_space_region();
    if (reg_type < REG_COMET_CHASE || reg_type > REG_PLANET_ORBIT) return;

    // The slider keeps the setting within 0.25 to 2; a preferences file from
    // elsewhere might not, and the table has room for that range only.
    const float setting = std::isfinite(set.rat_number) ? fltlim(set.rat_number, 0.25f, 2.0f) : 1.0f;
    // The four draws are taken for every recipe, including the two that ignore them. rat_number
    // ends up between 0.0625 and 4.
    draws r;
    r.rat_number = flt_rand(0.25f, 2.0f) * setting;
    r.rat_size = flt_rand(0.5f, 1.5f);
    r.rat_curve = flt_rand(0.5f, 1.5f);
    r.rat_spacing = flt_rand(0.5f, 1.5f);

    switch (reg_type) {
    case REG_COMET_CHASE: comet_chase(); break;
    case REG_ASTEROID_COURSE: asteroid_course(r); break;
    case REG_TARGET_COURSE: target_course(r); break;
    case REG_LONG_COURSE: long_course(r); break;
    case REG_RINGED_ROCK: ringed_rock(r); break;
    case REG_PLANET_ORBIT: planet_orbit(); break;
    default: break;
    }
}
