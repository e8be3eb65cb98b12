// Composing a window's controls into one picture, and telling what of it
// changed since it was last shown. Plain C++ over pictures, surfaces and text
// masks, with no SDL: whatever shows the pictures can use it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "picture/controls.h"

// A pixel rectangle, right and bottom exclusive.
struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};
Rect intersect(Rect a, Rect b);
// The smallest box holding both.
Rect unite(Rect a, Rect b);

// Fills r with colour, inside clip and the picture.
void fillrect(Picture& p, Rect clip, Rect r, Long colour);
// Draws the ink of a line of text with its top-left at (x, y), inside clip.
void drawtext(Picture& p, Rect clip, int x, int y, const Font& font, const std::string& text,
              Long colour);

// Composes box of a window into p again; a p not of the window's size is
// made so and composed whole.
void composebox(Picture& p, const Window& w, Rect box);
// The front-most visible control under pixel (x, y) of the window's picture,
// and its box; nullptr when only the window is there.
Control* controlat(const Window& w, int x, int y, Rect& box);

// What a window looked like when last shown: each control's look and reach,
// and the window's colour.
struct Seen {
    const Control* control = nullptr;
    std::uint64_t look = 0;
    Rect reach;
};
struct Looks {
    std::vector<Seen> seen;
    Long back = -1;
};
// The box of the window that changed since the last call because controls
// changed their look or moved (where they were and where they are); looks
// is brought up to date.
Rect changedbox(const Window& w, Looks& looks);
// Adds the boxes painted on the window's playfields since the last call to out.
void paintedboxes(const Window& w, std::vector<Rect>& out);
