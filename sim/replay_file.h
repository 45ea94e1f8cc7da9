// replay_file.h -- replay files: the flight recorder's record on disk, self-contained, checked on the way in
//
// A replay file holds the start image of the engagement (the designs, the
// region's objects, the flight states), every step's inputs and the
// snapshots, so it plays without the ship and region files it was flown
// with. Layout, every field little-endian and of fixed size:
//   0   char[8]   magic "ORBRIXRP"
//   8   u32       format version (REPLAY_FILE_VERSION)
//   12  char[32]  the game's version that wrote it, NUL-padded
//   44  u32       simulation rules (REPLAY_SIM_RULES)
//   48  u32 x 10  sizes of the records the body copies: veh, flt, obj, blo,
//                 fight, con, the whole start image, its per-step part, a
//                 rock's mesh, the planet's mesh
//   88  u64       body length
//   96  u64       body checksum (64-bit FNV-1a)
//   104 body      sim/replay.cpp's REPLAY_encode
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int REPLAY_FILE_VERSION = 1;
// Bump when the flight step's rules change so that the same inputs would fly
// differently: files from before are then refused, never replayed wrong.
constexpr uint32_t REPLAY_SIM_RULES = 1;
constexpr size_t REPLAY_HEADER_BYTES = 104;
constexpr size_t REPLAY_RULES_AT = 44;
constexpr size_t REPLAY_SIZES_AT = 48;
constexpr size_t REPLAY_BODY_LEN_AT = 88;
constexpr size_t REPLAY_CHECKSUM_AT = 96;
// No record of a 30-minute engagement comes near this; a length above it is
// a damaged file, refused before anything is allocated.
constexpr uint64_t REPLAY_MAX_BODY = 1ull << 31;
// Room for a reason given by the readers below.
constexpr int REPLAY_WHY_LEN = 200;

// Writes the record REPLAY_play_start would play to path through the atomic
// output stream, streamed from the record without a copy of it (a failed
// save shows the write-failure alert and leaves any old file as it was). A
// record longer than the readers take is refused with a warning before
// anything is written. False when there is nothing recorded or the save failed.
bool REPLAY_write(const char* path);
// The body length of the record REPLAY_write would save (0 when none), and
// whether it is too long to save: then the warning has been shown.
uint64_t REPLAY_body_bytes();
bool REPLAY_too_long_to_save(uint64_t body_len);
// The largest body the reader takes and the writer writes: REPLAY_MAX_BODY,
// lowered by tests that cannot fly two gigabytes.
void REPLAY_set_max_body(uint64_t n);
uint64_t REPLAY_max_body();
// The file's bytes, header and body, as REPLAY_write writes them (tests
// damage them); false when there is nothing recorded.
bool REPLAY_file_image(std::vector<uint8_t>& out);
// This build's header, then body: a file whose header and checksum are good
// whatever the body holds (the fuzz target's way past the checksum).
std::vector<uint8_t> REPLAY_file_around(const std::vector<uint8_t>& body);

// Reads a replay file; a good one becomes the record REPLAY_play_start plays.
// A damaged, truncated, foreign or incompatible one changes nothing and why
// (REPLAY_WHY_LEN bytes) says what is wrong, in words.
bool REPLAY_read(const char* path, char* why, int dim);
// The same on a file's bytes already in memory.
bool REPLAY_read_bytes(const uint8_t* p, size_t n, char* why, int dim);
