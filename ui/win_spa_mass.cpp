// win_spa_mass.cpp -- the ship editor's Mass tab: sizes, masses, burn duration, accelerations, delta-v
#include "ui/win_spa_internal.h"

#include "core/hl_types.h"
#include "core/hl_mnw.h"
#include "render/hl_graph.h"
#include "ui/hl_btn.h"

#include <cstdio>

namespace spa {

// con.g is used when positive; otherwise a fixed value keeps the burn rate and the accelerations
// computed.
float editor_g() { return con.g > 0.0f ? con.g : 9.79828f; }

namespace {

// An empty language-file entry falls back to the built-in English text.
const char* text_or(int index, const char* fallback) { return mnw.text[index][0] ? mnw.text[index] : fallback; }

}  // namespace

// A figure's text from the language file feeds snprintf: it is used only when
// it holds exactly one "%.Nf" and nothing else a format would act on.
const char* figure_format(int index, const char* fallback)
{
    // The first '%' not followed by '.', one digit and 'f' rejects the text, so "%%", "%d", "%s"
    // and "%.10f" all give the fallback.
    const char* f = mnw.text[index];
    int conversions = 0;
    for (const char* p = f; *p; p++) {
        if (*p != '%') continue;
        if (p[1] == '.' && p[2] >= '0' && p[2] <= '9' && p[3] == 'f') {
            conversions++;
            p += 3;
        } else {
            return fallback;
        }
    }
    // snprintf is passed exactly one double, so a text with no conversion or with two is refused
    // too: "%.1f m" passes, "%.1f of %.0f" does not.
    return conversions == 1 ? f : fallback;
}

void warning_lines(const veh_struct& v, const mass_figures& m, int tab)
{
    // design_warnings writes at most MAX_DESIGN_WARNINGS entries, so this array always has room.
    design_warning w[MAX_DESIGN_WARNINGS];
    const int n = design_warnings(v, m, tab, w, MAX_DESIGN_WARNINGS);
    char line[800];
    // Upwards from the bottom edge, the first fault on top.
    const int shown = n < WARNING_LINES ? n : WARNING_LINES;
    // Only the first WARNING_LINES warnings are drawn; with two, i = 0 goes at y = 18 + 12 = 30
    // and i = 1 at 18.
    for (int i = 0; i < shown; i++) {
        switch (w[i].kind) {
        case WARN_THRUST_LINE: {
            char first[260];
            // The sentence with the figure gets its own buffer, so the fixed second sentence is
            // joined through "%s" and never used as a format.
            std::snprintf(first, sizeof first,
                          figure_format(TXT_THRUST_LINE_1,
                                        "Warning: the main engines push %.1f m off the centre of gravity."),
                          w[i].figure);
            std::snprintf(line, sizeof line, "%s %s", first,
                          text_or(TXT_THRUST_LINE_2, "This ship will tumble under thrust."));
            break;
        }
        case WARN_LASER_NO_RANGE:
            std::snprintf(line, sizeof line,
                          figure_format(TXT_LASER_NO_RANGE, "Warning: laser %.0f has a range of 0 m: it hits nothing."),
                          w[i].figure);
            break;
        // The only kind left is WARN_NO_TORPEDOES, which carries no figure.
        default:
            std::snprintf(line, sizeof line, "%s",
                          text_or(TXT_NO_TORPEDOES, "Warning: the torpedo tubes have no torpedoes to fire."));
            break;
        }
        OGL_string(COL_WARNING, WARNING_LINE_X, WARNING_LINE_Y + WARNING_LINE_DY * (float)(shown - 1 - i), line,
                   9999, FONT_PROP);
    }
}

namespace {

// Indexed by burn_unit's answer 0..5.
const char* const burn_labels[6] = {
    "burn duration|(seconds), changed only by changing fuel and engines",
    "burn duration|(minutes), changed only by changing fuel and engines",
    "burn duration|(hours), changed only by changing fuel and engines",
    "burn duration|(days), changed only by changing fuel and engines",
    "burn duration|(months), changed only by changing fuel and engines",
    "burn duration|(years), changed only by changing fuel and engines",
};

// The figures sit in the free space right of the mass fields and below the
// burn and acceleration column.
constexpr float FIGURES_X = 450.0f;
// The delta-v line shares the empty mass field's row; the thrust-line warning sits 30 lower, with
// its second sentence a further 12 lower.
constexpr float DELTA_V_Y = 465.0f;
constexpr float WARNING_Y = 435.0f;

void design_figures(const veh_struct& v, const mass_figures& m)
{
    char line[600];
    // Without main engines thrust_line_warns answers false as well, so returning here leaves no
    // warning out.
    if (!m.has_main_engines) {
        OGL_string(COL_LABEL, FIGURES_X, DELTA_V_Y, text_or(TXT_NO_MAIN_ENGINES, "No main engines: no delta-v."),
                   9999, FONT_PROP);
        return;
    }
    // From 10000 m/s the figure turns to km/s: 12345 m/s shows as 12.3 km/s.
    if (m.delta_v < 10000.0f)
        std::snprintf(line, sizeof line, figure_format(TXT_DELTA_V_MS, "delta-v from the main engines: %.0f m/s"),
                      m.delta_v);
    else
        std::snprintf(line, sizeof line, figure_format(TXT_DELTA_V_KMS, "delta-v from the main engines: %.1f km/s"),
                      m.delta_v / 1000.0f);
    OGL_string(COL_LABEL, FIGURES_X, DELTA_V_Y, line, 9999, FONT_PROP);

    if (!thrust_line_warns(v, m)) return;
    std::snprintf(line, sizeof line,
                  figure_format(TXT_THRUST_LINE_1, "Warning: the main engines push %.1f m off the centre of gravity."),
                  m.thrust_line_miss);
    OGL_string(COL_WARNING, FIGURES_X, WARNING_Y, line, 9999, FONT_PROP);
    OGL_string(COL_WARNING, FIGURES_X, WARNING_Y - 12.0f,
               text_or(TXT_THRUST_LINE_2, "This ship will tumble under thrust."), 9999, FONT_PROP);
}

}  // namespace

void tab_mass(veh_struct& v, const mass_figures& m)
{
    const bool mg = set.entry_units != 0;
    // With Mg chosen every mass field shows kg / 1000 and stores its entry × 1000.
    const float k = mg ? 1000.0f : 1.0f;
    const float big = BTN_max_for_digits(10, 0);

    // size_z is what thrust_line_warns doubles into the ship's length.
    BTN_flt_range(170.0f, 665.0f, &v.size_x, 5, 1, 0.1f, 9999.9f, "semi-width (from CG to edge)|(m)");
    BTN_flt_range(170.0f, 615.0f, &v.size_y, 5, 1, 0.1f, 9999.9f, "semi-height (from CG to edge)|(m)");
    BTN_flt_range(170.0f, 565.0f, &v.size_z, 5, 1, 0.1f, 9999.9f, "semi-length (from CG to edge)|(m)");

    // The 1 kg lower limit keeps the dry mass above 0 for the empty-tank acceleration and the
    // delta-v.
    scaled_field(120.0f, 465.0f, &v.empty_mass_max, 10, 0, 1.0f, 10000000000.0f, k,
                 mg ? "empty mass|(Mg)" : "empty mass|(kg)");
    scaled_field(120.0f, 415.0f, &v.payload_mass_max, 10, 0, 0.0f, big, k,
                 mg ? "max payload mass|(Mg)" : "max payload mass|(kg)");

    // Shown for information: the tanks decide the fuel, and the maximum mass
    // is recomputed from the fields above every frame.
    float fuel_shown = m.fuel_max / k;
    // The field gets a local copy, so whatever it does to the value never reaches the design.
    BTN_flt(120.0f, 365.0f, &fuel_shown, 10, 0, 0,
            mg ? "max fuel mass|(Mg), from fuel tanks" : "max fuel mass|(kg), from fuel tanks");
    // m was computed before this frame's edits of the fields above, so the total is summed again
    // from them; m.fuel_max still holds because this tab edits no tank.
    v.total_mass_max = v.empty_mass_max + v.payload_mass_max + m.fuel_max;
    float total_shown = v.total_mass_max / k;
    BTN_flt(120.0f, 315.0f, &total_shown, 10, 0, 0,
            mg ? "maximum mass|(Mg), from above" : "maximum mass|(kg), from above");

    float burn_shown = 0.0f;
    // Example: a burn of 7200 s shows as 2.00 under the hours label.
    const int unit = burn_unit(m.burn_seconds, &burn_shown);
    BTN_flt(570.0f, 665.0f, &burn_shown, 5, 2, 0, burn_labels[unit]);
    // Copies again: the design has no field for the accelerations.
    float full_g = m.accel_full_g, empty_g = m.accel_empty_g;
    BTN_flt(570.0f, 615.0f, &full_g, 5, 1, 0,
            "acceleration when fuel full|(g), changed only by changing weight and engines");
    BTN_flt(570.0f, 565.0f, &empty_g, 5, 1, 0,
            "acceleration when fuel used|(g), changed only by changing weight and engines");

    // Drawn last, in the space right of the mass fields left free by the columns above.
    design_figures(v, m);
}

}  // namespace spa
