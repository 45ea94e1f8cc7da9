// weapons.cpp -- lasers, torpedoes, damage, destruction and explosions
#include "sim/trajectory.h"

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_mnw.h"
#include "region/region_gen.h"
#include "sim/fight.h"
#include "sim/rules.h"

#include <algorithm>
#include <cmath>

// Index of the next record in blo, which is used as a ring: start_explosion puts an out-of-range
// value back to 0 and then advances it modulo MAX_BLASTS, so once the table is full the oldest
// record is overwritten first.
int blast_index = 0;

namespace {

// Length the torpedo's steering acceleration is scaled to on each step of weapons_torpedoes.
constexpr float TORP_ACCEL = 200.0f;
// Seconds a torpedo flies. fire_torp sets torp_dur to this. Proximity and blast checks wait until
// torp_dur has dropped below it, which happens from the torpedo's second step on.
constexpr float TORP_LIFE = 5.0f;

// The player's fire key as last seen by a torpedo tube; a torpedo leaves
// once per press, not once per frame.
int g_fire_seen_down = 0;

// Guards every index into the per-weapon arrays (wpn_type, laser_is_firing and the rest).
bool slot_ok(int e) { return e >= 0 && e < MAX_WEAPONS; }

// Slots past the ship count hold no ship of this engagement, only stale
// records at the origin; weapons must not find them.
int ships_in_engagement() { return intlim(set.num_ships, 0, MAX_SHIPS); }

// Turns a NaN or infinite value into 0, so one bad damage amount or rate cannot turn integrity or
// a target rate into NaN for good.
float finite_or_zero(float x) { return std::isfinite(x) ? x : 0.0f; }

// An enemy's hits on the player weigh what the engagement's level says.
void damage_ship(int shooter, int ss, float amount)
{
    // Only an enemy's hit on ship 0 is scaled by the level's damage factor. Example: amount 10
    // with a factor of 0.5 takes 5. Hits on enemies, and ship 0's hits on itself, count in full.
    // Integrity below 0 is what weapons_destruction acts on.
    float k = 1.0f;
    if (ss == 0 && shooter != 0) k = RULES_now().damage;
    flt[ss].integrity -= finite_or_zero(amount) * k;
}

// Ends torpedo t of ship s with a blast of radius blast_rad[BLAST_TORP]. It marks the torpedo
// spent first, so the burn-out report in weapons_torpedoes does not also fire for it. `caught`
// records whether the torpedo's own latched target was inside the blast.
void detonate(int s, int t)
{
    flt_struct& f = flt[s];
    f.torp_mode[t] = TORP_SPENT;
    const float* p = f.torp_xyz[t];
    const float* v = f.torp_vxyz[t];
    start_explosion(BLAST_TORP, p[0], p[1], p[2], v[0], v[1], v[2]);
    const float R = blast_rad[BLAST_TORP];
    const float R2 = R * R;
    bool caught = false;
    // Objects count by the distance from their centre, not their box, and are removed outright,
    // with no fragments as the laser makes.
    for (int g = 0; g < reg.num_objs && g < MAX_OBJS; g++) {
        if (obj[g].type != OBJ_ASTEROID && obj[g].type != OBJ_TARGET) continue;
        const float d = pythag(obj[g].xyz[0] - p[0], obj[g].xyz[1] - p[1], obj[g].xyz[2] - p[2]);
        if (d < R) {
            obj[g].type = OBJ_EMPTY;
            if (g == f.torp_targ_index[t] && f.torp_targ_type[t] == 0) caught = true;
        }
    }
    // The loop does not skip s, so a torpedo that blows up close to its own ship damages it too.
    // Ships already breaking up (is_tweaked) are passed over.
    for (int ss = 0; ss < ships_in_engagement(); ss++) {
        flt_struct& o = flt[ss];
        if (o.is_tweaked) continue;
        const float dx = o.x - p[0], dy = o.y - p[1], dz = o.z - p[2];
        const float d2 = dx * dx + dy * dy + dz * dz;
        if (d2 < R2) {
            // Damage falls off with squared distance: 25 at the centre, and at half the radius 25
            // * (1 - 0.25) = 18.75.
            damage_ship(s, ss, 25.0f * (1.0f - d2 / R2));
            fight_note_blast_on(s, ss);
            if (ss == f.torp_targ_index[t] && f.torp_targ_type[t] == 1) caught = true;
            start_explosion(BLAST_SHIP_HIT, o.x, o.y, o.z, o.vx, o.vy, o.vz);
        }
    }
    // torp_targ_dxyz holds the offset from the last steering step, measured before that step moved
    // the torpedo.
    fight_note_torp_end(s, caught, pythag(f.torp_targ_dxyz[t][0], f.torp_targ_dxyz[t][1], f.torp_targ_dxyz[t][2]));
}

} // namespace

