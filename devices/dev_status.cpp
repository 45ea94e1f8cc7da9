// dev_status.cpp -- forwards the device start-ups' status lines to the start-up screen
#include "devices/dev_status.h"

namespace {
void (*showinit)(const char*) = nullptr;
} // namespace

void DEV_set_showinit(void (*fn)(const char* text)) { showinit = fn; }

void DEV_showinit(const char* text)
{
    if (showinit) showinit(text);
}
