// The flight recorder: a recorded engagement plays back byte for byte, at any step length, and seeks.
#include "sim_fixture.h"

#include "core/hl_hooks.h"
#include "sim/fight.h"
#include "core/io_utils.h"
#include "sim/replay.h"
#include "sim/replay_file.h"

#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The pilot's stick: its own random stream, so that reading it never moves
// the simulation's, and a replay that still asked it would get other values.
rand_stream g_stick{777};

void random_stick(float* axis, int* assigned, int)
{
    for (int a = 1; a <= 4; a++) {
        assigned[a] = 1;
        axis[a] = a == 4 ? g_stick.flt(0.0f, 1.0f) : g_stick.flt(-1.0f, 1.0f);
    }
}

// A 64-bit hash of every byte of the state the recorder promises to
// reproduce: designs and flight states of the ships in play, the objects in
// use, the explosions, the clocks and the random stream.
uint64_t state_hash()
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            std::memcpy(&w, b + i, 8);
            h = (h ^ w) * 1099511628211ull;
        }
        for (; i < n; i++) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(veh, sizeof veh[0] * set.num_ships);
    mix(flt, sizeof flt);
    mix(&reg.num_objs, sizeof reg.num_objs);
    for (int g = 0; g < reg.num_objs; g++)
        if (obj[g].type != OBJ_EMPTY) mix(&obj[g], sizeof obj[g]);
    mix(blo, sizeof blo);
    mix(&mnw.miss_time, sizeof mnw.miss_time);
    mix(&mnw.totl_time, sizeof mnw.totl_time);
    mix(&mnw.inet_time, sizeof mnw.inet_time);
    mix(&blast_index, sizeof blast_index);
    const unsigned long rng = sim_rand_state();
    mix(&rng, sizeof rng);
    return h;
}

struct live_run {
    std::vector<uint64_t> hash;   // after each physics step
    std::vector<double> time;     // flight time after each step
    std::vector<uint8_t> fight_after;
    int paused_frames = 0, weapon_changes = 0, torps_fired = 0;
};

struct pace {
    const char* name;
    float frame;    // the frame period
    float jitter;   // the frame period varies by up to this much
    int steps;      // physics steps a frame is cut into
};

class Replay : public SimWorld {
protected:
    void SetUp() override
    {
        // An earlier test's replay may still hold a world aside.
        REPLAY_play_stop();
        REPLAY_restore_live_world();
        SimWorld::SetUp();
        hooks.joy_get = random_stick;
        g_stick = rand_stream{777};
    }
    void TearDown() override
    {
        REPLAY_play_stop();
        hooks.joy_get = nullptr;
        SimWorld::TearDown();
    }

    // The player and one enemy under its autopilot in a target course.
    void start_engagement()
    {
        arm_ship(0, 20);
        arm_ship(1, 6);
        flt[1].is_enemy = 1;
        set.num_ships = 2;
        set.ship_scatter = 4000;
        sim_srand(4242);
        rand_space_region(REG_TARGET_COURSE);
        init_trajectories();
    }

