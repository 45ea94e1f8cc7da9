// speech.h -- the speech synthesiser: started with the game, released at shutdown; nothing speaks yet
#pragma once

// 1 when the voice is ready (default voice, volume 100, normal rate), else
// 0 without a message.
int SPEECH_init();
void SPEECH_close();
