// replay.cpp -- the flight recorder and its playback: a start image, per-step input differences, sparse snapshots
#include "sim/replay.h"

#include "core/hl_mnw.h"
#include "core/hl_types.h"
#include "sim/fight.h"
#include "sim/replay_check.h"
#include "sim/trajectory.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// [SECTION] the state as a list of byte ranges

// A byte range of the simulation's state. Every range is a whole number of
// 4-byte words, so differences are found and stored word by word.
// `check` says whether the bytes of one element (`each` bytes; the whole
// range when 0) can be flown: a replay file's values pass it before they
// are taken in (sim/replay_check.h).
using element_check = const char* (*)(const void* element);
struct span {
    void* p;
    size_t n;
    size_t each = 0;
    element_check check = nullptr;
};

template <class T, const char* (*F)(const T&)>
const char* checked_as(const void* p)
{
    return F(*static_cast<const T*>(p));
}

template <int32_t LO, int32_t HI>
const char* index_in(const void* p, const char* what)
{
    int32_t i;
    std::memcpy(&i, p, sizeof i);
    return REPLAY_check_index(i, LO, HI, what);
}

const char* check_blast_index(const void* p) { return index_in<0, MAX_BLASTS - 1>(p, "the next explosion's slot"); }
const char* check_planet(const void* p)
{
    return index_in<-1, MAX_OBJS - 1>(static_cast<const int32_t*>(p) + 1, "the planet's object");
}
const char* check_num_objs(const void* p) { return index_in<0, MAX_OBJS>(p, "the object count"); }
const char* check_num_ships(const void* p) { return index_in<0, MAX_SHIPS>(p, "the ship count"); }
const char* check_sun(const void* p) { return REPLAY_check_floats(static_cast<const float*>(p), 2, "the sun's direction"); }
const char* check_setting(const void* p) { return REPLAY_check_floats(static_cast<const float*>(p), 1, "a setting"); }
const char* check_clock(const void* p) { return REPLAY_check_floats(static_cast<const float*>(p), 1, "the clock"); }
const char* check_clocks(const void* p) { return REPLAY_check_floats(static_cast<const float*>(p), 3, "the clocks"); }
const char* check_step_length(const void* p)
{
    float x;
    std::memcpy(&x, p, sizeof x);
    if (const char* bad = REPLAY_check_number(x, "a step's length")) return bad;
    return x >= 0.0f && x <= REPLAY_MAX_STEP_S ? nullptr : "a step's length is out of range";
}

static_assert(sizeof(veh_struct) % 4 == 0 && sizeof(flt_struct) % 4 == 0 && sizeof(obj_struct) % 4 == 0 &&
                  sizeof(blo_struct) % 4 == 0 && sizeof(fight_struct) % 4 == 0 && sizeof(con_struct) % 4 == 0,
              "the recorder compares its records word by word");

// State kept in functions rather than in addressable records: copied in
// before a range list is read and written back after one is restored.
struct hidden_state {
    uint64_t rng;
    int32_t fire_edge;
    int32_t pad;
};
hidden_state g_hidden;

void gather_hidden()
{
    g_hidden.rng = sim_rand_state();
    g_hidden.fire_edge = weapons_fire_edge();
    g_hidden.pad = 0;
}

void scatter_hidden()
{
    sim_rand_restore((unsigned long)g_hidden.rng);
    weapons_set_fire_edge(g_hidden.fire_edge);
}

// What may change between two physics steps from outside the simulation:
// the pilot's keys and commands land in flt, the driver writes the step
// length, the pause, the tick flags and the real clock, the fight record
// takes the target keys' notes. Small enough to compare every step.
std::vector<span> watched()
{
    return {
        {flt, sizeof flt, sizeof(flt_struct), checked_as<flt_struct, REPLAY_check_flight>},
        {blo, sizeof blo, sizeof(blo_struct), checked_as<blo_struct, REPLAY_check_blast>},
        {&fight, sizeof fight, 0, checked_as<fight_struct, REPLAY_check_fight>},
        {&g_hidden, sizeof g_hidden},
        {&blast_index, sizeof blast_index, 0, check_blast_index},
        {&reg.lit_psi, 2 * sizeof(float), 0, check_sun},
        {&reg.planet_here, 2 * sizeof(int32_t), 0, check_planet},
        {&reg.num_objs, sizeof reg.num_objs, 0, check_num_objs},
        {&set.num_ships, sizeof set.num_ships, 0, check_num_ships},
        {&set.ship_scatter, sizeof set.ship_scatter, 0, check_setting},
        {&set.rat_number, sizeof set.rat_number, 0, check_setting},
        {&set.rat_size, sizeof set.rat_size, 0, check_setting},
        {&set.rat_detail, sizeof set.rat_detail, 0, check_setting},
        {&mnw.prd_FM, sizeof mnw.prd_FM, 0, check_step_length},
        {&mnw.fire_key_is_down, sizeof mnw.fire_key_is_down},
        {&mnw.paused, sizeof mnw.paused},
        {&mnw.REAL_time, sizeof mnw.REAL_time, 0, check_clock},
        {&mnw.first_miss_cycle, sizeof mnw.first_miss_cycle},
        {&mnw.puff01, 9 * sizeof(int)},
        {&mnw.miss_time, 3 * sizeof(float), 0, check_clocks},
    };
}

