// Bombs: the drop and its square, the bomb pass with its fuses and repaints,
// the removal of spent bombs, the fuse picture and digit, the supply limits.
#include <gtest/gtest.h>

#include "fixture.h"

#include <set>
#include <string>

#include "audio/sound.h"
#include "game/bombs.h"
#include "game/fire.h"
#include "game/form1.h"
#include "headless/headless.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/random.h"
#include "playfield/pictures.h"
#include "playfield/playfield.h"
#include "state/convert.h"
#include "state/levels.h"
#include "state/state.h"

namespace {

// Level 0 with two players at their start values, then the whole board
// turned into ground so every test places its own blocks and rocks.
void openboard() {
    // Level 0 built with 5 as the second argument, the same call the other board helpers make.
    buildboard(0, 5);
    simulateclock(100000);
    for (int n = 1; n <= 2; ++n) {
        guy[n].life = 10;
        guy[n].lives = 3;
        guy[n].continues = 3;
        // These are the supplies the tests count from: a fuse of 3000 is the one
        // AFuseOf3000GoesOffInPass3001 times, and 5 bombs with a matching label let each test see
        // a drop take one ("4") and an explosion give it back ("5").
        guy[n].fuse = 3000;
        guy[n].range = 1;
        guy[n].bombs = 5;
        bombnumberlbl[n].caption = "5";
    }
    for (Integer x = 0; x <= 16; ++x)
        for (Integer y = 0; y <= 12; ++y) {
            // Kind 1 is ground. Repainting each square makes the picture plain ground, so
            // expectsquare and the repaint test compare against known pixels.
            square[x][y].kind = 1;
            drawsquare(x, y);
        }
    blocksleft = 0;
    // Sound assertions then see only the sounds made after setup.
    soundlog().clear();
}

// One frame of the game's bomb work, in the frame loop's order; the input
// flags are cleared afterwards, as the next frame would clear them.
void bombframe() {
    // Players drop in order 1 to players, so on a shared square player 1's bomb marks it first and
    // player 2's drop is refused.
    for (Integer n = 1; n <= players; ++n) bombdrop(n);
    bombpass();
    shakestep();
    firepass();
    // Without this clearing, a drop flag left at -1 would lay another bomb in the next bombframe
    // call.
    for (int n = 1; n <= 2; ++n) goleft[n] = goright[n] = goup[n] = godown[n] = dropbomb[n] = 0;
}

// Adds a bomb record the way the bomb-grid key does: no square is looked at.
int placebomb(Integer x, Integer y, Integer fuse, Integer range, Integer owner) {
    // Neither the owner's supply nor the square's bomb flag changes here; the tests show a bomb
    // pass later marks the square, and an explosion still returns one bomb to the owner.
    int i = addbomb();
    // The fuse and its total both start at the given fuse, as a drop sets them. Passes since the
    // drop then count as total minus fuse.
    bomb[i] = {fuse, fuse, range, x, y, 0, owner};
    return i;
}

// The square's pixels as they should look with picture p (or, with no
// picture, the colour background) and the text printed in colour c at
// (x + 0.35, y + 0.35).
void expectsquare(Integer x, Integer y, const Picture* p, const std::string& text, Long c,
                  Long background) {
    // The ink mask of the text in the playfield font. An empty mask would make every square pass,
    // hence the assert.
    const TextMask& m = rendertext(pic.font, text);
    ASSERT_GT(m.width, 0) << "no font to print with";
    int x0 = pixelx(pic, x), y0 = pixely(pic, y);
    // The text's top-left pixel, 0.35 of a square in from the square's corner on both axes.
    int tx = pixelx(pic, x + 0.35), ty = pixely(pic, y + 0.35);
    int inked = 0, wrong = 0;
    // A square is 42 pixels wide and 46 high. Every pixel of it is checked, not just the inked
    // ones.
    for (int py = y0; py < y0 + 46; ++py)
        for (int px = x0; px < x0 + 42; ++px) {
            int mx = px - tx, my = py - ty;
            bool ink = mx >= 0 && my >= 0 && mx < m.width && my < m.height &&
                       m.ink[size_t(my) * m.width + mx];
            // An inked pixel must be colour c. Any other pixel must match picture p at the same
            // offset, or the background colour when there is no picture.
            Long want = ink ? c : p ? Long(p->at(px - x0, py - y0)) : background;
            inked += ink;
            if (pixelat(pic, px, py) != want) ++wrong;
        }
    // Some ink must fall inside the square, so a digit printed elsewhere cannot pass unseen.
    EXPECT_GT(inked, 0);
    EXPECT_EQ(wrong, 0) << "square " << x << "," << y << " text '" << text << "'";
}

} // namespace

