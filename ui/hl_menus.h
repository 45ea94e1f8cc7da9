// hl_menus.h -- the menu bar, its menus and the localized text table
//
// Menus and strings live in mnw (menu_name, item_name, item boxes, text) and
// come from "Orbrix.txt" in the language's folder under the menus folder and
// under the text folder. The event pass draws the bar and the open menu with
// MACIBM_draw_menus and hands clicks to MACIBM_menu_click.
#pragma once

// The files are read from the menus and text folders of the file layer
// (mnu_dir, txt_dir in io_utils.h); tests point those at their fixtures.

// Language folder names by mnw.lang (0..6), each ending in ":".
const char* MACIBM_lang_folder(int lang);

void MACIBM_setupforlang(int lang);
void MACIBM_read_menus(const char* name);
void MACIBM_read_texts();
// The Hangul cells of the Korean texts (menus/korean/korean_glyphs.txt).
void MACIBM_read_korean_cells();
void MACIBM_create_menu(int m, int parent_code, const char* title);
void MACIBM_append_menu(int m, int i, int code, const char* text, int is_name);
void MACIBM_clear_menus();
// Moves every menu title and item by dy logical units (the top edge of the
// screen moved with a new screen size).
void MACIBM_shift_menus(float dy);

// Widths of texts: str_dx / chr_dx of the drawing layer (render/hl_graph.h).


// The lowest text index with no string (9999 when all are used).
int MACIBM_lowest_free_text();

// Event pass, step 13: draws the bar (when it is to be shown) and the open menu.
void MACIBM_draw_menus();
// The bar's lower edge on the logical screen (moved up by mnw.y_off).
constexpr float MENU_BAR_BOTTOM = 750.0f;
// Whether the bar serves window `win`: the flight (where it waits at the
// top edge) and the ship editor (where it stays).
bool MACIBM_bar_over(int win);
// Click dispatch after the close boxes (6.1): returns 1 when the menus used
// the click. With toggle_titles 0 only titles of other top-level menus are
// tested (the hover rule of the event pass, step 11).
int MACIBM_menu_click(int toggle_titles);
// Event pass, step 11: with a menu open, moving onto another top-level title
// opens that menu.
void MACIBM_menu_hover();
// Chosen menu commands go to hooks.menu_command (core/hl_hooks.h): the
// driver's command handler; tests install their own to observe commands.
// The menu under the mouse, for tests: title index hit, or -1.
int MACIBM_menu_title_hit(float x, float y);
