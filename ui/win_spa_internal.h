// win_spa_internal.h -- pieces the ship editor's tab files share
#pragma once

#include "core/hl_types.h"
#include "render/hl_palette.h"
#include "ui/win_spa.h"

namespace spa {

// Colours of the editor's own text: column headers and figures are COL_LABEL,
// text on the amber panels COL_INFO_TEXT, and design warnings this one.
constexpr int COL_WARNING = 46;

// The engine and fuel type list of the Thrusters, Engines and Tanks tabs.
extern const char* const TYPE_LIST;

// y of row `row` of the slot tabs (engines, tanks, weapons).
float row_y(int row);
// A number field showing *var / scale; a click or clamp stores shown x scale.
int scaled_field(float x, float y, float* var, int dig, int dec, float lo, float hi, float scale, const char* label);
// The standard gravity the flight model burns fuel with.
float editor_g();

// A figure's text by index when it holds exactly one "%.Nf", else fallback.
const char* figure_format(int index, const char* fallback);
// The design warnings that belong on `tab`, along the window's bottom edge
// (below the description panel, clear of every tab's fields).
constexpr float WARNING_LINE_X = 46.0f, WARNING_LINE_Y = 18.0f, WARNING_LINE_DY = 12.0f;
constexpr int WARNING_LINES = 2;
void warning_lines(const veh_struct& v, const mass_figures& m, int tab);

void tab_parts(veh_struct& v);
void tab_mass(veh_struct& v, const mass_figures& m);

}  // namespace spa