TEST(BombDrop, LandsOnTheSquareThePlayerIsLeaving) {
    struct Case {
        const char* what;
        Single x, y;
        bool left, right, up, down;
        Integer c, r;
    };
    // The column is Int(x) unless moving left, which gives Int(x)+1: at 4.3 Right gives 4, Left
    // gives 5. Likewise Up at y 6.3 gives row 7 and Down gives row 6.
    const Case cases[] = {
        {"Right at 4.3", 4.3f, 8, false, true, false, false, 4, 8},
        {"Left at 4.3", 4.3f, 8, true, false, false, false, 5, 8},
        {"gliding at 4.3", 4.3f, 8, false, false, false, false, 4, 8},
        {"Left on column 0", 0, 8, true, false, false, false, 1, 8},
        {"Up at y 6.3", 7, 6.3f, false, false, true, false, 7, 7},
        {"Down at y 6.3", 7, 6.3f, false, false, false, true, 7, 6},
        {"standing still", 16, 12, false, false, false, false, 16, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openboard();
        guy[1].x = c.x;
        guy[1].y = c.y;
        // Values other than openboard's 3000 and 1, so the record is seen to take the player's
        // current fuse and range.
        guy[1].fuse = 4000;
        guy[1].range = 3;
        // A true key is -1 and a false one is 0.
        goleft[1] = c.left ? -1 : 0;
        goright[1] = c.right ? -1 : 0;
        goup[1] = c.up ? -1 : 0;
        godown[1] = c.down ? -1 : 0;
        dropbomb[1] = -1;
        bombdrop(1);
        ASSERT_EQ(bombcount, 1);
        const bombrec& b = bomb[1];
        EXPECT_EQ(b.x, c.c);
        EXPECT_EQ(b.y, c.r);
        EXPECT_EQ(b.fuse, 4000);
        EXPECT_EQ(b.fusetotal, 4000);
        EXPECT_EQ(b.range, 3);
        EXPECT_EQ(b.owner, 1);
        EXPECT_EQ(b.exploded, 0);
        EXPECT_EQ(square[c.c][c.r].bombflag, 1);
        EXPECT_EQ(guy[1].bombs, 4);
        EXPECT_EQ(bombnumberlbl[1].caption, "4");
        // A fuse of 4000 shows picture 4 and the digit " 4".
        expectsquare(c.c, c.r, &bombpic[4], " 4", RGB(0, 0, 0), 0);
    }
}

TEST(BombDrop, RefusedDropsKeepTheBomb) {
    struct Case {
        const char* what;
        Single kind;
        Integer bombflag;
        Integer dropflag;
    };
    // Kind 2 is rock and kind 3 is block. A bomb flag of 1 means a bomb already lies there; -1
    // means none.
    const Case cases[] = {
        {"onto a rock", 2, -1, -1},
        {"onto a block", 3, -1, -1},
        {"onto a bomb", 1, 1, -1},
        {"without the drop key", 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openboard();
        guy[1].x = 6;
        guy[1].y = 4;
        square[6][4].kind = c.kind;
        square[6][4].bombflag = c.bombflag;
        dropbomb[1] = c.dropflag;
        bombdrop(1);
        EXPECT_EQ(bombcount, 0);
        EXPECT_EQ(guy[1].bombs, 5);
        EXPECT_EQ(bombnumberlbl[1].caption, "5");
        // A refused drop leaves the square's flag as it was, including an existing bomb's 1.
        EXPECT_EQ(square[6][4].bombflag, c.bombflag);
    }
}

TEST(BombDrop, TwoPlayersOnOneSquareOnlyTheFirstDrops) {
    openboard();
    guy[1].x = guy[2].x = 3;
    guy[1].y = guy[2].y = 5;
    dropbomb[1] = dropbomb[2] = -1;
    // Both drop in the same frame; the second finds the square already flagged.
    bombframe();
    ASSERT_EQ(bombcount, 1);
    EXPECT_EQ(bomb[1].owner, 1);
    EXPECT_EQ(guy[1].bombs, 4);
    EXPECT_EQ(guy[2].bombs, 5);
    EXPECT_EQ(bombnumberlbl[2].caption, "5");
}

TEST(BombPass, ABombDroppedIntoFireGoesOffInTheSameFrame) {
    openboard();
    guy[1].x = 8;
    guy[1].y = 6;
    square[8][6].fireowner = 2; // an arm of someone's fire in its shrinking half
    dropbomb[1] = -1;
    bombdrop(1);
    ASSERT_EQ(bombcount, 1);
    EXPECT_EQ(guy[1].bombs, 4);
    // The pass sets the bomb off on fire alone, although 2999 of its fuse is left.
    bombpass();
    EXPECT_EQ(explosions, 1);
    EXPECT_EQ(bombcount, 0);
    // The explosion gives the bomb back, so the supply and label are at 5 again.
    EXPECT_EQ(guy[1].bombs, 5);
    EXPECT_EQ(bombnumberlbl[1].caption, "5");
    EXPECT_EQ(square[8][6].bombflag, -1);
    EXPECT_GE(firecount, 1);
    EXPECT_EQ(soundlog(), std::vector<std::string>{"\\exb.wav"});
}

TEST(BombPass, RemovalKeepsOnlyTheTickingBomb) {
    openboard();
    placebomb(2, 2, 1, 1, 1);
    placebomb(8, 6, 2000, 1, 2);
    placebomb(14, 10, 1, 1, 2);
    bombpass(); // fuses 1 run down to 0
    EXPECT_EQ(bombcount, 3);
    EXPECT_EQ(explosions, 0);
    // A fuse that reached 0 goes off on the next pass, not the one that zeroed it.
    bombpass();
    EXPECT_EQ(explosions, 2);
    // Removing the two spent records leaves the ticking one in slot 1.
    ASSERT_EQ(bombcount, 1);
    EXPECT_EQ(bomb[1].x, 8);
    EXPECT_EQ(bomb[1].y, 6);
    // Two passes took one tick each from 2000.
    EXPECT_EQ(bomb[1].fuse, 1998);
    EXPECT_EQ(square[8][6].bombflag, 1);
    EXPECT_EQ(square[2][2].bombflag, -1);
    EXPECT_EQ(square[14][10].bombflag, -1);
    // Each owner started at 5 (placebomb takes nothing) and got one bomb back: player 1 from
    // (2,2), player 2 from (14,10).
    EXPECT_EQ(guy[1].bombs, 6);
    EXPECT_EQ(guy[2].bombs, 6);
    EXPECT_EQ(soundlog().size(), 2u);
}

TEST(BombPass, AFuseOf3000GoesOffInPass3001) {
    openboard();
    guy[1].x = 4;
    guy[1].y = 4;
    dropbomb[1] = -1;
    bombframe(); // the frame of the drop runs the first pass
    int passes = 1;
    // The cap of 5000 ends the loop if the bomb never goes off.
    while (bombcount == 1 && passes < 5000) {
        EXPECT_EQ(explosions, 0) << "pass " << passes;
        bombframe();
        ++passes;
    }
    // Pass k leaves the fuse at 3000 - k. Pass 3000 reaches 0, and pass 3001 sets it off.
    EXPECT_EQ(passes, 3001);
    EXPECT_EQ(explosions, 1);
    EXPECT_EQ(guy[1].bombs, 5);
}

TEST(BombPass, RepaintsInTheFirstTenPassesThenEvery100) {
    openboard();
    guy[1].x = 10;
    guy[1].y = 2;
    dropbomb[1] = -1;
    bombdrop(1);
    const Long white = RGB(255, 255, 255);
    std::set<int> painted;
    for (int pass = 1; pass <= 300; ++pass) {
        // The square is turned white before each pass, so any pixel the pass paints shows as not
        // white.
        fillbox(pic, 10, 2, 11, 3, white);
        bombpass();
        bool any = false;
        for (int py = pixely(pic, 2); py < pixely(pic, 3); ++py)
            for (int px = pixelx(pic, 10); px < pixelx(pic, 11); ++px)
                any = any || pixelat(pic, px, py) != white;
        if (any) painted.insert(pass);
        // After one pass the fuse is 2999, which shows picture 2 and digit " 2".
        if (pass == 1) expectsquare(10, 2, &bombpic[2], " 2", RGB(0, 0, 0), 0);
    }
    // The first ten passes repaint, then only passes 100, 200 and 300, where the fuse is 2900,
    // 2800 and 2700.
    const std::set<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100, 200, 300};
    EXPECT_EQ(painted, expected);
}

TEST(BombPass, TwoBombsOnOneSquareGoOffTogether) {
    // Two presses of the bomb-grid key lay two bombs on each grid square; the
    // first one's centre fire sets the second off in the same pass.
    openboard();
    placebomb(4, 4, 1, 0, 1);
    placebomb(6, 6, 500, 0, 1);
    placebomb(4, 4, 1, 0, 1);
    // With the supply at 0, the final count is exactly the bombs returned.
    guy[1].bombs = 0;
    bombpass();
    // The pass marks the shared square although placebomb never did.
    EXPECT_EQ(square[4][4].bombflag, 1);
    bombpass();
    EXPECT_EQ(explosions, 2);
    ASSERT_EQ(bombcount, 1);
    EXPECT_EQ(bomb[1].x, 6);
    // 0 + 2: both bombs on (4,4) went off and returned one each.
    EXPECT_EQ(guy[1].bombs, 2);
    EXPECT_EQ(square[4][4].bombflag, -1);
}

TEST(BombPass, ABombGoingOffDrawsOneFlickerColour) {
    // The pass paints a bomb whose fuse is a multiple of 100 even as it goes
    // off, so each explosion takes one random draw before the fire does.
    for (int bombs : {1, 2}) {
        SCOPED_TRACE(bombs);
        openboard();
        for (int b = 0; b < bombs; ++b) {
            // Fuse 0 is a multiple of 100, and the total of 3000 puts the bomb past the first ten
            // passes, so only the multiple rule paints it.
            int i = placebomb(Integer(3 + 4 * b), 3, 0, 2, 1);
            bomb[i].fusetotal = 3000; // long past its first ten passes
        }
        // The first four draws of seed 11 are recorded, then the seed is set again so the pass
        // draws the same sequence.
        randomize(11);
        std::vector<Single> draws;
        for (int d = 0; d < 4; ++d) draws.push_back(Rnd());
        randomize(11);
        bombpass();
        EXPECT_EQ(explosions, bombs);
        // The next draw equals draw number bombs + 1 of the sequence, so the pass drew exactly
        // once per bomb.
        EXPECT_EQ(Rnd(), draws[size_t(bombs)]);
    }
}

TEST(DrawBomb, PictureAndDigitByFuse) {
    struct Case {
        Integer fuse;
        int picture;
        const char* digit;
    };
    // The picture is the fuse's whole thousands capped at 6, but the digit is not capped: 2999
    // gives 2, 7000 gives picture 6 with " 7", and 32000 gives " 32".
    const Case cases[] = {{3000, 3, " 3"}, {2999, 2, " 2"}, {1000, 1, " 1"},
                          {999, 0, " 0"},  {501, 0, " 0"},  {5000, 5, " 5"},
                          {6999, 6, " 6"}, {7000, 6, " 7"}, {32000, 6, " 32"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fuse);
        openboard();
        int i = placebomb(5, 9, c.fuse, 1, 1);
        drawbomb(Integer(i));
        expectsquare(5, 9, &bombpic[c.picture], c.digit, RGB(0, 0, 0), 0);
    }
}

// At a fuse of 500 or less no picture is drawn and the old pixels stay; 501 still shows picture 0.
TEST(DrawBomb, TheLast500TicksFlickerAZeroOverTheOldPicture) {
    for (Integer fuse : {500, 100, 0}) {
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << "fuse " << fuse << " seed " << seed);
            openboard();
            int i = placebomb(12, 3, fuse, 1, 1);
            // The white fill is the "old picture" that must survive everywhere except under the
            // digit.
            fillbox(pic, 12, 3, 13, 4, RGB(255, 255, 255));
            randomize(seed);
            // One draw from the same seed predicts the digit's colour: red 255, green Rnd * 255,
            // blue 0.
            Long want = RGB(255, CInt(Rnd() * 255), 0);
            randomize(seed);
            drawbomb(Integer(i));
            expectsquare(12, 3, nullptr, " 0", want, RGB(255, 255, 255));
        }
    }
}

