// main.cpp -- process entry: start the game, run frames until quit, shut down
#include "app/space_main.h"
#include "app/hl_event.h"
#include "core/hl_mnw.h"

int main()
{
    // The layers' ways up come first: even the earliest alert needs its window.
    MACIBM_install_hooks();
    APPLICATION_init();
    while (!g_done) MACIBM_event_proc();
    MACIBM_finishup(1);
    return 0;
}
