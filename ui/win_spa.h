// win_spa.h -- the ship editor window (manage_spa) and the design rules behind its tabs
//
// The editor works on veh[0] in place: every field writes the design record
// directly and update_ship_specs(0) runs at the end of each frame, so the
// ship flies with the edits as soon as the window closes. Between frames it
// keeps only the four values of the spa namespace below, plus the undo
// history (win_spa_undo.cpp), which lives until another design is loaded
// into slot 0 (the window is closed to save, and the history stays).
#pragma once

#include "core/hl_types.h"
#include "ui/ui_context.h"

// Draws and runs the editor for one frame (window 1 in front).
void manage_spa();
// No editor field takes typing (set.entry_field): the editor's camera and undo keys work again.
void SPA_end_entry();

namespace spa {

// Tabs of row 0, in order.
enum {
    TAB_VIEW = 0,
    TAB_THRUSTERS = 1,
    TAB_ENGINES = 2,
    TAB_TANKS = 3,
    TAB_PARTS = 4,
    TAB_STAB_AUG = 5,
    TAB_MASS = 6,
    TAB_WEAPONS = 7,
    TAB_COUNT = 8,
};
static_assert(TAB_VIEW == 0, "the editor opens on the tab ui_ctx.edit_tab starts at");

// Engine and fuel type codes share one table (0 = none, 1..12).
constexpr int ENGINE_TYPES = ENGN_KINDS;
// Part type codes 1..10 (0 = empty slot).
constexpr int PART_TYPES = 10;
// Value from which the editor shows masses in Mg and thrust in kN.
constexpr float UNITS_SWITCH = 999000000.0f;

// The editor's state that outlives a frame (tab, part type and part shown,
// engine description) is in ui_ctx.

struct engine_kind {
    float ISP;       // s, set when the type is chosen for an engine
    float density;   // kg/m^3, set when the type is chosen for a tank
};
extern const engine_kind engine_kinds[ENGINE_TYPES];

// A type was chosen in an engine row / a tank row: the engine's ISP or the
// tank's density follows the table and the description shows that type.
void engine_type_chosen(veh_struct& v, int slot);
void fuel_type_chosen(veh_struct& v, int tank);
// A weapon type was chosen in a weapon row: a new laser reaches as far as
// the hornet's and a new torpedo tube is as long as the hornet's (a range or
// length of 0 would fire nothing); the ship gets the hornet's torpedo load if
// it carries none.
constexpr float NEW_LASER_RANGE = 900.0f;        // m
constexpr float NEW_TORPEDO_TUBE_LENGTH = 5.0f;  // m
constexpr int NEW_TORPEDO_LOAD = 16;
void weapon_type_chosen(veh_struct& v, int slot);
// Direction limits of the Thrusters (engines 0..9) and Engines (10..19) tabs.
void clamp_engine_dirs(veh_struct& v, int first_slot);
// 1 when the largest used thrust or the maximum mass reaches UNITS_SWITCH.
int entry_units_for(const veh_struct& v);

// --- mass figures -------------------------------------------------------------
struct mass_figures {
    float fuel_max;          // kg, all tanks with a type
    float total_max;         // kg, empty + payload + fuel
    float main_thrust;       // N, engines pushing forwards (direction 14)
    float burn_rate;         // kg/s at full main thrust
    float burn_seconds;      // full tanks at full main thrust, 0 without burn
    float accel_full_g;      // g, tanks full
    float accel_empty_g;     // g, tanks dry
    float delta_v;           // m/s from the main engines, tanks full to dry
    float thrust_line_miss;  // m, combined main thrust line from the centre of gravity
    int has_main_engines;
};
// Full mass of one tank: a cylinder of length len closed by two half spheres.
float tank_mass(float density, float len, float rad);
// Writes every typed tank's fuel_mass_max and total_mass_max, then answers
// the derived figures. g is the standard gravity used by the flight model.
mass_figures compute_mass(veh_struct& v, float g);
// True when the main engines' thrust line misses the centre of gravity by
// more than 1 % of the ship's length: such a ship tumbles under thrust.
bool thrust_line_warns(const veh_struct& v, const mass_figures& m);

// Faults of a design that the editor points out on the tabs where they are
// made (the thrust line on the Engines and Mass tabs, the weapons on theirs).
enum design_warning_kind { WARN_THRUST_LINE, WARN_LASER_NO_RANGE, WARN_NO_TORPEDOES };
struct design_warning {
    int kind;
    float figure;   // the thrust line's miss in m; the laser's slot number 1..10
};
constexpr int MAX_DESIGN_WARNINGS = 12;
// The warnings that belong on `tab`, in order; answers how many (at most max).
int design_warnings(const veh_struct& v, const mass_figures& m, int tab, design_warning* out, int max);
// Burn duration in its largest fitting unit: 0 s, 1 min, 2 h, 3 days,
// 4 months, 5 years; *shown is the value in that unit.
int burn_unit(float seconds, float* shown);

// --- parts --------------------------------------------------------------------
// First part of the type, searching from 0; 499 when there is none.
int first_part_of_type(const veh_struct& v, int type);
// First empty slot, -1 when all 500 are used.
int first_free_part(const veh_struct& v);
// Puts a fresh part of the type in slot p.
void init_part(veh_struct& v, int p, int type);
// Up to two parts of the same type before and after p (-1 where there are
// fewer): before[0] is the nearest earlier one, after[0] the nearest later.
void part_neighbours(const veh_struct& v, int p, int before[2], int after[2]);
// The add button: the new part becomes current. Answers false, and leaves
// the design alone, when every slot is used.
bool add_part(veh_struct& v, int type, int* current);
// The delete button: removes the current part only when it is the one
// shown (of the browsed type).
void delete_part(veh_struct& v, int type, int current);

// --- undo ---------------------------------------------------------------------
constexpr int UNDO_DEPTH = 50;
// A mouse button went down in the editor: the design as it is now is the
// state to come back to, if this click (or typing after it) changes it.
void undo_mark();
// End of a frame: a marked state that the design has since left is kept.
void undo_settle();
// Control+Z / Control+Shift+Z; both answer whether the design changed.
bool undo();
bool redo();
// Forget every design's history.
void undo_clear();
// The design in slot 0 is now the one from `path`: its own history (kept
// from an earlier visit while the game runs) takes over, or a fresh one.
void undo_for_design(const char* path);
int undo_count();
int redo_count();

}  // namespace spa

// Text indices of the editor's localized texts.
enum {
    TXT_ENGINE_DESC = 1000,   // 4 paragraphs per engine type 1..12: 1000 + 4 (type - 1) + paragraph
    TXT_PARTS_FULL_1 = 1048,
    TXT_PARTS_FULL_2 = 1049,
    TXT_PARTS_FULL_3 = 1050,
    TXT_DELTA_V_MS = 1051,
    TXT_DELTA_V_KMS = 1052,
    TXT_NO_MAIN_ENGINES = 1053,
    TXT_THRUST_LINE_1 = 1054,
    TXT_THRUST_LINE_2 = 1055,
    TXT_LASER_NO_RANGE = 1056,
    TXT_NO_TORPEDOES = 1057,
    TXT_UNDO_KEYS = 1058,
};
