// win_spa_design.cpp -- the ship editor's design rules: type table, direction limits, units, masses, parts
//
// Nothing here draws: the tabs call these on veh[0], the tests on their own
// records.
#include "ui/win_spa.h"

#include "sim/trajectory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace spa {

// Indexed by the type code in engn_type and fuel_type; row 0 belongs to code 0 and is never
// copied, because known_type rejects it.
const engine_kind engine_kinds[ENGINE_TYPES] = {
    {0.0f, 0.0f},         // none
    {269.0f, 1350.0f},    // solid rocket booster
    {455.0f, 359.6f},     // liquid oxygen and hydrogen
    {900.0f, 70.0f},      // solid core nuclear thermal drive
    {2000.0f, 1000.0f},   // nuclear water rocket
    {5000.0f, 70.0f},     // gas core nuclear thermal drive
    {40000.0f, 19050.0f}, // Orion drive
    {600.0f, 1000.0f},    // resist o jet
    {1200.0f, 682.1f},    // arc jet
    {5000.0f, 8370.0f},   // plasma thruster
    {8000.0f, 8370.0f},   // ion thruster
    {13000.0f, 7310.0f},  // field emission drive
    {30000.0f, 70.0f},    // magnetoplasma rocket
};

namespace {
bool known_type(int t) { return t > 0 && t < ENGINE_TYPES; }
}  // namespace

void engine_type_chosen(veh_struct& v, int slot)
{
    // Out-of-range slots are ignored, so a tab may pass any index without writing outside the
    // arrays.
    if (slot < 0 || slot >= MAX_ENGINES) return;
    const int t = v.engn_type[slot];
    // An unknown code shows no description (0) and leaves the ISP as it was; code 2, for example,
    // shows its text and sets the ISP to 455 s.
    ui_ctx.engn_en = known_type(t) ? t : 0;
    if (known_type(t)) v.engn_ISP[slot] = engine_kinds[t].ISP;
}

void fuel_type_chosen(veh_struct& v, int tank)
{
    if (tank < 0 || tank >= MAX_TANKS) return;
    const int t = v.fuel_type[tank];
    ui_ctx.engn_en = known_type(t) ? t : 0;
    if (known_type(t)) v.fuel_density[tank] = engine_kinds[t].density;
}

void weapon_type_chosen(veh_struct& v, int slot)
{
    if (slot < 0 || slot >= MAX_WEAPONS) return;
    // The test !(x > 0) also catches a negative or NaN range; a positive range the player set is
    // kept.
    if (v.wpn_type[slot] == WPN_LASER && !(v.laser_range[slot] > 0.0f)) v.laser_range[slot] = NEW_LASER_RANGE;
    if (v.wpn_type[slot] == WPN_TORP) {
        if (!(v.torp_accel_len[slot] > 0.0f)) v.torp_accel_len[slot] = NEW_TORPEDO_TUBE_LENGTH;
        // torp_num is one count for the whole ship, so only an empty magazine is filled and a
        // second tube adds nothing.
        if (v.torp_num <= 0) v.torp_num = NEW_TORPEDO_LOAD;
    }
}

void clamp_engine_dirs(veh_struct& v, int first_slot)
{
    // The Thrusters tab passes a first slot below MAX_THRUSTERS and the Engines tab one at or
    // above it, so the two tabs get different direction ranges.
    const bool thrusters = first_slot < MAX_THRUSTERS;
    const int lo = thrusters ? 0 : DIR_MAIN_FORWARDS;
    const int hi = thrusters ? DIR_LAST_THRUSTER : DIR_MAIN_REVERSE;
    // Covers MAX_THRUSTERS slots from first_slot, stopping at MAX_ENGINES; the cast gives
    // std::clamp three ints.
    for (int s = first_slot; s < first_slot + MAX_THRUSTERS && s < MAX_ENGINES; s++)
        v.engn_dir[s] = std::clamp((int)v.engn_dir[s], lo, hi);
}

int entry_units_for(const veh_struct& v)
{
    // Starts from the maximum mass, so a heavy ship switches units even without engines; untyped
    // engines' thrust is not counted.
    float biggest = v.total_mass_max;
    for (int s = 0; s < MAX_ENGINES; s++)
        if (v.engn_type[s] != ENGN_NONE) biggest = std::max(biggest, v.engn_thrust[s]);
    // Example: a typed engine of 1e9 N gives 1, while a largest figure of 5e8 gives 0.
    return biggest >= UNITS_SWITCH ? 1 : 0;
}

