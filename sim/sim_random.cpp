// sim_random.cpp -- 15-bit linear-congruential random source and its helpers
#include "sim/sim_random.h"

#include <chrono>
#include <cstdlib>

float randrat[RANDRAT_SIZE];

namespace {
rand_stream g_sim_stream{1};
} // namespace

void sim_srand(unsigned seed) { g_sim_stream.next = seed; }

int sim_rand() { return g_sim_stream.draw(); }

unsigned long sim_rand_state() { return g_sim_stream.next; }

void sim_rand_restore(unsigned long state) { g_sim_stream.next = state; }

unsigned sim_seed_from_clock()
{
    const auto t = std::chrono::system_clock::now().time_since_epoch();
    const unsigned seed = (unsigned)(std::chrono::duration_cast<std::chrono::microseconds>(t).count() & 0xffffffffu);
    sim_srand(seed);
    return seed;
}

float flt_rand(float min, float max) { return g_sim_stream.flt(min, max); }

int int_rand(int min, int max) { return g_sim_stream.integer(min, max); }

float flt_seedrand(float min, float max, int seed)
{
    if (seed < 0) seed = -seed;
    return min + (max - min) * randrat[seed % RANDRAT_SIZE];
}

float fallout(float in, float lo, float hi)
{
    if (in < lo || in > hi) return in;
    return in < (lo + hi) * 0.5f ? lo : hi;
}

void init_randrat()
{
    for (int i = 0; i < RANDRAT_SIZE; i++) randrat[i] = flt_rand(0.0f, 0.9999f);
}

namespace {
// Random regions must differ from run to run, so the source is seeded from
// the clock as the program starts and the repeatable table is made from it;
// tests and the bench reseed with sim_srand. An end-to-end run names its
// seed in ORBRIX_SEED, so that its regions and engagement starts are the
// same every time it runs.
struct start_seed {
    start_seed()
    {
        const char* fixed = std::getenv("ORBRIX_SEED");
        if (fixed && *fixed)
            sim_srand((unsigned)std::strtoul(fixed, nullptr, 10));
        else
            sim_seed_from_clock();
        init_randrat();
    }
};
start_seed g_start_seed;
} // namespace
