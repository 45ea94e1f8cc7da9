// dev_status.h -- the start-up screen's status line, as the device start-ups see it
#pragma once

// The application installs its start-up screen; until then (and in tests)
// the lines go nowhere.
void DEV_set_showinit(void (*fn)(const char* text));
void DEV_showinit(const char* text);
