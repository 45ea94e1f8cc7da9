// plat_internal.h -- what the platform's own sources share; not for game code
#pragma once

struct SDL_Window;

void PLAT_install_signal_handlers();
// The video side tells the event side which window is ours (null when gone).
void PLAT_window_created(SDL_Window* w);
// True once something outside the game destroyed our window.
bool PLAT_window_lost();
