// ship_lists.h -- each ship slot's design-fixed geometry compiled into display lists
#pragma once

// Draws ship s like plot_ship_immediate: runs of pieces that follow from
// the design alone are compiled into display lists on first use and
// replayed; habitat rings, pulse drives and flames are sent every frame.
// The lists are rebuilt when the design bytes the geometry reads, or the
// face culling and alpha test the ship is drawn under, differ from those
// they were compiled with.
void OGL_draw_ship_lists(int s);

// Forgets every ship's lists without deleting them (their context is gone);
// called when a new GL context is found.
void OGL_ship_lists_forget();

// How many times ship s's lists have been compiled since the last forget
// (to show that an unchanged ship is only replayed).
int OGL_ship_list_builds(int s);
