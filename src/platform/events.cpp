// Event processing: SDL's events taken one by one and handed to the shown
// windows' handlers (keys to the window with the focus, clicks to the control
// under the pointer), with the held-key table, the pads and the tunes' ends
// kept on the way.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/display.h"
#include "platform/ending.h"
#include "platform/gamepad.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/media.h"
#include "platform/shown.h"
#include "platform/trace.h"

Uint32 musicwindowevent = 0;

Window* windowofid(Uint32 id) {
    SDL_Window* sw = SDL_GetWindowFromID(id);
    if (!sw) return nullptr;
    auto* w = static_cast<Window*>(SDL_GetWindowData(sw, "zoff"));
    return w && w->shown ? w : nullptr;
}

// The window a key or mouse event belongs to; events without a window (the
// scripted keys) go to the one with the focus.
Window* windowofevent(Uint32 id) {
    if (Window* w = windowofid(id)) return w;
    return id == 0 ? focus : nullptr;
}

// Raises the change event of every gauge whose value moved since it was last seen.
void gaugechanges(Window& w) {
    for (std::size_t i = 0; i < w.controls.size(); ++i) {
        Control* c = w.controls[i];
        Native* n = nativeof(w);
        if (!n || c->kind != ControlKind::Gauge) continue;
        auto it = n->gaugevalues.find(c);
        if (it == n->gaugevalues.end()) {
            n->gaugevalues[c] = c->value;
        } else if (it->second != c->value) {
            it->second = c->value;
            if (c->onchange) c->onchange();
        }
    }
}

namespace {

// After so many milliseconds without a rest, event processing shows the windows.
constexpr double restedlately = 100;

// Windows' button numbers from SDL's.
int buttonof(Uint8 b) {
    if (b == SDL_BUTTON_RIGHT) return 2;
    if (b == SDL_BUTTON_MIDDLE) return 4;
    return 1;
}

// The control under a point of the window as the system reports it (the
// picture may be scaled), with the picture pixel it falls on and its box.
Control* pointed(const Window& w, int wx, int wy, int& px, int& py, Rect& box) {
    if (!windowpoint(w, wx, wy, px, py)) return nullptr; // on the bars around the picture
    return controlat(w, px, py, box);
}

void mousedown(Window& w, const SDL_MouseButtonEvent& e) {
    TRACE("%.3f mousedown %d %d\n", msrunning(), e.x, e.y);
    Rect box;
    int px = 0, py = 0;
    Control* c = pointed(w, e.x, e.y, px, py, box);
    if (Native* n = nativeof(w); n && e.button == SDL_BUTTON_LEFT) n->pressed = c;
    if (!c) return;
    double x = (px - box.x0) * double(twipsperpixel), y = (py - box.y0) * double(twipsperpixel);
    if (c->kind == ControlKind::Playfield && c->surface && c->surface->width > 0 &&
        c->surface->height > 0) {
        x = (px - box.x0) * c->surface->scalewidth / c->surface->width;
        y = (py - box.y0) * c->surface->scaleheight / c->surface->height;
    }
    int button = buttonof(e.button);
    if (c->onmousedown) c->onmousedown(button, x, y);
    // A spin arrow acts as soon as it is pressed (by the left button, as a click).
    if (c->kind == ControlKind::Spin && c->onclick && button == 1) {
        c->onclick(py - box.y0 < (box.y1 - box.y0) / 2 ? 1 : -1);
    }
}

void mouseup(Window& w, const SDL_MouseButtonEvent& e) {
    Native* n = nativeof(w);
    if (!n) return;
    Control* pressed = n->pressed;
    n->pressed = nullptr;
    // Only the left button clicks.
    if (e.button != SDL_BUTTON_LEFT) return;
    Rect box;
    int px = 0, py = 0;
    Control* c = pointed(w, e.x, e.y, px, py, box);
    if (c && c == pressed && c->kind != ControlKind::Spin && c->onclick) c->onclick(0);
}

void keydown(const SDL_KeyboardEvent& e) {
    notekey(e.keysym.scancode, true);
    Window* w = windowofevent(e.windowID);
    if (!w) return;
    if (fullscreenkey(*w, e.keysym.sym, e.keysym.mod, e.repeat)) return;
    int vk = virtualkey(e.keysym.sym, e.keysym.scancode);
    if (vk) keydownto(*w, vk);
    // The handler may have closed the window.
    if (!w->shown) return;
    int ch = typedchar(e.keysym.sym, e.keysym.mod);
    if (ch && w->onkeypress) w->onkeypress(ch);
}

void windowevent(const SDL_WindowEvent& e) {
    Window* w = windowofid(e.windowID);
    if (w && w->onminimize && hostoutofsight(e)) w->onminimize();
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
        if (w && w->onclose) w->onclose();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        releaseallkeys();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (w) focus = w;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (w && nativeof(*w)) nativeof(*w)->dirty = true;
        break;
    default:
        break;
    }
    // Where a plain window was moved or sized to is where it returns from
    // maximised or fullscreen (the handler above may have closed it).
    if (w && w->shown && nativeof(*w)) noteplace(*nativeof(*w));
}

void handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        keydown(e.key);
        return;
    case SDL_KEYUP:
        notekey(e.key.keysym.scancode, false);
        return;
    case SDL_MOUSEBUTTONDOWN:
        if (Window* w = windowofid(e.button.windowID)) mousedown(*w, e.button);
        return;
    case SDL_MOUSEBUTTONUP:
        if (Window* w = windowofid(e.button.windowID)) mouseup(*w, e.button);
        return;
    case SDL_WINDOWEVENT:
        windowevent(e.window);
        return;
    case SDL_QUIT:
        // The system asks us to stop (Ctrl-C, a signal, the session ending):
        // end at once, as Esc does.
        endprogram(0);
    default:
        if (padevent(e)) return;
        break;
    }
    if (e.type == Uint32(musicdoneevent()) && e.user.data1) {
        Window* w = static_cast<MediaControl*>(e.user.data1)->owner;
        if (w && w->onmusicdone) w->onmusicdone();
    } else if (musicwindowevent && e.type == musicwindowevent) {
        // Only a window still shown hears it: the window may have gone since.
        for (Window* w : shown)
            if (w == e.user.data1 && w->onmusicdone) {
                w->onmusicdone();
                break;
            }
    }
}

} // namespace

void keydownto(Window& w, int vk) {
    if (w.onkeydown) w.onkeydown(vk);
}

void startvideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return;
    // The window surface is the system's own (shared memory on X11), not a
    // texture of an OpenGL renderer that SDL would otherwise make for it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    opendisplay(); // or ends the program, saying why
    musicwindowevent = SDL_RegisterEvents(1);
    startpads();
}

bool screenshown() {
    startvideo();
    const char* d = SDL_GetCurrentVideoDriver();
    return d && std::strcmp(d, "dummy") != 0 && std::strcmp(d, "offscreen") != 0;
}

Window* activewindow() {
    return focus;
}

void doevents() {
    startvideo();
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) handle(e);
    // Handlers may show and unload windows: walk the list by index.
    for (std::size_t i = 0; i < shown.size(); ++i) gaugechanges(*shown[i]);
    // A loop that rests shows the windows in its rests; one that has not
    // rested for a while (a machine too slow for the pace) shows them here.
    double now = msrunning();
    if (now - lastrest < restedlately) return;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (Native* n = nativeof(*shown[i]); n && due(*n, now)) repaint(*shown[i]);
}

bool nextevent(SDL_Event& e, int waitms) {
    startvideo();
    return SDL_WaitEventTimeout(&e, std::max(waitms, 0)) == 1;
}
