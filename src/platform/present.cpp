// Showing windows: an SDL window for each shown Window, its picture composed
// again only where it changed and put on the window surface, scaled to fit
// (by whole steps, sharp, when one fits) between black bars.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/host.h"
#include "platform/shown.h"
#include "platform/trace.h"

std::vector<Window*> shown;
Window* focus = nullptr;
double lastrest = -1e9;

namespace {

bool fullscreen = false; // windows fill the screen (F11, Alt+Enter); new ones too
PresentStats presenttally;
const auto programstart = std::chrono::steady_clock::now();
#ifdef ZOFF_TRACE
// The first line gives the moment the program started on the system's clock
// (milliseconds since 1970), so that a measurement from outside can join on.
const bool tracestart = [] {
    double epoch = std::chrono::duration<double, std::milli>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    TRACE("0.000 start %.3f\n", epoch);
    return true;
}();
#endif

// Our pixels (red in the low byte) in a 32-bit screen format whose colours
// sit in whole bytes: whether red and blue trade places, and the alpha bits.
struct Pixelswap {
    bool swap = false;
    std::uint32_t alpha = 0;
    bool ok = false;
};
Pixelswap pixelswapfor(const SDL_PixelFormat* f) {
    Pixelswap s;
    if (f->BytesPerPixel != 4 || f->Gmask != 0x0000FF00u) return s;
    if (f->Rmask == 0x000000FFu && f->Bmask == 0x00FF0000u) s.ok = true;
    if (f->Rmask == 0x00FF0000u && f->Bmask == 0x000000FFu) s.ok = s.swap = true;
    s.alpha = f->Amask;
    return s;
}

inline std::uint32_t screenpixel(std::uint32_t p, const Pixelswap& s) {
    if (s.swap) p = (p & 0x0000FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
    return p | s.alpha;
}

// Copies box of the picture to the screen surface at a whole scale k, each
// pixel as a k x k block, with its top-left corner at (ox, oy).
void copyscaled(SDL_Surface* to, const Picture& p, Rect box, int k, int ox, int oy,
                const Pixelswap& s) {
    int w = box.x1 - box.x0;
    auto* base = static_cast<std::uint8_t*>(to->pixels);
    for (int y = box.y0; y < box.y1; ++y) {
        const std::uint32_t* src = &p.pixels[size_t(y) * p.width + box.x0];
        auto* row = reinterpret_cast<std::uint32_t*>(base + size_t(oy + y * k) * to->pitch) +
                    (ox + box.x0 * k);
        if (k == 1) {
            for (int x = 0; x < w; ++x) row[x] = screenpixel(src[x], s);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = screenpixel(src[x], s);
            for (int i = 0; i < k; ++i) row[x * k + i] = c;
        }
        for (int i = 1; i < k; ++i) {
            auto* next =
                reinterpret_cast<std::uint32_t*>(base + size_t(oy + y * k + i) * to->pitch) +
                (ox + box.x0 * k);
            std::memcpy(next, row, size_t(w) * k * sizeof(std::uint32_t));
        }
    }
}

// The window surface to draw on, with its pixels at hand; nullptr without one.
SDL_Surface* screensurface(const Native& n) {
    SDL_Surface* fb = n.window ? SDL_GetWindowSurface(n.window) : nullptr;
    if (!fb || fb->w <= 0 || fb->h <= 0) return nullptr;
    return fb;
}

// Puts the boxes of the composed picture on the screen, scaled to fit the
// Puts the boxes of the composed picture on the screen, scaled to fit the
// window as it is now; whole: the picture and the bars around it.
void toscreen(Native& n, const std::vector<Rect>& boxes, bool whole) {
    const Picture& p = n.composed;
    if (p.pixels.empty()) return;
    SDL_Surface* fb = screensurface(n);
    if (!fb) return;
    if (fb != n.screen || fb->w != n.screenw || fb->h != n.screenh) {
        whole = true;
        n.screen = fb;
        n.screenw = fb->w;
        n.screenh = fb->h;
    }
    Viewport v = fitpicture(fb->w, fb->h, p.width, p.height);
    int k = v.width / p.width;
    bool sharp = k >= 1 && v.width == k * p.width && v.height == k * p.height;
    Pixelswap s = pixelswapfor(fb->format);
    std::vector<Rect> all;
    const std::vector<Rect>& todo = whole ? (all = {{0, 0, p.width, p.height}}) : boxes;
    if (SDL_MUSTLOCK(fb) && SDL_LockSurface(fb) != 0) return;
    if (whole) SDL_FillRect(fb, nullptr, SDL_MapRGB(fb->format, 0, 0, 0));
    std::vector<SDL_Rect> rects;
    for (Rect box : todo) {
        box = intersect(box, {0, 0, p.width, p.height});
        if (box.empty()) continue;
        SDL_Rect src{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
        if (sharp && s.ok) {
            copyscaled(fb, p, box, k, v.x, v.y, s);
            rects.push_back({v.x + box.x0 * k, v.y + box.y0 * k, src.w * k, src.h * k});
            continue;
        }
        // Any other size: SDL's scaled blit of the box alone.
        if (!n.source || n.source->pixels != p.pixels.data()) {
            if (n.source) SDL_FreeSurface(n.source);
            n.source = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<std::uint32_t*>(p.pixels.data()), p.width, p.height, 32, p.width * 4,
                SDL_PIXELFORMAT_XBGR8888);
            if (!n.source) break;
        }
        int dx0 = v.x + box.x0 * v.width / p.width, dy0 = v.y + box.y0 * v.height / p.height;
        int dx1 = v.x + (box.x1 * v.width + p.width - 1) / p.width;
        int dy1 = v.y + (box.y1 * v.height + p.height - 1) / p.height;
        SDL_Rect dst{dx0, dy0, dx1 - dx0, dy1 - dy0};
        if (SDL_MUSTLOCK(fb)) SDL_UnlockSurface(fb);
        SDL_BlitScaled(n.source, &src, fb, &dst);
        if (SDL_MUSTLOCK(fb)) SDL_LockSurface(fb);
        rects.push_back(dst);
    }
    if (SDL_MUSTLOCK(fb)) SDL_UnlockSurface(fb);
    if (whole)
        SDL_UpdateWindowSurface(n.window);
    else if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(n.window, rects.data(), int(rects.size()));
}

} // namespace

double msrunning() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                     programstart)
        .count();
}

