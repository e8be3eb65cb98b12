// The millisecond tick count, counted from the system's monotonic clock, or
// a simulated one that moves only when told.
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

#include "platform/hooks.h"
#include "platform/journal.h"

namespace {
bool simulated = false;
Long simtime = 0;
// In a replay the real clock is moved to the recorded tick counts: shift
// milliseconds are added to it from the first one read.
std::int64_t shift = 0;
bool shifted = false;
void (*idle)() = nullptr;
// How long a replay waiting for a recorded moment sleeps between looks at
// the viewer's events.
constexpr int idleslice = 20; // ms

using steady = std::chrono::steady_clock;
const steady::time_point origin = steady::now();

// Nanoseconds since the clock's origin.
std::int64_t nanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(steady::now() - origin).count();
}

// Like GetTickCount the count wraps after 2^32 ms; Long holds its low 32 bits.
Long wrapped(std::int64_t ms) {
    return Long(std::uint32_t(std::uint64_t(ms)));
}

// How long before the awaited tick the sleep ends: a woken thread is late by
// the system's timer slack and scheduling, mostly far less than this.
constexpr std::int64_t wakemargin = 200'000; // ns
} // namespace

Long clocktick() {
    if (simulated) return simtime;
    return wrapped(nanos() / 1'000'000 + shift);
}

namespace {
// A replay goes on at the recorded pace: the clock waits for the moment a
// tick count was read at, and the simulated clock jumps to it.
void follow(Long recorded) {
    if (simulated) {
        if (simtime < recorded) simtime = recorded;
        return;
    }
    if (!shifted) {
        shift = std::int64_t(recorded) - nanos() / 1'000'000;
        shifted = true;
        return;
    }
    for (Long now = clocktick(); now < recorded; now = clocktick()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(idleslice, recorded - now)));
        if (idle) idle();
    }
}
} // namespace

Long gettickcount() {
    if (replaying()) {
        Long t = journaltick(0);
        follow(t);
        return t;
    }
    return journaltick(clocktick());
}

double precisetickcount() {
    if (simulated) return simtime;
    std::int64_t ns = nanos() + shift * 1'000'000;
    return double(wrapped(ns / 1'000'000)) + double(ns % 1'000'000) / 1e6;
}

void setreplayidle(void (*fn)()) {
    idle = fn;
}

void sleepms(int ms) {
    if (simulated) {
        simtime += ms;
        return;
    }
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void simulateclock(Long t) {
    simulated = true;
    simtime = t;
}

void realclock() {
    simulated = false;
}

bool clocksimulated() {
    return simulated;
}

void advanceclock(Long ms) {
    simtime += ms;
}

void waituntil(double deadline) {
    if (simulated) {
        // The first whole millisecond at or after the deadline.
        if (simtime < deadline) simtime = Long(std::ceil(deadline));
        return;
    }
    if (clocktick() >= deadline) return;
    // The moment the awaited tick begins, on the nanosecond clock: the tick
    // count now and the whole milliseconds still to go.
    std::int64_t ns = nanos() + shift * 1'000'000;
    double togo = std::ceil(deadline) - double(wrapped(ns / 1'000'000));
    std::int64_t due = (ns / 1'000'000 + std::int64_t(togo)) * 1'000'000;
    if (due - wakemargin > ns)
        std::this_thread::sleep_until(
            origin + std::chrono::nanoseconds(due - wakemargin - shift * 1'000'000));
    while (clocktick() < deadline) {
    }
}
