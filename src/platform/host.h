// What the platform does differently on each system it runs on: the desktop
// (src/platform/desktop.cpp) or a web page (src/platform/web.cpp). The build
// takes exactly one of the two; everything else in src/platform/ is the same
// on both.
#pragma once
#include <string>

// The font file for a family ("" when there is none).
std::string hostfontfile(const std::string& family);
// Gives up the processor for ms milliseconds (a page's tab gets its events
// and draws its canvas meanwhile).
void hostsleep(double ms);
// The file a tune plays from, for a tune the game names by its MIDI file.
std::string hosttune(const std::string& path);
// Ends the program at once with status; nothing else is run.
[[noreturn]] void hostexit(int status);
