// The platform on a web page: the fonts lie in the page's data, named by the
// family they stand for; waiting hands the tab back to the browser (the
// program's loops never return, so a wait suspends the program and resumes it
// from a timer); the tunes play from audio rendered beforehand, since the page
// has no synthesizer; the windows take turns on the page's one canvas; and the
// end of the program tells the page.
#include <SDL.h>
#include <emscripten.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/host.h"

std::string hostfontfile(const std::string& family) {
    std::string file = programfile("fonts/" + family + ".ttf");
    std::error_code ec;
    return std::filesystem::exists(file, ec) ? file : "";
}

void hostsleep(double ms) {
    // A browser's timers fire no sooner than some milliseconds later: the
    // frame loop's own wait watches the clock for the rest.
    if (ms >= 1) emscripten_sleep(unsigned(ms));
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

void hostclosewindow(SDL_Window*) {
    // The canvas stays, with the window shown last on it.
}
