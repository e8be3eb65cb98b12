// Reading picture files: the title frames are BMP files, read through SDL.
#pragma once
#include <string>

#include "picture/surface.h"

// Loads a BMP file; false when it cannot be read, with what is wrong in fault
// when given: "missing", "unreadable (...)" or "not a loadable picture (...)".
bool loadbmp(const std::string& path, Picture& out, std::string* fault = nullptr);
// A surface's pixels as a picture.
Picture topicture(const Surface& s);
