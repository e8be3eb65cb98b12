/*
 * Describes every shared variable in one constant table: name, field, type tag, base address, one
 * or two index dimensions and, for record tables, a pointer to the live count. Each dimension
 * gives a slot count, a stride in bytes and the used range, and varat() turns a pair of indices
 * into an address from the base and the two strides. clearvar() zeroes every slot of an entry.
 * StateHasher feeds slots to the hash as fixed-width, low-byte-first values: from 1 to the live
 * count for counted entries, and from 0 to the last slot otherwise.
 */
#include "state/statetable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "state/state.h"

namespace {

// Picks the type tag at compile time. A field of any type other than these four fails the
// static_assert, so the build stops.
template <typename T> constexpr VarType vartype() {
    if constexpr (std::is_same_v<T, Integer>)
        return VarType::integer;
    else if constexpr (std::is_same_v<T, Long>)
        return VarType::long_;
    else if constexpr (std::is_same_v<T, Single>)
        return VarType::single;
    else {
        static_assert(std::is_same_v<T, std::string>);
        return VarType::text;
    }
}

// One slot with zero stride: as the second index of a one-index entry, it adds nothing to any
// address.
constexpr VarIndex noindex = {1, 0, 0, 0};

// A per-player array, slots 0 to 2, of which the players use 1 and 2.
constexpr StateVar playerflag(const char* name, Integer (&a)[3]) {
    // Three adjacent Integers, so the stride is one Integer.
    constexpr VarIndex slots = {3, sizeof(Integer), 1, 2};
    return {name, "", VarType::integer, a, 1, {slots, noindex}, nullptr};
}

// A field of a record table whose live records are 1 to count.
template <typename Rec, typename T, int N>
constexpr StateVar counted(const char* name, const char* field, Rec (&table)[N], T Rec::*member,
                           const Integer& count) {
    // The base is the field in slot 0 and the stride is a whole record. So slot 3 of enemy x is
    // &enemy[0].x plus 3 * sizeof(enemyrec), which is &enemy[3].x.
    constexpr VarIndex slots = {N, sizeof(Rec), 1, N - 1};
    return {name, field, vartype<T>(), &(table[0].*member), 1, {slots, noindex}, &count};
}

// A field of a player's record: only the players' slots 1 and 2 are used.
template <typename T> constexpr StateVar guyfield(const char* field, T guyrec::*member) {
    // All maxguys + 1 records make up the dimension, stepping by one guyrec.
    constexpr VarIndex slots = {maxguys + 1, sizeof(guyrec), 1, 2};
    return {"guy", field, vartype<T>(), &(guy[0].*member), 1, {slots, noindex}, nullptr};
}

// A field of the board's squares, square(x, y): the used area is x 0-16, y 0-12.
template <typename T> constexpr StateVar squarefield(const char* field, T squarerec::*member) {
    // The x stride is one whole column of 14 squares and the y stride is one square. So
    // square[x][y].field is at base + x * sizeof(square[0]) + y * sizeof(squarerec).
    constexpr VarIndex x = {18, sizeof(square[0]), 0, 16}, y = {14, sizeof(squarerec), 0, 12};
    return {"square", field, vartype<T>(), &(square[0][0].*member), 2, {x, y}, nullptr};
}

// The map's text, in rows 1 to 13.
constexpr VarIndex maprows = {14, sizeof(std::string), 1, 13};

// Entries are hashed in this order, so moving or adding an entry changes the hash of every state.
constexpr StateVar table[] = {
    scalarvar("level", &level),
    scalarvar("levelstart", &levelstart),
    scalarvar("timebonus", &timebonus),
    scalarvar("endcount", &endcount),
    scalarvar("blocksleft", &blocksleft),
    scalarvar("groundcolor", &groundcolor),
    scalarvar("players", &players),
    scalarvar("paused", &paused),
    scalarvar("framestep", &framestep),
    scalarvar("guyspeed", &guyspeed),
    scalarvar("enemyspeed", &enemyspeed),
    scalarvar("explosions", &explosions),
    scalarvar("shaketime", &shaketime),
    scalarvar("shakeend", &shakeend),
    scalarvar("bolting", &bolting),
    scalarvar("boltx", &boltx),
    scalarvar("bolty", &bolty),
    scalarvar("boltowner", &boltowner),
    scalarvar("gamespeed", &gamespeed),
    scalarvar("firedelay", &firedelay),
    scalarvar("powerupchance", &powerupchance),
    scalarvar("shakefactor", &shakefactor),
    scalarvar("rangelimit", &rangelimit),
    scalarvar("fuselimit", &fuselimit),
    scalarvar("bombnumberlimit", &bombnumberlimit),

    scalarvar("enemycount", &enemycount),
    scalarvar("bombcount", &bombcount),
    scalarvar("firecount", &firecount),
    scalarvar("coincount", &coincount),
    scalarvar("powerupcount", &powerupcount),
    scalarvar("popupcount", &popupcount),

    guyfield("x", &guyrec::x),
    guyfield("y", &guyrec::y),
    guyfield("life", &guyrec::life),
    guyfield("score", &guyrec::score),
    guyfield("fuse", &guyrec::fuse),
    guyfield("range", &guyrec::range),
    guyfield("bombs", &guyrec::bombs),
    guyfield("lives", &guyrec::lives),
    guyfield("continues", &guyrec::continues),
    guyfield("hurttime", &guyrec::hurttime),
    guyfield("dietime", &guyrec::dietime),
    guyfield("dead", &guyrec::dead),
    guyfield("dieframe", &guyrec::dieframe),

    counted("enemy", "x", enemy, &enemyrec::x, enemycount),
    counted("enemy", "y", enemy, &enemyrec::y, enemycount),
    counted("enemy", "dir", enemy, &enemyrec::dir, enemycount),
    counted("enemy", "dying", enemy, &enemyrec::dying, enemycount),

    counted("bomb", "fuse", bomb, &bombrec::fuse, bombcount),
    counted("bomb", "fusetotal", bomb, &bombrec::fusetotal, bombcount),
    counted("bomb", "range", bomb, &bombrec::range, bombcount),
    counted("bomb", "x", bomb, &bombrec::x, bombcount),
    counted("bomb", "y", bomb, &bombrec::y, bombcount),
    counted("bomb", "exploded", bomb, &bombrec::exploded, bombcount),
    counted("bomb", "owner", bomb, &bombrec::owner, bombcount),

    counted("fire", "x", fire, &firerec::x, firecount),
    counted("fire", "y", fire, &firerec::y, firecount),
    counted("fire", "kind", fire, &firerec::kind, firecount),
    counted("fire", "count", fire, &firerec::count, firecount),
    counted("fire", "length", fire, &firerec::length, firecount),
    counted("fire", "burning", fire, &firerec::burning, firecount),
    counted("fire", "owner", fire, &firerec::owner, firecount),

    counted("coin", "x", coin, &coinrec::x, coincount),
    counted("coin", "y", coin, &coinrec::y, coincount),
    counted("coin", "spin", coin, &coinrec::spin, coincount),
    counted("coin", "taken", coin, &coinrec::taken, coincount),

    counted("powerup", "kind", powerup, &poweruprec::kind, powerupcount),
    counted("powerup", "amount", powerup, &poweruprec::amount, powerupcount),
    counted("powerup", "x", powerup, &poweruprec::x, powerupcount),
    counted("powerup", "y", powerup, &poweruprec::y, powerupcount),
    counted("powerup", "timeleft", powerup, &poweruprec::timeleft, powerupcount),
    counted("powerup", "frame", powerup, &poweruprec::frame, powerupcount),

    counted("popup", "x", popup, &popuprec::x, popupcount),
    counted("popup", "y", popup, &popuprec::y, popupcount),
    counted("popup", "timeleft", popup, &popuprec::timeleft, popupcount),
    counted("popup", "points", popup, &popuprec::points, popupcount),
    counted("popup", "owner", popup, &popuprec::owner, popupcount),

    playerflag("goleft", goleft),
    playerflag("goright", goright),
    playerflag("goup", goup),
    playerflag("godown", godown),
    playerflag("dropbomb", dropbomb),
    playerflag("facing", facing),

    squarefield("kind", &squarerec::kind),
    squarefield("fireowner", &squarerec::fireowner),
    squarefield("bombflag", &squarerec::bombflag),

    {"levelrow", "", VarType::text, levelrow, 1, {maprows, noindex}, nullptr},
};

} // namespace

