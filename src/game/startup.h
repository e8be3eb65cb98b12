// The game window's start-up and its paced frame loop.
#pragma once
#include <cstdint>

#include "picture/types.h"

// Frames counted in the current pacing batch, 0 at its start.
extern Long framecount;
// The tick count read at the first frame of the current batch.
extern Long batchstart;

// Lays out and shows the game window, builds the first level, starts the
// music and readies the players (the random source seeded with seed).
void startup(std::uint64_t seed, Integer firstlevel = 0);
// One pass of the frame loop up to its wait: events, then the game's passes
// unless paused.
void framepasses();
// Waits, without taking events, until the batch's time is up; shows the
// windows when due on the way. A paused game waits for the next event.
void pacingwait();
// One whole frame: the passes and the wait (and its mark in a record or replay).
void frame();
// The load handler: start-up seeded from the clock (a replay's from its
// record), then frames for ever.
[[noreturn]] void Form1_Load();
