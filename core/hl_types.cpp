// hl_types.cpp -- storage for the world records
#include "core/hl_types.h"

#include <cstring>

veh_struct veh[MAX_SHIPS];
flt_struct flt[MAX_SHIPS];
obj_struct obj[MAX_OBJS];
obj_mesh_struct obj_mesh[MAX_OBJS];
reg_struct reg;
blo_struct blo[MAX_BLASTS];
set_struct set;
con_struct con;

void reset_world()
{
    // Every record holds only ints, floats and chars, so an all-zero byte pattern is a valid empty
    // state.
    std::memset(veh, 0, sizeof veh);
    std::memset(flt, 0, sizeof flt);
    std::memset(obj, 0, sizeof obj);
    std::memset(obj_mesh, 0, sizeof obj_mesh);
    std::memset(&reg, 0, sizeof reg);
    std::memset(blo, 0, sizeof blo);
    std::memset(&set, 0, sizeof set);
    std::memset(&con, 0, sizeof con);
}

// Copies con and set too, so a restore also brings back the settings and constants of the saved
// world.
void world_save(world_copy& to)
{
    std::memcpy(to.veh, veh, sizeof veh);
    std::memcpy(to.flt, flt, sizeof flt);
    std::memcpy(to.obj, obj, sizeof obj);
    std::memcpy(to.obj_mesh, obj_mesh, sizeof obj_mesh);
    to.reg = reg;
    std::memcpy(to.blo, blo, sizeof blo);
    to.set = set;
    to.con = con;
}

void world_restore(const world_copy& from)
{
    std::memcpy(veh, from.veh, sizeof veh);
    std::memcpy(flt, from.flt, sizeof flt);
    std::memcpy(obj, from.obj, sizeof obj);
    std::memcpy(obj_mesh, from.obj_mesh, sizeof obj_mesh);
    reg = from.reg;
    std::memcpy(blo, from.blo, sizeof blo);
    set = from.set;
    con = from.con;
}

// Indexed by blo.type (BLAST_TORP..BLAST_SHIP_BREAKUP); entry 0 is the free slot and is zero.
const float blast_dur[6] = {0.0f, 1.0f, 1.0f, 1.0f, 5.0f, 1.0f};
const float blast_rad[6] = {0.0f, 2000.0f, 1000.0f, 250.0f, 200.0f, 1000.0f};

uint32_t geo_serial_new()
{
    static uint32_t last = 0;
    // Skips 0 on wrap, after 4294967295 the next stamp is 1, so 0 stays the mark of a mesh made by
    // hand.
    if (++last == 0) ++last;
    return last;
}
