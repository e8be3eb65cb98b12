// The millisecond tick count and sleep. A simulated clock replaces the real
// one for tests and the headless runner: it moves only when told to.
#pragma once
#include "platform/types.h"

// Milliseconds since some fixed moment; increases by one per millisecond.
Long gettickcount();
// The tick count with the part of the millisecond gone by (whole on the
// simulated clock): gettickcount() is its whole part.
double precisetickcount();
// Sleeps ms milliseconds (on the simulated clock: moves it on by ms).
void sleepms(int ms);
// Switches to the simulated clock, starting at t.
void simulateclock(Long t);
bool clocksimulated();
// Moves the simulated clock on by ms.
void advanceclock(Long ms);
// Returns once the tick count has reached deadline, at once when it has:
// sleeps until shortly before the tick that reaches it, then watches the
// clock for the rest. The simulated clock jumps to that tick instead.
void waituntil(double deadline);
// Goes back to the real clock.
void realclock();
