// win_spa.cpp -- the ship editor window: frame, tabs, and the View, Thrusters, Engines, Tanks, Stab Aug and
// Weapons tabs (Parts and Mass have their own files)
//
// [SECTION] shared pieces    row positions, scaled fields, description panel
// [SECTION] tabs             one function per tab
// [SECTION] manage_spa       the frame
#include "ui/win_spa.h"
#include "ui/win_spa_internal.h"

#include "core/hl_types.h"
#include "core/hl_mnw.h"
#include "region/ship_files.h"
#include "render/hl_graph.h"
#include "render/plot.h"
#include "core/ren.h"
#include "sim/trajectory.h"
#include "ui/hl_btn.h"

#include <cmath>

namespace spa {

// ---------------------------------------------------------------------------
// [SECTION] shared pieces
// ---------------------------------------------------------------------------

const char* const TYPE_LIST =
    "none-solid rocket booster-liquid Oxygen and Hydrogen-solid core nuclear thermal drive-nuclear water rocket-"
    "gas core nuclear thermal drive-Orion drive-resist o jet-arc jet-plasma thruster-ion thruster-"
    "field emmision drive-magnetoplasma rocket";

namespace {

const char* const DIR_LIST =
    "trio: for_low_lft-trio: for_low_rgt-trio: for_upp_lft-trio: for_upp_rgt-trio: aft_low_lft-"
    "trio: aft_low_rgt-trio: aft_upp_lft-trio: aft_upp_rgt-thruster up-thruster down-thruster left-"
    "thruster right-thruster fore-thruster aft-main engine forwards-main engine reverse";
const char* const WEAPON_LIST = "none-fixed laser-torpedo";
const char* const ISP_LABEL =
    "ISP { This is the Specific Impulse of the engine. It is the effective exhaust velocity divided by G. It is a "
    "measure of how much thrust the engine puts out per unit of fuel flow that it burns.";
const char* const LOC_LABEL = "loc: long, vert, lat";
const char* const METRES = "|(m)";

constexpr int SLOTS_PER_TAB = 10;
constexpr float UNDO_HINT_RIGHT = 24.0f, UNDO_HINT_DOWN = 59.0f;   // from the window's top right corner

}  // namespace

float row_y(int row) { return mnw.win_dy - 83.0f - 50.0f * (float)row; }

int scaled_field(float x, float y, float* var, int dig, int dec, float lo, float hi, float scale, const char* label)
{
    float shown = *var / scale;
    const float before = shown;
    const int r = BTN_flt_range(x, y, &shown, dig, dec, lo, hi, label);
    // Only a click or a clamp writes back: dividing and multiplying again
    // every frame would wear the stored value away in its last bits.
    if (r || shown != before) *var = shown * scale;
    return r;
}

namespace {

int signed_field(float x, float y, float* var, int dig, const char* label)
{
    return BTN_flt(x, y, var, dig, 0, 1, label);
}

void location_fields(float x0, float y, float* xyz)
{
    signed_field(x0, y, &xyz[2], 5, LOC_LABEL);
    signed_field(x0 + 70.0f, y, &xyz[1], 5, "");
    signed_field(x0 + 140.0f, y, &xyz[0], 5, METRES);
}

// The four paragraphs about the type chosen last in an engine or tank list.
void description_panel()
{
    BTN_frame2(PANEL_INFO, 36.0f, 46.0f, mnw.win_dx - 72.0f, 150.0f, "");
    if (ui_ctx.engn_en < 1 || ui_ctx.engn_en >= ENGINE_TYPES) return;
    static const float para_y[4] = {181.0f, 151.0f, 121.0f, 91.0f};
    for (int p = 0; p < 4; p++) {
        const char* text = mnw.text[TXT_ENGINE_DESC + 4 * (ui_ctx.engn_en - 1) + p];
        OGL_string(COL_INFO_TEXT, 46.0f, para_y[p], text, mnw.win_dx - 92.0f, FONT_PROP);
    }
}

// ---------------------------------------------------------------------------
// [SECTION] tabs
// ---------------------------------------------------------------------------

void tab_view(veh_struct& v)
{
    signed_field(200.0f, 665.0f, &v.pe_xyz[2], 5, "long viewpoint location|(m)");
    signed_field(200.0f, 615.0f, &v.pe_xyz[1], 5, "vert viewpoint location|(m)");
    signed_field(200.0f, 565.0f, &v.pe_xyz[0], 5, "lat viewpoint location|(m)");
}

void tab_engines(veh_struct& v, int first)
{
    const float scale = set.entry_units ? 1000.0f : 1.0f;
    const char* thrust_label = set.entry_units ? "thrust|(kN)" : "thrust|(N)";
    const float thrust_hi = BTN_max_for_digits(10, 0);
    for (int s = first; s < first + SLOTS_PER_TAB; s++) {
        const float y = row_y(s - first);
        if (BTN_textlist(140.0f, y, &v.engn_type[s], TYPE_LIST, "")) engine_type_chosen(v, s);
        if (v.engn_type[s] == ENGN_NONE) continue;
        BTN_flt(280.0f, y, &v.engn_ISP[s], 6, 1, 0, ISP_LABEL);
        scaled_field(400.0f, y, &v.engn_thrust[s], 10, 0, 0.0f, thrust_hi, scale, thrust_label);
        BTN_textlist(600.0f, y, &v.engn_dir[s], DIR_LIST, "");
        location_fields(750.0f, y, v.engn_xyz[s]);
    }
    clamp_engine_dirs(v, first);
    description_panel();
}

void tab_tanks(veh_struct& v)
{
    for (int t = 0; t < MAX_TANKS; t++) {
        const float y = row_y(t);
        if (BTN_textlist(140.0f, y, &v.fuel_type[t], TYPE_LIST, "")) fuel_type_chosen(v, t);
        if (v.fuel_type[t] == ENGN_NONE) continue;
        BTN_flt(310.0f, y, &v.fuel_density[t], 6, 1, 0, "density|kg/mmm");
        BTN_flt(490.0f, y, &v.fuel_len[t], 5, 0, 0, "length, radius|");
        BTN_flt(560.0f, y, &v.fuel_rad[t], 5, 0, 0, METRES);
        location_fields(710.0f, y, v.fuel_xyz[t]);
    }
    description_panel();
}

struct gain_field {
    float x, y;
    const char* label;
    float veh_struct::*field;
    int dig, dec;
};

const gain_field gain_fields[] = {
    {210, 665, "max desired rate: roll|(deg/sec)", &veh_struct::targ_Pdeg, 3, 0},
    {210, 615, "max desired rate: pitch|(deg/sec)", &veh_struct::targ_Qdeg, 3, 0},
    {210, 565, "max desired rate: yaw|(deg/sec)", &veh_struct::targ_Rdeg, 3, 0},
    {460, 665, "stability augmentation: roll|(part manuevering system/(deg/sec error in rotation rate))",
     &veh_struct::P_con, 4, 3},
    {460, 615, "stability augmentation: pitch|(part manuevering system/(deg/sec error in rotation rate))",
     &veh_struct::Q_con, 4, 3},
    {460, 565, "stability augmentation: yaw|(part manuevering system/(deg/sec error in rotation rate))",
     &veh_struct::R_con, 4, 3},
    {210, 465, "max desired drift with rockets: lateral|(m/sec)", &veh_struct::targ_vx, 3, 0},
    {210, 415, "max desired drift with rockets: vertical|(m/sec)", &veh_struct::targ_vy, 3, 0},
    {210, 365, "max desired drift with rockets: longitudinal|(m/sec)", &veh_struct::targ_vz, 3, 0},
    {200, 265, "max desired speed with main engines: longitudinal|(m/sec)", &veh_struct::targ_vzME, 4, 0},
    {460, 465, "drift-arrest: lateral|(part manuevering system/(m/s error in speed))", &veh_struct::vx_con, 4, 3},
    {460, 415, "drift-arrest: vertical|(part manuevering system/(m/s error in speed))", &veh_struct::vy_con, 4, 3},
    {460, 365, "drift-arrest: longitudinal|(part manuevering system/(m/s error speed))", &veh_struct::vz_con, 4, 3},
    {460, 265, "speed-arrest: main engines|(part main engines/(m/s error speed))", &veh_struct::vz_conME, 4, 3},
    {860, 465, "max speed for drift-arrest: lateral|(m/s)", &veh_struct::minv_vx, 5, 0},
    {860, 415, "max speed for drift-arrest: vertical|(m/s)", &veh_struct::minv_vy, 5, 0},
    {860, 365, "max speed for drift-arrest: longitudinal|(m/s)", &veh_struct::minv_vz, 5, 0},
};

void tab_stab_aug(veh_struct& v)
{
    for (const gain_field& g : gain_fields) BTN_flt(g.x, g.y, &(v.*g.field), g.dig, g.dec, 0, g.label);
    BTN_flt_range(460.0f, 165.0f, &v.eng_PQR_rat, 3, 2, 0.01f, 1.0f,
                  "part manuevering thrusters that can be applied to rotationat acceleration|(ratio)");
}

void tab_weapons(veh_struct& v)
{
    for (int w = 0; w < MAX_WEAPONS; w++) {
        const float y = row_y(w);
        if (BTN_textlist(80.0f, y, &v.wpn_type[w], WEAPON_LIST, "")) weapon_type_chosen(v, w);
        if (v.wpn_type[w] == WPN_NONE) continue;
        location_fields(200.0f, y, v.wpn_xyz[w]);
        BTN_flt(510.0f, y, &v.wpn_the[w], 3, 0, 1, "pitch, heading, roll|");
        BTN_flt(560.0f, y, &v.wpn_psi[w], 3, 0, 1, "");
        BTN_flt(610.0f, y, &v.wpn_phi[w], 3, 0, 1, "|(deg)");
        if (v.wpn_type[w] == WPN_LASER) BTN_flt(780.0f, y, &v.laser_range[w], 5, 0, 1, "laser range|(m)");
        if (v.wpn_type[w] == WPN_TORP) {
            BTN_flt(780.0f, y, &v.torp_accel_len[w], 3, 0, 1, "torpedo tube length|(m)");
            BTN_int_range(900.0f, y, &v.torp_num, 2, 0, MAX_TORPS, "number torpedos");
        }
    }
}

// The history keys, at the right end of the tab row where every tab shows them.
void undo_hint()
{
    const char* hint = mnw.text[TXT_UNDO_KEYS][0] ? mnw.text[TXT_UNDO_KEYS] : "Ctrl+Z undo, Ctrl+Shift+Z redo";
    OGL_string(COL_TAB_OFF, mnw.win_dx - UNDO_HINT_RIGHT - (float)str_dx(hint), mnw.win_dy - UNDO_HINT_DOWN, hint,
               9999, FONT_PROP);
}

void tab_row()
{
    static const char* const labels[TAB_COUNT] = {"View", "Thrusters", "Engines", "Tanks",
                                                  "Parts", "Stab Aug", "Mass", "Weapons"};
    for (int t = 0; t < TAB_COUNT; t++) {
        if (!BTN_tab(t, 0, &ui_ctx.edit_tab, labels[t])) continue;
        if (t == TAB_PARTS) {
            SPA_end_entry();
            VIEW_set_orbit(0.0f, -3.14159265f / 2.0f);
        }
    }
}

}  // namespace
}  // namespace spa