// The watched fields the game's frame loop writes every frame, replay or
// not (the frame period, the fire key, the pause, the real clock, the tick
// flags). Playback keeps the record's values of them aside between steps:
// a replayed step starts from the values the last replayed step left, never
// from what the frame loop wrote since, or its step length and its flags
// would be the replay frame's rather than the flight's.
std::vector<span> frame_loop_fields()
{
    return {
        {&mnw.prd_FM, sizeof mnw.prd_FM},
        {&mnw.fire_key_is_down, sizeof mnw.fire_key_is_down},
        {&mnw.paused, sizeof mnw.paused},
        {&mnw.REAL_time, sizeof mnw.REAL_time},
        {&mnw.puff01, 9 * sizeof(int)},
    };
}

// The whole state a step reads: the watched part plus the designs, the
// object table and the constants, too large to compare every step; they
// change only inside the step (fuel, broken rocks) or at a restart.
std::vector<span> whole()
{
    std::vector<span> v = watched();
    v.push_back({veh, sizeof veh, sizeof(veh_struct), checked_as<veh_struct, REPLAY_check_design>});
    v.push_back({obj, sizeof obj, sizeof(obj_struct), checked_as<obj_struct, REPLAY_check_object>});
    v.push_back({&con, sizeof con, 0, checked_as<con_struct, REPLAY_check_constants>});
    return v;
}

size_t total(const std::vector<span>& v)
{
    size_t n = 0;
    for (const span& s : v) n += s.n;
    return n;
}

void copy_out(const std::vector<span>& v, std::vector<uint8_t>& out)
{
    out.resize(total(v));
    size_t at = 0;
    for (const span& s : v) {
        std::memcpy(out.data() + at, s.p, s.n);
        at += s.n;
    }
}

void copy_in(const std::vector<span>& v, const std::vector<uint8_t>& in)
{
    size_t at = 0;
    for (const span& s : v) {
        std::memcpy(s.p, in.data() + at, s.n);
        at += s.n;
    }
}

void put_u32(std::vector<uint8_t>& out, uint32_t x)
{
    const size_t at = out.size();
    out.resize(at + 4);
    std::memcpy(out.data() + at, &x, 4);
}

uint32_t get_u32(const uint8_t* p)
{
    uint32_t x;
    std::memcpy(&x, p, 4);
    return x;
}

// Words of equal bytes shorter than this do not end a run: a run's header
// costs as much as a few words.
constexpr size_t RUN_GAP = 16;
constexpr size_t BLOCK = 64;

bool word_differs(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 4) != 0; }

// Appends the runs (offset, length, new bytes) where the state v differs
// from the image old; offsets count from the start of the list's image,
// plus `from` when the list is a part of a longer one.
void diff_runs(const std::vector<span>& v, const uint8_t* old, std::vector<uint8_t>& out, size_t from = 0)
{
    size_t base = from;
    for (const span& s : v) {
        const uint8_t* cur = static_cast<const uint8_t*>(s.p);
        const uint8_t* was = old + (base - from);
        size_t i = 0;
        while (i < s.n) {
            if (i + BLOCK <= s.n && std::memcmp(cur + i, was + i, BLOCK) == 0) {
                i += BLOCK;
                continue;
            }
            if (!word_differs(cur + i, was + i)) {
                i += 4;
                continue;
            }
            size_t end = i + 4;
            for (size_t j = end; j < s.n && j - end < RUN_GAP; j += 4)
                if (word_differs(cur + j, was + j)) end = j + 4;
            put_u32(out, (uint32_t)(base + i));
            put_u32(out, (uint32_t)(end - i));
            out.insert(out.end(), cur + i, cur + end);
            i = end;
        }
        base += s.n;
    }
}

// Where offset `at` of the list's image falls: the range k and the offset
// of its first byte. The search goes on from the last answer, since runs
// come in order; one further back starts again.
struct span_cursor {
    size_t k = 0, base = 0;
    bool find(const std::vector<span>& v, size_t at)
    {
        if (at < base) k = base = 0;
        while (k < v.size() && at >= base + v[k].n) base += v[k++].n;
        return k < v.size();
    }
};

// Writes runs made by diff_runs over the same list back into the state.
void apply_runs(const std::vector<span>& v, const uint8_t* p, size_t n)
{
    span_cursor c;
    size_t i = 0;
    while (n - i >= 8) {
        const size_t at = get_u32(p + i), len = get_u32(p + i + 4);
        i += 8;
        if (!c.find(v, at) || at + len > c.base + v[c.k].n || len > n - i) return;   // not a run of this list
        std::memcpy(static_cast<uint8_t*>(v[c.k].p) + (at - c.base), p + i, len);
        i += len;
    }
}

// "<where> <what is wrong>", as the reason a file is refused.
const char* bad_values(const char* where, const char* what)
{
    static char line[200];
    std::snprintf(line, sizeof line, "%s %s", where, what);
    return line;
}

