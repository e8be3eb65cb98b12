// The value types the game is written in: Integer is 16-bit, Long 32-bit,
// Single a 32-bit float. The platform layer speaks them too.
#pragma once
#include <cstdint>

using Integer = std::int16_t;
using Long = std::int32_t;
using Single = float;
