// The platform's headless driver, for tests and tools, never for the game:
// a simulated clock, input made as a player would make it, questions
// answered unseen, windows sized as a player would drag them, and what the
// platform showed, played and was asked. The zoff program links none of it.
#pragma once
#include <string>
#include <vector>

#include "picture/controls.h"

// The simulated clock (clock.cpp): from simulateclock(t) on, the platform's
// tick count is t and moves only by advanceclock, the sleeps and the waits,
// which jump to their end at once; realclock() goes back to the real one.
void simulateclock(Long t);
void advanceclock(Long ms);
void realclock();

// Input (input.cpp), queued for the next event processing.
// A mouse-down and mouse-up at a client-area pixel of a shown window, as a
// click would make (a window not shown gets no clicks). Button 1 left, 2
// right, 4 middle.
void injectclick(Window& w, int px, int py, int button = 1);
// A key going down and up again (virtual-key code) and the character it
// types (0 none), delivered to the active window.
void injectkey(int keycode, int ch);
// A held key going up or down (virtual-key code).
void injectkeystate(int keycode, bool down);
// The notice that a window's tune finished playing (its onmusicdone).
void postmusicdone(Window& w);

// The screen (screen.cpp).
// Resizes a shown window, as dragging its border would; its picture is scaled to fit.
void sizewindow(Window& w, int width, int height);
// Minimises a shown window, as its button in the title bar would: the window
// hears of it as it would from a window manager (SDL's headless drivers have
// none to ask).
void minimizewindow(Window& w);
// The client-area picture as the screen shows it now, read back (at a whole
// scale, one pixel of each block); empty for a window with nothing to read.
Picture shownpicture(Window& w);

// Questions (answers.cpp): the next ones are answered in order, unseen; with
// none queued the box is shown (and taken as No with nothing on a screen).
void queueanswer(bool yes);
void clearanswers();
// The text of the last question asked.
const std::string& lastquestion();

// Logs (logs.cpp), kept only while keeplogs(true) says so.
void keeplogs(bool on);
bool logskept();
// Every wave file the game asked for, named the game's way ("\pain.wav"), oldest first.
std::vector<std::string>& soundlog();
// Every media command sent, as "<FileName> <command>".
std::vector<std::string>& mcilog();
