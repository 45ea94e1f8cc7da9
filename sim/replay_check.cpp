// replay_check.cpp -- the values a replay file may bring into the world records, record by record
#include "sim/replay_check.h"
#include "sim/rules.h"

#include "sim/trajectory.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// Every refusal message is written into this one buffer and returned as a pointer to it, so a
// message holds only until the next refusal is written; text longer than 159 characters is cut by
// snprintf.
char g_why[160];

// "<what> <fmt with the value>"
const char* say(const char* fmt, const char* what, long value)
{
    // fmt takes the name through %s and then the value through %ld; callers pass int fields, which
    // are widened to long here so they match %ld.
    std::snprintf(g_why, sizeof g_why, fmt, what, value);
    return g_why;
}

const char* say(const char* what, const char* fault)
{
    std::snprintf(g_why, sizeof g_why, "%s %s", what, fault);
    return g_why;
}

// Compares in 256-byte blocks against a static block of zeros, then compares the remainder. For n
// = 600 that is two full blocks and then 88 bytes; n = 0 compares nothing and returns true.
bool all_zero(const void* p, size_t n)
{
    static const uint8_t zero[256] = {};
    const uint8_t* b = static_cast<const uint8_t*>(p);
    for (; n >= sizeof zero; n -= sizeof zero, b += sizeof zero)
        if (std::memcmp(b, zero, sizeof zero) != 0) return false;
    return std::memcmp(b, zero, n) == 0;
}

// Infinities and NaNs: no step makes one from good values, and one taken
// in would spread to every position it touches and end as an index.
bool word_finite(const uint8_t* p)
{
    // Copying the bytes into an integer reads them without assuming any alignment, and the copy
    // keeps the float's own byte order.
    uint32_t w;
    std::memcpy(&w, p, 4);
    // An IEEE single is an infinity or a NaN exactly when all eight exponent bits are set, and the
    // mask selects those bits. For example, 1.0f is 0x3F800000, so its exponent bits are not all
    // set and it passes.
    return (w & 0x7F800000u) != 0x7F800000u;
}

// A record's integer fields, as byte ranges; every other 4-byte word of it
// is a float. Ranges in order.
struct byte_range {
    size_t at, n;
};

// FIELD covers one member. FIELDS covers everything from the start of first to the end of last,
// including any padding and members that lie between them.
#define FIELD(rec, f) byte_range{offsetof(rec, f), sizeof(static_cast<rec*>(nullptr)->f)}
#define FIELDS(rec, first, last) \
    byte_range{offsetof(rec, first), offsetof(rec, last) + sizeof(static_cast<rec*>(nullptr)->last) - offsetof(rec, first)}

// Checks the words from byte 0 up to the start of each integer range, skips that range, and after
// the last range checks up to size. Ranges must come in ascending order, because `at` only moves
// forward. With ints {8,4} and size 16, the words at 0, 4 and 12 are checked. Trailing bytes that
// do not fill a whole word are not checked.
const char* floats_finite(const void* rec, size_t size, std::initializer_list<byte_range> ints, const char* what)
{
    const uint8_t* b = static_cast<const uint8_t*>(rec);
    size_t at = 0;
    // True at the first word before `end` that is no number.
    auto bad_before = [&](size_t end) {
        for (; at + 4 <= end; at += 4)
            if (!word_finite(b + at)) return true;
        return false;
    };
    bool bad = false;
    for (const byte_range& r : ints) {
        // Assigning inside the test keeps the result, so the loop stops with `at` still on the bad
        // word.
        if ((bad = bad_before(r.at))) break;
        at = r.at + r.n;
    }
    // When the loop has found a bad word, the final scan is skipped by short-circuit evaluation,
    // so the message reports that word's offset rather than one further on.
    if (!bad && !bad_before(size)) return nullptr;
    std::snprintf(g_why, sizeof g_why, "%s holds a value that is no number (at byte %zu)", what, at);
    return g_why;
}

// Inclusive at both ends: within(3, 0, 3) is true.
bool within(long x, long lo, long hi) { return x >= lo && x <= hi; }

} // namespace

const char* REPLAY_check_index(int32_t i, int32_t lo, int32_t hi, const char* what)
{
    // A value that is in range gives null; any caller treats null as accepted.
    return within(i, lo, hi) ? nullptr : say("%s is %ld, out of range", what, i);
}

