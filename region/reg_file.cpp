// reg_file.cpp -- building the current region from a .REG keyword file
#include "region/ship_files.h"

#include "core/hl_types.h"
#include "core/hl_alert.h"
#include "core/io_paths.h"
#include "core/io_utils.h"
#include "region/region_gen.h"
#include "sim/sim_random.h"

#include <cstdio>
#include <cstring>
#include <fstream>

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

// Slots an object of this kind takes in the table: gates one, rocks and the
// planet two. The builders end the game (a gate) or overwrite slot 0 (a
// rock) past the end, so the file reader stops before that.
int slots_of(int type) { return (type == BUILD_HOOP || type == BUILD_TARGET) ? 1 : 2; }
bool room_for(int type) { return reg.num_objs + slots_of(type) < MAX_OBJS; }

// Line of the file that holds byte `offset` (1 = the header mark).
int line_at(const char* host, long offset)
{
    std::ifstream f(host, std::ios::binary);
    int line = 1;
    for (long i = 0; i < offset; i++) {
        const int c = f.get();
        if (c == EOF) break;
        if (c == '\n' || (c == '\r' && f.peek() != '\n')) line++;
    }
    return line;
}

void region_warning(const char* l1, const char* host, long at, const char* l3, const char* l4)
{
    char where[IO_PATH_LEN + 32];
    std::snprintf(where, sizeof where, "%s, line %d", host, line_at(host, at));
    __MACIBM_alert(0, l1, where, l3, l4, ALERT_WARNING, "INIT", __LINE__);
}

} // namespace

void load_space_region()
{
    clear_space_region();
    // The scanners name the file in their fatal alert: keep the system
    // spelling of the path, which the stream may not change while we build.
    char fname[IO_PATH_LEN];
    set_dir_chars(set.reg_path);
    IO_resolve_path(set.reg_path, fname, IO_PATH_LEN);
    set_dir_chars(fname);
    char host[IO_PATH_LEN];
    C_to_C_n(fname, host, IO_PATH_LEN);
    if (!inf_open(host, FTYPE_REG, REG_VERSION, 0)) {
        // The player chose this region: an empty sky must not pass for it.
        const char* why = IO_why_unreadable(fname, FTYPE_REG, REG_VERSION, 0);
        __MACIBM_alert(0, "I could not load the region file!", fname, why ? why : "I could not read it.",
                       "The region stays empty; the file is left as it is.", ALERT_WARNING, "INIT", __LINE__);
        return;
    }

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
        const long at = (long)inf[inf_use & 1].tellg() - 1;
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

        if (!(size >= 1.0f)) {
            region_warning("Too small an object!", fname, at, "Object must have size of at least 1.0!",
                           "The region goes on without it.");
            continue;
        }
        // Once the table is full nothing more can be built: stop at the
        // record that asked for too much and say which one it was.
        bool full = false;
        if (count > (float)MAX_OBJS) count = (float)MAX_OBJS;
        for (int n = 0; (float)n < count && !full; n++) {
            if (!room_for(type)) {
                full = true;
                break;
            }
            switch (type) {
            case BUILD_HOOP:
            case BUILD_TARGET: build_gate_targ(type, x, y, z, the, psi, phi, size); break;
            case BUILD_PLANET: build_planet(x, y, z, size); break;
            default: build_asteroid(type, x, y, z, 0.0f, 0.0f, 0.0f, size); break;
            }
        }
        if (type == BUILD_COMET) {
            for (int f = 0; f < COMET_FRAGMENTS && !full; f++) {
                if (!room_for(BUILD_ASTEROID)) {
                    full = true;
                    break;
                }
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
        if (full) {
            char kept[120];
            std::snprintf(kept, sizeof kept, "A region holds %d object slots; it keeps the %d in use.", MAX_OBJS,
                          reg.num_objs);
            inf_close();
            region_warning("Too many objects!", fname, at, kept, "The rest of the file is not read.");
            return;
        }
    }
    inf_close();
    // What the region holds goes to the error log: a report of a crowded or
    // empty sky then says which file, at which asteroid ratio, built how much.
    if (xer.is_open())
        xer << "region " << fname << ": " << reg.num_objs << " objects at asteroid ratio " << set.rat_number
            << std::endl;
}
