// A whole engagement, headless: the player against three enemies in a
// target course, for several simulated minutes.
#include "sim_fixture.h"

#include <cstdint>
#include <cstring>

namespace {

// Everything a ship's step writes must stay a number and within its range.
::testing::AssertionResult ship_sane(int s)
{
    const flt_struct& f = flt[s];
    const float* scalar_blocks[][2] = {
        {&f.YK_ptch, &f.FC_zdir + 1},
        {&f.fxyz_spa[0], &f.ring_phi + 1},
    };
    for (const auto& b : scalar_blocks)
        for (const float* p = b[0]; p < b[1]; p++)
            if (!std::isfinite(*p)) return ::testing::AssertionFailure() << "ship " << s << " field " << (p - b[0]);
    if (!all_finite(&f.engn_thrust[0][0], MAX_ENGINES * 3)) return ::testing::AssertionFailure() << "thrust";
    if (!std::isfinite(f.integrity)) return ::testing::AssertionFailure() << "integrity";
    if (!(f.psi >= 0 && f.psi < 360 && f.the >= -180 && f.the < 180 && f.phi >= -180 && f.phi < 180))
        return ::testing::AssertionFailure() << "angles " << f.psi << " " << f.the << " " << f.phi;
    if (!(f.FC_thro >= 0 && f.FC_thro <= 1 && std::fabs(f.FC_roll) <= 1 && std::fabs(f.FC_ptch) <= 1 &&
          std::fabs(f.FC_hdng) <= 1 && std::fabs(f.FC_xdir) <= 1 && std::fabs(f.FC_ydir) <= 1 &&
          std::fabs(f.FC_zdir) <= 1))
        return ::testing::AssertionFailure() << "final commands";
    if (!all_finite(&f.targ_dxyz[0], 3) || !std::isfinite(f.targ_dist) || !std::isfinite(f.targ_fwd_alph_rate) ||
        !std::isfinite(f.targ_fwd_beta_rate) || !std::isfinite(f.best_torp_range))
        return ::testing::AssertionFailure() << "target geometry";
    if (!all_finite(&f.laser_xyz_0[0][0], MAX_WEAPONS * 3) || !all_finite(&f.laser_xyz_1[0][0], MAX_WEAPONS * 3))
        return ::testing::AssertionFailure() << "beams";
    if (f.torp_num < 0 || f.torp_num > MAX_TORPS) return ::testing::AssertionFailure() << "torp count";
    for (int t = 0; t < MAX_TORPS; t++) {
        if (f.torp_mode[t] < 0 || f.torp_mode[t] > 3) return ::testing::AssertionFailure() << "torp mode";
        if (f.torp_mode[t] == TORP_UNUSED) continue;
        if (!all_finite(f.torp_xyz[t], 3) || !all_finite(f.torp_vxyz[t], 3) || !std::isfinite(f.torp_dist[t]) ||
            !(f.torp_phi[t] >= 0 && f.torp_phi[t] < 360))
            return ::testing::AssertionFailure() << "torpedo " << t;
    }
    for (int t = 0; t < MAX_TANKS; t++)
        if (!(veh[s].fuel_mass_now[t] >= 0 && veh[s].fuel_mass_now[t] <= veh[s].fuel_mass_max[t]))
            return ::testing::AssertionFailure() << "tank " << t;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult world_sane()
{
    if (reg.num_objs < 0 || reg.num_objs >= MAX_OBJS) return ::testing::AssertionFailure() << "object count";
    for (int g = 0; g < reg.num_objs; g++) {
        const obj_struct& o = obj[g];
        if (o.type < 0 || o.type > 6 || o.type == 5) return ::testing::AssertionFailure() << "type " << g;
        if (o.type == OBJ_EMPTY) continue;
        if (!all_finite(o.xyz, 3) || !all_finite(o.vxyz, 3) || !std::isfinite(o.radius) || !(o.radius >= 1.0f))
            return ::testing::AssertionFailure() << "object " << g;
        if (o.type == OBJ_ASTEROID &&
            !(o.psi >= 0 && o.psi < 360 && o.the >= 0 && o.the < 360 && o.phi >= 0 && o.phi < 360))
            return ::testing::AssertionFailure() << "object angles " << g;
    }
    for (int b = 0; b < MAX_BLASTS; b++) {
        const blo_struct& x = blo[b];
        if (x.type < 0 || x.type > 5) return ::testing::AssertionFailure() << "blast type " << b;
        if (x.type && (!all_finite(x.xyz, 3) || !all_finite(x.vxyz, 3) || !(x.age >= 0)))
            return ::testing::AssertionFailure() << "blast " << b;
    }
    return ::testing::AssertionSuccess();
}

// The player's ship against three armed enemies in a target course.
void setup_engagement(unsigned seed)
{
    arm_ship(0, 30);
    for (int s = 1; s <= 3; s++) {
        arm_ship(s, 6);
        flt[s].is_enemy = 1;
    }
    set.num_ships = 4;
    set.ship_scatter = 6000;
    sim_srand(seed);
    rand_space_region(REG_TARGET_COURSE);
    init_trajectories();
    mnw.prd_FM = 1.0f / 60.0f;
}

// Frame i's ticks and the player's hands: it turns gently, sweeps its laser
// and fires a torpedo at one of the enemies every ten seconds.
void pilot_frame(int i)
{
    mnw.puff10 = i % 6 == 0;
    mnw.puff20 = i % 3 == 0;
    flt[0].YK_hdng = 0.2f * std::sin(i * 0.002f);
    flt[0].YK_thro = 0.3f;
    flt[0].targ_type = 1;
    flt[0].targ_index = 1 + (i / 600) % 3;
    flt[0].weapon_sel = (i % 600) < 10 ? 1 : 0;
    mnw.fire_key_is_down = (i % 600) < 5 || (i % 600) > 20;
}

void run_frames(int frames)
{
    for (int i = 0; i < frames; i++) {
        pilot_frame(i);
        for (int s = 0; s < set.num_ships; s++)
            if (flt[s].in_play) manage_ship_physics(s);
        manage_space();
        if (flt[0].is_tweaked && flt[0].tweak_time + blast_dur[4] < mnw.totl_time) init_trajectories();
    }
}

// FNV-1a over the bytes of the simulation state: every design and flight
// state, the objects in use, the explosions and the clock. The records have
// no padding, and every byte of them is written from a zeroed start.
uint64_t state_hash()
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; i++) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(veh, sizeof veh);
    mix(flt, sizeof flt);
    mix(&reg.num_objs, sizeof reg.num_objs);
    for (int g = 0; g < reg.num_objs; g++)
        if (obj[g].type != OBJ_EMPTY) mix(&obj[g], sizeof obj[g]);
    mix(blo, sizeof blo);
    mix(&mnw.totl_time, sizeof mnw.totl_time);
    return h;
}

} // namespace

