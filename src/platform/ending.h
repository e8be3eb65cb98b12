// How the program ends: at once, by a request (Esc, the quit box, the close
// box, a signal) or on a fatal error, and a crash. Whichever way, the one
// function the program gave to atending() runs first, so a file being
// written is closed as far as it is whole.
#pragma once

// Ends the program at once with status; the system takes back the windows,
// the sound device and the rest.
[[noreturn]] void endprogram(int status = 0);
// Ends the program on an error it cannot go on from: one line on standard
// error ("zoff: " and the printf-style text), then status 1. Safe in a signal
// handler and where locks are held: it neither allocates nor locks.
[[noreturn]] void fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Gives the function to run as the program ends: orderly is true when it ends
// by endprogram(), false on a fatal error or a crash, where the function may
// only write what it holds ready (no allocating, no locks). A crash (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) then goes on as it would have.
void atending(void (*fn)(bool orderly));
