// ui_context.h -- the widget and editor state that outlives a frame, in one record
//
// Everything else a widget knows comes from the caller's value and this
// frame's mouse in mnw. What has to survive from one frame to the next (a
// grabbed slider, the open pop-up list, the number being typed, the editor's
// tab and part) lives here, so that one call puts it all back. Set at
// start-up by its initializers; ui_context_reset() puts it back.
#pragma once

#include "core/hl_types.h"

// Characters a typed number may hold, sign and point included.
constexpr int BTN_NUMBER_TEXT_LEN = 24;

// The number field taking typed digits, while mnw.entry_field is
// BTN_NUMBER_ENTRY. The field writes the typed value into its variable every
// frame, so whatever ends the typing (Enter, a click elsewhere, a tab or a
// window change) keeps it; only Escape puts the value from before back.
struct ui_number_entry {
    int code = 0;             // 1024 y + x of the field, as the pop-up lists
    char line[BTN_NUMBER_TEXT_LEN] = {};
    float before = 0;         // the value when typing began
    bool cancelled = false;
    bool sign = false, point = false;
    int digits = 0, decimals = 0;
};

struct ui_context_struct {
    int slider_grabbed = 0;       // a horizontal slider is being dragged
    int vslider_grabbed = 0;      // a vertical scroll bar is being dragged
    // The pop-up list whose pop-up menu (POPUP_MENU) is open, and the list
    // and item the menu code reported as chosen. Codes are 1024 y + x of the list.
    int active_popup_code = 0;
    int select_popup_code = 0;
    int popup_menu_select = 0;
    ui_number_entry typing;
    // The caret of the text field taking typing (g_cs_input), as the number
    // of characters after it: a line set from elsewhere keeps it at its end.
    int text_caret_back = 0;
    // The player has had the menu bar out over the flight once this run:
    // until then a line at the top edge says where the menus are.
    int menu_bar_seen = 0;

    // --- ship editor -----------------------------------------------------------
    int edit_tab = 0;             // selected tab, spa::TAB_VIEW = 0 first
    int view_type = PRT_GIRDER;   // part type browsed on the Parts tab, PRT_GIRDER..PRT_HABITAT_RING
    int e = 0;                    // current part, 0..MAX_PARTS-1
    int engn_en = 0;              // engine or fuel type whose description is shown
};

extern ui_context_struct ui_ctx;

// Drops every grab, pop-up and typed number, and puts the editor on its
// first tab and part.
void ui_context_reset();
