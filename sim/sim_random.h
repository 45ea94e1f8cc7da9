// sim_random.h -- the game's own 15-bit random source and the helpers built on it
//
// Every draw in the simulation and the region recipes goes through sim_rand,
// so a test that seeds it gets the same world every run. The values span
// exactly 0..32767, which flt_rand and int_rand rely on. The source seeds
// itself from the clock and fills randrat when the program starts.
#pragma once

constexpr int SIM_RAND_MAX = 32767;
constexpr int RANDRAT_SIZE = 10000;

// One 15-bit linear-congruential stream: the classic portable generator,
// whose output is exactly 15 bits wide on every platform. The simulation draws
// from its own stream (sim_rand); drawing code keeps streams of its own so that
// what is drawn never shifts the simulation's sequence.
struct rand_stream {
    unsigned long next;
    int draw()
    {
        next = (next * 1103515245UL + 12345UL) & 0xffffffffUL;
        return (int)((next / 65536UL) % 32768UL);
    }
    float flt(float lo, float hi) { return lo + (float)draw() * (hi - lo) / (float)SIM_RAND_MAX; }
    int integer(int lo, int hi) { return lo + (draw() * (hi - lo + 1)) / (SIM_RAND_MAX + 1); }
};

void sim_srand(unsigned seed);
int sim_rand();                      // next value, 0..32767
unsigned sim_seed_from_clock();      // seeds from the wall clock, returns the seed
// The stream's whole state, taken and put back by the flight recorder.
unsigned long sim_rand_state();
void sim_rand_restore(unsigned long state);

float flt_rand(float min, float max);
int int_rand(int min, int max);
float flt_seedrand(float min, float max, int seed);
float fallout(float in, float lo, float hi);

// Filled at program start with flt_rand(0.0, 0.9999); init_randrat refills it.
extern float randrat[RANDRAT_SIZE];
void init_randrat();