const char* REPLAY_check_number(float x, const char* what)
{
    // The float is viewed as raw bytes so that it goes through the same exponent test as the words
    // of a record.
    uint8_t b[4];
    std::memcpy(b, &x, 4);
    return word_finite(b) ? nullptr : say(what, "is no number");
}

const char* REPLAY_check_floats(const float* x, size_t n, const char* what)
{
    for (size_t i = 0; i < n; i++)
        if (!word_finite(reinterpret_cast<const uint8_t*>(x + i))) return say(what, "holds a value that is no number");
    return nullptr;
}

const char* REPLAY_check_design(const veh_struct& v)
{
    // An all-zero design counts as an empty slot and is accepted before any other check runs.
    if (all_zero(&v, sizeof v)) return nullptr;
    if (const char* bad = ship_design_problem(v)) {
        std::snprintf(g_why, sizeof g_why, "a design is unusable: %s", bad);
        // The reason ends the refusal's sentence, which has its own stop.
        const size_t n = std::strlen(g_why);
        // A reason that ends in '.' loses just that last character, so the caller's sentence does
        // not end with two stops.
        if (n > 0 && g_why[n - 1] == '.') g_why[n - 1] = 0;
        return g_why;
    }
    for (int p = 0; p < MAX_PARTS; p++) {
        if (!within(v.prt_type[p], PRT_NONE, PRT_HABITAT_RING)) return say("%s has a part of type %ld", "a design", v.prt_type[p]);
        if (!within(v.prt_spokes[p], 0, MAX_SPOKES)) return say("%s has a ring of %ld spokes", "a design", v.prt_spokes[p]);
        // A part name must have its terminating zero within PART_DESCRIP_LEN bytes, or any later
        // read of it as a string would run past the field.
        if (!std::memchr(v.prt_descrip[p], 0, PART_DESCRIP_LEN)) return say("a design", "has a part name without an end");
    }
    for (int w = 0; w < MAX_WEAPONS; w++)
        if (!within(v.wpn_type[w], WPN_NONE, WPN_TORP)) return say("%s has a weapon of type %ld", "a design", v.wpn_type[w]);
    if (!within(v.torp_num, 0, MAX_TORPS)) return say("%s carries %ld torpedoes", "a design", v.torp_num);
    return floats_finite(&v, sizeof v,
                         {FIELD(veh_struct, is_APL), FIELD(veh_struct, engn_type), FIELD(veh_struct, engn_dir),
                          FIELD(veh_struct, fuel_type), FIELD(veh_struct, prt_type),
                          FIELDS(veh_struct, prt_texture, prt_descrip), FIELD(veh_struct, wpn_type),
                          FIELD(veh_struct, torp_num)},
                         "a design");
}

const char* REPLAY_check_flight(const flt_struct& f)
{
    if (all_zero(&f, sizeof f)) return nullptr;
    const char* bad = nullptr;
    // Only the first failure is kept, because once bad is set the later calls do nothing; the
    // torpedo loop also stops as soon as bad is set.
    auto index = [&](int32_t i, int32_t lo, int32_t hi, const char* what) {
        if (!bad) bad = REPLAY_check_index(i, lo, hi, what);
    };
    index(f.weapon_sel, 0, MAX_WEAPONS - 1, "a ship's weapon slot");
    index(f.targ_type, -1, 1, "a ship's kind of target");
    // The upper bound depends on the kind of target: kind 1 indexes ships, and any other kind
    // indexes objects. So with targ_type 1, targ_index MAX_SHIPS is refused, while with kind 0
    // targ_index may go up to MAX_OBJS - 1; -1 means no target in either case.
    index(f.targ_index, -1, f.targ_type == 1 ? MAX_SHIPS - 1 : MAX_OBJS - 1, "a ship's target");
    index(f.torp_num, 0, MAX_TORPS, "a ship's torpedo count");
    for (int t = 0; t < MAX_TORPS && !bad; t++) {
        index(f.torp_mode[t], TORP_UNUSED, TORP_SPENT, "a torpedo's state");
        index(f.torp_targ_type[t], -1, 1, "a torpedo's kind of target");
        index(f.torp_targ_index[t], -1, f.torp_targ_type[t] == 1 ? MAX_SHIPS - 1 : MAX_OBJS - 1, "a torpedo's target");
    }
    if (bad) return bad;
    return floats_finite(&f, sizeof f,
                         {FIELDS(flt_struct, stab_aug_on, is_enemy), FIELD(flt_struct, rocket_mode),
                          FIELD(flt_struct, SRB_lit), FIELDS(flt_struct, weapon_sel, smoking),
                          FIELDS(flt_struct, sys_failed, laser_is_firing), FIELDS(flt_struct, targ_type, targ_index),
                          FIELDS(flt_struct, torp_num, torp_targ_index)},
                         "a flight state");
}

