// The platform on the desktop: fonts found through fontconfig, a thread that
// sleeps, tunes played by the mixer's synthesizer from their MIDI files, a
// system window for each window shown.
#include <SDL.h>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/host.h"

namespace {

// The system's font folders and rules, with the system's cache folder alone:
// fontconfig's own set-up also caches into the player's home, which it does
// whenever a font folder's system cache is missing or stale (a font installed
// since), and the game writes nothing. Such a folder is scanned in memory.
constexpr const char* fontsetup = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <cachedir>/var/cache/fontconfig</cachedir>
</fontconfig>
)";

// Our fontconfig set-up, made on first use; nullptr when fontconfig fails.
FcConfig* fontconfig() {
    static FcConfig* config = [] {
        FcConfig* c = FcConfigCreate();
        if (c &&
            FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(fontsetup),
                                           FcTrue) &&
            FcConfigBuildFonts(c))
            return c;
        if (c) FcConfigDestroy(c);
        return static_cast<FcConfig*>(nullptr);
    }();
    return config;
}

} // namespace

std::string hostfontfile(const std::string& family) {
    FcConfig* config = fontconfig();
    if (!config) return "";
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pat) return "";
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pat, &result);
    std::string file;
    if (match) {
        FcChar8* f = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f)
            file = reinterpret_cast<const char*>(f);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return file;
}

void hostsleep(double ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

std::string hosttune(const std::string& path) {
    return path;
}

void hostexit(int status) {
    // The system takes back the windows, the sound device and the rest.
    // Shutting SDL down first (waiting for its audio thread, closing the
    // display) took from a few to over a hundred milliseconds.
    std::_Exit(status);
}

SDL_Window* hostopenwindow(const char* caption, int x, int y, int width, int height,
                           std::uint32_t flags) {
    return SDL_CreateWindow(caption, x, y, width, height, flags);
}

void hostshowwindow(SDL_Window* window, const char*, bool) {
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
}

bool hostoutofsight(const SDL_WindowEvent& e) {
    return e.event == SDL_WINDOWEVENT_MINIMIZED;
}

void hostclosewindow(SDL_Window* window) {
    SDL_DestroyWindow(window);
}
