// The journal of a run: written as the program reads the platform, and read
// back in the same order in a replay.
#include "platform/journal.h"

#include "platform/hooks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

enum class Mode { Off, Opened, Recording, Replaying };
Mode mode = Mode::Off;

std::uint64_t (*statehash)() = nullptr;
Window* window = nullptr;
void (*replaydone)(const ReplayResult&) = nullptr;
long steps = 0;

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
bool keyknown[256], keywas[256];
std::chrono::steady_clock::time_point lastflush;
constexpr auto flushevery = std::chrono::seconds(1);

// Replaying.
JournalFile journal;
std::size_t at = 0;     // the next entry
long stepsdone = 0;     // of a Steps entry at the front
std::size_t tickat = 0; // the next tick entry
long samedone = 0;      // of a Same entry at the front
Long replayedtick = 0;
bool keyheldnow[256];
ReplayResult result;

// Writes all of n bytes, going on after interruptions (signal-safe).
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
void putsteps() {
    putrun(EntryKind::Steps, pendingsteps, buf);
}
void putsame() {
    putrun(EntryKind::Same, pendingsame, tickbuf);
}

void put(const Entry& e) {
    putsteps();
    encodeentry(e, buf);
}

// Writes what gathered as one block.
void flush() {
    putsteps();
    putsame();
    if (!buf.empty() || !tickbuf.empty()) {
        std::string block = journalblock(tickbuf, buf);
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
    e.hash = statehash ? statehash() : 0;
    put(e);
}

[[noreturn]] void finish() {
    if (replaydone) replaydone(result);
    std::_Exit(result.firstdiff < 0 ? 0 : 3);
}

// The run and the record parted ways: the state differs by now.
[[noreturn]] void parted() {
    if (result.firstdiff < 0) result.firstdiff = steps;
    finish();
}

const Entry* front() {
    return at < journal.entries.size() ? &journal.entries[at] : nullptr;
}

void compare(const Entry& e, long step) {
    if (result.firstdiff < 0 && statehash && statehash() != e.hash) result.firstdiff = step;
}

// Settles the record's end at the front, if it is there: its last hash, then
// its end.
void settleend() {
    const Entry* e = front();
    if (e && e->kind == EntryKind::Check && at + 1 < journal.entries.size() &&
        journal.entries[at + 1].kind == EntryKind::End) {
        compare(*e, steps);
        ++at;
        e = front();
    }
    if (e && e->kind == EntryKind::End) {
        result.steps = steps;
        finish();
    }
}

// The signals of a crash, and what handled them before the journal did.
constexpr int crashsignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction before[std::size(crashsignals)];

// A crash: the record keeps its whole steps, then the crash goes on as it
// would have.
void crashed(int sig) {
    journalsalvage();
    for (std::size_t i = 0; i < std::size(crashsignals); ++i)
        if (crashsignals[i] == sig) sigaction(sig, &before[i], nullptr);
    raise(sig);
}

} // namespace

bool openrecord(const std::string& file, std::string& error) {
    fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    path = file;
    mode = Mode::Opened;
    return true;
}

bool recordopen() {
    return mode == Mode::Opened;
}

void beginrecord(const std::vector<std::pair<std::string, std::string>>& fields) {
    if (mode != Mode::Opened) return;
    std::string header = journalheader(fields);
    writeall(header.data(), header.size());
    mode = Mode::Recording;
    steps = pendingsteps = pendingsame = 0;
    lasttick = 0;
    for (bool& k : keyknown) k = false;
    lastflush = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < std::size(crashsignals); ++i) {
        struct sigaction sa {};
        sa.sa_handler = crashed;
        sigemptyset(&sa.sa_mask);
        sigaction(crashsignals[i], &sa, &before[i]);
    }
}

bool loadjournal(const std::string& file, JournalFile& out, std::string& error) {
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
    return readjournal(bytes, out, error);
}

void beginreplay(JournalFile file) {
    journal = std::move(file);
    at = 0;
    stepsdone = 0;
    tickat = 0;
    samedone = 0;
    replayedtick = 0;
    steps = 0;
    result = {};
    for (bool& k : keyheldnow) k = false;
    mode = Mode::Replaying;
}

bool recording() {
    return mode == Mode::Recording;
}

bool replaying() {
    return mode == Mode::Replaying;
}

void journalstate(std::uint64_t (*hash)()) {
    statehash = hash;
}

void journalwindow(Window& w) {
    window = &w;
}

Window* journaledwindow() {
    return window;
}

void onreplayend(void (*done)(const ReplayResult&)) {
    replaydone = done;
}

ReplayResult replaysofar() {
    ReplayResult r = result;
    r.steps = steps;
    return r;
}

void journalstep() {
    if (mode == Mode::Recording) {
        ++steps;
        ++pendingsteps;
        if (steps % journalcheckevery == 0) putcheck();
        boundary = buf.size();
        pendingatboundary = pendingsteps;
        tickboundary = tickbuf.size();
        sameatboundary = pendingsame;
        if (steps == 1 || std::chrono::steady_clock::now() - lastflush >= flushevery) flush();
    } else if (mode == Mode::Replaying) {
        const Entry* e = front();
        if (!e || e->kind != EntryKind::Steps) parted();
        if (++stepsdone == e->arg) {
            ++at;
            stepsdone = 0;
        }
        ++steps;
        if (steps % journalcheckevery == 0) {
            e = front();
            if (!e || e->kind != EntryKind::Check) parted();
            compare(*e, steps - 1);
            ++at;
        }
        // A record cut off by a crash ends after its last whole step.
        if (!front()) {
            result.steps = steps;
            finish();
        }
    }
}

