// hl_keymap.cpp -- virtual keys to the game's characters, key types and special-key codes
//
// The character table is that of a US keyboard: the punctuation keys first
// give their shifted symbol, which the unshifted case then maps back.
#include "app/hl_event.h"

#include <cstring>

namespace {

// Maps arrows, keypad 1 to 6 and 8, the function keys with Insert, Enter, Shift, Tab, and Delete
// or Backspace to the game's key codes. Every other key gives KC_NONE, including keypad 0, 7 and
// 9.
int special_code(int vkey)
{
    switch (vkey) {
    case PK_LEFT: return KC_LEFT;
    case PK_UP: return KC_UP;
    case PK_RIGHT: return KC_RIGHT;
    case PK_DOWN: return KC_DOWN;
    case PK_NUMPAD0 + 1: return 21248;
    case PK_NUMPAD0 + 2: return 21504;
    case PK_NUMPAD0 + 3: return 21760;
    case PK_NUMPAD0 + 4: return 22016;
    case PK_NUMPAD0 + 5: return 22272;
    case PK_NUMPAD0 + 6: return 22528;
    case PK_NUMPAD0 + 8: return 23296;
    case PK_F1: return 31232;
    case PK_F1 + 1: return 30720;
    case PK_F1 + 2: return 25344;
    case PK_F1 + 3: return 30208;
    case PK_F1 + 4: return 24576;
    case PK_F1 + 5: return 24832;
    case PK_F1 + 6: return 25088;
    case PK_F1 + 7: return 25600;
    case PK_F1 + 8: return 25856;
    // Insert stands where F10 would be. function_key_index gives it slot 9 as well.
    case PK_INSERT: return 27904;
    case PK_F1 + 10: return 26368;
    case PK_F1 + 11: return 28416;
    case PK_RETURN: return KC_ENTER;
    case PK_SHIFT: return KC_SHIFT;
    case PK_DELETE:
    case PK_BACK: return KC_DELETE;
    case PK_TAB: return KC_TAB;
    default: return KC_NONE;
    }
}

// F1..F9, Insert, F11, F12 in this order are the function keys 0..11.
int function_key_index(int vkey)
{
    // F1 to F9 give 0 to 8. F10 itself (PK_F1 + 9) matches nothing and gets -1.
    if (vkey >= PK_F1 && vkey <= PK_F1 + 8) return vkey - PK_F1;
    if (vkey == PK_INSERT) return 9;
    if (vkey == PK_F1 + 10) return 10;
    if (vkey == PK_F1 + 11) return 11;
    return -1;
}

bool is_arrow(int vkey) { return vkey == PK_LEFT || vkey == PK_UP || vkey == PK_RIGHT || vkey == PK_DOWN; }

// Starts from the key's low byte, which for letters and digits is already their character.
// Punctuation keys are first set to their shifted symbol so that one table below can map them back
// when Shift is up.
int character_of(int vkey, int shift, int lang)
{
    int c = vkey & 0xFF;
    switch (vkey) {
    case PK_OEM_MINUS: c = '_'; break;
    case PK_OEM_PLUS: c = '+'; break;
    case PK_OEM_4: c = '{'; break;
    case PK_OEM_6: c = '}'; break;
    case PK_OEM_1: c = ':'; break;
    case PK_OEM_COMMA: c = '<'; break;
    case PK_OEM_PERIOD: c = '>'; break;
    case PK_OEM_2: c = '?'; break;
    case PK_OEM_3: c = '`'; break;
    case PK_OEM_5: c = '\\'; break;
    default: break;
    }
    // The French keyboard has the underscore (and unshifted, the dash) on 6.
    if (lang == 1 && vkey == '6') c = '_';

    if (!shift) {
        // An unshifted letter is lowered by 32, for example 'A' (65) becomes 'a' (97). With Shift
        // the letter stays uppercase.
        if (c >= 'A' && c <= 'Z') return c + 32;
        switch (c) {
        case '_': return '-';
        case '+': return '=';
        case '{': return '[';
        case '}': return ']';
        case ':': return ';';
        case '<': return ',';
        case '>': return '.';
        case '?': return '/';
        case '~': return '`';
        case '|': return '\\';
        default: return c;
        }
    }
    static const char shifted_digits[10] = {')', '!', '@', '#', '$', '%', '^', '&', '*', '('};
    // The digit picks its symbol by index, for example '1' gives shifted_digits[1], '!'.
    if (c >= '0' && c <= '9') return shifted_digits[c - '0'];
    if (c == '`') return '~';
    if (c == '\\') return '|';
    return c;
}

} // namespace

// A function key returns early as type 4, with fkey = 50 + slot, plus 12 under Shift. For example,
// Shift+F3 gives 50 + 2 + 12 = 64, and value repeats fkey. Other keys are type 0, or 3 with
// Control, or 1 for Tab, arrows and keypad keys that have a code.
key_action MACIBM_translate_key(int vkey, int shift, int ctrl, int lang)
{
    key_action k{};
    k.code = special_code(vkey);
    k.chr = character_of(vkey, shift, lang);

    const int f = function_key_index(vkey);
    if (f >= 0) {
        k.type = 4;
        k.fkey = 50 + f + (shift ? 12 : 0);
        k.value = k.fkey;
        return k;
    }

    k.type = ctrl ? 3 : 0;
    // Keypad keys without a special code (0, 7, 9) stay character keys.
    const bool coded_pad = vkey >= PK_NUMPAD0 && vkey <= PK_NUMPAD0 + 9 && k.code != KC_NONE;
    if (vkey == PK_TAB || is_arrow(vkey) || coded_pad) k.type = 1;
    if (shift && is_arrow(vkey)) {
        switch (vkey) {
        case PK_UP: k.code = KC_SHIFT_UP; break;
        case PK_LEFT: k.code = KC_SHIFT_LEFT; break;
        case PK_DOWN: k.code = KC_SHIFT_DOWN; break;
        default: k.code = KC_SHIFT_RIGHT; break;
        }
    }
    k.is_enter = vkey == PK_RETURN;
    k.ends_entry = k.chr == '+' || k.chr == '=' || k.chr == '-' || k.chr == '_' || is_arrow(vkey) || vkey == PK_TAB;
    // Character types carry the character as their value; the others carry the key code.
    k.value = (k.type == 0 || k.type == 3) ? k.chr : k.code;
    return k;
}

void MACIBM_edit_line(char* line, const key_action& k)
{
    // Function keys, keys ending entry, Enter and Shift leave the line as it is.
    if (k.type == 4 || k.ends_entry || k.is_enter || k.code == KC_SHIFT) return;
    const size_t len = std::strlen(line);
    if (k.code == KC_DELETE) {
        if (len > 0) line[len - 1] = 0;
        return;
    }
    // Control, Alt, Escape and the like carry no character a line can show.
    if (k.chr < 32 || k.chr == 127) return;
    // The largest length allowed here, 498, writes the character at index 498 and the terminator
    // at 499. The caller's line must therefore hold at least 500 bytes.
    if (len > 498) return;
    line[len] = (char)k.chr;
    line[len + 1] = 0;
}
