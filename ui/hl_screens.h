// hl_screens.h -- the start-up screen, the help balloon and the drawn cursors
#pragma once

// Draws the start-up screen with progress p (0..1, already clamped by the
// caller) and the status line, then swaps buffers.
void MACIBM_draw_initscreen(const char* text, float p);
// Event pass, step 14: the hover help when mnw.help_message is set and the
// mouse rested for more than 1 s.
void MACIBM_draw_help_balloon();
// Event pass, step 15: hides the cursor after 10 s idle, keeps the system
// cursor shown or hidden to match cursor_type, draws cursors 2..11.
void MACIBM_draw_cursor();

extern int OS_mouse_showing;
