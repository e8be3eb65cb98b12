// The shared state as one table of plain rows: every shared variable, every
// per-player flag array and every field of every record table, by the name the
// game gives it. Resetting, hashing, the runner's dump and its "set" all walk
// this table, so a variable added to the state is added here once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "picture/types.h"

// How a value is stored.
enum class VarType { integer, long_, single, text };

// One index of an array: its slots, the bytes from one slot to the next, and
// the slots the game puts its values in (the others stay as reset).
struct VarIndex {
    int slots;
    std::size_t stride;
    int first, last;
};

// A single variable has no index, a flag array or the map's rows one, a
// record table's field one (slot 0 exists and is never used), the board's
// fields two (x, then y).
struct StateVar {
    const char* name;  // "level", "goleft", "guy", "square", "levelrow"
    const char* field; // the record's field ("x", "kind"); "" for a variable or an array
    VarType type;
    void* at;             // the value, or the field in slot 0 (slot 0, 0 of the board)
    int indices;          // 0, 1 or 2
    VarIndex index[2];    // the first `indices` of them are used
    const Integer* count; // records 1 to *count are live (none past the table); nullptr: all slots
};

// The table, in the order the runner's dump shows it: the variables, the
// record counts, the records table by table, the flags, the board, the map.
std::span<const StateVar> statevars();

// The row of a variable with no index; the table's own and those a user adds
// beside it (the frame loop's counters).
constexpr StateVar scalarvar(const char* name, Integer* at) {
    return {name, "", VarType::integer, at, 0, {}, nullptr};
}
constexpr StateVar scalarvar(const char* name, Long* at) {
    return {name, "", VarType::long_, at, 0, {}, nullptr};
}
constexpr StateVar scalarvar(const char* name, Single* at) {
    return {name, "", VarType::single, at, 0, {}, nullptr};
}

// Where slot (i, j) of a row's value lives; j is 0 for a row of fewer indices.
void* varat(const StateVar& v, int i, int j = 0);
// The last slot of the first index that holds a live value: the count's, kept
// inside the table, or the last slot when every slot is live.
int lastlive(const StateVar& v);

// Sets every slot of a row to zero, or to the empty text.
void clearvar(const StateVar& v);

// FNV-1a, 64 bits, over fixed-width little-endian values only: an Integer is
// 2 bytes, a Long 4, a Single its 4 IEEE bytes, a text its length as 4 bytes
// and then its bytes. Nothing depends on the width of size_t or on padding,
// so a 32-bit build hashes a state as a 64-bit build does.
struct StateHasher {
    std::uint64_t h = 14695981039346656037ull;
    void byte(unsigned char b) { h = (h ^ b) * 1099511628211ull; }
    void add(std::uint32_t v, int bytes);
    void add(const StateVar& v, int i, int j);
    // Every live slot of a row: all of them, or records 1 to its count.
    void add(const StateVar& v);
};
