// zoff: the game. "zoff" opens the menu; "zoff --one" and "zoff --two" start
// at once the game ONE PLAYER and TWO PLAYER start from the menu with the
// options panel untouched; "--record FILE" keeps the game in FILE and
// "--replay FILE" shows a kept game again; "zoff --help" and "zoff --version"
// only print.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/record.h"
#include "game/startup.h"
#include "menu/form2.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/window.h"
#include "screens/form2.h"
#include "state/state.h"

// Prints what the program accepts on its command line, and where it finds its files.
static void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: zoff [--one | --two] [--record FILE] | --replay FILE | --help | "
                 "--version\n"
                 "Zoff, an arcade bomb game for one or two players on one keyboard.\n"
                 "  (none)          open the menu\n"
                 "  --one, -1       start a one-player game at once\n"
                 "  --two, -2       start a two-player game at once\n"
                 "  --record FILE   keep the game in FILE as it is played\n"
                 "  --replay FILE   show the game kept in FILE again, then exit\n"
                 "  --help, -h      show this help and exit\n"
                 "  --version       show the version and exit\n"
                 "Sounds, tunes and title frames are read from %s\n",
                 programdir().c_str());
}

int main(int argc, char** argv) {
    resetstate();
    setdefaultsettings();
    players = 0;
    const char* record = nullptr;
    const char* replay = nullptr;
    for (int i = 1; i < argc; ++i) {
        bool file = std::strcmp(argv[i], "--record") == 0 || std::strcmp(argv[i], "--replay") == 0;
        if (file && i + 1 >= argc) {
            std::fprintf(stderr, "zoff: %s needs a file\n", argv[i]);
            usage(stderr);
            return 2;
        }
        if (std::strcmp(argv[i], "--one") == 0 || std::strcmp(argv[i], "-1") == 0) {
            players = 1;
        } else if (std::strcmp(argv[i], "--two") == 0 || std::strcmp(argv[i], "-2") == 0) {
            players = 2;
        } else if (std::strcmp(argv[i], "--record") == 0) {
            record = argv[++i];
        } else if (std::strcmp(argv[i], "--replay") == 0) {
            replay = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            usage(stdout);
            return 0;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("zoff %s\n", ZOFF_VERSION);
            return 0;
        } else {
            std::fprintf(stderr, "zoff: unknown argument \"%s\"\n", argv[i]);
            usage(stderr);
            return 2;
        }
    }
    if (replay && (record || players != 0)) {
        std::fprintf(stderr, "zoff: --replay goes alone\n");
        usage(stderr);
        return 2;
    }
    // A file that cannot be kept or shown is said before anything opens.
    std::string error;
    if (replay && !loadreplay(replay, error)) {
        std::fprintf(stderr, "zoff: %s: %s\n", replay, error.c_str());
        return 2;
    }
    if (record && !openrecord(record, error)) {
        std::fprintf(stderr, "zoff: cannot write %s: %s\n", record, error.c_str());
        return 2;
    }
    // Without a display there is nothing to play on: say so and end now,
    // before anything is loaded.
    startvideo();
    if (replay) {
        form2layout(); // the game window opens where the menu would stand
    } else {
        if (players == 0) Form2_Load();
        panelsettings();
    }
    Form1_Load();
}
