// ship_lists.cpp -- each ship slot's design-fixed geometry compiled into display lists
//
// A ship sends several thousand vertices one call at a time, nearly all of
// them the same from frame to frame. The pieces that follow from the design
// alone are grouped into runs (a turning habitat ring or a pulse drive
// breaks a run, so the drawing order stays the immediate one) and each run
// is compiled into a list.
//
// A change of design is found by comparing the bytes the geometry reads
// with a copy taken at compile time. The editor writes veh[0] from dozens
// of places and a ship file load replaces the whole record: a stamp that
// every writer must remember to bump would miss one sooner or later, and a
// hash could collide; comparing the 66 KB costs a few microseconds.
#include "render/ship_lists.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "core/hl_types.h"
#include "render/hl_graph.h"
#include "render/plot_ship.h"
#include "render/scene_lists.h"

namespace {

// The design bytes the ship geometry reads: engines, tanks (but not the fuel
// left in them, which flight burns every frame) and the parts' shapes (the
// parts' descriptions and the weapons are never drawn).
struct byte_range {
    size_t first, end;
};
constexpr byte_range design_ranges[] = {
    {offsetof(veh_struct, engn_type), offsetof(veh_struct, fuel_mass_now)},
    {offsetof(veh_struct, prt_type), offsetof(veh_struct, prt_descrip)},
};
constexpr size_t design_size()
{
    size_t n = 0;
    for (const byte_range& r : design_ranges) n += r.end - r.first;
    return n;
}

// GL state the compiled pieces read back and restore: a list replays the
// values it was compiled under.
struct entry_state {
    GLboolean cull = GL_FALSE;
    GLint alpha_func = GL_ALWAYS;
    GLfloat alpha_ref = 0.0f;
    bool operator==(const entry_state&) const = default;
};

entry_state entry_now()
{
    entry_state e;
    e.cull = glIsEnabled(GL_CULL_FACE);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &e.alpha_func);
    glGetFloatv(GL_ALPHA_TEST_REF, &e.alpha_ref);
    return e;
}

// A run of fixed pieces (a list, compiled on first use) or one piece sent
// every frame (list 0, fixed false).
struct run {
    bool fixed;
    int first, count;
    GLuint list;
};

struct ship_slot {
    bool valid = false;
    std::vector<unsigned char> design;
    entry_state entry;
    std::vector<ship_piece> pieces;
    std::vector<run> runs;
    int builds = 0;
};

ship_slot slots[MAX_SHIPS];

bool same_design(const std::vector<unsigned char>& copy, int s)
{
    const unsigned char* v = reinterpret_cast<const unsigned char*>(&veh[s]);
    size_t at = 0;
    for (const byte_range& r : design_ranges) {
        if (std::memcmp(copy.data() + at, v + r.first, r.end - r.first) != 0) return false;
        at += r.end - r.first;
    }
    return true;
}

void copy_design(std::vector<unsigned char>& copy, int s)
{
    const unsigned char* v = reinterpret_cast<const unsigned char*>(&veh[s]);
    copy.clear();
    copy.reserve(design_size());
    for (const byte_range& r : design_ranges) copy.insert(copy.end(), v + r.first, v + r.end);
}

bool slot_matches(const ship_slot& L, int s, const entry_state& e)
{
    return L.valid && L.entry == e && same_design(L.design, s);
}

void delete_lists(ship_slot& L)
{
    for (run& r : L.runs)
        if (r.list != 0) glDeleteLists(r.list, 1);
    L.runs.clear();
}

void rebuild(ship_slot& L, int s, const entry_state& e)
{
    delete_lists(L);
    L.valid = true;
    L.entry = e;
    copy_design(L.design, s);
    ship_pieces(s, L.pieces);
    L.builds++;
    const int n = (int)L.pieces.size();
    for (int i = 0; i < n;) {
        if (!ship_piece_is_fixed(L.pieces[i])) {
            L.runs.push_back({false, i, 1, 0});
            i++;
            continue;
        }
        int j = i;
        while (j < n && ship_piece_is_fixed(L.pieces[j])) j++;
        L.runs.push_back({true, i, j - i, 0});
        i = j;
    }
}

void draw_pieces(int s, const ship_slot& L, const run& r)
{
    for (int k = r.first; k < r.first + r.count; k++) plot_ship_piece(s, L.pieces[k]);
}

// Compiles and runs in one go, so that the state switches read back the
// state the pieces really leave (a list being compiled does not change it),
// and each switch lands in the list exactly as it is made when drawn.
void draw_run(int s, const ship_slot& L, run& r)
{
    if (r.list == 0) {
        r.list = glGenLists(1);
        if (r.list == 0) {   // out of names: still draw
            draw_pieces(s, L, r);
            return;
        }
        // The binding cache would leave out a bind it believes current.
        OGL_bind_reset();
        glNewList(r.list, GL_COMPILE_AND_EXECUTE);
        draw_pieces(s, L, r);
        glEndList();
    } else {
        glCallList(r.list);
    }
    // A replayed list binds textures behind the cache's back.
    OGL_bind_reset();
}

} // namespace

void OGL_draw_ship_lists(int s)
{
    if (s < 0 || s >= MAX_SHIPS) return;
    OGL_lists_check_context();
    plot_ship_begin();
    ship_slot& L = slots[s];
    const entry_state e = entry_now();
    if (!slot_matches(L, s, e)) rebuild(L, s, e);
    for (run& r : L.runs) {
        if (r.fixed) draw_run(s, L, r);
        else plot_ship_piece(s, L.pieces[r.first]);
    }
    plot_ship_flames(s);
}

void OGL_ship_lists_forget()
{
    for (ship_slot& L : slots) L = ship_slot{};
}

int OGL_ship_list_builds(int s) { return s >= 0 && s < MAX_SHIPS ? slots[s].builds : 0; }
