// The shipped designs load cleanly and fly well: with stability augmentation
// on, a spin and a drift die out within a few seconds.
#include "files_fixture.h"

#include "region/ship_files.h"
#include "sim/trajectory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const char* const designs[] = {"hornet.spa", "agamemnon.spa", "default.spa", "ringship.spa", "orion.spa",
                               "courier.spa", "jackal.spa", "mantis.spa"};

void load_shipped(int s, const char* name)
{
    C_to_C_n(source_dir().c_str(), app_path, 480);
    app_C(app_path, "/");
    IO_init_paths();
    C_plus_C(spa_dir, name, set.spa_path[s]);
    C_to_C_n(name, set.spa_file[s], 500);
    ASSERT_EQ(load_save_ship(FILE_OPEN, s), 1);
    // The fallback would hide a missing design: make sure we got this one.
    ASSERT_NE(std::strstr(set.spa_path[s], name), nullptr) << name;
}

void start_ship(int s)
{
    std::memset(&flt[s], 0, sizeof(flt[s]));
    veh[s].payload_mass_now = veh[s].payload_mass_max;
    for (int t = 0; t < MAX_TANKS; t++) veh[s].fuel_mass_now[t] = veh[s].fuel_mass_max[t];
    init_quaternion(0, 0, 0, flt[s].q);
    flt[s].stab_aug_on = 1;
    flt[s].in_play = 1;
    flt[s].integrity = veh[s].size_tot;
    veh[s].integrity = veh[s].size_tot;
}

float wrap_deg(float a) { return a > 180.0f ? a - 360.0f : a; }

struct settle_result {
    float rate_time = -1, drift_time = -1;
};

// Steps ship 0 until both its rotation and its drift have stayed small for
// a second; answers when each first settled for good.
settle_result fly(float P, float Q, float R, float vx, float vy, float vz)
{
    start_ship(0);
    flt[0].Prad = P;
    flt[0].Qrad = Q;
    flt[0].Rrad = R;
    flt[0].vx = vx;
    flt[0].vy = vy;
    flt[0].vz = vz;
    settle_result r;
    const float dt = mnw.prd_FM;
    float t = 0;
    for (int i = 0; i < (int)(12.0f / dt); i++, t += dt) {
        manage_ship_physics(0);
        const float rate = std::sqrt(flt[0].Prad * flt[0].Prad + flt[0].Qrad * flt[0].Qrad +
                                     flt[0].Rrad * flt[0].Rrad) * 57.29578f;
        const float speed = std::sqrt(flt[0].vx * flt[0].vx + flt[0].vy * flt[0].vy + flt[0].vz * flt[0].vz);
        if (rate < 0.5f) {
            if (r.rate_time < 0) r.rate_time = t;
        } else r.rate_time = -1;
        if (speed < 0.2f) {
            if (r.drift_time < 0) r.drift_time = t;
        } else r.drift_time = -1;
    }
    return r;
}

class DesignsFly : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        hooks.alert_display = alert_log::display;
        hooks.alert_fatal = alert_log::fatal;
        mnw.top_win = 0;
        con.pi = 3.1415927f;
        con.radtodeg = 57.29578f;
        con.degtorad = 1.0f / 57.29578f;
        con.g = 3.986012e14f / (6378145.0f * 6378145.0f);
        con.c = 2.99792e8f;
        mnw.prd_FM = 0.02f;
        mnw.fire_key_is_down = 0;
        reg.planet_here = 0;
        reg.num_objs = 0;
        set.num_ships = 1;
        flt[0].is_enemy = 0;
    }
};

TEST_P(DesignsFly, LoadsWithSaneSpecifications)
{
    load_shipped(0, GetParam());
    const veh_struct& v = veh[0];
    EXPECT_GT(v.size_tot, 1.0f);
    EXPECT_GT(v.empty_mass_max, 100.0f);
    EXPECT_GT(v.Jxx_unitmass, 0.0f);
    EXPECT_GT(v.Jyy_unitmass, 0.0f);
    EXPECT_GT(v.Jzz_unitmass, 0.0f);
    int mains = 0, reverse = 0;
    for (int e = 0; e < MAX_ENGINES; e++) {
        if (!v.engn_type[e]) continue;
        mains += v.engn_dir[e] == 14;
        reverse += v.engn_dir[e] == 15;
    }
    EXPECT_GT(mains, 0);
    EXPECT_GT(reverse, 0);
    float fuel = 0;
    for (int t = 0; t < MAX_TANKS; t++)
        if (v.fuel_type[t]) fuel += v.fuel_mass_max[t];
    EXPECT_GT(fuel, 0.0f);
    std::printf("%-14s size %.1f m, mass %.0f kg, J %.1f %.1f %.1f\n", GetParam(), v.size_tot, v.total_mass_max,
                v.Jxx_unitmass, v.Jyy_unitmass, v.Jzz_unitmass);
}

