// replay.cpp -- the flight recorder and its playback: a start image, per-step input differences, sparse snapshots
#include "sim/replay.h"

#include "core/hl_mnw.h"
#include "core/hl_types.h"
#include "sim/fight.h"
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
struct span {
    void* p;
    size_t n;
};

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
        {flt, sizeof flt},
        {blo, sizeof blo},
        {&fight, sizeof fight},
        {&g_hidden, sizeof g_hidden},
        {&blast_index, sizeof blast_index},
        {&reg.lit_psi, 2 * sizeof(float)},
        {&reg.planet_here, 2 * sizeof(int32_t)},
        {&reg.num_objs, sizeof reg.num_objs},
        {&set.num_ships, sizeof set.num_ships},
        {&set.ship_scatter, sizeof set.ship_scatter},
        {&set.rat_number, sizeof set.rat_number},
        {&set.rat_size, sizeof set.rat_size},
        {&set.rat_detail, sizeof set.rat_detail},
        {&mnw.prd_FM, sizeof mnw.prd_FM},
        {&mnw.fire_key_is_down, sizeof mnw.fire_key_is_down},
        {&mnw.paused, sizeof mnw.paused},
        {&mnw.REAL_time, sizeof mnw.REAL_time},
        {&mnw.first_miss_cycle, sizeof mnw.first_miss_cycle},
        {&mnw.puff01, 9 * sizeof(int)},
        {&mnw.miss_time, 3 * sizeof(float)},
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
    v.push_back({veh, sizeof veh});
    v.push_back({obj, sizeof obj});
    v.push_back({&con, sizeof con});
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
// from the image old; offsets count from the start of the list's image.
void diff_runs(const std::vector<span>& v, const uint8_t* old, std::vector<uint8_t>& out)
{
    size_t base = 0;
    for (const span& s : v) {
        const uint8_t* cur = static_cast<const uint8_t*>(s.p);
        const uint8_t* was = old + base;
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

// Writes runs made by diff_runs over the same list back into the state.
void apply_runs(const std::vector<span>& v, const uint8_t* p, size_t n)
{
    const uint8_t* end = p + n;
    size_t k = 0, base = 0;
    while (p + 8 <= end) {
        const size_t at = get_u32(p), len = get_u32(p + 4);
        p += 8;
        while (k < v.size() && at >= base + v[k].n) base += v[k++].n;
        if (k == v.size() || at + len > base + v[k].n || p + len > end) return;   // not a run of this list
        std::memcpy(static_cast<uint8_t*>(v[k].p) + (at - base), p, len);
        p += len;
    }
}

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
bool g_designs_changed = false;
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
    g_designs_changed = false;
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

void scenery_of(const record& r, std::vector<uint8_t>& out)
{
    if (r.from_file) {
        out.insert(out.end(), r.scenery.begin(), r.scenery.end());
        return;
    }
    const size_t count_at = out.size();
    put_u32(out, 0);
    uint32_t n = 0;
    for (size_t g = 0; g < r.mesh_serials.size(); g++) {
        const obj_type_code t = (obj_type_code)obj[g].type;
        if (r.mesh_serials[g] == 0 || obj_mesh[g].mesh_serial != r.mesh_serials[g]) continue;
        if (t != OBJ_ASTEROID && t != OBJ_COMET) continue;
        put_u32(out, (uint32_t)g);
        obj_mesh_struct m = obj_mesh[g];
        m.mesh_serial = 0;
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&m);
        out.insert(out.end(), b, b + MESH_BYTES);
        n++;
    }
    std::memcpy(out.data() + count_at, &n, 4);
    const bool planet = r.planet_serial != 0 && reg.planet_serial == r.planet_serial;
    put_u32(out, planet ? 1 : 0);
    if (planet) {
        const uint8_t* x = reinterpret_cast<const uint8_t*>(reg.planet_xyz);
        const uint8_t* nrm = reinterpret_cast<const uint8_t*>(reg.planet_nrm);
        out.insert(out.end(), x, x + sizeof reg.planet_xyz);
        out.insert(out.end(), nrm, nrm + sizeof reg.planet_nrm);
    }
}

// Null when s is a well-formed scenery section, else what is wrong.
const char* check_scenery(const std::vector<uint8_t>& s)
{
    if (s.size() < 8) return "its scenery is cut short";
    const uint32_t n = get_u32(s.data());
    if (n > MAX_OBJS || (size_t)n * (4 + MESH_BYTES) > s.size() - 8) return "its scenery holds too many meshes";
    size_t at = 4;
    long last = -1;
    for (uint32_t k = 0; k < n; k++) {
        const uint32_t g = get_u32(s.data() + at);
        if (g >= (uint32_t)MAX_OBJS || (long)g <= last) return "its scenery names objects out of order";
        last = g;
        at += 4 + MESH_BYTES;
    }
    const uint32_t planet = get_u32(s.data() + at);
    at += 4;
    if (planet > 1) return "its scenery is damaged";
    if (s.size() - at != (planet ? PLANET_BYTES : 0)) return "its scenery has the wrong length";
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
    // The designs follow the watched ranges in whole(), so this run's
    // offset is where the design table starts there.
    if (g_designs_changed) {
        g_designs_changed = false;
        put_u32(out, (uint32_t)g_shadow.size());
        put_u32(out, (uint32_t)sizeof veh);
        const uint8_t* v = reinterpret_cast<const uint8_t*>(veh);
        out.insert(out.end(), v, v + sizeof veh);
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

void REPLAY_designs_changed()
{
    if (g_active && !g_play) g_designs_changed = true;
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

// [SECTION] playback

bool REPLAY_play_start()
{
    record* r = !g_current.step_end.empty() ? &g_current : (!g_previous.step_end.empty() ? &g_previous : nullptr);
    if (!r) return false;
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

void put_u64(std::vector<uint8_t>& out, uint64_t x)
{
    const size_t at = out.size();
    out.resize(at + 8);
    std::memcpy(out.data() + at, &x, 8);
}

void put_f64(std::vector<uint8_t>& out, double x)
{
    uint64_t u;
    std::memcpy(&u, &x, 8);
    put_u64(out, u);
}

void put_bytes(std::vector<uint8_t>& out, const std::vector<uint8_t>& b)
{
    put_u64(out, b.size());
    out.insert(out.end(), b.begin(), b.end());
}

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
    // A length-prefixed block, bounded by the bytes left before it is allocated.
    bool bytes(std::vector<uint8_t>& out, const char* what)
    {
        const uint64_t n = u64(what);
        if (fault) return false;
        if (n > left) {
            fault = what;
            return false;
        }
        out.assign(p, p + n);
        p += n;
        left -= n;
        return true;
    }
};

// Whether runs (as diff_runs makes them over v) each fall inside one range of v.
bool runs_fit(const std::vector<span>& v, const uint8_t* p, size_t n)
{
    const uint8_t* end = p + n;
    while (p < end) {
        if (end - p < 8) return false;
        const uint64_t at = get_u32(p), len = get_u32(p + 4);
        p += 8;
        if (len > (uint64_t)(end - p)) return false;
        uint64_t base = 0;
        size_t k = 0;
        while (k < v.size() && at >= base + v[k].n) base += v[k++].n;
        if (k == v.size() || at + len > base + v[k].n) return false;
        p += len;
    }
    return true;
}

bool time_ok(double t, double after) { return t == t && t >= after && t < 1e12; }

// Checks r as read from a body; null when it can be played, else what is wrong.
const char* check_record(const record& r)
{
    const std::vector<span> all = whole();
    if (r.start.size() != total(all)) return "its start image has the wrong size";
    if (r.step_end.empty()) return "it holds no step of flight";
    double t = 0;
    for (double e : r.step_end) {
        if (!time_ok(e, t)) return "its step times are not in order";
        t = e;
    }
    // Walk the stream as REPLAY_step will, noting where each step begins.
    std::vector<size_t> step_at;
    step_at.reserve(r.step_end.size() + 1);
    const uint8_t* base = r.stream.data();
    const size_t n = r.stream.size();
    size_t at = 0;
    for (size_t s = 0; s < r.step_end.size(); s++) {
        step_at.push_back(at);
        if (n - at < 4) return "its input stream ends before its last step";
        const uint32_t size = get_u32(base + at);
        at += 4;
        if (size > n - at || !runs_fit(all, base + at, size)) return "its input stream is damaged";
        at += size;
        if (at >= n) return "its input stream ends before its last step";
        const int mask = base[at++];
        if (mask >= 1 << STICK_AXES) return "its input stream is damaged";
        for (int a = 0; a < STICK_AXES; a++)
            if (mask & (1 << a)) {
                if (n - at < sizeof(float)) return "its input stream ends before its last step";
                at += sizeof(float);
            }
    }
    step_at.push_back(at);
    if (at != n) return "its input stream goes on past its last step";

    if (r.snaps.empty() || r.snaps[0].step != 0 || r.snaps[0].time != 0 || !r.snaps[0].runs.empty())
        return "its first snapshot is not the start";
    for (size_t k = 0; k < r.snaps.size(); k++) {
        const snapshot& s = r.snaps[k];
        if (k > 0 && (s.step <= r.snaps[k - 1].step || s.time < r.snaps[k - 1].time))
            return "its snapshots are not in order";
        if (s.step < 0 || (size_t)s.step > r.step_end.size()) return "a snapshot lies past the last step";
        if (s.stream_at != step_at[(size_t)s.step]) return "a snapshot does not sit on a step";
        if (s.step > 0 && s.time != r.step_end[(size_t)s.step - 1]) return "a snapshot's time is not its step's";
        if (!runs_fit(all, s.runs.data(), s.runs.size())) return "a snapshot is damaged";
    }
    return nullptr;
}

// The smallest snapshot in a body: its time, step, offset and empty runs.
constexpr size_t SNAPSHOT_MIN_BYTES = 4 * 8;

} // namespace

replay_layout REPLAY_layout() { return {(uint32_t)total(whole()), (uint32_t)total(watched())}; }

bool REPLAY_encode(std::vector<uint8_t>& body)
{
    const record* r = g_play ? g_play
                      : !g_current.step_end.empty() ? &g_current
                      : !g_previous.step_end.empty() ? &g_previous
                                                     : nullptr;
    body.clear();
    if (!r) return false;
    put_bytes(body, r->start);
    // A step still being flown is not in the record yet.
    const size_t stream_len = r == &g_current && g_active && g_step_open ? g_step_at : r->stream.size();
    put_u64(body, stream_len);
    body.insert(body.end(), r->stream.begin(), r->stream.begin() + (std::ptrdiff_t)stream_len);
    put_u64(body, r->step_end.size());
    for (double t : r->step_end) put_f64(body, t);
    put_u32(body, (uint32_t)r->snaps.size());
    for (const snapshot& s : r->snaps) {
        put_f64(body, s.time);
        put_u64(body, (uint64_t)s.step);
        put_u64(body, s.stream_at);
        put_bytes(body, s.runs);
    }
    scenery_of(*r, body);
    return true;
}

namespace {

// The player's own world while an opened file's engagement, with its own
// designs and region, plays in its place. Held from the first file adopted
// (a second file does not replace it: it is still the file's world then)
// until REPLAY_restore_live_world.
std::unique_ptr<world_copy> g_live;

void hold_live_world()
{
    if (g_live) return;
    g_live = std::make_unique<world_copy>();
    world_save(*g_live);
}

}  // namespace

bool REPLAY_restore_live_world()
{
    if (!g_live) return false;
    world_restore(*g_live);
    g_live.reset();
    // The renderer keeps compiled copies of the file's meshes under their
    // stamps: new stamps make it build the player's own again.
    for (int g = 0; g < MAX_OBJS; g++)
        if (obj_mesh[g].mesh_serial != 0) obj_mesh[g].mesh_serial = geo_serial_new();
    if (reg.planet_serial != 0) reg.planet_serial = geo_serial_new();
    return true;
}

bool REPLAY_adopt(const uint8_t* body, size_t n, char* why, int dim)
{
    auto refuse = [&](const char* what) {
        if (why && dim > 0) std::snprintf(why, (size_t)dim, "%s", what);
        return false;
    };
    record r;
    body_reader in{body, n};
    const char* short_body = "it ends early";
    in.bytes(r.start, short_body);
    in.bytes(r.stream, short_body);
    const uint64_t steps = in.u64(short_body);
    if (!in.fault && steps > in.left / 8) return refuse("its step count is larger than the file");
    if (!in.fault) {
        r.step_end.resize((size_t)steps);
        for (double& t : r.step_end) t = in.f64(short_body);
    }
    const uint32_t snaps = in.u32(short_body);
    if (!in.fault && snaps > in.left / SNAPSHOT_MIN_BYTES) return refuse("its snapshot count is larger than the file");
    if (!in.fault) {
        r.snaps.resize(snaps);
        for (snapshot& s : r.snaps) {
            s.time = in.f64(short_body);
            const uint64_t step = in.u64(short_body);
            const uint64_t stream_at = in.u64(short_body);
            s.step = step > steps ? -1 : (long)step;
            s.stream_at = (size_t)stream_at;
            in.bytes(s.runs, short_body);
            r.snap_bytes += s.runs.size();
        }
    }
    if (in.fault) return refuse(in.fault);
    // The rest is the scenery.
    r.scenery.assign(in.p, in.p + in.left);
    r.from_file = true;
    if (const char* bad = check_record(r)) return refuse(bad);
    if (const char* bad = check_scenery(r.scenery)) return refuse(bad);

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
