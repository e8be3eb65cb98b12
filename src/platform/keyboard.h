// Which keys are held right now, by Windows virtual-key code, and the
// translation of key events into those codes. Keys are mapped by physical
// position, so W, A, S, D and Q stay put on any layout.
#pragma once

// The virtual-key codes the game reads (a letter's code is its capital).
constexpr int vkcontrol = 17, vkpause = 19, vkescape = 27, vkleft = 37, vkup = 38, vkright = 39,
              vkdown = 40, vka = 'A', vkd = 'D', vkh = 'H', vkp = 'P', vkq = 'Q', vks = 'S',
              vkw = 'W';
// The character Esc types (key-press events carry characters, not key codes).
constexpr int escapechar = 27;

bool keyheld(int keycode);
// Forgets every held key (a window lost the focus).
void releaseallkeys();

// For the platform layer's event processing:
// Notes a physical key (an SDL scancode) going down or up.
void notekey(int scancode, bool down);
// The virtual-key code of a key event (SDL key code and scancode); 0 for keys without one.
int virtualkey(int keycode, int scancode);
// The character a key event types with its modifier state (SDL values); 0 for none.
int typedchar(int keycode, int modifiers);
// The physical key (SDL scancode) of a virtual-key code; 0 for codes without one.
int scancodeof(int vk);
