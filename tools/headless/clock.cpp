// The simulated clock: it stands still while the program works, and every
// sleep and wait jumps to its end at once.
#include <cmath>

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

void sleep(double ms) {
    if (ms > 0) simtime += Long(std::ceil(ms));
}

// The first whole millisecond at or after the deadline.
void waitfor(double deadline) {
    if (simtime < deadline) simtime = Long(std::ceil(deadline));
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
    simtime += ms;
}

void realclock() {
    useclock(nullptr);
}
