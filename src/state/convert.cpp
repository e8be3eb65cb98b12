#include "state/convert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

double Int(double v) {
    return std::floor(v);
}

// nearbyint rounds half to even in the default rounding mode.
Integer CInt(double v) {
    return static_cast<Integer>(std::nearbyint(v));
}
Long CLng(double v) {
    return static_cast<Long>(std::nearbyint(v));
}

bool whole(Single v) {
    return double(v) == Int(v);
}

bool hundredth(Integer t, Integer step) {
    double q = t / (100.0 / step);
    return q == Int(q);
}

std::string numtext(double n) {
    if (n == 0) n = 0; // no "-0"
    char buf[32];
    // Whole numbers print without a point; other values with as few digits as
    // a Single needs.
    if (n == std::floor(n) && std::fabs(n) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", n);
    else
        std::snprintf(buf, sizeof buf, "%.7g", n);
    return buf;
}

std::string Str(double n) {
    return n < 0 ? numtext(n) : " " + numtext(n);
}

std::string printtext(double n) {
    return Str(n) + " ";
}

double Val(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}
