// ship_preview.h -- ship 0 drawn in a box of the ship editor, seen by the editor's own camera
#pragma once

// Draws ship 0 in perspective over the logical-screen box (x1, y1)..(x2, y2)
// (absolute units, origin bottom left) from the editor camera set.edit_xyz,
// set.edit_psi, set.edit_phi at zoom ren.zoom_act, lit from the viewer;
// leaves the 2-D window projection in place for the widgets drawn after it.
void plot_ship_preview(float x1, float y1, float x2, float y2);
