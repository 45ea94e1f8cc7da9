// trial.h -- a time trial over a region's hoops: the flying order, which hoop is next, a pass the right way, splits
//
// A course is the region's hoops in the order they are flown; a run starts
// as the ship flies through the first and ends at the last. Passes are found
// on the straight segment a ship moved along in one step, and timed where
// that segment meets the hoop, so the splits do not depend on the frame rate.
// Pure: the caller hands in the region's objects, the ship's two positions
// and the two times; nothing here reads a global.
#pragma once

#include "core/hl_types.h"

constexpr int TRIAL_MAX_HOOPS = 1000;

// What one step of the ship did to the run.
enum trial_event {
    TRIAL_NOTHING = 0,
    TRIAL_STARTED,     // through the first hoop: the clock runs
    TRIAL_PASSED,      // through the next hoop, the right way
    TRIAL_FINISHED,    // through the last hoop: the run is over
    TRIAL_WRONG_WAY,   // through the next hoop from its far side: it does not count
    TRIAL_MISSED,      // past the next hoop without going through it: go back
};

struct trial_course {
    int n;                       // hoops in the course
    int hoop[TRIAL_MAX_HOOPS];   // their object indices, in flying order
    // The side a ship comes from to pass each hoop the right way: +1 when it
    // crosses the hoop's plane from its +z side to its -z side, -1 the other way.
    signed char way[TRIAL_MAX_HOOPS];
};

struct trial_run {
    int next;          // course position of the hoop to fly through next
    int started;       // the clock runs
    int finished;
    int missed;        // 1 while the next hoop was flown past: the HUD points back to it
    float start_time;  // game time at the first hoop
    float final_time;  // seconds from the first hoop to the last, once finished
    float split[TRIAL_MAX_HOOPS];   // seconds from the first hoop to each hoop passed
};

// The course of the objects obj[0..nobj-1]: every hoop, in the table's order,
// or the reverse when its last hoop lies nearer the start point (a course
// built from its far end, as the comet chase is). Courses of fewer than two
// hoops are empty (n = 0).
void TRIAL_course_from_objects(trial_course* c, const obj_struct* objs, int nobj, const float start[3]);

void TRIAL_reset(trial_run* r);

// One step of the ship from `from` (at time t0) to `to` (at t1).
trial_event TRIAL_step(trial_run* r, const trial_course& c, const obj_struct* objs, const float from[3],
                       const float to[3], float t0, float t1);

// A world point in a hoop's own frame (x, y across it, z along its axis).
void TRIAL_to_hoop_frame(const obj_struct& o, const float p[3], float out[3]);
