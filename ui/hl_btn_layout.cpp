// hl_btn_layout.cpp -- the layout record: the boxes each widget and each loose text of a window drew
#include "ui/hl_btn_layout.h"

#include "render/hl_graph.h"
#include "core/hl_hooks.h"

#include <cstdio>

namespace {

std::vector<btn_box>* g_out = nullptr;
int g_item = 0;    // the item being drawn, or the last one
int g_depth = 0;   // widget calls inside widget calls belong to the outer one
int g_panel = 0;   // panel art is background, not an item
bool g_tab = false;   // the widget being drawn is a tab

btn_box* note(float x1, float y1, float x2, float y2, int is_text, const char* text)
{
    if (!g_out) return nullptr;
    btn_box b{};
    b.x1 = x1;
    b.y1 = y1;
    b.x2 = x2;
    b.y2 = y2;
    b.item = g_depth > 0 ? g_item : ++g_item;
    b.is_text = is_text;
    b.is_tab = g_tab && !is_text;
    std::snprintf(b.words, sizeof b.words, "%s", text ? text : "");
    g_out->push_back(b);
    return &g_out->back();
}

void note_string(float x1, float y1, float x2, float y2, const char* text) { note(x1, y1, x2, y2, 1, text); }

} // namespace

void BTN_layout_open(std::vector<btn_box>* out)
{
    g_out = out;
    g_item = g_depth = g_panel = 0;
    hooks.string_drawn = out ? note_string : nullptr;
}

void BTN_layout_close() { BTN_layout_open(nullptr); }

btn_widget_scope::btn_widget_scope(bool tab)
{
    if (g_out && g_depth++ == 0) {
        g_item++;
        g_tab = tab;
    }
}

btn_widget_scope::~btn_widget_scope()
{
    if (g_out && g_depth > 0 && --g_depth == 0) g_tab = false;
}

btn_panel_scope::btn_panel_scope() { g_panel++; }
btn_panel_scope::~btn_panel_scope() { g_panel--; }

void BTN_layout_note_art(float x1, float y1, float x2, float y2, float s1, float t1, float s2, float t2)
{
    if (g_panel != 0) return;
    if (btn_box* b = note(x1, y1, x2, y2, 0, "")) {
        b->s1 = s1;
        b->t1 = t1;
        b->s2 = s2;
        b->t2 = t2;
    }
}
