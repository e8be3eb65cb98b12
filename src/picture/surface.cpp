/*
 * Draws onto retained surfaces in their user scale: positions are turned into pixels by topixel
 * and topixelend, clipped, written, and every drawing call notes the pixels it touched in the
 * surface's few painted boxes, which takepainted hands over and clears. makesurface must come
 * first, since it sets the size, a scale of one unit per pixel and an empty box list, then notes
 * the whole surface as painted so the first takepainted shows all of it. makesheet cuts a picture
 * into cells, and fillpixelbox is the fast fill the rectangle drawing uses.
 */
#include "picture/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Fills n pixels from p with the colour of block: copies of the block, each
// of a fixed size the compiler turns into a few wide stores (a plain loop
// stores one pixel at a time).
inline void fillfromblock(std::uint32_t* p, int n, const std::uint32_t (&block)[16]) {
    // Whole blocks first, then one 8 and one 4, then single pixels: for n = 29 that is 16, 8, 4
    // and 1.
    for (; n >= 16; n -= 16, p += 16) std::memcpy(p, block, sizeof block);
    if (n >= 8) std::memcpy(p, block, 8 * sizeof *p), p += 8, n -= 8;
    if (n >= 4) std::memcpy(p, block, 4 * sizeof *p), p += 4, n -= 4;
    for (; n > 0; --n) *p++ = block[0];
}

} // namespace

void fillpixelbox(std::uint32_t* p, int stride, int w, int h, std::uint32_t c) {
    if (w <= 0 || h <= 0) return;
    std::uint32_t block[16];
    for (std::uint32_t& b : block) b = c;
    // The row offset is multiplied in size_t, so a large stride times y does not overflow int.
    for (int y = 0; y < h; ++y) fillfromblock(p + size_t(y) * stride, w, block);
}

Sheet makesheet(Picture picture, int cols) {
    Sheet sh;
    sh.cols = cols;
    // Integer division: a 100-pixel-wide picture in 3 columns gives cells 33 wide, and column 99
    // goes in no cell.
    int cw = picture.width / cols;
    for (int k = 0; k < cols; ++k) {
        Picture c;
        c.width = cw;
        c.height = picture.height;
        c.pixels.resize(size_t(cw) * c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < cw; ++x) c.pixels[size_t(y) * cw + x] = picture.at(k * cw + x, y);
        sh.cells.push_back(std::move(c));
    }
    // The picture is moved in only after every cell has been copied out of it.
    sh.picture = std::move(picture);
    return sh;
}

namespace {

PixelBox unite(const PixelBox& a, const PixelBox& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

long area(const PixelBox& b) {
    return long(b.x1 - b.x0) * (b.y1 - b.y0);
}

// Notes pixels x0..x1 - 1 by y0..y1 - 1 as painted (already clipped). A box
// that overlaps or touches a noted one joins it; with no room left, the new
// box joins the one that grows least by it.
void painted(Surface& s, int x0, int y0, int x1, int y1) {
    PixelBox b{x0, y0, x1, y1};
    if (b.empty()) return;
    for (int i = 0; i < s.npainted; ++i) {
        PixelBox& p = s.painted[i];
        // The test uses <= on exclusive ends, so a box that only touches a noted one (b.x0 ==
        // p.x1) joins it too. The first match takes it; the grown box is not merged again with the
        // other noted boxes.
        if (b.x0 <= p.x1 && p.x0 <= b.x1 && b.y0 <= p.y1 && p.y0 <= b.y1) {
            p = unite(p, b);
            return;
        }
    }
    if (s.npainted < maxpainted) {
        s.painted[s.npainted++] = b;
        return;
    }
    // growth starts at -1 as "none yet"; on a tie the earlier box keeps the place.
    int best = 0;
    long growth = -1;
    for (int i = 0; i < s.npainted; ++i) {
        long g = area(unite(s.painted[i], b)) - area(s.painted[i]);
        if (growth < 0 || g < growth) best = i, growth = g;
    }
    s.painted[best] = unite(s.painted[best], b);
}

} // namespace

int takepainted(Surface& s, PixelBox out[maxpainted]) {
    int n = s.npainted;
    for (int i = 0; i < n; ++i) out[i] = s.painted[i];
    s.npainted = 0;
    return n;
}

void makesurface(Surface& s, int w, int h, Long c) {
    s.width = w;
    s.height = h;
    s.pixels.assign(size_t(w) * h, std::uint32_t(c));
    s.scalewidth = w;
    s.scaleheight = h;
    s.npainted = 0;
    painted(s, 0, 0, w, h);
}

void setscale(Surface& s, double sw, double sh) {
    s.scalewidth = sw;
    s.scaleheight = sh;
}

namespace {

double pxperx(const Surface& s) {
    return s.width / s.scalewidth;
}
double pxpery(const Surface& s) {
    return s.height / s.scaleheight;
}

// Pixels of a unit position, nudged so that a product that should be whole
// (7 * 42) is not taken for the pixel before it by a rounding error.
int topixel(double u, double per) {
    // The nudge keeps 7 units at 42 pixels each on pixel 294 even when the product comes out just
    // under it. topixelend gives the last pixel before the end: unit 1 at 42 per unit is pixel 41.
    return int(std::floor(u * per + 1e-9));
}
int topixelend(double u, double per) {
    return int(std::ceil(u * per - 1e-9)) - 1;
}

void fillpixels(Surface& s, int x0, int y0, int x1, int y1, Long c) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    // Ends are inclusive here and clamped to the surface; painted gets them one past, as exclusive
    // ends.
    x1 = std::min(x1, s.width - 1);
    y1 = std::min(y1, s.height - 1);
    if (x0 > x1 || y0 > y1) return;
    fillpixelbox(&s.pixels[size_t(y0) * s.width + x0], s.width, x1 - x0 + 1, y1 - y0 + 1,
                 std::uint32_t(c));
    painted(s, x0, y0, x1 + 1, y1 + 1);
}

// A square pen of DrawWidth pixels centred on a pixel.
void pen(Surface& s, int px, int py, Long c) {
    int w = std::max(s.drawwidth, 1);
    // For w = 3, lo is -1 and the pen covers -1..1. For an even w = 4, lo is still -1 and it
    // covers -1..2, reaching one pixel further right and down.
    int lo = -(w - 1) / 2;
    fillpixels(s, px + lo, py + lo, px + lo + w - 1, py + lo + w - 1, c);
}

} // namespace

