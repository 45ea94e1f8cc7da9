// space_main.cpp -- the game's start-up: clean records, the framework, defaults, world, ships, region
#include "app/space_main.h"

#include "core/hl_types.h"
#include "app/hl_event.h"
#include "core/hl_mnw.h"
#include "core/io_utils.h"
#include "region/region_gen.h"
#include "region/ship_files.h"
#include "sim/rules.h"
#include "devices/joy.h"
#include "devices/movie.h"
#include "devices/net.h"
#include "render/render_scale.h"
#include "render/world.h"
#include "ui/win_settings.h"
#include "ui/win_spa.h"
#include "core/ren.h"

#include <cstdio>

namespace {

void set_path(char* dst, const char* folder, const char* name)
{
    // A folder too long for the record leaves the name cut, never overruns it.
    if (std::snprintf(dst, PATH_LEN, "%s%s", folder, name) >= PATH_LEN) dst[PATH_LEN - 1] = 0;
}

} // namespace

void APPLICATION_editor_defaults()
{
    set.edit_xyz[0] = 0.0f;
    set.edit_xyz[1] = 0.0f;
    set.edit_xyz[2] = 100.0f;
    set.edit_psi = set.edit_phi = 0.0f;
    SPA_end_entry();   // no editor entry selected: the editor's camera keys work
}

void APPLICATION_init()
{
    // 1. A clean world.
    reset_world();

    // 2. Window, OpenGL, language, resolution preferences.
    MACIBM_init();

    // 3. The game's own defaults; the general preferences, read in step 5,
    // bring back what the player chose.
    // Each owner sets its own: the devices, the combat set-up, the editor.
    JOY_defaults();
    MOV_defaults();
    NET_defaults();
    MACIBM_reset_time_ratios();
    set.show_targ_info = 1;
    SETTINGS_combat_defaults();
    APPLICATION_editor_defaults();

    // 4. Default region and ships. The folders are the absolute ones of the
    // file layer, so a game started from another folder still finds them.
    set_path(set.reg_path, reg_dir, "default.reg");
    std::snprintf(set.spa_file[0], PATH_LEN, "%s", "hornet.spa");
    set_path(set.spa_path[0], spa_dir, "hornet.spa");
    for (int s = 1; s < MAX_SHIPS; s++) {
        std::snprintf(set.spa_file[s], PATH_LEN, "%s", "agamemnon.spa");
        set_path(set.spa_path[s], spa_dir, "agamemnon.spa");
    }

    // 5. World rendering: defaults and general preferences, stars, textures, sky tables.
    // The saved device settings take effect now, before any window is opened.
    for (int stage = 0; stage <= 3; stage++) init_world_rendering(stage);
    MACIBM_start_saved_devices();

    // 6. Every ship in play, with its specifications.
    for (int s = 0; s < set.num_ships && s < MAX_SHIPS; s++) load_save_ship(FILE_OPEN, s);

    // 7. The region, then a fresh engagement at the difficulty kept from last time.
    load_space_region();
    RULES_load_choice(prf_level_path);
    RSCALE_load(prf_render_path);
    init_trajectories();
}