std::span<const StateVar> statevars() {
    return table;
}

void* varat(const StateVar& v, int i, int j) {
    return static_cast<char*>(v.at) + std::size_t(i) * v.index[0].stride +
           std::size_t(j) * v.index[1].stride;
}

int lastlive(const StateVar& v) {
    // With no count, the last slot is the dimension's last. A count is clamped into 0 to that
    // slot: enemycount 3 gives 3, a negative count gives 0, and 500 gives the table's 100.
    int last = v.indices == 0 ? 0 : v.index[0].slots - 1;
    return v.count ? std::clamp(int(*v.count), 0, last) : last;
}

// The slots of the second index: one for a row of fewer indices.
static int columns(const StateVar& v) {
    return v.indices == 2 ? v.index[1].slots : 1;
}

// Clears every slot of both dimensions and ignores the count, so slot 0 and dead records are
// zeroed too.
void clearvar(const StateVar& v) {
    int last = v.indices == 0 ? 0 : v.index[0].slots - 1;
    for (int i = 0; i <= last; ++i)
        for (int j = 0; j < columns(v); ++j) {
            void* at = varat(v, i, j);
            switch (v.type) {
            case VarType::integer:
                *static_cast<Integer*>(at) = 0;
                break;
            case VarType::long_:
                *static_cast<Long*>(at) = 0;
                break;
            case VarType::single:
                *static_cast<Single*>(at) = 0;
                break;
            case VarType::text:
                // Text is emptied rather than set to zero.
                static_cast<std::string*>(at)->clear();
                break;
            }
        }
}