// Bytes of a body, where they lie.
struct byte_view {
    const uint8_t* p = nullptr;
    size_t n = 0;
};

// Where a record's body goes, piece by piece and in order: a file being
// written, a checksum, a length, a buffer (sim/replay.h).
struct body_sink {
    replay_put put;
    void* to;
    void bytes(const void* p, size_t n)
    {
        if (n) put(to, static_cast<const uint8_t*>(p), n);
    }
    void u32(uint32_t x) { bytes(&x, 4); }
    void u64(uint64_t x) { bytes(&x, 8); }
    void block(const std::vector<uint8_t>& b)
    {
        u64(b.size());
        bytes(b.data(), b.size());
    }
};

// [SECTION] the record

struct snapshot {
    double time;
    long step;
    size_t stream_at;
    std::vector<uint8_t> runs;   // against the start image
};

struct record {
    std::vector<uint8_t> start;    // whole() at the engagement's start
    std::vector<uint8_t> stream;   // per step: u32 size, watched runs, u8 stick mask, its axes
    std::vector<double> step_end;  // flight time after each step
    std::vector<snapshot> snaps;   // snaps[0] is the start itself
    size_t snap_bytes = 0;
    double snap_every = 0;
    double next_snap = 0;
    // The scenery the simulation never reads but the replay shows: the
    // rocks' meshes and the planet's. A live record keeps only their stamps
    // at the start, so that a save can tell which meshes are still the
    // start's; a record read from a file carries the meshes themselves.
    std::vector<uint32_t> mesh_serials;   // obj_mesh[g].mesh_serial at the start
    uint32_t planet_serial = 0;
    bool from_file = false;
    std::vector<uint8_t> scenery;        // from a file: the scenery section of its body
};

// Game time between snapshots as recording starts; sparser once the
// snapshots outgrow their share of the memory a long engagement may use.
constexpr double SNAP_EVERY = 5.0;
constexpr size_t SNAP_BUDGET = 40u << 20;

enum { STICK_AXES = 4 };

record g_current, g_previous;
record* g_play = nullptr;
bool g_active = false;      // a record is being written
bool g_step_open = false;   // between a step's first call and its end
bool g_begin_waits = false; // a restart inside a step begins at its end
bool g_restart_in_step = false;
bool g_designs_changed[MAX_SHIPS] = {};
// Each design as the record last holds it (the start, or its last change
// recorded): an edit is recorded as the words that differ from this.
std::vector<veh_struct> g_designs_recorded;
bool g_recording_on = true;
size_t g_stick_at = 0;      // where this step's stick mask sits in the stream
size_t g_step_at = 0;       // where the step being written begins in the stream
std::vector<uint8_t> g_shadow;   // watched() as the last step left it

// Playback position.
long g_step = 0;
size_t g_read_at = 0;
std::vector<uint8_t> g_frame_loop_image;   // in playback: frame_loop_fields() after the last step
double g_time = 0;
float g_stick[STICK_AXES];
int g_stick_mask = 0;

// The stick's axes in flt, in the order of the stick mask's bits.
float stick_axis(const flt_struct& f, int a)
{
    const float axes[STICK_AXES] = {f.YK_ptch, f.YK_roll, f.YK_hdng, f.YK_thro};
    return axes[a];
}

void set_stick_axis(flt_struct& f, int a, float x)
{
    float* axes[STICK_AXES] = {&f.YK_ptch, &f.YK_roll, &f.YK_hdng, &f.YK_thro};
    *axes[a] = x;
}

void begin_now()
{
    if (!g_current.step_end.empty()) g_previous = std::move(g_current);
    g_current = record{};
    gather_hidden();
    copy_out(whole(), g_current.start);
    copy_out(watched(), g_shadow);
    g_current.snaps.push_back({0.0, 0, 0, {}});
    const int objs = reg.num_objs < 0 ? 0 : reg.num_objs > MAX_OBJS ? MAX_OBJS : reg.num_objs;
    g_current.mesh_serials.resize((size_t)objs);
    for (int g = 0; g < objs; g++) g_current.mesh_serials[(size_t)g] = obj_mesh[g].mesh_serial;
    g_current.planet_serial = reg.planet_here ? reg.planet_serial : 0;
    g_current.snap_every = SNAP_EVERY;
    g_current.next_snap = SNAP_EVERY;
    g_active = true;
    g_step_open = false;
    for (bool& c : g_designs_changed) c = false;
    g_designs_recorded.assign(veh, veh + MAX_SHIPS);
}

void take_snapshot(record& r)
{
    const double now = r.step_end.back();
    snapshot s{now, (long)r.step_end.size(), r.stream.size(), {}};
    gather_hidden();
    diff_runs(whole(), r.start.data(), s.runs);
    s.runs.shrink_to_fit();
    r.snap_bytes += s.runs.size();
    r.snaps.push_back(std::move(s));
    // Over budget: every other snapshot goes, and they come half as often.
    if (r.snap_bytes > SNAP_BUDGET) {
        std::vector<snapshot> kept;
        r.snap_bytes = 0;
        for (size_t k = 0; k < r.snaps.size(); k += 2) {
            r.snap_bytes += r.snaps[k].runs.size();
            kept.push_back(std::move(r.snaps[k]));
        }
        r.snaps = std::move(kept);
        r.snap_every *= 2;
    }
    r.next_snap = now + r.snap_every;
}

