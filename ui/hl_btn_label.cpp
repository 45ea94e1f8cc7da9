// hl_btn_label.cpp -- splitting widget labels into label, second label and help, and drawing them
#include "ui/hl_btn.h"

#include "core/hl_alert.h"
#include "render/hl_graph.h"

#include <cmath>
#include <cstring>

namespace {

// Only one space goes, so "ab  " becomes "ab ".
void drop_one_trailing_space(char* s)
{
    size_t n = std::strlen(s);
    if (n > 0 && s[n - 1] == ' ') s[n - 1] = 0;
}

} // namespace

void label0to12h(const char* label0, char* label1, char* label2, char* help)
{
    char src[500];
    // Long labels are cut at 499 characters, and a null label gives three empty strings.
    std::strncpy(src, label0 ? label0 : "", 499);
    src[499] = 0;
    label1[0] = label2[0] = help[0] = 0;

    // The alert is raised, but the split still goes on.
    if (std::strchr(src, '}'))
        __MACIBM_alert(0, "Using } in text file!", "Must use { only!", "", src, ALERT_FATAL, "HL_BTN", __LINE__);

    // The help text is cut off before the '|' search, so a '|' in the help stays in the help. For
    // "Speed | kn {xFast", help is "Fast", label2 is " kn" and label1 is "Speed".
    char* brace = std::strchr(src, '{');
    if (brace) {
        // "{" and the one character after it are dropped.
        const char* h = brace[1] ? brace + 2 : brace + 1;
        std::strcpy(help, h);
        *brace = 0;
    }
    char* bar = std::strchr(src, '|');
    if (bar) {
        std::strcpy(label2, bar + 1);
        *bar = 0;
    }
    std::strcpy(label1, src);
    drop_one_trailing_space(label1);
    drop_one_trailing_space(label2);
}

// Gives the index of the space, hyphen or slash nearest the middle, or -1 when no split is wanted.
// For "Maximum speed" (13 characters, middle 7), the space at index 7 is returned.
int BTN_label_split_pos(const char* label)
{
    const int n = (int)std::strlen(label);
    if (n <= 12 || label[0] == '-') return -1;
    const float mid = (n + 1) * 0.5f; // 1-based position of the middle
    int best = -1;
    float best_d = 1e9f;
    for (int k = 1; k < n - 1; k++) { // neither the first nor the last character
        char c = label[k];
        if (c != ' ' && c != '-' && c != '/') continue;
        float d = std::fabs((float)(k + 1) - mid);
        if (d < best_d) { // strict: the earlier one wins a tie
            best_d = d;
            best = k;
        }
    }
    return best;
}

void BTN_util_draw_label(float x, float y, int side, const char* label)
{
    if (!label || !label[0]) return;
    auto put = [&](float yy, const char* s) {
        // Side 0 ends the text at x; the other sides start the text at x.
        float xx = side == 0 ? x - (float)str_dx(s) : x;
        OGL_string(COL_LABEL, xx, yy, s, 9999, FONT_PROP);
    };
    // A leading '-' stops any split and is not drawn.
    if (label[0] == '-') {
        put(y, label + 1);
        return;
    }
    const int k = side == 1 ? -1 : BTN_label_split_pos(label);
    if (k < 0) {
        put(y, label);
        return;
    }
    char first[500], second[500];
    // A space at the split is dropped, while a hyphen or slash stays at the end of the first line.
    int keep = label[k] == ' ' ? k : k + 1;
    std::strncpy(first, label, keep);
    first[keep] = 0;
    std::strncpy(second, label + k + 1, 499);
    second[499] = 0;
    put(y + 5, first);
    put(y - 5, second);
}
