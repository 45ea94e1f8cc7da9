// fuzz_text.cpp -- libFuzzer target: the text scanners, streamed and memory-mapped
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    // The first two bytes choose the scanners; the rest is the file.
    const unsigned plan = data[0] | (data[1] << 8);
    const std::string p = fuzz_write("fuzz.txt", data + 2, size - 2);
    char path[500];
    C_to_C_n(p.c_str(), path, 500);
    char s[600] = "";
    const int kind = (plan & 1) ? FTYPE_RAW_TEXT : FTYPE_ANY;
    try {
        if (inf_open(path, kind, (plan & 2) ? 740 : 0, 0)) {
            for (int i = 0; i < 300 && inf_good(); i++) {
                const int dim = 1 + (int)((plan >> 4) + i * 37) % 599;
                const int op = (int)((plan + i * 5) % 7);
                std::memset(s, 'x', sizeof(s));
                switch (op) {
                case 0: wrd_scan(s, dim, 0); break;
                case 1: wrd_scan(s, dim, 1); break;
                case 2: str_scan(s, dim, 1); break;
                case 3: str_scan_to_EOL(s, dim); break;
                case 4: int_scan((plan & 4) ? "prefs" : "fuzz.txt"); break;
                case 5: flt_scan((plan & 8) ? "checklist" : "fuzz.txt"); break;
                default: lin_scan("prefs"); break;
                }
                // A string scanner always leaves its string ended inside dim.
                if (op <= 3 && !std::memchr(s, 0, (size_t)dim)) __builtin_trap();
            }
        }
    } catch (const fuzz_fatal&) {
        // "File-scanning error!" ends the game by design for most files.
    }
    inf_close();

    XMappedFile m(path);
    int c = 0, c_max = 0;
    if (MAP_check_file(FTYPE_ANY, &m, m.begin(), &c, &c_max, (plan & 16) ? "NOT TESSARIN" : "740")) {
        while (c < c_max) {
            const int before = c;
            if (plan & 32) TXT_MAP_str_scan_space(m.begin(), &c, c_max, s, 100);
            else TXT_MAP_str_scan_eoln(m.begin(), &c, c_max, s, 100);
            if (c == before) TXT_MAP_finish_line(m.begin(), &c, c_max);
            if (c == before) BIN_MAP_chr_scan(m.begin(), &c, c_max);
        }
    }
    return 0;
}
