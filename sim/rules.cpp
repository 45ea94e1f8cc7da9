// rules.cpp -- the difficulty levels and the one the next engagement starts at
#include "sim/rules.h"

#include "core/hl_util.h"
#include "core/io_choice.h"
#include "sim/fight.h"


namespace {

// Ace is the enemy at full strength. A cadet's enemy comes from ahead where
// the player sees it, lets the player shoot first and forgives a first mistake.
const level_rules levels[LEVEL_COUNT] = {
    {"Ace", START_ANYWHERE, 0.0f, 1.0f, 1.0f, 1.0f},
    {"Pilot", START_FORWARD, 3.0f, 0.9f, 0.85f, 0.8f},
    {"Cadet", START_AHEAD, 8.0f, 0.5f, 0.3f, 0.3f},
};

int g_chosen = LEVEL_ACE;

} // namespace

const level_rules& RULES_of(int level) { return levels[intlim(level, 0, LEVEL_COUNT - 1)]; }

const level_rules& RULES_now() { return RULES_of(fight.level); }

int RULES_level_chosen() { return g_chosen; }

void RULES_choose_level(int level) { g_chosen = intlim(level, 0, LEVEL_COUNT - 1); }

constexpr const char* LEVEL_KEY = "difficulty";

void RULES_load_choice(const char* path)
{
    const char* names[LEVEL_COUNT];
    for (int l = 0; l < LEVEL_COUNT; l++) names[l] = levels[l].name;
    g_chosen = PRF_read_choice(path, LEVEL_KEY, names, LEVEL_COUNT, LEVEL_CADET);
}

bool RULES_save_choice(const char* path) { return PRF_write_choice(path, LEVEL_KEY, levels[g_chosen].name); }