const char* REPLAY_check_object(const obj_struct& o)
{
    if (all_zero(&o, sizeof o)) return nullptr;
    // Any kind outside these six is refused. type is the object's only integer field, so every
    // other word is tested as a float.
    switch (o.type) {
    case OBJ_EMPTY:
    case OBJ_HOOP:
    case OBJ_TARGET:
    case OBJ_ASTEROID:
    case OBJ_COMET:
    case OBJ_PLANET: break;
    default: return say("%s is of kind %ld", "an object", o.type);
    }
    return floats_finite(&o, sizeof o, {FIELD(obj_struct, type)}, "an object");
}

const char* REPLAY_check_blast(const blo_struct& b)
{
    // There is no all-zero shortcut here: a record of zeros still passes, because type 0 is
    // allowed and zero words are finite.
    if (const char* bad = REPLAY_check_index(b.type, 0, BLAST_SHIP_BREAKUP, "an explosion's kind")) return bad;
    return floats_finite(&b, sizeof b, {FIELD(blo_struct, type)}, "an explosion");
}

// Every int of the fight record is listed below, the rest are read as floats:
// a field added after the last one must be sorted into one list or the other.
static_assert(offsetof(fight_struct, won_time) + sizeof(float) == sizeof(fight_struct),
              "a new field of the fight record needs its place in REPLAY_check_fight");

const char* REPLAY_check_fight(const fight_struct& f)
{
    // The checks run in the order written, and only the first out-of-range field is reported.
    const char* bad = REPLAY_check_index(f.laser_hit_ship, -1, MAX_SHIPS - 1, "the ship last hit by the laser");
    if (!bad) bad = REPLAY_check_index(f.hurt_by, -1, MAX_SHIPS - 1, "the ship that last hit the player");
    if (!bad) bad = REPLAY_check_index(f.hurt_cause, HIT_NONE, HIT_TORPEDO, "the cause of the last hit");
    for (int i = 0; i < MAX_SYSTEMS && !bad; i++)
        bad = REPLAY_check_index(f.fail_cause[i], HIT_NONE, HIT_TORPEDO, "the cause of a failure");
    if (!bad) bad = REPLAY_check_index(f.level, 0, LEVEL_COUNT - 1, "the difficulty");
    if (!bad) bad = REPLAY_check_index(f.kill_ship, -1, MAX_SHIPS - 1, "the ship last destroyed");
    if (bad) return bad;
    return floats_finite(&f, sizeof f,
                         {FIELD(fight_struct, laser_hit_ship), FIELDS(fight_struct, torp_hit, torp_hit),
                          FIELD(fight_struct, torp_ends), FIELDS(fight_struct, hurt_cause, hurt_by),
                          FIELDS(fight_struct, hurts, fail_cause), FIELDS(fight_struct, had_enemy, level),
                          FIELDS(fight_struct, laser_shots, kill_ship), FIELDS(fight_struct, enemies_met, won)},
                         "the fight record");
}

const char* REPLAY_check_constants(const con_struct& c)
{
    // The integer list is empty, so every word of the constants is tested as a float.
    return floats_finite(&c, sizeof c, {}, "the constants");
}

const char* REPLAY_check_mesh(const obj_mesh_struct& m)
{
    // The ring and column counts are held as highest indices, at most AST_RINGS - 1 and AST_COLS -
    // 1; mesh_serial is skipped by the float scan because it is an integer.
    if (const char* bad = REPLAY_check_index(m.ast_s_max, 0, AST_RINGS - 1, "a rock's ring count")) return bad;
    if (const char* bad = REPLAY_check_index(m.ast_r_max, 0, AST_COLS - 1, "a rock's column count")) return bad;
    return floats_finite(&m, sizeof m, {FIELDS(obj_mesh_struct, ast_s_max, ast_r_max), FIELD(obj_mesh_struct, mesh_serial)},
                         "a rock's mesh");
}
