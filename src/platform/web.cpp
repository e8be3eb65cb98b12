// The platform on a web page: the fonts lie in the page's data, named by the
// family they stand for; waiting hands the tab back to the browser (the
// program's loops never return, so a wait suspends the program and resumes it
// from a timer or a message to itself, spinning the last of it to keep the
// pace); the tunes play from audio rendered beforehand, since the page
// has no synthesizer; the windows take turns on the page's one canvas, and the
// page hears whose window it shows (to ask before it closes on a game); a
// hidden tab is a window out of sight; and the end of the program tells the
// page.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/em_js.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/host.h"

std::string hostfontfile(const std::string& family) {
    std::string file = programfile("fonts/" + family + ".ttf");
    std::error_code ec;
    return std::filesystem::exists(file, ec) ? file : "";
}

// Hands the tab to the browser for as short a time as it allows: a message
// posted to ourselves comes back once the events already waiting have run,
// in a few hundredths of a millisecond, where a timer takes 4 at the least.
// clang-format off
EM_ASYNC_JS(void, yieldtopage, (), {
    if (!Module.zoffyield) {
        var channel = new MessageChannel();
        var waiting = [];
        channel.port1.onmessage = function() { waiting.shift()(); };
        Module.zoffyield = function(resume) {
            waiting.push(resume);
            channel.port2.postMessage(0);
        };
    }
    await new Promise(Module.zoffyield);
});
// clang-format on

namespace {

// Chromium wakes a timer set from inside another no sooner than 4 ms later,
// and sometimes a millisecond or more after it was due.
constexpr double timerfloor = 4;
constexpr double timerlate = 1.5;
// A turn given to the browser mostly comes back at once, but now and then
// only after some milliseconds of its own work: turns are given while the
// wait has more than this left, and the rest of it is spun.
constexpr double yieldguard = 2.5;
// Yet the browser has a turn at least this often, or a game whose frames
// leave only short waits would take no keys and show nothing.
constexpr double longestwithout = 10;

double lastturn = 0; // emscripten_get_now() when the browser last had a turn

void giveturn() {
    yieldtopage();
    lastturn = emscripten_get_now();
}

} // namespace

void hostsleep(double ms) {
    double end = emscripten_get_now() + ms;
    if (ms - timerlate >= timerfloor) {
        emscripten_sleep(unsigned(ms - timerlate));
        lastturn = emscripten_get_now();
    }
    while (end - emscripten_get_now() > yieldguard) giveturn();
    if (emscripten_get_now() - lastturn > longestwithout) giveturn();
    while (emscripten_get_now() < end) {
    }
}

std::string hosttune(const std::string& path) {
    std::string::size_type dot = path.find_last_of('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return path;
    return path.substr(0, dot) + ".ogg";
}

void hostexit(int status) {
    // Ends the program's run and calls the page's onExit with the status.
    emscripten_force_exit(status);
    __builtin_unreachable();
}

namespace {
// SDL's one window on the page's canvas, made for the first window shown.
SDL_Window* canvaswindow = nullptr;
} // namespace

SDL_Window* hostopenwindow(const char* caption, int x, int y, int width, int height,
                           std::uint32_t flags) {
    // SDL draws every window of a page on the same canvas, and closing one
    // shrinks the canvas to nothing and takes the keys and the mouse away
    // from all of them: the game window, opened before the menu goes, would
    // stay black and deaf. So the canvas's window is made once, and a window
    // shown later takes it over; the platform sizes it and says whose it is.
    if (!canvaswindow) canvaswindow = SDL_CreateWindow(caption, x, y, width, height, flags);
    return canvaswindow;
}

// clang-format off
EM_JS(void, tellpage, (const char* caption, int holdsgame), {
    if (Module.zoffwindow) Module.zoffwindow(UTF8ToString(caption), !!holdsgame);
});
// clang-format on

void hostshowwindow(SDL_Window* window, const char* caption, bool holdsgame) {
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    tellpage(caption, holdsgame);
}

bool hostoutofsight(const SDL_WindowEvent& e) {
    // A hidden tab (another tab in front, the browser minimised) is all a
    // page learns: SDL tells it as its window hidden.
    return e.event == SDL_WINDOWEVENT_HIDDEN;
}

void hostclosewindow(SDL_Window*) {
    // The canvas stays, with the window shown last on it.
}