// --- mass figures -------------------------------------------------------------

float tank_mass(float density, float len, float rad)
{
    // The cylinder is πr²·len and the two half spheres 4/3·πr³; density 1000, len 2 and rad 1 give
    // (6.283 + 4.189) × 1000 ≈ 10472 kg.
    const double pi = 3.14159265358979;
    const double r = rad, l = len;
    return (float)(density * (pi * r * r * l + 4.0 / 3.0 * pi * r * r * r));
}

mass_figures compute_mass(veh_struct& v, float g)
{
    mass_figures m{};
    for (int t = 0; t < MAX_TANKS; t++) {
        // Untyped tanks keep their fuel_mass_max and add no fuel.
        if (v.fuel_type[t] == ENGN_NONE) continue;
        v.fuel_mass_max[t] = tank_mass(v.fuel_density[t], v.fuel_len[t], v.fuel_rad[t]);
        m.fuel_max += v.fuel_mass_max[t];
    }
    // The dry mass is the end mass of the rocket equation and the mass of the empty-tank
    // acceleration.
    const float dry = v.empty_mass_max + v.payload_mass_max;
    v.total_mass_max = dry + m.fuel_max;
    m.total_max = v.total_mass_max;

    // Thrust-weighted point where the main engines' combined push acts, in
    // the plane across the ship's long axis; the body origin is the centre
    // of gravity.
    double tx = 0, ty = 0;
    for (int s = 0; s < MAX_ENGINES; s++) {
        // Only typed engines in DIR_MAIN_FORWARDS count; thrusters and reverse engines are left
        // out of every figure below.
        if (v.engn_type[s] == ENGN_NONE || v.engn_dir[s] != DIR_MAIN_FORWARDS) continue;
        const float T = v.engn_thrust[s];
        m.has_main_engines = 1;
        m.main_thrust += T;
        // An engine without a specific impulse burns nothing (as in flight).
        if (v.engn_ISP[s] > 0.0f && g > 0.0f) m.burn_rate += T / (v.engn_ISP[s] * g);
        // Thrust-weighted sums; dividing by the total thrust gives where the push acts. Example: 2
        // MN at x = 3 and 1 MN at x = 0 act at x = 2, a miss of 2 m.
        tx += (double)T * v.engn_xyz[s][0];
        ty += (double)T * v.engn_xyz[s][1];
    }
    // Main engines of zero total thrust would divide by zero here, so the miss then stays 0.
    if (m.main_thrust > 0.0f)
        m.thrust_line_miss = (float)std::hypot(tx / m.main_thrust, ty / m.main_thrust);

    // Example: 10000 kg of fuel at 20 kg/s lasts 500 s.
    m.burn_seconds = m.burn_rate > 0.0f ? m.fuel_max / m.burn_rate : 0.0f;
    if (g > 0.0f) {
        // Each mass is checked first, so a zero mass gives 0 g instead of a division by zero.
        m.accel_full_g = m.total_max > 0.0f ? m.main_thrust / m.total_max / g : 0.0f;
        m.accel_empty_g = dry > 0.0f ? m.main_thrust / dry / g : 0.0f;
    }
    // The rocket equation with the thrust-weighted specific impulse of all
    // main engines burning together.
    if (m.burn_rate > 0.0f && dry > 0.0f && m.total_max > dry) {
        // Total thrust over total flow is the combined exhaust speed; one engine of 455 s at g =
        // 9.8 gives about 4459 m/s, and a full-to-dry ratio of e then gives about 4459 m/s of
        // delta-v.
        const double exhaust_v = m.main_thrust / m.burn_rate;
        m.delta_v = (float)(exhaust_v * std::log((double)m.total_max / dry));
    }
    return m;
}

bool thrust_line_warns(const veh_struct& v, const mass_figures& m)
{
    if (!m.has_main_engines || !(m.main_thrust > 0.0f)) return false;
    // size_z is the semi-length, so with size_z = 50 m a miss above 1 m warns.
    const float length = 2.0f * v.size_z;
    return m.thrust_line_miss > 0.01f * length;
}

