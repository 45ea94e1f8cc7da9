// hl_menus.cpp -- reading the menu and text files, laying menus out, and the lowest free text index
#include "ui/hl_menus.h"

#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "ui/hl_menus_internal.h"
#include "core/io_utils.h"
#include "render/hl_graph.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

// Raises a fatal alert tagged with this module's name and the source line, so each failure below
// can be traced to the check that raised it.
#define MENU_ALERT(l1, l2, l3, l4) __MACIBM_alert(0, l1, l2, l3, l4, ALERT_FATAL, "HL_MENUS", __LINE__)


namespace {

// Indexed by mnw.lang; index 5 is the Korean folder, the one the Korean glyph list is read from
// and the one whose texts the menu code treats as byte pairs.
const char* const lang_folders[7] = {"english:", "french:", "german:", "italian:", "spanish:", "korean:", "portugese:"};

// Menu line-height and column spacing depend on the script: Korean glyphs
// are bigger cells.
constexpr float LINE_DY = 12.0f, LINE_DY_KOREAN = 14.0f;
constexpr float CHAR_DX = 7.0f, CHAR_DX_KOREAN = 14.0f;

// Copies at most dim - 1 bytes and always terminates, so a source as long as the field or longer
// is cut short rather than overrunning it; a null source gives an empty string.
void cut_copy(char* dst, const char* src, int dim)
{
    std::strncpy(dst, src ? src : "", dim - 1);
    dst[dim - 1] = 0;
}

// Reads a whole resource file; false when it cannot be opened.
bool read_file(const char* path, std::string& out)
{
    // Binary mode hands every CR byte to split_lines unchanged, so the line-ending rules there
    // behave the same on every platform.
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

// Splits a file into lines, accepting LF, CR LF and lone CR endings.
void split_lines(const std::string& all, std::string* lines, int& n, int max_lines)
{
    // Empty lines are kept as empty strings because they close menus in the menu file. For
    // example, "a\r\nb\rc" gives "a", "b", "c", and a final newline adds no extra empty line.
    // Lines past max_lines are dropped without notice.
    n = 0;
    std::string cur;
    for (size_t i = 0; i < all.size() && n < max_lines; i++) {
        char c = all[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n') i++;
            lines[n++] = cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty() && n < max_lines) lines[n++] = cur;
}

// "code text": splits at the first blank and skips the blanks after it.
// Returns false for a line with no blank after its code.
bool split_code(const std::string& line, std::string& code, std::string& text)
{
    size_t b = line.find_first_of(" \t");
    // A line starting with a blank has no code and is rejected. "12  Save" gives code "12" and
    // text "Save"; "12 " gives an empty text.
    if (b == std::string::npos || b == 0) return false;
    code = line.substr(0, b);
    size_t t = line.find_first_not_of(" \t", b);
    text = t == std::string::npos ? std::string() : line.substr(t);
    return true;
}

// Decimal digits only, else -1 (as the string helpers read codes).
int code_to_int(const std::string& s)
{
    // Nine digits at most, so the largest value, 999999999, still fits an int; "0103" reads as
    // 103, while "-1" or "1a" give -1.
    if (s.empty() || s.size() > 9) return -1;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

} // namespace

const char* MACIBM_lang_folder(int lang)
{
    // Any language outside 0..6 falls back to the first folder.
    if (lang < 0 || lang > 6) lang = 0;
    return lang_folders[lang];
}

void menu_sys_path(const char* folder, const char* sub, const char* name, char* out)
{
    std::string p = std::string(folder) + sub + name;
    // The result is cut to 500 bytes, so out must hold at least that many.
    C_to_C_n(p.c_str(), out, 500);
    set_dir_chars(out);
}

void MACIBM_clear_menus()
{
    for (int m = 0; m < MNW_MENUS; m++) {
        mnw.menu_name[m][0] = 0;
        mnw.menu_prnt[m] = -1;
        // -9999 boxes lie off the logical screen, so a cleared menu or item can never be hit.
        mnw.menux1[m] = mnw.menuy1[m] = mnw.menux2[m] = mnw.menuy2[m] = -9999;
        for (int i = 0; i < MNW_ITEMS; i++) {
            mnw.item_name[m][i][0] = 0;
            mnw.item_code[m][i] = 0;
            mnw.is_korean[m][i] = 0;
            mnw.itemx1[m][i] = mnw.itemy1[m][i] = mnw.itemx2[m][i] = mnw.itemy2[m][i] = -9999;
        }
    }
    mnw.menu_up = MENU_NONE;
}

void MACIBM_create_menu(int m, int parent_code, const char* title)
{
    if (m < 0 || m >= MNW_MENUS) {
        MENU_ALERT("Menu index out of range in create_menu!", "", "", title);
        return;
    }
    int len = (int)std::strlen(title);
    // Korean titles take two bytes per glyph, so the length check counts glyphs.
    if (mnw.lang == 5) len /= 2;
    if (len > MNW_ITEM_LEN - 1) {
        MENU_ALERT("Menu name too long in MACIBM_create_menu!", "", "", title);
        return;
    }
    // A Korean title of 20 glyphs or more does not fit the 40-byte field:
    // it keeps its first 19 glyphs rather than a half glyph.
    int keep = MNW_ITEM_LEN - 1;
    if (mnw.lang == 5) keep = (MNW_ITEM_LEN - 1) / 2 * 2;
    std::strncpy(mnw.menu_name[m], title, keep);
    mnw.menu_name[m][keep] = 0;

    // Parent code 0 makes a bar title. It starts at the right edge of the nearest earlier title,
    // or at x = 10 for the first one, so titles line up in menu-file order.
    if (parent_code == 0) {
        mnw.menu_prnt[m] = -1;
        float x = 10.0f;
        for (int p = m - 1; p >= 0; p--)
            if (mnw.menu_name[p][0] && mnw.menu_prnt[p] == -1) {
                x = mnw.menux2[p];
                break;
            }
        mnw.menux1[m] = x;
        // Korean glyph bytes have no advance in the ASCII table; a glyph is
        // one 13-unit cell.
        const float w = mnw.lang == 5 ? 13.0f * (float)(std::strlen(mnw.menu_name[m]) / 2)
                                      : (float)str_dx(mnw.menu_name[m]);
        // The 20 units of padding leave room for the name, which draw_bar places at menux1 + 10.
        mnw.menux2[m] = x + w + 20.0f;
        mnw.menuy1[m] = mnw.y_off + MENU_BAR_BOTTOM;
        mnw.menuy2[m] = mnw.y_off + 768.0f;
    } else {
        // A non-zero parent code names the opening item as menu * MNW_ITEMS + item.
        int pm = parent_code / MNW_ITEMS, pi = parent_code % MNW_ITEMS;
        // The parent menu must come earlier, and its item must already be appended. A non-numeric
        // code, which code_to_int turns into -1, is rejected here as well.
        if (parent_code < 0 || pm >= m || !mnw.menu_name[pm][0] || !mnw.item_name[pm][pi][0]) {
            char num[32];
            std::snprintf(num, sizeof num, "%d", parent_code);
            MENU_ALERT("Sub-menu opened by an item that does not come earlier in the menu file!", num, "", title);
            return;
        }
        // A sub-menu takes the box of the item that opens it as its title box; its first item is
        // laid out in that box.
        mnw.menu_prnt[m] = pm;
        mnw.menux1[m] = mnw.itemx1[pm][pi];
        mnw.menuy1[m] = mnw.itemy1[pm][pi];
        mnw.menux2[m] = mnw.itemx2[pm][pi];
        mnw.menuy2[m] = mnw.itemy2[pm][pi];
    }
}

void MACIBM_shift_menus(float dy)
{
    // The pop-up menu is placed afresh each time it opens.
    for (int m = 0; m < POPUP_MENU; m++) {
        if (!mnw.menu_name[m][0]) continue;
        mnw.menuy1[m] += dy;
        mnw.menuy2[m] += dy;
        for (int i = 0; i < MNW_ITEMS; i++) {
            if (!mnw.item_name[m][i][0]) continue;
            mnw.itemy1[m][i] += dy;
            mnw.itemy2[m][i] += dy;
        }
    }
}

void MACIBM_append_menu(int m, int i, int code, const char* text, int is_name)
{
    if (m < 0 || m >= MNW_MENUS) {
        MENU_ALERT("Menu index out of range in append_menu!", "", "", text);
        return;
    }
    if (i < 0 || i >= MNW_ITEMS) {
        MENU_ALERT("Item index out of range in append_menu!", "", "", text);
        return;
    }
    if ((int)std::strlen(text) > MNW_ITEM_LEN - 1) {
        MENU_ALERT("Menu name too long in append_menu!", "", "", text);
        return;
    }
    cut_copy(mnw.item_name[m][i], text, MNW_ITEM_LEN);
    mnw.item_code[m][i] = code;
    // A non-zero is_name keeps Latin metrics and font even when the language is Korean.
    mnw.is_korean[m][i] = (mnw.lang == 5 && is_name == 0);
    const float line_dy = mnw.is_korean[m][i] ? LINE_DY_KOREAN : LINE_DY;
    const float chr_w = mnw.is_korean[m][i] ? CHAR_DX_KOREAN : CHAR_DX;

    // The whole menu is laid out again on each append, so every item gets the width of the widest
    // item so far. A 10-character Latin item gives 10 * 7 + 25 = 95 units.
    float col_dx = 0;
    for (int k = 0; k < MNW_ITEMS; k++) {
        if (!mnw.item_name[m][k][0]) continue;
        float w = (float)std::strlen(mnw.item_name[m][k]) * chr_w + 25.0f;
        if (w > col_dx) col_dx = w;
    }

    int prev = -1, first = -1;
    for (int k = 0; k < MNW_ITEMS; k++) {
        const char* t = mnw.item_name[m][k];
        if (!t[0]) continue;
        // A "-" separator is 2 units tall and "=" is 0 units, an invisible break that takes no
        // room.
        float h = !std::strcmp(t, "-") ? 2.0f : (!std::strcmp(t, "=") ? 0.0f : line_dy);
        if (prev < 0) {
            first = k;
            // Under a bar title the first item hangs below the bar's bottom edge; y grows upward,
            // so each later item's top is the previous item's bottom.
            if (mnw.menu_prnt[m] == -1) {
                mnw.itemy2[m][k] = mnw.menuy1[m];
                mnw.itemy1[m][k] = mnw.menuy1[m] - h;
            } else {
                mnw.itemy1[m][k] = mnw.menuy1[m];
                mnw.itemy2[m][k] = mnw.menuy2[m];
            }
            mnw.itemx1[m][k] = mnw.menux1[m];
            mnw.itemx2[m][k] = mnw.menux1[m] + col_dx;
        } else if (k % 60 == 0) {
            mnw.itemx1[m][k] = mnw.itemx1[m][prev] + col_dx;
            mnw.itemx2[m][k] = mnw.itemx1[m][k] + col_dx;
            mnw.itemy1[m][k] = mnw.itemy1[m][first];
            mnw.itemy2[m][k] = mnw.itemy2[m][first];
        } else {
            mnw.itemx1[m][k] = mnw.itemx1[m][prev];
            mnw.itemx2[m][k] = mnw.itemx2[m][prev];
            mnw.itemy2[m][k] = mnw.itemy1[m][prev];
            mnw.itemy1[m][k] = mnw.itemy2[m][k] - h;
        }
        prev = k;
    }

    // Keep the whole menu on the logical screen.
    float over_x = 0, low_y = 1e9f;
    for (int k = 0; k < MNW_ITEMS; k++) {
        if (!mnw.item_name[m][k][0]) continue;
        float ex = mnw.itemx2[m][k] + 5.0f - 1024.0f;
        if (ex > over_x) over_x = ex;
        if (mnw.itemy1[m][k] < low_y) low_y = mnw.itemy1[m][k];
    }
    float up = low_y < 5.0f ? 5.0f - low_y : 0.0f;
    if (over_x > 0 || up > 0)
        for (int k = 0; k < MNW_ITEMS; k++) {
            if (!mnw.item_name[m][k][0]) continue;
            mnw.itemx1[m][k] -= over_x;
            mnw.itemx2[m][k] -= over_x;
            mnw.itemy1[m][k] += up;
            mnw.itemy2[m][k] += up;
        }
}

void MACIBM_read_menus(const char* name)
{
    MACIBM_clear_menus();

    char path[500];
    menu_sys_path(mnu_dir, MACIBM_lang_folder(mnw.lang), name, path);
    std::string all;
    if (!read_file(path, all)) {
        MENU_ALERT("Cannot open file!", path, "Please reinstall Orbrix: its menu files are missing or damaged.", "");
        return;
    }
    // Static storage keeps the large line table off the stack; lines past MNW_MENUS * 8 are never
    // read.
    static std::string lines[MNW_MENUS * 8];
    int n = 0;
    split_lines(all, lines, n, MNW_MENUS * 8);

    int l = 1; // line 1 is the header
    int m = 0;
    const bool korean = mnw.lang == 5;
    while (l < n) {
        // Two empty lines in a row, or a trailing empty line, end the menus here.
        if (lines[l].empty()) break; // an empty line where a menu is expected ends the file
        // Slots from POPUP_MENU on are never filled from the file.
        if (m >= POPUP_MENU) { // the last menu belongs to the pop-up lists
            MENU_ALERT("Too many menus in the menu file!", path, "", lines[l].substr(0, 400).c_str());
            return;
        }
        std::string code, text;
        if (!split_code(lines[l], code, text)) {
            MENU_ALERT("Bad menu line: a code, blanks, then the title!", path, "", lines[l].substr(0, 400).c_str());
            return;
        }
        char title[500];
        if (korean) MACIBM_korean_encode(text.c_str(), title, 500);
        else cut_copy(title, text.c_str(), 500);
        MACIBM_create_menu(m, code_to_int(code), title);
        l++;
        int item = 0;
        while (l < n && !lines[l].empty()) {
            if (!split_code(lines[l], code, text)) {
                MENU_ALERT("Bad menu line: a code, blanks, then the text!", path, "",
                           lines[l].substr(0, 400).c_str());
                return;
            }
            char itext[500];
            // Separators are left unencoded so that append_menu still recognises "-" and "=".
            if (korean && text != "-" && text != "=") MACIBM_korean_encode(text.c_str(), itext, 500);
            else cut_copy(itext, text.c_str(), 500);
            // An item past MNW_ITEMS raises an alert inside append_menu, and the loop still reads
            // the menu's remaining lines.
            MACIBM_append_menu(m, item, code_to_int(code), itext, 0);
            item++;
            l++;
        }
        m++;
        // Skips the empty line that closed the items. If the file ends without one, l passes n and
        // the loop stops.
        l++; // the empty line that closed the items
    }
}

void MACIBM_read_texts()
{
    // Clearing every slot first is what lets the duplicate check below spot an index given twice.
    for (int i = 0; i < MNW_TEXTS; i++) mnw.text[i][0] = 0;

    char path[500];
    menu_sys_path(txt_dir, MACIBM_lang_folder(mnw.lang), "Orbrix.txt", path);
    std::string all;
    // A file that is missing or empty, or whose first byte is neither 'A' nor 'I', is rejected.
    if (!read_file(path, all) || all.empty() || (all[0] != 'A' && all[0] != 'I')) {
        MENU_ALERT("Could not open text file!", path, "", "");
        return;
    }
    // Scanning starts after the first line, which is not part of the table.
    size_t p = all.find_first_of("\r\n");
    p = p == std::string::npos ? all.size() : p;

    for (;;) {
        while (p < all.size() && (all[p] == ' ' || all[p] == '\t' || all[p] == '\r' || all[p] == '\n')) p++;
        if (p >= all.size()) {
            MENU_ALERT("File-scanning error!", "", "file:", path);
            return;
        }
        bool neg = false;
        // A negative index, such as "-1", ends the table; reaching the end of the file without one
        // is an error.
        if (all[p] == '-' || all[p] == '+') neg = all[p++] == '-';
        if (p >= all.size() || all[p] < '0' || all[p] > '9') {
            MENU_ALERT("File-scanning error!", "", "file:", path);
            return;
        }
        long idx = 0;
        while (p < all.size() && all[p] >= '0' && all[p] <= '9') {
            // Capping the accumulated value prevents overflow; any index that large then fails the
            // range check.
            if (idx < 100000000) idx = idx * 10 + (all[p] - '0');
            p++;
        }
        if (neg) break;
        if (idx > MNW_TEXTS - 1) {
            MENU_ALERT("Too many text strings!", "", "", path);
            return;
        }
        while (p < all.size() && (all[p] == ' ' || all[p] == '\t')) p++;
        size_t e = all.find_first_of("\r\n", p);
        if (e == std::string::npos) e = all.size();
        std::string s = all.substr(p, e - p);
        // Overlong strings are cut to fit the field rather than rejected.
        if (s.size() > MNW_TEXT_LEN - 1) s.resize(MNW_TEXT_LEN - 1);
        p = e;
        if (mnw.text[idx][0]) {
            char l1[200];
            std::snprintf(l1, sizeof l1,
                          "Duplicate string readin! I already have the following loaded into index %ld, which is:",
                          idx);
            MENU_ALERT(l1, mnw.text[idx], path, "");
            return;
        }
        // A line with no text, or only "-" or " ", after its index is fatal.
        if (s.empty() || s == "-" || s == " ") {
            MENU_ALERT("Empty string!", path, "", "");
            return;
        }
        cut_copy(mnw.text[idx], s.c_str(), MNW_TEXT_LEN);
    }

    // Logs, once per load, the first unused text index, to help when adding strings.
    if (xer.is_open()) {
        xer << path << " lowest free text index=" << MACIBM_lowest_free_text() << "\n\n";
        xer.flush();
    }
}

int MACIBM_lowest_free_text()
{
    for (int i = 0; i < MNW_TEXTS; i++)
        if (!mnw.text[i][0]) return i;
    // 9999 is the answer when every slot is used.
    return 9999;
}

// The glyph cell of each Hangul syllable the Korean texts use, beside the
// glyph image: "cell U+hex code" a line. A missing list leaves the Hangul of the
// texts undrawn, which a player would see at once; the menus do not need it.
void MACIBM_read_korean_cells()
{
    // Cells from an earlier load are cleared first, so a failed read leaves none behind.
    OGL_clear_hangul_cells();
    char path[500];
    menu_sys_path(mnu_dir, MACIBM_lang_folder(5), "korean_glyphs.txt", path);
    std::string all;
    if (!read_file(path, all)) {
        MENU_ALERT("Could not open the Korean glyph list!", path, "", "");
        return;
    }
    std::istringstream in(all);
    std::string line;
    while (std::getline(in, line)) {
        int cell = -1;
        unsigned cp = 0;
        // Lines that do not match the pattern are skipped; "12 U+AC00" puts code point AC00 in
        // cell 12.
        if (std::sscanf(line.c_str(), "%d U+%x", &cell, &cp) == 2) OGL_set_hangul_cell(cp, cell);
    }
}

void MACIBM_setupforlang(int)
{
    // For Korean, the glyph texture and the cell list are loaded before the menus and texts are
    // read.
    if (mnw.lang == 5) {
        menu_load_korean_font();
        MACIBM_read_korean_cells();
    }
    MACIBM_read_menus("Orbrix.txt");
    MACIBM_read_texts();
}
