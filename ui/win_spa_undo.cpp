// win_spa_undo.cpp -- the ship editor's undo and redo history of veh[0]
//
// A copy of the design is taken whenever a mouse button goes down in the
// editor, but kept only once the design has actually left it (by that click,
// a pop-up choice or the typing that follows): clicks that change nothing
// would otherwise fill the history with identical steps. Both stacks are
// fixed rings of UNDO_DEPTH designs, so nothing is allocated while editing.
#include "ui/win_spa.h"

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

design_ring undo_ring;
design_ring redo_ring;
veh_struct marked;
bool have_mark = false;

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
    std::memcpy(&marked, &veh[0], sizeof marked);
    have_mark = true;
}

void undo_settle()
{
    if (!have_mark || same(marked, veh[0])) return;
    if (undo_ring.count == 0 || !same(undo_ring.peek(), marked)) undo_ring.push(marked);
    redo_ring.clear();
    have_mark = false;
}

bool undo()
{
    undo_settle();
    // Steps equal to the design as it is would make the key do nothing.
    while (undo_ring.count > 0 && same(undo_ring.peek(), veh[0])) undo_ring.pop();
    if (undo_ring.count == 0) return false;
    redo_ring.push(veh[0]);
    restore_design(undo_ring.peek());
    undo_ring.pop();
    have_mark = false;
    return true;
}

bool redo()
{
    undo_settle();
    while (redo_ring.count > 0 && same(redo_ring.peek(), veh[0])) redo_ring.pop();
    if (redo_ring.count == 0) return false;
    undo_ring.push(veh[0]);
    restore_design(redo_ring.peek());
    redo_ring.pop();
    have_mark = false;
    return true;
}

void undo_clear()
{
    undo_ring.clear();
    redo_ring.clear();
    have_mark = false;
}

int undo_count() { return undo_ring.count; }
int redo_count() { return redo_ring.count; }

}  // namespace spa
