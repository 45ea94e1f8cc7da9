// reg_file.cpp -- building the current region from a .REG keyword file
#include "region/ship_files.h"

#include "core/hl_types.h"
#include "core/io_utils.h"
#include "region/region_gen.h"
#include "sim/sim_random.h"

#include <cstring>

namespace {

struct keyword {
    const char* word;
    int type;
};

const keyword keywords[] = {
    {"HOOP", BUILD_HOOP},         {"TARGET", BUILD_TARGET}, {"ASTEROID", BUILD_ASTEROID},
    {"COMET", BUILD_COMET},       {"FIELD", BUILD_FIELD},   {"PLANET", BUILD_PLANET},
};

int keyword_type(const char* w)
{
    for (const keyword& k : keywords)
        if (!lo_case_strcmp(w, k.word)) return k.type;
    return 0;
}

constexpr int COMET_FRAGMENTS = 100;

} // namespace

void load_space_region()
{
    clear_space_region();
    if (!inf_open(set.reg_path, FTYPE_REG, REG_VERSION, 0)) return;

    // The scanners name the file in their fatal alert; keep a copy, since the
    // stream may be reused while we build.
    char fname[IO_PATH_LEN];
    C_to_C_n(set.reg_path, fname, IO_PATH_LEN);
    char word[IO_PATH_LEN];
    for (;;) {
        const bool ok = wrd_scan(word, IO_PATH_LEN, 0);
        if (!word[0]) {
            if (!ok) break;
            continue;
        }
        if (!lo_case_strcmp(word, "END")) break;
        const int type = keyword_type(word);
        if (!type) {
            if (!ok) break;
            continue;
        }
        const float x = flt_scan(fname);
        const float y = flt_scan(fname);
        const float z = flt_scan(fname);
        float the = 0.0f, psi = 0.0f, phi = 0.0f;
        if (type == BUILD_HOOP || type == BUILD_TARGET) {
            the = flt_scan(fname);
            psi = flt_scan(fname);
            phi = flt_scan(fname);
        }
        const float size = flt_scan(fname);
        float count = 1.0f;
        if (type == BUILD_FIELD) count = (float)int_scan(fname) * set.rat_number;
        lin_scan(fname);

        // More requests than the object table has slots change nothing but
        // the time taken; a damaged file must not keep the game busy forever.
        if (count > (float)MAX_OBJS) count = (float)MAX_OBJS;
        for (int n = 0; (float)n < count; n++) {
            switch (type) {
            case BUILD_HOOP:
            case BUILD_TARGET: build_gate_targ(type, x, y, z, the, psi, phi, size); break;
            case BUILD_PLANET: build_planet(x, y, z, size); break;
            default: build_asteroid(type, x, y, z, 0.0f, 0.0f, 0.0f, size); break;
            }
        }
        if (type == BUILD_COMET) {
            for (int f = 0; f < COMET_FRAGMENTS; f++) {
                float fs = flt_rand(0.1f, 0.2f) * size;
                const float fz = z + flt_rand(-5.0f, 5.0f) * size;
                const float fy = y + flt_rand(-5.0f, 5.0f) * size;
                const float fx = x + flt_rand(-5.0f, 5.0f) * size;
                // A small comet would otherwise make fragments below the
                // builders' one-metre minimum, which ends the game.
                if (fs < 1.0f) fs = 1.0f;
                build_asteroid(BUILD_ASTEROID, fx, fy, fz, 0.0f, 0.0f, 0.0f, fs);
            }
        }
    }
    inf_close();
}
