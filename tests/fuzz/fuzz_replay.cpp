// fuzz_replay.cpp -- libFuzzer target: reading a replay file, whole and behind a good header and checksum
#include "fuzz_common.h"

#include "sim/replay.h"
#include "sim/replay_file.h"

#include <vector>

namespace {

// The input follows a start image of the right size, behind a good header
// and checksum, so that the fuzzer works on the stream, the step times and
// the snapshots rather than on the checksum.
std::vector<uint8_t> sealed(const uint8_t* data, size_t size)
{
    const uint64_t start = REPLAY_layout().start_bytes;
    std::vector<uint8_t> body(8 + start, 0);
    std::memcpy(body.data(), &start, 8);
    body.insert(body.end(), data, data + size);
    return REPLAY_file_around(body);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_setup();
    char why[REPLAY_WHY_LEN];
    const bool had = REPLAY_has_record();
    // A refused file leaves the record as it was and always says why.
    if (!REPLAY_read_bytes(data, size, why, sizeof why) && (!why[0] || REPLAY_has_record() != had)) __builtin_trap();
    std::vector<uint8_t> img = sealed(data, size);
    why[0] = 0;
    if (!REPLAY_read_bytes(img.data(), img.size(), why, sizeof why)) {
        if (!why[0]) __builtin_trap();
        return 0;
    }
    // Taken: it plays, seeks back and plays again without leaving its record.
    if (!REPLAY_play_start()) __builtin_trap();
    for (int k = 0; k < 50 && REPLAY_step(); k++) {
    }
    REPLAY_seek(0.0);
    REPLAY_seek(1e9);
    REPLAY_play_stop();
    return 0;
}