    // 60 seconds of flight with random keys, a change from the laser to the
    // torpedoes at 4 s, a pause from 14 to 20 s and a design edit at 35 s; the physics steps as
    // the driver cuts them, and a hash of the state after each.
    live_run fly(const pace& p)
    {
        live_run run;
        rand_stream keys{31337};
        double clock = 0, flown = 0;
        int frame = 0;
        bool edited = false;
        while (clock < 60.0) {
            const float period = p.frame + keys.flt(-p.jitter, p.jitter);
            clock += period;
            frame++;
            mnw.REAL_time = (float)clock;
            mnw.puff10 = frame % 6 == 0;
            mnw.puff20 = frame % 3 == 0;
            mnw.paused = clock > 14.0 && clock < 20.0;
            mnw.fire_key_is_down = keys.integer(0, 3) == 0;
            if (keys.integer(0, 120) == 0) update_rocket(0, keys.integer(ROCKET_FWD, ROCKET_DOWN), 0.5f);
            if (keys.integer(0, 300) == 0) flt[0].stab_aug_on = !flt[0].stab_aug_on;
            if (keys.integer(0, 400) == 0) target_next_enemy();
            const int sel = clock > 4.0 ? 1 : 0;
            run.weapon_changes += sel != flt[0].weapon_sel;
            flt[0].weapon_sel = sel;
            // Half way, the editor gives the main engine more push.
            if (!edited && clock > 35.0) {
                edited = true;
                veh[0].engn_thrust[10] *= 1.5f;
                update_ship_specs(0);
            }
            fight_track_enemies();
            if (mnw.paused) {
                // The stick moves while the game stands; no step flies.
                flt[0].YK_hdng = keys.flt(-1.0f, 1.0f);
                run.paused_frames++;
                continue;
            }
            FLIGHT_set_frame_period(period / (float)p.steps);
            for (int k = 0; k < p.steps; k++) {
                const int torps = flt[0].torp_num;
                frame_step();
                run.torps_fired += torps - flt[0].torp_num;
                flown += (double)mnw.prd_FM;
                run.hash.push_back(state_hash());
                run.time.push_back(flown);
            }
            FLIGHT_set_frame_period(period);
        }
        const auto* f = reinterpret_cast<const uint8_t*>(&fight);
        run.fight_after.assign(f, f + sizeof fight);
        return run;
    }

    void frame_step()
    {
        for (int s = 0; s < set.num_ships && s < MAX_SHIPS; s++)
            if (flt[s].in_play) manage_ship_physics(s);
        manage_space();
    }
};

const pace PACES[] = {
    {"60 Hz", 1.0f / 60.0f, 0.0f, 1},
    {"uneven 25 Hz in two steps", 0.04f, 0.015f, 2},
    {"144 Hz", 1.0f / 144.0f, 0.0f, 1},
};

} // namespace

TEST_F(Replay, PlaybackEqualsTheLiveRunAfterEveryStep)
{
    for (const pace& p : PACES) {
        SCOPED_TRACE(p.name);
        fresh_world();
        hooks.joy_get = random_stick;
        start_engagement();
        const live_run live = fly(p);
        ASSERT_GT(live.paused_frames, 0);
        ASSERT_EQ(live.weapon_changes, 1);
        ASSERT_GT(live.torps_fired, 0);
        ASSERT_GT(fight.hurts + fight.torp_ends, 0) << "the fight never touched anyone";

        // Whatever the world is now, playback starts from the record.
        sim_srand(1);
        ASSERT_TRUE(REPLAY_play_start());
        EXPECT_NEAR(REPLAY_length(), live.time.back(), 1e-9);
        size_t k = 0;
        // Between steps the game's frame loop writes its own frame period,
        // clock, tick flags and fire key, as it does every frame of a replay:
        // the replayed steps must fly on the record's.
        auto frame_loop_writes = [k_ = 0]() mutable {
            k_++;
            mnw.prd_FM = 0.001f * (float)(1 + k_ % 50);
            mnw.REAL_time += 0.37f;
            mnw.puff1 = mnw.puff5 = k_ % 2;
            mnw.fire_key_is_down = k_ % 3 == 0;
        };
        frame_loop_writes();
        while (REPLAY_step()) {
            frame_loop_writes();
            ASSERT_LT(k, live.hash.size());
            ASSERT_EQ(state_hash(), live.hash[k]) << "step " << k << " at " << live.time[k] << " s";
            ASSERT_EQ(REPLAY_time(), live.time[k]);
            k++;
        }
        EXPECT_EQ(k, live.hash.size());
        EXPECT_EQ(std::memcmp(&fight, live.fight_after.data(), sizeof fight), 0) << "the fight record";

        // Back to the middle, from a snapshot, then on to the end again.
        const size_t mid = live.hash.size() / 2;
        REPLAY_seek(live.time[mid]);
        EXPECT_EQ(REPLAY_time(), live.time[mid]);
        EXPECT_EQ(state_hash(), live.hash[mid]);
        REPLAY_seek(live.time[mid] - 17.0);
        const size_t early = std::lower_bound(live.time.begin(), live.time.end(), REPLAY_time()) - live.time.begin();
        EXPECT_EQ(state_hash(), live.hash[early]);
        REPLAY_seek(1e9);
        EXPECT_EQ(state_hash(), live.hash.back());
        REPLAY_play_stop();
    }
}

