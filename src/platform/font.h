// The fonts behind the windows' text (picture/text.h): found by family name
// through fontconfig and rendered with SDL2_ttf as sharp (not antialiased) masks.
#pragma once
#include <string>

#include "picture/text.h"

// The font file fontconfig chooses for a family ("" when none is found).
std::string fontfile(const std::string& family);
