// The real millisecond tick count, counted from the system's monotonic clock.
#include "platform/clock.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>

#include "platform/host.h"

namespace {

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

Long realtick() {
    return wrapped(nanos() / 1'000'000);
}

double realprecise() {
    std::int64_t ns = nanos();
    return double(wrapped(ns / 1'000'000)) + double(ns % 1'000'000) / 1e6;
}

void realsleep(double ms) {
    hostsleep(ms);
}

void realwait(double deadline) {
    // The moment the awaited tick begins, on the nanosecond clock: the tick
    // count now and the whole milliseconds still to go.
    std::int64_t ns = nanos();
    double togo = std::ceil(tickdiff(deadline, double(wrapped(ns / 1'000'000))));
    if (togo <= 0) return;
    std::int64_t due = (ns / 1'000'000 + std::int64_t(togo)) * 1'000'000;
    if (due - wakemargin > ns) hostsleep(double(due - wakemargin - ns) / 1e6);
    while (nanos() < due) {
    }
}

bool realeventwait(int ms) {
    return SDL_WaitEventTimeout(nullptr, ms) == 1;
}

const Clock realclock{realtick, realprecise, realsleep, realwait, realeventwait, false};
const Clock* current = &realclock;

} // namespace

double tickdiff(double a, double b) {
    constexpr double span = 4294967296.0, half = 2147483648.0;
    double d = std::fmod(a - b, span); // in (-span, span)
    if (d >= half) d -= span;
    if (d < -half) d += span;
    return d;
}

void useclock(const Clock* c) {
    current = c ? c : &realclock;
}

const Clock& theclock() {
    return *current;
}

Long gettickcount() {
    return current->tick();
}

double precisetickcount() {
    return current->precise();
}

void sleepms(int ms) {
    current->sleep(ms);
}

void waituntil(double deadline) {
    current->waituntil(deadline);
}