TEST(SupplyLimits, CutsAndRepairsTheSupplies) {
    struct Case {
        Integer range;
        Long fuse;
        Integer bombs;
        Integer wantrange;
        Long wantfuse;
        Integer wantbombs;
        const char *rangelabel, *fuselabel, *bomblabel;
    };
    // The range is raised to at least 1, the fuse to at least 1000, and the bombs cut to at most
    // 8. Only a changed value rewrites its label: fuse 0 becomes 1000, labelled "1", and 48 bombs
    // become 8.
    const Case cases[] = {
        {0, 3000, 5, 1, 3000, 5, "1", "-", "-"}, {2, 0, 5, 2, 1000, 5, "-", "1", "-"},
        {2, 3000, 9, 2, 3000, 8, "-", "-", "8"}, {0, 0, 48, 1, 1000, 8, "1", "1", "8"},
        {5, 5000, 8, 5, 5000, 8, "-", "-", "-"},
    };
    for (int n = 1; n <= 2; ++n)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "player " << n << " range " << c.range << " fuse "
                                            << c.fuse << " bombs " << c.bombs);
            openboard();
            // Each label starts as "-", so a label left alone stays "-".
            rangelbl[n].caption = fuselbl[n].caption = bombnumberlbl[n].caption = "-";
            guy[n].range = c.range;
            guy[n].fuse = c.fuse;
            guy[n].bombs = c.bombs;
            supplylimits(Integer(n));
            EXPECT_EQ(guy[n].range, c.wantrange);
            EXPECT_EQ(guy[n].fuse, c.wantfuse);
            EXPECT_EQ(guy[n].bombs, c.wantbombs);
            EXPECT_EQ(rangelbl[n].caption, c.rangelabel);
            EXPECT_EQ(fuselbl[n].caption, c.fuselabel);
            EXPECT_EQ(bombnumberlbl[n].caption, c.bomblabel);
        }
}