// With the edge cleared, a fire key that is already held on the next weapons_player_fire counts as
// a fresh press.
void weapons_reset_fire_edge() { g_fire_seen_down = 0; }

void weapons_select(int s, int e)
{
    // A ship or slot out of range, or an empty slot, leaves the selection as it was.
    if (s < 0 || s >= MAX_SHIPS || !slot_ok(e) || veh[s].wpn_type[e] == WPN_NONE) return;
    flt[s].weapon_sel = e;
}

// A new engagement begins on the lasers: a press of space at close range
// must not launch a torpedo into its own blast.
void weapons_select_first_laser(int s)
{
    if (s < 0 || s >= MAX_SHIPS) return;
    // A ship with no laser keeps slot 0, whatever that slot holds.
    flt[s].weapon_sel = 0;
    for (int e = 0; e < MAX_WEAPONS; e++)
        if (veh[s].wpn_type[e] == WPN_LASER) {
            flt[s].weapon_sel = e;
            return;
        }
}

int weapons_fire_edge() { return g_fire_seen_down; }

// Stores only 0 or 1, whatever nonzero value a snapshot passes in.
void weapons_set_fire_edge(int down) { g_fire_seen_down = down ? 1 : 0; }

// Turns the mount's elevation wpn_the and azimuth wpn_psi into a body-axis vector of length len,
// with -z forward. Example: both angles 0 give (0, 0, -len), psi 90 gives (len, 0, 0) and the 90
// gives (0, len, 0).
void get_weapons_specs(int s, int e, float* dx, float* dy, float* dz, float len)
{
    const float th = veh[s].wpn_the[e] * D2R, ps = veh[s].wpn_psi[e] * D2R;
    *dx = len * std::cos(th) * std::sin(ps);
    *dy = len * std::sin(th);
    *dz = -len * std::cos(th) * std::cos(ps);
}

float get_laser_range(int s, int e) { return veh[s].laser_range[e]; }

// Speed is sqrt(2 * 10000 * torp_accel_len). Example: 0.5 gives 100. A negative length is clamped
// to speed 0.
float get_torp_fire_v(int s, int e) { return std::sqrt(std::max(2.0f * 10000.0f * veh[s].torp_accel_len[e], 0.0f)); }

// Example: a fire speed of 100 with vxyz_spa[2] = -50 gives 150 * 5 + 2500 = 3250.
float get_torp_range(int s, int e) { return (get_torp_fire_v(s, e) - flt[s].vxyz_spa[2]) * 5.0f + 2500.0f; }

float get_laser_damage(int s, int e, float range)
{
    const float lr = veh[s].laser_range[e];
    // Linear falloff clamped to 0..1, and 0 for a laser with no positive range. Example: range
    // 1000 at distance 250 gives 1000 * 0.001 * 0.75 = 0.75.
    const float f = lr > 0.0f ? fltlim(1.0f - range / lr, 0.0f, 1.0f) : 0.0f;
    return lr * 0.001f * f;
}

