// replay_drive.h -- the playback's speed and position: the overlay's seven replay controls, each frame's move
//
// The recorder (replay.h) can only step and seek; this holds which way and
// how fast the player watches, and turns a frame of real time into the
// wanted replay time. Reset by REPLAY_drive_start, never by anything else.
#pragma once

// The overlay's replay controls, numbered as their datagrams to slot 17 are.
enum {
    REPLAY_FAST_REVERSE = 2,
    REPLAY_REVERSE = 3,
    REPLAY_SLOW_REVERSE = 4,
    REPLAY_STOP = 5,
    REPLAY_SLOW_FORWARD = 6,
    REPLAY_FORWARD = 7,
    REPLAY_FAST_FORWARD = 8,
};
constexpr int REPLAY_CONTROLS = REPLAY_FAST_FORWARD - REPLAY_FAST_REVERSE + 1;

// Replay seconds per real second for a control (-8 ... 8); 0 for another number.
float REPLAY_control_speed(int control);
// Where the playback should stand after `frame` real seconds at `speed`,
// from `wanted`, held within the record [0, length].
double REPLAY_next_wanted(double wanted, float speed, double frame, double length);

// Playback begins at the record's start, forward at speed 1.
void REPLAY_drive_start();
void REPLAY_set_speed(float speed);
float REPLAY_speed();
// One frame of the replay: the wanted time moves by speed x frame and the
// recorder flies (or seeks back) to it.
void REPLAY_drive(double frame);
// A replay whose last frame did not move (stopped, or held at an end): the
// data outputs then stand still as in a paused flight. False when not playing.
bool REPLAY_standing_still();
