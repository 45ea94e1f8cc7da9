// sound.h -- the three game sounds: WAVE loading, playing, pitch and loudness, thruster roar, click
//
// Sounds are numbered 0 to 2 and loaded once by the world's start-up. When
// no sound device could be opened (mnw.sound_avail 0) every call here does
// nothing and the game runs silently.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

enum {
    SND_AVIONICS = 0,    // cockpit hum, looping
    SND_THRUSTERS = 1,   // rocket roar, looping; follows the thrust
    SND_CLICK = 2,       // one-shot on every mouse click
    SND_COUNT = 3,
};

// The rate every sound file must have, and the frequency ratio 1.0.
constexpr int SND_RATE = 22050;
// The gain of the whole mix. A source's own gain stops at 1, and a centred
// mono sound reaches each stereo channel at about half its level, so the mix
// is raised as one: at full volume and full throttle the roar and the hum
// peak near -3 dBFS (the files keep the hum and the click low enough that
// all three at once stay below full scale).
constexpr float SND_MIX_GAIN = 5.5f;

// Per-sound state; reset by SOUND_init, kept for the run.
struct snd_struct {
    int buffer_inited[SND_COUNT];    // loaded
    int buffer_playing[SND_COUNT];   // started and not stopped since
    int snd_loops[SND_COUNT];
    float sound_duration[SND_COUNT]; // seconds of sound in the file
    float chan_expiration[SND_COUNT];// REAL_time at which the channel's last one-shot ends
};
extern snd_struct snd;

// --- WAVE files ------------------------------------------------------------
// Outcome of reading a file; each failure has its own alert text.
enum {
    WAVE_OK = 0,
    WAVE_CANNOT_OPEN,
    WAVE_NOT_RIFF,
    WAVE_NOT_WAVE,
    WAVE_NO_FMT,
    WAVE_NO_FMT_SIZE,
    WAVE_BAD_FMT,
    WAVE_NOT_PCM,
    WAVE_NOT_22050,
    WAVE_NO_DATA,
    WAVE_NO_DATA_SIZE,
    WAVE_EMPTY_DATA,
    WAVE_NO_MEMORY,
    WAVE_SHORT_DATA,
};

struct wave_format {
    uint16_t format_tag;
    uint16_t channels;
    uint32_t sample_rate;
    uint32_t avg_bytes_per_sec;
    uint16_t block_align;
    uint16_t bits_per_sample;
    uint16_t extra_size;
};

struct wave_sound {
    wave_format fmt;
    std::vector<unsigned char> data;
};

// True when the four bytes turn up in the file before its end; the file is
// then positioned just after them.
bool UTIL_find4(FILE* f, char c1, char c2, char c3, char c4);
// Reads a RIFF/WAVE file at a system path; WAVE_OK or the first failure.
int SOUND_read_wave(const char* host_path, wave_sound* out);
// Seconds of sound in a read file.
float SOUND_wave_seconds(const wave_sound& w);

// --- the device -------------------------------------------------------------
int SOUND_init();
// The player's sound switch and master volume (mnw.sound_on, mnw.vol_rat) are
// set here only; the sound window and start-up ask through these.
void SND_set_on(int on);
void SND_set_volume(float vol_rat);
// Loads `file` from the sounds folder into sound `snd_en` (`unused` is a
// folder name the sounds folder always overrides). Bad files are fatal.
void SOUND_fill_buffer(int snd_en, const char* unused, const char* file);
// The world's three sounds from "avionics.wav", "thrusters.wav", "click.wav".
void SOUND_load_world_sounds();
// Non-zero when the sound was due to start and the mixer would not start it.
int SOUND_play_buffer(int snd_en, float frq_rat, float vol_rat);
// Non-zero when the mixer rejected the new pitch.
int SOUND_set_frq_vol(int snd_en, float frq_rat, float vol_rat);
void SOUND_stop_buffer(int snd_en);
void SOUND_start_stop(int play);
void SOUND_maintain();
void SOUND_close();
int check_snd_range(int snd_en);
int snd_to_cha(int snd_en);

// What SOUND_set_frq_vol gives the mixer for these ratios under the current
// headset, view and master volume: frequency in Hz (100..100000) and
// attenuation in hundredths of a decibel (-5000..0).
void SOUND_frq_vol_units(float frq_rat, float vol_rat, int* hz, int* hdb);
// The thrust ratio of the player's engines that drives the roar (0..).
float SOUND_thrust_ratio();
