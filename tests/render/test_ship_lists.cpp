// test_ship_lists.cpp -- ships drawn from compiled lists look exactly like ships sent vertex by vertex
#include <GL/gl.h>

#include <vector>

#include "platform/plat.h"
#include "render/hl_graph.h"
#include "render/hl_palette.h"
#include "render/plot_ship.h"
#include "render/ship_lists.h"
#include "render/world.h"
#include "render_fixture.h"

namespace {

constexpr int W = 160, H = 160;

// One of each kind of piece, so that runs of listed pieces are broken by
// the habitat ring and the pulse drive the way a real design breaks them.
void build_sampler(veh_struct& v)
{
    v.fuel_type[0] = ENGN_LOX_LH2;
    v.fuel_len[0] = 10.0f;
    v.fuel_rad[0] = 2.5f;
    v.fuel_xyz[0][0] = -8.0f;
    v.fuel_xyz[0][2] = 6.0f;
    auto part = [&](int e, int type, float x, float y, float z) {
        v.prt_type[e] = type;
        v.prt_xyz[e][0] = x;
        v.prt_xyz[e][1] = y;
        v.prt_xyz[e][2] = z;
        v.prt_len[e] = 6.0f;
        v.prt_rad[e] = 2.0f;
        v.prt_sep[e] = 1.0f;
        v.prt_lr[e] = 0.6f;
        v.prt_tr[e] = 0.5f;
        v.prt_dxyz[e][0] = 4.0f;
        v.prt_dxyz[e][1] = 1.0f;
        v.prt_dxyz[e][2] = 3.0f;
    };
    part(0, PRT_OCTO_BODY, 0, 0, 0);
    part(1, PRT_CYLINDER, 8, 0, 0);
    v.prt_endcap[1] = 1;
    part(2, PRT_BRIDGE, 0, 5, 4);
    part(3, PRT_HABITAT_RING, 0, 0, -10);
    v.prt_len[3] = 14.0f;
    v.prt_biorad[3] = 3.0f;
    v.prt_spokes[3] = 3;
    v.prt_sep[3] = 0.5f;
    v.prt_rad[3] = 0.2f;
    part(4, PRT_TAPERED_CYLINDER, 0, -5, 4);
    v.prt_clear[4] = 1;
    part(5, PRT_FULL_GIRDER, -14, 4, 0);
    v.prt_tunnel[5] = 1;
    part(6, PRT_BIO_DOME, 12, 6, 0);
    v.prt_rad[6] = 4.0f;
    part(7, PRT_WING, 0, -2, 10);
    v.engn_type[10] = ENGN_LOX_LH2;
    v.engn_thrust[10] = 2e7f;
    v.engn_diruse[10][2] = -1.0f;
    v.engn_xyz[10][2] = 12.0f;
    // Its plate swings 200 m behind the ship: seen from in front it stays
    // behind everything else.
    v.engn_type[11] = ENGN_PULSE;
    v.engn_thrust[11] = 1e6f;
    v.engn_diruse[11][2] = 1.0f;
    v.engn_xyz[11][2] = -20.0f;
}

// Textures of one colour per slot, so that a missed or stale bind shows.
void make_ship_textures()
{
    const int slots[] = {TEX_BODY_SIDE, TEX_BODY_END, TEX_BRIDGE, TEX_GIRDER, TEX_TUNNEL, TEX_BIODOME,
                         TEX_BIOFLOOR,  TEX_FUELTANK, TEX_NOZZLE, TEX_TREE,    TEX_FLAME};
    for (int t : slots) {
        const unsigned char c[4] = {(unsigned char)(t * 53), (unsigned char)(t * 97), (unsigned char)(t * 31), 200};
        unsigned char px[2 * 2 * 4];
        for (int i = 0; i < 4; i++) std::memcpy(px + 4 * i, c, 4);
        glBindTexture(GL_TEXTURE_2D, (GLuint)t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    OGL_bind_reset();
}

class ShipLists : public RenderGL {
protected:
    static void SetUpTestSuite() { open(); }
    static void TearDownTestSuite() { close_gl(); }
    static void open()
    {
        open_gl("ship lists", W);
        if (!have_gl) return;
        MACIBM_set_palette();
        make_ship_textures();
    }
    void SetUp() override
    {
        RenderWorld::SetUp();
        OGL_ship_lists_forget();   // each test compiles its own
        build_sampler(veh[0]);
        flt[0].ring_phi = 20.0f;
        flt[0].ring_hang_ang = 10.0f;
        mnw.totl_time = 1.0f;
    }

    // Colour and depth of ship 0 seen from 100 m, in the scene's fixed state.
    std::vector<unsigned char> shot(void (*draw)(int), bool cull = true)
    {
        glViewport(0, 0, W, H);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.6, 0.6, -0.6, 0.6, 1.0, 2000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        scene_fixed_state();
        if (!cull) glDisable(GL_CULL_FACE);
        const GLfloat dir[4] = {0.3f, 0.5f, 1.0f, 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, dir);
        glTranslatef(0, 0, -100);
        glRotatef(35, 1, 0, 0);
        glRotatef(-30, 0, 1, 0);
        glScalef(1.5f, 1.5f, 1.5f);
        glEnable(GL_NORMALIZE);
        glDepthMask(GL_TRUE);
        glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
        glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
        draw(0);
        glFinish();
        std::vector<unsigned char> px(W * H * 4 + W * H * sizeof(float));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glReadPixels(0, 0, W, H, GL_DEPTH_COMPONENT, GL_FLOAT, px.data() + W * H * 4);
        return px;
    }
    static int changed(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
    {
        int n = 0;
        for (int i = 0; i < W * H; i++) n += std::memcmp(&a[4 * i], &b[4 * i], 4) != 0;
        return n;
    }
};

TEST_F(ShipLists, ListedShipIsTheImmediateShipAndIsOnlyCompiledOnce)
{
    if (!have_gl) GTEST_SKIP() << "no display";
    const auto direct = shot(plot_ship_immediate);
    const int builds = OGL_ship_list_builds(0);
    EXPECT_EQ(changed(shot(plot_ship), direct), 0) << "first draw compiles";
    EXPECT_EQ(changed(shot(plot_ship), direct), 0) << "second draw replays";
    EXPECT_EQ(shot(plot_ship), direct) << "depth as well";
    EXPECT_EQ(OGL_ship_list_builds(0), builds + 1) << "an unchanged design is compiled once";

    // Drawn with face culling off (the winding tests do this) the pieces
    // that save and restore culling must restore the state they find.
    const auto direct_nocull = shot(plot_ship_immediate, false);
    EXPECT_EQ(changed(shot(plot_ship, false), direct_nocull), 0);
    EXPECT_EQ(changed(shot(plot_ship), direct), 0);
}

TEST_F(ShipLists, EditsAndFlightStateShowAtOnce)
{
    if (!have_gl) GTEST_SKIP() << "no display";
    const auto before = shot(plot_ship);
    ASSERT_EQ(changed(before, shot(plot_ship_immediate)), 0);

    // What the editor does: one part's length, one tank moved, a part
    // removed. Each must be drawn as the design now stands.
    const struct {
        const char* what;
        void (*edit)(veh_struct&);
    } edits[] = {
        {"cylinder made longer", [](veh_struct& v) { v.prt_len[1] = 14.0f; }},
        {"tank moved", [](veh_struct& v) { v.fuel_xyz[0][1] = 6.0f; }},
        {"bridge removed", [](veh_struct& v) { v.prt_type[2] = PRT_NONE; }},
        {"nozzle turned", [](veh_struct& v) { v.engn_diruse[10][1] = 1.0f; }},
    };
    auto last = before;
    for (const auto& c : edits) {
        c.edit(veh[0]);
        const auto now = shot(plot_ship);
        EXPECT_NE(changed(now, last), 0) << c.what;
        EXPECT_EQ(changed(now, shot(plot_ship_immediate)), 0) << c.what;
        last = now;
    }

    // A new design loaded over the slot (a ship file load replaces the record).
    std::memset(&veh[0], 0, sizeof veh[0]);
    veh[0].prt_type[0] = PRT_DOME;
    veh[0].prt_rad[0] = 8.0f;
    const auto loaded = shot(plot_ship);
    EXPECT_EQ(changed(loaded, shot(plot_ship_immediate)), 0);
    EXPECT_NE(changed(loaded, last), 0);

    // The ring turning and the pulse plate moving are flight state, not
    // design: they must move although the lists stay. Fuel burnt in flight
    // is in the ship record but not in the picture: no rebuild either.
    build_sampler(veh[0]);
    const auto ring_at_20 = shot(plot_ship);
    const int builds = OGL_ship_list_builds(0);
    flt[0].ring_phi = 50.0f;
    flt[0].engn_thrust[11][2] = 0.8e6f;
    veh[0].fuel_mass_now[0] = 1234.0f;
    const auto turned = shot(plot_ship);
    EXPECT_NE(changed(turned, ring_at_20), 0);
    EXPECT_EQ(changed(turned, shot(plot_ship_immediate)), 0);
    EXPECT_EQ(OGL_ship_list_builds(0), builds);
}

// A list binds its textures itself, whatever the binding cache believed
// while it was compiled, and after a replay the cache believes nothing.
TEST_F(ShipLists, ListsAndTheBindingCacheStayInStep)
{
    if (!have_gl) GTEST_SKIP() << "no display";
    // Without the ring and the pulse drive the whole ship is one list:
    // nothing binds through the cache after it.
    veh[0].prt_type[3] = PRT_NONE;
    veh[0].engn_type[11] = ENGN_NONE;
    const auto direct = shot(plot_ship_immediate);
    OGL_bind(TEX_FUELTANK, 0);   // what the first piece binds
    EXPECT_EQ(changed(shot(plot_ship), direct), 0) << "compiled";
    OGL_bind(TEX_TORPEDO, 0);
    EXPECT_EQ(changed(shot(plot_ship), direct), 0) << "replayed over another texture";
    OGL_bind(TEX_TORPEDO, 0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, TEX_TORPEDO);
}

TEST_F(ShipLists, ShipSurvivesANewContext)
{
    if (!have_gl) GTEST_SKIP() << "no display";
    const auto before = shot(plot_ship);
    // A display-mode change makes the window again: the old lists are gone.
    close_gl();
    open();
    ASSERT_TRUE(have_gl);
    EXPECT_EQ(changed(shot(plot_ship), before), 0);
}

} // namespace
