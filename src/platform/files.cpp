// Where the program's own files are: beside the program itself.
#include "platform/files.h"

#include <unistd.h>

// Reads the link /proc/self/exe and cuts it at the last slash: "/usr/games/zoff" gives
// "/usr/games", and "/zoff" gives "" so that programfile's added "/" still makes "/name"; a failed
// read gives ".".
std::string programdir() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "";
    return path.substr(0, slash);
}

std::string programfile(const std::string& name) {
    std::string rest = name;
    // ".\Open.mid" loses its "./" or ".\" here and "\pain.wav" its leading separators below, and
    // backslashes become slashes, so both end as "<programdir>/Open.mid" or
    // "<programdir>/pain.wav".
    if (rest.rfind(".\\", 0) == 0 || rest.rfind("./", 0) == 0) rest.erase(0, 2);
    while (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) rest.erase(0, 1);
    for (char& c : rest)
        if (c == '\\') c = '/';
    return programdir() + "/" + rest;
}