TEST_F(SimWorld, WholeEngagementStaysSaneAndEnemiesAttack)
{
    setup_engagement(20261212);
    float start_dist[4], min_dist[4];
    for (int s = 1; s <= 3; s++) start_dist[s] = min_dist[s] = pythag(flt[s].x, flt[s].y, flt[s].z);

    int enemy_laser_frames = 0, enemy_launches = 0, player_launches = 0, restarts = 0, hits_on_player = 0;
    int objects_destroyed = 0;
    const int frames = 60 * 60 * 4; // four minutes of frames
    for (int i = 0; i < frames; i++) {
        pilot_frame(i);

        int torps_before[4];
        for (int s = 0; s < 4; s++) torps_before[s] = flt[s].torp_num;
        const float player_integrity = flt[0].integrity;
        int alive_objs = 0;
        for (int g = 0; g < reg.num_objs; g++) alive_objs += obj[g].type == OBJ_ASTEROID || obj[g].type == OBJ_TARGET;

        for (int s = 0; s < set.num_ships; s++)
            if (flt[s].in_play) manage_ship_physics(s);
        manage_space();

        int alive_after = 0;
        for (int g = 0; g < reg.num_objs; g++)
            alive_after += obj[g].type == OBJ_ASTEROID || obj[g].type == OBJ_TARGET;
        if (alive_after < alive_objs) objects_destroyed++;
        for (int s = 1; s <= 3; s++) {
            if (!flt[s].in_play) continue;
            enemy_launches += torps_before[s] - flt[s].torp_num;
            enemy_laser_frames += flt[s].laser_is_firing[0] != 0;
            const float d = pythag(flt[s].x - flt[0].x, flt[s].y - flt[0].y, flt[s].z - flt[0].z);
            min_dist[s] = std::min(min_dist[s], d);
        }
        player_launches += torps_before[0] - flt[0].torp_num;
        if (flt[0].integrity < player_integrity) hits_on_player++;

        if (i % 10 == 0) {
            for (int s = 0; s < set.num_ships; s++) ASSERT_TRUE(ship_sane(s)) << "frame " << i;
            ASSERT_TRUE(world_sane()) << "frame " << i;
        }

        // The driver's rule: the player's wreck restarts the engagement.
        if (flt[0].is_tweaked && flt[0].tweak_time + blast_dur[4] < mnw.totl_time) {
            init_trajectories();
            restarts++;
        }
    }

    for (int s = 1; s <= 3; s++) EXPECT_LT(min_dist[s], start_dist[s] * 0.5f) << "enemy " << s;
    EXPECT_GT(enemy_laser_frames, 0);
    EXPECT_GT(enemy_launches, 0);
    EXPECT_GT(player_launches, 0);
    EXPECT_GT(hits_on_player, 0);
    EXPECT_GT(objects_destroyed, 0);
    RecordProperty("restarts", restarts);
    RecordProperty("enemy_laser_frames", enemy_laser_frames);
    RecordProperty("enemy_launches", enemy_launches);
}

TEST_F(SimWorld, SameSeedSameEngagement)
{
    // Nothing outside the records and the seed may steer the simulation.
    setup_engagement(99);
    run_frames(60 * 45);
    std::vector<flt_struct> first(flt, flt + MAX_SHIPS);
    std::vector<obj_struct> first_obj(obj, obj + reg.num_objs);
    std::vector<blo_struct> first_blo(blo, blo + MAX_BLASTS);
    const float t = mnw.totl_time;

    fresh_world();
    setup_engagement(99);
    run_frames(60 * 45);
    EXPECT_EQ(mnw.totl_time, t);
    EXPECT_EQ(std::memcmp(first.data(), flt, sizeof flt), 0);
    ASSERT_EQ((int)first_obj.size(), reg.num_objs);
    for (int g = 0; g < reg.num_objs; g++) {
        const obj_struct &a = first_obj[g], &b = obj[g];
        ASSERT_EQ(a.type, b.type) << g;
        if (a.type == OBJ_EMPTY) continue; // spare slots keep whatever was there
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << g;
    }
    EXPECT_EQ(std::memcmp(first_blo.data(), blo, sizeof blo), 0);

    // The same end state as when this constant was stored: a change that
    // stays deterministic but moves the result shows here. When a change
    // means to move it (a rule of the flight, the weapons or the region
    // recipes), say in its commit why the engagement now ends otherwise, and
    // store the new value this prints.
    constexpr uint64_t STORED_END_STATE = 0x07a6ac0d16e839b1ull;
    EXPECT_EQ(state_hash(), STORED_END_STATE) << std::hex << "end state hash 0x" << state_hash();
}
