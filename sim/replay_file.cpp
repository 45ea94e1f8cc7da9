// replay_file.cpp -- writing and reading replay files: header, compatibility stamp, checksum, atomic save
#include "sim/replay_file.h"

#include "core/hl_alert.h"
#include "core/hl_types.h"
#include "core/io_utils.h"
#include "sim/fight.h"
#include "sim/replay.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>

// The header is copied to and from the file as raw memory, so a build of the other byte order
// fails here rather than writing files whose numbers read differently.
static_assert(std::endian::native == std::endian::little, "replay files are written in the machine's byte order");

namespace {

constexpr char MAGIC[8] = {'O', 'R', 'B', 'R', 'I', 'X', 'R', 'P'};
constexpr size_t VERSION_LEN = 32;

enum {
    STAMP_VEH,
    STAMP_FLT,
    STAMP_OBJ,
    STAMP_BLO,
    STAMP_FIGHT,
    STAMP_CON,
    STAMP_START,
    STAMP_WATCHED,
    STAMP_MESH,
    STAMP_PLANET,
    STAMP_COUNT
};

// Copied whole with memcpy in both directions, so field order and the absence of padding fix the
// file's layout: 8+4+32+4+40+8+8 gives 104 bytes, which the asserts below hold this struct to.
struct header {
    char magic[8];
    uint32_t version;
    char game_version[VERSION_LEN];
    uint32_t rules;
    uint32_t sizes[STAMP_COUNT];
    uint64_t body_len;
    uint64_t checksum;
};
static_assert(sizeof(header) == REPLAY_HEADER_BYTES, "replay file header size");
static_assert(offsetof(header, version) == 8 && offsetof(header, game_version) == 12 &&
                  offsetof(header, rules) == REPLAY_RULES_AT && offsetof(header, sizes) == REPLAY_SIZES_AT &&
                  offsetof(header, body_len) == REPLAY_BODY_LEN_AT && offsetof(header, checksum) == REPLAY_CHECKSUM_AT,
              "replay file header layout");

// The sizes that the record's bytes depend on, in this build.
void stamp_sizes(uint32_t* s)
{
    // The start image and per-step sizes come from the recorder's layout rather than from one
    // sizeof, so a change in what a step records also changes the stamp.
    const replay_layout l = REPLAY_layout();
    s[STAMP_VEH] = sizeof(veh_struct);
    s[STAMP_FLT] = sizeof(flt_struct);
    s[STAMP_OBJ] = sizeof(obj_struct);
    s[STAMP_BLO] = sizeof(blo_struct);
    s[STAMP_FIGHT] = sizeof(fight_struct);
    s[STAMP_CON] = sizeof(con_struct);
    s[STAMP_START] = l.start_bytes;
    s[STAMP_WATCHED] = l.watched_bytes;
    s[STAMP_MESH] = sizeof(obj_mesh_struct);
    // The byte size of the whole planet-mesh array, not of one element.
    s[STAMP_PLANET] = sizeof reg.planet_xyz;
}

constexpr uint64_t FNV_START = 1469598103934665603ull;

uint64_t fnv1a(const uint8_t* p, size_t n, uint64_t h = FNV_START)
{
    // One byte at a time, so hashing a body in pieces with each call seeded by the last result
    // gives the same value as hashing it all at once; the writer's measure and the reader's check
    // rely on this.
    for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// The body's length and checksum, taken piece by piece as it is made.
struct body_measure {
    uint64_t len = 0;
    uint64_t checksum = FNV_START;
};

// Has the callback shape REPLAY_encode_to takes; it sums the lengths and carries the checksum from
// piece to piece without keeping any bytes.
void measure_piece(void* to, const uint8_t* p, size_t n)
{
    auto& m = *static_cast<body_measure*>(to);
    m.len += n;
    m.checksum = fnv1a(p, n, m.checksum);
}

uint64_t g_max_body = REPLAY_MAX_BODY;

void say(char* why, int dim, const char* what)
{
    // A null buffer or a dim of zero or less drops the reason; a longer reason is cut to dim-1
    // characters.
    if (why && dim > 0) std::snprintf(why, (size_t)dim, "%s", what);
}

header header_for(uint64_t body_len, uint64_t checksum)
{
    // Zero-initialised so the version field is NUL-padded and a version of 32 or more characters
    // is cut to 31.
    header h{};
    std::memcpy(h.magic, MAGIC, sizeof MAGIC);
    h.version = REPLAY_FILE_VERSION;
    std::snprintf(h.game_version, VERSION_LEN, "%s", GAME_VERSION);
    h.rules = REPLAY_SIM_RULES;
    stamp_sizes(h.sizes);
    h.body_len = body_len;
    h.checksum = checksum;
    return h;
}

} // namespace

std::vector<uint8_t> REPLAY_file_around(const std::vector<uint8_t>& body)
{
    // The checksum is taken over this body itself, so every body gets past the header checks and
    // reaches REPLAY_adopt.
    const header h = header_for(body.size(), fnv1a(body.data(), body.size()));
    std::vector<uint8_t> out(REPLAY_HEADER_BYTES + body.size());
    std::memcpy(out.data(), &h, sizeof h);
    // An empty body copies nothing, so its data() is never passed to memcpy.
    if (!body.empty()) std::memcpy(out.data() + REPLAY_HEADER_BYTES, body.data(), body.size());
    return out;
}

bool REPLAY_file_image(std::vector<uint8_t>& out)
{
    std::vector<uint8_t> body;
    if (!REPLAY_encode(body)) return false;
    out = REPLAY_file_around(body);
    return true;
}

// Clamped, so this can only lower the limit below REPLAY_MAX_BODY, never raise it.
void REPLAY_set_max_body(uint64_t n) { g_max_body = n < REPLAY_MAX_BODY ? n : REPLAY_MAX_BODY; }

uint64_t REPLAY_max_body() { return g_max_body; }

uint64_t REPLAY_body_bytes()
{
    uint64_t n = 0;
    // Counts piece lengths only; when the encoder reports nothing recorded, the answer is 0 even
    // if pieces were counted.
    const bool any = REPLAY_encode_to([](void* to, const uint8_t*, size_t k) { *static_cast<uint64_t*>(to) += k; }, &n);
    return any ? n : 0;
}

bool REPLAY_too_long_to_save(uint64_t body_len)
{
    if (body_len <= g_max_body) return false;
    char size[120];
    // Sizes are shifted right by 20, so they are rounded down to whole MB; at the full limit,
    // (2^31 + 104) >> 20 gives 2048.
    std::snprintf(size, sizeof size, "Its record holds %llu MB; a replay file holds at most %llu MB.",
                  (unsigned long long)((body_len + REPLAY_HEADER_BYTES) >> 20),
                  (unsigned long long)((g_max_body + REPLAY_HEADER_BYTES) >> 20));
    __MACIBM_alert(0, "This engagement is too long to save as a replay.", size,
                   "Nothing was written: the game could not open such a file again.",
                   "Each new engagement starts a new record; save a shorter one.", ALERT_WARNING, "TRAJECTORY",
                   __LINE__);
    return true;
}

bool REPLAY_write(const char* path)
{
    // Two passes over the record, none copying it: the first gives the
    // header its length and checksum, the second writes the body out.
    body_measure m;
    if (!REPLAY_encode_to(measure_piece, &m)) return false;
    // Refused before the output is opened, so an existing file at the path is never touched.
    if (REPLAY_too_long_to_save(m.len)) return false;
    const header h = header_for(m.len, m.checksum);
    char p[IO_PATH_LEN];
    C_to_C_n(path, p, IO_PATH_LEN);
    if (!ouf_open(p, FTYPE_REPLAY, 0)) return false;
    // A failure of any write is ouf_close's to report.
    if (ouf_write(&h, sizeof h)) {
        // This second pass must yield the same bytes as the first, since the header already
        // carries their length and checksum; the record must not change between the two passes.
        REPLAY_encode_to([](void*, const uint8_t* piece, size_t n) { ouf_write(piece, n); }, nullptr);
    }
    return ouf_close();
}

bool REPLAY_read_bytes(const uint8_t* p, size_t n, char* why, int dim)
{
    char line[REPLAY_WHY_LEN];
    if (n < REPLAY_HEADER_BYTES) {
        // A short input whose first eight bytes differ from the magic is called foreign; five
        // bytes, or a true magic with a cut header, gets the too-short reason instead.
        if (n >= sizeof MAGIC && std::memcmp(p, MAGIC, sizeof MAGIC) != 0)
            say(why, dim, "It is not a replay file.");
        else
            say(why, dim, "It is too short to be a replay file: it ends inside its header.");
        return false;
    }
    header h;
    std::memcpy(&h, p, sizeof h);
    if (std::memcmp(h.magic, MAGIC, sizeof MAGIC) != 0) {
        say(why, dim, "It is not a replay file.");
        return false;
    }
    char made_by[VERSION_LEN + 1];
    std::memcpy(made_by, h.game_version, VERSION_LEN);
    made_by[VERSION_LEN] = 0;
    // The stored version may fill all 32 bytes with no NUL; the extra terminator bounds it, and
    // any non-printable byte becomes '?' before the name is shown.
    for (char* c = made_by; *c; c++)
        if ((unsigned char)*c < ' ' || (unsigned char)*c > '~') *c = '?';
    // The format is checked before the rules and sizes, so a file in another format gets its own
    // message.
    if (h.version != (uint32_t)REPLAY_FILE_VERSION) {
        std::snprintf(line, sizeof line, "It is a replay file of format %u (Orbrix %s); this game reads format %d.",
                      h.version, made_by, REPLAY_FILE_VERSION);
        say(why, dim, line);
        return false;
    }
    uint32_t mine[STAMP_COUNT];
    stamp_sizes(mine);
    // A difference in the rules number or in any of the ten record sizes refuses the file.
    if (h.rules != REPLAY_SIM_RULES || std::memcmp(h.sizes, mine, sizeof mine) != 0) {
        std::snprintf(line, sizeof line,
                      "It was recorded by Orbrix %s, whose simulation differs from this version's; it would not "
                      "replay the same.",
                      made_by);
        say(why, dim, line);
        return false;
    }
    const uint64_t have = n - REPLAY_HEADER_BYTES;
    // Checked before the length is compared with what is present, so a huge stated length is
    // called impossible rather than cut short.
    if (h.body_len > g_max_body) {
        std::snprintf(line, sizeof line, "Its header gives an impossible length (%llu bytes).",
                      (unsigned long long)h.body_len);
        say(why, dim, line);
        return false;
    }
    if (have < h.body_len) {
        std::snprintf(line, sizeof line, "It is cut short: %llu of its %llu bytes are there.",
                      (unsigned long long)(have + REPLAY_HEADER_BYTES),
                      (unsigned long long)(h.body_len + REPLAY_HEADER_BYTES));
        say(why, dim, line);
        return false;
    }
    // Trailing bytes past the stated length are refused, not ignored.
    if (have > h.body_len) {
        say(why, dim, "It goes on past the length its header gives.");
        return false;
    }
    const uint8_t* body = p + REPLAY_HEADER_BYTES;
    // The cast is in range here because body_len is at most have, which is at most n.
    if (fnv1a(body, (size_t)h.body_len) != h.checksum) {
        say(why, dim, "It is damaged: its contents do not match their checksum.");
        return false;
    }
    // Half the reason buffer, so the "It is damaged: ." wrapper around it still fits within
    // REPLAY_WHY_LEN.
    char bad[REPLAY_WHY_LEN / 2];
    if (!REPLAY_adopt(body, (size_t)h.body_len, bad, sizeof bad)) {
        std::snprintf(line, sizeof line, "It is damaged: %s.", bad);
        say(why, dim, line);
        return false;
    }
    return true;
}

bool REPLAY_read(const char* path, char* why, int dim)
{
    char host[IO_PATH_LEN];
    C_to_C_n(path, host, IO_PATH_LEN);
    set_dir_chars(host);
    std::ifstream f(host, std::ios::binary);
    if (!f) {
        say(why, dim, "It could not be opened.");
        return false;
    }
    f.seekg(0, std::ios::end);
    const std::streamoff size = f.tellg();
    f.seekg(0, std::ios::beg);
    if (size < 0 || !f) {
        say(why, dim, "It could not be read.");
        return false;
    }
    // A file larger than any header and body could be is refused unread.
    if ((uint64_t)size > REPLAY_HEADER_BYTES + g_max_body) {
        say(why, dim, "It is far larger than any replay file.");
        return false;
    }
    std::vector<uint8_t> bytes((size_t)size);
    // A zero-length file skips the read and is then refused as too short.
    if (size > 0 && !f.read(reinterpret_cast<char*>(bytes.data()), size)) {
        say(why, dim, "It could not be read.");
        return false;
    }
    return REPLAY_read_bytes(bytes.data(), bytes.size(), why, dim);
}
