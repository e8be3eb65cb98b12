// Writing pictures to files, for the tools and tests: PNG through libpng,
// or BMP.
#pragma once
#include <string>

#include "picture/surface.h"

// Writes p as a PNG file when path ends in ".png", else as a 24-bit BMP file;
// false when the file cannot be written.
bool savepicture(const Picture& p, const std::string& path);
