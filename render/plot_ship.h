// plot_ship.h -- procedural ship geometry: a design's parts, tanks and engines as GL primitives
//
// Everything draws in the current model-view frame, centred on the origin
// with its long axis along z; t1..t4 are texture slots and slen is always a
// half length (metres).
#pragma once

#include <vector>

// Draws ship s's design in the current frame (the caller has applied the
// ship's position and attitude). It only reads the flight state (the ring's
// spin comes from the flight step) and may start pulse-drive explosions. The pieces that follow from the design alone are
// replayed from display lists (render/ship_lists.h).
void plot_ship(int s);
// The same picture with every piece sent vertex by vertex.
void plot_ship_immediate(int s);

// A ship is drawn as a row of pieces: each tank, each part in the solid
// pass and again in the translucent pass if it has glass or a tunnel, and
// each engine axis in use. The flames come after all of them.
enum ship_piece_kind {
    PIECE_TANK,
    PIECE_SOLID_PART,
    PIECE_HABITAT_RING,   // a solid part that turns with the flight state
    PIECE_FLAT_PART,      // a flat-shaded solid part (octagonal body, wing)
    PIECE_GLAZED_PART,
    PIECE_NOZZLE,
    PIECE_PULSE_DRIVE,
};
struct ship_piece {
    int kind;
    int index;   // tank, part or engine slot
    int axis;    // engines: the thrust axis
};
// Ship s's pieces in drawing order.
void ship_pieces(int s, std::vector<ship_piece>& out);
// Whether the piece's picture follows from the design alone (not from the
// flight state, time or chance).
bool ship_piece_is_fixed(const ship_piece& p);
// Fog range, hull state and smooth shading every piece starts from.
void plot_ship_begin();
void plot_ship_piece(int s, const ship_piece& p);
void plot_ship_flames(int s);

void long_girder(float x1, float y1, float z1, float x2, float y2, float z2, float sep, float rad);
void quad_girders(float x, float y, float z, float sep, float rad);
void single_girder(float slen, float rad);
void full_girder(float slen, float sep, float rad, int has_tunnel, int plot_solid_part);
void octo_body(float sdx, float sdy, float sdz, float lr, float tr, int is_dock, int t1);
void simple_cylinder(float slen, float rad, int endcap, int t1, int t2, int t3);
void tap_cylinder(float slen, float rad, float lr, float tr, int clear_sides, int t1, int t2, int t3, int t4);
void semi_sphere(float rad, int t1);
void bridge(float slen, float rad, float lr, float tr);
void wing(float dx, float dy, float dz, int t1);
void bio_dome(float rad, int plot_solid_part);
// Two crossed cards of tree kind t, into an open GL_TRIANGLES batch.
void OGL_tree(float x, float y, float z, int t, int has_shadows);
void plot_nozzle(float R);
void plot_flame(float R, float k);
void plot_pulse_drive(int s, int e, int axis, float k);

// Pure helpers of the geometry, exposed for the tests.
// Cross frames of a full girder: count of gaps n and their spacing.
int girder_frame_count(float slen, float sep);
float girder_frame_spacing(float slen, float sep);
// Nozzle radius for a maximum thrust (N).
float nozzle_radius(float max_thrust);
// Rotation (degrees, about axis 0 x / 1 y) that turns a nozzle built along
// +z against the thrust of axis `axis` with direction sign `dir`.
void nozzle_turn(int axis, float dir, float* deg, int* about);
// Spoke angles (deg) of a habitat ring part: at least two, evenly spaced,
// at most 64; answers the count.
int ring_spoke_angles(int spokes, float* ang);
// Orchard of a biodome of radius rad: foot position and kind of tree t.
void biodome_tree(float rad, int t, float* x, float* z, int* kind);
// Tree size (m) in a dome of radius rad, and whether a tree standing at
// (x, z) on the floor stays under the glass.
float biodome_tree_size(float rad);
bool biodome_tree_fits(float rad, float x, float z);
// Pulse-drive plate offset along the nozzle axis at thrust fraction k and
// phase w, and whether a bomb goes off between phases w_old and w_new.
float pulse_plate_z(float k, float w);
bool pulse_detonates(float w_old, float w_new, float k);

// Previous pulse phase per ship and engine (for the detonation edge).
extern float pulse_w_prev[10][20][3];   // last phase per ship, engine slot and axis
