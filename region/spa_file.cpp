// spa_file.cpp -- reading and writing one ship design slot as a .SPA file
#include "region/ship_files.h"

#include "core/hl_types.h"
#include "core/hl_alert.h"
#include "core/io_paths.h"
#include "core/io_places.h"
#include "core/io_utils.h"
#include "sim/trajectory.h"

#include <cstring>

#include <sys/stat.h>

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

namespace {

// A design is read into a scratch record first, so a short file leaves the
// slot as it was instead of half old, half new.
veh_struct spa_scratch;

// The file each slot failed to read, while the default design stands in for
// it. "Save ship" must not write the stand-in over a file the player may
// still repair.
char standin_for[MAX_SHIPS][IO_PATH_LEN];

// Reads `host` into spa_scratch in this machine's byte order; answers what is
// wrong with the file, or nullptr.
const char* take_design(char* host)
{
    if (!inf_open(host, FTYPE_SPA, SPA_VERSION, 0) || !bin_read(&spa_scratch, sizeof(spa_scratch))) {
        inf_close();
        const char* why = IO_why_unreadable(host, FTYPE_SPA, SPA_VERSION, SPA_FILE_BYTES);
        return why ? why : "I could not read it.";
    }
    inf_close();
    if (spa_scratch.is_APL != 0 && spa_scratch.is_APL != 2) spa_reverse_words(&spa_scratch, sizeof(spa_scratch));
    return ship_design_problem(spa_scratch);
}

// Values that other code uses as counts or string ends must hold whatever the
// file said.
void settle_design(veh_struct& v)
{
    for (int p = 0; p < MAX_PARTS; p++) {
        // Only a description without an end is cut: the bytes after a
        // terminator are kept, so a design reads back as it was saved.
        if (!std::memchr(v.prt_descrip[p], 0, PART_DESCRIP_LEN)) v.prt_descrip[p][PART_DESCRIP_LEN - 1] = 0;
        if (v.prt_spokes[p] < 0 || v.prt_spokes[p] > MAX_SPOKES) v.prt_spokes[p] = v.prt_spokes[p] < 0 ? 0 : MAX_SPOKES;
    }
    if (v.torp_num < 0 || v.torp_num > MAX_TORPS) v.torp_num = v.torp_num < 0 ? 0 : MAX_TORPS;
}

// The system spelling of slot s's file. The stored path gets the system's
// folder separators too, as every path the file layer opens does.
void slot_file(int s, char* host)
{
    set_dir_chars(set.spa_path[s]);
    IO_resolve_path(set.spa_path[s], host, IO_PATH_LEN);
    set_dir_chars(host);
}

int read_ship(int s)
{
    veh_struct& v = veh[s];
    v.is_APL = 0;
    v.empty_mass_max = 1.0f;
    v.size_x = v.size_y = v.size_z = 1.0f;
    v.eng_PQR_rat = 1.0f;

    char host[IO_PATH_LEN];
    slot_file(s, host);
    // Which file a slot flies says whether the player's copy or the stock
    // design was found.
    if (xer.is_open()) xer << "ship " << s << " from " << host << std::endl;
    const char* why = take_design(host);
    standin_for[s][0] = 0;
    bool ok = why == nullptr;
    if (!ok) {
        // The slot keeps the player's path, so repairing the file brings the
        // ship back; the default design only flies in its place meanwhile.
        // The reason first: reading the default design reuses its buffer.
        char why_copy[IO_PATH_LEN];
        C_to_C_n(why, why_copy, IO_PATH_LEN);
        char fallback[IO_PATH_LEN], named[IO_PATH_LEN];
        C_plus_C(spa_dir, "default.spa", named);
        IO_prefer_players_copy(named, fallback, IO_PATH_LEN);
        set_dir_chars(fallback);
        const bool have_default = std::strcmp(fallback, host) != 0 && take_design(fallback) == nullptr;
        C_to_C_n(host, standin_for[s], IO_PATH_LEN);
        __MACIBM_alert(0, "I could not load the ship file!", host, why_copy,
                       have_default ? "The default design flies in its place; the file is left as it is."
                                    : "The ship keeps its last design; the file is left as it is.",
                       ALERT_WARNING, "INIT", __LINE__);
        ok = have_default;
    }
    if (ok) {
        settle_design(spa_scratch);
        std::memcpy(&v, &spa_scratch, sizeof(v));
    }
    update_ship_specs(s);
    SHIP_clear_load_request(s);
    return 1;
}

// The file is written with its extension in lower case; the stored path
// says so too, so that the next load finds the file.
void lower_extension(char* path)
{
    const size_t n = std::strlen(path);
    if (n >= 4 && path[n - 4] == '.')
        for (size_t i = n - 3; i < n; i++) path[i] = xchr_to_lower(path[i]);
}

int save_ship(int s)
{
    // A stock design saved again becomes the player's copy, which from now
    // on wins over the stock file; the stock file is never written.
    IO_players_copy(set.spa_path[s], PATH_LEN);
    lower_extension(set.spa_path[s]);
    char host[IO_PATH_LEN];
    slot_file(s, host);
    // A name whose player's copy is not made yet found the stock file: the
    // save makes that copy.
    IO_players_copy(host, IO_PATH_LEN);
    struct stat st;
    if (standin_for[s][0] && !std::strcmp(standin_for[s], host) && ::stat(host, &st) == 0) {
        __MACIBM_alert(0, "I will not save over the ship file I could not load!", host,
                       "The design you see is the default one standing in for it.",
                       "Use \"Save ship as\" to keep this design under another name.", ALERT_WARNING, "INIT",
                       __LINE__);
        return 0;
    }
    if (!ouf_open(host, FTYPE_SPA, SPA_VERSION)) return 0;
    veh[s].is_APL = 0;
    ouf_write(&veh[s], sizeof(veh_struct));
    if (!ouf_close()) return 0;
    standin_for[s][0] = 0;
    SHIP_set_dirty(0);
    return 1;
}

} // namespace

void SHIP_set_dirty(int dirty) { set.is_dirty = dirty; }

void SHIP_request_load(int s) { set.spa_flag[s] = 1; }

void SHIP_clear_load_request(int s) { set.spa_flag[s] = 0; }

bool ship_stands_in(int s)
{
    if (s < 0 || s >= MAX_SHIPS || !standin_for[s][0]) return false;
    char host[IO_PATH_LEN];
    slot_file(s, host);
    return !std::strcmp(standin_for[s], host);
}

int load_save_ship(int open_save, int s)
{
    if (s < 0 || s >= MAX_SHIPS) return 0;
    if (open_save == FILE_OPEN) return read_ship(s);
    if (open_save == FILE_SAVE) return save_ship(s);
    return 0;
}