TEST_F(Replay, RecordingLeavesTheRunUntouchedAndARestartKeepsTheLastRecord)
{
    start_engagement();
    const live_run recorded = fly(PACES[0]);
    const replay_figures fig = REPLAY_figures();
    EXPECT_EQ(fig.steps, (long)recorded.hash.size());
    EXPECT_GE(fig.snapshots, 10);   // one every five seconds of flight

    fresh_world();
    hooks.joy_get = random_stick;
    g_stick = rand_stream{777};
    REPLAY_set_recording(false);
    start_engagement();
    const live_run unrecorded = fly(PACES[0]);
    REPLAY_set_recording(true);
    EXPECT_EQ(recorded.hash, unrecorded.hash);

    // A restart begins a new record; the engagement before it stays playable
    // until the new one has flown a step.
    fresh_world();
    g_stick = rand_stream{777};
    hooks.joy_get = random_stick;
    start_engagement();
    fly(PACES[0]);
    init_trajectories();
    ASSERT_TRUE(REPLAY_play_start());
    EXPECT_EQ(REPLAY_figures().steps, (long)recorded.hash.size());
    REPLAY_seek(30.0);
    const size_t at = std::lower_bound(recorded.time.begin(), recorded.time.end(), REPLAY_time()) -
                      recorded.time.begin();
    EXPECT_EQ(state_hash(), recorded.hash[at]);
}

namespace {

// The process's resident memory, from its own figures.
long resident_bytes()
{
    std::ifstream f("/proc/self/statm");
    long size = 0, resident = 0;
    f >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

} // namespace

// The editor says the player's design may have changed on every frame it is
// open, edited or not, and the flight stands meanwhile. A visit that edits
// nothing costs the record nothing; an edit costs the words it changed.
TEST_F(Replay, EditorVisitsCostTheRecordOnlyWhatTheyChanged)
{
    start_engagement();
    auto visit = [this] {
        for (int k = 0; k < 30; k++) update_ship_specs(0);
        for (int k = 0; k < 10; k++) frame();
    };
    visit();
    const long rss_after_one = resident_bytes();
    const size_t record_after_one = REPLAY_figures().input_bytes;
    for (int v = 1; v < 20; v++) visit();
    EXPECT_LT(resident_bytes() - rss_after_one, 1l << 20) << "resident memory after 20 visits against one";
    // 190 steps of flight with no key touched.
    EXPECT_LT(REPLAY_figures().input_bytes - record_after_one, 190u * 64u);

    const size_t before_edit = REPLAY_figures().input_bytes;
    veh[0].engn_thrust[10] *= 1.5f;
    veh[1].wpn_type[0] = WPN_NONE;
    update_ship_specs(0);
    update_ship_specs(1);
    frame();
    EXPECT_LT(REPLAY_figures().input_bytes - before_edit, 4096u) << "two edits, not two designs";
    for (int k = 0; k < 20; k++) frame();
    const uint64_t live_end = state_hash();
    ASSERT_TRUE(REPLAY_play_start());
    REPLAY_seek(1e9);
    EXPECT_EQ(state_hash(), live_end) << "the edits replay (the hash holds the designs)";
}

// [SECTION] replay files

namespace {

// Where the replay file tests write; emptied before and after each.
struct scratch_folder {
    std::string dir;
    scratch_folder()
    {
        dir = (std::filesystem::temp_directory_path() / ("orbrix_replay_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~scratch_folder()
    {
        ::chmod(dir.c_str(), 0755);
        std::filesystem::remove_all(dir);
    }
    std::string file(const char* name) const { return dir + "/" + name; }
    size_t entries() const
    {
        size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir)) n += !e.path().empty();
        return n;
    }
};

std::vector<uint8_t> slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

uint64_t get64(const std::vector<uint8_t>& b, size_t at)
{
    uint64_t x;
    std::memcpy(&x, b.data() + at, 8);
    return x;
}

void put64(std::vector<uint8_t>& b, size_t at, uint64_t x) { std::memcpy(b.data() + at, &x, 8); }

// Seals a body changed by a test, so that the reader's checks behind the
// checksum are the ones that have to find the damage.
void reseal(std::vector<uint8_t>& img)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = REPLAY_HEADER_BYTES; i < img.size(); i++) h = (h ^ img[i]) * 1099511628211ull;
    put64(img, REPLAY_CHECKSUM_AT, h);
}

// The record REPLAY_play_start would play, as bytes.
std::vector<uint8_t> current_body()
{
    std::vector<uint8_t> b;
    REPLAY_encode(b);
    return b;
}

} // namespace

