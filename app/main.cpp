// main.cpp -- process entry: the command line, start the game, run frames until quit, shut down
#include "app/space_main.h"
#include "app/hl_event.h"
#include "core/hl_alert.h"
#include "core/hl_mnw.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int EXIT_USAGE = 2;

void usage(std::FILE* to)
{
    std::fprintf(to,
                 "Usage: orbrix [REPLAY.orr]\n"
                 "Design spaceships and fly them in Newtonian space combat.\n"
                 "With a replay file (saved with File > Save replay...), the game starts by playing it;\n"
                 "Escape leaves the replay for your own flight.\n"
                 "  -h, --help     show this help and quit\n"
                 "  --version      show the game's version and quit\n");
}

} // namespace

int main(int argc, char** argv)
{
    // The command line: at most one replay file, as a file manager passes it.
    const char* replay = nullptr;
    bool options_end = false;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        if (!options_end && a[0] == '-' && a[1]) {
            if (!std::strcmp(a, "--")) {
                options_end = true;
                continue;
            }
            if (!std::strcmp(a, "-h") || !std::strcmp(a, "--help")) {
                usage(stdout);
                return 0;
            }
            if (!std::strcmp(a, "--version")) {
                std::printf("orbrix %s\n", GAME_VERSION);
                return 0;
            }
            std::fprintf(stderr, "orbrix: unknown option %s\n", a);
            usage(stderr);
            return EXIT_USAGE;
        }
        if (replay) {
            std::fprintf(stderr, "orbrix: one replay file at a time (%s, then %s)\n", replay, a);
            return EXIT_USAGE;
        }
        replay = a;
    }

    // The layers' ways up come first: even the earliest alert needs its window.
    MACIBM_install_hooks();
    APPLICATION_init();
    if (replay) APPLICATION_open_replay(replay);
    while (!g_done) MACIBM_event_proc();
    MACIBM_finishup(1);
    return 0;
}