// Each axis alone, then everything at once: every rotation and translation
// must be worked by some thruster, or the augmentation cannot stop it.
TEST_P(DesignsFly, AugmentationStopsSpinAndDrift)
{
    load_shipped(0, GetParam());
    struct kick {
        const char* what;
        float P, Q, R, vx, vy, vz;
    };
    const kick kicks[] = {
        {"roll", 0.5f, 0, 0, 0, 0, 0},       {"pitch", 0, 0.5f, 0, 0, 0, 0},
        {"yaw", 0, 0, 0.5f, 0, 0, 0},        {"drift x", 0, 0, 0, 5, 0, 0},
        {"drift y", 0, 0, 0, 0, -5, 0},      {"drift z", 0, 0, 0, 0, 0, 5},
        {"drift -z", 0, 0, 0, 0, 0, -5},     {"tumble", -0.4f, 0.3f, -0.3f, -3, 4, 3},
    };
    for (const kick& k : kicks) {
        const settle_result r = fly(k.P, k.Q, k.R, k.vx, k.vy, k.vz);
        EXPECT_GE(r.rate_time, 0.0f) << GetParam() << " " << k.what << ": rotation never stopped";
        EXPECT_LE(r.rate_time, 6.0f) << GetParam() << " " << k.what;
        EXPECT_GE(r.drift_time, 0.0f) << GetParam() << " " << k.what << ": drift never stopped";
        EXPECT_LE(r.drift_time, 6.0f) << GetParam() << " " << k.what;
        std::printf("%-14s %-8s rotation %.2f s, drift %.2f s\n", GetParam(), k.what, r.rate_time, r.drift_time);
    }
}

// Full throttle pushes the ship straight ahead without turning it away; in
// reverse the braking engines bring it back.
TEST_P(DesignsFly, MainEnginesPushStraightAndReverseBrakes)
{
    load_shipped(0, GetParam());
    start_ship(0);
    flt[0].YK_thro = 1.0f;
    for (int i = 0; i < 150; i++) manage_ship_physics(0);   // three seconds
    const float vz_full = flt[0].vz;
    EXPECT_LT(vz_full, -5.0f) << "forwards is -z";
    EXPECT_LT(std::fabs(flt[0].vx) + std::fabs(flt[0].vy), 0.1f * std::fabs(vz_full));
    EXPECT_LT(std::fabs(wrap_deg(flt[0].psi)), 5.0f);
    EXPECT_LT(std::fabs(flt[0].the), 5.0f);
    EXPECT_LT(std::fabs(flt[0].phi), 5.0f);
    flt[0].in_reverse = 1;
    for (int i = 0; i < 100; i++) manage_ship_physics(0);
    EXPECT_GT(flt[0].vz, vz_full + 2.0f) << "the reverse engines slow the ship";
    std::printf("%-14s 3 s full throttle: %.1f m/s\n", GetParam(), -vz_full);
}

