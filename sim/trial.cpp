// trial.cpp -- the time trial's course order and the passes through its hoops
#include "sim/trial.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float D2R = 3.14159265358979f / 180.0f;

// Flying past a hoop counts as a miss only near it: crossing its plane far
// off to the side is flying somewhere else, not a missed hoop.
constexpr float MISS_REACH = 20.0f;   // hoop half-sizes

float dist2(const float* a, const float* b)
{
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

// Where the segment from..to crosses the hoop's plane: 0 when it does not,
// else +1 or -1 as its way (see trial_course::way), with the crossing's
// fraction along the segment and its point in the hoop's frame.
int crossing(const obj_struct& o, const float from[3], const float to[3], float* u, float hit[3])
{
    float a[3], b[3];
    TRIAL_to_hoop_frame(o, from, a);
    TRIAL_to_hoop_frame(o, to, b);
    int way;
    if (a[2] > 0.0f && b[2] <= 0.0f) way = 1;
    else if (a[2] < 0.0f && b[2] >= 0.0f) way = -1;
    else return 0;
    *u = a[2] / (a[2] - b[2]);
    for (int k = 0; k < 3; k++) hit[k] = a[k] + *u * (b[k] - a[k]);
    return way;
}

bool inside(const obj_struct& o, const float hit[3])
{
    return std::fabs(hit[0]) <= o.dxyz[0] && std::fabs(hit[1]) <= o.dxyz[1];
}

} // namespace

void TRIAL_to_hoop_frame(const obj_struct& o, const float p[3], float out[3])
{
    // The inverse of the turns the hoop is drawn with: heading about y, then
    // pitch about x, then roll about z.
    const float vx = p[0] - o.xyz[0], vy = p[1] - o.xyz[1], vz = p[2] - o.xyz[2];
    const float cp = std::cos(o.psi * D2R), sp = std::sin(o.psi * D2R);
    const float ct = std::cos(o.the * D2R), st = std::sin(o.the * D2R);
    const float cf = std::cos(o.phi * D2R), sf = std::sin(o.phi * D2R);
    const float x1 = cp * vx + sp * vz, y1 = vy, z1 = -sp * vx + cp * vz;
    const float x2 = x1, y2 = ct * y1 + st * z1, z2 = -st * y1 + ct * z1;
    out[0] = cf * x2 - sf * y2;
    out[1] = sf * x2 + cf * y2;
    out[2] = z2;
}

void TRIAL_course_from_objects(trial_course* c, const obj_struct* objs, int nobj, const float start[3])
{
    c->n = 0;
    for (int g = 0; g < nobj && c->n < TRIAL_MAX_HOOPS; g++)
        if (objs[g].type == OBJ_HOOP) c->hoop[c->n++] = g;
    if (c->n < 2) {
        c->n = 0;
        return;
    }
    if (dist2(objs[c->hoop[c->n - 1]].xyz, start) < dist2(objs[c->hoop[0]].xyz, start)) {
        for (int i = 0, j = c->n - 1; i < j; i++, j--) {
            const int t = c->hoop[i];
            c->hoop[i] = c->hoop[j];
            c->hoop[j] = t;
        }
    }
    // The right way through a hoop is towards the next one; through the last,
    // on from the one before it.
    for (int i = 0; i < c->n; i++) {
        const obj_struct& o = objs[c->hoop[i]];
        float p[3];
        if (i + 1 < c->n) {
            TRIAL_to_hoop_frame(o, objs[c->hoop[i + 1]].xyz, p);
            c->way[i] = p[2] <= 0.0f ? 1 : -1;
        } else {
            TRIAL_to_hoop_frame(o, objs[c->hoop[i - 1]].xyz, p);
            c->way[i] = p[2] >= 0.0f ? 1 : -1;
        }
    }
}

void TRIAL_reset(trial_run* r) { std::memset(r, 0, sizeof *r); }

trial_event TRIAL_step(trial_run* r, const trial_course& c, const obj_struct* objs, const float from[3],
                       const float to[3], float t0, float t1)
{
    if (c.n < 2 || r->finished || r->next < 0 || r->next >= c.n) return TRIAL_NOTHING;
    const int i = r->next;
    const obj_struct& o = objs[c.hoop[i]];
    float u, hit[3];
    const int way = crossing(o, from, to, &u, hit);
    if (way == 0) {
        // Through the hoop after it, the right way, without this one: missed.
        if (!r->started || i + 1 >= c.n) return TRIAL_NOTHING;
        const obj_struct& after = objs[c.hoop[i + 1]];
        const int way2 = crossing(after, from, to, &u, hit);
        if (way2 == 0 || way2 != c.way[i + 1] || !inside(after, hit)) return TRIAL_NOTHING;
        r->missed = 1;
        return TRIAL_MISSED;
    }
    if (!inside(o, hit)) {
        // Past the hoop on the right way but beside it: a miss, while near.
        const float reach = MISS_REACH * (o.dxyz[0] > o.dxyz[1] ? o.dxyz[0] : o.dxyz[1]);
        const bool near = std::fabs(hit[0]) <= reach && std::fabs(hit[1]) <= reach;
        if (way == c.way[i] && near && r->started) {
            r->missed = 1;
            return TRIAL_MISSED;
        }
        return TRIAL_NOTHING;
    }
    if (way != c.way[i]) return TRIAL_WRONG_WAY;
    const float t = t0 + u * (t1 - t0);
    r->missed = 0;
    if (!r->started) {
        r->started = 1;
        r->start_time = t;
        r->split[0] = 0.0f;
        r->next = 1;
        return TRIAL_STARTED;
    }
    r->split[i] = t - r->start_time;
    r->next = i + 1;
    if (r->next >= c.n) {
        r->finished = 1;
        r->final_time = r->split[i];
        return TRIAL_FINISHED;
    }
    return TRIAL_PASSED;
}