Native* nativeof(const Window& w) {
    return static_cast<Native*>(w.native);
}

double refreshinterval() {
    static double ms = 0;
    if (ms == 0) {
        SDL_DisplayMode mode;
        int hz = 60;
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
            hz = mode.refresh_rate;
        ms = 1000.0 / hz;
    }
    return ms;
}

namespace {
// Whether the system window is w's now: on a page, where the windows share
// one canvas, only the window shown last may draw on it.
bool ownswindow(const Window& w, const Native* n) {
    return n && n->window && SDL_GetWindowData(n->window, "zoff") == &w;
}
} // namespace

bool repaint(Window& w) {
    Native* n = nativeof(w);
    if (!ownswindow(w, n)) return false;
    std::vector<Rect>& boxes = n->damage;
    boxes.clear();
    paintedboxes(w, boxes);
    if (Rect changed = changedbox(w, n->looks); !changed.empty()) boxes.push_back(changed);
    if (n->dirty || n->composed.width != w.clientwidth || n->composed.height != w.clientheight)
        boxes.assign(1, {0, 0, w.clientwidth, w.clientheight});
    if (boxes.empty()) return false;
    double start = msrunning();
    [[maybe_unused]] long pixels = 0;
    for (const Rect& box : boxes) {
        composebox(n->composed, w, box);
        pixels += long(box.x1 - box.x0) * (box.y1 - box.y0);
    }
    [[maybe_unused]] double composed = msrunning();
    bool whole = n->dirty;
    toscreen(*n, boxes, whole);
    n->dirty = false;
    double end = msrunning();
    ++presenttally.presents;
    presenttally.microseconds += (end - start) * 1000;
    // What a present of a few boxes may cost: the dearest of the last ones,
    // slowly forgotten (a whole window now and then is not the rule).
    if (!whole) n->cost = std::max({mincost, n->cost * 0.9, end - start});
    n->lastpresent = end;
    TRACE("%.3f present \"%s\" %.1f us, %ld pixels in %zu boxes\n", start, w.caption.c_str(),
          (composed - start) * 1000, pixels, boxes.size());
    TRACE("%.3f shown %.1f us\n", composed, (end - composed) * 1000);
    return true;
}

bool due(const Native& n, double now) {
    return now - n.lastpresent >= refreshinterval();
}

bool windowsizes(const Native* n, int& ww, int& wh, int& ow, int& oh) {
    if (!n || !n->window) return false;
    SDL_GetWindowSize(n->window, &ww, &wh);
    SDL_Surface* fb = screensurface(*n);
    if (!fb) return false;
    ow = fb->w;
    oh = fb->h;
    return ww > 0 && wh > 0 && ow > 0 && oh > 0;
}

