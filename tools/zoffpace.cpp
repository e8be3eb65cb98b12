// zoffpace: plays the game window on the real clock, in a real window when
// there is a display, and counts the frames the loop reaches against its
// pace on the whole-millisecond tick count, gamespeed x 1000 / ceil(80 /
// gamespeed) frames a second (the design's 12.5 x gamespeed^2 when 80 /
// gamespeed is whole), the presents that put the window on the screen
// meanwhile, the processor time the whole process used and its peak memory.
// Nobody presses a key unless --walk is given (player 1 then walks to and
// fro); the enemies walk and the level-time runs as in a game left alone.
//
//   zoffpace [--seconds N] [--players 1|2] [--walk] gamespeed
//
// Prints one line: speed, frames, seconds, frames a second, the pace, the
// share of it reached, the presents a second with their mean cost (composing
// what changed and putting it on the screen), the processor time as a share
// of one core (user + system, all threads) and the peak resident memory.
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/startup.h"
#include "headless/headless.h"
#include "platform/window.h"
#include "state/state.h"

namespace {

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: zoffpace [--seconds N] [--players 1|2] [--walk] gamespeed\n");
    std::exit(2);
}

double number(const char* text) {
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (!*text || *end || !(v > 0)) usage();
    return v;
}

// Processor time of the whole process so far, in seconds.
double cputime() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 10, speed = 0;
    Integer who = 1;
    bool walk = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--walk") == 0)
            walk = true;
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = number(argv[++i]);
        else if (std::strcmp(argv[i], "--players") == 0 && i + 1 < argc)
            who = Integer(number(argv[++i]));
        else if (speed == 0)
            speed = number(argv[i]);
        else
            usage();
    }
    if (speed == 0 || (who != 1 && who != 2)) usage();

    resetstate();
    setdefaultsettings();
    players = who;
    gamespeed = Single(speed);
    startup(1);

    using clock = std::chrono::steady_clock;
    PresentStats before = presentstats();
    double cpubefore = cputime();
    auto start = clock::now();
    auto end = start + std::chrono::duration<double>(seconds);
    long frames = 0;
    framecount = 0;
    while (clock::now() < end) {
        if (walk && frames % 4000 == 0) {
            // Right along the top row for 4000 frames, then back.
            bool right = frames % 8000 == 0;
            injectkeystate(39, right);
            injectkeystate(37, !right);
        }
        frame();
        ++frames;
    }
    double took = std::chrono::duration<double>(clock::now() - start).count();
    double cpu = cputime() - cpubefore;
    PresentStats after = presentstats();
    long presents = after.presents - before.presents;
    double pace = speed * 1000 / std::ceil(80 / speed);
    double fps = frames / took;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("speed %g: %ld frames in %.3f s = %.1f a second, pace %.1f (%.2f %%); "
                "%.1f presents a second, %.0f us each; "
                "cpu %.1f %% of a core; peak memory %.1f MB\n",
                speed, frames, took, fps, pace, 100 * fps / pace, presents / took,
                presents ? (after.microseconds - before.microseconds) / presents : 0.0,
                100 * cpu / took, u.ru_maxrss / 1024.0);
    return 0;
}
