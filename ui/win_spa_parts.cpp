// win_spa_parts.cpp -- the ship editor's Parts tab: preview, part-type buttons, add/delete, the part's fields
// and the list of its neighbours
#include "ui/win_spa_internal.h"

#include "core/hl_types.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "render/hl_graph.h"
#include "render/ship_preview.h"
#include "ui/hl_btn.h"

namespace spa {

namespace {

// Text fields of the part list are numbered by part, above the codes the
// other windows use for theirs.
constexpr int FIELD_PART_DESCRIP = 100;
constexpr int DESCRIP_CHARS = 25;

constexpr float PREVIEW_X = 36.0f, PREVIEW_Y = 96.0f, PREVIEW_H = 500.0f;

const char* text_or(int index, const char* fallback) { return mnw.text[index][0] ? mnw.text[index] : fallback; }

// One word of a column header and the x it starts at.
struct header_word {
    float x;
    const char* word;
};

struct part_kind {
    const char* button;
    float list_x;               // x of the description list
    header_word header[6];      // the header's tail, word by word over its fields
};

// Index = part type. The header words put together read as the column
// header of the type; each one starts over the field it names.
const part_kind part_kinds[PART_TYPES + 1] = {
    {"", 0, {}},
    {"single girders ", 595, {{445, "semi-length/"}, {515, "radius"}}},
    {"full girders   ", 695, {{445, "semi-length/"}, {515, "seperation/"}, {585, "radius"}, {650, "tunnel"}}},
    {"octo bodies    ", 815,
     {{445, "width/"}, {515, "height/"}, {585, "length"}, {665, "lon/lat taper"}, {770, "dock"}}},
    {"plain cylinders", 625, {{445, "semi-length/"}, {515, "radius"}, {580, "endcap"}}},
    {"taper cylinders", 745, {{445, "semi-length/"}, {515, "radius"}, {600, "lon/lat taper"}, {702, "clear"}}},
    {"semi spheres   ", 525, {{445, "radius"}}},
    {"bridges        ", 715, {{445, "semi-length/"}, {515, "radius"}, {600, "lon/lat taper"}}},
    {"wings          ", 665, {{445, "width/"}, {515, "height/"}, {585, "length"}}},
    {"biodomes       ", 525, {{445, "radius"}}},
    {"spokes         ", 795,
     {{435, "spokes"}, {505, "rad len"}, {575, "rad sep"}, {635, "rad thick"}, {715, "sphere radius"}}},
};

void preview()
{
    const float W = mnw.win_dx;
    BTN_frame2(PANEL_INFO, PREVIEW_X, PREVIEW_Y, W - 2.0f * PREVIEW_X, PREVIEW_H, "");
    const float x1 = mnw.win_x + PREVIEW_X, y1 = mnw.win_y + PREVIEW_Y;
    plot_ship_preview(x1, y1, x1 + W - 2.0f * PREVIEW_X, y1 + PREVIEW_H);
    OGL_string(COL_INFO_TEXT, 46.0f, 106.0f, "arrrows move, a/s/d/w rotate, +/- zoom, [space] resets", 9999,
               FONT_PROP);
}

// Odd types on the lower row, even ones above them, two per column.
void type_buttons()
{
    for (int t = 1; t <= PART_TYPES; t++) {
        const float x = 90.0f + 120.0f * (float)((t - 1) / 2);
        const float y = (t % 2 == 1) ? 55.0f : 75.0f;
        if (BTN_action(x, y, ui_ctx.view_type == t, 0, part_kinds[t].button)) ui_ctx.view_type = t;
    }
}

void tell_no_free_slot()
{
    __MACIBM_alert(WIN_EDITOR, text_or(TXT_PARTS_FULL_1, "This ship has no free part slot."),
                   text_or(TXT_PARTS_FULL_2, "All 500 part slots are in use."),
                   text_or(TXT_PARTS_FULL_3, "Delete a part before adding another one."), "", ALERT_WARNING,
                   "WINDOWS", __LINE__);
}

void column_header(int type)
{
    const float y = mnw.win_dy - 80.0f;
    // The common columns, centred over the position and angle fields.
    OGL_string(COL_LABEL, 150.0f, y, "lon/vrt/lat", 9999, FONT_PROP);
    OGL_string(COL_LABEL, 295.0f, y, "pitch/heading/roll", 9999, FONT_PROP);
    for (const header_word& w : part_kinds[type].header)
        if (w.word) OGL_string(COL_LABEL, w.x, y, w.word, 9999, FONT_PROP);
}

void part_fields(veh_struct& v, int p, float y)
{
    BTN_flt(45.0f, y, &v.prt_xyz[p][2], 5, 0, 1, "");
    BTN_flt(115.0f, y, &v.prt_xyz[p][1], 5, 0, 1, "");
    BTN_flt(185.0f, y, &v.prt_xyz[p][0], 5, 0, 1, "");
    BTN_flt(275.0f, y, &v.prt_the[p], 3, 0, 1, "");
    BTN_flt(325.0f, y, &v.prt_psi[p], 3, 0, 1, "");
    BTN_flt(375.0f, y, &v.prt_phi[p], 3, 0, 1, "");
    switch (v.prt_type[p]) {
    case PRT_GIRDER:
        BTN_flt(445.0f, y, &v.prt_len[p], 5, 0, 0, "");
        BTN_flt(515.0f, y, &v.prt_rad[p], 5, 0, 0, "");
        break;
    case PRT_FULL_GIRDER:
        BTN_flt(445.0f, y, &v.prt_len[p], 5, 0, 0, "");
        BTN_flt(515.0f, y, &v.prt_sep[p], 4, 1, 0, "");
        BTN_flt(585.0f, y, &v.prt_rad[p], 4, 1, 0, "");
        BTN_bool(665.0f, y, &v.prt_tunnel[p], "", 0);
        break;
    case PRT_OCTO_BODY:
        BTN_flt(445.0f, y, &v.prt_dxyz[p][0], 5, 0, 0, "");
        BTN_flt(515.0f, y, &v.prt_dxyz[p][1], 5, 0, 0, "");
        BTN_flt(585.0f, y, &v.prt_dxyz[p][2], 5, 0, 0, "");
        BTN_flt(675.0f, y, &v.prt_lr[p], 3, 2, 0, "");
        BTN_flt(725.0f, y, &v.prt_tr[p], 3, 2, 0, "");
        BTN_bool(785.0f, y, &v.prt_dock[p], "", 0);
        break;
    case PRT_CYLINDER:
        BTN_flt(445.0f, y, &v.prt_len[p], 5, 0, 0, "");
        BTN_flt(515.0f, y, &v.prt_rad[p], 4, 1, 0, "");
        BTN_bool(595.0f, y, &v.prt_endcap[p], "", 0);
        break;
    case PRT_TAPERED_CYLINDER:
        BTN_flt(445.0f, y, &v.prt_len[p], 5, 0, 0, "");
        BTN_flt(515.0f, y, &v.prt_rad[p], 5, 0, 0, "");
        BTN_flt(605.0f, y, &v.prt_lr[p], 3, 2, 0, "");
        BTN_flt(655.0f, y, &v.prt_tr[p], 3, 2, 0, "");
        BTN_bool(715.0f, y, &v.prt_clear[p], "", 0);
        break;
    case PRT_DOME:
    case PRT_BIO_DOME: BTN_flt(445.0f, y, &v.prt_rad[p], 5, 0, 0, ""); break;
    case PRT_BRIDGE:
        BTN_flt(445.0f, y, &v.prt_len[p], 5, 0, 0, "");
        BTN_flt(515.0f, y, &v.prt_rad[p], 5, 0, 0, "");
        BTN_flt(605.0f, y, &v.prt_lr[p], 3, 2, 0, "");
        BTN_flt(655.0f, y, &v.prt_tr[p], 3, 2, 0, "");
        break;
    case PRT_WING:
        BTN_flt(445.0f, y, &v.prt_dxyz[p][0], 4, 1, 0, "");
        BTN_flt(515.0f, y, &v.prt_dxyz[p][1], 5, 0, 0, "");
        BTN_flt(585.0f, y, &v.prt_dxyz[p][2], 5, 0, 0, "");
        break;
    case PRT_HABITAT_RING:
        BTN_int_range(445.0f, y, &v.prt_spokes[p], 2, 0, 99, "");
        BTN_flt(505.0f, y, &v.prt_len[p], 5, 0, 0, "");
        BTN_flt(575.0f, y, &v.prt_sep[p], 4, 1, 0, "");
        BTN_flt(635.0f, y, &v.prt_rad[p], 4, 1, 0, "");
        BTN_flt(715.0f, y, &v.prt_biorad[p], 5, 0, 0, "");
        break;
    default: break;
    }
}

// The current part's description on the field row, two earlier parts of its
// type above and two later ones below. Clicking another one makes it current.
void part_list(veh_struct& v, float y)
{
    const float x = part_kinds[v.prt_type[ui_ctx.e]].list_x;
    int before[2], after[2];
    part_neighbours(v, ui_ctx.e, before, after);
    int chosen = -1;
    for (int k = 1; k >= 0; k--)
        if (before[k] >= 0 &&
            BTN_enterstring(x, y + 20.0f * (k + 1), v.prt_descrip[before[k]], DESCRIP_CHARS,
                            FIELD_PART_DESCRIP + before[k], ""))
            chosen = before[k];
    BTN_enterstring(x, y, v.prt_descrip[ui_ctx.e], DESCRIP_CHARS, FIELD_PART_DESCRIP + ui_ctx.e, "");
    for (int k = 0; k < 2; k++)
        if (after[k] >= 0 &&
            BTN_enterstring(x, y - 20.0f * (k + 1), v.prt_descrip[after[k]], DESCRIP_CHARS,
                            FIELD_PART_DESCRIP + after[k], ""))
            chosen = after[k];
    if (chosen >= 0) ui_ctx.e = chosen;
}

}  // namespace

void tab_parts(veh_struct& v)
{
    const float H = mnw.win_dy;
    ui_ctx.view_type = ui_ctx.view_type < 1 || ui_ctx.view_type > PART_TYPES ? 1 : ui_ctx.view_type;
    ui_ctx.e = ui_ctx.e < 0 || ui_ctx.e >= MAX_PARTS ? 0 : ui_ctx.e;

    preview();
    type_buttons();
    const bool add = BTN_action(90.0f, H - 70.0f, 0, 1, " ADD A NEW ONE ");
    const bool del = BTN_action(90.0f, H - 140.0f, 0, 1, "DELETE THIS ONE");

    if (del) delete_part(v, ui_ctx.view_type, ui_ctx.e);
    if (v.prt_type[ui_ctx.e] != ui_ctx.view_type) ui_ctx.e = first_part_of_type(v, ui_ctx.view_type);
    // A full table keeps every part: the player hears why nothing was added.
    if (add && !add_part(v, ui_ctx.view_type, &ui_ctx.e)) tell_no_free_slot();

    column_header(ui_ctx.view_type);
    if (v.prt_type[ui_ctx.e] != ui_ctx.view_type) return;
    const float y = H - 110.0f;
    part_fields(v, ui_ctx.e, y);
    if (mnw.mouse_clicked) SPA_end_entry();
    part_list(v, y);
}

}  // namespace spa