void restore_snapshot(const record& r, const snapshot& s)
{
    const std::vector<span> all = whole();
    copy_in(all, r.start);
    apply_runs(all, s.runs.data(), s.runs.size());
    scatter_hidden();
    g_step = s.step;
    g_read_at = s.stream_at;
    g_time = s.time;
    copy_out(frame_loop_fields(), g_frame_loop_image);
}

// [SECTION] scenery
//
// In a body, after the snapshots:
//   u32 k, k x (u32 object index, obj_mesh_struct with its stamp zeroed)
//   u32 planet (0 or 1), then reg.planet_xyz and reg.planet_nrm when 1
// Only meshes still the same as at the engagement's start are kept: a rock
// broken since then, or a region built since, goes without, and the replay
// is as exact, only drawn with the meshes the game has.

constexpr size_t MESH_BYTES = sizeof(obj_mesh_struct);
constexpr size_t PLANET_BYTES = sizeof reg.planet_xyz + sizeof reg.planet_nrm;

void scenery_of(const record& r, body_sink& out)
{
    if (r.from_file) {
        out.bytes(r.scenery.data(), r.scenery.size());
        return;
    }
    auto kept = [&r](size_t g) {
        const obj_type_code t = (obj_type_code)obj[g].type;
        return r.mesh_serials[g] != 0 && obj_mesh[g].mesh_serial == r.mesh_serials[g] &&
               (t == OBJ_ASTEROID || t == OBJ_COMET);
    };
    uint32_t n = 0;
    for (size_t g = 0; g < r.mesh_serials.size(); g++) n += kept(g) ? 1 : 0;
    out.u32(n);
    for (size_t g = 0; g < r.mesh_serials.size(); g++) {
        if (!kept(g)) continue;
        out.u32((uint32_t)g);
        obj_mesh_struct m = obj_mesh[g];
        m.mesh_serial = 0;
        out.bytes(&m, MESH_BYTES);
    }
    const bool planet = r.planet_serial != 0 && reg.planet_serial == r.planet_serial;
    out.u32(planet ? 1 : 0);
    if (planet) {
        out.bytes(reg.planet_xyz, sizeof reg.planet_xyz);
        out.bytes(reg.planet_nrm, sizeof reg.planet_nrm);
    }
}

// Null when s is a well-formed scenery section, else what is wrong.
const char* check_scenery(byte_view s)
{
    if (s.n < 8) return "its scenery is cut short";
    const uint32_t n = get_u32(s.p);
    if (n > MAX_OBJS || (size_t)n * (4 + MESH_BYTES) > s.n - 8) return "its scenery holds too many meshes";
    size_t at = 4;
    long last = -1;
    for (uint32_t k = 0; k < n; k++) {
        const uint32_t g = get_u32(s.p + at);
        if (g >= (uint32_t)MAX_OBJS || (long)g <= last) return "its scenery names objects out of order";
        last = g;
        static obj_mesh_struct mesh;
        std::memcpy(&mesh, s.p + at + 4, MESH_BYTES);
        if (const char* bad = REPLAY_check_mesh(mesh)) return bad_values("its scenery:", bad);
        at += 4 + MESH_BYTES;
    }
    const uint32_t planet = get_u32(s.p + at);
    at += 4;
    if (planet > 1) return "its scenery is damaged";
    if (s.n - at != (planet ? PLANET_BYTES : 0)) return "its scenery has the wrong length";
    if (planet) {
        static std::vector<float> mesh(PLANET_BYTES / sizeof(float));
        std::memcpy(mesh.data(), s.p + at, PLANET_BYTES);
        if (const char* bad = REPLAY_check_floats(mesh.data(), mesh.size(), "the planet's mesh"))
            return bad_values("its scenery:", bad);
    }
    return nullptr;
}

// Puts a checked scenery section into the world, each mesh under a new
// stamp so that the renderer builds it again.
void put_scenery(const std::vector<uint8_t>& s)
{
    const uint32_t n = get_u32(s.data());
    size_t at = 4;
    for (uint32_t k = 0; k < n; k++) {
        const uint32_t g = get_u32(s.data() + at);
        std::memcpy(&obj_mesh[g], s.data() + at + 4, MESH_BYTES);
        obj_mesh[g].mesh_serial = geo_serial_new();
        at += 4 + MESH_BYTES;
    }
    if (get_u32(s.data() + at)) {
        at += 4;
        std::memcpy(reg.planet_xyz, s.data() + at, sizeof reg.planet_xyz);
        std::memcpy(reg.planet_nrm, s.data() + at + sizeof reg.planet_xyz, sizeof reg.planet_nrm);
        reg.planet_serial = geo_serial_new();
    }
}

} // namespace

// [SECTION] recording

void REPLAY_set_recording(bool on)
{
    g_recording_on = on;
    if (!on) g_active = false;
}

void REPLAY_begin()
{
    if (!g_recording_on || g_play) return;
    if (g_restart_in_step && g_step_open) {
        g_restart_in_step = false;
        g_begin_waits = true;
        return;
    }
    g_restart_in_step = false;
    begin_now();
}

