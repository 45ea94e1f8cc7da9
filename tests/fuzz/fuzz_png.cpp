// fuzz_png.cpp -- libFuzzer target for the PNG reader (decoding into the scratch images, no upload)
#include "fuzz_common.h"
#include "render/hl_bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_setup();
    // One decode per kind of target: plain RGB, RGBA, the alpha-only reduction
    // and an overlay onto what the scratch image holds.
    struct load { int type, bytes; };
    static const load loads[] = {{-101, 3}, {-101, 4}, {-102, 1}, {-106, 4}};
    for (const load& l : loads) {
        int full_width = 0;
        try {
            decode_png_into_scratch(data, size, "fuzz.png", 600, l.type, l.bytes, &full_width);
        } catch (const fuzz_fatal&) {
        }
    }
    return 0;
}
