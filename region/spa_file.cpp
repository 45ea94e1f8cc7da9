// spa_file.cpp -- reading and writing one ship design slot as a .SPA file
#include "region/ship_files.h"

#include "core/hl_types.h"
#include "core/io_utils.h"
#include "sim/trajectory.h"

#include <cstring>

static_assert(SPA_FILE_BYTES == 5 + (int)sizeof(veh_struct), "ship file size");

void spa_reverse_words(void* record, int bytes)
{
    unsigned char* b = (unsigned char*)record;
    for (int i = 0; i + 3 < bytes; i += 4) {
        unsigned char t = b[i];
        b[i] = b[i + 3];
        b[i + 3] = t;
        t = b[i + 1];
        b[i + 1] = b[i + 2];
        b[i + 2] = t;
    }
}

// A design is read into a scratch record first, so a short file leaves the
// slot as it was instead of half old, half new.
static veh_struct spa_scratch;

static bool read_design(char* path)
{
    if (!inf_open(path, FTYPE_SPA, SPA_VERSION, 0)) return false;
    const bool ok = bin_read(&spa_scratch, sizeof(spa_scratch));
    inf_close();
    return ok;
}

// Values that other code uses as counts or string ends must hold whatever the
// file said.
static void settle_design(veh_struct& v)
{
    for (int p = 0; p < MAX_PARTS; p++) {
        // Only a description without an end is cut: the bytes after a
        // terminator are kept, so a design reads back as it was saved.
        if (!std::memchr(v.prt_descrip[p], 0, PART_DESCRIP_LEN)) v.prt_descrip[p][PART_DESCRIP_LEN - 1] = 0;
        if (v.prt_spokes[p] < 0 || v.prt_spokes[p] > 64) v.prt_spokes[p] = v.prt_spokes[p] < 0 ? 0 : 64;
    }
    if (v.torp_num < 0 || v.torp_num > MAX_TORPS) v.torp_num = v.torp_num < 0 ? 0 : MAX_TORPS;
}

static int read_ship(int s)
{
    veh_struct& v = veh[s];
    v.is_APL = 0;
    v.empty_mass_max = 1.0f;
    v.size_x = v.size_y = v.size_z = 1.0f;
    v.eng_PQR_rat = 1.0f;

    bool ok = read_design(set.spa_path[s]);
    if (!ok) {
        C_plus_C(spa_dir, "default.spa", set.spa_path[s]);
        ok = read_design(set.spa_path[s]);
    }
    if (ok) {
        if (spa_scratch.is_APL != 0 && spa_scratch.is_APL != 2) spa_reverse_words(&spa_scratch, sizeof(spa_scratch));
        settle_design(spa_scratch);
        std::memcpy(&v, &spa_scratch, sizeof(v));
    }
    update_ship_specs(s);
    set.spa_flag[s] = 0;
    return 1;
}

static int save_ship(int s)
{
    if (!ouf_open(set.spa_path[s], FTYPE_SPA, SPA_VERSION)) return 0;
    veh[s].is_APL = 0;
    ouf_write(&veh[s], sizeof(veh_struct));
    if (!ouf_close()) return 0;
    set.is_dirty = 0;
    return 1;
}

int load_save_ship(int open_save, int s)
{
    if (s < 0 || s >= MAX_SHIPS) return 0;
    if (open_save == FILE_OPEN) return read_ship(s);
    if (open_save == FILE_SAVE) return save_ship(s);
    return 0;
}
