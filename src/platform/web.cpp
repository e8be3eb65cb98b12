// The platform on a web page: the fonts lie in the page's data, named by the
// family they stand for; waiting hands the tab back to the browser (the
// program's loops never return, so a wait suspends the program and resumes it
// from a timer); the tunes play from audio rendered beforehand, since the page
// has no synthesizer; and the end of the program tells the page.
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