// targ_type 0 reads an object and 1 reads a ship. Any other type, or an index out of range, leaves
// the target at the origin with zero velocity, so dxyz is just the negated position.
void get_targ_dvxyz(int targ_type, int targ_index, float* dxyz, float* dvxyz, float* dist, float x, float y, float z,
                    float* vxyz)
{
    float tx = 0, ty = 0, tz = 0, tvx = 0, tvy = 0, tvz = 0;
    if (targ_type == 0 && targ_index >= 0 && targ_index < MAX_OBJS) {
        const obj_struct& o = obj[targ_index];
        tx = o.xyz[0], ty = o.xyz[1], tz = o.xyz[2];
        tvx = o.vxyz[0], tvy = o.vxyz[1], tvz = o.vxyz[2];
    } else if (targ_type == 1 && targ_index >= 0 && targ_index < MAX_SHIPS) {
        const flt_struct& o = flt[targ_index];
        tx = o.x, ty = o.y, tz = o.z;
        tvx = o.vx, tvy = o.vy, tvz = o.vz;
    }
    dxyz[0] = tx - x;
    dxyz[1] = ty - y;
    dxyz[2] = tz - z;
    dvxyz[0] = tvx - vxyz[0];
    dvxyz[1] = tvy - vxyz[1];
    dvxyz[2] = tvz - vxyz[2];
    *dist = pythag(dxyz[0], dxyz[1], dxyz[2]);
}

void start_explosion(int type, float x, float y, float z, float vx, float vy, float vz)
{
    if (blast_index < 0 || blast_index >= MAX_BLASTS) blast_index = 0;
    blo_struct& b = blo[blast_index];
    b.type = type;
    b.age = 0.0f;
    b.xyz[0] = x, b.xyz[1] = y, b.xyz[2] = z;
    b.vxyz[0] = vx, b.vxyz[1] = vy, b.vxyz[2] = vz;
    blast_index = (blast_index + 1) % MAX_BLASTS;
}

// torp_num is both the count left and the slot to use. It is decremented first, so with 3 left the
// launch takes slot 2. The clamp keeps that slot inside the arrays. The target is latched from the
// ship's current target and does not follow later changes.
void fire_torp(int s, int e)
{
    flt_struct& f = flt[s];
    if (f.torp_num < 1 || f.is_tweaked || !slot_ok(e)) return;
    if (f.torp_num > MAX_TORPS) f.torp_num = MAX_TORPS;
    f.torp_num -= 1;
    const int t = f.torp_num;
    f.torp_mode[t] = TORP_RUNNING;
    f.torp_targ_type[t] = f.targ_type;
    f.torp_targ_index[t] = f.targ_index;
    f.torp_dur[t] = TORP_LIFE;

    const veh_struct& v = veh[s];
    veh_point_to_wrl(s, v.wpn_xyz[e][0], v.wpn_xyz[e][1], v.wpn_xyz[e][2], f.torp_xyz[t]);
    float wx, wy, wz;
    float bx, by, bz;
    get_weapons_specs(s, e, &bx, &by, &bz, get_torp_fire_v(s, e));
    veh_to_wrl(bx, by, bz, &wx, &wy, &wz, s);
    // Muzzle velocity, turned into world axes, plus the ship's own velocity.
    f.torp_vxyz[t][0] = wx + f.vx;
    f.torp_vxyz[t][1] = wy + f.vy;
    f.torp_vxyz[t][2] = wz + f.vz;
    // These draws advance the simulation's random stream, so each launch shifts every later draw.
    f.torp_P[t] = flt_rand(-720.0f, 720.0f);
    f.torp_phi[t] = flt_rand(0.0f, 360.0f);
    fight_note_torp_fired(s);
}