// A saved engagement opened in a different world (other designs, another
// region) plays exactly as the live run flew.
TEST_F(Replay, AReplayFileReplaysTheEngagementWithoutItsShipAndRegionFiles)
{
    scratch_folder tmp;
    start_engagement();
    const live_run live = fly(PACES[1]);
    std::vector<uint8_t> live_flt(reinterpret_cast<const uint8_t*>(flt), reinterpret_cast<const uint8_t*>(flt + MAX_SHIPS));
    std::vector<uint8_t> live_obj(reinterpret_cast<const uint8_t*>(obj), reinterpret_cast<const uint8_t*>(obj + reg.num_objs));
    const std::string path = tmp.file("fight.orr");
    // Saved while a step is under way: that step is not part of the record yet.
    REPLAY_record_step();
    ASSERT_TRUE(REPLAY_write(path.c_str()));
    EXPECT_TRUE(alerts_seen().empty());
    EXPECT_EQ(tmp.entries(), 1u) << "no temporary file is left beside it";

    // Another session: other ships, another region, a fresh record.
    fresh_world();
    arm_ship(0, 3);
    set.num_ships = 1;
    sim_srand(99);
    rand_space_region(REG_RINGED_ROCK);
    init_trajectories();
    for (int k = 0; k < 50; k++) frame();
    auto bytes_of = [](const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        return std::vector<uint8_t>(b, b + n);
    };
    const auto own_veh = bytes_of(veh, sizeof veh), own_flt = bytes_of(flt, sizeof flt);
    const auto own_obj = bytes_of(obj, sizeof obj), own_reg = bytes_of(&reg, sizeof reg);
    const auto own_set = bytes_of(&set, sizeof set);

    char why[REPLAY_WHY_LEN] = "";
    ASSERT_TRUE(REPLAY_read(path.c_str(), why, sizeof why)) << why;
    ASSERT_TRUE(REPLAY_play_start());
    EXPECT_NEAR(REPLAY_length(), live.time.back(), 1e-9);
    size_t k = 0;
    while (REPLAY_step()) {
        ASSERT_LT(k, live.hash.size());
        ASSERT_EQ(state_hash(), live.hash[k]) << "step " << k;
        k++;
    }
    EXPECT_EQ(k, live.hash.size());
    EXPECT_EQ(std::memcmp(flt, live_flt.data(), live_flt.size()), 0) << "the flight states at the end";
    ASSERT_EQ((size_t)reg.num_objs * sizeof(obj_struct), live_obj.size());
    EXPECT_EQ(std::memcmp(obj, live_obj.data(), live_obj.size()), 0) << "the objects at the end";
    EXPECT_EQ(std::memcmp(&fight, live.fight_after.data(), sizeof fight), 0) << "the fight record";

    // Leaving the file's replay gives the player their own ships, region and
    // flight back, once.
    REPLAY_play_stop();
    ASSERT_TRUE(REPLAY_restore_live_world());
    EXPECT_EQ(bytes_of(veh, sizeof veh), own_veh) << "the designs";
    EXPECT_EQ(bytes_of(flt, sizeof flt), own_flt) << "the flight states";
    EXPECT_EQ(bytes_of(obj, sizeof obj), own_obj) << "the region's objects";
    EXPECT_EQ(bytes_of(&set, sizeof set), own_set) << "the settings";
    std::vector<uint8_t> reg_now = bytes_of(&reg, sizeof reg), reg_own = own_reg;
    // The planet's mesh stamp is new, so that the renderer builds it again.
    const size_t stamp = offsetof(reg_struct, planet_serial);
    std::memset(reg_now.data() + stamp, 0, sizeof reg.planet_serial);
    std::memset(reg_own.data() + stamp, 0, sizeof reg.planet_serial);
    EXPECT_EQ(reg_now, reg_own) << "the region";
    EXPECT_FALSE(REPLAY_restore_live_world()) << "no file's world is left to leave";
}

