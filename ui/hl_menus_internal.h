// hl_menus_internal.h -- helpers shared by the menu reader and the menu drawing
#pragma once

// folder + language folder + name, with our ":" separators made the host's.
void menu_sys_path(const char* folder, const char* sub, const char* name, char* out);
// Loads the Korean glyph image as texture 467.
void menu_load_korean_font();