// Works in three stages. First a quick rejection in world axes against a cube of half-size
// targ_size. Then both ends are turned into the box's frame: psi, then the, then phi. Last, slab
// clipping intersects the parameter intervals that lie inside +-targ_dxyz on each axis.
bool segment_cuts_box(const float* a, const float* b, const float* targ_xyz, const float* targ_dxyz, float sin_psi,
                      float cos_psi, float sin_the, float cos_the, float sin_phi, float cos_phi, float targ_size,
                      float* t_in_out)
{
    float p0[3], p1[3];
    for (int i = 0; i < 3; i++) {
        p0[i] = a[i] - targ_xyz[i];
        p1[i] = b[i] - targ_xyz[i];
    }
    for (int i = 0; i < 3; i++) {
        // This only rejects when both ends lie past the same face of the cube. A targ_size smaller
        // than the box's rotated reach would therefore throw away real cuts.
        if (p0[i] < -targ_size && p1[i] < -targ_size) return false;
        if (p0[i] > targ_size && p1[i] > targ_size) return false;
    }
    float* pts[2] = {p0, p1};
    for (float* p : pts) {
        const float x1 = p[0] * cos_psi - p[2] * sin_psi;
        const float z1 = p[2] * cos_psi + p[0] * sin_psi;
        const float y2 = p[1] * cos_the - z1 * sin_the;
        const float z2 = z1 * cos_the + p[1] * sin_the;
        const float x3 = x1 * cos_phi + y2 * sin_phi;
        const float y3 = y2 * cos_phi - x1 * sin_phi;
        p[0] = x3, p[1] = y3, p[2] = z2;
    }
    float t_in = -1e30f, t_out = 1e30f;
    for (int i = 0; i < 3; i++) {
        const float h = targ_dxyz[i];
        float lo, hi;
        if (p0[i] == p1[i]) {
            // A beam that does not move along this axis is inside the slab
            // for its whole length or not at all.
            if (p0[i] < -h || p0[i] > h) return false;
            lo = 0.0f;
            hi = 1.0f;
        } else {
            const float d = p1[i] - p0[i];
            // Example: x going from -10 to 10 with h = 5 gives lo = 5 / 20 = 0.25 and hi = 15 / 20
            // = 0.75.
            lo = (-h - p0[i]) / d;
            hi = (h - p0[i]) / d;
            if (lo > hi) std::swap(lo, hi);
        }
        t_in = std::max(t_in, lo);
        t_out = std::min(t_out, hi);
    }
    // A cut needs a non-empty interval that overlaps the segment's 0..1.
    if (!(t_in < t_out && t_out > 0.0f && t_in < 1.0f)) return false;
    if (t_in_out) *t_in_out = t_in;
    return true;
}

// On a cut, the beam's far end is pulled back to where it enters the box. Targets tested later in
// the same tick see the shorter beam, and the beam is drawn ending at the hit.
int hit_targ(int s, int e, float* targ_xyz, float* targ_dxyz, float sin_psi, float cos_psi, float sin_the,
             float cos_the, float sin_phi, float cos_phi, float targ_size)
{
    flt_struct& f = flt[s];
    float t_in = 0.0f;
    if (!segment_cuts_box(f.laser_xyz_0[e], f.laser_xyz_1[e], targ_xyz, targ_dxyz, sin_psi, cos_psi, sin_the, cos_the,
                          sin_phi, cos_phi, targ_size, &t_in))
        return 0;
    for (int i = 0; i < 3; i++)
        f.laser_xyz_1[e][i] = f.laser_xyz_0[e][i] + (f.laser_xyz_1[e][i] - f.laser_xyz_0[e][i]) * t_in;
    return 1;
}

// The longest laser range and torpedo range among the slots, or 0 for a type the ship does not
// carry.
void weapons_best_ranges(int s)
{
    const veh_struct& v = veh[s];
    flt_struct& f = flt[s];
    f.best_lase_range = 0.0f;
    f.best_torp_range = 0.0f;
    for (int e = 0; e < MAX_WEAPONS; e++) {
        if (v.wpn_type[e] == WPN_LASER) f.best_lase_range = std::max(f.best_lase_range, get_laser_range(s, e));
        if (v.wpn_type[e] == WPN_TORP) f.best_torp_range = std::max(f.best_torp_range, get_torp_range(s, e));
    }
}

