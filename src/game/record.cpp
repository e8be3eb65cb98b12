// The game's record: kept as the game reads the outside world, and read back
// in the same order in a replay.
#include "game/record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <chrono>
#include <csignal>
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

long frames() {
    return steps > 0 ? steps - 1 : 0;
}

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
bool regularfile = false; // the record is a file on a disk (not a pipe or a device)
// A write failed: the record stays as it was before it, a valid record cut
// short, and nothing more is written.
bool writefailed = false;
off_t written = 0;   // the bytes of the record's whole parts in the file
long keptframes = 0; // the frames they hold
std::string buf, tickbuf;
std::size_t boundary = 0, tickboundary = 0;
long pendingsteps = 0, pendingatboundary = 0;
long pendingsame = 0, sameatboundary = 0;
Long lasttick = 0;
FrameInput lastread; // each key's held state as last read
std::chrono::steady_clock::time_point lastflush;
constexpr auto flushevery = std::chrono::seconds(1);

// Writes all of n bytes, going on after interruptions; false when the
// system takes no more (safe in a signal handler, errno telling why).
bool writeall(const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return false;
        if (w == 0) {
            errno = EIO;
            return false;
        }
        p += w;
        n -= std::size_t(w);
    }
    return true;
}

// Writes one whole part of the record (the header, a block), or nothing:
// a part written half-way is taken off a file again, so the record stays
// one that reads as cut short. Safe in a signal handler.
bool writepart(const char* p, std::size_t n) {
    if (writefailed) return false;
    if (writeall(p, n)) {
        written += off_t(n);
        return true;
    }
    writefailed = true;
    int why = errno;
    if (regularfile && ftruncate(fd, written) != 0) {
    }
    errno = why;
    return false;
}

// A write failed during the game: said once, and the game goes on.
void writefailure() {
    const char* why = std::strerror(errno);
    if (written == 0)
        std::fprintf(stderr, "zoff: cannot write the record %s: %s; nothing is recorded\n",
                     path.c_str(), why);
    else
        std::fprintf(stderr,
                     "zoff: cannot write the record %s: %s; it keeps the game's first %ld "
                     "frames, and the game goes on\n",
                     path.c_str(), why, keptframes);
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
    if ((!buf.empty() || !tickbuf.empty()) && !writefailed) {
        std::string block = recordblock(tickbuf, buf);
        if (writepart(block.data(), block.size()))
            keptframes = frames();
        else
            writefailure();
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
    if (boundary + nrun + tickboundary + nsame == 0 || writefailed) return;
    std::size_t nhead = varintbytes(length, head);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(ticklength), uInt(nticklength));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(tickbuf.data()), uInt(tickboundary));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(same), uInt(nsame));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(buf.data()), uInt(boundary));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(run), uInt(nrun));
    for (int i = 0; i < 4; ++i) tail[i] = char(std::uint8_t(crc >> (8 * i)));
    // One block, written in its pieces: all of it or, taken off again, none.
    bool ok = writeall(head, nhead) && writeall(ticklength, nticklength) &&
              writeall(tickbuf.data(), tickboundary) && writeall(same, nsame) &&
              writeall(buf.data(), boundary) && writeall(run, nrun) && writeall(tail, 4);
    if (!ok && regularfile && ftruncate(fd, written) != 0) {
    }
}

} // namespace

void recordending(bool orderly) {
    if (mode == Mode::Recording && orderly) {
        putcheck();
        put(Entry{EntryKind::End, 0});
        flush();
    } else if (mode == Mode::Recording) {
        salvage();
    } else if (mode == Mode::Opened && regularfile) {
        // Only a file the game made goes: never a device or a pipe.
        unlink(path.c_str());
    } else if (mode == Mode::Replaying && orderly) {
        // However a replay ends, it says how it came out.
        std::printf("%s\n", replayline(replayresult()).c_str());
    }
    mode = Mode::Off;
}