bool windowpoint(const Window& w, int x, int y, int& px, int& py) {
    int ww, wh, ow, oh;
    if (!windowsizes(nativeof(w), ww, wh, ow, oh)) {
        px = x;
        py = y;
    } else {
        Viewport v = fitpicture(ow, oh, w.clientwidth, w.clientheight);
        double fx = (x + 0.5) * ow / ww - v.x, fy = (y + 0.5) * oh / wh - v.y;
        if (fx < 0 || fy < 0 || fx >= v.width || fy >= v.height) return false;
        px = int(fx * w.clientwidth / v.width);
        py = int(fy * w.clientheight / v.height);
    }
    return px >= 0 && py >= 0 && px < w.clientwidth && py < w.clientheight;
}

namespace {

// The window's frame corner and inside size as they are now. Without a
// window manager (or under SDL's dummy driver) there is no frame, and the
// corner is the inside's.
WindowPlace placenow(SDL_Window* win) {
    WindowPlace p;
    SDL_GetWindowPosition(win, &p.left, &p.top);
    SDL_GetWindowSize(win, &p.width, &p.height);
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(win, &top, &left, nullptr, nullptr) == 0) {
        p.left -= left;
        p.top -= top;
    }
    p.maximised = SDL_GetWindowFlags(win) & SDL_WINDOW_MAXIMIZED;
    return p;
}

// A window leaving fullscreen stands where it stood before (SDL and the
// window manager see to that), and maximised again if it was.
void backfromfullscreen(Native& n) {
    if (n.normal.maximised) SDL_MaximizeWindow(n.window);
}

} // namespace

void noteplace(Native& n) {
    const Uint32 notplain =
        SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN;
    if (!n.window || (SDL_GetWindowFlags(n.window) & notplain)) return;
    n.normal = placenow(n.window);
}

bool fullscreenkey(Window& w, int sdlkey, int sdlmod, bool repeat) {
    bool f11 = sdlkey == SDLK_F11;
    bool altenter = (sdlkey == SDLK_RETURN || sdlkey == SDLK_KP_ENTER) && (sdlmod & KMOD_ALT);
    if (!f11 && !altenter) return false;
    if (repeat) return true; // a held key's repeats change nothing more
    fullscreen = !fullscreen;
    if (Native* n = nativeof(w); n && n->window) {
        if (fullscreen) {
            noteplace(*n);
            n->normal.maximised = SDL_GetWindowFlags(n->window) & SDL_WINDOW_MAXIMIZED;
        }
        SDL_SetWindowFullscreen(n->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!fullscreen) backfromfullscreen(*n);
        n->dirty = true;
    }
    return true;
}

void presentpicture(Window& w, const Picture& p) {
    Native* n = nativeof(w);
    if (!ownswindow(w, n) || p.width != w.clientwidth || p.height != w.clientheight) return;
    n->composed = p;
    toscreen(*n, {{0, 0, p.width, p.height}}, n->dirty);
    n->dirty = false;
    n->lastpresent = msrunning();
}

namespace {

// How many times larger a new window opens on a dense screen where the system
// does not scale windows itself (X11 counts in pixels): the desktop's scale
// (GDK_SCALE, as GTK programs take it) or else the screen's dots per inch
// over 96, rounded, as long as the window then fits; 1 elsewhere.
int densityfactor(SDL_Window* win, int width, int height) {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(win, &ww, &wh);
    SDL_GetWindowSizeInPixels(win, &ow, &oh);
    if (ow != ww) return 1;
    SDL_Rect room{};
    int display = SDL_GetWindowDisplayIndex(win);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &room) != 0) return 1;
    int f = 1;
    float dpi = 0;
    if (const char* scale = std::getenv("GDK_SCALE"))
        f = std::clamp(std::atoi(scale), 1, 8);
    else if (SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) == 0 && dpi >= 168)
        f = int(std::lround(dpi / 96));
    while (f > 1 && (width * f > room.w || height * f > room.h)) --f;
    return std::max(f, 1);
}

// The frame the window manager puts round a window, as it has round the
// windows already on the screen (a new window has none yet to ask about).
struct Borders {
    int top = 0, left = 0, bottom = 0, right = 0;
};
Borders framesize() {
    Borders b;
    for (Window* w : shown) {
        Native* n = nativeof(*w);
        if (n && n->window &&
            SDL_GetWindowBordersSize(n->window, &b.top, &b.left, &b.bottom, &b.right) == 0 &&
            b.top + b.left + b.bottom + b.right > 0)
            return b;
    }
    return {};
}

