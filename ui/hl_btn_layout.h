// hl_btn_layout.h -- a record of where a window's widgets and texts were drawn, for layout checks
//
// While a record is open, every widget call is one item and every text drawn
// outside a widget is one item of its own; the record holds the boxes each
// item drew (its art pieces and the ink of its texts), in logical units
// relative to the window on top. Panel art is the background and is not
// noted. Two items whose boxes share a unit of area overlap on screen.
#pragma once

#include <vector>

struct btn_box {
    float x1, y1, x2, y2;
    float s1, t1, s2, t2;   // art: the texels of the interface image shown at x1..x2, y1..y2
    int item;
    int is_tab;   // a tab's art: the tabs of a row overlap their neighbours by design
    int is_text;
    char words[64];   // a text's first characters, for the failure message
};

void BTN_layout_open(std::vector<btn_box>* out);
void BTN_layout_close();

// --- for the toolkit's own files -----------------------------------------------
// Held for the length of one widget call: what it draws is one item.
struct btn_widget_scope {
    explicit btn_widget_scope(bool tab = false);
    ~btn_widget_scope();
    btn_widget_scope(const btn_widget_scope&) = delete;
    btn_widget_scope& operator=(const btn_widget_scope&) = delete;
};
// Held while a panel's frame is drawn.
struct btn_panel_scope {
    btn_panel_scope();
    ~btn_panel_scope();
    btn_panel_scope(const btn_panel_scope&) = delete;
    btn_panel_scope& operator=(const btn_panel_scope&) = delete;
};
// One piece of art: the screen box and the interface texels it shows.
void BTN_layout_note_art(float x1, float y1, float x2, float y2, float s1, float t1, float s2, float t2);
