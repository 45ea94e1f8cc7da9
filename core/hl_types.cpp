// hl_types.cpp -- storage for the world records
#include "core/hl_types.h"

veh_struct veh[MAX_SHIPS];
flt_struct flt[MAX_SHIPS];
obj_struct obj[MAX_OBJS];
obj_mesh_struct obj_mesh[MAX_OBJS];
reg_struct reg;
blo_struct blo[MAX_BLASTS];
set_struct set;
con_struct con;

const float blast_dur[6] = {0.0f, 1.0f, 1.0f, 1.0f, 5.0f, 1.0f};
const float blast_rad[6] = {0.0f, 2000.0f, 1000.0f, 250.0f, 200.0f, 1000.0f};

uint32_t geo_serial_new()
{
    static uint32_t last = 0;
    if (++last == 0) ++last;
    return last;
}
