// What the window files share among themselves: the windows on the screen and
// what is kept for each. Not for the game: the game sees window.h.
#pragma once
#include <SDL.h>

#include <map>
#include <vector>

#include "picture/compose.h"
#include "platform/window.h"

// What a present is expected to cost at the least, in milliseconds.
constexpr double mincost = 0.2;

// What the platform keeps for a shown window.
struct Native {
    SDL_Window* window = nullptr;
    // The window's picture, whole, composed again only where it changed. The
    // window surface holds the one other copy.
    Picture composed;
    SDL_Surface* source = nullptr; // composed's pixels, for SDL's scaled blit
    // The window surface last drawn on: a new one (resized, fullscreen) is drawn whole.
    SDL_Surface* screen = nullptr;
    int screenw = 0, screenh = 0;
    Looks looks;                               // how the controls looked when last shown
    std::vector<Rect> damage;                  // what the present being made composes again
    bool dirty = true;                         // everything, bars included, goes again
    double lastpresent = -1e9;                 // msrunning() of the last present
    double cost = mincost;                     // ms the last presents took, at the most
    Control* pressed = nullptr;                // where the last mouse button went down
    std::map<const Control*, int> gaugevalues; // gauge values last seen, for onchange
    // Where it stood last as a plain window (neither maximised, fullscreen nor
    // minimised): what a maximised or fullscreen window returns to. Its
    // maximised says whether the window was maximised when it went fullscreen.
    WindowPlace normal;
};

extern std::vector<Window*> shown; // shown windows, in the order shown
extern Window* focus;              // the shown window that gets the keys
extern double lastrest;            // msrunning() when a loop last rested
extern Uint32 musicwindowevent;    // the event type of a window's tune ending

Native* nativeof(const Window& w);
// Milliseconds since the program started, on the steady clock.
double msrunning();
// Refresh interval of the display in milliseconds.
double refreshinterval();
// A window's present is due when a display refresh interval has passed since its last.
bool due(const Native& n, double now);
// Composes again what changed in a window since its last present and puts
// just that on the screen; false when nothing had changed.
bool repaint(Window& w);
// The window's size as the system counts it (mouse positions) and the size
// of its surface in pixels; false for a window not on a screen.
bool windowsizes(const Native* n, int& ww, int& wh, int& ow, int& oh);
// Notes where the window stands, when it is a plain window (see Native::normal).
void noteplace(Native& n);
// The shown window an SDL window id names, or nullptr.
Window* windowofid(Uint32 id);
// Raises the change event of every gauge whose value moved since it was last seen.
void gaugechanges(Window& w);

// For the platform's own files (the question box, the pads):
// Whether windows reach a screen: false under SDL's dummy and offscreen drivers.
bool screenshown();
// The shown window that has the keyboard focus (the last one shown), or nullptr.
Window* activewindow();
// Puts a picture of the client area's size on the screen at once, scaled to
// fit the window.
void presentpicture(Window& w, const Picture& p);
// Hands a key-down (virtual-key code) to a window's handler, as a key or a
// pad's Start does.
void keydownto(Window& w, int vk);
// Takes the next event into e, waiting up to waitms for one; false when none came.
bool nextevent(SDL_Event& e, int waitms);
// Maps a point of a shown window, as the system reports mouse positions, to a
// pixel of its client-area picture; false on the black bars around it.
bool windowpoint(const Window& w, int x, int y, int& px, int& py);
// F11 and Alt+Enter (SDL key code and modifiers) switch the window between
// fullscreen and a window (new windows follow); true when the key was one of
// them, repeat or not.
bool fullscreenkey(Window& w, int sdlkey, int sdlmod, bool repeat);
