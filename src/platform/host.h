// What the platform does differently on each system it runs on: the desktop
// (src/platform/desktop.cpp) or a web page (src/platform/web.cpp). The build
// takes exactly one of the two; everything else in src/platform/ is the same
// on both.
#pragma once
#include <cstdint>
#include <string>

struct SDL_Window;
struct SDL_WindowEvent;

// The font file for a family ("" when there is none).
std::string hostfontfile(const std::string& family);
// Gives up the processor for ms milliseconds (a page's tab gets its events
// and draws its canvas meanwhile).
void hostsleep(double ms);
// The file a tune plays from, for a tune the game names by its MIDI file.
std::string hosttune(const std::string& path);
// The system window a window being shown goes into (nullptr when none opens;
// SDL_GetError says why): on the desktop a new one each time; on a page the
// page's one canvas, which each window shown takes over from the one before.
SDL_Window* hostopenwindow(const char* caption, int x, int y, int width, int height,
                           std::uint32_t flags);
// Shows the system window of a window being shown and brings it to the
// front. caption is the window's title; holdsgame says a game in play stands
// in it (a window that pauses when out of sight): a page learns from it what
// its canvas shows, and asks before the tab closes on a game.
void hostshowwindow(SDL_Window* window, const char* caption, bool holdsgame);
// Whether a window event says the window went out of the player's sight: on
// the desktop minimised, on a page its tab hidden.
bool hostoutofsight(const SDL_WindowEvent& e);
// Gives back the system window of a window unloaded: the desktop closes it; a
// page keeps its canvas, with the picture of the window shown last.
void hostclosewindow(SDL_Window* window);
// Ends the program at once with status; nothing else is run.
[[noreturn]] void hostexit(int status);
