// fuzz_menus.cpp -- libFuzzer target: the menu file reader with its layout, and the text file reader
#include "fuzz_common.h"

#include "ui/hl_menus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const std::string& dir = fuzz_setup();
    static bool made = false;
    if (!made) {
        for (const char* f : {"Orbrix Resources/menus", "Orbrix Resources/menus/english", "Orbrix Resources/menus/korean",
                              "Orbrix Resources/text", "Orbrix Resources/text/english", "Orbrix Resources/text/korean"})
            ::mkdir((dir + f).c_str(), 0755);
        made = true;
    }
    // First byte: bit 0 text file instead of menu file, bit 1 Korean.
    const bool text = data[0] & 1;
    mnw.lang = (data[0] & 2) ? 5 : 0;
    const std::string rel = std::string("Orbrix Resources/") + (text ? "text/" : "menus/") +
                            (mnw.lang == 5 ? "korean" : "english") + "/Orbrix.txt";
    fuzz_write(rel, data + 1, size - 1);
    try {
        if (text) MACIBM_read_texts();
        else MACIBM_read_menus("Orbrix.txt");
    } catch (const fuzz_fatal&) {
        // Every fault in these files ends the game with its alert, by design.
    }
    // Whatever was read, the tables stay terminated.
    for (int m = 0; m < MNW_MENUS; m++) {
        if (!std::memchr(mnw.menu_name[m], 0, MNW_ITEM_LEN)) __builtin_trap();
        for (int i = 0; i < MNW_ITEMS; i++)
            if (!std::memchr(mnw.item_name[m][i], 0, MNW_ITEM_LEN)) __builtin_trap();
    }
    for (int i = 0; i < MNW_TEXTS; i++)
        if (!std::memchr(mnw.text[i], 0, MNW_TEXT_LEN)) __builtin_trap();
    return 0;
}
