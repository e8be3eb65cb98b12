// The soak: random two-player games checked after every frame, and the checks
// themselves, shown to catch each kind of broken state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "fixture.h"
#include "game/form1.h"
#include "game/startup.h"
#include "platform/clock.h"
#include "state/state.h"
#include "support/soak.h"

namespace {

// Two players on level 0, the clock at 0, no sound.
void startsoak() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    startgame(2, 0, 5, 0);
}

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

// The first grid crossing (both even) that holds a block in level 0.
bool gridblock(int& bx, int& by) {
    for (int x = 2; x <= 16; x += 2)
        for (int y = 2; y <= 12; y += 2)
            if (square[x][y].kind == 3) {
                bx = x, by = y;
                return true;
            }
    return false;
}

} // namespace

TEST(Soak, RandomGamesKeepEveryInvariant) {
    // Long enough per seed for deaths, continues, bomb-grid presses and the
    // end of a level or two.
    const std::uint64_t seeds[] = {1, 2, 3, 4};
    for (std::uint64_t seed : seeds) {
        soakresult r = soak(seed, 50000);
        SCOPED_TRACE(soaksummary(seed, r));
        EXPECT_EQ(r.failframe, -1) << r.failure;
        EXPECT_EQ(r.frames, 50000);
        // The random players really played: bombs went down and players died.
        EXPECT_GT(r.maxbombs, 0);
        EXPECT_GT(r.maxfires, 0);
        EXPECT_GT(r.deaths, 0);
    }
}

TEST(Soak, TheSameSeedPlaysTheSameGame) {
    soakresult a = soak(9, 20000), b = soak(9, 20000);
    EXPECT_EQ(soaksummary(9, a), soaksummary(9, b));
}

TEST(Invariants, AFreshGameKeepsThem) {
    startsoak();
    EXPECT_EQ(checkinvariants(), "");
    for (int f = 0; f < 300; ++f) frame();
    EXPECT_EQ(checkinvariants(), "");
}

TEST(Invariants, EachBrokenStateIsReported) {
    const struct {
        const char* what;
        std::function<void()> breakit;
        const char* report;
    } cases[] = {
        {"too many fires", [] { firecount = maxfires + 1; }, "firecount"},
        {"negative count", [] { popupcount = -1; }, "popupcount"},
        {"too many enemies", [] { enemycount = maxenemies + 1; }, "enemycount"},
        {"player right of the board", [] { guy[2].x = 16.01f; }, "player 2 off the board"},
        {"player above the board", [] { guy[1].y = -0.01f; }, "player 1 off the board"},
        {"enemy below the board",
         [] {
             int i = addenemy();
             enemy[i] = {3, 12.5f, 1, 0};
         },
         "off the board"},
        {"too many hearts", [] { guy[1].life = 10.5f; }, "hearts"},
        {"too few hearts", [] { guy[2].life = -10; }, "hearts"},
        {"flag without a bomb", [] { square[4][0].bombflag = 1; }, "square (4, 0) has bombflag 1"},
        {"bomb without its flag",
         [] {
             int i = addbomb();
             bomb[i] = {1000, 1000, 1, 4, 0, 0, 1};
         },
         "square (4, 0) has bombflag -1"},
        {"spent bomb left in the table",
         [] {
             int i = addbomb();
             bomb[i] = {0, 1000, 1, 4, 0, 1, 1};
             square[4][0].bombflag = 1;
         },
         "gone off"},
        {"bomb off the board",
         [] {
             int i = addbomb();
             bomb[i] = {1000, 1000, 1, 17, 3, 0, 1};
         },
         "bomb 1 off the board"},
        {"block not counted", [] { blocksleft -= 1; }, "blocksleft"},
        {"block broken without counting",
         [] {
             for (int x = 0; x <= 16; ++x)
                 for (int y = 0; y <= 12; ++y)
                     if (square[x][y].kind == 3) {
                         square[x][y].kind = 1;
                         return;
                     }
         },
         "blocksleft"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startsoak();
        ASSERT_EQ(checkinvariants(), "");
        c.breakit();
        std::string e = checkinvariants();
        EXPECT_TRUE(contains(e, c.report)) << "got \"" << e << "\"";
    }
}

TEST(Invariants, ASpriteAHairPastTheEdgeIsNoFault) {
    // Gliding in single precision lands a player on 16.000023 now and then.
    startsoak();
    guy[2].x = 16.000023f;
    guy[1].y = -0.00001f;
    EXPECT_EQ(checkinvariants(), "");
}

TEST(Invariants, AStackedBombGoingOffLeavesItsPartnerUnflaggedForAFrame) {
    // Two bomb-grid bombs on one square, the later slot going off first: its
    // explosion clears the flag after the earlier one's pass has set it, and
    // the earlier one follows in the next frame, set off by the centre's fire.
    startsoak();
    enemycount = 0;
    const Integer x = 8, y = 6;
    ASSERT_EQ(square[x][y].kind, 1);
    bomb[addbomb()] = {500, 500, 0, x, y, 0, 1};
    bomb[addbomb()] = {3, 3, 0, x, y, 0, 1};
    int unflagged = 0;
    for (int f = 0; f < 10 && bombcount > 0; ++f) {
        endcount = 7000;
        bombmap before = bombsonboard();
        frame();
        ASSERT_EQ(checkinvariants(0, &before), "") << "frame " << f;
        if (bombcount == 1 && square[x][y].bombflag == -1) {
            ++unflagged;
            // Without knowing a bomb went off there, it is a missing flag.
            EXPECT_TRUE(contains(checkinvariants(), "square (8, 6) has bombflag -1"));
        }
    }
    EXPECT_EQ(unflagged, 1);
    EXPECT_EQ(bombcount, 0);
}

TEST(Invariants, AGridBombOnABlockLeavesBlocksleftAsItWas) {
    startsoak();
    int bx = 0, by = 0;
    ASSERT_TRUE(gridblock(bx, by));
    int before = blocksleft;
    int i = addbomb();
    bomb[i] = {1, 1, 0, Integer(bx), Integer(by), 0, 1};
    enemycount = 0;
    endcount = 7000;
    frame(); // the pass that marks it and runs its fuse out
    frame(); // it goes off
    ASSERT_EQ(square[bx][by].kind, 1);
    EXPECT_EQ(blocksleft, before);
    EXPECT_TRUE(contains(checkinvariants(0), "blocksleft"));
    EXPECT_EQ(checkinvariants(1), "");
}
