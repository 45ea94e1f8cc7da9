// win_settings.cpp -- combat set-up, rendering and sound windows (manage_com, manage_ren, manage_snd)
#include "ui/win_settings.h"

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_mnw.h"
#include "region/region_gen.h"
#include "region/ship_files.h"
#include "core/io_utils.h"
#include "sim/rules.h"
#include "sim/trajectory.h"
#include "render/hl_glinfo.h"
#include "render/hl_graph.h"
#include "render/render_scale.h"
#include "render/world.h"
#include "core/ren.h"
#include "devices/sound.h"
#include "ui/hl_btn.h"

#include <cmath>
#include <cstdio>
#include <cstring>

float wx1 = 0.0f, wy1 = 0.0f, wy2 = 0.0f;

namespace {

// The combat setup's labels in the language's texts: scatter, ship count, enemy switch.
constexpr int TXT_SCATTER = 880, TXT_SHIP_COUNT = 881, TXT_IS_ENEMY = 882;
// The difficulty's label, then its levels easiest first.
constexpr int TXT_LEVEL = 883, TXT_LEVEL_FIRST = 884;
constexpr int COL_VOLUME = 45;

// Texture slot ranges counted by the video memory estimate.
constexpr int TEX_OBJECT_FIRST = 500, TEX_OBJECT_LAST = 999;
constexpr int TEX_TERRAIN_FIRST = 1000, TEX_TERRAIN_LAST = 3999;
constexpr int TEX_BORDER_FIRST = 4000, TEX_BORDER_LAST = 4700;

int count_slots(int first, int last)
{
    int n = 0;
    for (int i = first; i <= last; i++) n += ren.tex_vram[i] > 0 ? 1 : 0;
    return n;
}

// The second row of each group sits further right than a tighter layout
// would put it, so that every field's unit clears the next field's label.
void ren_display_request()
{
    BTN_int_range(110, 645, &mnw.x_res_req, 4, 1024, 9999, mnw.text[121]);
    BTN_int_range(250, 645, &mnw.y_res_req, 4, 768, 9999, mnw.text[122]);
    int depth = mnw.col_res_req == 16 ? 0 : 1;
    if (BTN_textlist(460, 645, &depth, mnw.text[123], mnw.text[214])) mnw.col_res_req = depth == 0 ? 16 : 32;
    BTN_textlist(170, 692, &mnw.tex_res, mnw.text[118], mnw.text[119]);
    BTN_bool(680, 710, &mnw.set_res_req, mnw.text[120], 0);
}

// Asteroid counts, sizes and shapes are decided when the region is built,
// so a new ratio builds it again at once.
void ren_ratios()
{
    bool changed = false;
    changed |= BTN_flt_range(200, 550, &set.rat_number, 3, 2, 0.25f, 2.0f, mnw.text[1120]) != 0;
    changed |= BTN_flt_range(200, 500, &set.rat_size, 3, 2, 0.5f, 2.0f, mnw.text[1121]) != 0;
    changed |= BTN_flt_range(200, 450, &set.rat_detail, 3, 2, 0.5f, 2.0f, mnw.text[1122]) != 0;
    if (changed) load_space_region();
}

void ren_view()
{
    float fov = ren.FOV;
    BTN_flt_range(110, 280, &fov, 4, 1, 15.0f, 160.0f, mnw.text[137]);
    if (fov != ren.FOV) WORLD_set_fov(fov);
    float rate = mnw.prd_max > 0.0f ? 1.0f / mnw.prd_max : 12.5f;
    if (BTN_flt_range(120, 230, &rate, 3, 1, 12.5f, 99.9f, mnw.text[138])) WORLD_set_max_period(1.0f / rate);
    BTN_flt_range(370, 280, &ren.off_lat_deg, 4, 1, -180.0f, 180.0f, mnw.text[139]);
    BTN_flt_range(370, 230, &ren.off_vrt_deg, 4, 1, -180.0f, 180.0f, mnw.text[141]);
    BTN_flt_range(370, 180, &ren.off_phi_deg, 4, 1, -180.0f, 180.0f, mnw.text[583]);
    BTN_flt_range(580, 280, &ren.off_lat_rat, 3, 2, -9.9f, 9.9f, mnw.text[140]);
    BTN_flt_range(580, 230, &ren.off_vrt_rat, 3, 2, -9.9f, 9.9f, mnw.text[142]);
    // The screen-turned switches are kept as floats in the renderer record.
    int v1 = ren.vert1 != 0.0f, v2 = ren.vert2 != 0.0f;
    if (BTN_bool(700, 280, &v1, mnw.text[537], 0)) ren.vert1 = (float)v1;
    if (BTN_bool(700, 230, &v2, mnw.text[538], 0)) ren.vert2 = (float)v2;
}

void ren_card_info()
{
    const float wrap = mnw.win_dx - 100.0f;
    OGL_string(COL_INFO_TEXT, 30, 125, mnw.text[143], wrap, FONT_PROP);
    OGL_string(COL_INFO_TEXT, 30, 115, mnw.text[144], wrap, FONT_PROP);
    OGL_string(COL_INFO_TEXT, 30, 95, mnw.text[126], wrap, FONT_PROP);
    // The values start after the longer of the two labels in this language.
    const float labels_w = (float)intmax2(str_dx(mnw.text[143]), str_dx(mnw.text[144]));
    const float vx = labels_w + 40.0f > 150.0f ? labels_w + 40.0f : 150.0f;
    OGL_string(COL_INFO_TEXT, vx, 125, OGL_driver_text(DRIVER_VENDOR), wrap, FONT_PROP);
    OGL_string(COL_INFO_TEXT, vx, 115, OGL_driver_text(DRIVER_RENDERER), wrap, FONT_PROP);
    OGL_string(COL_INFO_TEXT, vx + 200.0f, 115, OGL_driver_text(DRIVER_VERSION), wrap, FONT_PROP);

    double bytes = (double)mnw.x_res_now * mnw.y_res_now * mnw.col_res_now / 8.0;
    for (int i = 0; i < MAX_TEX_SLOTS; i++)
        if (ren.tex_vram[i] > 0) bytes += ren.tex_vram[i];
    const int objects = count_slots(TEX_OBJECT_FIRST, TEX_OBJECT_LAST);
    const int terrain = count_slots(TEX_TERRAIN_FIRST, TEX_TERRAIN_LAST);
    const int border = count_slots(TEX_BORDER_FIRST, TEX_BORDER_LAST);
    char line[MNW_TEXT_LEN + 64];
    format_checked(line, sizeof line, mnw.text[145], "f", bytes / 1000000.0, 0, 0);
    OGL_string(COL_INFO_TEXT, 30, 55, line, 9999, FONT_PROP);
    format_checked(line, sizeof line, mnw.text[146], "dd", 0, objects, objects * 100 / 499);
    OGL_string(COL_INFO_TEXT, 30, 45, line, 9999, FONT_PROP);
    format_checked(line, sizeof line, mnw.text[147], "dd", 0, terrain, terrain * 100 / 2999);
    OGL_string(COL_INFO_TEXT, 30, 35, line, 9999, FONT_PROP);
    format_checked(line, sizeof line, mnw.text[148], "dd", 0, border, border * 100 / 700);
    OGL_string(COL_INFO_TEXT, 30, 25, line, 9999, FONT_PROP);
}

} // namespace

