/*
 * Defines the shared state that state.h declares, and keeps each fixed record table as a packed
 * list. Live records fill slots 1 to count. An addition clears slot count + 1 and takes it, and a
 * removal moves the last record into the hole. resetstate() and statehash() walk the variable
 * table from statetable instead of naming each variable.
 */
#include "state/state.h"

#include "state/statetable.h"

squarerec square[18][14];
guyrec guy[maxguys + 1];
enemyrec enemy[maxenemies + 1];
bombrec bomb[maxbombs + 1];
firerec fire[maxfires + 1];
coinrec coin[maxcoins + 1];
poweruprec powerup[maxpowerups + 1];
popuprec popup[maxpopups + 1];
Integer enemycount, bombcount, firecount, coincount, powerupcount, popupcount;

Integer goleft[3], goright[3], goup[3], godown[3], dropbomb[3], facing[3];

std::string levelrow[14];

Integer level;
Long levelstart;
Long timebonus;
Integer endcount;
Integer blocksleft;
Long groundcolor;
Integer players;
Integer paused;
Integer framestep;
Single guyspeed, enemyspeed;
Integer explosions;
Integer shaketime;
Long shakeend;
Integer bolting;
Integer boltx;
Single bolty;
Integer boltowner;

Single gamespeed;
Integer firedelay, powerupchance, shakefactor, rangelimit, fuselimit, bombnumberlimit;

namespace {

template <typename Rec, int N> int tableadd(Rec (&table)[N], Integer& count) {
    // A table of N slots holds N - 1 records because slot 0 is skipped; enemy, with 101 slots, is
    // full at count 100.
    if (count >= N - 1) return 0;
    ++count;
    table[count] = Rec{};
    return count;
}

template <typename Rec, int N> void tableremove(Rec (&table)[N], Integer& count, int i) {
    // An index outside 1 to count is ignored, and removing the last record copies it onto itself.
    // The moved record now sits at i, so a loop that removes records must look at i again.
    if (i < 1 || i > count) return;
    table[i] = table[count];
    --count;
}

} // namespace

int addenemy() {
    return tableadd(enemy, enemycount);
}
int addbomb() {
    return tableadd(bomb, bombcount);
}
int addfire() {
    return tableadd(fire, firecount);
}
int addcoin() {
    return tableadd(coin, coincount);
}
int addpowerup() {
    return tableadd(powerup, powerupcount);
}
int addpopup() {
    return tableadd(popup, popupcount);
}
void removeenemy(int i) {
    tableremove(enemy, enemycount, i);
}
void removebomb(int i) {
    tableremove(bomb, bombcount, i);
}
void removefire(int i) {
    tableremove(fire, firecount, i);
}
void removecoin(int i) {
    tableremove(coin, coincount, i);
}
void removepowerup(int i) {
    tableremove(powerup, powerupcount, i);
}
void removepopup(int i) {
    tableremove(popup, popupcount, i);
}

void resetstate() {
    for (const StateVar& v : statevars()) clearvar(v);
}

void setdefaultsettings() {
    gamespeed = 15;
    firedelay = 3;
    powerupchance = 5;
    shakefactor = 10;
    rangelimit = 5;
    fuselimit = 4;
    bombnumberlimit = 8;
}

std::uint64_t statehash() {
    StateHasher h;
    for (const StateVar& v : statevars()) h.add(v);
    return h.h;
}