// From top speed the reverse engines at full throttle must stop the hornet in
// the time its reverse thrust and mass allow, whatever speed the hold aims at
// (the hold had closed the reverse engines whenever the ship flew faster than
// the throttle's forward speed).
TEST(ReverseBraking, HornetStopsFromTopSpeedInTheTimeItsThrustPredicts)
{
    mnw.top_win = 0;
    mnw.prd_FM = 0.02f;
    mnw.fire_key_is_down = 0;
    con.g = 3.986012e14f / (6378145.0f * 6378145.0f);
    con.c = 2.99792e8f;
    reg.planet_here = 0;
    reg.num_objs = 0;
    set.num_ships = 1;
    load_shipped(0, "hornet.spa");
    start_ship(0);
    manage_ship_physics(0);   // masses and derived state for the start
    float reverse_thrust = 0;
    for (int e = 0; e < MAX_ENGINES; e++)
        if (veh[0].engn_type[e] && veh[0].engn_dir[e] == 15) reverse_thrust += veh[0].engn_thrust[e];
    ASSERT_GT(reverse_thrust, 0.0f);
    flt[0].vx = flt[0].vy = 0;
    flt[0].vz = -1000.0f;
    flt[0].in_reverse = 1;
    flt[0].YK_thro = 1.0f;
    const float m0 = veh[0].total_mass_now;
    const float dt = mnw.prd_FM;
    float t = 0;
    float most_thro = 0;
    while (flt[0].vz < 0.0f && t < 3.0f * m0 * 1000.0f / reverse_thrust) {
        manage_ship_physics(0);
        most_thro = std::max(most_thro, flt[0].FC_thro);
        t += dt;
    }
    const float m1 = veh[0].total_mass_now;
    // Fuel burnt on the way makes the ship lighter: the stop lies between
    // what the end mass and the start mass predict.
    const float t_light = m1 * 1000.0f / reverse_thrust, t_heavy = m0 * 1000.0f / reverse_thrust;
    EXPECT_GE(flt[0].vz, 0.0f) << "still moving after " << t << " s";
    EXPECT_GE(t, t_light - 2 * dt);
    EXPECT_LE(t, t_heavy + 2 * dt);
    EXPECT_FLOAT_EQ(most_thro, 1.0f);
    EXPECT_LT(std::fabs(flt[0].vx) + std::fabs(flt[0].vy), 1.0f);
    std::printf("hornet: 1000 m/s to rest in %.2f s (thrust %.0f N, mass %.0f..%.0f kg: %.2f..%.2f s)\n", t,
                reverse_thrust, m0, m1, t_light, t_heavy);
}

INSTANTIATE_TEST_SUITE_P(Shipped, DesignsFly, ::testing::ValuesIn(designs),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             std::string n = i.param;
                             return n.substr(0, n.find('.'));
                         });

} // namespace

namespace {

struct turn_result {
    float rate_dps;    // yaw rate with the key held
    float coast_deg;   // further turn after the key is let go
};

// Holds a yaw key on the hornet as the keypad does (ramping to `full` over
// half a second per unit of deflection) for a second, lets go, and measures.
turn_result hold_yaw_key(float full)
{
    start_ship(0);
    const float dt = mnw.prd_FM;
    float t = 0.0f;
    for (; t < 1.0f; t += dt) {
        flt[0].YK_hdng = std::fmin(t / 0.5f, full);
        manage_ship_physics(0);
    }
    turn_result r;
    r.rate_dps = std::fabs(flt[0].Rrad) * 57.29578f;
    flt[0].YK_hdng = 0.0f;
    const float psi0 = flt[0].psi;
    float turned = 0.0f, last = psi0;
    for (int i = 0; i < (int)(4.0f / dt); i++) {
        manage_ship_physics(0);
        float d = flt[0].psi - last;
        if (d > 180.0f) d -= 360.0f;
        if (d < -180.0f) d += 360.0f;
        turned += d;
        last = flt[0].psi;
    }
    r.coast_deg = std::fabs(turned);
    return r;
}

}  // namespace

// Fine aiming (Shift with the keypad) holds the key's deflection to a quarter:
// the hornet then turns at about a quarter of the rate and stops within a
// few degrees, where a full key coasts on for many.
class FineAim : public DesignsFly {};

TEST_F(FineAim, HornetTurnsAtAQuarterRateAndStopsWithinAFewDegrees)
{
    load_shipped(0, "hornet.spa");
    const turn_result coarse = hold_yaw_key(1.0f);
    const turn_result fine = hold_yaw_key(0.25f);
    std::printf("hornet yaw: full key %.1f deg/s, coasts %.1f deg; fine %.1f deg/s, coasts %.1f deg\n",
                coarse.rate_dps, coarse.coast_deg, fine.rate_dps, fine.coast_deg);
    EXPECT_NEAR(fine.rate_dps / coarse.rate_dps, 0.25f, 0.06f);
    EXPECT_LT(fine.coast_deg, 5.0f);
    EXPECT_LT(fine.coast_deg, coarse.coast_deg * 0.3f);
}
