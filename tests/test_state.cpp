// Conversions, the table rule, the start values of the shared state, its
// table of rows and its hash.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "state/convert.h"
#include "state/state.h"
#include "state/statetable.h"

TEST(Conversions, RoundingAndText) {
    struct Case {
        double v;
        double intv;
        int cint;
    };
    const Case cases[] = {{2.5, 2, 2},    {3.5, 3, 4},    {-0.5, -1, 0}, {42.5, 42, 42},
                          {39.5, 39, 40}, {-1.5, -2, -2}, {0.49, 0, 0},  {7, 7, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(Int(c.v), c.intv) << c.v;
        EXPECT_EQ(CInt(c.v), c.cint) << c.v;
        EXPECT_EQ(CLng(c.v), c.cint) << c.v;
    }
    EXPECT_EQ(CLng(100000.5), 100000);
    EXPECT_EQ(Str(3), " 3");
    EXPECT_EQ(Str(-1), "-1");
    EXPECT_EQ(Str(0), " 0");
    EXPECT_EQ(numtext(3), "3");
    EXPECT_EQ(numtext(-1), "-1");
    EXPECT_EQ(numtext(-0.0), "0");
    EXPECT_EQ(numtext(1.5), "1.5");
    EXPECT_EQ(printtext(1), " 1 ");
    EXPECT_EQ(printtext(-1), "-1 ");
}

TEST(Tables, RemoveCopiesTheLastRecordOver) {
    resetstate();
    for (int i = 1; i <= 3; ++i) {
        int slot = addbomb();
        ASSERT_EQ(slot, i);
        bomb[slot].x = Integer(10 * i);
    }
    removebomb(2);
    EXPECT_EQ(bombcount, 2);
    EXPECT_EQ(bomb[1].x, 10);
    EXPECT_EQ(bomb[2].x, 30);
}

// A full table drops the addition and keeps every record it holds.
template <typename Rec, int N>
void fillandoverflow(Rec (&table)[N], Integer& count, int (*add)(), int capacity) {
    for (int i = 1; i <= capacity; ++i) {
        int slot = add();
        ASSERT_EQ(slot, i);
        std::memset(&table[slot], 0, sizeof(Rec));
        reinterpret_cast<unsigned char*>(&table[slot])[0] = static_cast<unsigned char>(i);
    }
    EXPECT_EQ(add(), 0);
    EXPECT_EQ(count, capacity);
    for (int i = 1; i <= capacity; ++i)
        EXPECT_EQ(reinterpret_cast<unsigned char*>(&table[i])[0], static_cast<unsigned char>(i));
}

TEST(Tables, AdditionsToAFullTableAreDropped) {
    resetstate();
    fillandoverflow(enemy, enemycount, addenemy, 100);
    fillandoverflow(bomb, bombcount, addbomb, 100);
    fillandoverflow(popup, popupcount, addpopup, 100);
    fillandoverflow(coin, coincount, addcoin, 100);
    fillandoverflow(powerup, powerupcount, addpowerup, 100);
    fillandoverflow(fire, firecount, addfire, 1000);
}

TEST(State, ResetStateReturnsToProgramStart) {
    guy[2].life = 5;
    square[3][4].kind = 2;
    level = 7;
    gamespeed = 20;
    bombcount = 4;
    resetstate();
    EXPECT_EQ(guy[2].life, 0);
    EXPECT_EQ(square[3][4].kind, 0);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(gamespeed, 0);
    EXPECT_EQ(bombcount, 0);
    // Column 17 and row 13 read as an empty square.
    EXPECT_EQ(square[17][5].kind, 0);
    EXPECT_EQ(square[5][13].bombflag, 0);
    EXPECT_EQ(square[17][13].fireowner, 0);
}

// The number of members of a record, counted by how many values its braces take.
struct anyvalue {
    template <typename T> operator T() const { return T{}; }
};
template <typename Rec, typename... Values> constexpr int members() {
    if constexpr (requires { Rec{Values{}..., anyvalue{}}; })
        return members<Rec, Values..., anyvalue>();
    else
        return int(sizeof...(Values));
}

// A record field left out of the table would not be reset, hashed, dumped or
// set: every field of every record has its row.
TEST(StateTable, EveryRecordFieldHasARow) {
    auto rows = [](const char* name) {
        int n = 0;
        for (const StateVar& v : statevars()) n += std::strcmp(v.name, name) == 0;
        return n;
    };
    EXPECT_EQ(rows("square"), members<squarerec>());
    EXPECT_EQ(rows("guy"), members<guyrec>());
    EXPECT_EQ(rows("enemy"), members<enemyrec>());
    EXPECT_EQ(rows("bomb"), members<bombrec>());
    EXPECT_EQ(rows("fire"), members<firerec>());
    EXPECT_EQ(rows("coin"), members<coinrec>());
    EXPECT_EQ(rows("powerup"), members<poweruprec>());
    EXPECT_EQ(rows("popup"), members<popuprec>());
}

// A state with a value in each kind of row: Integer, Long (negative), Single,
// text, a board square, a player's flag and a live record.
static void fixedstate() {
    resetstate();
    level = 2;
    timebonus = -70000;
    gamespeed = 12.5f;
    guy[1].x = 4.5f;
    guy[2].fuse = 3000;
    square[4][2].kind = blocksquare;
    goleft[1] = -1;
    levelrow[3] = "g b g";
    enemycount = 1;
    enemy[1].dir = dirleft;
}

// The hash takes only fixed-width values, each little-endian (an Integer 2
// bytes, a Long 4, a Single its 4 IEEE bytes, a text its length in 4 bytes and
// then its bytes), so this number is also what a 32-bit build gives: a change
// to it means every record made before no longer replays.
TEST(StateHash, AFixedStateHasAFixedHash) {
    fixedstate();
    EXPECT_EQ(statehash(), 0xae019d82f58472ccull);
}

TEST(StateHash, TakesEveryVariableAndOnlyLiveRecords) {
    fixedstate();
    const std::uint64_t base = statehash();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool changes;
    };
    const Case cases[] = {
        {"a variable", [] { framestep = 1; }, true},
        {"a live record", [] { enemy[1].y = 0.5f; }, true},
        {"a record past the count", [] { enemy[2].y = 0.5f; }, false},
        {"a count", [] { enemycount = 2; }, true},
        {"a player's slot the game leaves alone", [] { guy[7].dead = 1; }, true},
        {"the board outside the used area", [] { square[17][13].fireowner = 1; }, true},
        {"a flag's slot 0", [] { facing[0] = dirup; }, true},
        // The length before each text keeps text moved between rows apart.
        {"text moved to the next row",
         [] {
             levelrow[3] = "g b ";
             levelrow[4] = "g";
         },
         true},
        {"a Single's sign", [] { guy[1].score = -0.0f; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixedstate();
        c.change();
        EXPECT_EQ(statehash() != base, c.changes);
    }
    fixedstate();
    EXPECT_EQ(statehash(), base);
}