void StateHasher::add(std::uint32_t v, int bytes) {
    // Lowest byte first, whatever the host's byte order: 0x1234 with 2 bytes gives 0x34, then
    // 0x12.
    for (int k = 0; k < bytes; ++k) byte(static_cast<unsigned char>(v >> (8 * k)));
}

void StateHasher::add(const StateVar& v, int i, int j) {
    const void* at = varat(v, i, j);
    switch (v.type) {
    case VarType::integer:
        // An Integer goes in as two bytes and a Long as four, each converted to unsigned first, so
        // an Integer of -1 is hashed as 0xFFFF.
        add(std::uint16_t(*static_cast<const Integer*>(at)), 2);
        break;
    case VarType::long_:
        add(std::uint32_t(*static_cast<const Long*>(at)), 4);
        break;
    case VarType::single: {
        // The float's bits (as std::bit_cast, which the page's library lacks).
        std::uint32_t bits;
        static_assert(sizeof bits == sizeof(Single));
        // Because the bits are copied, 0 and -0, which compare equal, hash differently.
        std::memcpy(&bits, at, sizeof bits);
        add(bits, 4);
        break;
    }
    case VarType::text: {
        const auto& s = *static_cast<const std::string*>(at);
        // The length goes in before the characters, so "ab" followed by "" hashes differently from
        // "a" followed by "b".
        add(std::uint32_t(s.size()), 4);
        for (char c : s) byte(static_cast<unsigned char>(c));
        break;
    }
    }
}

void StateHasher::add(const StateVar& v) {
    // Counted entries start at slot 1 because slot 0 is never used. Other entries start at 0 and
    // run through their last slot in both dimensions.
    for (int i = v.count ? 1 : 0; i <= lastlive(v); ++i)
        for (int j = 0; j < columns(v); ++j) add(v, i, j);
}