Long journaltick(Long now) {
    if (mode == Mode::Recording) {
        if (now == lasttick) {
            ++pendingsame;
            return now;
        }
        putsame();
        Entry e;
        e.kind = EntryKind::Tick;
        e.arg = std::int64_t(now) - std::int64_t(lasttick);
        lasttick = now;
        encodeentry(e, tickbuf);
        return now;
    }
    if (mode != Mode::Replaying) return now;
    if (tickat >= journal.ticks.size()) parted();
    const Entry& e = journal.ticks[tickat];
    if (e.kind == EntryKind::Same) {
        if (++samedone == e.arg) {
            ++tickat;
            samedone = 0;
        }
    } else {
        replayedtick = Long(std::uint32_t(std::int64_t(replayedtick) + e.arg));
        ++tickat;
    }
    return replayedtick;
}

bool journalkey(int code, bool held) {
    if (code < 0 || code > 255) return held;
    if (mode == Mode::Recording) {
        if (!keyknown[code] || keywas[code] != held) {
            keyknown[code] = true;
            keywas[code] = held;
            Entry e;
            e.kind = EntryKind::Key;
            e.arg = code * 2 + (held ? 1 : 0);
            put(e);
        }
        return held;
    }
    if (mode != Mode::Replaying) return held;
    // A key whose read answer changed has its entry just before the read.
    if (const Entry* e = front(); e && e->kind == EntryKind::Key && e->arg / 2 == code) {
        keyheldnow[code] = e->arg % 2 == 1;
        ++at;
    }
    return keyheldnow[code];
}

void journalevent(const Entry& e) {
    if (mode == Mode::Recording) put(e);
}

bool nextreplayevent(Entry& e) {
    if (mode != Mode::Replaying) return false;
    settleend();
    const Entry* f = front();
    if (!f || f->kind != EntryKind::Event) return false;
    e = *f;
    ++at;
    return true;
}

void journalanswer(bool yes) {
    if (mode != Mode::Recording) return;
    Entry e;
    e.kind = EntryKind::Answer;
    e.arg = yes ? 1 : 0;
    put(e);
}

bool replayanswer() {
    settleend();
    const Entry* e = front();
    if (!e || e->kind != EntryKind::Answer) parted();
    ++at;
    return e->arg == 1;
}

void journalending() {
    if (mode == Mode::Recording) {
        putcheck();
        put(Entry{EntryKind::End, 0});
        flush();
        mode = Mode::Off;
    } else if (mode == Mode::Opened) {
        // The run never began (the menu was left): no record.
        unlink(path.c_str());
        mode = Mode::Off;
    } else if (mode == Mode::Replaying) {
        settleend();
    }
}

namespace {

// A run entry's bytes (Steps or Same), made without allocating.
std::size_t runbytes(EntryKind kind, long n, char* out) {
    std::size_t k = 0;
    if (n <= 0) return 0;
    std::uint64_t arg = std::uint64_t(n);
    if (arg < 31) {
        out[k++] = char(std::uint8_t(kind) | std::uint8_t(arg << 3));
        return k;
    }
    out[k++] = char(std::uint8_t(kind) | (31 << 3));
    for (; arg >= 0x80; arg >>= 7) out[k++] = char(std::uint8_t(arg) | 0x80);
    out[k++] = char(arg);
    return k;
}

std::size_t varintbytes(std::uint64_t v, char* out) {
    std::size_t k = 0;
    for (; v >= 0x80; v >>= 7) out[k++] = char(std::uint8_t(v) | 0x80);
    out[k++] = char(v);
    return k;
}

} // namespace

void journalsalvage() {
    if (mode != Mode::Recording || fd < 0) return;
    // The whole steps: each buffer up to its boundary, then the runs not yet
    // written; built without allocating.
    char steps[16], same[16], ticklength[16], head[16], tail[4];
    std::size_t nsteps = runbytes(EntryKind::Steps, pendingatboundary, steps);
    std::size_t nsame = runbytes(EntryKind::Same, sameatboundary, same);
    std::size_t nticklength = varintbytes(tickboundary + nsame, ticklength);
    std::size_t length = nticklength + tickboundary + nsame + boundary + nsteps;
    if (boundary + nsteps + tickboundary + nsame == 0) return;
    std::size_t nhead = varintbytes(length, head);
    std::uint32_t crc = crc32of(ticklength, nticklength);
    crc = crc32of(tickbuf.data(), tickboundary, crc);
    crc = crc32of(same, nsame, crc);
    crc = crc32of(buf.data(), boundary, crc);
    crc = crc32of(steps, nsteps, crc);
    for (int i = 0; i < 4; ++i) tail[i] = char(std::uint8_t(crc >> (8 * i)));
    writeall(head, nhead);
    writeall(ticklength, nticklength);
    writeall(tickbuf.data(), tickboundary);
    writeall(same, nsame);
    writeall(buf.data(), boundary);
    writeall(steps, nsteps);
    writeall(tail, 4);
    mode = Mode::Off;
}

void stopjournal() {
    if (fd >= 0) close(fd);
    fd = -1;
    mode = Mode::Off;
    buf.clear();
    tickbuf.clear();
    boundary = tickboundary = 0;
    pendingsteps = pendingatboundary = pendingsame = sameatboundary = 0;
    lasttick = 0;
    steps = 0;
    for (bool& k : keyknown) k = false;
    journal = {};
}
