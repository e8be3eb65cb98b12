// Game controllers. The first pad connected takes slot 0, the second slot 1:
// the d-pad and the left stick hold the direction keys given to the slot, the
// south face button its drop key, and Start presses Pause. Pads may come and
// go: a pad pulled out frees its slot, and the next pad takes the lowest free one.
#pragma once

union SDL_Event;

// Opens the controller subsystem and the pads already connected.
void startpads();
// Handles a controller event (a pad added or removed, Start pressed); false
// for every other event.
bool padevent(const SDL_Event& e);
// The keys a pad in slot 0 or 1 holds: virtual-key codes for left, right, up,
// down and drop (the game gives each player's keys to his slot).
constexpr int padkeycount = 5;
void setpadkeys(int slot, const int (&keys)[padkeycount]);
// Whether a pad holds the key with this virtual-key code.
bool padheld(int keycode);
