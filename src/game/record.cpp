// The game's record: kept as the game reads the outside world, and read back
// in the same order in a replay.
#include "game/record.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/form1.h"
#include "game/players.h"
#include "game/startup.h"
#include "platform/clock.h"
#include "platform/ending.h"
#include "platform/keyboard.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "state/state.h"

namespace {

enum class Mode { Off, Opened, Recording, Replaying };
Mode mode = Mode::Off;
long steps = 0; // steps ended: the start-up, then the frames

// The players' ten keys, in the order of FrameInput's bits.
int keybit(int key) {
    for (int n = 1; n <= 2; ++n) {
        const keyset& k = playerkeys[n];
        const int keys[] = {k.left, k.right, k.up, k.down, k.drop};
        for (int i = 0; i < 5; ++i)
            if (keys[i] == key) return (n - 1) * 5 + i;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Recording. Entries gather in buf, tick entries in tickbuf, and go to the
// file as one block at least once a second. The steps that ended since the
// last entry are written as one run when something else comes, and so are
// the tick counts read the same as the last; boundary and tickboundary are
// where the buffers stood when the last step ended, with pendingatboundary
// steps and sameatboundary reads not yet written.

int fd = -1;
std::string path;
std::string buf, tickbuf;
std::size_t boundary = 0, tickboundary = 0;
long pendingsteps = 0, pendingatboundary = 0;
long pendingsame = 0, sameatboundary = 0;
Long lasttick = 0;
FrameInput lastread; // each key's held state as last read
std::chrono::steady_clock::time_point lastflush;
constexpr auto flushevery = std::chrono::seconds(1);

// Writes all of n bytes, going on after interruptions (safe in a signal handler).
void writeall(const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        p += w;
        n -= std::size_t(w);
    }
}

// Writes what is pending of a run (the steps that ended since the last
// entry, or the tick counts read the same as the last) as one entry.
void putrun(EntryKind kind, long& pending, std::string& out) {
    if (pending == 0) return;
    Entry s;
    s.kind = kind;
    s.arg = pending;
    pending = 0;
    encodeentry(s, out);
}

void put(const Entry& e) {
    putrun(EntryKind::Steps, pendingsteps, buf);
    encodeentry(e, buf);
}

// Writes what gathered as one block.
void flush() {
    putrun(EntryKind::Steps, pendingsteps, buf);
    putrun(EntryKind::Same, pendingsame, tickbuf);
    if (!buf.empty() || !tickbuf.empty()) {
        std::string block = recordblock(tickbuf, buf);
        writeall(block.data(), block.size());
    }
    buf.clear();
    tickbuf.clear();
    boundary = tickboundary = 0;
    pendingatboundary = sameatboundary = 0;
    lastflush = std::chrono::steady_clock::now();
}

void putcheck() {
    Entry e;
    e.kind = EntryKind::Check;
    e.hash = gamehash();
    put(e);
}

// A run entry's bytes (Steps or Same): none for an empty run.
std::size_t runbytes(EntryKind kind, long n, char* out) {
    return n > 0 ? tagbytes(kind, std::uint64_t(n), out) : 0;
}

// The program breaks off (a crash, a lost display): the record keeps its
// whole steps, each buffer up to its boundary and the runs not yet written,
// written without allocating.
void salvage() {
    char run[16], same[16], ticklength[16], head[16], tail[4];
    std::size_t nrun = runbytes(EntryKind::Steps, pendingatboundary, run);
    std::size_t nsame = runbytes(EntryKind::Same, sameatboundary, same);
    std::size_t nticklength = varintbytes(tickboundary + nsame, ticklength);
    std::size_t length = nticklength + tickboundary + nsame + boundary + nrun;
    if (boundary + nrun + tickboundary + nsame == 0) return;
    std::size_t nhead = varintbytes(length, head);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(ticklength), uInt(nticklength));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(tickbuf.data()), uInt(tickboundary));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(same), uInt(nsame));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(buf.data()), uInt(boundary));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(run), uInt(nrun));
    for (int i = 0; i < 4; ++i) tail[i] = char(std::uint8_t(crc >> (8 * i)));
    writeall(head, nhead);
    writeall(ticklength, nticklength);
    writeall(tickbuf.data(), tickboundary);
    writeall(same, nsame);
    writeall(buf.data(), boundary);
    writeall(run, nrun);
    writeall(tail, 4);
}

} // namespace

