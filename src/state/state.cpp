#include "state/state.h"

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
    if (count >= N - 1) return 0;
    ++count;
    table[count] = Rec{};
    return count;
}

template <typename Rec, int N> void tableremove(Rec (&table)[N], Integer& count, int i) {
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
    for (auto& col : square)
        for (auto& s : col) s = {};
    for (auto& r : guy) r = {};
    for (auto& r : enemy) r = {};
    for (auto& r : bomb) r = {};
    for (auto& r : fire) r = {};
    for (auto& r : coin) r = {};
    for (auto& r : powerup) r = {};
    for (auto& r : popup) r = {};
    enemycount = bombcount = firecount = coincount = powerupcount = popupcount = 0;
    for (int n = 0; n < 3; ++n)
        goleft[n] = goright[n] = goup[n] = godown[n] = dropbomb[n] = facing[n] = 0;
    for (auto& r : levelrow) r.clear();
    level = 0;
    levelstart = 0;
    timebonus = 0;
    endcount = 0;
    blocksleft = 0;
    groundcolor = 0;
    players = 0;
    paused = 0;
    framestep = 0;
    guyspeed = enemyspeed = 0;
    explosions = 0;
    shaketime = 0;
    shakeend = 0;
    bolting = 0;
    boltx = 0;
    bolty = 0;
    boltowner = 0;
    gamespeed = 0;
    firedelay = powerupchance = shakefactor = rangelimit = fuselimit = bombnumberlimit = 0;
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

namespace {

// FNV-1a, 64 bits, fed value by value (never a record's padding).
struct Hasher {
    std::uint64_t h = 14695981039346656037ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <typename T> Hasher& operator<<(T v) {
        bytes(&v, sizeof v);
        return *this;
    }
    Hasher& operator<<(const std::string& s) {
        *this << s.size();
        bytes(s.data(), s.size());
        return *this;
    }
};

} // namespace

std::uint64_t statehash() {
    Hasher h;
    for (const auto& col : square)
        for (const squarerec& s : col) h << s.kind << s.fireowner << s.bombflag;
    for (const guyrec& g : guy)
        h << g.x << g.y << g.life << g.score << g.fuse << g.range << g.bombs << g.lives
          << g.continues << g.hurttime << g.dietime << g.dead << g.dieframe;
    h << enemycount << bombcount << firecount << coincount << powerupcount << popupcount;
    for (int i = 1; i <= enemycount && i <= maxenemies; ++i)
        h << enemy[i].x << enemy[i].y << enemy[i].dir << enemy[i].dying;
    for (int i = 1; i <= bombcount && i <= maxbombs; ++i) {
        const bombrec& b = bomb[i];
        h << b.fuse << b.fusetotal << b.range << b.x << b.y << b.exploded << b.owner;
    }
    for (int i = 1; i <= firecount && i <= maxfires; ++i) {
        const firerec& f = fire[i];
        h << f.x << f.y << f.kind << f.count << f.length << f.burning << f.owner;
    }
    for (int i = 1; i <= coincount && i <= maxcoins; ++i)
        h << coin[i].x << coin[i].y << coin[i].spin << coin[i].taken;
    for (int i = 1; i <= powerupcount && i <= maxpowerups; ++i) {
        const poweruprec& p = powerup[i];
        h << p.kind << p.amount << p.x << p.y << p.timeleft << p.frame;
    }
    for (int i = 1; i <= popupcount && i <= maxpopups; ++i) {
        const popuprec& p = popup[i];
        h << p.x << p.y << p.timeleft << p.points << p.owner;
    }
    for (int n = 0; n < 3; ++n)
        h << goleft[n] << goright[n] << goup[n] << godown[n] << dropbomb[n] << facing[n];
    for (const std::string& r : levelrow) h << r;
    h << level << levelstart << timebonus << endcount << blocksleft << groundcolor << players
      << paused << framestep << guyspeed << enemyspeed << explosions << shaketime << shakeend
      << bolting << boltx << bolty << boltowner;
    h << gamespeed << firedelay << powerupchance << shakefactor << rangelimit << fuselimit
      << bombnumberlimit;
    return h.h;
}
