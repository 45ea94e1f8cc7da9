// field_grid.h -- spatial lookup for placing asteroid-field members
#pragma once

// Forgets every object the grid knows; called when a region starts.
void field_grid_reset();
// Random-walks obj[g] from its position until no earlier object crowds it
// (the walk steps up to +-scan_size per axis), then records it.
void field_place(int g, float scan_size);
// Walk steps spent since the region started (the placement has a budget).
long field_steps_taken();
