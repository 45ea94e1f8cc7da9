// plat_sound.cpp -- sound output over OpenAL Soft: device, context, a buffer and a source per slot
#include "platform/plat_sound.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdio>

namespace {

// A non-null device is the "sound is open" flag. slot_ok tests it, so every per-slot call does
// nothing while the mixer is closed.
ALCdevice* device = nullptr;
ALCcontext* context = nullptr;
ALuint source[PLAT_SOUND_SLOTS] = {};
ALuint buffer[PLAT_SOUND_SLOTS] = {};
// has_buffer records which buffer names were actually generated, so load and close delete only
// those.
bool has_buffer[PLAT_SOUND_SLOTS] = {};

bool slot_ok(int slot) { return device && slot >= 0 && slot < PLAT_SOUND_SLOTS; }

// Any other combination, such as 24-bit or 6-channel data, answers 0, which PLAT_sound_load treats
// as a refused format.
ALenum al_format(int channels, int bits)
{
    if (channels == 1 && bits == 8) return AL_FORMAT_MONO8;
    if (channels == 1 && bits == 16) return AL_FORMAT_MONO16;
    if (channels == 2 && bits == 8) return AL_FORMAT_STEREO8;
    if (channels == 2 && bits == 16) return AL_FORMAT_STEREO16;
    return 0;
}

} // namespace

bool PLAT_sound_open(char* why, int dim)
{
    // A second open while already open changes nothing and reports success.
    if (device) return true;
    device = alcOpenDevice(nullptr);
    if (!device) {
        std::snprintf(why, dim, "no sound output device could be opened");
        return false;
    }
    context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        std::snprintf(why, dim, "the sound device refused a mixing context (ALC error %d)", alcGetError(device));
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
        return false;
    }
    // Any stale error is cleared first, so the check below sees only what alGenSources raised.
    alGetError();
    alGenSources(PLAT_SOUND_SLOTS, source);
    if (alGetError() != AL_NO_ERROR) {
        std::snprintf(why, dim, "the sound device has no room for %d sources", PLAT_SOUND_SLOTS);
        // The context is released as current before it is destroyed, and the device is closed
        // last.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
        return false;
    }
    // The game's sounds are cockpit sounds: no distance or direction.
    for (ALuint s : source) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    return true;
}

void PLAT_sound_close()
{
    if (!device) return;
    // Sources are stopped and deleted before the buffers, because a buffer still attached to a
    // source cannot be deleted.
    alSourceStopv(PLAT_SOUND_SLOTS, source);
    alDeleteSources(PLAT_SOUND_SLOTS, source);
    for (int i = 0; i < PLAT_SOUND_SLOTS; i++) {
        if (has_buffer[i]) alDeleteBuffers(1, &buffer[i]);
        has_buffer[i] = false;
        // Names are zeroed so that a later open starts from the same state as a first one.
        source[i] = buffer[i] = 0;
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
}

bool PLAT_sound_is_open() { return device != nullptr; }

bool PLAT_sound_load(int slot, const unsigned char* pcm, int bytes, int channels, int bits, int rate)
{
    if (!slot_ok(slot)) return false;
    const ALenum fmt = al_format(channels, bits);
    if (!fmt || bytes <= 0 || rate <= 0) return false;
    // A buffer still attached to its source cannot be deleted.
    alSourceStop(source[slot]);
    alSourcei(source[slot], AL_BUFFER, 0);
    if (has_buffer[slot]) alDeleteBuffers(1, &buffer[slot]);
    has_buffer[slot] = false;
    // The pending error is cleared so that alGenBuffers is judged on its own.
    alGetError();
    alGenBuffers(1, &buffer[slot]);
    if (alGetError() != AL_NO_ERROR) return false;
    // The flag is set as soon as a name exists, so a failing alBufferData still leaves the name to
    // be deleted by the next load or by close.
    has_buffer[slot] = true;
    alBufferData(buffer[slot], fmt, pcm, bytes, rate);
    if (alGetError() != AL_NO_ERROR) return false;
    alSourcei(source[slot], AL_BUFFER, (ALint)buffer[slot]);
    return alGetError() == AL_NO_ERROR;
}

bool PLAT_sound_play(int slot, bool loop)
{
    if (!slot_ok(slot) || !has_buffer[slot]) return false;
    alGetError();
    alSourcei(source[slot], AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Rewinding first makes a slot that is already playing or paused restart from its first
    // sample.
    alSourceRewind(source[slot]);
    alSourcePlay(source[slot]);
    return alGetError() == AL_NO_ERROR;
}

void PLAT_sound_stop(int slot)
{
    if (slot_ok(slot)) alSourceStop(source[slot]);
}

bool PLAT_sound_set_gain_pitch(int slot, float gain, float pitch)
{
    if (!slot_ok(slot)) return false;
    alGetError();
    alSourcef(source[slot], AL_GAIN, gain);
    alSourcef(source[slot], AL_PITCH, pitch);
    return alGetError() == AL_NO_ERROR;
}

bool PLAT_sound_set_mix_gain(float gain)
{
    alGetError();
    alListenerf(AL_GAIN, gain);
    return alGetError() == AL_NO_ERROR;
}

bool PLAT_sound_playing(int slot)
{
    if (!slot_ok(slot)) return false;
    // These defaults mean a query that writes nothing reads as stopped, or as not looping below.
    ALint state = AL_STOPPED;
    alGetSourcei(source[slot], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool PLAT_sound_looping(int slot)
{
    if (!slot_ok(slot)) return false;
    ALint loop = AL_FALSE;
    alGetSourcei(source[slot], AL_LOOPING, &loop);
    return loop == AL_TRUE;
}

void PLAT_sound_gain_pitch(int slot, float* gain, float* pitch)
{
    *gain = *pitch = 0.0f;
    // Gain and pitch stay 0 for a bad slot or a closed mixer, a value a real source would not
    // report for pitch.
    if (!slot_ok(slot)) return;
    alGetSourcef(source[slot], AL_GAIN, gain);
    alGetSourcef(source[slot], AL_PITCH, pitch);
}
