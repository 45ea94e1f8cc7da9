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
#include "core/io_utils.h"
#include "render/hl_graph.h"
#include "ui/hl_btn.h"
#include "ui/hl_alert_window.h"

#include <cctype>
#include <cstdio>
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
    std::string app = app_path, cur = wrk_path;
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

} // namespace

bool dialog_opensave(int open_save, int file_type, char* file, char* path)
{
    const bool saving = open_save == 999;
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

    static folder_menu fm;
    int n = read_folder(file_type, fm);
    int sel = n / 2;
    int folder_sel = fm.current;
    static char typed[IO_LIST_NAME_LEN];
    C_to_C_n(file ? file : "", typed, IO_LIST_NAME_LEN);

    const int prev_top = mnw.top_win;
    // The save dialog is window 999, where typed keys never reach the game;
    // the open dialog, which takes no typing, is the other modal dialog code.
    const int code = saving ? 999 : 1014;
    MACIBM_startwind(code, "from dialog open");
    if (saving) {
        mnw.entry_field = 1;
        C_to_C_n(typed, g_cs_input, 500);
    }

    bool chosen = false;
    while (mnw.top_win == code && !g_done) {
        OGL_plot_background();
        BTN_fillwin(1, 18);
        const float W = mnw.win_dx, H = mnw.win_dy;

        if (BTN_textlist(170, H - 64, &folder_sel, fm.list, "")) {
            if (folder_sel != fm.current && folder_sel >= 0 && folder_sel < fm.count) {
                C_to_C_n(fm.target[folder_sel], wrk_path, IO_PATH_LEN);
                n = read_folder(file_type, fm);
                sel = n / 2;
            }
            folder_sel = fm.current;
        }

        const float lx = 20, ly = H - 210;
        const int dbl = mnw.mouse_double_clicked && mnw.menu_up == -1 &&
                        flt_box(mnw.mx, mnw.my, lx, ly - 110, lx + 280, ly + 110);
        const int sel_before = sel;
        if (n > 0) {
            BTN_big_name_list(saving ? 999 : 998, lx, ly, &sel, 0, n - 1);
            // The first click of a double click already brought the file to the
            // centre; the second one confirms it rather than moving on.
            if (dbl) sel = sel_before;
        } else {
            BTN_big_name_list(saving ? 999 : 998, lx, ly, &sel, 0, -1);
            OGL_string(39, lx + 20, ly - 3, text_or(612, "(this folder is empty)"), 9999, FONT_PROP);
        }
        if (n > 0 && saving && mnw.mouse_clicked && flt_box(mnw.mx, mnw.my, lx, ly - 110, lx + 280, ly + 110) &&
            g_file_type[sel] != FTYPE_FOLDER) {
            // Clicking a file in the save dialog offers its name.
            C_to_C_n(g_file[sel], typed, IO_LIST_NAME_LEN);
            C_to_C_n(typed, g_cs_input, 500);
            mnw.entry_field = 1;
        }

        const float ny = 78;
        if (saving && mnw.entry_field != 1) {
            // Keys such as "-" end text entry; the name field is the only one
            // here, so typing simply goes on.
            mnw.entry_field = 1;
            C_to_C_n(typed, g_cs_input, 500);
        }
        if (saving) {
            BTN_enterstring(20, ny, typed, IO_LIST_NAME_LEN, 1, text_or(606, "|name"));
        } else if (n > 0) {
            OGL_string(40, 20, ny, g_file[sel], 9999, FONT_PROP);
        }

        bool confirm = BTN_action(W - 70, 32, 0, 1, saving ? text_or(604, "Save") : text_or(603, "Open"));
        confirm = confirm || return_hit || (!saving && dbl);
        const bool cancel = BTN_action(70, 32, 0, 1, text_or(605, "Cancel")) ||
                            (mnw.mouse_clicked && mnw.menu_up == -1 &&
                             (flt_box(mnw.mx, mnw.my, 0, H - 20, 25, H) || flt_box(mnw.mx, mnw.my, W - 25, H - 20, W, H)));
        return_hit = 0;

        if (cancel) break;
        if (confirm) {
            if (saving) {
                char name[IO_PATH_LEN];
                C_to_C_n(typed, name, IO_PATH_LEN);
                if (name[0]) {
                    set_ext(name, file_type);
                    std::string full = std::string(wrk_path) + name;
                    // Writing lower-cases the extension: that is the file a save would replace.
                    std::string written = full;
                    for (size_t i = written.size() >= 3 ? written.size() - 3 : 0; i < written.size(); i++)
                        written[i] = (char)std::tolower((unsigned char)written[i]);
                    if (file_exists(written.c_str()) && !MACIBM_replace_prompt(name)) {
                        UI_run_modal_frame();
                        continue;   // keep browsing for another name
                    }
                    C_to_C_n(name, file, IO_PATH_LEN);
                    C_to_C_n(full.c_str(), path, IO_PATH_LEN);
                    chosen = true;
                    break;
                }
            } else if (n > 0) {
                if (g_file_type[sel] == FTYPE_FOLDER) {
                    C_to_C_n(g_path[sel], wrk_path, IO_PATH_LEN);
                    n = read_folder(file_type, fm);
                    sel = n / 2;
                    folder_sel = fm.current;
                } else {
                    C_to_C_n(g_file[sel], file, IO_PATH_LEN);
                    C_to_C_n(g_path[sel], path, IO_PATH_LEN);
                    chosen = true;
                    break;
                }
            }
        }
        UI_run_modal_frame();
    }
    mnw.entry_field = -1;
    MACIBM_startwind(prev_top, "from dialog close");
    return chosen;
}
