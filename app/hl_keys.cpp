// hl_keys.cpp -- key presses into the game: text entry, the application's key handler, Enter
#include "app/hl_event.h"

#include "app/space_main.h"
#include "core/hl_mnw.h"
#include "devices/joy.h"
#include "ui/hl_btn.h"
#include "ui/hl_windows.h"

void MACIBM_handlekey(int virtual_key)
{
    MACIBM_handlekey_mods(virtual_key, PLAT_key_is_down(PK_SHIFT) ? 1 : 0, PLAT_key_is_down(PK_CONTROL) ? 1 : 0);
}

namespace {

// A number field taking typing keeps every key: digits (the keypad's too),
// the sign and the point, erasing, Enter and Escape; the rest is dropped.
void number_field_key(int virtual_key, int shift, int ctrl)
{
    if (virtual_key == PK_RETURN) BTN_number_key(NUMKEY_CONFIRM, 0);
    else if (virtual_key == PK_ESCAPE) BTN_number_key(NUMKEY_CANCEL, 0);
    else if (virtual_key == PK_BACK || virtual_key == PK_DELETE) BTN_number_key(NUMKEY_ERASE, 0);
    else if (virtual_key >= PK_NUMPAD0 && virtual_key <= PK_NUMPAD0 + 9)
        BTN_number_key(NUMKEY_CHAR, '0' + (virtual_key - PK_NUMPAD0));
    else if (virtual_key == PK_DECIMAL) BTN_number_key(NUMKEY_CHAR, '.');
    else if (virtual_key == PK_SUBTRACT) BTN_number_key(NUMKEY_CHAR, '-');
    else if (!ctrl) BTN_number_key(NUMKEY_CHAR, MACIBM_translate_key(virtual_key, shift, 0, mnw.lang).chr);
}

// A text field taking typing edits its line at the caret. Return and Escape
// end the typing and go no further (Return would close the window behind);
// keys that end entry elsewhere (Tab, up and down, "-", "+") end it and then
// act as they would with no field; function keys keep their meaning.
bool text_field_key(int virtual_key, int shift, int ctrl, bool file_name)
{
    switch (virtual_key) {
    case PK_RETURN:
    case PK_ESCAPE: BTN_text_key(TEXTKEY_DONE, 0); return true;
    case PK_BACK: BTN_text_key(TEXTKEY_BACK, 0); return true;
    case PK_DELETE: BTN_text_key(TEXTKEY_DELETE, 0); return true;
    case PK_LEFT: BTN_text_key(TEXTKEY_LEFT, 0); return true;
    case PK_RIGHT: BTN_text_key(TEXTKEY_RIGHT, 0); return true;
    case PK_HOME: BTN_text_key(TEXTKEY_HOME, 0); return true;
    case PK_END: BTN_text_key(TEXTKEY_END, 0); return true;
    default: break;
    }
    const key_action k = MACIBM_translate_key(virtual_key, shift, ctrl, mnw.lang);
    mnw.key_pressed = k.chr;
    // A file name takes "-", "_", "+" and "=" like any other character.
    if (k.type == KEY_FUNCTION || (k.ends_entry && !(file_name && k.type == 0))) return false;
    // Page keys, Insert and the like have no character to type.
    if (virtual_key == PK_PRIOR || virtual_key == PK_NEXT) return true;
    if (virtual_key >= PK_NUMPAD0 && virtual_key <= PK_NUMPAD0 + 9) {
        BTN_text_key(TEXTKEY_CHAR, '0' + (virtual_key - PK_NUMPAD0));
        return true;
    }
    switch (virtual_key) {
    case PK_DECIMAL: BTN_text_key(TEXTKEY_CHAR, '.'); return true;
    case PK_ADD: BTN_text_key(TEXTKEY_CHAR, '+'); return true;
    case PK_SUBTRACT: BTN_text_key(TEXTKEY_CHAR, '-'); return true;
    case PK_MULTIPLY: BTN_text_key(TEXTKEY_CHAR, '*'); return true;
    case PK_DIVIDE: BTN_text_key(TEXTKEY_CHAR, '/'); return true;
    default: break;
    }
    BTN_text_key(TEXTKEY_CHAR, k.chr);
    return true;
}

} // namespace

void MACIBM_handlekey_mods(int virtual_key, int shift, int ctrl)
{
    if (BTN_number_entry_active()) {
        number_field_key(virtual_key, shift, ctrl);
        return;
    }
    // An alert, a prompt or a file dialog holds the game still: its keys are
    // its own (Enter, typing), and none of them may act on the game behind it
    // (Control+space would start a take under an alert about the last one).
    const bool modal = MACIBM_is_modal(mnw.top_win);
    // The save dialog's name is a text field too, but Return and Escape
    // there answer the dialog.
    const bool saving = mnw.top_win == WIN_FILEDLG_SAVE;
    const bool dialog_key = saving && (virtual_key == PK_RETURN || virtual_key == PK_ESCAPE);
    if ((!modal || saving) && !dialog_key && BTN_text_entry_active() &&
        text_field_key(virtual_key, shift, ctrl, saving))
        return;
    // The keypad flies the ship; its keys would otherwise translate into
    // letters (keypad 9 is the code of 'i', a thruster pulse). Not from
    // behind the ship editor, which owns the keyboard while it is in front.
    if (!modal && mnw.top_win != WIN_EDITOR && JOY_key_fly(virtual_key, 1)) return;
    key_action k = MACIBM_translate_key(virtual_key, shift, ctrl, mnw.lang);
    // The save dialog's name is the only thing typed there: the characters
    // that end typing elsewhere ("-", "_", "+", "=") belong in file names.
    if (mnw.top_win == WIN_FILEDLG_SAVE && k.type == 0) k.ends_entry = 0;

    // Function keys (and Insert) go to the game and do nothing else.
    if (k.type == KEY_FUNCTION) {
        if (!modal) APPLICATION_handlekey(KEY_FUNCTION, k.fkey);
        return;
    }

    if (k.is_enter) return_hit = 1;
    if (k.ends_entry) BTN_end_entry();

    mnw.key_pressed = k.chr;
    // The file dialog and a focused text field keep their keys to themselves.
    if (!modal && mnw.entry_field == -1) APPLICATION_handlekey(k.type, k.value);

    if (k.ends_entry) return;
    MACIBM_edit_line(g_cs_input, k);

    if (k.is_enter) MACIBM_handleclick(1);
}