void REPLAY_restart_within_step() { g_restart_in_step = true; }

void REPLAY_record_step()
{
    if (!g_active || g_play || g_step_open) return;
    g_step_open = true;
    std::vector<uint8_t>& out = g_current.stream;
    const size_t size_at = out.size();
    g_step_at = size_at;
    put_u32(out, 0);
    gather_hidden();
    diff_runs(watched(), g_shadow.data(), out);
    // A design said to have changed (the editor says so every frame it is
    // open) is recorded as the words that differ from what the record last
    // holds of it: nothing when nothing was edited. The designs follow the
    // watched ranges in whole(), so design s starts there at the watched
    // part's size plus s designs. Words the flight step itself changed since
    // (fuel burnt) go along too, with the values playback has for them anyway.
    for (int s = 0; s < MAX_SHIPS; s++) {
        if (!g_designs_changed[s]) continue;
        g_designs_changed[s] = false;
        const size_t from = g_shadow.size() + (size_t)s * sizeof(veh_struct);
        diff_runs({{&veh[s], sizeof(veh_struct)}}, reinterpret_cast<const uint8_t*>(&g_designs_recorded[(size_t)s]),
                  out, from);
        g_designs_recorded[(size_t)s] = veh[s];
    }
    const uint32_t size = (uint32_t)(out.size() - size_at - 4);
    std::memcpy(out.data() + size_at, &size, 4);
    g_stick_at = out.size();
    out.push_back(0);
}

void REPLAY_record_stick(const float* before, const flt_struct& f)
{
    if (!g_active || g_play || !g_step_open) return;
    std::vector<uint8_t>& out = g_current.stream;
    // A second look at ship 0 in one step (not the driver's way) adds nothing.
    if (g_stick_at + 1 != out.size() || out[g_stick_at] != 0) return;
    int mask = 0;
    for (int a = 0; a < STICK_AXES; a++) {
        const float now = stick_axis(f, a);
        if (std::memcmp(&now, &before[a], sizeof now) == 0) continue;
        mask |= 1 << a;
        const size_t at = out.size();
        out.resize(at + sizeof now);
        std::memcpy(out.data() + at, &now, sizeof now);
    }
    out[g_stick_at] = (uint8_t)mask;
}

void REPLAY_design_changed(int s)
{
    if (g_active && !g_play && s >= 0 && s < MAX_SHIPS) g_designs_changed[s] = true;
}

void REPLAY_step_done()
{
    if (!g_active || g_play || !g_step_open) return;
    g_step_open = false;
    const double t = (g_current.step_end.empty() ? 0.0 : g_current.step_end.back()) + (double)mnw.prd_FM;
    g_current.step_end.push_back(t);
    gather_hidden();
    copy_out(watched(), g_shadow);
    if (t >= g_current.next_snap) take_snapshot(g_current);
    if (g_begin_waits) {
        g_begin_waits = false;
        begin_now();
    }
}

// [SECTION] the player's own world

namespace {

// The player's own world while a replay plays in its place: an opened
// file's engagement with its own designs and region, or the last
// engagement's start with the designs it was flown with. Held from the
// first replay or file that takes the world (a second does not replace it:
// the world is not the player's then) until REPLAY_restore_live_world, so
// that saving a ship, the editor and the preferences see the player's own
// design, edits and all, whatever was on screen.
std::unique_ptr<world_copy> g_live;

void hold_live_world()
{
    if (g_live) return;
    // Not zeroed first: every byte is copied in at once.
    g_live.reset(new world_copy);
    world_save(*g_live);
}

}  // namespace

bool REPLAY_holds_live_world() { return g_live != nullptr; }

bool REPLAY_restore_live_world()
{
    if (!g_live) return false;
    std::vector<uint32_t> shown(MAX_OBJS);
    for (int g = 0; g < MAX_OBJS; g++) shown[(size_t)g] = obj_mesh[g].mesh_serial;
    const uint32_t planet_shown = reg.planet_serial;
    // The settings a replay flies with come back; those the player changed
    // meanwhile (the targeting information shown, say) stay as chosen.
    const set_struct chosen = set;
    world_restore(*g_live);
    g_live.reset();
    const set_struct flown = set;
    set = chosen;
    set.num_ships = flown.num_ships;
    set.ship_scatter = flown.ship_scatter;
    set.rat_number = flown.rat_number;
    set.rat_size = flown.rat_size;
    set.rat_detail = flown.rat_detail;
    // The renderer keeps compiled copies of the meshes it drew under their
    // stamps: a mesh that is not the one drawn last gets a new stamp, so
    // that the renderer builds the player's own again.
    for (int g = 0; g < MAX_OBJS; g++)
        if (obj_mesh[g].mesh_serial != 0 && obj_mesh[g].mesh_serial != shown[(size_t)g])
            obj_mesh[g].mesh_serial = geo_serial_new();
    if (reg.planet_serial != 0 && reg.planet_serial != planet_shown) reg.planet_serial = geo_serial_new();
    return true;
}

// [SECTION] playback