void weapons_player_fire(int s)
{
    flt_struct& f = flt[s];
    const int e = f.weapon_sel;
    if (!slot_ok(e)) return;
    const int type = veh[s].wpn_type[e];
    // Only the selected weapon fires; a laser left behind by a change of
    // selection stops.
    for (int k = 0; k < MAX_WEAPONS; k++)
        if (k != e) f.laser_is_firing[k] = 0;
    // A laser fires on every frame the key is held. A torpedo fires only on the frame the key goes
    // down, and g_fire_seen_down is updated only while a torpedo slot is selected.
    if (type == WPN_LASER) {
        f.laser_is_firing[e] = mnw.fire_key_is_down ? 1 : 0;
    } else if (type == WPN_TORP) {
        const int down = mnw.fire_key_is_down ? 1 : 0;
        if (down && !g_fire_seen_down) fire_torp(s, e);
        g_fire_seen_down = down;
    }
}

void weapons_target_geometry(int s)
{
    flt_struct& f = flt[s];
    float own_v[3] = {f.vx, f.vy, f.vz};
    get_targ_dvxyz(f.targ_type, f.targ_index, f.targ_dxyz, f.targ_dvxyz, &f.targ_dist, f.x, f.y, f.z, own_v);
    float tx, ty, tz;
    // The negated offset is turned into body axes. A target dead ahead on -z gives tz > 0, so both
    // forward angles are 0; the reverse angles are 0 for a target dead astern.
    wrl_to_veh(-f.targ_dxyz[0], -f.targ_dxyz[1], -f.targ_dxyz[2], &tx, &ty, &tz, s);
    const float old_alph = f.targ_fwd_alph, old_beta = f.targ_fwd_beta;
    f.targ_fwd_alph = std::atan2(ty, tz) * R2D;
    f.targ_fwd_beta = std::atan2(tx, tz) * R2D;
    f.targ_rev_alph = std::atan2(-ty, -tz) * R2D;
    f.targ_rev_beta = std::atan2(-tx, -tz) * R2D;
    // The rates are the change since the previous call over the frame period, and 0 when that
    // period is not a positive finite number.
    const float dt = mnw.prd_FM;
    if (dt > 0.0f && std::isfinite(dt)) {
        f.targ_fwd_alph_rate = finite_or_zero((f.targ_fwd_alph - old_alph) / dt);
        f.targ_fwd_beta_rate = finite_or_zero((f.targ_fwd_beta - old_beta) / dt);
    } else {
        f.targ_fwd_alph_rate = f.targ_fwd_beta_rate = 0.0f;
    }
}

void weapons_destruction(int s)
{
    flt_struct& f = flt[s];
    // The first negative integrity marks the ship, stamps the time and starts the fatal blast.
    // Once blast_dur of that blast has passed on mnw.totl_time, the ship leaves play with a
    // breakup blast.
    if (!f.is_tweaked && f.integrity < 0.0f) {
        f.is_tweaked = 1;
        f.tweak_time = mnw.totl_time;
        fight_note_fatal_hit(s);
        start_explosion(BLAST_SHIP_FATAL, f.x, f.y, f.z, f.vx, f.vy, f.vz);
    }
    if (f.is_tweaked && f.tweak_time + blast_dur[BLAST_SHIP_FATAL] < mnw.totl_time) {
        f.in_play = 0;
        start_explosion(BLAST_SHIP_BREAKUP, f.x, f.y, f.z, f.vx, f.vy, f.vz);
    }
}

