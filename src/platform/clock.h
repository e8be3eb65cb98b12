// The millisecond tick count, and sleeping and waiting on it. The platform
// runs on the real clock unless another clock takes its place (the headless
// driver's simulated one, which moves only when waited on).
#pragma once
#include "picture/types.h"

// Milliseconds since some fixed moment; increases by one per millisecond and,
// like GetTickCount, wraps after 2^32 ms (Long holds its low 32 bits).
Long gettickcount();
// The tick count with the part of the millisecond gone by: gettickcount()
// is its whole part.
double precisetickcount();
// How far tick count a lies after b, in milliseconds (negative when before).
// The count wraps, so two counts are compared only by their difference,
// taken round the wrap: right for any two less than 24.8 days apart, which
// a game running across 2^31 or 2^32 ms needs. a and b may carry a part of
// a millisecond, and may lie outside Long's range (a count plus a wait).
double tickdiff(double a, double b);
// Sleeps ms milliseconds.
void sleepms(int ms);
// Returns once the tick count has reached deadline, at once when it has:
// sleeps until shortly before the tick that reaches it, then watches the
// clock for the rest.
void waituntil(double deadline);

// A clock the platform can run on: its readings and its waits.
struct Clock {
    Long (*tick)();
    double (*precise)();
    void (*sleep)(double ms);
    void (*waituntil)(double deadline);
    // Waits up to ms milliseconds for an event (left in the queue); true when one came.
    bool (*eventwait)(int ms);
    // Its time stands still while the program works and moves only by the
    // waits: whatever the program does takes no time on it.
    bool stopped;
};
// Runs the platform on c from now on; nullptr goes back to the real clock.
void useclock(const Clock* c);
// The clock the platform runs on.
const Clock& theclock();
