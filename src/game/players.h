// Player movement and input: the key reading of both players and the
// grid-bound movement step with its gliding and snapping.
#pragma once
#include "picture/types.h"

// Virtual-key codes of one player's keys.
struct keyset {
    int left, right, up, down, drop;
};
// Player 1: arrows and either Ctrl; player 2: A, D, W, S and Q (slot 0 unused).
extern const keyset playerkeys[3];

// -1 while the key with this virtual-key code is held, else 0: as the
// keyboard is now, or as a replay's record says.
Integer keyisdown(int key);
// Clears the input flags and reads both players' keys (once per unpaused frame).
void readkeys();
// Moves player n one frame, paints the strips it uncovers and ends with drawguy(n).
void moveguy(Integer n);