void weapons_lasers(int s)
{
    flt_struct& f = flt[s];
    const veh_struct& v = veh[s];
    for (int e = 0; e < MAX_WEAPONS; e++) {
        if (v.wpn_type[e] != WPN_LASER || !f.laser_is_firing[e]) continue;
        // Beam ends are worked out on every frame so the beam can be drawn. Hits and damage are
        // applied only on frames with mnw.puff10 set.
        veh_point_to_wrl(s, v.wpn_xyz[e][0], v.wpn_xyz[e][1], v.wpn_xyz[e][2], f.laser_xyz_0[e]);
        float bx, by, bz;
        get_weapons_specs(s, e, &bx, &by, &bz, v.laser_range[e]);
        veh_point_to_wrl(s, v.wpn_xyz[e][0] + bx, v.wpn_xyz[e][1] + by, v.wpn_xyz[e][2] + bz, f.laser_xyz_1[e]);

        if (!mnw.puff10) continue;

        // Objects first, in slot order, each against the beam as shortened by
        // the hits before it; then the other ships.
        const int n = std::min(reg.num_objs, MAX_OBJS);
        for (int g = 0; g < n; g++) {
            obj_struct& o = obj[g];
            if (o.type != OBJ_ASTEROID && o.type != OBJ_TARGET) continue;
            if (!hit_targ(s, e, o.xyz, o.dxyz, o.sin_psi, o.cos_psi, o.sin_the, o.cos_the, o.sin_phi, o.cos_phi,
                          o.radius))
                continue;
            // These are copied before the slot is emptied, because a fragment may be written into
            // this very slot.
            const int was_type = o.type;
            const float px = o.xyz[0], py = o.xyz[1], pz = o.xyz[2];
            const float pvx = o.vxyz[0], pvy = o.vxyz[1], pvz = o.vxyz[2];
            const float prad = o.radius;
            if (was_type == OBJ_ASTEROID)
                start_explosion(BLAST_ASTEROID, f.laser_xyz_1[e][0], f.laser_xyz_1[e][1], f.laser_xyz_1[e][2], pvx,
                                pvy, pvz);
            // The parent goes before its fragments are built: a fragment that
            // reuses slot 0 of a full table must not be wiped with it.
            o.type = OBJ_EMPTY;
            // An asteroid of radius over 50 splits into four fragments at its centre. Each gets up
            // to +-100 added per velocity axis and a radius of 25 to 50% of the parent's: radius
            // 80 gives 20..40. A target is removed without a blast.
            if (was_type == OBJ_ASTEROID && prad > 50.0f) {
                for (int k = 0; k < 4; k++) {
                    const float fvx = pvx + flt_rand(-100.0f, 100.0f);
                    const float fvy = pvy + flt_rand(-100.0f, 100.0f);
                    const float fvz = pvz + flt_rand(-100.0f, 100.0f);
                    const float fr = prad * flt_rand(0.25f, 0.5f);
                    build_asteroid(BUILD_ASTEROID, px, py, pz, fvx, fvy, fvz, fr);
                }
            }
        }
        bool cut_ship = false;
        for (int ss = 0; ss < ships_in_engagement(); ss++) {
            if (ss == s) continue;
            flt_struct& o = flt[ss];
            float pos[3] = {o.x, o.y, o.z};
            // A ship is tested as a box of its half-sizes, with size_tot as the bound for the
            // quick rejection.
            float half[3] = {veh[ss].size_x, veh[ss].size_y, veh[ss].size_z};
            if (!hit_targ(s, e, pos, half, o.sin_psi, o.cos_psi, o.sin_the, o.cos_the, o.sin_phi, o.cos_phi,
                          veh[ss].size_tot))
                continue;
            const float d = pythag(o.x - f.x, o.y - f.y, o.z - f.z);
            // Damage uses the distance between ship centres, not to the hit point. Example: range
            // 1000 at 250 gives 0.1 * 0.75 = 0.075 per tick.
            damage_ship(s, ss, 0.1f * get_laser_damage(s, e, d));
            cut_ship = true;
            fight_note_laser_hit(s, ss, f.laser_xyz_1[e]);
            start_explosion(BLAST_SHIP_HIT, f.laser_xyz_1[e][0], f.laser_xyz_1[e][1], f.laser_xyz_1[e][2], o.vx, o.vy,
                            o.vz);
        }
        // Reported once per firing laser per tick, whether or not any ship was cut.
        fight_note_laser_tick(s, cut_ship);
    }
}

