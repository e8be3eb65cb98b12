// The simulated clock: it stands still while the program works, and every
// sleep and wait jumps to its end at once.
#include <cmath>
#include <cstdint>

#include "headless/headless.h"
#include "platform/clock.h"

namespace {

Long simtime = 0;

Long tick() {
    return simtime;
}

double precise() {
    return simtime;
}

// The count moves on as the real one does, wrapping after 2^32 ms.
void moveby(double ms) {
    simtime = Long(std::uint32_t(std::uint64_t(simtime) + std::uint64_t(ms)));
}

void sleep(double ms) {
    if (ms > 0) moveby(std::ceil(ms));
}

// The first whole millisecond at or after the deadline, round the wrap.
void waitfor(double deadline) {
    double left = tickdiff(deadline, simtime);
    if (left > 0) moveby(std::ceil(left));
}

// An event wait ends at once, as if one had come: what is queued is taken
// by the next event processing.
bool eventwait(int) {
    return true;
}

const Clock simulated{tick, precise, sleep, waitfor, eventwait, true};

} // namespace

void simulateclock(Long t) {
    simtime = t;
    useclock(&simulated);
}

void advanceclock(Long ms) {
    if (ms > 0) moveby(ms);
}

void realclock() {
    useclock(nullptr);
}
