// fuzz_reg.cpp -- libFuzzer target: reading a region file
#include "fuzz_common.h"

#include "region/ship_files.h"
#include "sim/sim_random.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string p = fuzz_write("Orbrix Resources/regions/fuzz.reg", data, size);
    C_to_C_n(p.c_str(), set.reg_path, 500);
    set.rat_number = 0.25f;
    set.rat_size = 1.0f;
    set.rat_detail = 0.5f;
    sim_srand(1);
    try {
        load_space_region();
    } catch (const fuzz_fatal&) {
        // Unreadable numbers, tiny objects and a full table end the game by design.
    }
    inf_close();
    if (reg.num_objs < 0 || reg.num_objs > MAX_OBJS) __builtin_trap();
    return 0;
}