// ---------------------------------------------------------------------------
// [SECTION] manage_spa
// ---------------------------------------------------------------------------

void SPA_end_entry() { set.entry_field = -1; }

void manage_spa()
{
    using namespace spa;
    veh_struct& v = veh[0];

    // Any click in the window marks the design as changed, whether or not a
    // value moved; it is also the moment the undo history takes its copy. A
    // click that opened the menu bar is not in the window: it would make a
    // freshly saved design ask to be saved again on the way to Quit.
    if (mnw.mouse_clicked && !menu_is_open()) {
        SHIP_set_dirty(1);
        undo_mark();
        // A click elsewhere ends typing, so the editor's keys (camera,
        // undo) work again; a click on a text field starts it anew.
        mnw.entry_field = -1;
    }

    BTN_fillwin(1, FILL_TAB_ROW);
    tab_row();
    undo_hint();
    ui_ctx.edit_tab = ui_ctx.edit_tab < 0 || ui_ctx.edit_tab >= TAB_COUNT ? TAB_VIEW : ui_ctx.edit_tab;

    // Tank capacities and the maximum mass follow the tanks on every tab
    // (not only while the Mass tab shows them), so a resized tank never flies
    // with the capacity of its old size.
    const mass_figures figures = compute_mass(v, editor_g());
    if (ui_ctx.edit_tab == TAB_THRUSTERS || ui_ctx.edit_tab == TAB_ENGINES || ui_ctx.edit_tab == TAB_MASS)
        set.entry_units = entry_units_for(v);

    switch (ui_ctx.edit_tab) {
    case TAB_VIEW: tab_view(v); break;
    case TAB_THRUSTERS: tab_engines(v, 0); break;
    case TAB_ENGINES: tab_engines(v, MAX_THRUSTERS); break;
    case TAB_TANKS: tab_tanks(v); break;
    case TAB_PARTS: tab_parts(v); break;
    case TAB_STAB_AUG: tab_stab_aug(v); break;
    case TAB_MASS: tab_mass(v, figures); break;
    case TAB_WEAPONS: tab_weapons(v); break;
    default: break;
    }

    // Again after the fields, so a tank resized this frame flies with its
    // new capacity from this frame on; the warnings follow this frame's edit.
    const mass_figures after = compute_mass(v, editor_g());
    if (ui_ctx.edit_tab != TAB_MASS) warning_lines(v, after, ui_ctx.edit_tab);   // the Mass tab has its own place
    update_ship_specs(0);
    undo_settle();
}