TEST_F(Replay, ADamagedTruncatedOrForeignReplayFileIsRefusedWithItsReasonAndChangesNothing)
{
    start_engagement();
    fly(PACES[0]);
    std::vector<uint8_t> good;
    ASSERT_TRUE(REPLAY_file_image(good));
    const size_t H = REPLAY_HEADER_BYTES;
    // Where the body's fields lie: the start image, the stream, the steps.
    const size_t stream_len_at = H + 8 + get64(good, H);
    const size_t stream_at = stream_len_at + 8;
    const size_t steps_at = stream_at + get64(good, stream_len_at);

    using edit = void (*)(std::vector<uint8_t>&, size_t, size_t);
    const struct {
        const char* what;
        edit change;
        const char* reason;   // a piece of the reason given
    } cases[] = {
        {"empty", [](auto& b, size_t, size_t) { b.clear(); }, "too short"},
        {"cut in the header", [](auto& b, size_t, size_t) { b.resize(50); }, "too short"},
        {"cut after the header", [](auto& b, size_t, size_t) { b.resize(REPLAY_HEADER_BYTES); }, "cut short"},
        {"cut in the stream", [](auto& b, size_t s, size_t) { b.resize(s + 100); }, "cut short"},
        {"last byte missing", [](auto& b, size_t, size_t) { b.pop_back(); }, "cut short"},
        {"a byte too many", [](auto& b, size_t, size_t) { b.push_back(0); }, "goes on past"},
        {"another kind of file", [](auto& b, size_t, size_t) { std::memcpy(b.data(), "I\n2 vers", 8); },
         "not a replay file"},
        {"a later format", [](auto& b, size_t, size_t) { b[8] = REPLAY_FILE_VERSION + 1; }, "this game reads format"},
        {"other simulation rules", [](auto& b, size_t, size_t) { b[REPLAY_RULES_AT] ^= 0x40; }, "simulation differs"},
        {"another ship record", [](auto& b, size_t, size_t) { b[REPLAY_SIZES_AT] ^= 4; }, "simulation differs"},
        {"a flipped byte", [](auto& b, size_t s, size_t) { b[s + 5] ^= 0x10; }, "checksum"},
        {"an absurd length", [](auto& b, size_t, size_t) { put64(b, REPLAY_BODY_LEN_AT, 1ull << 40); }, "impossible length"},
        {"an absurd step count",
         [](auto& b, size_t, size_t st) {
             put64(b, st, ~0ull / 2);
             reseal(b);
         },
         "step count is larger"},
        {"an absurd start image length",
         [](auto& b, size_t, size_t) {
             put64(b, REPLAY_HEADER_BYTES, 1ull << 40);
             reseal(b);
         },
         "ends early"},
        {"a run outside the state",
         [](auto& b, size_t s, size_t) {
             const uint32_t far = 0xFFFFFFF0u;
             std::memcpy(b.data() + s + 4, &far, 4);   // the first step's first run
             reseal(b);
         },
         "input stream is damaged"},
    };
    const std::vector<uint8_t> body_before = current_body();
    const uint64_t world_before = state_hash();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> img = good;
        c.change(img, stream_at, steps_at);
        char why[REPLAY_WHY_LEN] = "";
        EXPECT_FALSE(REPLAY_read_bytes(img.data(), img.size(), why, sizeof why));
        EXPECT_NE(std::string(why).find(c.reason), std::string::npos) << why;
        EXPECT_EQ(current_body(), body_before) << "the record changed";
        EXPECT_EQ(state_hash(), world_before) << "the world changed";
        EXPECT_FALSE(REPLAY_is_playing());
    }
    // The first step holds a run: the case above damaged something real.
    uint32_t first_step_bytes;
    std::memcpy(&first_step_bytes, good.data() + stream_at, 4);
    ASSERT_GE(first_step_bytes, 12u);

    // The good image itself is taken.
    char why[REPLAY_WHY_LEN] = "";
    EXPECT_TRUE(REPLAY_read_bytes(good.data(), good.size(), why, sizeof why)) << why;
    EXPECT_EQ(current_body(), body_before);
}

