// dev_status.cpp -- forwards the device start-ups' status lines to the start-up screen
#include "devices/dev_status.h"

#include "core/hl_hooks.h"

void DEV_showinit(const char* text)
{
    if (hooks.show_init) hooks.show_init(text);
}