namespace {

// ---------------------------------------------------------------------------
// Replaying.

RecordFile record;
EntryStream mainstream, tickstream;
// The next entries of the main stream, decoded ahead as far as asked.
Entry ahead[2];
int aheadcount = 0;
Entry tickentry;       // the tick entry at the front
bool tickheld = false; // tickentry is read and not yet used up
std::uint64_t seedofreplay = 0;
Integer levelofreplay = 0;
long stepsdone = 0; // of a Steps entry at the front
long samedone = 0;  // of a Same entry at the front
Long replayedtick = 0;
FrameInput replayheld; // each key's held state as recorded
ReplayResult result;
// The platform's clock less the game's, once the first tick count is read.
double offset = 0;
bool offsetknown = false;
// How long a replay waiting for a recorded moment rests between looks at
// the viewer's events.
constexpr double idleslice = 20; // ms
// The most events handed to the game at once: a step of a record may hold
// any number of them, and they are run in parts of this many.
constexpr std::size_t eventsatonce = 256;

// The entry k places ahead in the main stream (0 the front); none past its end.
const Entry* peek(int k) {
    while (aheadcount <= k) {
        if (!nextentry(mainstream, ahead[aheadcount])) return nullptr;
        ++aheadcount;
    }
    return &ahead[k];
}

const Entry* front() {
    return peek(0);
}

// The entry at the front is used up.
void advance() {
    if (aheadcount == 0) return;
    ahead[0] = ahead[1];
    --aheadcount;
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
// its end; a record cut short (by a crash, a lost display, a failed write)
// ends after its last whole step.
void settleend() {
    const Entry* e = front();
    if (e && e->kind == EntryKind::Check) {
        const Entry* next = peek(1);
        if (next && next->kind == EntryKind::End) {
            compare(*e, frames());
            advance();
            e = front();
        }
    }
    if (!e) result.cut = true;
    if (!e || e->kind == EntryKind::End) result.over = true;
}

// The viewer of a window replay: Esc and the close box end it at once.
void viewerkey(int ch) {
    if (ch == escapechar) endprogram(0);
}

} // namespace

// ---------------------------------------------------------------------------

bool openrecord(const std::string& file, std::string& error) {
    // Opened without waiting: a FIFO nobody reads would hold the program up
    // for ever before its window.
    fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) {
        error = errno == ENXIO ? "nothing reads it (a FIFO with no reader)" : std::strerror(errno);
        if (fd >= 0) close(fd);
        fd = -1;
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A reader that goes away or a file grown past its limit fails the
    // write, which is said, instead of ending the game by a signal.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    path = file;
    regularfile = S_ISREG(st.st_mode);
    writefailed = false;
    written = 0;
    keptframes = 0;
    mode = Mode::Opened;
    atending(recordending);
    return true;
}

bool loadreplay(const std::string& file, std::string& error) {
    // A FIFO with no writer must not hold the program up: it is opened
    // without waiting, and reads as empty.
    int in = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (in < 0 || fstat(in, &st) != 0) {
        error = std::string("cannot read it: ") + std::strerror(errno);
        if (in >= 0) close(in);
        return false;
    }
    fcntl(in, F_SETFL, fcntl(in, F_GETFL) & ~O_NONBLOCK);
    if (S_ISDIR(st.st_mode)) {
        close(in);
        error = std::string("cannot read it: ") + std::strerror(EISDIR);
        return false;
    }
    RecordReader r;
    if (S_ISREG(st.st_mode)) {
        // A file too large is refused before it is read.
        if (std::uint64_t(st.st_size) > maxrecordbytes) {
            close(in);
            error = "larger than " + std::to_string(maxrecordbytes >> 20) +
                    " MB, more than a record may be (" + std::to_string(st.st_size) + " bytes)";
            return false;
        }
        r.file.blocks.reserve(std::size_t(st.st_size));
    }
    // Read a piece at a time, each checked as it comes: the verdict on a
    // stream is given as soon as its bytes show it, never waiting for its end.
    char chunk[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("cannot read it: ") + std::strerror(errno);
            ok = false;
            break;
        }
        if (n == 0) {
            ok = readdone(r, error);
            break;
        }
        if (!readmore(r, chunk, std::size_t(n), error)) {
            ok = false;
            break;
        }
    }
    close(in);
    return ok && beginreplay(std::move(r.file), error);
}

