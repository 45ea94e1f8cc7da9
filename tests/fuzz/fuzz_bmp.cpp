// fuzz_bmp.cpp -- libFuzzer target for the 24-bit BMP reader (decoding into the scratch image, no upload)
#include "fuzz_common.h"
#include "render/hl_bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_setup();
    for (int i = 0; i < 256; i++) win_gamma[i] = (unsigned char)i;
    // Every filter's alpha pass, both row lengths, and the keyed overlay.
    struct load { int type, bytes, filter; };
    static const load loads[] = {{-101, 3, -107}, {-101, 4, -109}, {-103, 4, -110}, {-107, 4, -111}, {-101, 1, -113}};
    for (const load& l : loads) {
        int full_width = 0;
        try {
            decode_bmp_into_scratch(data, size, "fuzz.bmp", 600, l.type, l.bytes, l.filter, &full_width);
        } catch (const fuzz_fatal&) {
        }
    }
    return 0;
}
