// The program's ends, all through here.
#include "platform/ending.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "platform/host.h"
#include "platform/trace.h"

namespace {

void (*ending)(bool) = nullptr;

// The signals of a crash, and what handled them before.
constexpr int crashsignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction before[std::size(crashsignals)];

// Runs the ending function once, whichever way the program ends first.
void runending(bool orderly) {
    static std::atomic<bool> ran{false};
    if (ending && !ran.exchange(true)) ending(orderly);
}

// A crash: the ending function, then the crash goes on as it would have.
void crashed(int sig) {
    runending(false);
    for (std::size_t i = 0; i < std::size(crashsignals); ++i)
        if (crashsignals[i] == sig) sigaction(sig, &before[i], nullptr);
    raise(sig);
}

} // namespace

void endprogram(int status) {
    TRACE("ending\n");
    runending(true);
    std::fflush(nullptr);
    hostexit(status);
}

void fatal(const char* format, ...) {
    // Of two threads that get here at once only the first speaks.
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) {
        char line[512] = "zoff: ";
        std::va_list args;
        va_start(args, format);
        int n = std::vsnprintf(line + 6, sizeof line - 7, format, args);
        va_end(args);
        std::size_t length = 6 + std::size_t(n < 0 ? 0 : std::min<int>(n, sizeof line - 7));
        line[length++] = '\n';
        ssize_t ignored = write(STDERR_FILENO, line, length);
        (void)ignored;
        runending(false);
    }
    _exit(1);
}

void atending(void (*fn)(bool)) {
    bool first = ending == nullptr;
    ending = fn;
    if (!first) return;
    for (std::size_t i = 0; i < std::size(crashsignals); ++i) {
        struct sigaction sa {};
        sa.sa_handler = crashed;
        sigemptyset(&sa.sa_mask);
        sigaction(crashsignals[i], &sa, &before[i]);
    }
}
