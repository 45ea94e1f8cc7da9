// field_grid.cpp -- uniform hash grid behind asteroid-field placement
//
// A field member is refused while any object already in the region lies
// closer than 1.1 x (both radii) on all three axes. Testing every earlier
// object makes a big field cost the square of its size, so small objects are
// binned in cubes and only the cubes within reach are searched; large objects
// (a planet, a comet, big rocks) are few and are always tested. Every
// candidate is checked with the same comparison as the plain scan, so the
// grid changes the cost, never the answer.
#include "region/field_grid.h"

#include "core/hl_types.h"
#include "region/region_gen.h"
#include "sim/sim_random.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

bool g_field_grid_enabled = true;

namespace {

constexpr float BIG_RADIUS = 250.0f;   // larger objects skip the grid
constexpr float CELL = 512.0f;
constexpr float MAX_FIELD_RADIUS = 200.0f;
// A field member that cannot find room after this many steps takes the last
// spot; only a region packed beyond any recipe or sane file gets there. The
// region as a whole also has a budget, so that a file asking for thousands of
// members with a one-metre walk loads in seconds instead of hours: once it is
// spent, each further member takes the first spot it tries.
constexpr long MAX_STEPS = 200000;
constexpr long REGION_STEPS = 4000000;

struct grid_state {
    std::unordered_map<uint64_t, std::vector<int>> cells;
    std::vector<int> big;
    int synced = 0;   // slots below this are in the grid
    long steps_left = REGION_STEPS;
    long steps_taken = 0;
};
grid_state G;

int64_t cell_of(float v) { return (int64_t)std::floor(v / CELL); }

uint64_t key_of(int64_t cx, int64_t cy, int64_t cz)
{
    // Hash collisions only add candidates; each one is tested exactly.
    const uint64_t m = (1u << 21) - 1;
    return ((uint64_t)cx & m) | (((uint64_t)cy & m) << 21) | (((uint64_t)cz & m) << 42);
}

void grid_add(int g)
{
    const obj_struct& o = obj[g];
    if (o.type == OBJ_EMPTY) return;
    if (!(o.radius <= BIG_RADIUS) || !std::isfinite(o.xyz[0]) || !std::isfinite(o.xyz[1]) ||
        !std::isfinite(o.xyz[2]) || std::fabs(o.xyz[0]) > 1e9f || std::fabs(o.xyz[1]) > 1e9f ||
        std::fabs(o.xyz[2]) > 1e9f) {
        G.big.push_back(g);
        return;
    }
    G.cells[key_of(cell_of(o.xyz[0]), cell_of(o.xyz[1]), cell_of(o.xyz[2]))].push_back(g);
}

bool crowds(int g, int other, float x, float y, float z, float r)
{
    if (other == g) return false;
    const obj_struct& o = obj[other];
    if (o.type == OBJ_EMPTY) return false;
    const float lim = 1.1f * (o.radius + r);
    return std::fabs(x - o.xyz[0]) < lim && std::fabs(y - o.xyz[1]) < lim && std::fabs(z - o.xyz[2]) < lim;
}

bool spot_free_plain(int g, float x, float y, float z, float r)
{
    for (int k = 0; k < reg.num_objs && k < MAX_OBJS; k++)
        if (crowds(g, k, x, y, z, r)) return false;
    return true;
}

bool spot_free_grid(int g, float x, float y, float z, float r)
{
    for (int k : G.big)
        if (crowds(g, k, x, y, z, r)) return false;
    const float reach = 1.1f * (BIG_RADIUS + r) + 1.0f;
    const int64_t x0 = cell_of(x - reach), x1 = cell_of(x + reach);
    const int64_t y0 = cell_of(y - reach), y1 = cell_of(y + reach);
    const int64_t z0 = cell_of(z - reach), z1 = cell_of(z + reach);
    for (int64_t cx = x0; cx <= x1; cx++)
        for (int64_t cy = y0; cy <= y1; cy++)
            for (int64_t cz = z0; cz <= z1; cz++) {
                auto it = G.cells.find(key_of(cx, cy, cz));
                if (it == G.cells.end()) continue;
                for (int k : it->second)
                    if (crowds(g, k, x, y, z, r)) return false;
            }
    return true;
}

// Brings the grid up to every object below slot g (and any later ones that
// exist), except g itself, which is still moving.
void grid_sync(int g)
{
    if (g < G.synced) {
        // Slot reuse at the end of a full table: start over.
        field_grid_reset();
    }
    const int n = reg.num_objs < MAX_OBJS ? reg.num_objs : MAX_OBJS;
    for (int k = G.synced; k < n; k++)
        if (k != g) grid_add(k);
    G.synced = n;
}

} // namespace

void field_grid_reset()
{
    G.cells.clear();
    G.big.clear();
    G.synced = 0;
    G.steps_left = REGION_STEPS;
    G.steps_taken = 0;
}

long field_steps_taken() { return G.steps_taken; }

void field_place(int g, float scan_size)
{
    obj_struct& o = obj[g];
    const float r = o.radius;
    const bool use_grid = g_field_grid_enabled && r <= MAX_FIELD_RADIUS;
    if (use_grid) grid_sync(g);

    const long limit = G.steps_left < MAX_STEPS ? G.steps_left : MAX_STEPS;
    float x = o.xyz[0], y = o.xyz[1], z = o.xyz[2];
    long step = 0;
    for (;; step++) {
        x += flt_rand(-scan_size, scan_size);
        y += flt_rand(-scan_size, scan_size);
        z += flt_rand(-scan_size, scan_size);
        if (flt_rand(0.0f, 1.0f) < 0.5f) {
            const bool ok = use_grid ? spot_free_grid(g, x, y, z, r) : spot_free_plain(g, x, y, z, r);
            if (ok || step >= limit) break;
        }
    }
    G.steps_taken += step + 1;
    G.steps_left = step < G.steps_left ? G.steps_left - step : 0;
    o.xyz[0] = x, o.xyz[1] = y, o.xyz[2] = z;
    if (use_grid) grid_add(g);
}
