// The fonts behind the windows' text (picture/text.h): found by family name
// among the system's fonts (fontconfig's choice on the desktop, the page's
// own files on a web page) and rendered with SDL2_ttf as sharp masks.
#pragma once
#include <string>

#include "picture/text.h"

// The font file the system chooses for a family ("" when none is found).
std::string fontfile(const std::string& family);