// A file from elsewhere whose numbers were changed behind a good checksum:
// every index, count and number it would put into the world is checked,
// in its start and in what a step brings in, before anything is taken.
TEST_F(Replay, AReplayFileBringingInValuesTheWorldCannotHoldIsRefused)
{
    start_engagement();
    fly(PACES[0]);
    std::vector<uint8_t> good;
    ASSERT_TRUE(REPLAY_file_image(good));
    // The start image: the flight states, the explosions, the fight record,
    // the recorder's own 16 bytes, the next explosion, the sun, the planet,
    // the object count, the ship count and four settings, the step length;
    // the designs and the objects after the per-step part.
    const size_t start = REPLAY_HEADER_BYTES + 8;
    const size_t fight_at = start + sizeof flt + sizeof blo;
    const size_t blast_index_at = fight_at + sizeof fight + 16;
    const size_t num_objs_at = blast_index_at + 4 + 8 + 8;
    const size_t prd_at = num_objs_at + 4 + 4 + 4 * 4;
    const size_t veh_at = start + REPLAY_layout().watched_bytes;
    const size_t obj_at = veh_at + sizeof veh;
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t x) { std::memcpy(b.data() + at, &x, 4); };
    const uint32_t nan = 0x7FC00000u, inf = 0x7F800000u;
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
        const char* reason;
    } cases[] = {
        {"the laser's last victim one past the ships", fight_at + offsetof(fight_struct, laser_hit_ship), 10,
         "laser"},
        {"the laser's last victim far past the ships", fight_at + offsetof(fight_struct, laser_hit_ship), 268435456,
         "laser"},
        {"a failure cause past the causes", fight_at + offsetof(fight_struct, fail_cause) + 8, 7, "cause"},
        {"the player's target past the objects", start + offsetof(flt_struct, targ_index), MAX_OBJS, "target"},
        {"the player's weapon slot past the slots", start + offsetof(flt_struct, weapon_sel), MAX_WEAPONS,
         "weapon"},
        {"a torpedo count past the tubes", start + sizeof(flt_struct) + offsetof(flt_struct, torp_num), 1000,
         "torpedo"},
        {"a position that is no number", start + offsetof(flt_struct, x), nan, "no number"},
        {"an explosion of no kind", start + sizeof flt + 3 * sizeof(blo_struct), 9, "explosion"},
        {"the next explosion past the ring", blast_index_at, MAX_BLASTS, "explosion"},
        {"more objects than the table", num_objs_at, MAX_OBJS + 1, "object count"},
        {"a step ten seconds long", prd_at, 0x41200000u, "length"},
        {"a step of infinite length", prd_at, inf, "length"},
        {"a design's engine type", veh_at + offsetof(veh_struct, engn_type) + 12, 99, "type 99"},
        {"a design's part type", veh_at + sizeof(veh_struct) + offsetof(veh_struct, prt_type), 11, "part"},
        {"a design carrying too many torpedoes", veh_at + offsetof(veh_struct, torp_num), 100, "torpedoes"},
        {"an object of no kind", obj_at + 5 * sizeof(obj_struct), 5, "object"},
        {"an object's speed no number", obj_at + offsetof(obj_struct, vxyz), inf, "no number"},
    };
    const std::vector<uint8_t> body_before = current_body();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> img = good;
        put32(img, c.at, c.value);
        reseal(img);
        char why[REPLAY_WHY_LEN] = "";
        EXPECT_FALSE(REPLAY_read_bytes(img.data(), img.size(), why, sizeof why));
        EXPECT_NE(std::string(why).find(c.reason), std::string::npos) << why;
        EXPECT_EQ(current_body(), body_before) << "the record changed";
    }

    // The same value brought in by a step rather than by the start.
    fresh_world();
    start_engagement();
    for (int k = 0; k < 30; k++) frame();
    fight.laser_hit_ship = 10;   // between two steps, as a key's command lands
    for (int k = 0; k < 30; k++) frame();
    std::vector<uint8_t> carried;
    ASSERT_TRUE(REPLAY_file_image(carried));
    char why[REPLAY_WHY_LEN] = "";
    EXPECT_FALSE(REPLAY_read_bytes(carried.data(), carried.size(), why, sizeof why));
    EXPECT_NE(std::string(why).find("a step of its input stream: the ship last hit by the laser"), std::string::npos)
        << why;
}