bool beginreplay(RecordFile file, std::string& error) {
    if (!applyrecordfields(file, seedofreplay, levelofreplay, error)) return false;
    record = std::move(file);
    mainstream = entrystream(record, false);
    tickstream = entrystream(record, true);
    aheadcount = 0;
    tickheld = false;
    stepsdone = 0;
    samedone = 0;
    replayedtick = 0;
    steps = 0;
    result = {};
    replayheld = {};
    offsetknown = false;
    mode = Mode::Replaying;
    atending(recordending);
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
    if (!writepart(header.data(), header.size())) writefailure();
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
            std::uint16_t b = std::uint16_t(1u << bit);
            in.known |= b;
            in.held = std::uint16_t(e->arg % 2 ? in.held | b : in.held & ~b);
        } else if (e->kind == EntryKind::Event) {
            in.events.push_back({EventKind(e->arg), int(e->a), e->x, e->y});
        } else {
            break;
        }
        advance();
        if (in.events.size() == eventsatonce) {
            runinput(in);
            in.events.clear();
        }
    }
    if (!result.over) runinput(in);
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
        // The record has come to its end in this frame (the game ended
        // with the question up): the rest of it reads the last count.
        if (result.over) return replayedtick;
        if (!tickheld) {
            if (!nextentry(tickstream, tickentry)) {
                parted();
                return replayedtick;
            }
            tickheld = true;
            samedone = 0;
        }
        if (tickentry.kind == EntryKind::Same) {
            if (++samedone == tickentry.arg) tickheld = false;
        } else {
            // The tick count wraps after 2^32 ms, as it did in the recorded game.
            replayedtick =
                Long(std::uint32_t(std::uint64_t(replayedtick) + std::uint64_t(tickentry.arg)));
            tickheld = false;
        }
        if (!offsetknown) {
            offset = tickdiff(gettickcount(), replayedtick);
            offsetknown = true;
        }
        // The replay goes on at the recorded pace: wait for the moment the
        // tick count was read at, taking the viewer's events meanwhile. Tick
        // counts are compared by their difference, so a record that runs
        // across the wrap waits as anywhere else.
        const double due = platformtime(replayedtick);
        for (double left; (left = tickdiff(due, precisetickcount())) > 0;) {
            // On a clock that moves only by waits nobody is watching: no slices.
            restuntil(theclock().stopped ? due : precisetickcount() + std::min(left, idleslice));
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
        // The recorded game may have ended with the question up (Esc, the
        // close box, a signal): the replay ends here too.
        settleend();
        if (result.over) return false;
        const Entry* e = front();
        if (e->kind != EntryKind::Answer) {
            parted();
            return false;
        }
        bool yes = e->arg == 1;
        advance();
        return yes;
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
            advance();
            stepsdone = 0;
        }
        ++steps;
        if (frames() > 0 && frames() % checkevery == 0) {
            e = front();
            if (!e || e->kind != EntryKind::Check) return parted();
            compare(*e, frames() - 1);
            advance();
        }
        settleend();
    }
}

void endgame() {
    if (mode != Mode::Replaying) endprogram(0); // a record closes as the program ends
    settleend();
    if (!result.over) {
        // The record goes on where the game ended: it parts here.
        result.gameended = true;
        parted();
    }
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
    const std::string n = std::to_string(r.frames);
    if (r.firstdiff >= 0) {
        std::string line = "replay: state differs from frame " + std::to_string(r.firstdiff);
        return r.gameended ? line + ": the game ended there, and the record goes on" : line;
    }
    if (!r.over) return "replay: stopped at frame " + n + ", before the record's end";
    if (r.cut)
        return "replay: the record was cut short at frame " + n + ", the state matches up to it";
    return "replay: " + n + " frames, state matches";
}

int replaystatus(const ReplayResult& r) {
    if (r.firstdiff >= 0) return 3;
    return r.over && r.cut ? 4 : 0;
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
