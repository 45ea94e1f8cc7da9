// hl_palette.cpp -- the colour index table, its pulsing colours and the display gamma table
#include "render/hl_palette.h"
#include "core/hl_mnw.h"

#include <cmath>

// Fills the shared colour table col_rgb that every drawing call reads. MACIBM_set_palette writes
// the listed fixed entries and leaves every other index (30..43, 70..73, 79..90, 96, 97) as it
// was. MACIBM_pulse_colours then rewrites 70..73 on each call, and MACIBM_fill_gamma builds the
// 256-entry win_gamma curve.
float col_rgb[COL_COUNT][3];

namespace {

// One table entry: the index it goes to and its red, green and blue, each from 0 to 1.
struct fixed_colour {
    int index;
    float r, g, b;
};

// Colours 30..42 come from the interface image once it is loaded; 70..73
// pulse every frame. Everything else is fixed for the whole run.
constexpr fixed_colour fixed_colours[] = {
    {0, 1, 1, 1},         {1, 0.8f, 0, 0},      {2, 1, 1, 0.2f},      {3, 0.9f, 0, 0},
    {4, 0.7f, 0.7f, 0.7f}, {5, 0.4f, 0, 0},     {6, 1, 1, 0},         {7, 0.9f, 0.9f, 1},
    {8, 0.3f, 0.3f, 0.3f}, {9, 0.2f, 0, 0},     {10, 1, 0.8f, 0.2f},  {11, 0.9f, 0.9f, 0.9f},
    {12, 0.1f, 0.1f, 0.1f}, {13, 0, 0.8f, 0},   {14, 0.1f, 0.1f, 0.1f}, {15, 0, 0, 0},
    {16, 0.4f, 0.4f, 1},  {17, 1, 0.1f, 0.1f},  {18, 0, 0, 0.6f},     {19, 0, 0, 0},
    {20, 0, 0, 0},        {21, 0, 0, 0},        {25, 0, 0, 0},        {26, 0, 0, 0},
    {22, 1, 1, 1},        {23, 1, 1, 1},        {24, 1, 1, 1},        {27, 1, 1, 1},
    {28, 1, 1, 1},        {29, 1, 1, 1},        {44, 1, 1, 1},        {45, 0.1f, 1, 0.1f},
    {46, 1, 0.4f, 0.4f},  {47, 1, 1, 0.6f},     {48, 0.6f, 0.6f, 1},  {49, 1, 0.5f, 0},
    {50, 0.8f, 0.8f, 0.8f}, {51, 0, 0.8f, 0},   {52, 1, 0.2f, 0.2f},  {53, 1, 1, 0.2f},
    {54, 0.4f, 0.4f, 1},  {55, 0.5f, 0.3f, 0},  {56, 0.5f, 0.5f, 0.5f}, {57, 0, 0.6f, 0},
    {58, 0.6f, 0.2f, 0},  {59, 1, 1, 0},        {60, 0.2f, 0.2f, 0.8f}, {61, 0.8f, 0, 0.8f},
    {62, 0.2f, 0.2f, 0.2f}, {63, 0, 0.2f, 0},   {64, 0.6f, 0.6f, 0},  {65, 0.15f, 0.15f, 0.6f},
    {66, 1, 0.2f, 1},     {67, 0, 0, 0},        {68, 0, 0.1f, 0},     {69, 0.49f, 0.43f, 0.24f},
    {74, 0, 0, 0},        {75, 0, 0.9f, 0},     {76, 0, 0.5f, 0},     {77, 1, 1, 0},
    {78, 1, 0, 0},        {91, 0.5f, 0.5f, 0.4f}, {92, 1, 0.3f, 0},   {93, 0.5f, 0.5f, 0.4f},
    {94, 0.8f, 0.8f, 0.7f}, {95, 1, 1, 0.9f},
};

} // namespace

void MACIBM_set_palette()
{
    // Every index in the list must stay below COL_COUNT (98), since it indexes col_rgb directly.
    for (const fixed_colour& c : fixed_colours) {
        col_rgb[c.index][0] = c.r;
        col_rgb[c.index][1] = c.g;
        col_rgb[c.index][2] = c.b;
    }
}

void MACIBM_pulse_colours(float real_time)
{
    // r swings between 0.4 and 1.0; at real_time 0 it is 0.7.
    const float r = 0.7f + 0.3f * std::sin(15.0f * real_time);
    // Rows follow COL_PULSE_WHITE, RED, YELLOW and GREEN in order.
    const float pulse[4][3] = {{r, r, r}, {r, 0.2f * r, 0.2f * r}, {r, r, 0.2f * r}, {0.2f * r, r, 0.2f * r}};
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < 3; k++) col_rgb[COL_PULSE_WHITE + i][k] = pulse[i][k];
}

void MACIBM_fill_gamma()
{
    // An exponent below 1 lifts mid tones: i = 128 gives 145. Adding 0.5 before floor rounds to
    // nearest, and 0 and 255 map to themselves.
    for (int i = 0; i < 256; i++)
        win_gamma[i] = (unsigned char)std::floor(std::pow(i / 255.0, 0.8181818) * 255.0 + 0.5);
}