void recordending(bool orderly) {
    if (mode == Mode::Recording && orderly) {
        putcheck();
        put(Entry{EntryKind::End, 0});
        flush();
    } else if (mode == Mode::Recording) {
        salvage();
    } else if (mode == Mode::Opened) {
        unlink(path.c_str());
    }
    mode = Mode::Off;
}

namespace {

// ---------------------------------------------------------------------------
// Replaying.

RecordFile record;
std::uint64_t seedofreplay = 0;
Integer levelofreplay = 0;
std::size_t at = 0;     // the next entry
long stepsdone = 0;     // of a Steps entry at the front
std::size_t tickat = 0; // the next tick entry
long samedone = 0;      // of a Same entry at the front
Long replayedtick = 0;
FrameInput replayheld; // each key's held state as recorded
ReplayResult result;
// The platform's clock less the game's, once the first tick count is read.
double offset = 0;
bool offsetknown = false;
// How long a replay waiting for a recorded moment rests between looks at
// the viewer's events.
constexpr double idleslice = 20; // ms

const Entry* front() {
    return at < record.entries.size() ? &record.entries[at] : nullptr;
}

long frames() {
    return steps > 0 ? steps - 1 : 0;
}

// The game and the record part ways here: the state differs by now. The
// replay ends at the frame's end.
void parted() {
    if (result.firstdiff < 0) result.firstdiff = frames();
    result.over = true;
}

void compare(const Entry& e, long frame) {
    if (result.firstdiff < 0 && gamehash() != e.hash) result.firstdiff = frame;
}

// Settles the record's end at the front, if it is there: its last hash, then
// its end; a record cut short ends after its last whole step.
void settleend() {
    const Entry* e = front();
    if (e && e->kind == EntryKind::Check && at + 1 < record.entries.size() &&
        record.entries[at + 1].kind == EntryKind::End) {
        compare(*e, frames());
        ++at;
        e = front();
    }
    if (!e || e->kind == EntryKind::End) result.over = true;
}

// The viewer of a window replay: Esc and the close box end it at once.
void viewerkey(int ch) {
    if (ch == escapechar) endprogram(0);
}

} // namespace

// ---------------------------------------------------------------------------

bool openrecord(const std::string& file, std::string& error) {
    fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    path = file;
    mode = Mode::Opened;
    atending(recordending);
    return true;
}

bool loadreplay(const std::string& file, std::string& error) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) {
        error = std::string("cannot read it: ") + std::strerror(errno);
        return false;
    }
    std::string bytes;
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, n);
    bool failed = std::ferror(in) != 0;
    int why = errno;
    std::fclose(in);
    if (failed) {
        error = std::string("cannot read it: ") + std::strerror(why);
        return false;
    }
    RecordFile f;
    return readrecord(bytes, f, error) && beginreplay(std::move(f), error);
}

bool beginreplay(RecordFile file, std::string& error) {
    if (!applyrecordfields(file, seedofreplay, levelofreplay, error)) return false;
    record = std::move(file);
    at = 0;
    stepsdone = 0;
    tickat = 0;
    samedone = 0;
    replayedtick = 0;
    steps = 0;
    result = {};
    replayheld = {};
    offsetknown = false;
    mode = Mode::Replaying;
    return true;
}

std::uint64_t replayseed() {
    return seedofreplay;
}

Integer replaylevel() {
    return levelofreplay;
}

bool recording() {
    return mode == Mode::Recording;
}

