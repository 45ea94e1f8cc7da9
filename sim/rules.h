// rules.h -- the engagement's difficulty: how the enemy starts, when it may
// shoot, how well it aims and how hard it hits
//
// The player picks a level for the engagements to come (RULES_choose_level,
// from the combat set-up); each engagement takes the level chosen at its
// start into the fight record (fight.level), so a replay flies at its own
// level whatever is chosen since. The hardest level is the game as it always
// was; the easier ones only soften the enemy.
#pragma once

// Zero is the full-strength game, so that a zeroed fight record, and a bench
// or test that never loads the player's choice, fly it as it always was.
// Easiest first is LEVEL_CADET down to LEVEL_ACE.
enum {
    LEVEL_ACE = 0,
    LEVEL_PILOT = 1,
    LEVEL_CADET = 2,
    LEVEL_COUNT = 3,
};

// Where an enemy starts, relative to the player at the origin looking along -z.
enum {
    START_AHEAD = 0,     // in front, in view, nose on the player
    START_FORWARD = 1,   // anywhere in the half of the scatter ahead
    START_ANYWHERE = 2,  // anywhere within the scatter distance
};

struct level_rules {
    const char* name;       // as the player reads it, and as the file keeps it
    int start;              // START_*
    float hold_fire_s;      // the enemy does not shoot this long into the fight
    float aim;              // its turn gains and its firing cone, against the hardest level's
    float damage;           // what its hits take from the player, against the hardest level's
    float torp_chance;      // its torpedo chance per step, against the hardest level's
};

// The rules of a level (out of range: the nearest level).
const level_rules& RULES_of(int level);
// The rules of the engagement being flown (fight.level).
const level_rules& RULES_now();

// The level the next engagement starts at: Ace until RULES_load_choice,
// which the game's start-up calls (a fresh install: Cadet).
int RULES_level_chosen();
void RULES_choose_level(int level);

// The choice kept for the next start, in its own small file beside the
// preferences (core/io_choice.h): a missing or damaged file means Cadet.
void RULES_load_choice(const char* path);
bool RULES_save_choice(const char* path);

// A cadet's enemy starts ahead between these fractions of the scatter
// distance, and within these angles of the nose.
constexpr float AHEAD_NEAR = 0.7f;
constexpr float AHEAD_FAR = 0.9f;
constexpr float AHEAD_YAW_DEG = 8.0f;
constexpr float AHEAD_PITCH_DEG = 5.0f;
