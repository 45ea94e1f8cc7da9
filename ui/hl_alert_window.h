// hl_alert_window.h -- the modal alert window, the save prompt and the message box before GL is up
#pragma once

// The display hook, hooks.alert_display (the window once GL is up, the
// system message box before), and the fatal hook, hooks.alert_fatal (shut
// down without preferences, then end); the driver installs both before
// anything can raise an alert.
void MACIBM_alert_window(int close_to, const char* l1, const char* l2, const char* l3, const char* l4, int type);
// The fatal hook: g_done, MACIBM_finishup(0), then the process ends.
void MACIBM_alert_fatal_end(const char* l1, const char* file, int line);

// How the player closed the last alert window: ALERT_ANSWER_OK, or
// ALERT_ANSWER_SECOND for the second button of an ALERT_LOSS or ALERT_WIN alert.
enum { ALERT_ANSWER_OK = 1, ALERT_ANSWER_SECOND = 2 };
int MACIBM_alert_answer();

// No language stored yet (mnw.lang < 0): the chooser, which owns mnw.lang,
// starts at the first language and lets the player pick.
void MACIBM_ask_first_language();

// The save prompt for C_name: 1 save, 2 don't save, 3 cancel or closed.
// save_label, when given, names the first button instead of "Save" (a design
// that may only be saved under a new name offers "Save ship as...").
int MACIBM_nuke_alert(const char* C_name, int can_cancel, const char* save_label = nullptr);
// Asks before a save writes over the file C_name: 1 replace, 0 keep it. The
// window on top before the question is on top again afterwards.
int MACIBM_replace_prompt(const char* C_name);

// The message box shown for alerts while OpenGL is not up (joins the lines
// with blank lines between them; stderr when no display can show it).
void MACIBM_system_alert_box(int close_to, const char* l1, const char* l2, const char* l3, const char* l4, int type);