bool REPLAY_play_start()
{
    record* r = !g_current.step_end.empty() ? &g_current : (!g_previous.step_end.empty() ? &g_previous : nullptr);
    if (!r) return false;
    hold_live_world();
    g_active = false;
    g_step_open = false;
    g_begin_waits = false;
    g_play = r;
    if (r->from_file) put_scenery(r->scenery);
    restore_snapshot(*r, r->snaps[0]);
    return true;
}

bool REPLAY_has_record() { return g_play || !g_current.step_end.empty() || !g_previous.step_end.empty(); }

void REPLAY_play_stop() { g_play = nullptr; }

bool REPLAY_is_playing() { return g_play != nullptr; }

bool REPLAY_step()
{
    if (!g_play || g_step >= (long)g_play->step_end.size()) return false;
    const std::vector<uint8_t>& in = g_play->stream;
    const uint8_t* p = in.data() + g_read_at;
    const uint32_t size = get_u32(p);
    copy_in(frame_loop_fields(), g_frame_loop_image);
    gather_hidden();
    apply_runs(whole(), p + 4, size);
    scatter_hidden();
    p += 4 + size;
    g_stick_mask = *p++;
    for (int a = 0; a < STICK_AXES; a++)
        if (g_stick_mask & (1 << a)) {
            std::memcpy(&g_stick[a], p, sizeof(float));
            p += sizeof(float);
        }
    g_read_at = (size_t)(p - in.data());

    // The driver's physics step: every ship in play, then the region.
    for (int s = 0; s < set.num_ships && s < MAX_SHIPS; s++)
        if (flt[s].in_play) manage_ship_physics(s);
    manage_space();
    copy_out(frame_loop_fields(), g_frame_loop_image);
    g_time = g_play->step_end[g_step];
    g_step++;
    return true;
}

void REPLAY_play_stick(flt_struct& f)
{
    for (int a = 0; a < STICK_AXES; a++)
        if (g_stick_mask & (1 << a)) set_stick_axis(f, a, g_stick[a]);
    g_stick_mask = 0;
}

void REPLAY_seek(double t)
{
    if (!g_play) return;
    const std::vector<snapshot>& snaps = g_play->snaps;
    size_t k = 0;
    while (k + 1 < snaps.size() && snaps[k + 1].time <= t) k++;
    // Forward from where playback stands when that is nearer than the snapshot.
    const bool from_here = g_time <= t && g_step >= snaps[k].step;
    if (!from_here) restore_snapshot(*g_play, snaps[k]);
    while (g_step < (long)g_play->step_end.size() && g_play->step_end[g_step] <= t) REPLAY_step();
}

double REPLAY_time() { return g_play ? g_time : 0.0; }

double REPLAY_length()
{
    const record* r = g_play ? g_play : &g_current;
    return r->step_end.empty() ? 0.0 : r->step_end.back();
}

replay_figures REPLAY_figures()
{
    const record& r = g_play ? *g_play : g_current;
    return {(long)r.step_end.size(), (int)r.snaps.size(), r.step_end.empty() ? 0.0 : r.step_end.back(),
            r.stream.size() + r.step_end.size() * sizeof(double), r.snap_bytes, r.start.size()};
}

// [SECTION] the record as bytes
//
// Body of a replay file, every field little-endian (the game runs only on
// little-endian machines; replay_file.cpp checks that at compile time):
//   u64 n, n bytes       the start image (whole() at the engagement's start)
//   u64 n, n bytes       the per-step stream
//   u64 k, k x f64       the flight time after each step
//   u32 m, m x snapshot  f64 time, u64 step, u64 stream offset, u64 n, n bytes of runs
//   the scenery (see [SECTION] scenery), to the end of the body
// Every count is checked against the bytes left before anything is
// allocated, and the stream and the runs are walked whole, so that playback
// of an adopted record never reads outside it nor writes outside the state.

namespace {

// Reads fields from a body; the first field that does not fit sets what is
// wrong and every later read fails too.
struct body_reader {
    const uint8_t* p;
    size_t left;
    const char* fault = nullptr;

