/*
 * Loads BMP files into pictures through SDL and copies surfaces into pictures. Each loaded file is
 * converted to one 32-bit pixel layout, and the low 24 bits of every pixel are kept. When loading
 * fails, faultof checks the path itself to say why.
 */
#include "platform/imagefile.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Why a picture file did not load: it is not there, cannot be opened, or
// holds no picture SDL can read.
std::string faultof(const std::string& path, const char* sdlerror) {
    struct stat st {};
    // A failed stat with ENOENT or ENOTDIR reads as missing; any other errno reads as unreadable.
    if (stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR
                   ? "missing"
                   : std::string("unreadable (") + std::strerror(errno) + ")";
    if (S_ISDIR(st.st_mode)) return "not a loadable picture (a folder)";
    // Opening the file for reading tells a file that cannot be opened from one that opens but
    // holds nothing SDL decodes.
    if (std::FILE* f = std::fopen(path.c_str(), "rb"))
        std::fclose(f);
    else
        return std::string("unreadable (") + std::strerror(errno) + ")";
    return std::string("not a loadable picture (") + sdlerror + ")";
}

} // namespace

bool loadbmp(const std::string& path, Picture& out, std::string* fault) {
    SDL_Surface* raw = SDL_LoadBMP(path.c_str());
    if (!raw) {
        if (fault) *fault = faultof(path, SDL_GetError());
        return false;
    }
    // Whatever the file's depth, the converted surface gives one 32-bit word per pixel, which the
    // copy below masks to 24 bits.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_XBGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s) {
        if (fault) *fault = std::string("not a loadable picture (") + SDL_GetError() + ")";
        return false;
    }
    out.width = s->w;
    out.height = s->h;
    out.pixels.resize(size_t(s->w) * s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, which may be wider than width times four.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const char*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) out.pixels[size_t(y) * s->w + x] = row[x] & 0xFFFFFFu;
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

Picture topicture(const Surface& s) {
    Picture p;
    p.width = s.width;
    p.height = s.height;
    p.pixels = s.pixels;
    return p;
}