void format_checked(char* out, int dim, const char* fmt, const char* expect, double a, int b, int c)
{
    if (dim <= 0) return;
    // Read the conversions the text holds: flags, width and precision may
    // vary, the conversion letters and their order may not.
    char found[8];
    int n = 0;
    bool ok = true;
    for (const char* p = fmt; *p && ok; p++) {
        if (*p != '%') continue;
        p++;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0123456789.", *p)) p++;
        char conv = *p;
        if (conv == 'i') conv = 'd';
        if (conv == 'e' || conv == 'g') conv = 'f';
        if ((conv != 'd' && conv != 'f') || n >= 7) {
            ok = false;
            break;
        }
        found[n++] = conv;
        if (!*p) break;
    }
    found[n] = 0;
    if (!ok || std::strcmp(found, expect) != 0) {
        std::snprintf(out, dim, "%s", fmt);
        return;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    if (std::strcmp(expect, "f") == 0) std::snprintf(out, dim, fmt, a);
    else std::snprintf(out, dim, fmt, b, c);
#pragma GCC diagnostic pop
}

void SETTINGS_display_defaults()
{
    mnw.x_res_req = 1024;
    mnw.y_res_req = 768;
    mnw.col_res_req = 32;
    // The desktop's own mode: a switched monitor blurs a flat panel, moves
    // the player's desktop about and stays switched if the game dies.
    mnw.set_res_req = 0;
    mnw.tex_res = 5;
    mnw.lang = 0;
}

void SETTINGS_combat_defaults()
{
    set.rat_number = set.rat_size = set.rat_detail = 1.0f;
    set.num_ships = 2;
    set.ship_scatter = 1000.0f;
}

// The difficulty, in its own column under the ship count, easiest on top. A
// new level starts the engagement again, since it decides where the enemy
// starts; it is kept for the next start at once.
void com_level()
{
    constexpr float LABEL_X = 20.0f, BOX_X = 100.0f, TOP_Y = 160.0f, STEP_Y = 20.0f;
    auto text = [](int i, const char* fallback) { return mnw.text[i][0] ? mnw.text[i] : fallback; };
    OGL_string(COL_LABEL, LABEL_X, TOP_Y, text(TXT_LEVEL, "Difficulty:"), 9999, FONT_PROP);
    int level = RULES_level_chosen();
    for (int l = LEVEL_CADET, i = 0; l >= LEVEL_ACE; l--, i++)
        BTN_is_int(BOX_X, TOP_Y - STEP_Y * (float)(i + 1), &level, l, text(TXT_LEVEL_FIRST + i, RULES_of(l).name));
    if (level == RULES_level_chosen()) return;
    RULES_choose_level(level);
    RULES_save_choice(prf_level_path);
    init_trajectories();
}

void manage_com()
{
    BTN_fillwin(1, FILL_BAR_ONLY);
    BTN_flt_range(150, 225, &set.ship_scatter, 6, 0, 100.0f, 999999.0f, mnw.text[TXT_SCATTER]);
    com_level();
    const int before = set.num_ships;
    BTN_int_range(85, 189, &set.num_ships, 1, 1, 9, mnw.text[TXT_SHIP_COUNT]);
    // The slot the count now ends at is loaded at the next frame.
    if (set.num_ships != before) SHIP_request_load(set.num_ships - 1);
    bool sides_changed = false;
    for (int s = 1; s < set.num_ships && s < MAX_SHIPS; s++) {
        const float y = 189.0f - 25.0f * (s - 1);
        if (BTN_select_file(140, y, set.spa_file[s], set.spa_path[s], FTYPE_SPA, FILE_OPEN, ""))
            SHIP_request_load(s);
        if (BTN_bool(440, y, &flt[s].is_enemy, mnw.text[TXT_IS_ENEMY], 0)) sides_changed = true;
    }
    // A ship made an enemy (or let go) starts the engagement again, from
    // where the difficulty puts an enemy.
    if (sides_changed) init_trajectories();
}

// What the game runs at now, beside the mode it may be asked to switch to:
// the screen it draws on and the flight's frame rate (once it has one).
constexpr int TXT_SCREEN_NOW = 1140, TXT_FLIGHT_FPS = 1141;

static void ren_screen_now()
{
    char line[MNW_TEXT_LEN + 64];
    format_checked(line, sizeof line, mnw.text[TXT_SCREEN_NOW], "dd", 0, mnw.x_res_now, mnw.y_res_now);
    OGL_string(COL_INFO_TEXT, 30, 75, line, 9999, FONT_PROP);
    const float after = 30.0f + (float)str_dx(line) + 30.0f;
    const float fps = WORLD_flight_fps();
    if (fps <= 0.0f) return;
    format_checked(line, sizeof line, mnw.text[TXT_FLIGHT_FPS], "f", fps, 0, 0);
    OGL_string(COL_INFO_TEXT, after, 75, line, 9999, FONT_PROP);
}

// The scene's scale: a frame rate the game holds by drawing the 3-D scene
// with fewer pixels, or, with that off, a scale the player fixes. Each
// change is kept at once in its own file beside the preferences.
constexpr int TXT_HOLD_LABEL = 1143, TXT_HOLD_LIST = 1144, TXT_SCENE_NOW = 1145, TXT_FIXED_SCALE = 1146;
constexpr float SCALE_ROW_Y = 350.0f, SCALE_READOUT_Y = 318.0f;

static void ren_scene_scale()
{
    const rscale_settings& rs = RSCALE_settings();
    int sel = 0;
    for (int i = 0; i < RSCALE_TARGET_COUNT; i++)
        if (RSCALE_TARGET_CHOICES[i] == rs.target_fps) sel = i;
    bool changed = false;
    if (BTN_textlist(190, SCALE_ROW_Y, &sel, mnw.text[TXT_HOLD_LIST], mnw.text[TXT_HOLD_LABEL])) {
        RSCALE_set_target(RSCALE_TARGET_CHOICES[sel]);
        changed = true;
    }
    if (rs.target_fps == RSCALE_TARGET_OFF) {
        int percent = (int)std::lround(100.0f * rs.fixed_scale);
        const int lo = (int)std::lround(100.0f * RSCALE_MIN), hi = (int)std::lround(100.0f * RSCALE_MAX);
        if (BTN_int_range(580, SCALE_ROW_Y, &percent, 3, lo, hi, mnw.text[TXT_FIXED_SCALE])) {
            RSCALE_set_fixed_scale((float)percent / 100.0f);
            changed = true;
        }
    }
    char line[MNW_TEXT_LEN + 64];
    format_checked(line, sizeof line, mnw.text[TXT_SCENE_NOW], "d", 0, (int)std::lround(100.0f * RSCALE_current()), 0);
    OGL_string(COL_INFO_TEXT, 30, SCALE_READOUT_Y, line, 9999, FONT_PROP);
    if (changed) RSCALE_save(prf_render_path);
}

void manage_ren()
{
    BTN_fillwin(1, FILL_BAR_ONLY);
    BTN_subwin(0, PANEL_INFO, -1, -1, -1, 136, "", &wx1, &wy1);
    // The view's section also holds the frame rate and the scene's scale.
    BTN_subwin(0, PANEL_PLAIN, -1, wy1, -1, 250, mnw.text[402], &wx1, &wy1);
    BTN_subwin(0, PANEL_PLAIN, -1, wy1, -1, 196, mnw.text[401], &wx1, &wy1);
    BTN_subwin(0, PANEL_PLAIN, -1, wy1, -1, -1, mnw.text[400], &wx1, &wy2);
    ren_display_request();
    ren_screen_now();
    ren_ratios();
    ren_view();
    ren_scene_scale();
    ren_card_info();
}

void manage_snd()
{
    BTN_fillwin(1, FILL_BAR_ONLY);
    BTN_subwin(0, PANEL_INFO, -1, -1, -1, 140, "", &wx1, &wy1);
    // The switch is the player's choice, kept even on a machine without a
    // sound device (which plays nothing whatever it says).
    int on = mnw.sound_on;
    BTN_bool(26, 265, &on, mnw.text[191], 0);
    if (on != mnw.sound_on) SND_set_on(on);
    BTN_bool(46, 245, &mnw.headset_on, mnw.text[192], 0);
    float vol = mnw.vol_rat;
    BTN_slide_scale(320, 243, 160, COL_VOLUME, 0.01f, 1.0f, &vol, 1, mnw.text[628], "");
    if (vol != mnw.vol_rat) SND_set_volume(vol);
}
