// hl_alert_window.cpp -- the modal alert window, the save prompt, and the fatal ending
//
// The routing and the log lines are in hl_alert_core.cpp; this file shows
// the alert once logged. Each modal window here is a nested loop of event
// passes: draw the window, then run one pass (which swaps the buffers), until
// the window leaves the top.
#include "ui/hl_alert_window.h"

#include "core/hl_util.h"
#include "core/hl_alert.h"
#include "core/hl_hooks.h"
#include "ui/hl_windows.h"
#include "platform/plat.h"
#include "core/hl_mnw.h"
#include "core/io_utils.h"
#include "render/hl_graph.h"
#include "ui/hl_btn.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct lang_choice {
    const char* label;
    int lang;
    float y;
};
// Every language the game ships, one row each with no gap; Korean's menus
// are drawn from the glyph image that comes with its texts.
const lang_choice lang_choices[] = {
    {"|English", 0, 180}, {"|French", 1, 160},  {"|German", 2, 140}, {"|Italian", 3, 120},
    {"|Spanish", 4, 100}, {"|Korean", 5, 80},   {"|Portuguese", 6, 60},
};

const char* text_or(int index, const char* fallback)
{
    return mnw.text[index][0] ? mnw.text[index] : fallback;
}

// The title bar's close boxes are drawn on these windows too; a click on
// one answers like the window's own way out instead of doing nothing.
int g_alert_answer = ALERT_ANSWER_OK;

bool close_box_clicked()
{
    return mnw.mouse_clicked && !menu_is_open() && BTN_over_close_box();
}

} // namespace

int MACIBM_alert_answer() { return g_alert_answer; }

void MACIBM_ask_first_language()
{
    mnw.lang = 0;
    __MACIBM_alert(-1, "", "", "", "", ALERT_LANGUAGE, "INIT", __LINE__);
}

void MACIBM_alert_window(int close_to, const char* l1, const char* l2, const char* l3, const char* l4, int type)
{
    if (!g_OGL_inited) {
        MACIBM_system_alert_box(close_to, l1, l2, l3, l4, type);
        return;
    }
    const float saved_mx = mnw.mx, saved_my = mnw.my;
    MACIBM_startwind(WIN_ALERT, "from alert open");
    const char* lines[4] = {l1, l2, l3, l4};
    const float line_y[4] = {185, 145, 105, 65};

    // During the quit (preference files that cannot be written) the quit
    // flag is already set: the alert still waits for the player, and only a
    // new request to close the window ends it early.
    const int quitting = g_done;
    while (mnw.top_win == WIN_ALERT && (!g_done || quitting)) {
        // A repaint re-opens the window with its usual title: set ours each frame.
        if (type == ALERT_LANGUAGE) C_to_C_n("Language:", mnw.win_name, 500);
        else if (!mnw.win_name[0]) C_to_C_n("Orbrix", mnw.win_name, 500); // before the texts are loaded
        OGL_plot_background();
        BTN_fillwin(1, FILL_BAR_ONLY);
        const char* accept;
        if (type == ALERT_LANGUAGE) {
            for (const lang_choice& c : lang_choices) BTN_is_int(mnw.win_dx * 0.5f - 25, c.y, &mnw.lang, c.lang, c.label);
            accept = "Accept";
        } else {
            for (int i = 0; i < 4; i++)
                if (lines[i] && lines[i][0]) OGL_string(COL_LABEL, 10, line_y[i], lines[i], mnw.win_dx - 20, FONT_PROP);
            accept = type == ALERT_WIN ? "Fly again" : text_or(602, "OK");
        }
        if ((type == ALERT_LOSS || type == ALERT_WIN) && BTN_action(mnw.win_dx - 80.0f, 18, 0, 1, text_or(616, "Watch the replay"))) {
            g_alert_answer = ALERT_ANSWER_SECOND;
            INPUT_set_pointer(saved_mx, saved_my);
            MACIBM_startwind(close_to, "from alert close");
            break;
        }
        if (BTN_action(mnw.win_dx * 0.5f, 18, 0, 1, accept) || return_hit || close_box_clicked()) {
            return_hit = 0;
            g_alert_answer = ALERT_ANSWER_OK;
            if (type == ALERT_FATAL) break;
            INPUT_set_pointer(saved_mx, saved_my);
            MACIBM_startwind(close_to, "from alert close");
            break;
        }
        UI_run_modal_frame();
    }
}