int pixelx(const Surface& s, double x) {
    return topixel(x, pxperx(s));
}
int pixely(const Surface& s, double y) {
    return topixel(y, pxpery(s));
}

void paintpicture(Surface& s, const Picture& p, double x, double y) {
    int px = pixelx(s, x), py = pixely(s, y);
    // x0 and y0 skip the picture's columns and rows left of or above the surface, and x1 and y1
    // stop at its right and bottom edges. A picture wholly outside gives an empty box, which
    // painted ignores.
    int x0 = std::max(0, -px), y0 = std::max(0, -py);
    int x1 = std::min(p.width, s.width - px), y1 = std::min(p.height, s.height - py);
    for (int r = y0; r < y1; ++r)
        if (x1 > x0)
            std::copy(&p.pixels[size_t(r) * p.width + x0], &p.pixels[size_t(r) * p.width + x1],
                      &s.pixels[size_t(py + r) * s.width + px + x0]);
    painted(s, px + x0, py + y0, px + x1, py + y1);
}

void fillbox(Surface& s, double x1, double y1, double x2, double y2, Long c) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Taking the max with the start keeps at least one pixel even when the box is thinner than a
    // pixel.
    int c0 = topixel(x1, pxperx(s)), c1 = std::max(c0, topixelend(x2, pxperx(s)));
    int r0 = topixel(y1, pxpery(s)), r1 = std::max(r0, topixelend(y2, pxpery(s)));
    fillpixels(s, c0, r0, c1, r1, c);
}

void drawline(Surface& s, double x1, double y1, double x2, double y2, Long c) {
    int ax = pixelx(s, x1), ay = pixely(s, y1), bx = pixelx(s, x2), by = pixely(s, y2);
    int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
    int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    int err = dx + dy;
    // Bresenham; a line far outside the surface is clipped pixel by pixel.
    for (int guard = 0; guard < 1 << 16; ++guard) {
        pen(s, ax, ay, c);
        if (ax == bx && ay == by) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            ax += sx;
        }
        if (e2 <= dx) {
            err += dx;
            ay += sy;
        }
    }
}

void setpoint(Surface& s, double x, double y, Long c) {
    int cx = pixelx(s, x), cy = pixely(s, y);
    int w = std::max(s.drawwidth, 1);
    if (w <= 2) {
        pen(s, cx, cy, c);
    } else {
        // A disc of DrawWidth pixels across.
        double r = w / 2.0;
        // For w = 5, r is 2.5, and the offsets -3..3 are kept where dx² + dy² ≤ 6.25.
        int lo = -int(std::ceil(r)), hi = int(std::ceil(r));
        for (int dy = lo; dy <= hi; ++dy)
            for (int dx = lo; dx <= hi; ++dx)
                if (dx * dx + dy * dy <= r * r)
                    fillpixels(s, cx + dx, cy + dy, cx + dx, cy + dy, c);
    }
}

void printtext(Surface& s, const std::string& text) {
    const TextMask& m = rendertext(s.font, text);
    int px = pixelx(s, s.currentx), py = pixely(s, s.currenty);
    for (int y = 0; y < m.height; ++y) {
        int ty = py + y;
        if (ty < 0 || ty >= s.height) continue;
        for (int x = 0; x < m.width; ++x) {
            int tx = px + x;
            // Only inked pixels are written, so the background shows through.
            if (tx < 0 || tx >= s.width || !m.ink[size_t(y) * m.width + x]) continue;
            s.pixels[size_t(ty) * s.width + tx] = std::uint32_t(s.forecolor);
        }
    }
    // The noted box is the text's box clipped to the surface.
    painted(s, std::max(px, 0), std::max(py, 0), std::min(px + m.width, s.width),
            std::min(py + m.height, s.height));
    s.currentx = 0;
    // The line height in pixels is turned into units, so CurrentY moves in the user scale.
    s.currenty += lineheight(s.font) / pxpery(s);
}

Long pixelat(const Surface& s, int px, int py) {
    // Positions outside the surface read as -1, not as a colour.
    if (px < 0 || py < 0 || px >= s.width || py >= s.height) return -1;
    return Long(s.pixels[size_t(py) * s.width + px]);
}

Long point(const Surface& s, double x, double y) {
    return pixelat(s, pixelx(s, x), pixely(s, y));
}