bool replaying() {
    return mode == Mode::Replaying;
}

void startrecord(std::uint64_t seed, Integer firstlevel) {
    if (mode != Mode::Opened) return;
    std::string header = recordheader(recordfields(seed, firstlevel));
    writeall(header.data(), header.size());
    mode = Mode::Recording;
    steps = pendingsteps = pendingsame = 0;
    lasttick = 0;
    lastread = {};
    lastflush = std::chrono::steady_clock::now();
}

void closerecord() {
    if (fd >= 0) close(fd);
    fd = -1;
    mode = Mode::Off;
    buf.clear();
    tickbuf.clear();
    boundary = tickboundary = 0;
    pendingsteps = pendingatboundary = pendingsame = sameatboundary = 0;
    steps = 0;
    record = {};
    result = {};
}

void takeinput() {
    doevents();
    if (mode != Mode::Replaying || result.over) return;
    // The keys whose answer changed and the events of this step lie before
    // anything else it holds.
    FrameInput in;
    settleend();
    for (const Entry* e = front(); e && !result.over; e = front()) {
        if (e->kind == EntryKind::Key) {
            int bit = keybit(int(e->arg / 2));
            if (bit < 0) return parted(); // a key the game never reads
            in.known |= std::uint16_t(1u << bit);
            if (e->arg % 2) in.held |= std::uint16_t(1u << bit);
        } else if (e->kind == EntryKind::Event) {
            in.events.push_back({EventKind(e->arg), int(e->a), e->x, e->y});
        } else {
            break;
        }
        ++at;
    }
    runinput(in);
}

void runinput(const FrameInput& in) {
    replayheld.held = std::uint16_t((replayheld.held & ~in.known) | (in.held & in.known));
    for (const InputEvent& e : in.events) {
        runevent(e);
        if (result.over) return; // the game ended with this event
    }
}

void takeevent(const InputEvent& e) {
    if (mode == Mode::Replaying) {
        if (e.kind == EventKind::Press) viewerkey(e.code);
        return;
    }
    if (mode == Mode::Recording) {
        Entry r;
        r.kind = EntryKind::Event;
        r.arg = int(e.kind);
        r.a = e.code;
        r.x = e.x;
        r.y = e.y;
        put(r);
    }
    runevent(e);
}

bool keyread(int key) {
    int bit = keybit(key);
    if (mode == Mode::Replaying) return bit >= 0 && (replayheld.held >> bit & 1);
    bool held = keyheld(key);
    if (mode == Mode::Recording && bit >= 0) {
        std::uint16_t b = std::uint16_t(1u << bit);
        if (!(lastread.known & b) || bool(lastread.held & b) != held) {
            lastread.known |= b;
            lastread.held = std::uint16_t(held ? lastread.held | b : lastread.held & ~b);
            put(Entry{EntryKind::Key, key * 2 + (held ? 1 : 0)});
        }
    }
    return held;
}

Long gametick() {
    if (mode == Mode::Replaying) {
        if (tickat >= record.ticks.size()) {
            parted();
            return replayedtick;
        }
        const Entry& e = record.ticks[tickat];
        if (e.kind == EntryKind::Same) {
            if (++samedone == e.arg) {
                ++tickat;
                samedone = 0;
            }
        } else {
            replayedtick = Long(std::uint32_t(std::int64_t(replayedtick) + e.arg));
            ++tickat;
        }
        if (!offsetknown) {
            offset = double(gettickcount()) - replayedtick;
            offsetknown = true;
        }
        // The replay goes on at the recorded pace: wait for the moment the
        // tick count was read at, taking the viewer's events meanwhile.
        for (double due = platformtime(replayedtick); gettickcount() < due;) {
            restuntil(std::min(due, precisetickcount() + idleslice));
            doevents();
        }
        return replayedtick;
    }
    Long now = gettickcount();
    if (mode != Mode::Recording) return now;
    if (now == lasttick) {
        ++pendingsame;
        return now;
    }
    putrun(EntryKind::Same, pendingsame, tickbuf);
    encodeentry(Entry{EntryKind::Tick, std::int64_t(now) - std::int64_t(lasttick)}, tickbuf);
    lasttick = now;
    return now;
}

