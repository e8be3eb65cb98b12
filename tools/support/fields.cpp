#include "support/fields.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <map>

#include "game/startup.h"
#include "state/state.h"

namespace {

enum class Type { integer, long_, single };

// Where a value lives and what it holds.
struct Slot {
    void* at;
    Type type;
};

const std::map<std::string, Slot> scalars = {
    {"level", {&level, Type::integer}},
    {"levelstart", {&levelstart, Type::long_}},
    {"timebonus", {&timebonus, Type::long_}},
    {"endcount", {&endcount, Type::integer}},
    {"blocksleft", {&blocksleft, Type::integer}},
    {"groundcolor", {&groundcolor, Type::long_}},
    {"players", {&players, Type::integer}},
    {"paused", {&paused, Type::integer}},
    {"framestep", {&framestep, Type::integer}},
    {"guyspeed", {&guyspeed, Type::single}},
    {"enemyspeed", {&enemyspeed, Type::single}},
    {"explosions", {&explosions, Type::integer}},
    {"shaketime", {&shaketime, Type::integer}},
    {"shakeend", {&shakeend, Type::long_}},
    {"bolting", {&bolting, Type::integer}},
    {"boltx", {&boltx, Type::integer}},
    {"bolty", {&bolty, Type::single}},
    {"boltowner", {&boltowner, Type::integer}},
    {"gamespeed", {&gamespeed, Type::single}},
    {"firedelay", {&firedelay, Type::integer}},
    {"powerupchance", {&powerupchance, Type::integer}},
    {"shakefactor", {&shakefactor, Type::integer}},
    {"rangelimit", {&rangelimit, Type::integer}},
    {"fuselimit", {&fuselimit, Type::integer}},
    {"bombnumberlimit", {&bombnumberlimit, Type::integer}},
    {"enemycount", {&enemycount, Type::integer}},
    {"bombcount", {&bombcount, Type::integer}},
    {"firecount", {&firecount, Type::integer}},
    {"coincount", {&coincount, Type::integer}},
    {"powerupcount", {&powerupcount, Type::integer}},
    {"popupcount", {&popupcount, Type::integer}},
    {"framecount", {&framecount, Type::long_}},
    {"batchstart", {&batchstart, Type::long_}},
};

// The per-player flags, slots 0-2.
const std::map<std::string, Integer*> flags = {{"goleft", goleft},     {"goright", goright},
                                               {"goup", goup},         {"godown", godown},
                                               {"dropbomb", dropbomb}, {"facing", facing}};

struct Field {
    std::size_t offset;
    Type type;
};

// A table of records: its first slot, the distance between slots, how many
// there are, and each field's place in a record.
struct Table {
    void* base;
    std::size_t stride;
    int slots;
    std::map<std::string, Field> fields;
};

#define FIELD(rec, name, type)                                                                     \
    {                                                                                              \
#name, {                                                                                   \
            offsetof(rec, name), Type::type                                                        \
        }                                                                                          \
    }

const std::map<std::string, Table> tables = {
    {"guy",
     {guy,
      sizeof(guyrec),
      maxguys + 1,
      {FIELD(guyrec, x, single), FIELD(guyrec, y, single), FIELD(guyrec, life, single),
       FIELD(guyrec, score, single), FIELD(guyrec, fuse, long_), FIELD(guyrec, range, integer),
       FIELD(guyrec, bombs, integer), FIELD(guyrec, lives, integer),
       FIELD(guyrec, continues, integer), FIELD(guyrec, hurttime, integer),
       FIELD(guyrec, dietime, integer), FIELD(guyrec, dead, integer),
       FIELD(guyrec, dieframe, integer)}}},
    {"enemy",
     {enemy,
      sizeof(enemyrec),
      maxenemies + 1,
      {FIELD(enemyrec, x, single), FIELD(enemyrec, y, single), FIELD(enemyrec, dir, integer),
       FIELD(enemyrec, dying, integer)}}},
    {"bomb",
     {bomb,
      sizeof(bombrec),
      maxbombs + 1,
      {FIELD(bombrec, fuse, integer), FIELD(bombrec, fusetotal, integer),
       FIELD(bombrec, range, integer), FIELD(bombrec, x, integer), FIELD(bombrec, y, integer),
       FIELD(bombrec, exploded, integer), FIELD(bombrec, owner, integer)}}},
    {"fire",
     {fire,
      sizeof(firerec),
      maxfires + 1,
      {FIELD(firerec, x, integer), FIELD(firerec, y, integer), FIELD(firerec, kind, integer),
       FIELD(firerec, count, integer), FIELD(firerec, length, integer),
       FIELD(firerec, burning, integer), FIELD(firerec, owner, integer)}}},
    {"coin",
     {coin,
      sizeof(coinrec),
      maxcoins + 1,
      {FIELD(coinrec, x, integer), FIELD(coinrec, y, integer), FIELD(coinrec, spin, integer),
       FIELD(coinrec, taken, integer)}}},
    {"powerup",
     {powerup,
      sizeof(poweruprec),
      maxpowerups + 1,
      {FIELD(poweruprec, kind, integer), FIELD(poweruprec, amount, integer),
       FIELD(poweruprec, x, integer), FIELD(poweruprec, y, integer),
       FIELD(poweruprec, timeleft, integer), FIELD(poweruprec, frame, integer)}}},
    {"popup",
     {popup,
      sizeof(popuprec),
      maxpopups + 1,
      {FIELD(popuprec, x, integer), FIELD(popuprec, y, single), FIELD(popuprec, timeleft, integer),
       FIELD(popuprec, points, integer), FIELD(popuprec, owner, integer)}}},
};

