// hl_count.h -- floats from files turned into counts and indices without overflow
#pragma once

// A float from a file turned into a count or an index: held to [lo, hi]
// while still a float, so that a huge value or a NaN never reaches the
// conversion (which is undefined past the int range).
inline int flt_to_int_lim(float x, int lo, int hi)
{
    if (!(x >= (float)lo)) return lo;
    if (x >= (float)hi) return hi;
    return (int)x;
}
