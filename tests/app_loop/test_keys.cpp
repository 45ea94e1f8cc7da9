// test_keys.cpp -- virtual keys to characters, key types and codes; the typed line
#include "app/hl_event.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One row of the translation table: the virtual key with shift, control and language flags as
// input, then the expected type, value and character.
struct key_case {
    const char* what;
    int vkey, shift, ctrl, lang;
    int type, value, chr;
};

// Type 0 rows give the same character in value and chr; type 3 rows are Control combinations that
// still give the unshifted character; type 1 rows carry a numeric code in value and a separate
// character in chr; type 4 rows are function keys and Insert, where Shift raises the value, F1
// from 50 to 62 and Insert from 59 to 71. Language 1 changes only digit-row punctuation, so 6
// gives '-' and Shift+6 '_'. Control does not turn an arrow into type 3, while Shift gives arrows
// their own codes.
const key_case cases[] = {
    {"letter", 'A', 0, 0, 0, 0, 'a', 'a'},
    {"shifted letter", 'A', 1, 0, 0, 0, 'A', 'A'},
    {"digit", '2', 0, 0, 0, 0, '2', '2'},
    {"shifted 2", '2', 1, 0, 0, 0, '@', '@'},
    {"shifted 0", '0', 1, 0, 0, 0, ')', ')'},
    {"shifted 9", '9', 1, 0, 0, 0, '(', '('},
    {"minus", PK_OEM_MINUS, 0, 0, 0, 0, '-', '-'},
    {"underscore", PK_OEM_MINUS, 1, 0, 0, 0, '_', '_'},
    {"equals", PK_OEM_PLUS, 0, 0, 0, 0, '=', '='},
    {"plus", PK_OEM_PLUS, 1, 0, 0, 0, '+', '+'},
    {"bracket", PK_OEM_4, 0, 0, 0, 0, '[', '['},
    {"brace", PK_OEM_6, 1, 0, 0, 0, '}', '}'},
    {"semicolon", PK_OEM_1, 0, 0, 0, 0, ';', ';'},
    {"comma", PK_OEM_COMMA, 0, 0, 0, 0, ',', ','},
    {"period", PK_OEM_PERIOD, 0, 0, 0, 0, '.', '.'},
    {"slash", PK_OEM_2, 0, 0, 0, 0, '/', '/'},
    {"question mark", PK_OEM_2, 1, 0, 0, 0, '?', '?'},
    {"backslash", PK_OEM_5, 0, 0, 0, 0, '\\', '\\'},
    {"vertical bar", PK_OEM_5, 1, 0, 0, 0, '|', '|'},
    {"grave", PK_OEM_3, 0, 0, 0, 0, '`', '`'},
    {"tilde", PK_OEM_3, 1, 0, 0, 0, '~', '~'},
    {"space", PK_SPACE, 0, 0, 0, 0, ' ', ' '},
    {"Enter", PK_RETURN, 0, 0, 0, 0, 13, 13},
    {"French 6", '6', 0, 0, 1, 0, '-', '-'},
    {"French shifted 6", '6', 1, 0, 1, 0, '_', '_'},
    {"Control+period", PK_OEM_PERIOD, 0, 1, 0, 3, '.', '.'},
    {"Control+space", PK_SPACE, 0, 1, 0, 3, ' ', ' '},
    {"Control+S", 'S', 0, 1, 0, 3, 's', 's'},
    {"left", PK_LEFT, 0, 0, 0, 1, 31488, '%'},
    {"right", PK_RIGHT, 0, 0, 0, 1, 31744, '\''},
    {"down", PK_DOWN, 0, 0, 0, 1, 32000, '('},
    {"up", PK_UP, 0, 0, 0, 1, 32256, '&'},
    {"Shift+up", PK_UP, 1, 0, 0, 1, 50000, '&'},
    {"Shift+left", PK_LEFT, 1, 0, 0, 1, 50001, '%'},
    {"Shift+down", PK_DOWN, 1, 0, 0, 1, 50002, '('},
    {"Shift+right", PK_RIGHT, 1, 0, 0, 1, 50003, '\''},
    {"Control+up stays special", PK_UP, 0, 1, 0, 1, 32256, '&'},
    {"Tab", PK_TAB, 0, 0, 0, 1, 12288, 9},
    {"pad 1", PK_NUMPAD0 + 1, 0, 0, 0, 1, 21248, 'a'},
    {"pad 6", PK_NUMPAD0 + 6, 0, 0, 0, 1, 22528, 'f'},
    {"pad 8", PK_NUMPAD0 + 8, 0, 0, 0, 1, 23296, 'h'},
    // Pad keys without a code pass the low byte of their virtual key on.
    {"pad 7", PK_NUMPAD0 + 7, 0, 0, 0, 0, 103, 103},
    {"pad 9", PK_NUMPAD0 + 9, 0, 0, 0, 0, 105, 105},
    {"pad 0", PK_NUMPAD0, 0, 0, 0, 0, 96, 96},
    {"F1", PK_F1, 0, 0, 0, 4, 50, 'p'},
    {"Shift+F1", PK_F1, 1, 0, 0, 4, 62, 'p'},
    {"F9", PK_F1 + 8, 0, 0, 0, 4, 58, 'x'},
    {"Insert", PK_INSERT, 0, 0, 0, 4, 59, '-'},
    {"Shift+Insert", PK_INSERT, 1, 0, 0, 4, 71, '-'},
    {"F11", PK_F1 + 10, 0, 0, 0, 4, 60, 'z'},
    {"Shift+F12", PK_F1 + 11, 1, 0, 0, 4, 73, '{'},
};

