// hl_keys.cpp -- key presses into the game: text entry, the application's key handler, Enter
#include "app/hl_event.h"

#include "app/space_main.h"
#include "core/hl_mnw.h"
#include "devices/joy.h"

void MACIBM_handlekey(int virtual_key)
{
    MACIBM_handlekey_mods(virtual_key, PLAT_key_is_down(PK_SHIFT) ? 1 : 0, PLAT_key_is_down(PK_CONTROL) ? 1 : 0);
}

void MACIBM_handlekey_mods(int virtual_key, int shift, int ctrl)
{
    // The keypad flies the ship; its keys would otherwise translate into
    // letters (keypad 9 is the code of 'i', a thruster pulse). Not from
    // behind the ship editor, which owns the keyboard while it is in front.
    if (mnw.top_win != WIN_EDITOR && JOY_key_fly(virtual_key, 1)) return;
    const key_action k = MACIBM_translate_key(virtual_key, shift, ctrl, mnw.lang);

    // Function keys (and Insert) go to the game and do nothing else.
    if (k.type == 4) {
        APPLICATION_handlekey(4, k.fkey);
        return;
    }

    if (k.is_enter) return_hit = 1;
    if (k.ends_entry) mnw.entry_field = -1;

    mnw.key_pressed = k.chr;
    // The file dialog and a focused text field keep their keys to themselves.
    if (mnw.top_win != WIN_FILEDLG_SAVE && mnw.entry_field == -1) APPLICATION_handlekey(k.type, k.value);

    if (k.ends_entry) return;
    MACIBM_edit_line(g_cs_input, k);

    if (k.is_enter) MACIBM_handleclick(1);
}
