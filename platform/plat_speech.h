// plat_speech.h -- the platform's speech synthesiser: start it with its default voice, release it
#pragma once

// Starts the synthesiser with its default voice at normal volume (100) and
// normal rate, and reads the settings back. False when the synthesiser or
// its voice data is missing; nothing is printed or shown then.
bool PLAT_speech_open();
void PLAT_speech_close();
bool PLAT_speech_is_open();
// The settings as the synthesiser holds them now (volume 0..200, rate in
// words per minute, voice name); zero and "" when closed.
int PLAT_speech_volume();
int PLAT_speech_rate();
const char* PLAT_speech_voice();
