// hl_globals.cpp -- storage for the framework and renderer records
#include "framework/hl_mnw.h"
#include "render/ren.h"
#include "app/hl_util.h"

#include <chrono>

// Holds the one shared copy of the framework and renderer records, the global flags and buffers,
// and a monotonic seconds clock that the event loop reads through time_sec.
mnw_struct mnw;
ren_struct ren;

int g_done = 0;
int g_OGL_inited = 0;
int plot_init_lights = 0;
int return_hit = 0;
char g_cs_input[500];
char app_path[500];
unsigned char win_gamma[256];
int tex_clamp_avail = 0, add_env_avail = 0, dis_fog_avail = 0, tex_comp_avail = 0;

float lookup_sin[361];
float lookup_cos[361];

double time_sec()
{
    // Set on the first call, so time_sec counts seconds from that first call; the steady clock
    // never runs backwards.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
