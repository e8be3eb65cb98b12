// The windows on the screen: showing the windows of picture/controls.h with
// SDL, the event processing that runs their handlers, and the loops' rests in
// which the pictures go to the screen, all on the one thread that runs the
// game. With SDL's dummy or offscreen video driver everything works the same
// with nothing on screen.
#pragma once
#include "picture/controls.h"

// Shows the window at its left and top (creates it on first show).
void showwindow(Window& w);
// Closes the window for good. A shown window must be unloaded before its Window goes away.
void unloadwindow(Window& w);
// Takes every pending event and runs its handler. Re-entrant: handlers may
// call it again. The windows go to the screen in the loops' rests below; a
// loop that has not rested for a while gets them shown here.
void doevents();
// The loops' rests, where what changed in the shown windows goes to the
// screen (each at most once a display refresh, and only if there is time
// for it). None of them takes events.
// Waits until the tick count reaches deadline (the frame loop's pacing).
void restuntil(double deadline);
// Pauses ms milliseconds (the menu animations' steps).
void restfor(int ms);
// Waits until an event comes (leaving it for doevents) or the tick count
// reaches deadline (the menu loop's next title frame).
void waitevent(double deadline);
// Where a shown window stands on the screen as the window manager shows it
// (the player may have moved, resized or maximised it): its frame's top-left
// corner and the size of its inside, in pixels, and whether it is maximised.
// A maximised window or one in fullscreen gives the place it returns to.
struct WindowPlace {
    int left = 0, top = 0, width = 0, height = 0;
    bool maximised = false;
};
// False for a window not shown.
bool windowplace(const Window& w, WindowPlace& place);
// Whether the windows fill the screen (F11 and Alt+Enter switch it).
bool fullscreenshown();
// Starts SDL's video and events on first need (the program asks first of
// all); with no display the program ends with a message (SDL's dummy driver
// runs only when SDL_VIDEODRIVER asks for it).
void startvideo();
// How often the shown windows were presented since the program started,
// and the time it took: composing what changed and putting it on the screen.
struct PresentStats {
    long presents = 0;
    double microseconds = 0;
};
PresentStats presentstats();
