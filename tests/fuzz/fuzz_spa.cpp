// fuzz_spa.cpp -- libFuzzer target: reading a ship design file
#include "fuzz_common.h"

#include "region/ship_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string p = fuzz_write("Orbrix Resources/spaceships/fuzz.spa", data, size);
    C_to_C_n(p.c_str(), set.spa_path[1], 500);
    try {
        load_save_ship(FILE_OPEN, 1);
    } catch (const fuzz_fatal&) {
        // A bad engine or tank code ends the game by design.
    }
    inf_close();
    // Whatever came in, the descriptions end inside their arrays.
    for (int p2 = 0; p2 < MAX_PARTS; p2++)
        if (!std::memchr(veh[1].prt_descrip[p2], 0, PART_DESCRIP_LEN)) __builtin_trap();
    if (veh[1].torp_num < 0 || veh[1].torp_num > MAX_TORPS) __builtin_trap();
    return 0;
}
