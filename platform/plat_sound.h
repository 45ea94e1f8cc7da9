// plat_sound.h -- the platform's sound output: one buffer and one source per sound slot
//
// Game code talks to the mixer only through these calls. Volumes arrive as
// linear gains and frequencies as pitch ratios (1.0 = the buffer's own rate);
// the game converts its own units before calling.
#pragma once

constexpr int PLAT_SOUND_SLOTS = 8;

// Opens the default output device and makes its context current. False when
// there is no device; `why` then says what went wrong.
bool PLAT_sound_open(char* why, int dim);
void PLAT_sound_close();
bool PLAT_sound_is_open();

// Replaces the slot's buffer with PCM samples (8- or 16-bit, mono or
// stereo). False when the mixer refuses the format or the data.
bool PLAT_sound_load(int slot, const unsigned char* pcm, int bytes, int channels, int bits, int rate);
// Starts the slot from its first sample; false when the source did not start.
bool PLAT_sound_play(int slot, bool loop);
void PLAT_sound_stop(int slot);
// False when the mixer rejected either value.
bool PLAT_sound_set_gain_pitch(int slot, float gain, float pitch);
// The gain of the whole mix (the listener's), above 1 allowed.
bool PLAT_sound_set_mix_gain(float gain);

// What the mixer holds now, for checks: playing, looping, gain and pitch.
bool PLAT_sound_playing(int slot);
bool PLAT_sound_looping(int slot);
void PLAT_sound_gain_pitch(int slot, float* gain, float* pitch);
