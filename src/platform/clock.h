// The millisecond tick count and sleep. A simulated clock can replace the real
// one (tests and the headless tools switch to it, see hooks.h): it moves only
// when told to.
#pragma once
#include "platform/types.h"

// Milliseconds since some fixed moment; increases by one per millisecond.
// What the program reads here is recorded, and replayed, with its run.
Long gettickcount();
// The same clock for the platform's own waits: never recorded or replayed.
Long clocktick();
// What a replay does while it waits for a recorded moment (takes the viewer's events).
void setreplayidle(void (*fn)());
// The tick count with the part of the millisecond gone by (whole on the
// simulated clock): gettickcount() is its whole part.
double precisetickcount();
// Sleeps ms milliseconds (on the simulated clock: moves it on by ms).
void sleepms(int ms);
// Whether the simulated clock runs.
bool clocksimulated();
// Returns once the tick count has reached deadline, at once when it has:
// sleeps until shortly before the tick that reaches it, then watches the
// clock for the rest. The simulated clock jumps to that tick instead.
void waituntil(double deadline);
