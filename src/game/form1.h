// The game window's event handlers. The window and the controls the game
// writes to are in screens/form1.h.
#pragma once
#include "game/record.h"
#include "screens/form1.h"

// The window's event handlers.
void Form_KeyDown(int keycode);                     // Pause and the bomb-grid key
void Form_KeyPress(int ch);                         // Esc ends the game
void Form_Unload();                                 // the close box ends the program
void pic_MouseDown(int button, double x, double y); // prints the square's bomb mark
void MMControl1_Done();                             // the tune ended: start it again
// Hands an event to the handler it is for.
void runevent(const InputEvent& e);
// Lays the 48 bombs of the hidden grid key (as far as the bomb table has room).
void bombgrid();
