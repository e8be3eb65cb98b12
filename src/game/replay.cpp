// The game's side of a record: its header, its hash and its start.
#include "game/replay.h"

#include <cstdio>
#include <cstdlib>

#include "game/startup.h"
#include "platform/journal.h"
#include "screens/form1.h"
#include "state/state.h"

namespace {

// Set by loadreplay from a record's header and read back through replayseed and replaylevel.
std::uint64_t seedofreplay = 0;
Integer levelofreplay = 0;

// A whole number from a record's text in [lo, hi].
bool whole(const std::string& text, long long lo, long long hi, long long& v) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll skips leading blanks and accepts a "+". Checking *end == 0 refuses trailing
    // characters, as in "12x".
    v = std::strtoll(text.c_str(), &end, 10);
    return *end == 0 && v >= lo && v <= hi;
}

} // namespace

// Folds framecount, then batchstart, into statehash: each value is XORed in and the result
// multiplied by a fixed odd constant. The order of the two values changes the result.
std::uint64_t gamehash() {
    std::uint64_t h = statehash();
    for (std::int64_t v : {std::int64_t(framecount), std::int64_t(batchstart)})
        h = (h ^ std::uint64_t(v)) * 1099511628211ull;
    return h;
}

// applyrecordfields reads back every name written here except program.
std::vector<std::pair<std::string, std::string>> recordfields(std::uint64_t seed,
                                                              Integer firstlevel) {
    char speed[32];
    std::snprintf(speed, sizeof speed, "%.9g", double(gamespeed));
    return {{"program", "zoff " ZOFF_VERSION},
            {"seed", std::to_string(seed)},
            {"players", std::to_string(players)},
            {"level", std::to_string(firstlevel)},
            {"gamespeed", speed},
            {"firedelay", std::to_string(firedelay)},
            {"powerupchance", std::to_string(powerupchance)},
            {"shakefactor", std::to_string(shakefactor)},
            {"rangelimit", std::to_string(rangelimit)},
            {"fuselimit", std::to_string(fuselimit)},
            {"bombnumberlimit", std::to_string(bombnumberlimit)}};
}

bool applyrecordfields(const JournalFile& f, std::uint64_t& seed, Integer& firstlevel,
                       std::string& error) {
    // Gives the first field with that name, or null if there is none.
    auto field = [&](const char* name) -> const std::string* {
        for (const auto& [n, v] : f.fields)
            if (n == name) return &v;
        return nullptr;
    };
    const std::string* s = field("seed");
    // The seed must be digits only, at most 20 of them, the most an unsigned 64-bit number can
    // have.
    if (!s || s->empty() || s->find_first_not_of("0123456789") != std::string::npos ||
        s->size() > 20) {
        error = "corrupt: no seed";
        return false;
    }
    seed = std::strtoull(s->c_str(), nullptr, 10);
    struct Whole {
        const char* name;
        long long lo, hi;
        long long value;
    };
    // players is limited to 1-2 and level to 0-32767. The other settings are limited to the signed
    // 16-bit range.
    Whole w[] = {{"players", 1, 2, 0},
                 {"level", 0, 32767, 0},
                 {"firedelay", -32768, 32767, 0},
                 {"powerupchance", -32768, 32767, 0},
                 {"shakefactor", -32768, 32767, 0},
                 {"rangelimit", -32768, 32767, 0},
                 {"fuselimit", -32768, 32767, 0},
                 {"bombnumberlimit", -32768, 32767, 0}};
    for (Whole& x : w) {
        const std::string* v = field(x.name);
        if (!v || !whole(*v, x.lo, x.hi, x.value)) {
            error = std::string("corrupt: no valid ") + x.name;
            return false;
        }
    }
    const std::string* g = field("gamespeed");
    char* end = nullptr;
    double speed = g ? std::strtod(g->c_str(), &end) : 0;
    // strtod must consume the whole text. The negated range test also refuses NaN.
    if (!g || g->empty() || *end != 0 || !(speed >= 1 && speed <= 1000)) {
        error = "corrupt: no valid gamespeed";
        return false;
    }
    // Settings are assigned only after every field has proved valid, so a bad record changes no
    // setting.
    players = Integer(w[0].value);
    firstlevel = Integer(w[1].value);
    firedelay = Integer(w[2].value);
    powerupchance = Integer(w[3].value);
    shakefactor = Integer(w[4].value);
    rangelimit = Integer(w[5].value);
    fuselimit = Integer(w[6].value);
    bombnumberlimit = Integer(w[7].value);
    gamespeed = Single(speed);
    return true;
}

bool loadreplay(const std::string& path, std::string& error) {
    JournalFile f;
    if (!loadjournal(path, f, error)) return false;
    // The fields are applied before beginreplay takes the file, so a record with bad fields never
    // begins replaying.
    if (!applyrecordfields(f, seedofreplay, levelofreplay, error)) return false;
    beginreplay(std::move(f));
    return true;
}

std::uint64_t replayseed() {
    return seedofreplay;
}

Integer replaylevel() {
    return levelofreplay;
}

void startjournal(std::uint64_t seed, Integer firstlevel) {
    // A header is written only when recordopen reports that a record is open.
    if (recordopen()) beginrecord(recordfields(seed, firstlevel));
    journalstate(gamehash);
    journalwindow(Form1);
}
