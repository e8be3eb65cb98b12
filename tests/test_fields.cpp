// The shared state by name, as the runner's "set" command uses it: every kind
// of name reaches the variable it names, a wrong name, slot or value changes
// nothing and says why, and a value set before a frame is what the game's
// rules then use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "fixture.h"
#include "platform/keyboard.h"
#include "support/fields.h"

TEST(Fields, EveryKindOfNameReachesItsVariable) {
    struct Case {
        const char* name;
        const char* value;
        std::function<bool()> holds;
    };
    const Case cases[] = {
        {"level", "3", [] { return level == 3; }},
        {"gamespeed", "12.5", [] { return gamespeed == 12.5f; }},
        {"levelstart", "-70000", [] { return levelstart == -70000; }},
        {"framecount", "7", [] { return framecount == 7; }},
        {"goleft(2)", "-1", [] { return goleft[2] == -1 && goleft[1] == 0; }},
        {"guy(1).range", "3", [] { return guy[1].range == 3 && guy[2].range == 0; }},
        {"guy(2).x", "4.5", [] { return guy[2].x == 4.5f; }},
        {"guy(1).fuse", "100000", [] { return guy[1].fuse == 100000; }},
        {"guy(10).dead", "1", [] { return guy[10].dead == 1; }},
        {"enemy(1).x", "4.8", [] { return enemy[1].x == 4.8f && enemy[1].y == 0; }},
        {"enemy(1).dir", "4", [] { return enemy[1].dir == dirleft; }},
        {"bomb(3).owner", "2", [] { return bomb[3].owner == 2 && bomb[2].owner == 0; }},
        {"fire(1000).kind", "3", [] { return fire[1000].kind == columnfire; }},
        {"popup(1).y", "2.25", [] { return popup[1].y == 2.25f; }},
        {"square(4,2).kind", "3", [] { return square[4][2].kind == blocksquare; }},
        {"square(17,13).bombflag", "1", [] { return square[17][13].bombflag == 1; }},
        {"square(0,0).fireowner", "-2", [] { return square[0][0].fireowner == -2; }},
        {"levelrow(3)", "g b g", [] { return levelrow[3] == "g b g"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetstate();
        EXPECT_EQ(setfield(c.name, c.value), "");
        EXPECT_TRUE(c.holds());
    }
}

TEST(Fields, AWrongNameSlotOrValueChangesNothingAndSaysWhy) {
    struct Case {
        const char* name;
        const char* value;
        const char* why;
    };
    const Case cases[] = {
        {"nosuch", "1", "no shared variable is called nosuch"},
        {"guy(1).nosuch", "1", "a guy has no field \"nosuch\""},
        {"guy(1)", "1", "a guy has no field \"\""},
        {"guy(11).range", "1", "guy has slots 0 to 10, not 11"},
        {"guy(-1).range", "1", "guy has slots 0 to 10, not -1"},
        {"fire(1001).x", "1", "fire has slots 0 to 1000, not 1001"},
        {"square(18,0).kind", "1", "square's x has slots 0 to 17, not 18"},
        {"square(0,14).kind", "1", "square's y has slots 0 to 13, not 14"},
        {"square(4).kind", "1", "square takes two slots: square(x,y).kind"},
        {"square(4,2).colour", "1", "a square has no field \"colour\""},
        {"goleft(3)", "-1", "goleft has slots 0 to 2, not 3"},
        {"goleft", "-1", "goleft takes one slot: goleft(1)"},
        {"level(1)", "1", "level is a single variable"},
        {"guy(1", "1", "cannot read the name guy(1"},
        {"guy(x).range", "1", "cannot read the name guy(x).range"},
        {"", "1", "cannot read the name "},
        {"level", "3.5", "not a whole number: 3.5"},
        {"level", "", "not a whole number: "},
        {"level", "40000", "40000 does not fit an Integer field"},
        {"guy(1).fuse", "3000000000", "3000000000 does not fit a Long field"},
        {"guy(1).x", "abc", "not a number: abc"},
        {"guy(1).x", "inf", "not a number: inf"},
        {"guy(1).x", "4.5x", "not a number: 4.5x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" = ") + c.value);
        resetstate();
        guy[1].range = 2;
        guy[1].x = 1;
        square[4][2].kind = rocksquare;
        goleft[1] = 0;
        level = 1;
        std::vector<char> before(reinterpret_cast<char*>(guy),
                                 reinterpret_cast<char*>(guy) + sizeof guy);
        EXPECT_EQ(setfield(c.name, c.value), c.why);
        EXPECT_EQ(std::memcmp(before.data(), guy, sizeof guy), 0);
        EXPECT_EQ(guy[1].range, 2);
        EXPECT_EQ(square[4][2].kind, rocksquare);
        EXPECT_EQ(goleft[1], 0);
        EXPECT_EQ(level, 1);
    }
}

// Set after start-up, the values are the game's own: a range set on the
// player goes into the bomb he drops, and a block set on the board stops his
// walk as one laid by the level would.
TEST(Fields, ValuesSetAfterStartUpAreWhatTheRulesUse) {
    startgame(1);
    ASSERT_EQ(guy[1].range, startrange);
    ASSERT_EQ(setfield("guy(1).range", "3"), "");
    injectkeystate(vkcontrol, true);
    frame();
    injectkeystate(vkcontrol, false);
    ASSERT_EQ(bombcount, 1);
    EXPECT_EQ(bomb[1].range, 3);

    // The player walks down from his start: with a block set two squares
    // below him he stops before it; without it he walks on past that square.
    auto walkdown = [](bool block) {
        startgame(1);
        const int x = int(guy[1].x), y = int(guy[1].y);
        EXPECT_EQ(square[x][y + 2].kind, groundsquare);
        if (block) {
            std::string name =
                "square(" + std::to_string(x) + "," + std::to_string(y + 2) + ").kind";
            EXPECT_EQ(setfield(name, "3"), "");
        }
        injectkeystate(vkdown, true);
        for (int f = 0; f < 1000; ++f) frame();
        injectkeystate(vkdown, false);
        return guy[1].y - float(y);
    };
    float blocked = walkdown(true), free = walkdown(false);
    EXPECT_GE(blocked, 1.0f);
    EXPECT_LT(blocked, 1.5f);
    EXPECT_GT(free, 2.0f);
}
