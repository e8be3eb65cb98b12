// The windows as a player sizes them and as the screen shows them.
#include <SDL.h>

#include "headless/headless.h"
#include "platform/shown.h"

void sizewindow(Window& w, int width, int height) {
    Native* n = nativeof(w);
    // A window not shown, or with no SDL window behind it, is left alone.
    if (!w.shown || !n || !n->window) return;
    SDL_SetWindowSize(n->window, width, height);
    n->dirty = true;
}

void minimizewindow(Window& w) {
    Native* n = nativeof(w);
    if (!w.shown || !n || !n->window) return;
    // Only an event is queued, not a real minimise, so the window hears of it at the next event
    // processing.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    e.window.windowID = SDL_GetWindowID(n->window);
    SDL_PushEvent(&e);
}

Picture shownpicture(Window& w) {
    Native* n = nativeof(w);
    SDL_Surface* fb = n && n->window ? SDL_GetWindowSurface(n->window) : nullptr;
    // Only a four-byte-per-pixel surface is read; anything else, or a window with no surface,
    // gives an empty picture.
    if (!fb || fb->w <= 0 || fb->h <= 0 || fb->format->BytesPerPixel != 4) return {};
    Picture p;
    p.width = w.clientwidth;
    p.height = w.clientheight;
    p.pixels.resize(size_t(p.width) * p.height);
    // Each client pixel takes the top-left screen pixel of its block in the fitted viewport: with
    // a viewport 640 wide at x 0 and a client 320 wide, client x 5 reads screen x 10.
    Viewport v = fitpicture(fb->w, fb->h, p.width, p.height);
    if (SDL_MUSTLOCK(fb) && SDL_LockSurface(fb) != 0) return {};
    for (int y = 0; y < p.height; ++y) {
        int sy = v.y + y * v.height / p.height;
        auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(fb->pixels) + size_t(sy) * fb->pitch);
        for (int x = 0; x < p.width; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(row[v.x + x * v.width / p.width], fb->format, &r, &g, &b);
            p.pixels[size_t(y) * p.width + x] =
                std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16;
        }
    }
    if (SDL_MUSTLOCK(fb)) SDL_UnlockSurface(fb);
    return p;
}
