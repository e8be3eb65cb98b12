// Text as the windows draw it: a font asked for by family name and size, and
// a line of text as a mask of ink. The masks come from the platform's fonts
// (src/platform/font.cpp renders them with SDL2_ttf).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Font {
    std::string family = "MS Sans Serif"; // the default interface font
    double points = 8;
};

// One line of text rendered as a coverage mask: 1 where the text's ink is.
struct TextMask {
    int width = 0, height = 0;
    std::vector<std::uint8_t> ink;
};

// The mask of text in font; cached, so a caption drawn every repaint costs a lookup.
const TextMask& rendertext(const Font& font, const std::string& text);
// Height in pixels of a line of the font.
int lineheight(const Font& font);
