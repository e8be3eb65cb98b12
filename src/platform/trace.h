// Tracing for measurements, in a build made with -DZOFF_TRACE=ON only
// (tools/startuptime makes one): the program's start, every present and every
// mouse button going down, with their times since the start, on standard
// error. The game as built for players has none of it.
#pragma once
#ifdef ZOFF_TRACE
#include <cstdio>
#define TRACE(...) std::fprintf(stderr, "zoff-trace " __VA_ARGS__)
#else
#define TRACE(...) ((void)0)
#endif
