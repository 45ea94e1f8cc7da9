// app_fixture.h -- a clean world for the driver and HUD tests, with alerts captured
#pragma once

#include "core/hl_types.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"
#include "core/ren.h"
#include "app/space_main.h"
#include "tests/fixtures/clean_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct seen_alert {
    std::string l1;
    int type;
    std::string l2, l3, l4;
};
inline std::vector<seen_alert> g_seen_alerts;

inline void record_alert(int, const char* l1, const char* l2, const char* l3, const char* l4, int type)
{
    g_seen_alerts.push_back({l1, type, l2, l3, l4});
}

class World : public ::testing::Test {
protected:
    void SetUp() override
    {
        clean_world();
        set.num_ships = 2;
        APPLICATION_editor_defaults();   // the editor as a fresh game has it
        ren.view_menu_TYPE = -1;
        ren.view_menu_ACTION = -1;
        ren.view_type_act = 900;
        ren.zoom_act = 1.0f;
        mnw.x1_pix = 0.0f;
        mnw.x2_pix = 1024.0f;
        mnw.y2_pix = 768.0f;
        mnw.x_res_now = 1024;
        mnw.y_res_now = 768;
        mnw.xy_scale = 1.0f;
        con.g = 9.79828f;
        g_done = 0;
        g_seen_alerts.clear();
        hooks.alert_display = record_alert;
        // A restart hands the view back to the cockpit, as start-up wires it.
        hooks.start_reset_done = APPLICATION_start_reset;
    }
};
