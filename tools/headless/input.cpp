// Input as a player makes it: SDL events queued for the next event processing.
#include <SDL.h>

#include "headless/headless.h"
#include "platform/keyboard.h"
#include "platform/shown.h"

namespace {

void pushkey(int vk, bool down, Uint16 mod) {
    startvideo();
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.timestamp = SDL_GetTicks();
    e.key.windowID = 0; // the focused window
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_Scancode(scancodeof(vk));
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

} // namespace

void injectclick(Window& w, int px, int py, int button) {
    startvideo();
    Native* n = nativeof(w);
    if (!w.shown || !n || !n->window) return;
    SDL_Event e{};
    e.button.windowID = SDL_GetWindowID(n->window);
    e.button.button = button == 2   ? SDL_BUTTON_RIGHT
                      : button == 4 ? SDL_BUTTON_MIDDLE
                                    : SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    // A client-area pixel to the point of the window where it is shown now.
    e.button.x = px;
    e.button.y = py;
    int ww, wh, ow, oh;
    if (windowsizes(n, ww, wh, ow, oh)) {
        Viewport v = fitpicture(ow, oh, w.clientwidth, w.clientheight);
        e.button.x = int((v.x + (px + 0.5) * v.width / w.clientwidth) * ww / ow);
        e.button.y = int((v.y + (py + 0.5) * v.height / w.clientheight) * wh / oh);
    }
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.state = SDL_PRESSED;
    e.button.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

void injectkey(int keycode, int ch) {
    startvideo();
    // Pick the modifiers with which the key types ch (Alt types nothing), so
    // the character comes out of the same translation as a real key's.
    SDL_Keycode sym = SDL_GetKeyFromScancode(SDL_Scancode(scancodeof(keycode)));
    Uint16 mod = 0;
    for (Uint16 m : {Uint16(KMOD_NONE), Uint16(KMOD_LSHIFT), Uint16(KMOD_LCTRL), Uint16(KMOD_LALT)})
        if (typedchar(sym, m) == ch) {
            mod = m;
            break;
        }
    pushkey(keycode, true, mod);
    pushkey(keycode, false, mod);
}

void injectkeystate(int keycode, bool down) {
    pushkey(keycode, down, 0);
}

void postmusicdone(Window& w) {
    startvideo();
    SDL_Event e{};
    e.type = musicwindowevent;
    e.user.data1 = &w;
    SDL_PushEvent(&e);
}