TEST(KeyTranslation, Table)
{
    // For type 4 rows the character is not compared, so only type and value are fixed for them.
    for (const key_case& c : cases) {
        const key_action k = MACIBM_translate_key(c.vkey, c.shift, c.ctrl, c.lang);
        EXPECT_EQ(k.type, c.type) << c.what;
        EXPECT_EQ(k.value, c.value) << c.what;
        if (c.type != 4) {
            EXPECT_EQ(k.chr, c.chr) << c.what;
        }
    }
}

// code is separate from type: Enter and Shift get their own codes, Backspace and Delete share one,
// and letters and uncoded pad keys give KC_NONE.
TEST(KeyTranslation, SpecialCodesAndFlags)
{
    EXPECT_EQ(MACIBM_translate_key(PK_RETURN, 0, 0, 0).code, KC_ENTER);
    EXPECT_TRUE(MACIBM_translate_key(PK_RETURN, 0, 0, 0).is_enter);
    EXPECT_EQ(MACIBM_translate_key(PK_SHIFT, 1, 0, 0).code, KC_SHIFT);
    EXPECT_EQ(MACIBM_translate_key(PK_BACK, 0, 0, 0).code, KC_DELETE);
    EXPECT_EQ(MACIBM_translate_key(PK_DELETE, 0, 0, 0).code, KC_DELETE);
    EXPECT_EQ(MACIBM_translate_key('Q', 0, 0, 0).code, KC_NONE);
    EXPECT_EQ(MACIBM_translate_key(PK_NUMPAD0 + 7, 0, 0, 0).code, KC_NONE);

    // What ends typing into a field.
    const int enders[] = {PK_OEM_PLUS, PK_OEM_MINUS, PK_LEFT, PK_UP, PK_RIGHT, PK_DOWN, PK_TAB};
    // Each of these ends entry with or without Shift; letters, Enter and pad 2 do not.
    for (int v : enders) {
        EXPECT_TRUE(MACIBM_translate_key(v, 0, 0, 0).ends_entry) << v;
        EXPECT_TRUE(MACIBM_translate_key(v, 1, 0, 0).ends_entry) << v;
    }
    EXPECT_FALSE(MACIBM_translate_key('A', 0, 0, 0).ends_entry);
    EXPECT_FALSE(MACIBM_translate_key(PK_RETURN, 0, 0, 0).ends_entry);
    EXPECT_FALSE(MACIBM_translate_key(PK_NUMPAD0 + 2, 0, 0, 0).ends_entry);
}

// Copies start into a 500-byte buffer and applies each translated key to it in order; start must
// fit the buffer with its null.
std::string typed(const char* start, std::initializer_list<key_action> keys)
{
    char line[500];
    std::strcpy(line, start);
    for (const key_action& k : keys) MACIBM_edit_line(line, k);
    return line;
}

// Translates with language 0; shift and control default to off.
key_action key(int vkey, int shift = 0, int ctrl = 0) { return MACIBM_translate_key(vkey, shift, ctrl, 0); }

TEST(TypedLine, EditsByKey)
{
    // A shifted letter types upper case, a plain letter lower case, and Shift+2 types '@'.
    EXPECT_EQ(typed("", {key('H', 1), key('I'), key('2', 1)}), "Hi@");
    // Backspace and Delete both remove the last character, so "ship" loses two; on an empty line
    // Backspace leaves it empty.
    EXPECT_EQ(typed("ship", {key(PK_BACK), key(PK_DELETE)}), "sh");
    EXPECT_EQ(typed("", {key(PK_BACK)}), "");
    // Shift, Enter, function keys and the entry-ending keys leave the line alone.
    EXPECT_EQ(typed("ab", {key(PK_SHIFT, 1), key(PK_RETURN), key(PK_F1), key(PK_INSERT), key(PK_OEM_MINUS),
                           key(PK_OEM_PLUS, 1), key(PK_LEFT), key(PK_TAB)}),
              "ab");
    // Control characters (the Control key itself, Escape) never land in the line.
    EXPECT_EQ(typed("ab", {key(PK_CONTROL, 0, 1), key(PK_ESCAPE), key(PK_ALT)}), "ab");
    // A Control combination still types its character.
    EXPECT_EQ(typed("", {key('S', 0, 1)}), "s");
}

// The 500-byte line keeps its last byte for the null, so 499 characters is the limit: from 498 one
// key reaches 499, and further keys are dropped rather than replacing the last character.
TEST(TypedLine, HoldsAtMost499Characters)
{
    std::string start(498, 'x');
    EXPECT_EQ(typed(start.c_str(), {key('A')}).size(), 499u);
    EXPECT_EQ(typed(start.c_str(), {key('A'), key('B'), key('C')}), start + "a");
}

} // namespace
