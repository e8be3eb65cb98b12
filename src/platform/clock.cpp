// The millisecond tick count, counted from the system's monotonic clock, or
// a simulated one that moves only when told.
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

#include "platform/hooks.h"

namespace {
bool simulated = false;
Long simtime = 0;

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

Long gettickcount() {
    if (simulated) return simtime;
    return wrapped(nanos() / 1'000'000);
}

double precisetickcount() {
    if (simulated) return simtime;
    std::int64_t ns = nanos();
    return double(wrapped(ns / 1'000'000)) + double(ns % 1'000'000) / 1e6;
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
    if (gettickcount() >= deadline) return;
    // The moment the awaited tick begins, on the nanosecond clock: the tick
    // count now and the whole milliseconds still to go.
    std::int64_t ns = nanos();
    double togo = std::ceil(deadline) - double(wrapped(ns / 1'000'000));
    std::int64_t due = (ns / 1'000'000 + std::int64_t(togo)) * 1'000'000;
    if (due - wakemargin > ns)
        std::this_thread::sleep_until(origin + std::chrono::nanoseconds(due - wakemargin));
    while (gettickcount() < deadline) {
    }
}