// The file is the record as it stands, written piece by piece; a record
// longer than the reader takes is refused before anything is written.
TEST_F(Replay, ASavedReplayIsOnlyWhatTheReaderTakesBack)
{
    scratch_folder tmp;
    start_engagement();
    fly(PACES[0]);
    std::vector<uint8_t> whole_image;
    ASSERT_TRUE(REPLAY_file_image(whole_image));
    const uint64_t body = REPLAY_body_bytes();
    EXPECT_EQ(body + REPLAY_HEADER_BYTES, whole_image.size());

    const std::string path = tmp.file("long.orr");
    REPLAY_set_max_body(body - 1);
    alerts_seen().clear();
    EXPECT_TRUE(REPLAY_too_long_to_save(body));
    EXPECT_FALSE(REPLAY_write(path.c_str()));
    ASSERT_EQ(alerts_seen().size(), 2u) << "said once by the question, once by the save";
    EXPECT_NE(alerts_seen()[1].l1.find("too long to save"), std::string::npos) << alerts_seen()[1].l1;
    EXPECT_EQ(tmp.entries(), 0u) << "nothing written";
    char why[REPLAY_WHY_LEN] = "";
    EXPECT_FALSE(REPLAY_read_bytes(whole_image.data(), whole_image.size(), why, sizeof why));

    REPLAY_set_max_body(body);
    EXPECT_FALSE(REPLAY_too_long_to_save(body));
    ASSERT_TRUE(REPLAY_write(path.c_str()));
    EXPECT_EQ(slurp(path), whole_image) << "the streamed file is the record";
    EXPECT_TRUE(REPLAY_read(path.c_str(), why, sizeof why)) << why;
    REPLAY_set_max_body(REPLAY_MAX_BODY);
    EXPECT_EQ(REPLAY_max_body(), REPLAY_MAX_BODY);
}

