// Ways into the platform for tests and tools, never for the game itself: input
// queued as a player would make it, questions answered unseen, windows sized
// as a player would drag them, and what the platform showed, played and was
// asked. The game's own code does not include this header.
#pragma once
#include <string>
#include <vector>

#include "platform/surface.h"
#include "platform/types.h"

struct Window;

// Queues a mouse-down and mouse-up at a client-area pixel of a shown window,
// as a click would (a window not shown gets no clicks). Button 1 left, 2 right, 4 middle.
void injectclick(Window& w, int px, int py, int button = 1);
// Queues a key going down and up again (virtual-key code) and the character it
// types (0 none), delivered to the active window.
void injectkey(int keycode, int ch);
// Queues a held key going up or down (virtual-key code).
void injectkeystate(int keycode, bool down);
// Queues the notice that a window's media control finished playing (its onmusicdone).
void postmusicdone(Window& w);
// Resizes a shown window on the screen, as dragging its border would; its
// picture is scaled to fit.
void sizewindow(Window& w, int width, int height);

// Switches to the simulated clock, starting at t: it moves only by
// advanceclock, the sleeps and the waits.
void simulateclock(Long t);
// Moves the simulated clock on by ms.
void advanceclock(Long ms);
// Goes back to the real clock.
void realclock();

// Ends recording or replaying at once, the record file closed as it stands.
void stopjournal();

// Answers the next questions without showing them: answers are taken in
// order; with none queued the box is shown.
void queueanswer(bool yes);
// Forgets every answer still queued.
void clearanswers();
// The text of the last question asked.
const std::string& lastquestion();

// The client-area picture as the screen shows it now, read back (at a whole
// scale, one pixel of each block); empty for a window with nothing to read.
Picture shownpicture(Window& w);
// How often the shown windows were presented since the program started,
// and the time it took: composing what changed and putting it on the screen.
struct PresentStats {
    long presents = 0;
    double microseconds = 0;
};
PresentStats presentstats();

// The logs below grow only while they are kept (off at program start).
void keeplogs(bool on);
bool logskept();
// Every wave file the game asked for, named the game's way ("\pain.wav"),
// oldest first.
std::vector<std::string>& soundlog();
// Every media command sent, as "<FileName> <command>".
std::vector<std::string>& mcilog();
