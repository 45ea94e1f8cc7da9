// test_plat_input.cpp -- key events keep the modifiers they were pressed with
#include "platform/plat.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

struct mod_case {
    const char* what;
    Uint16 mod;
    int shift, ctrl, alt;
};

// SDL's own keyboard state stays empty here (nothing is really pressed), just
// as it is once a fast typist's Shift is up again before the frame reads the
// queue: only the modifiers stored in the event can tell.
const mod_case cases[] = {
    {"none", KMOD_NONE, 0, 0, 0},
    {"left shift", KMOD_LSHIFT, 1, 0, 0},
    {"right shift", KMOD_RSHIFT, 1, 0, 0},
    {"control", KMOD_LCTRL, 0, 1, 0},
    {"shift and control", KMOD_LSHIFT | KMOD_RCTRL, 1, 1, 0},
    {"alt", KMOD_LALT, 0, 0, 1},
};

TEST(PlatInput, KeyEventsCarryTheirOwnModifiers)
{
    // One event per start of the event service: SDL keeps some of its own
    // state about keys between events, which a synthetic stream would trip.
    for (const mod_case& c : cases) {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        ASSERT_EQ(SDL_GetModState(), KMOD_NONE);
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.state = SDL_PRESSED;
        ev.key.keysym.scancode = SDL_SCANCODE_2;
        ev.key.keysym.sym = SDLK_2;
        ev.key.keysym.mod = c.mod;
        ASSERT_EQ(SDL_PushEvent(&ev), 1);
        plat_event e;
        ASSERT_TRUE(PLAT_poll_event(&e)) << c.what;
        EXPECT_EQ(e.kind, PE_KEY_DOWN) << c.what;
        EXPECT_EQ(e.vkey, '2') << c.what;
        EXPECT_EQ(e.shift, c.shift) << c.what;
        EXPECT_EQ(e.ctrl, c.ctrl) << c.what;
        EXPECT_EQ(e.alt, c.alt) << c.what;
        SDL_Quit();
    }
}

}  // namespace
