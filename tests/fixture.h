// What many tests start from: a level built headless, a game started headless
// on the simulated clock, and questions about what one square of the
// playfield shows.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/startup.h"
#include "platform/clock.h"
#include "headless/headless.h"
#include "platform/random.h"
#include "platform/window.h"
#include "picture/surface.h"
#include "playfield/pictures.h"
#include "playfield/playfield.h"
#include "state/levels.h"
#include "state/state.h"

// Level n built from a clean state and the given seed, with two players and
// countdowns dropping by one a frame.
inline void buildboard(Integer n, std::uint64_t seed) {
    resetstate();
    setdefaultsettings();
    makeplayfield();
    loadpictures();
    randomize(seed);
    level = n;
    reset();
    players = 2;
    framestep = 1;
}

// A game started the way the game window starts, on SDL's dummy video driver:
// nplayers players on level firstlevel, the random source seeded with seed,
// the simulated clock at clock ms and no batch begun yet.
inline void startgame(Integer nplayers, Integer firstlevel = 0, std::uint64_t seed = 11,
                      Long clock = 100000) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    resetstate();
    setdefaultsettings();
    players = nplayers;
    simulateclock(clock);
    batchstart = 0;
    startup(seed, firstlevel);
}

// How many boxes were painted on the playfield since the last call: 0 when
// nothing was painted at all.
inline int paintings() {
    PixelBox boxes[maxpainted];
    return takepainted(pic, boxes);
}

// Does square (x, y) show picture p from its top-left corner?
inline bool squareshows(Integer x, Integer y, const Picture& p) {
    int px = pixelx(pic, x), py = pixely(pic, y);
    for (int j = 0; j < p.height; ++j)
        for (int i = 0; i < p.width; ++i)
            if (pixelat(pic, px + i, py + j) != Long(p.at(i, j))) return false;
    return true;
}

// Is every pixel of square (x, y) colour c?
inline bool squareisall(Integer x, Integer y, Long c) {
    for (int py = pixely(pic, y); py < pixely(pic, y + 1); ++py)
        for (int px = pixelx(pic, x); px < pixelx(pic, x + 1); ++px)
            if (pixelat(pic, px, py) != c) return false;
    return true;
}

// Where a shown window stands and how large, as "left,top widthxheight", with
// " maximised" when it is; "not shown" for a window that is not.
inline std::string placeof(const Window& w) {
    WindowPlace p;
    if (!windowplace(w, p)) return "not shown";
    return std::to_string(p.left) + "," + std::to_string(p.top) + " " + std::to_string(p.width) +
           "x" + std::to_string(p.height) + (p.maximised ? " maximised" : "");
}
