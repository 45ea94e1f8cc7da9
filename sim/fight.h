// fight.h -- what a pilot needs to read a fight: the enemy pick, the laser's
// on-target test, whether attitude control still works, the systems a damaged
// hull loses, and the hits the HUD shows
//
// The weapons record their hits here as they happen; the HUD only reads them.
// Times are the real clock (mnw.REAL_time): a marker lasts as long on screen
// whatever the frame rate or the number of ships stepped.
#pragma once

#include "core/hl_types.h"

// What took a ship's hull down: the cause named beside a failed system.
enum {
    HIT_NONE = 0,
    HIT_LASER = 1,
    HIT_TORPEDO = 2,
};

struct fight_struct {
    // The player's laser last cut this ship at that point (world).
    float laser_hit_time;
    int laser_hit_ship;
    float laser_hit_xyz[3];

    // The player's last torpedo to end: whether its blast caught its target,
    // and how far from the target it ended.
    float torp_end_time;
    int torp_hit;
    float torp_end_dist;
    int torp_ends;   // counts every end, so a reader sees each new one

    // The player's ship was last hurt by this cause, from that point (world:
    // the shooter as it was at the hit), by ship `hurt_by`.
    float hurt_time;
    int hurt_cause;
    int hurt_by;
    float hurt_from_xyz[3];
    int hurts;

    // Why each of the player's systems failed (HIT_*), set as it fails.
    int fail_cause[MAX_SYSTEMS];

    // The enemy key found no enemy at this time.
    float no_enemy_time;

    // Whether a live enemy was in play at the last look (fight_track_enemies).
    int had_enemy;

    // The engagement's difficulty (LEVEL_*, sim/rules.h), fixed at its start.
    int level;
    // Seconds flown in this engagement: one physics step's length per step.
    float flight_time;

    // The player's tally for the end of the fight. Laser shots and hits are
    // counted per beam per 10 Hz tick, so they compare as an accuracy.
    int laser_shots;
    int laser_hits;
    int torps_fired;
    int torps_hit;

    // The last enemy ship fatally hit (-1 none), and when (real clock).
    int kill_ship;
    float kill_time;
    // The engagement had an enemy at its start or since.
    int enemies_met;
    // Every enemy of the engagement is gone and the player is not: set once,
    // at the step the last one leaves play, with the flight time then.
    int won;
    float won_time;
};
extern fight_struct fight;

// Forgets every hit; the start reset calls it.
void fight_reset();

// True for a ship of this engagement that hunts the player and is still whole.
bool is_live_enemy(int s);
// The enemy to target next from ship 0: the nearest live enemy, or, while an
// enemy is already the target, the next farther one (wrapping to the nearest).
// -1 when there is none.
int next_enemy_target();
// Makes next_enemy_target() ship 0's target; false (target unchanged, and
// fight.no_enemy_time stamped) when there is no enemy.
bool target_next_enemy();
// The player's target (flt[0].targ_type, targ_index: 0 a region object, 1 a
// ship) is chosen here; the target keys ask through this.
void FIGHT_set_target(int type, int index);
// At the start of an engagement: the nearest enemy becomes the target if any.
void target_nearest_enemy_at_start();
// Once a frame: when an enemy comes into play where there was none (the
// engagement's start, a ship made an enemy in the combat set-up), it becomes
// the target, unless the player already has an enemy in the sights.
void fight_track_enemies();
// Ship s's target geometry for a target just chosen, at once, so that the
// HUD shows it even while the game is paused; the bearing rates stay as they were.
void target_geometry_now(int s);

// Ship s's current target is a thing that is still there (a filled object
// slot, a ship in play).
bool target_exists(int s);
// A fitted laser of ship s would cut its target right now: the same beam
// from the muzzle along the bore for the laser's range and the same box test
// the beam uses. Only targets a laser can hurt count, and a ship only while
// it is close enough for the beam to do it harm.
bool laser_on_target(int s);

// Some rotation of ship s can no longer be stopped: on an axis and sense
// where the design has thrusters to turn the ship, every one has failed.
bool attitude_control_failed(int s);

// Progressive failure: a hull losing integrity takes systems down one at a
// time. How many of ship s's systems should be down at its integrity.
int failures_wanted(int s);
// Adds at most one failure: `pick` is the system 0..31 the dice chose, which
// may already be down (then nothing new fails). Answers 1 for a new failure.
// Failures are never cleared here; only the start reset clears them.
int fail_system(int s, int pick);
// Ship s starts an engagement with every system working: flt[s].sys_failed
// is written only by the failure rule above and by this.
void fight_clear_failures(int s);
// The flight step's failure roll for ship s, once a step.
void roll_failures(int s);

// Ship s's design name as the HUD says it: its file name without the
// extension, in capitals ("jackal.spa": "JACKAL"); "SHIP n" without one.
void fight_ship_name(int s, char* out, int dim);

// Ship s's hull: integrity against its full value, 0..1.
float hull_fraction(int s);
// At or below this fraction a hull is shown as about to go.
constexpr float HULL_LOW = 0.25f;

// Notes from the weapons as hits happen.
void fight_note_laser_hit(int shooter, int victim, const float* at);
// The ship the player's laser last cut, while it is still in play; -1 when
// none, or when the record names no ship slot at all.
int fight_laser_hit_ship_in_play();
void fight_note_blast_on(int launcher, int victim);
void fight_note_torp_end(int launcher, bool hit, float dist);
void fight_note_torp_fired(int launcher);
// A tick of a beam of ship s; hit: it cut a ship.
void fight_note_laser_tick(int shooter, bool hit);
// A ship was fatally hit.
void fight_note_fatal_hit(int s);
// Once a physics step, after every ship's step: the engagement's clock, and
// whether the fight has just been won.
void fight_step_done(float dt);
