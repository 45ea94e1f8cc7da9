// hl_hooks.cpp -- the record of upward hooks; empty until the driver fills it at start-up
#include "core/hl_hooks.h"

upward_hooks hooks;
