// speech.cpp -- the speech synthesiser's start-up and release
#include "devices/speech.h"

#include "devices/dev_status.h"
#include "platform/plat_speech.h"

int SPEECH_init()
{
    DEV_showinit("Will init speech synthesis.");
    if (!PLAT_speech_open()) return 0;
    DEV_showinit("Did init speech synthesis.");
    return 1;
}

void SPEECH_close() { PLAT_speech_close(); }
