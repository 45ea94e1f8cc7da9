// hl_util.h -- small numeric helpers used by every subsystem
#pragma once

#include <cmath>
#include <memory>

// Back to the value a fresh record has, built in place: the framework
// record is tens of megabytes, far more than a temporary may take on the
// stack (a sanitizer build overflows it).
template <class T> void reset_record(T& r)
{
    std::destroy_at(&r);
    std::construct_at(&r);
}

// Degrees per radian and radians per degree, for every angle conversion in the game.
constexpr float R2D = 57.29577951f;
constexpr float D2R = 0.01745329252f;

inline float fltlim(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
inline int intlim(int x, int lo, int hi) { return x < lo ? lo : (x > hi ? hi : x); }

// Wrap into [lo, hi) by adding or subtracting the period; angles that have
// run far away come back in one call.
inline float fltwrap(float x, float lo, float hi)
{
    const float per = hi - lo;
    if (!(per > 0.0f) || !std::isfinite(x)) return x;
    if (x < lo || x >= hi) {
        x = lo + std::fmod(x - lo, per);
        if (x < lo) x += per;
        if (x >= hi) x -= per;
    }
    return x;
}

inline int intwrap(int x, int lo, int hi)
{
    const int per = hi - lo;
    if (per <= 0) return x;
    int r = (x - lo) % per;
    if (r < 0) r += per;
    return lo + r;
}

inline bool fltrange(float x, float lo, float hi) { return x >= lo && x <= hi; }
inline bool intrange(int x, int lo, int hi) { return x >= lo && x <= hi; }
inline bool flt_box(float x, float y, float x1, float y1, float x2, float y2)
{
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

inline float closer_assymp(float a, float b, float k) { return a * (1.0f - k) + b * k; }

// Linear map of x from [x1, x2] onto [y1, y2]; held inside the output range
// unless extrap is set. A degenerate input range answers x2 + 0.001.
inline float interp(float x1, float y1, float x2, float y2, float x, int extrap)
{
    if (x1 == x2) return x2 + 0.001f;
    float y = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
    if (!extrap) {
        const float lo = y1 < y2 ? y1 : y2;
        const float hi = y1 < y2 ? y2 : y1;
        y = fltlim(y, lo, hi);
    }
    return y;
}

inline float pythag(float x, float y) { return std::sqrt(x * x + y * y); }
inline float pythag(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

// n = a x b scaled to length 1; a zero (or overflowing) cross product gives
// (0, 1, 0), so a degenerate face still gets a usable normal.
inline void find_normal_vects(const float* a, const float* b, float* n)
{
    n[0] = a[1] * b[2] - a[2] * b[1];
    n[1] = a[2] * b[0] - a[0] * b[2];
    n[2] = a[0] * b[1] - a[1] * b[0];
    const float len = pythag(n[0], n[1], n[2]);
    if (len > 0.0f && std::isfinite(len)) {
        n[0] /= len;
        n[1] /= len;
        n[2] /= len;
    } else {
        n[0] = 0.0f;
        n[1] = 1.0f;
        n[2] = 0.0f;
    }
}

// Nearest integer, halves away from zero.
inline int intround(float x) { return x >= 0.0f ? (int)(x + 0.5f) : -(int)(-x + 0.5f); }

inline float sign(float x) { return x < 0.0f ? -1.0f : 1.0f; }
// A dead band keeps round-off noise from flipping a thruster on.
inline float signzero(float x) { return x > 0.00001f ? 1.0f : (x < -0.00001f ? -1.0f : 0.0f); }

// Process clock in seconds (monotonic, since the first call).
double time_sec();

// Whole-degree sine and cosine tables, 0..360 inclusive; filled at start-up.
extern float lookup_sin[361];
extern float lookup_cos[361];

// Start-up fills of the constants record and the degree tables; headless
// tools and tests call them too, so everything runs on the game's values.
void fill_constants();
void fill_lookup_tables();