    bool take(void* dst, size_t n, const char* what)
    {
        if (fault) return false;
        if (n > left) {
            fault = what;
            return false;
        }
        std::memcpy(dst, p, n);
        p += n;
        left -= n;
        return true;
    }
    uint64_t u64(const char* what)
    {
        uint64_t x = 0;
        take(&x, 8, what);
        return x;
    }
    uint32_t u32(const char* what)
    {
        uint32_t x = 0;
        take(&x, 4, what);
        return x;
    }
    double f64(const char* what)
    {
        double x = 0;
        take(&x, 8, what);
        return x;
    }
    // A length-prefixed block, bounded by the bytes left; not copied.
    bool bytes(byte_view& out, const char* what)
    {
        const uint64_t n = u64(what);
        if (fault) return false;
        if (n > left) {
            fault = what;
            return false;
        }
        out = {p, (size_t)n};
        p += n;
        left -= n;
        return true;
    }
};

// A record as a body lays it out, its blocks still in the body: it is
// checked there, and copied only once it is taken.
struct snapshot_view {
    double time;
    long step;
    size_t stream_at;
    byte_view runs;
};
struct record_view {
    byte_view start, stream, scenery;
    std::vector<double> step_end;
    std::vector<snapshot_view> snaps;
};

// Every element of v that the bytes [at, at + len) of an image laid out as
// v touch (a run lies within one range) must pass its range's check.
const char* check_elements(const std::vector<span>& v, const uint8_t* image, size_t at, size_t len)
{
    // Elements are copied out first: an image's bytes are no records, and
    // a record wants its own alignment.
    static_assert(sizeof(veh_struct) >= sizeof(flt_struct) && sizeof(veh_struct) >= sizeof(obj_struct) &&
                      sizeof(veh_struct) >= sizeof(fight_struct) && sizeof(veh_struct) >= sizeof(con_struct),
                  "the largest element the recorder checks");
    alignas(16) static uint8_t element[sizeof(veh_struct)];
    span_cursor c;
    if (len == 0 || !c.find(v, at)) return nullptr;
    const span& s = v[c.k];
    if (!s.check) return nullptr;
    const size_t each = s.each ? s.each : s.n;
    for (size_t e = (at - c.base) / each; e <= (at + len - 1 - c.base) / each; e++) {
        std::memcpy(element, image + c.base + e * each, each);
        if (const char* bad = s.check(element)) return bad;
    }
    return nullptr;
}

// What is wrong with a replay's runs, as REPLAY_step and restore_snapshot
// will write them: "" when one does not lie inside one range of v, a
// value's fault when one brings in a value the world cannot hold, else null.
// Each run is written into image (laid out as v) and its place noted in
// written when that is given.
const char* take_runs(const std::vector<span>& v, const uint8_t* p, size_t n, uint8_t* image,
                      std::vector<std::pair<size_t, size_t>>* written)
{
    size_t i = 0;
    span_cursor c;
    while (i < n) {
        if (n - i < 8) return "";
        const size_t at = get_u32(p + i), len = get_u32(p + i + 4);
        i += 8;
        if (len > n - i || !c.find(v, at) || at + len > c.base + v[c.k].n) return "";
        std::memcpy(image + at, p + i, len);
        if (written) written->push_back({at, len});
        if (const char* bad = check_elements(v, image, at, len)) return bad;
        i += len;
    }
    return nullptr;
}

bool time_ok(double t, double after) { return t == t && t >= after && t < 1e12; }

// Checks r as read from a body; null when it can be played, else what is
// wrong. Beside the layout, every value the record brings in is checked:
// the start's, each step's and each snapshot's, as they will be in the world.
const char* check_record(const record_view& r)
{
    const std::vector<span> all = whole();
    if (r.start.n != total(all)) return "its start image has the wrong size";
    if (r.step_end.empty()) return "it holds no step of flight";
    double t = 0;
    for (double e : r.step_end) {
        if (!time_ok(e, t)) return "its step times are not in order";
        t = e;
    }
    // Kept from file to file: an image as large as the world's records,
    // taken anew for each, would be most of the time a file takes to check.
    static std::vector<uint8_t> image;
    image.assign(r.start.p, r.start.p + r.start.n);
    size_t base_at = 0;
    for (const span& sp : all) {
        const char* bad = check_elements(all, image.data(), base_at, sp.n);
        if (bad) return bad_values("its start:", bad);
        base_at += sp.n;
    }
    // Walk the stream as REPLAY_step will, noting where each step begins.
    // The image takes each step's runs in turn, so that every value one
    // brings in is checked in its record.
    std::vector<size_t> step_at;
    step_at.reserve(r.step_end.size() + 1);
    const uint8_t* base = r.stream.p;
    const size_t n = r.stream.n;
    size_t at = 0;
    for (size_t s = 0; s < r.step_end.size(); s++) {
        step_at.push_back(at);
        if (n - at < 4) return "its input stream ends before its last step";
        const uint32_t size = get_u32(base + at);
        at += 4;
        if (size > n - at) return "its input stream is damaged";
        if (const char* bad = take_runs(all, base + at, size, image.data(), nullptr))
            return *bad ? bad_values("a step of its input stream:", bad) : "its input stream is damaged";
        at += size;
        if (at >= n) return "its input stream ends before its last step";
        const int mask = base[at++];
        if (mask >= 1 << STICK_AXES) return "its input stream is damaged";
        for (int a = 0; a < STICK_AXES; a++)
            if (mask & (1 << a)) {
                if (n - at < sizeof(float)) return "its input stream ends before its last step";
                float axis;
                std::memcpy(&axis, base + at, sizeof axis);
                if (const char* bad = REPLAY_check_number(axis, "a stick axis"))
                    return bad_values("a step of its input stream:", bad);
                at += sizeof(float);
            }
    }
    step_at.push_back(at);
    if (at != n) return "its input stream goes on past its last step";

    if (r.snaps.empty() || r.snaps[0].step != 0 || r.snaps[0].time != 0 || r.snaps[0].runs.n != 0)
        return "its first snapshot is not the start";
    // Each snapshot against the start: its runs go into the image, are
    // checked, and are taken out again.
    image.assign(r.start.p, r.start.p + r.start.n);
    std::vector<std::pair<size_t, size_t>> written;
    for (size_t k = 0; k < r.snaps.size(); k++) {
        const snapshot_view& s = r.snaps[k];
        if (k > 0 && (s.step <= r.snaps[k - 1].step || s.time < r.snaps[k - 1].time))
            return "its snapshots are not in order";
        if (s.step < 0 || (size_t)s.step > r.step_end.size()) return "a snapshot lies past the last step";
        if (s.stream_at != step_at[(size_t)s.step]) return "a snapshot does not sit on a step";
        if (s.step > 0 && s.time != r.step_end[(size_t)s.step - 1]) return "a snapshot's time is not its step's";
        written.clear();
        if (const char* bad = take_runs(all, s.runs.p, s.runs.n, image.data(), &written))
            return *bad ? bad_values("a snapshot:", bad) : "a snapshot is damaged";
        for (const auto& w : written) std::memcpy(image.data() + w.first, r.start.p + w.first, w.second);
    }
    return nullptr;
}

// The smallest snapshot in a body: its time, step, offset and empty runs.
constexpr size_t SNAPSHOT_MIN_BYTES = 4 * 8;

} // namespace

