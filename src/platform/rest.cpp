// The loops' rests: where what changed in the shown windows goes to the
// screen, each at most once a display refresh and only when there is time
// for it, and where the machine sleeps. None of them takes events.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/clock.h"
#include "platform/shown.h"

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// Shows every shown window whose present is due now and whose picture
// changed; with a deadline (the pacing's), only if there is time for it
// before the tick count reaches it. Marks in tried the ones looked at.
void presentdue(std::vector<Window*>& tried, double deadline = infinity) {
    double now = msrunning();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        Window* w = shown[i];
        Native* n = nativeof(*w);
        if (!n || !due(*n, now) || std::find(tried.begin(), tried.end(), w) != tried.end())
            continue;
        tried.push_back(w);
        double left =
            deadline == infinity ? infinity : std::ceil(tickdiff(deadline, precisetickcount()));
        // Twice what presents cost lately, and the wait's own margin: a
        // present that runs over would make the frame late. On a clock that
        // stands still while we work a present always fits.
        if (left > (theclock().stopped ? 0 : 2 * n->cost + mincost))
            repaint(*w);
        else
            n->cost = std::max(mincost, n->cost * 0.8); // the next rest may be long enough
    }
}

// Milliseconds from now until the next window not yet looked at is due; a
// negative number when none is waiting.
double untilnextdue(const std::vector<Window*>& tried) {
    double now = msrunning(), next = -1;
    for (Window* w : shown) {
        Native* n = nativeof(*w);
        if (!n || std::find(tried.begin(), tried.end(), w) != tried.end()) continue;
        double in = std::max(0.0, n->lastpresent + refreshinterval() - now);
        if (next < 0 || in < next) next = in;
    }
    return next;
}

// The whole milliseconds from now until the tick count reaches deadline,
// compared round the wrap (0 or less once it has).
double ticksleft(double deadline) {
    return std::ceil(tickdiff(deadline, precisetickcount()));
}

} // namespace

void restuntil(double deadline) {
    // A frame that ends late goes on at once, and shows nothing.
    if (tickdiff(deadline, gettickcount()) <= 0) return;
    lastrest = msrunning();
    std::vector<Window*> tried;
    for (;;) {
        presentdue(tried, deadline);
        // Sleep until the next present is due, if that comes before the
        // deadline; else to the deadline itself.
        double next = untilnextdue(tried);
        double left = ticksleft(deadline);
        if (next < 0 || next >= left - 0.5) break;
        theclock().sleep(next);
    }
    waituntil(deadline);
    lastrest = msrunning();
}

void restfor(int ms) {
    lastrest = msrunning();
    double end = precisetickcount() + ms;
    std::vector<Window*> tried;
    presentdue(tried);
    theclock().sleep(end - precisetickcount());
    lastrest = msrunning();
}

void waitevent(double deadline) {
    lastrest = msrunning();
    std::vector<Window*> tried;
    presentdue(tried);
    for (;;) {
        double left = ticksleft(deadline);
        if (left <= 0) break;
        double next = untilnextdue(tried);
        double wait = next >= 0 ? std::min(next, left) : left;
        if (theclock().eventwait(int(std::ceil(wait)))) break;
        if (next < 0 || next > left) break;
        presentdue(tried);
    }
    lastrest = msrunning();
}
