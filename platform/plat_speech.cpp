// plat_speech.cpp -- speech synthesis over espeak-ng: start-up with the default voice, read-back, release
#include "platform/plat_speech.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

namespace {

bool is_open = false;

} // namespace

bool PLAT_speech_open()
{
    if (is_open) return true;
    // The library prints its own complaint when its data is missing unless
    // it is handed an error context; the game stays quiet instead.
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT ctx = nullptr;
    if (espeak_ng_Initialize(&ctx) != ENS_OK) {
        espeak_ng_ClearErrorContext(&ctx);
        return false;
    }
    // Nothing speaks yet: synchronous output opens no audio device, so the
    // voice never competes with the game's own sound for the card.
    if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK ||
        espeak_ng_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE) != ENS_OK ||
        espeak_ng_SetParameter(espeakVOLUME, 100, 0) != ENS_OK ||
        espeak_ng_SetParameter(espeakRATE, espeakRATE_NORMAL, 0) != ENS_OK) {
        espeak_ng_Terminate();
        return false;
    }
    const espeak_VOICE* v = espeak_GetCurrentVoice();
    if (!v || espeak_GetParameter(espeakVOLUME, 1) < 0 || espeak_GetParameter(espeakRATE, 1) <= 0) {
        espeak_ng_Terminate();
        return false;
    }
    is_open = true;
    return true;
}

void PLAT_speech_close()
{
    if (!is_open) return;
    espeak_ng_Terminate();
    is_open = false;
}

bool PLAT_speech_is_open() { return is_open; }

int PLAT_speech_volume() { return is_open ? espeak_GetParameter(espeakVOLUME, 1) : 0; }

int PLAT_speech_rate() { return is_open ? espeak_GetParameter(espeakRATE, 1) : 0; }

const char* PLAT_speech_voice()
{
    if (!is_open) return "";
    const espeak_VOICE* v = espeak_GetCurrentVoice();
    return v && v->name ? v->name : "";
}