// Moves a frame's corner so that a window of that inside size, opened there,
// lies on the screen's usable part with its frame as far as it fits (a window
// made larger on a dense screen, or as large as a maximised one, might
// otherwise hang over the bottom edge). With centre, the frame goes to the
// middle of that part.
void onscreen(int width, int height, int& x, int& y, bool centre) {
    SDL_Rect room{};
    SDL_Point at{x, y};
    int display = 0;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect b{};
        if (!centre && SDL_GetDisplayBounds(d, &b) == 0 && SDL_PointInRect(&at, &b)) display = d;
    }
    if (SDL_GetDisplayUsableBounds(display, &room) != 0 || room.w <= 0 || room.h <= 0) return;
    Borders b = framesize();
    int w = width + b.left + b.right, h = height + b.top + b.bottom;
    if (centre) {
        x = room.x + (room.w - w) / 2;
        y = room.y + (room.h - h) / 2;
    }
    x = std::max(room.x, std::min(x, room.x + room.w - w));
    y = std::max(room.y, std::min(y, room.y + room.h - h));
}

// Gives a window its icon: the picture, with its ground colour of the top-left
// pixel made transparent.
void seticon(SDL_Window* win, const Picture& p) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return;
    std::uint32_t bg = p.pixels.empty() ? 0 : p.pixels[0];
    for (int y = 0; y < p.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = p.at(x, y) & 0xFFFFFFu;
            row[x] = c == bg ? 0 : c | 0xFF000000u;
        }
    }
    SDL_SetWindowIcon(win, s);
    SDL_FreeSurface(s);
}

} // namespace

void showwindow(Window& w) {
    startvideo();
    Native* n = nativeof(w);
    bool created = false;
    if (!n) {
        n = new Native;
        w.native = n;
        // The window may be resized and maximised: the picture is scaled to fit.
        Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        int x = w.placed ? w.left : SDL_WINDOWPOS_CENTERED;
        int y = w.placed ? w.top : SDL_WINDOWPOS_CENTERED;
        n->window = hostopenwindow(w.caption.c_str(), x, y, w.clientwidth, w.clientheight, flags);
        if (n->window) {
            created = true;
            SDL_SetWindowData(n->window, "zoff", &w);
            if (w.icon) seticon(n->window, *w.icon);
            n->normal.width = w.clientwidth;
            n->normal.height = w.clientheight;
            if (w.openwidth > 0 && w.openheight > 0) {
                n->normal.width = w.openwidth;
                n->normal.height = w.openheight;
            } else if (int f = densityfactor(n->window, w.clientwidth, w.clientheight); f > 1) {
                n->normal.width = w.clientwidth * f;
                n->normal.height = w.clientheight * f;
            }
            SDL_SetWindowSize(n->window, n->normal.width, n->normal.height);
        }
    }
    if (n->window) {
        SDL_SetWindowTitle(n->window, w.caption.c_str());
        if (created) {
            // A window not yet on the screen has no frame: the window manager
            // puts the corner of the frame it gives it where we ask. An
            // unplaced window stands in the middle of the screen.
            int x = w.left, y = w.top;
            onscreen(n->normal.width, n->normal.height, x, y, !w.placed);
            SDL_SetWindowPosition(n->window, x, y);
            if (w.openmaximised) SDL_MaximizeWindow(n->window);
            // Opened in fullscreen, it returns to the place it was given.
            n->normal.left = x;
            n->normal.top = y;
            n->normal.maximised = w.openmaximised;
        }
        // A window that pauses when out of sight holds a game in play.
        hostshowwindow(n->window, w.caption.c_str(), bool(w.onminimize));
        noteplace(*n);
    }
    w.shown = true;
    if (std::find(shown.begin(), shown.end(), &w) == shown.end()) shown.push_back(&w);
    focus = &w;
    gaugechanges(w); // note the gauges' starting values
    n->dirty = true;
    repaint(w);
}

void unloadwindow(Window& w) {
    w.shown = false;
    shown.erase(std::remove(shown.begin(), shown.end(), &w), shown.end());
    if (focus == &w) focus = shown.empty() ? nullptr : shown.back();
    Native* n = nativeof(w);
    if (!n) return;
    if (n->source) SDL_FreeSurface(n->source);
    if (n->window) hostclosewindow(n->window);
    delete n;
    w.native = nullptr;
}

PresentStats presentstats() {
    return presenttally;
}

bool windowplace(const Window& w, WindowPlace& place) {
    Native* n = nativeof(w);
    if (!w.shown || !n || !n->window) return false;
    Uint32 flags = SDL_GetWindowFlags(n->window);
    if (flags & SDL_WINDOW_FULLSCREEN) {
        place = n->normal;
    } else if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) {
        place = n->normal;
        place.maximised = flags & SDL_WINDOW_MAXIMIZED;
    } else {
        place = placenow(n->window);
    }
    return true;
}

bool fullscreenshown() {
    return fullscreen;
}