replay_layout REPLAY_layout() { return {(uint32_t)total(whole()), (uint32_t)total(watched())}; }

bool REPLAY_encode_to(replay_put put, void* to)
{
    const record* r = g_play ? g_play
                      : !g_current.step_end.empty() ? &g_current
                      : !g_previous.step_end.empty() ? &g_previous
                                                     : nullptr;
    if (!r) return false;
    body_sink out{put, to};
    out.block(r->start);
    // A step still being flown is not in the record yet.
    const size_t stream_len = r == &g_current && g_active && g_step_open ? g_step_at : r->stream.size();
    out.u64(stream_len);
    out.bytes(r->stream.data(), stream_len);
    out.u64(r->step_end.size());
    out.bytes(r->step_end.data(), r->step_end.size() * sizeof(double));
    out.u32((uint32_t)r->snaps.size());
    for (const snapshot& s : r->snaps) {
        out.bytes(&s.time, sizeof s.time);
        out.u64((uint64_t)s.step);
        out.u64(s.stream_at);
        out.block(s.runs);
    }
    scenery_of(*r, out);
    return true;
}

bool REPLAY_encode(std::vector<uint8_t>& body)
{
    body.clear();
    return REPLAY_encode_to(
        [](void* to, const uint8_t* p, size_t n) {
            auto& b = *static_cast<std::vector<uint8_t>*>(to);
            b.insert(b.end(), p, p + n);
        },
        &body);
}


bool REPLAY_adopt(const uint8_t* body, size_t n, char* why, int dim)
{
    auto refuse = [&](const char* what) {
        if (why && dim > 0) std::snprintf(why, (size_t)dim, "%s", what);
        return false;
    };
    record_view v;
    body_reader in{body, n};
    const char* short_body = "it ends early";
    in.bytes(v.start, short_body);
    in.bytes(v.stream, short_body);
    const uint64_t steps = in.u64(short_body);
    if (!in.fault && steps > in.left / 8) return refuse("its step count is larger than the file");
    if (!in.fault) {
        v.step_end.resize((size_t)steps);
        for (double& t : v.step_end) t = in.f64(short_body);
    }
    const uint32_t snaps = in.u32(short_body);
    if (!in.fault && snaps > in.left / SNAPSHOT_MIN_BYTES) return refuse("its snapshot count is larger than the file");
    if (!in.fault) {
        v.snaps.resize(snaps);
        for (snapshot_view& s : v.snaps) {
            s.time = in.f64(short_body);
            const uint64_t step = in.u64(short_body);
            const uint64_t stream_at = in.u64(short_body);
            s.step = step > steps ? -1 : (long)step;
            s.stream_at = (size_t)stream_at;
            in.bytes(s.runs, short_body);
        }
    }
    if (in.fault) return refuse(in.fault);
    // The rest is the scenery.
    v.scenery = {in.p, in.left};
    if (const char* bad = check_record(v)) return refuse(bad);
    if (const char* bad = check_scenery(v.scenery)) return refuse(bad);

    record r;
    r.from_file = true;
    r.start.assign(v.start.p, v.start.p + v.start.n);
    r.stream.assign(v.stream.p, v.stream.p + v.stream.n);
    r.step_end = std::move(v.step_end);
    r.snaps.reserve(v.snaps.size());
    for (const snapshot_view& s : v.snaps) {
        r.snaps.push_back({s.time, s.step, s.stream_at, std::vector<uint8_t>(s.runs.p, s.runs.p + s.runs.n)});
        r.snap_bytes += s.runs.n;
    }
    r.scenery.assign(v.scenery.p, v.scenery.p + v.scenery.n);

    // Good: it takes the current record's place, and nothing records over it.
    hold_live_world();
    g_play = nullptr;
    g_active = false;
    g_step_open = false;
    g_begin_waits = false;
    r.snap_every = SNAP_EVERY;
    r.next_snap = r.step_end.back() + SNAP_EVERY;
    if (!g_current.step_end.empty()) g_previous = std::move(g_current);
    g_current = std::move(r);
    return true;
}
