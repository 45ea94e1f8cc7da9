// hl_dialog.cpp -- the self-drawn open/save dialog: folder list, folder pop-up, typed name, cancel
//
// The dialog only chooses a name; opening or writing the file is the
// caller's business. Both dialog windows are modal, so the game stands still
// while the player browses.
#include "ui/hl_dialog.h"

#include "core/hl_util.h"
#include "core/hl_alert.h"
#include "ui/hl_windows.h"
#include "core/hl_mnw.h"
#include "core/io_paths.h"
#include "core/io_places.h"
#include "core/io_utils.h"
#include "render/hl_graph.h"
#include "ui/hl_btn.h"
#include "ui/hl_alert_window.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int MAX_FOLDER_ITEMS = 60;

struct folder_menu {
    char list[500];               // items joined by "-" for BTN_textlist
    char target[MAX_FOLDER_ITEMS][IO_PATH_LEN];
    int count = 0;
    int current = 0;
};

bool file_exists(const char* p)
{
    FILE* f = std::fopen(p, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

const char* text_or(int index, const char* fallback) { return mnw.text[index][0] ? mnw.text[index] : fallback; }

void add_folder(folder_menu& fm, const char* label, const std::string& target)
{
    if (fm.count >= MAX_FOLDER_ITEMS) return;
    std::string l = label;
    for (char& c : l)
        if (c == '-') c = ' '; // "-" separates the pop-up's items
    if (l.empty()) l.push_back(' ');
    std::string joined(fm.list);
    if (fm.count) joined += '-';
    joined += l;
    if (joined.size() > 499) return;
    C_to_C_n(joined.c_str(), fm.list, 500);
    C_to_C_n(target.c_str(), fm.target[fm.count], IO_PATH_LEN);
    fm.count++;
}

// The folders from the application folder down to the current one, then the
// current folder's sub-folders.
void build_folder_menu(folder_menu& fm)
{
    fm.list[0] = 0;
    fm.count = 0;
    std::string app = IO_browse_root(wrk_path), cur = wrk_path;
    std::string rel = cur.compare(0, app.size(), app) == 0 ? cur.substr(app.size()) : std::string();
    add_folder(fm, "Orbrix", app);
    std::string acc = app;
    size_t p = 0;
    while (p < rel.size()) {
        size_t e = rel.find_first_of("/:\\", p);
        if (e == std::string::npos) e = rel.size();
        if (e > p) {
            acc += rel.substr(p, e - p) + "/";
            add_folder(fm, rel.substr(p, e - p).c_str(), acc);
        }
        p = e + 1;
    }
    fm.current = fm.count - 1;
    static char subs[MAX_FOLDER_ITEMS][IO_LIST_NAME_LEN];
    int n = IO_list_subfolders(wrk_path, subs, MAX_FOLDER_ITEMS);
    for (int i = 0; i < n; i++) add_folder(fm, subs[i], cur + subs[i] + "/");
}

int read_folder(int file_type, folder_menu& fm)
{
    int n = opensave_getitems(file_type);
    build_folder_menu(fm);
    return n;
}

// What one pass of the dialog keeps from the last.
struct dialog_state {
    bool saving;
    int file_type;
    int code;          // window code while the dialog is up
    folder_menu fm;
    int n = 0;         // entries of the scanned file table
    int sel = 0;       // entry at the centre of the list
    int folder_sel = 0;
    char typed[IO_LIST_NAME_LEN];
};

constexpr float LIST_X = 20, NAME_Y = 78;
float list_y() { return mnw.win_dy - 210; }
bool in_list(float mx, float my) { return flt_box(mx, my, LIST_X, list_y() - 110, LIST_X + 280, list_y() + 110); }

void enter_folder(dialog_state& d, const char* folder)
{
    if (folder != wrk_path) C_to_C_n(folder, wrk_path, IO_PATH_LEN);
    d.n = read_folder(d.file_type, d.fm);
    d.sel = d.n / 2;
    d.folder_sel = d.fm.current;
}

// The entry of the folder's scan that is the caller's current file, or -1.
// Paths are compared in full (a file of that name in another folder is not
// it); a caller without a path is matched by name.
int current_entry(int n, const char* file, const char* path)
{
    char want[IO_PATH_LEN], resolved[IO_PATH_LEN], have[IO_PATH_LEN];
    const bool by_path = path && path[0];
    if (by_path) {
        IO_resolve_path(path, resolved, IO_PATH_LEN);
        IO_host_path(resolved, want, IO_PATH_LEN);
    } else if (!file || !file[0]) {
        return -1;
    }
    for (int i = 0; i < n; i++) {
        if (g_file_type[i] == FTYPE_FOLDER) continue;
        if (!by_path) {
            if (!std::strcmp(g_file[i], file)) return i;
            continue;
        }
        IO_host_path(g_path[i], have, IO_PATH_LEN);
        if (!std::strcmp(have, want)) return i;
    }
    return -1;
}

// The pop-up of enclosing folders and sub-folders at the top.
void folder_popup(dialog_state& d)
{
    if (!BTN_textlist(170, mnw.win_dy - 64, &d.folder_sel, d.fm.list, "")) return;
    if (d.folder_sel != d.fm.current && d.folder_sel >= 0 && d.folder_sel < d.fm.count)
        enter_folder(d, d.fm.target[d.folder_sel]);
    d.folder_sel = d.fm.current;
}

// The scrolling list of the folder's entries; answers a double click on it.
bool file_list(dialog_state& d)
{
    const bool dbl = mnw.mouse_double_clicked && !menu_is_open() && in_list(mnw.mx, mnw.my);
    const int list_type = d.saving ? FILE_SAVE : FILE_OPEN;
    const int sel_before = d.sel;
    if (d.n > 0) {
        BTN_big_name_list(list_type, LIST_X, list_y(), &d.sel, 0, d.n - 1);
        // The first click of a double click already brought the file to the
        // centre; the second one confirms it rather than moving on.
        if (dbl) d.sel = sel_before;
    } else {
        BTN_big_name_list(list_type, LIST_X, list_y(), &d.sel, 0, -1);
        OGL_string(COL_LABEL, LIST_X + 20, list_y() - 3, text_or(612, "(this folder is empty)"), 9999, FONT_PROP);
    }
    if (d.n > 0 && d.saving && mnw.mouse_clicked && in_list(mnw.mx, mnw.my) && g_file_type[d.sel] != FTYPE_FOLDER) {
        // Clicking a file in the save dialog offers its name.
        C_to_C_n(g_file[d.sel], d.typed, IO_LIST_NAME_LEN);
        BTN_start_text_entry(1, d.typed);
    }
    return dbl;
}

// The typed name when saving, the chosen file's name when opening.
void name_row(dialog_state& d)
{
    if (d.saving) {
        if (mnw.entry_field != 1) {
            // Keys such as "-" end text entry; the name field is the only one
            // here, so typing simply goes on.
            BTN_start_text_entry(1, d.typed);
        }
        BTN_enterstring(20, NAME_Y, d.typed, IO_LIST_NAME_LEN, 1, text_or(606, "|name"));
    } else if (d.n > 0) {
        OGL_string(COL_FIELD_TEXT, 20, NAME_Y, g_file[d.sel], 9999, FONT_PROP);
    }
}

enum class outcome { browse, chosen };

outcome confirm_save(dialog_state& d, char* file, char* path)
{
    char name[IO_PATH_LEN];
    C_to_C_n(d.typed, name, IO_PATH_LEN);
    if (!name[0]) return outcome::browse;
    set_ext(name, d.file_type);
    // Writing lower-cases the extension: the name the game shows from now on
    // (the prompts, the title, the preferences) is that of the file written.
    const size_t n = std::strlen(name);
    for (size_t i = n >= 3 ? n - 3 : 0; i < n; i++) name[i] = (char)std::tolower((unsigned char)name[i]);
    const std::string full = std::string(wrk_path) + name;
    if (file_exists(full.c_str()) && !MACIBM_replace_prompt(name)) return outcome::browse;
    C_to_C_n(name, file, IO_PATH_LEN);
    C_to_C_n(full.c_str(), path, IO_PATH_LEN);
    return outcome::chosen;
}

outcome confirm_open(dialog_state& d, char* file, char* path)
{
    if (d.n <= 0) return outcome::browse;
    if (g_file_type[d.sel] == FTYPE_FOLDER) {
        enter_folder(d, g_path[d.sel]);
        return outcome::browse;
    }
    C_to_C_n(g_file[d.sel], file, IO_PATH_LEN);
    C_to_C_n(g_path[d.sel], path, IO_PATH_LEN);
    return outcome::chosen;
}

bool close_box_clicked()
{
    return mnw.mouse_clicked && !menu_is_open() && BTN_over_close_box();
}

} // namespace

bool dialog_opensave(int open_save, int file_type, char* file, char* path)
{
    C_to_C_n(ftype_folder(file_type), wrk_path, IO_PATH_LEN);
    if (!wrk_path[0]) C_to_C_n(app_path, wrk_path, IO_PATH_LEN);
    set_dir_chars(wrk_path);
    const size_t wl = std::strlen(wrk_path);
    if (wl == 0 || !is_a_dir_char(wrk_path[wl - 1])) {
        __MACIBM_alert(0, "Working path does not appear to be a directory!",
                       "This is not consistent with my labelling practices!",
                       "I need to end all paths with the directory indicator!", wrk_path, ALERT_FATAL, "IO_UTILS",
                       __LINE__);
        return false;
    }

    static dialog_state d;
    d.saving = open_save == FILE_SAVE;
    d.file_type = file_type;
    // The save dialog's code is the one where typed keys never reach the game.
    d.code = d.saving ? WIN_FILEDLG_SAVE : WIN_FILEDLG_OPEN;
    enter_folder(d, wrk_path);
    // Opening at once must give back the file the player has, not whatever
    // sits in the middle of the folder.
    const int current = current_entry(d.n, file, path);
    if (current >= 0) d.sel = current;
    C_to_C_n(file ? file : "", d.typed, IO_LIST_NAME_LEN);
    // With the end-to-end harness's frame log on, the name the dialog offers.
    static const bool log_names = std::getenv("ORBRIX_LOG_FRAMES") != nullptr;
    if (log_names && xer.is_open()) xer << "file dialog opens on \"" << d.typed << "\"" << std::endl;

    const int prev_top = mnw.top_win;
    MACIBM_startwind(d.code, "from dialog open");
    if (d.saving) BTN_start_text_entry(1, d.typed);

    bool chosen = false;
    while (mnw.top_win == d.code && !g_done) {
        OGL_plot_background();
        BTN_fillwin(1, FILL_BAR_ONLY);
        folder_popup(d);
        const bool dbl = file_list(d);
        name_row(d);

        const bool confirm = BTN_action(mnw.win_dx - 70, 32, 0, 1,
                                        d.saving ? text_or(604, "Save") : text_or(603, "Open")) ||
                             return_hit || (!d.saving && dbl);
        const bool cancel = BTN_action(70, 32, 0, 1, text_or(605, "Cancel")) || close_box_clicked();
        return_hit = 0;
        if (cancel) break;
        if (confirm && (d.saving ? confirm_save(d, file, path) : confirm_open(d, file, path)) == outcome::chosen) {
            chosen = true;
            break;
        }
        UI_run_modal_frame();
    }
    mnw.entry_field = -1;
    MACIBM_startwind(prev_top, "from dialog close");
    return chosen;
}
