// speech.cpp -- the speech synthesiser's start-up and release
#include "devices/speech.h"

#include "framework/hl_event.h"
#include "platform/plat_speech.h"

int SPEECH_init()
{
    MACIBM_showinit("Will init speech synthesis.");
    if (!PLAT_speech_open()) return 0;
    MACIBM_showinit("Did init speech synthesis.");
    return 1;
}

void SPEECH_close() { PLAT_speech_close(); }
