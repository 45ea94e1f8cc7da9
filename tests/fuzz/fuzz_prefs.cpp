// fuzz_prefs.cpp -- libFuzzer target: reading both preference files
#include "fuzz_common.h"

#include "core/io_prf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string p = fuzz_write("Orbrix Resources/Preferences/fuzz.prf", data, size);
    char path[500];
    // The built-in defaults the game sets before it reads the general file.
    set.num_ships = 1;
    set.rat_number = set.rat_size = set.rat_detail = 1.0f;
    set.ship_scatter = 1000.0f;
    for (int prf : {PRF_RESOLUTION, PRF_GENERAL, 4}) {
        C_to_C_n(p.c_str(), path, 500);
        try {
            handle_prefs(prf, PRF_READ, path);
        } catch (const fuzz_fatal&) {
            __builtin_trap();   // a damaged preference file must never end the game
        }
    }
    for (int s = 0; s < MAX_SHIPS; s++)
        if (!std::memchr(set.spa_path[s], 0, 500) || !std::memchr(set.spa_file[s], 0, 500)) __builtin_trap();
    if (!std::memchr(set.reg_path, 0, 500) || set.num_ships < 1 || set.num_ships > MAX_SHIPS) __builtin_trap();
    if (mnw.x_res_now < 1024 || mnw.y_res_now < 768) __builtin_trap();
    return 0;
}
