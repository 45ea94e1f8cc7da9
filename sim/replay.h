// replay.h -- the flight recorder: each engagement's start, every physics step's outside inputs, snapshots; exact playback
//
// Recording is always on. init_trajectories begins a record with a copy of
// everything the flight step reads (designs, flight states, objects,
// explosions, the fight record, the clocks, the settings it reads, the random
// stream); the flight step then notes, at the start of each physics step,
// every byte of that state that changed since the last step ended (keys,
// weapon and target commands, pause, the step length, the tick flags) and the
// stick values it read through hooks.joy_get. Every few seconds of game time a
// snapshot (the difference from the start) lets playback seek. Since the
// simulation is deterministic, the start plus those inputs reproduce every
// step byte for byte, at whatever step lengths the live run flew.
//
// Owned here; wiped by REPLAY_begin (the current record moves to the previous
// slot when it holds any step), never by anything else.
#pragma once

#include "core/hl_types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// --- recording (called by the simulation itself) -----------------------------
void REPLAY_begin();   // init_trajectories: a new engagement begins
// The flight step restarts the engagement (a crash on a planet): the next
// REPLAY_begin waits for the end of this step, so the old record keeps it whole.
void REPLAY_restart_within_step();
// The first call of a physics step (from manage_ship_physics or
// manage_space, whichever comes first) notes what changed from outside.
void REPLAY_record_step();
// Ship 0's stick: its axes before and after hooks.joy_get wrote them.
void REPLAY_record_stick(const float* before, const flt_struct& f);
// Design s may have changed (update_ship_specs, as the editor calls it once
// a frame): the next step compares it with what the record holds of it and
// keeps the words that differ; the designs are too large to compare each step.
void REPLAY_design_changed(int s);
// manage_space's end: the physics step is complete.
void REPLAY_step_done();
// Off for a bench that times the flight without it; on by default.
void REPLAY_set_recording(bool on);

// --- playback ---------------------------------------------------------------
// Stops recording and puts the world at the start of the last engagement
// (the current record, or the previous one when the current holds no step),
// setting the player's own world aside first (REPLAY_restore_live_world).
// False when there is nothing to play.
bool REPLAY_play_start();
// Whether REPLAY_play_start has a record to play (and a replay file one to save).
bool REPLAY_has_record();
// Leaves playback; the caller restarts the live engagement.
void REPLAY_play_stop();
bool REPLAY_is_playing();
// Flies the next recorded step exactly as the live run did; false at the end.
bool REPLAY_step();
// The state after the last step that ended at or before t (seconds of
// flight from the start): from the nearest snapshot, forward step by step.
void REPLAY_seek(double t);
// Instead of reading the stick, ship 0 gets the axes it had live.
void REPLAY_play_stick(flt_struct& f);
double REPLAY_time();     // flight time of the playback position
double REPLAY_length();   // flight time of the record played

// --- the record as bytes (replay files, sim/replay_file.cpp) ----------------
// The sizes of the state the record copies: a record made where any differs
// cannot be played here.
struct replay_layout {
    uint32_t start_bytes;     // the start image
    uint32_t watched_bytes;   // the part compared every step
};
replay_layout REPLAY_layout();
// The record REPLAY_play_start would play, as a body of little-endian
// fields (sim/replay_file.cpp lays it out); false when there is none.
bool REPLAY_encode(std::vector<uint8_t>& body);
// The same body handed over piece by piece, in order, never gathered: a
// long record is hundreds of megabytes, and a save needs no copy of it.
using replay_put = void (*)(void* to, const uint8_t* p, size_t n);
bool REPLAY_encode_to(replay_put put, void* to);
// A body made by REPLAY_encode, checked to its last byte. A good one becomes
// the record REPLAY_play_start plays (playback and recording stop; the
// current record becomes the previous one). A bad one changes nothing and
// why (dim bytes) says what is wrong with it.
bool REPLAY_adopt(const uint8_t* body, size_t n, char* why, int dim);
// A replay flies the designs it was recorded with, and an adopted file its
// own region too: the world as it was before the first replay or file took
// it (designs, flight states, objects and their meshes, region, explosions,
// settings) is kept, and this puts it back when the replay is left. False
// when the world is the player's already.
bool REPLAY_restore_live_world();
// Whether the player's own world is set aside (a replay or an opened file
// holds the world): what is on screen then is not the player's to save.
bool REPLAY_holds_live_world();

// --- figures ----------------------------------------------------------------
struct replay_figures {
    long steps;
    int snapshots;
    double seconds;          // flight time recorded
    size_t input_bytes;      // the per-step stream
    size_t snapshot_bytes;   // the snapshots' differences
    size_t start_bytes;      // the copy of the start
};
replay_figures REPLAY_figures();   // the record being written (or played)
