// What the game asked the sound device and the media control for.
#include "headless/headless.h"
#include "platform/audio.h"
#include "platform/media.h"

namespace {

bool kept = false;

void notesound(const std::string& name) {
    soundlog().push_back(name);
}

void notemedia(const std::string& command) {
    mcilog().push_back(command);
}

} // namespace

void keeplogs(bool on) {
    kept = on;
    watchsounds(on ? notesound : nullptr);
    watchmedia(on ? notemedia : nullptr);
}

bool logskept() {
    return kept;
}

std::vector<std::string>& soundlog() {
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string>& mcilog() {
    static std::vector<std::string> log;
    return log;
}
