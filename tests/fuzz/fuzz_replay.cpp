// fuzz_replay.cpp -- libFuzzer target: reading a replay file, then flying what it drives and the HUD's look at it
#include "fuzz_common.h"

#include "core/hl_util.h"
#include "region/region_gen.h"
#include "sim/fight.h"
#include "sim/replay.h"
#include "sim/replay_file.h"
#include "sim/trajectory.h"
#include "tests/fixtures/test_ship.h"

#include <vector>

namespace {

// A body's start: the start image of a real engagement (the player armed,
// an enemy, a target course), recorded once per process. The input follows
// it as the stream, the step times, the snapshots and the scenery, so that
// the fuzzer works on what a replay brings in over a world worth flying.
// Read through REPLAY_adopt itself: the header and checksum in front are
// the reader's first call's business, and hashing megabytes per input would
// leave no time for anything else.
const std::vector<uint8_t>& start_of_body()
{
    static std::vector<uint8_t> prefix;
    if (!prefix.empty()) return prefix;
    fill_constants();
    fill_lookup_tables();
    mnw.prd_FM = 0.02f;
    set.rat_number = set.rat_size = set.rat_detail = 1.0f;
    set.ship_scatter = 3000;
    arm_ship(0, 8);
    arm_ship(1, 4);
    flt[1].is_enemy = 1;
    set.num_ships = 2;
    sim_srand(4242);
    rand_space_region(REG_TARGET_COURSE);
    init_trajectories();
    for (int k = 0; k < 3; k++) {
        for (int s = 0; s < set.num_ships; s++)
            if (flt[s].in_play) manage_ship_physics(s);
        manage_space();
    }
    std::vector<uint8_t> body;
    if (!REPLAY_encode(body)) __builtin_trap();
    uint64_t n;
    std::memcpy(&n, body.data(), 8);
    if (n != REPLAY_layout().start_bytes) __builtin_trap();
    prefix.assign(body.begin(), body.begin() + (std::ptrdiff_t)(8 + n));
    return prefix;
}

// What the HUD and the overlay index with, read after each step as they
// read it every frame.
void look_as_the_hud_does()
{
    const int hit = fight_laser_hit_ship_in_play();
    if (hit >= MAX_SHIPS) __builtin_trap();
    if (hit >= 0 && !flt[hit].in_play) __builtin_trap();
    (void)target_exists(0);
    (void)laser_on_target(0);
    (void)attitude_control_failed(0);
    (void)hull_fraction(0);
    (void)next_enemy_target();
    for (const blo_struct& b : blo)
        if (b.type < 0 || b.type > BLAST_SHIP_BREAKUP) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_setup();
    static std::vector<uint8_t> body;
    if (body.empty()) body = start_of_body();
    const size_t prefix = start_of_body().size();
    char why[REPLAY_WHY_LEN];
    const bool had = REPLAY_has_record();
    // The whole file, header first: a refused file leaves the record as it
    // was and always says why.
    why[0] = 0;
    if (!REPLAY_read_bytes(data, size, why, sizeof why) && (!why[0] || REPLAY_has_record() != had)) __builtin_trap();

    body.resize(prefix);
    body.insert(body.end(), data, data + size);
    why[0] = 0;
    if (!REPLAY_adopt(body.data(), body.size(), why, sizeof why)) {
        if (!why[0]) __builtin_trap();
        return 0;
    }
    // Taken: it plays, with the HUD looking after every step, seeks back and
    // plays again without leaving its record.
    if (!REPLAY_play_start()) __builtin_trap();
    look_as_the_hud_does();
    for (int k = 0; k < 200 && REPLAY_step(); k++) look_as_the_hud_does();
    REPLAY_seek(0.0);
    look_as_the_hud_does();
    REPLAY_seek(1e9);
    look_as_the_hud_does();
    REPLAY_play_stop();
    return 0;
}
