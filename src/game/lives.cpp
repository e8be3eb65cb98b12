// Lives, continues and scoreboards.
#include "game/lives.h"

#include <cstdlib>
#include <utility>

#include "audio/sound.h"
#include "game/form1.h"
#include "game/record.h"
#include "platform/clock.h"
#include "playfield/pictures.h"
#include "state/convert.h"
#include "state/levels.h"
#include "state/state.h"

namespace {

// Writes a label's text. (Taking the text by value and moving it in also
// keeps GCC 12's false -Wrestrict alarm about short literals quiet.)
void setcaption(Control& c, std::string text) {
    c.caption = std::move(text);
}

// A player is out only when both his spare lives and his current life are used up; a player with
// lives left but no life is still waiting to respawn.
bool playerout(Integer n) {
    return guy[n].lives < 1 && guy[n].life <= 0;
}

} // namespace

// Sets all ten hearts full, then empties those from Int(life) up, then halves the one at a
// fractional life. Example: life 4.5 leaves hearts 0–3 full, 5–9 empty and heart 4 half; life 10
// leaves all full; life 0 or below empties all.
void updatelife(Integer n) {
    if (n != 1 && n != 2) return;
    Control* hearts = n == 1 ? heart1 : heart2;
    double life = guy[n].life;
    for (int i = 0; i < 10; ++i) hearts[i].picture = &heart;
    if (life >= 0) {
        for (int i = int(Int(life)); i <= 9; ++i) hearts[i].picture = &emptyheart;
    } else {
        for (int i = 0; i < 10; ++i) hearts[i].picture = &emptyheart;
    }
    if (life > 0 && life != Int(life) && Int(life) < 10)
        hearts[int(Int(life))].picture = &halfheart;
}

void updatescoreboard(Integer n) {
    if (n != 1 && n != 2) return;
    liveslbl[n].caption = numtext(guy[n].lives);
    bombnumberlbl[n].caption = numtext(guy[n].bombs);
    // The label shows one less than the whole thousands, so a fuse of 3000 reads 2.
    fuselbl[n].caption = numtext(Int(guy[n].fuse / 1000.0) - 1);
    rangelbl[n].caption = numtext(guy[n].range);
}

void hurtcountdown(Integer n) {
    // Counting stops once hurttime is at or below 0, so it can end a little below zero;
    // firehurttest only needs it under 1.
    if (guy[n].hurttime > 0) guy[n].hurttime = Integer(guy[n].hurttime - framestep);
}

void firehurttest(Integer n) {
    guyrec& g = guy[n];
    // The square that holds most of the sprite, a tenth of a square ahead.
    int sx = int(Int(double(g.x) + 0.1)), sy = int(Int(double(g.y) + 0.1));
    // A hit needs fire on the square, no protection left and a living player, so standing in fire
    // costs life once per hurtprotection frames.
    if (square[sx][sy].fireowner != 0 && g.hurttime < 1 && g.dead == 0) {
        sound("\\pain.wav", 1);
        g.life = Single(g.life - 9.5);
        updatelife(n);
        g.hurttime = hurtprotection;
    }
}

bool deadplayer(Integer n) {
    guyrec& g = guy[n];
    if (g.dead != -1) return false;
    goleft[n] = goright[n] = goup[n] = godown[n] = dropbomb[n] = 0;
    // The death animation is still running: deathstep lowers dietime by 2 each call until it
    // reaches 0.
    if (g.dietime >= 1) return false;
    if (g.lives > 0) {
        g.dieframe = 0;
        g.life = fulllife;
        g.lives = Integer(g.lives - 1);
        g.bombs = startbombs;
        g.range = startrange;
        g.fuse = startfuse;
        updatescoreboard(n);
        g.dead = 0;
        // Each player comes back in his own corner, whatever the map says.
        g.x = n == 1 ? 0 : 16;
        g.y = n == 1 ? 0 : 12;
        liveslbl[n].caption = numtext(g.lives);
        updatelife(n);
        return false;
    }
    // A second player who never joined counts as out.
    if (playerout(1) && (players < 2 || playerout(2))) {
        // endoflevel raises the level by one, so lowering it first replays the same level.
        level = Integer(level - 1);
        endoflevel();
        return true;
    }
    return false;
}