void weapons_torpedoes(int s)
{
    flt_struct& f = flt[s];
    float dt = mnw.prd_FM;
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    for (int t = 0; t < MAX_TORPS; t++) {
        if (f.torp_mode[t] != TORP_RUNNING && f.torp_mode[t] != TORP_CLOSING) continue;
        float* p = f.torp_xyz[t];
        float* v = f.torp_vxyz[t];
        float* d = f.torp_targ_dxyz[t];
        float* dv = f.torp_targ_dvxyz[t];
        get_targ_dvxyz(f.torp_targ_type[t], f.torp_targ_index[t], d, dv, &f.torp_targ_dist[t], p[0], p[1], p[2], v);

        // Magnitudes are floored at 1, so vectors shorter than 1 are not scaled up to unit length
        // when they are divided.
        const float vmag = std::max(pythag(dv[0], dv[1], dv[2]), 1.0f);
        const float dmag = std::max(pythag(d[0], d[1], d[2]), 1.0f);
        // Predicted distance after dt if the relative velocity held. It is compared with the
        // present distance to see whether the torpedo is still closing.
        const float next = pythag(d[0] + dv[0] * dt, d[1] + dv[1] * dt, d[2] + dv[2] * dt);

        float w[3], a[3];
        // Steering leans towards the target and along the relative velocity, normalised and then
        // scaled to TORP_ACCEL. Velocity is updated before position.
        for (int i = 0; i < 3; i++) w[i] = d[i] / dmag + dv[i] / vmag;
        const float wmag = std::max(pythag(w[0], w[1], w[2]), 1.0f);
        for (int i = 0; i < 3; i++) a[i] = w[i] / wmag + d[i] / dmag;
        const float amag = pythag(a[0], a[1], a[2]);
        // Sitting exactly on the target with no relative motion: no steering.
        const float k = amag > 0.0f ? TORP_ACCEL / amag : 0.0f;
        for (int i = 0; i < 3; i++) {
            v[i] += a[i] * k * dt;
            p[i] += v[i] * dt;
        }
        f.torp_phi[t] = fltwrap(f.torp_phi[t] + f.torp_P[t] * dt, 0.0f, 360.0f);

        if (f.torp_dur[t] < TORP_LIFE) {
            // The torpedo switches to closing once the distance is shrinking. It blows up when,
            // while closing, the distance starts to grow again (closest approach has passed), or
            // when it is inside an asteroid's cube of half-size radius.
            if (f.torp_mode[t] == TORP_RUNNING && next < dmag) f.torp_mode[t] = TORP_CLOSING;
            bool boom = false;
            const int n = std::min(reg.num_objs, MAX_OBJS);
            for (int g = 0; g < n && !boom; g++) {
                const obj_struct& o = obj[g];
                if (o.type != OBJ_ASTEROID) continue;
                const float r = o.radius;
                if (std::fabs(p[0] - o.xyz[0]) < r && std::fabs(p[1] - o.xyz[1]) < r && std::fabs(p[2] - o.xyz[2]) < r)
                    boom = true;
            }
            if (f.torp_mode[t] == TORP_CLOSING && dmag < next) boom = true;
            if (boom) detonate(s, t);
        }

        // Records the distance from before this step's move.
        f.torp_dist[t] = dmag;
        f.torp_dur[t] -= dt;
        // The mode test keeps a torpedo that has just blown up from also being reported as a
        // burn-out.
        if (f.torp_dur[t] < 0.0f && f.torp_mode[t] != TORP_SPENT) {
            // Burnt out without a blast: a miss by however far it was.
            f.torp_mode[t] = TORP_SPENT;
            fight_note_torp_end(s, false, dmag);
        }
    }
}
