// win_spa_undo.cpp -- the ship editor's undo and redo history of veh[0]
//
// A copy of the design is taken whenever a mouse button goes down in the
// editor, but kept only once the design has actually left it (by that click,
// a pop-up choice or the typing that follows): clicks that change nothing
// would otherwise fill the history with identical steps. Both stacks are
// fixed rings of UNDO_DEPTH designs, so nothing is allocated while editing.
#include "ui/win_spa.h"

#include <cstdio>
#include <cstring>

namespace spa {

namespace {

struct design_ring {
    veh_struct slot[UNDO_DEPTH];
    int top = 0;     // index of the next free slot
    int count = 0;

    void push(const veh_struct& v)
    {
        std::memcpy(&slot[top], &v, sizeof v);
        top = (top + 1) % UNDO_DEPTH;
        if (count < UNDO_DEPTH) count++;
    }
    const veh_struct& peek() const { return slot[(top + UNDO_DEPTH - 1) % UNDO_DEPTH]; }
    void pop()
    {
        top = (top + UNDO_DEPTH - 1) % UNDO_DEPTH;
        count--;
    }
    void clear() { top = count = 0; }
};

// Each design the player edits keeps its own history while the game runs:
// opening another ship parks the current one's, and opening it again brings
// it back. The least recently used of the books gives way to a new design.
constexpr int DESIGN_BOOKS = 3;
struct history_book {
    design_ring undo_ring, redo_ring;
    char path[PATH_LEN] = "";
    unsigned used = 0;
};
history_book books[DESIGN_BOOKS];
int current_book = 0;
unsigned use_clock = 0;
veh_struct marked;
bool have_mark = false;

history_book& cur() { return books[current_book]; }

bool same(const veh_struct& a, const veh_struct& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The history outlives the editor window (the player closes it to save), and
// a flight between two edits burns fuel and takes hits: a step back restores
// the design, never the tanks' contents or the ship's wear.
void restore_design(const veh_struct& step)
{
    veh_struct& v = veh[0];
    float fuel_now[MAX_TANKS];
    std::memcpy(fuel_now, v.fuel_mass_now, sizeof fuel_now);
    const float payload_now = v.payload_mass_now, total_now = v.total_mass_now, integrity = v.integrity;
    std::memcpy(&v, &step, sizeof v);
    std::memcpy(v.fuel_mass_now, fuel_now, sizeof fuel_now);
    v.payload_mass_now = payload_now;
    v.total_mass_now = total_now;
    v.integrity = integrity;
}

}  // namespace

void undo_mark()
{
    undo_settle();   // a change still pending from the previous click is kept first
    // The history belongs to the design under the name it has now (a save
    // under a new name takes it along).
    if (std::strcmp(cur().path, set.spa_path[0]) != 0) {
        for (history_book& b : books)
            if (std::strcmp(b.path, set.spa_path[0]) == 0) b.path[0] = 0;
        std::snprintf(cur().path, sizeof cur().path, "%s", set.spa_path[0]);
    }
    std::memcpy(&marked, &veh[0], sizeof marked);
    have_mark = true;
}

void undo_settle()
{
    if (!have_mark || same(marked, veh[0])) return;
    if (cur().undo_ring.count == 0 || !same(cur().undo_ring.peek(), marked)) cur().undo_ring.push(marked);
    cur().redo_ring.clear();
    have_mark = false;
}

bool undo()
{
    undo_settle();
    // Steps equal to the design as it is would make the key do nothing.
    while (cur().undo_ring.count > 0 && same(cur().undo_ring.peek(), veh[0])) cur().undo_ring.pop();
    if (cur().undo_ring.count == 0) return false;
    cur().redo_ring.push(veh[0]);
    restore_design(cur().undo_ring.peek());
    cur().undo_ring.pop();
    have_mark = false;
    return true;
}

bool redo()
{
    undo_settle();
    while (cur().redo_ring.count > 0 && same(cur().redo_ring.peek(), veh[0])) cur().redo_ring.pop();
    if (cur().redo_ring.count == 0) return false;
    cur().undo_ring.push(veh[0]);
    restore_design(cur().redo_ring.peek());
    cur().redo_ring.pop();
    have_mark = false;
    return true;
}

void undo_clear()
{
    for (history_book& b : books) {
        b.undo_ring.clear();
        b.redo_ring.clear();
        b.path[0] = 0;
        b.used = 0;
    }
    current_book = 0;
    have_mark = false;
}

void undo_for_design(const char* path)
{
    have_mark = false;
    cur().used = ++use_clock;
    const char* p = path ? path : "";
    for (int i = 0; i < DESIGN_BOOKS; i++)
        if (books[i].path[0] && std::strcmp(books[i].path, p) == 0) {
            current_book = i;
            return;
        }
    int oldest = 0;
    for (int i = 1; i < DESIGN_BOOKS; i++)
        if (books[i].used < books[oldest].used) oldest = i;
    current_book = oldest;
    cur().undo_ring.clear();
    cur().redo_ring.clear();
    std::snprintf(cur().path, sizeof cur().path, "%s", p);
    cur().used = ++use_clock;
}

int undo_count() { return cur().undo_ring.count; }
int redo_count() { return cur().redo_ring.count; }

}  // namespace spa
