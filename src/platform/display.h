// Reaching the display: SDL's video started on the screen the environment
// names, and a clean end, with a message and status 1, when there is none or
// when it goes away under the game.
#pragma once
#include <string>

// Starts SDL's video and events. With no display to open the program says so
// in one line on standard error and ends with status 1: it never goes on
// unseen. SDL's dummy and offscreen drivers run only when SDL_VIDEODRIVER asks
// for them (the headless tools and the tests do). Also makes a hang-up
// (SIGHUP) a quit request like SIGTERM and SIGINT, lets a write to a closed
// connection fail instead of killing the program (SIGPIPE), and keeps Mesa
// from writing its shader cache into the user's folders.
void opendisplay();
// The one line opendisplay prints when it finds no display, from what
// DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER say (nullptr: not set) and
// SDL's own word on it.
std::string nodisplaymessage(const char* display, const char* wayland, const char* driver,
                             const char* sdlerror);