void startdying(Integer n) {
    guyrec& g = guy[n];
    // The three tests let this start only once per death; dietime 900 gives deathstep 450 calls
    // and 90 painted cells.
    if (g.life <= 0 && g.dietime == 0 && g.dead == 0) {
        sound("\\death.wav", 1);
        g.dead = -1;
        g.dietime = 900;
    }
}

void timebonusstep() {
    double drained = double(timebonus) - double(gamespeed) * 10;
    // The bonus is kept only while at least 100 remains after draining. Example: 150 with
    // gamespeed 10 drains to 50 and drops to 0.
    if (Int(drained / 100) > 0)
        timebonus = CLng(drained);
    else
        timebonus = 0;

    if (endcount == 7000) {
        // Real time since the level began, pauses included (round the
        // tick count's wrap).
        timebonuslbl.caption = numtext(Int(200 - tickdiff(gametick(), levelstart) / 1000.0));
        if (Val(timebonuslbl.caption) < 0) setcaption(timebonuslbl, "0");
        // Example: 35 seconds into the level the label reads 165 and timebonus becomes 16500.
        timebonus = CLng(Val(timebonuslbl.caption) * 100);
    }
}

void endlevelcheck() {
    endcount = Integer(endcount - 1);
    // The payout runs only on every 25th count of endcount.
    if (Int(endcount / 25.0) == endcount / 25.0) {
        if (Val(timebonuslbl.caption) > 10) {
            for (Integer n = 1; n <= players; ++n) {
                guy[n].score = Single(guy[n].score + 10);
                scoreboard[n].caption = numtext(guy[n].score);
            }
            timebonus -= 10000;
            timebonuslbl.caption = numtext(Int(timebonus / 1000.0));
        } else {
            // The remainder goes to whoever comes first.
            for (Integer n = 1; n <= players; ++n) {
                guy[n].score = Single(guy[n].score + Int(timebonus / 1000.0));
                timebonus = 0;
                timebonuslbl.caption = numtext(Int(timebonus / 1000.0));
            }
        }
    }
    // The next level needs both the run-out finished and the bonus paid out.
    if (endcount == 0 && timebonus <= 0) endoflevel();
}

std::string continuequestion(Integer n) {
    return "Player" + Str(n) + " continue?" + "\r\n" + "Continues left: " + Str(guy[n].continues) +
           " ";
}

void endoflevel() {
    for (Integer n = 1; n <= players; ++n) {
        guyrec& g = guy[n];
        // Only a player who is out and still has a continue is asked.
        if (!(g.life <= 0 && g.lives < 1 && g.continues > 0)) continue;
        if (askcontinue(continuequestion(n))) {
            g.lives = startlives;
            setcaption(liveslbl[n], numtext(g.lives));
            g.score = 0;
            setcaption(scoreboard[n], "0");
            g.life = fulllife;
            updatelife(n);
            g.range = startrange;
            setcaption(rangelbl[n], numtext(g.range));
            g.bombs = startbombs;
            setcaption(bombnumberlbl[n], numtext(g.bombs));
            g.continues = Integer(g.continues - 1);
            g.dead = 0;
            g.dietime = 0;
            g.dieframe = 0;
            g.fuse = startfuse;
            setcaption(fuselbl[n], numtext(g.fuse / 1000));
        } else {
            // A player who declines keeps his stats and shows X in place of a score.
            setcaption(scoreboard[n], "X");
        }
    }
    level = Integer(level + 1);
    // The new start time drives timebonusstep's 200-second countdown.
    levelstart = gametick();
    // Bombs still on the board go back to their owners before the board is rebuilt.
    for (int i = 1; i <= bombcount; ++i) {
        Integer owner = bomb[i].owner;
        // Owners outside 1..maxguys are skipped; only players 1 and 2 have a bomb label.
        if (owner < 1 || owner > maxguys) continue;
        guy[owner].bombs = Integer(guy[owner].bombs + 1);
        if (owner <= 2) bombnumberlbl[owner].caption = numtext(guy[owner].bombs);
    }
    // reset runs last, after the bombs have been counted back to their owners.
    reset();
}