void MACIBM_alert_fatal_end(const char*, const char*, int)
{
    g_done = 1;
    if (hooks.finish) hooks.finish(0);
    // The game cannot go on, but nothing is corrupt: end with a failure
    // status rather than a crash signal.
    std::fflush(nullptr);
    std::_Exit(1);
}

int MACIBM_nuke_alert(const char* C_name, int can_cancel, const char* save_label)
{
    MACIBM_startwind(WIN_SAVEPROMPT, "from nuke alert");
    for (;;) {
        if (mnw.top_win != WIN_SAVEPROMPT || g_done) return 3;
        std::string msg = std::string(text_or(610, "Save the changes to")) + (C_name ? C_name : "") + " " +
                          text_or(611, "before going on?");
        OGL_plot_background();
        BTN_fillwin(1, FILL_BAR_ONLY);
        OGL_string(COL_LABEL, 20, 125, msg.c_str(), mnw.win_dx - 40, FONT_PROP);
        int answer = 0;
        if (BTN_action(80, 60, 0, 1, save_label ? save_label : text_or(607, "Save"))) answer = 1;
        else if (BTN_action(80, 25, 0, 1, text_or(608, "Don't save"))) answer = 2;
        else if (can_cancel && BTN_action(mnw.win_dx - 80, 25, 0, 1, text_or(609, "Cancel"))) answer = 3;
        if (!answer && close_box_clicked()) answer = 3;
        if (answer) {
            MACIBM_startwind(WIN_NONE, "from nuke alert");
            return answer;
        }
        UI_run_modal_frame();
    }
}

int MACIBM_replace_prompt(const char* C_name)
{
    // The prompt takes the save prompt's window; the window that asked (the
    // save dialog) comes back afterwards whatever the answer.
    const int prev = mnw.top_win;
    MACIBM_startwind(WIN_SAVEPROMPT, "from replace prompt");
    int answer = 0;
    while (!answer) {
        if (mnw.top_win != WIN_SAVEPROMPT || g_done) break;
        std::string msg = std::string(text_or(613, "There is already a file called ")) + (C_name ? C_name : "") +
                          ". " + text_or(614, "Replace it?");
        OGL_plot_background();
        BTN_fillwin(1, FILL_BAR_ONLY);
        OGL_string(COL_LABEL, 20, 125, msg.c_str(), mnw.win_dx - 40, FONT_PROP);
        if (BTN_action(80, 25, 0, 1, text_or(615, "Replace"))) answer = 1;
        else if (BTN_action(mnw.win_dx - 80, 25, 0, 1, text_or(609, "Cancel"))) answer = 2;
        if (!answer && close_box_clicked()) answer = 2;
        if (!answer) UI_run_modal_frame();
    }
    MACIBM_startwind(prev, "from replace prompt");
    return answer == 1 ? 1 : 0;
}

void MACIBM_system_alert_box(int, const char* l1, const char* l2, const char* l3, const char* l4, int)
{
    std::string text;
    const char* lines[4] = {l1, l2, l3, l4};
    for (int i = 0; i < 4; i++) {
        if (i) text += "\n\n";
        text += lines[i] ? lines[i] : "";
    }
    if (text.size() > 2000) text.resize(2000);
    PLAT_beep();
    PLAT_message_box(GAME_MESSAGE_BOX_NAME, text.c_str());
}
