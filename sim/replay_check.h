// replay_check.h -- what a replay file may put into the world: every index, count and number checked before it flies
//
// A replay file comes from anywhere, and its record is copied byte for byte
// into the records the flight step, the HUD and the renderer index with.
// The reader (sim/replay.cpp, REPLAY_adopt) runs these over the start image,
// every step's changes and every snapshot, as the ship file reader checks a
// design: anything these pass can be flown and drawn. Each answers null for
// a good record, else a phrase saying what is wrong (held until the next call).
#pragma once

#include "core/hl_types.h"
#include "sim/fight.h"

// A step longer than this is no frame the game flies.
constexpr float REPLAY_MAX_STEP_S = 1.0f;

const char* REPLAY_check_design(const veh_struct& v);
const char* REPLAY_check_flight(const flt_struct& f);
const char* REPLAY_check_object(const obj_struct& o);
const char* REPLAY_check_blast(const blo_struct& b);
const char* REPLAY_check_fight(const fight_struct& f);
const char* REPLAY_check_constants(const con_struct& c);
const char* REPLAY_check_mesh(const obj_mesh_struct& m);
// The planet's mesh: its points and normals, n floats each.
const char* REPLAY_check_floats(const float* x, size_t n, const char* what);

// The single values the recorder keeps beside the records; `what` names
// the value in the reason.
const char* REPLAY_check_index(int32_t i, int32_t lo, int32_t hi, const char* what);
const char* REPLAY_check_number(float x, const char* what);
