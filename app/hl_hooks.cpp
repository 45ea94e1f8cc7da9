// hl_hooks.cpp -- the one place the layers below the driver are given their way up (core/hl_hooks.h)
#include "app/hl_event.h"
#include "app/space_main.h"

#include "core/hl_hooks.h"
#include "devices/dataout.h"
#include "devices/joy.h"
#include "devices/sound.h"
#include "ui/hl_alert_window.h"

// Runs first in main, before anything can raise an alert, draw or read the
// stick; every field the game uses is set here and nowhere else.
void MACIBM_install_hooks()
{
    // Alerts show in the game's own window (the system message box before
    // GL is up), and a fatal one shuts the game down.
    hooks.alert_display = MACIBM_alert_window;
    hooks.alert_fatal = MACIBM_alert_fatal_end;

    // The flight step and the paused world read the stick.
    hooks.joy_get = JOY_get;
    // Every engagement restart hands the view back to the cockpit.
    hooks.start_reset_done = APPLICATION_start_reset;

    // The world update drives the data outputs and the cockpit sounds.
    hooks.world_outputs = DATAOUT_per_frame;
    hooks.overlay_rows = DATAOUT_draw_screen;
    hooks.load_sounds = SOUND_load_world_sounds;
    hooks.start_stop_sounds = SOUND_start_stop;
    hooks.maintain_sounds = SOUND_maintain;

    // The devices' start-up lines and stick buttons reach the driver.
    hooks.show_init = MACIBM_showinit;
    hooks.joy_key = APPLICATION_handlekey;

    // The windows wait on the driver, end the game through it and hand it
    // their menu commands.
    hooks.run_frame = MACIBM_event_proc;
    hooks.finish = MACIBM_finishup;
    hooks.menu_command = APPLICATION_handlemenu;
}
