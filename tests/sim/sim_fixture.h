// sim_fixture.h -- a clean world and alert capture for the simulation tests; their ships come from test_ship.h
#pragma once

#include "core/hl_types.h"
#include "core/hl_util.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "region/region_gen.h"
#include "sim/trajectory.h"
#include "tests/fixtures/clean_world.h"
#include "tests/fixtures/test_ship.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// Thrown by the fatal hook so a test can watch a fatal alert happen.
struct fatal_alert {
    std::string l1;
};

struct seen_alert {
    std::string l1, l2, l3, l4;
    int type;
};

inline std::vector<seen_alert>& alerts_seen()
{
    static std::vector<seen_alert> v;
    return v;
}

inline void test_alert_display(int, const char* l1, const char* l2, const char* l3, const char* l4, int type)
{
    alerts_seen().push_back({l1, l2, l3, l4, type});
}

inline void test_alert_fatal(const char* l1, const char*, int) { throw fatal_alert{l1}; }

class SimWorld : public ::testing::Test {
protected:
    void SetUp() override { fresh_world(); }
    // The world every test starts from; a test that plays the same thing
    // twice calls it again between the two.
    void fresh_world()
    {
        hooks.alert_display = test_alert_display;
        hooks.alert_fatal = test_alert_fatal;
        alerts_seen().clear();
        clean_world();
        fill_constants();
        fill_lookup_tables();
        mnw.prd_FM = 0.02f;
        blast_index = 0;
        set.rat_number = set.rat_size = set.rat_detail = 1.0f;
        set.ship_scatter = 1000;
        set.num_ships = 1;
        clear_space_region();
        hooks.joy_get = nullptr;
        hooks.start_reset_done = nullptr;
        sim_srand(12345);
    }
    void TearDown() override
    {
        hooks.alert_display = nullptr;
        hooks.alert_fatal = nullptr;
    }
    // Steps every ship in play once, as the driver does for one frame.
    void frame()
    {
        for (int s = 0; s < set.num_ships; s++)
            if (flt[s].in_play) manage_ship_physics(s);
        manage_space();
    }
};

inline bool all_finite(const float* p, int n)
{
    for (int i = 0; i < n; i++)
        if (!std::isfinite(p[i])) return false;
    return true;
}
