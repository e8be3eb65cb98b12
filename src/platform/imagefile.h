// Reading and writing picture files (BMP through SDL, PNG through ImageMagick's
// convert when it is installed).
#pragma once
#include <string>

#include "platform/surface.h"

// Loads a BMP file; false when it cannot be read, with what is wrong in fault
// when given: "missing", "unreadable (...)" or "not a loadable picture (...)".
bool loadbmp(const std::string& path, Picture& out, std::string* fault = nullptr);
// Writes pixels as a BMP file, or as PNG when path ends in ".png"; false on failure.
bool savepicture(const Picture& p, const std::string& path);
// A surface's pixels as a picture.
Picture topicture(const Surface& s);