double platformtime(double gametime) {
    return mode == Mode::Replaying ? gametime + offset : gametime;
}

bool askcontinue(const std::string& question) {
    if (mode == Mode::Replaying) {
        settleend();
        const Entry* e = front();
        if (!e || e->kind != EntryKind::Answer) {
            parted();
            return false;
        }
        ++at;
        return e->arg == 1;
    }
    bool yes = askyesno(question);
    if (mode == Mode::Recording) put(Entry{EntryKind::Answer, yes ? 1 : 0});
    return yes;
}

void endstep() {
    if (mode == Mode::Recording) {
        ++steps;
        ++pendingsteps;
        if (frames() > 0 && frames() % checkevery == 0) putcheck();
        boundary = buf.size();
        pendingatboundary = pendingsteps;
        tickboundary = tickbuf.size();
        sameatboundary = pendingsame;
        if (steps <= 2 || std::chrono::steady_clock::now() - lastflush >= flushevery) flush();
    } else if (mode == Mode::Replaying && !result.over) {
        const Entry* e = front();
        if (!e || e->kind != EntryKind::Steps) return parted();
        if (++stepsdone == e->arg) {
            ++at;
            stepsdone = 0;
        }
        ++steps;
        if (frames() > 0 && frames() % checkevery == 0) {
            e = front();
            if (!e || e->kind != EntryKind::Check) return parted();
            compare(*e, frames() - 1);
            ++at;
        }
        settleend();
    }
}

void endgame() {
    if (mode != Mode::Replaying) endprogram(0); // a record closes as the program ends
    settleend();
    if (!result.over) parted(); // the record goes on where the game ended
}

ReplayResult replayresult() {
    ReplayResult r = result;
    r.frames = frames();
    return r;
}

bool replayover() {
    return mode == Mode::Replaying && result.over;
}

std::string replayline(const ReplayResult& r) {
    if (r.firstdiff < 0) return "replay: " + std::to_string(r.frames) + " frames, state matches";
    return "replay: state differs from frame " + std::to_string(r.firstdiff);
}

int replaystatus(const ReplayResult& r) {
    return r.firstdiff < 0 ? 0 : 3;
}

// ---------------------------------------------------------------------------
// The record's header and hash.

namespace {

// A whole number from a record's text in [lo, hi].
bool wholetext(const std::string& text, long long lo, long long hi, long long& v) {
    if (text.empty()) return false;
    char* end = nullptr;
    v = std::strtoll(text.c_str(), &end, 10);
    return *end == 0 && v >= lo && v <= hi;
}

} // namespace

std::uint64_t gamehash() {
    std::uint64_t h = statehash();
    for (std::int64_t v : {std::int64_t(framecount), std::int64_t(batchstart)})
        h = (h ^ std::uint64_t(v)) * 1099511628211ull;
    return h;
}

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

bool applyrecordfields(const RecordFile& f, std::uint64_t& seed, Integer& firstlevel,
                       std::string& error) {
    auto field = [&](const char* name) -> const std::string* {
        for (const auto& [n, v] : f.fields)
            if (n == name) return &v;
        return nullptr;
    };
    const std::string* s = field("seed");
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
        if (!v || !wholetext(*v, x.lo, x.hi, x.value)) {
            error = std::string("corrupt: no valid ") + x.name;
            return false;
        }
    }
    const std::string* g = field("gamespeed");
    char* end = nullptr;
    double speed = g ? std::strtod(g->c_str(), &end) : 0;
    if (!g || g->empty() || *end != 0 || !(speed >= 1 && speed <= 1000)) {
        error = "corrupt: no valid gamespeed";
        return false;
    }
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
