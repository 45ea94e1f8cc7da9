// replay_drive.cpp -- the playback's speed and the move of each frame
#include "sim/replay_drive.h"

#include "sim/replay.h"

#include <algorithm>
#include <cmath>

namespace {

// Kept apart from the recorder's own position: at a quarter speed one frame
// may move less than a physics step, and those fractions must add up.
double g_wanted = 0.0;
float g_speed = 1.0f;
bool g_still = false;

} // namespace

float REPLAY_control_speed(int control)
{
    static const float speeds[REPLAY_CONTROLS] = {-8.0f, -1.0f, -0.25f, 0.0f, 0.25f, 1.0f, 8.0f};
    if (control < REPLAY_FAST_REVERSE || control > REPLAY_FAST_FORWARD) return 0.0f;
    return speeds[control - REPLAY_FAST_REVERSE];
}

double REPLAY_next_wanted(double wanted, float speed, double frame, double length)
{
    if (!std::isfinite(frame) || frame < 0.0) frame = 0.0;
    const double top = std::max(length, 0.0);
    return std::clamp(wanted + (double)speed * frame, 0.0, top);
}

void REPLAY_drive_start()
{
    g_wanted = 0.0;
    g_speed = 1.0f;
    g_still = false;
}

void REPLAY_set_speed(float speed)
{
    g_speed = speed;
    // Starting again from a stop at the end or the start would otherwise
    // wait for the wanted time to come back from past the record.
    g_wanted = REPLAY_time();
}

float REPLAY_speed() { return g_speed; }

void REPLAY_drive(double frame)
{
    if (!REPLAY_is_playing()) return;
    const double from = REPLAY_time();
    g_wanted = REPLAY_next_wanted(g_wanted, g_speed, frame, REPLAY_length());
    // The rocks' meshes (obj_mesh) are not part of the record and need no
    // rebuilding after a seek back: a broken rock's pieces are built into
    // new slots past reg.num_objs, which the restored count leaves unseen,
    // and flying forward again builds them anew from the same random stream.
    // Forward, the seek flies step by step from where playback stands (or
    // from a later snapshot, for a long jump); backward, it starts from the
    // snapshot before the wanted time and flies up to it.
    if (g_wanted != from) REPLAY_seek(g_wanted);
    g_still = REPLAY_time() == from;
}

bool REPLAY_standing_still() { return REPLAY_is_playing() && g_still; }
