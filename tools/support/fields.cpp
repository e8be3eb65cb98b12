/*
 * Sets one piece of the shared state from a name and a text value. parsename splits a name such as
 * "square(4,2).kind" into its base, up to two slots and a field. setfield finds the base among
 * runnervars' rows and checks the number of slots and their ranges against that row. store then
 * turns the text into the slot's type and writes it. A table of records is a run of neighbouring
 * rows with the same name, one per field, so the field is looked up only within that run.
 */
#include "support/fields.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "game/startup.h"
#include "state/state.h"

namespace {

// Reads a whole decimal integer; false for anything else.
bool readwhole(const std::string& s, long& v) {
    // An empty text is refused here, since strtol would read it as 0 with nothing left over;
    // strtol lets leading spaces through, but trailing text and overflow of long are refused.
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    v = std::strtol(s.c_str(), &end, 10);
    return errno == 0 && *end == 0;
}

// Stores value at a slot of the given type, if it is a number that fits (a
// text is taken as it stands).
std::string store(void* at, VarType type, const std::string& value) {
    if (type == VarType::text) {
        *static_cast<std::string*>(at) = value;
        return "";
    }
    if (type == VarType::single) {
        char* end = nullptr;
        float v = std::strtof(value.c_str(), &end);
        // isfinite turns away "inf", "nan" and values too big for a float.
        if (value.empty() || *end != 0 || !std::isfinite(v)) return "not a number: " + value;
        *static_cast<Single*>(at) = v;
        return "";
    }
    long v;
    if (!readwhole(value, v)) return "not a whole number: " + value;
    if (type == VarType::integer) {
        // Checked against the field's own limits before narrowing, so a value too large is
        // reported and nothing is written.
        if (v < std::numeric_limits<Integer>::min() || v > std::numeric_limits<Integer>::max())
            return value + " does not fit an Integer field";
        *static_cast<Integer*>(at) = Integer(v);
    } else {
        if (v < std::numeric_limits<Long>::min() || v > std::numeric_limits<Long>::max())
            return value + " does not fit a Long field";
        *static_cast<Long*>(at) = Long(v);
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
        // Without parentheses the whole text is the base, and a stray ')', '.' or ',' makes it
        // unreadable.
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
    // Every slot must be a whole number: "a(1,2,3)" leaves "2,3" as the second part, which fails,
    // and "a()" fails on its empty first part.
    for (int i = 0; i < n.indices; ++i)
        if (!readwhole(parts[i], n.index[i])) return false;
    std::string rest = text.substr(close + 1);
    if (rest.empty()) return true;
    // Anything after ')' must be a dot and at least one character of field name.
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

const std::vector<StateVar>& runnervars() {
    static const std::vector<StateVar> vars = [] {
        std::vector<StateVar> v = {scalarvar("framecount", &framecount),
                                   scalarvar("batchstart", &batchstart)};
        v.insert(v.end(), statevars().begin(), statevars().end());
        return v;
    }();
    return vars;
}

std::string setfield(const std::string& name, const std::string& value) {
    Name n;
    if (!parsename(name, n)) return "cannot read the name " + name;

    // The rows of that name: one for a variable or an array, one a field for
    // a table of records.
    const auto& vars = runnervars();
    auto first =
        std::find_if(vars.begin(), vars.end(), [&](const StateVar& v) { return n.base == v.name; });
    if (first == vars.end()) return "no shared variable is called " + n.base;
    // The run of rows under that name ends at the first row named otherwise.
    auto end = std::find_if(first, vars.end(), [&](const StateVar& v) { return n.base != v.name; });
    const StateVar& v = *first;
    const bool records = *v.field != 0;

    if (v.indices == 0) {
        if (n.indices != 0 || !n.field.empty()) return n.base + " is a single variable";
        return store(v.at, v.type, value);
    }
    if (v.indices == 2) {
        if (n.indices != 2) return n.base + " takes two slots: " + n.base + "(x,y)." + v.field;
        if (std::string why = inrange(n.base + "'s x", n.index[0], v.index[0].slots); !why.empty())
            return why;
        if (std::string why = inrange(n.base + "'s y", n.index[1], v.index[1].slots); !why.empty())
            return why;
    } else {
        if (n.indices != 1 || (!records && !n.field.empty()))
            return n.base + " takes one slot: " + n.base + "(1)" + (records ? ".field" : "");
        if (std::string why = inrange(n.base, n.index[0], v.index[0].slots); !why.empty())
            return why;
    }
    // Records take the second slot as 0 when the table has only one.
    if (!records) return store(varat(v, int(n.index[0])), v.type, value);
    auto f = std::find_if(first, end, [&](const StateVar& r) { return n.field == r.field; });
    if (f == end) return "a " + n.base + " has no field \"" + n.field + "\"";
    return store(varat(*f, int(n.index[0]), int(n.index[1])), f->type, value);
}
