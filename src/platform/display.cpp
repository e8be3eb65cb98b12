// Reaching the display, and ending cleanly when it is not there or goes away.
#include "platform/display.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ending.h"

namespace {

using XGetErrorTextFn = int (*)(Display*, int, char*, int);
XGetErrorTextFn errortext = nullptr;

// Xlib's own handlers print and call exit(), which runs the program's and the
// libraries' clean-up while other threads still draw: the process may then
// die by a signal. Ours end at once instead. Every X error ends the game, as
// Xlib's default does: our requests fail only when the window was destroyed
// under us or the display is failing.
int xerror(Display* d, XErrorEvent* e) {
    char what[128] = "unknown error";
    if (errortext) errortext(d, e->error_code, what, sizeof what);
    // An X error handler may run with Xlib's own lock held: fatal() neither
    // allocates nor locks.
    fatal("the display \"%s\" refused a request (%s; request %d.%d): the game's window was "
          "destroyed or the display is failing",
          DisplayString(d), what, e->request_code, e->minor_code);
}

int xioerror(Display* d) {
    fatal("lost the connection to the display \"%s\" (the window was killed or the X server "
          "ended)",
          DisplayString(d));
}

// SDL reaches X through the libX11 it loaded itself; the handlers go into that
// same library, found without loading another.
void catchxerrors() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return;
    using SetErrorFn = XErrorHandler (*)(XErrorHandler);
    using SetIOErrorFn = XIOErrorHandler (*)(XIOErrorHandler);
    auto seterror = reinterpret_cast<SetErrorFn>(dlsym(x11, "XSetErrorHandler"));
    auto setioerror = reinterpret_cast<SetIOErrorFn>(dlsym(x11, "XSetIOErrorHandler"));
    errortext = reinterpret_cast<XGetErrorTextFn>(dlsym(x11, "XGetErrorText"));
    if (seterror) seterror(xerror);
    if (setioerror) setioerror(xioerror);
}

// A hang-up (the terminal or the session going away) is a quit request: it
// is passed on as SIGTERM, which SDL turns into its quit event.
void hangup(int) {
    kill(getpid(), SIGTERM);
}

void catchsignals() {
    struct sigaction now {};
    // A game started with nohup keeps ignoring hang-ups.
    if (sigaction(SIGHUP, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) {
        struct sigaction sa {};
        sa.sa_handler = hangup;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGHUP, &sa, nullptr);
    }
    std::signal(SIGPIPE, SIG_IGN);
}

// Whether SDL runs on a driver that shows nothing, which it also picks by
// itself when no display opens.
bool unseen(const char* driver) {
    for (const char* name : {"dummy", "offscreen", "evdev"})
        if (driver && SDL_strcasecmp(driver, name) == 0) return true;
    return false;
}

} // namespace

std::string nodisplaymessage(const char* display, const char* wayland, const char* driver,
                             const char* sdlerror) {
    auto set = [](const char* v) { return v && *v; };
    std::string line = "zoff: found no display: ";
    if (set(driver)) {
        line += "SDL_VIDEODRIVER \"" + std::string(driver) + "\" does not start";
    } else if (!set(display) && !set(wayland)) {
        line += "DISPLAY is not set";
    } else {
        line += "cannot open";
        if (set(display)) line += " DISPLAY \"" + std::string(display) + "\"";
        if (set(display) && set(wayland)) line += " nor";
        if (set(wayland)) line += " WAYLAND_DISPLAY \"" + std::string(wayland) + "\"";
    }
    if (set(sdlerror)) line += " (" + std::string(sdlerror) + ")";
    return line;
}

void opendisplay() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return;
    // The game writes nothing, and neither may the libraries under it: Mesa
    // would keep compiled shaders in the user's cache folder.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    const char* error = started ? nullptr : SDL_GetError();
    // Unasked, an unseen driver means no display was found.
    if (started && unseen(SDL_GetCurrentVideoDriver()) && !(asked && *asked)) started = false;
    if (!started) {
        std::string line =
            nodisplaymessage(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), asked, error);
        fatal("%s", line.c_str() + std::strlen("zoff: "));
    }
    catchxerrors();
    catchsignals();
}