const std::map<std::string, Field> squarefields = {FIELD(squarerec, kind, single),
                                                   FIELD(squarerec, fireowner, integer),
                                                   FIELD(squarerec, bombflag, integer)};

#undef FIELD

// Reads a whole decimal integer; false for anything else.
bool readwhole(const std::string& s, long& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    v = std::strtol(s.c_str(), &end, 10);
    return errno == 0 && *end == 0;
}

// Stores value at a slot of the given type, if it is a number that fits.
std::string store(const Slot& s, const std::string& value) {
    if (s.type == Type::single) {
        char* end = nullptr;
        float v = std::strtof(value.c_str(), &end);
        if (value.empty() || *end != 0 || !std::isfinite(v)) return "not a number: " + value;
        *static_cast<Single*>(s.at) = v;
        return "";
    }
    long v;
    if (!readwhole(value, v)) return "not a whole number: " + value;
    if (s.type == Type::integer) {
        if (v < std::numeric_limits<Integer>::min() || v > std::numeric_limits<Integer>::max())
            return value + " does not fit an Integer field";
        *static_cast<Integer*>(s.at) = Integer(v);
    } else {
        if (v < std::numeric_limits<Long>::min() || v > std::numeric_limits<Long>::max())
            return value + " does not fit a Long field";
        *static_cast<Long*>(s.at) = Long(v);
    }
    return "";
}

// A name taken apart: base, the slots in parentheses, and the field after a dot.
struct Name {
    std::string base, field;
    long index[2] = {0, 0};
    int indices = 0;
};

bool parsename(const std::string& text, Name& n) {
    std::size_t open = text.find('(');
    if (open == std::string::npos) {
        n.base = text;
        return !text.empty() && text.find_first_of(").,") == std::string::npos;
    }
    n.base = text.substr(0, open);
    std::size_t close = text.find(')', open);
    if (close == std::string::npos || n.base.empty()) return false;
    std::string inside = text.substr(open + 1, close - open - 1);
    std::size_t comma = inside.find(',');
    std::string parts[2] = {inside.substr(0, comma),
                            comma == std::string::npos ? "" : inside.substr(comma + 1)};
    n.indices = comma == std::string::npos ? 1 : 2;
    for (int i = 0; i < n.indices; ++i)
        if (!readwhole(parts[i], n.index[i])) return false;
    std::string rest = text.substr(close + 1);
    if (rest.empty()) return true;
    if (rest[0] != '.' || rest.size() < 2) return false;
    n.field = rest.substr(1);
    return true;
}

// Slot i of a table of count, or why it is not one.
std::string inrange(const std::string& base, long i, long count) {
    if (i >= 0 && i < count) return "";
    return base + " has slots 0 to " + std::to_string(count - 1) + ", not " + std::to_string(i);
}

} // namespace

std::string setfield(const std::string& name, const std::string& value) {
    Name n;
    if (!parsename(name, n)) return "cannot read the name " + name;

    if (auto s = scalars.find(n.base); s != scalars.end()) {
        if (n.indices != 0 || !n.field.empty()) return n.base + " is a single variable";
        return store(s->second, value);
    }
    if (auto f = flags.find(n.base); f != flags.end()) {
        if (n.indices != 1 || !n.field.empty())
            return n.base + " takes one slot: " + n.base + "(1)";
        if (std::string why = inrange(n.base, n.index[0], 3); !why.empty()) return why;
        return store({f->second + n.index[0], Type::integer}, value);
    }
    if (n.base == "levelrow") {
        if (n.indices != 1 || !n.field.empty()) return "levelrow takes one slot: levelrow(1)";
        if (std::string why = inrange(n.base, n.index[0], 14); !why.empty()) return why;
        levelrow[n.index[0]] = value;
        return "";
    }
    if (n.base == "square") {
        if (n.indices != 2) return "square takes two slots: square(x,y).kind";
        if (std::string why = inrange("square's x", n.index[0], 18); !why.empty()) return why;
        if (std::string why = inrange("square's y", n.index[1], 14); !why.empty()) return why;
        auto f = squarefields.find(n.field);
        if (f == squarefields.end()) return "a square has no field \"" + n.field + "\"";
        char* at = reinterpret_cast<char*>(&square[n.index[0]][n.index[1]]);
        return store({at + f->second.offset, f->second.type}, value);
    }
    auto t = tables.find(n.base);
    if (t == tables.end()) return "no shared variable is called " + n.base;
    const Table& table = t->second;
    if (n.indices != 1) return n.base + " takes one slot: " + n.base + "(1).field";
    if (std::string why = inrange(n.base, n.index[0], table.slots); !why.empty()) return why;
    auto f = table.fields.find(n.field);
    if (f == table.fields.end()) return "a " + n.base + " has no field \"" + n.field + "\"";
    char* at = static_cast<char*>(table.base) + std::size_t(n.index[0]) * table.stride;
    return store({at + f->second.offset, f->second.type}, value);
}