int design_warnings(const veh_struct& v, const mass_figures& m, int tab, design_warning* out, int max)
{
    int n = 0;
    // Warnings past max are dropped, so out needs room for max entries only.
    auto add = [&](int kind, float figure) {
        if (n < max) out[n++] = design_warning{kind, figure};
    };
    if ((tab == TAB_ENGINES || tab == TAB_MASS) && thrust_line_warns(v, m))
        add(WARN_THRUST_LINE, m.thrust_line_miss);
    if (tab == TAB_WEAPONS) {
        bool tubes = false;
        for (int w = 0; w < MAX_WEAPONS; w++) {
            // The figure is the slot number the player sees: slot 0 reports laser 1.
            if (v.wpn_type[w] == WPN_LASER && !(v.laser_range[w] > 0.0f)) add(WARN_LASER_NO_RANGE, (float)(w + 1));
            tubes |= v.wpn_type[w] == WPN_TORP;
        }
        // One warning for all tubes, only when some weapon is a tube and the ship-wide count is 0
        // or less.
        if (tubes && v.torp_num <= 0) add(WARN_NO_TORPEDOES, 0.0f);
    }
    return n;
}

int burn_unit(float seconds, float* shown)
{
    static const float step[5] = {60.0f, 60.0f, 24.0f, 30.0f, 12.0f};
    float x = seconds;
    int unit = 0;
    // A value equal to a step stays in the smaller unit. Example: 7200 s becomes 120 min, then 2
    // h, and 2 is not above 24, so unit 2 with *shown = 2.
    while (unit < 5 && x > step[unit]) {
        x /= step[unit];
        unit++;
    }
    *shown = x;
    return unit;
}

// --- parts --------------------------------------------------------------------

int first_part_of_type(const veh_struct& v, int type)
{
    for (int p = 0; p < MAX_PARTS; p++)
        if (v.prt_type[p] == type) return p;
    // Callers compare this slot's type with the one wanted before using it.
    return MAX_PARTS - 1;
}

int first_free_part(const veh_struct& v)
{
    for (int p = 0; p < MAX_PARTS; p++)
        if (v.prt_type[p] == PRT_NONE) return p;
    return -1;
}

// p is not range-checked; add_part passes only an index from first_free_part.
void init_part(veh_struct& v, int p, int type)
{
    v.prt_type[p] = type;
    for (int k = 0; k < 3; k++) {
        v.prt_xyz[p][k] = 0.0f;
        v.prt_dxyz[p][k] = 1.0f;
    }
    v.prt_the[p] = v.prt_psi[p] = v.prt_phi[p] = 0.0f;
    v.prt_len[p] = 1.0f;
    v.prt_sep[p] = 4.0f;
    v.prt_rad[p] = 1.0f;
    v.prt_lr[p] = 0.8f;
    v.prt_tr[p] = 0.8f;
    v.prt_tunnel[p] = v.prt_dock[p] = v.prt_endcap[p] = v.prt_clear[p] = 0;
    std::memset(v.prt_descrip[p], 0, PART_DESCRIP_LEN);
}

void part_neighbours(const veh_struct& v, int p, int before[2], int after[2])
{
    // Every output is -1 first, so an invalid p or a part with fewer neighbours leaves -1 in the
    // unused places.
    before[0] = before[1] = after[0] = after[1] = -1;
    if (p < 0 || p >= MAX_PARTS) return;
    const int type = v.prt_type[p];
    int n = 0;
    // Example: parts of the type at 2, 5, 9, 12 and 20 with p = 12 give before {9, 5} and after
    // {20, -1}.
    for (int q = p - 1; q >= 0 && n < 2; q--)
        if (v.prt_type[q] == type) before[n++] = q;
    n = 0;
    for (int q = p + 1; q < MAX_PARTS && n < 2; q++)
        if (v.prt_type[q] == type) after[n++] = q;
}

bool add_part(veh_struct& v, int type, int* current)
{
    const int p = first_free_part(v);
    if (p < 0) return false;
    init_part(v, p, type);
    *current = p;
    return true;
}

void delete_part(veh_struct& v, int type, int current)
{
    if (current < 0 || current >= MAX_PARTS) return;
    // A current index left from another type is not deleted, so the button removes only the part
    // whose fields are shown.
    if (v.prt_type[current] != type) return;
    // Only the type is cleared; the other fields stay until init_part overwrites them when the
    // slot is handed out again.
    v.prt_type[current] = PRT_NONE;
}

}  // namespace spa
