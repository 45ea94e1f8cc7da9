// dev_status.h -- the start-up screen's status line, as the device start-ups see it
#pragma once

// The lines go to hooks.show_init (core/hl_hooks.h), the driver's start-up
// screen; with it null (in tests) they go nowhere.
void DEV_showinit(const char* text);