// A save that fails half-way (a full disk) or cannot start (a read-only
// folder) leaves nothing under the chosen name, and an old file as it was.
TEST_F(Replay, AFailedReplaySaveLeavesNoHalfWrittenFile)
{
    scratch_folder tmp;
    start_engagement();
    fly(PACES[0]);
    const std::string old_path = tmp.file("old.orr"), new_path = tmp.file("new.orr");
    ASSERT_TRUE(REPLAY_write(old_path.c_str()));
    const std::vector<uint8_t> old_bytes = slurp(old_path);

    for (const std::string& target : {old_path, new_path}) {
        SCOPED_TRACE(target);
        alerts_seen().clear();
        IO_set_write_fail_after(100000);
        EXPECT_FALSE(REPLAY_write(target.c_str()));
        IO_set_write_fail_after(-1);
        EXPECT_EQ(alerts_seen().size(), 1u) << "the write-failure alert";
        EXPECT_EQ(tmp.entries(), 1u) << "only the old file";
        EXPECT_EQ(slurp(old_path), old_bytes);
    }

    // Root writes anywhere, so the read-only save runs in a child that has
    // given its privileges up.
    ::chmod(tmp.dir.c_str(), 0555);
    int saved = -1;
    if (::geteuid() == 0) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && REPLAY_write(new_path.c_str());
            _exit(ok ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        saved = WEXITSTATUS(status);
    } else {
        saved = REPLAY_write(new_path.c_str()) ? 1 : 0;
    }
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(tmp.entries(), 1u);
    EXPECT_FALSE(std::filesystem::exists(new_path));
}

// The rocks and the planet are drawn from meshes the simulation never
// reads: the file carries them, so a replay opened over another region shows
// the region it was flown in.
TEST_F(Replay, AReplayFileCarriesTheRegionsMeshes)
{
    scratch_folder tmp;
    for (int region : {REG_ASTEROID_COURSE, REG_PLANET_ORBIT}) {
        SCOPED_TRACE(region);
        fresh_world();
        arm_ship(0, 20);
        set.num_ships = 1;
        sim_srand(555);
        rand_space_region(region);
        init_trajectories();
        for (int k = 0; k < 20; k++) frame();
        // What the flight began with: each rock's mesh (less its stamp), the planet's.
        auto meshes = [] {
            std::vector<uint8_t> v;
            for (int g = 0; g < reg.num_objs; g++) {
                if (obj[g].type != OBJ_ASTEROID && obj[g].type != OBJ_COMET) continue;
                obj_mesh_struct m = obj_mesh[g];
                m.mesh_serial = 0;
                const auto* b = reinterpret_cast<const uint8_t*>(&m);
                v.insert(v.end(), b, b + sizeof m);
            }
            if (reg.planet_here) {
                const auto* b = reinterpret_cast<const uint8_t*>(reg.planet_xyz);
                v.insert(v.end(), b, b + sizeof reg.planet_xyz);
            }
            return v;
        };
        const std::vector<uint8_t> flown = meshes();
        ASSERT_GT(flown.size(), sizeof(obj_mesh_struct)) << "the region has rocks or a planet";
        const std::string path = tmp.file("scenery.orr");
        ASSERT_TRUE(REPLAY_write(path.c_str()));

        fresh_world();
        sim_srand(1);
        rand_space_region(REG_TARGET_COURSE);
        init_trajectories();
        std::vector<uint32_t> old_serials;
        for (const obj_mesh_struct& m : obj_mesh) old_serials.push_back(m.mesh_serial);
        const uint32_t old_planet = reg.planet_serial;
        char why[REPLAY_WHY_LEN] = "";
        ASSERT_TRUE(REPLAY_read(path.c_str(), why, sizeof why)) << why;
        ASSERT_TRUE(REPLAY_play_start());
        EXPECT_EQ(meshes(), flown);
        // New stamps, so that the renderer builds each mesh again.
        for (int g = 0; g < reg.num_objs; g++)
            if (obj[g].type == OBJ_ASTEROID || obj[g].type == OBJ_COMET) {
                ASSERT_NE(obj_mesh[g].mesh_serial, old_serials[g]);
            }
        if (reg.planet_here) {
            EXPECT_NE(reg.planet_serial, old_planet);
        }
        REPLAY_play_stop();
    }
}
