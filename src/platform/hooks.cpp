// The logs of what the platform was asked, kept only for tests and tools.
#include "platform/hooks.h"

namespace {
bool kept = false;
} // namespace

void keeplogs(bool on) {
    kept = on;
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
