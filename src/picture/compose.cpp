// Composing a window's control tree into one picture: each control drawn
// back to front over its parent, clipped to it; and the fingerprints that
// tell which boxes of a window changed since it was last shown.
#include "picture/compose.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

Rect intersect(Rect a, Rect b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Rect unite(Rect a, Rect b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

void fillrect(Picture& p, Rect clip, Rect r, Long colour) {
    r = intersect(intersect(r, clip), {0, 0, p.width, p.height});
    if (r.empty()) return; // wholly outside: a box parked beside the window
    fillpixelbox(&p.pixels[size_t(r.y0) * p.width + r.x0], p.width, r.x1 - r.x0, r.y1 - r.y0,
                 std::uint32_t(colour));
}

void drawtext(Picture& p, Rect clip, int x, int y, const Font& font, const std::string& text,
              Long colour) {
    clip = intersect(clip, {0, 0, p.width, p.height});
    const TextMask& m = rendertext(font, text);
    for (int ty = 0; ty < m.height; ++ty)
        for (int tx = 0; tx < m.width; ++tx)
            if (m.ink[size_t(ty) * m.width + tx] && clip.contains(x + tx, y + ty))
                p.pixels[size_t(y + ty) * p.width + x + tx] = std::uint32_t(colour);
}

namespace {
bool same(Rect a, Rect b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

// Twips to whole pixels, rounding down (boxes may start left of the window).
int topixels(int twips) {
    return int(std::floor(twips / double(twipsperpixel)));
}

// Frames, the playfield and the platform controls lie in front of the labels
// and images of the same parent.
bool frontgroup(const Control& c) {
    return c.kind != ControlKind::Label && c.kind != ControlKind::Image;
}

// A control's top-left corner relative to its parent, in twips: the playfield
// stands where its surface is placed.
int leftof(const Control& c) {
    return c.kind == ControlKind::Playfield && c.surface ? c.surface->left : c.left;
}
int topof(const Control& c) {
    return c.kind == ControlKind::Playfield && c.surface ? c.surface->top : c.top;
}

// A control's box in window pixels, given its parent's corner in twips.
Rect boxof(const Control& c, int parentx, int parenty) {
    int x = parentx + leftof(c), y = parenty + topof(c);
    Rect r{topixels(x), topixels(y), 0, 0};
    if (c.kind == ControlKind::Playfield && c.surface) {
        r.x1 = r.x0 + c.surface->width;
        r.y1 = r.y0 + c.surface->height;
    } else {
        r.x1 = topixels(x + c.width);
        r.y1 = topixels(y + c.height);
    }
    return r;
}

// The children of parent (nullptr: the client area) from front to back.
std::vector<Control*> frontfirst(const Window& w, const Control* parent) {
    std::vector<Control*> out;
    for (bool front : {true, false})
        for (Control* c : w.controls)
            if (c->parent == parent && frontgroup(*c) == front) out.push_back(c);
    return out;
}

void drawframe(Picture& p, Rect clip, Rect box, const Control& c) {
    fillrect(p, clip, box, c.backcolor);
    // The outline runs through the middle of the caption's line, and the
    // caption stands on a gap in it at the top left.
    int half = c.caption.empty() ? 0 : rendertext(c.font, c.caption).height / 2;
    Rect line{box.x0, box.y0 + half, box.x1 - 1, box.y1 - 1};
    auto outline = [&](Rect r, Long colour) {
        fillrect(p, clip, {r.x0, r.y0, r.x1, r.y0 + 1}, colour);
        fillrect(p, clip, {r.x0, r.y1 - 1, r.x1, r.y1}, colour);
        fillrect(p, clip, {r.x0, r.y0, r.x0 + 1, r.y1}, colour);
        fillrect(p, clip, {r.x1 - 1, r.y0, r.x1, r.y1}, colour);
    };
    outline({line.x0 + 1, line.y0 + 1, line.x1 + 1, line.y1 + 1}, framehighlight);
    outline(line, frameshadow);
    if (c.caption.empty()) return;
    const TextMask& m = rendertext(c.font, c.caption);
    int tx = box.x0 + 8;
    fillrect(p, clip, {tx - 2, box.y0, tx + m.width + 2, box.y0 + m.height}, c.backcolor);
    drawtext(p, clip, tx, box.y0, c.font, c.caption, c.forecolor);
}

void drawlabel(Picture& p, Rect clip, Rect box, const Control& c) {
    const TextMask& m = rendertext(c.font, c.caption);
    int x = box.x0;
    if (c.alignment == Align::Right) x = box.x1 - m.width;
    if (c.alignment == Align::Center) x = box.x0 + (box.x1 - box.x0 - m.width) / 2;
    drawtext(p, intersect(clip, box), x, box.y0, c.font, c.caption, c.forecolor);
}

void drawimage(Picture& p, Rect clip, Rect box, const Control& c) {
    if (!c.picture) return;
    const Picture& src = *c.picture;
    Rect r = intersect(intersect(clip, {box.x0, box.y0, box.x0 + src.width, box.y0 + src.height}),
                       {0, 0, p.width, p.height});
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            p.pixels[size_t(y) * p.width + x] = src.at(x - box.x0, y - box.y0);
}

void drawplayfield(Picture& p, Rect clip, Rect box, const Control& c) {
    if (!c.surface) return;
    const Surface& s = *c.surface;
    Rect r = intersect(intersect(clip, box), {0, 0, p.width, p.height});
    if (r.empty()) return;
    for (int y = r.y0; y < r.y1; ++y)
        std::memcpy(&p.pixels[size_t(y) * p.width + r.x0],
                    &s.pixels[size_t(y - box.y0) * s.width + (r.x0 - box.x0)],
                    size_t(r.x1 - r.x0) * sizeof(std::uint32_t));
}

// A spin control: an up arrow over a down arrow, orange on dark red.
void drawspin(Picture& p, Rect clip, Rect box) {
    fillrect(p, clip, box, controldarkred);
    int w = box.x1 - box.x0, h = box.y1 - box.y0;
    int half = h / 2;
    int cx = box.x0 + w / 2;
    int rows = std::max(1, std::min(half - 2, w / 2 - 1));
    for (int i = 0; i < rows; ++i) {
        int up = box.y0 + (half - rows) / 2 + i;          // widens downwards
        int down = box.y0 + half + (half - rows) / 2 + i; // narrows downwards
        fillrect(p, clip, {cx - i, up, cx + i + 1, up + 1}, controlorange);
        int k = rows - 1 - i;
        fillrect(p, clip, {cx - k, down, cx + k + 1, down + 1}, controlorange);
    }
    fillrect(p, clip, {box.x0, box.y0 + half, box.x1, box.y0 + half + 1}, controlorange);
}

// A gauge: an orange bar from the left, as long as value is far from min to max.
void drawgauge(Picture& p, Rect clip, Rect box, const Control& c) {
    fillrect(p, clip, box, controldarkred);
    if (c.max <= c.min) return;
    double f = std::clamp(double(c.value - c.min) / (c.max - c.min), 0.0, 1.0);
    int len = int(std::lround(f * (box.x1 - box.x0)));
    fillrect(p, clip, {box.x0, box.y0, box.x0 + len, box.y1}, controlorange);
}

void drawcontrol(Picture& p, Rect clip, Rect box, const Control& c) {
    switch (c.kind) {
    case ControlKind::Frame:
        drawframe(p, clip, box, c);
        break;
    case ControlKind::Label:
        drawlabel(p, clip, box, c);
        break;
    case ControlKind::Image:
        drawimage(p, clip, box, c);
        break;
    case ControlKind::Playfield:
        drawplayfield(p, clip, box, c);
        break;
    case ControlKind::Spin:
        drawspin(p, clip, box);
        break;
    case ControlKind::Gauge:
        drawgauge(p, clip, box, c);
        break;
    }
}

// Whether a control and its children draw nothing inside clip. Labels, the
// playfield, spins and gauges keep to their boxes; an image reaches as far as
// its picture; a frame's caption may stand out of its box, so frames are drawn.
bool outside(const Control& c, Rect box, Rect clip) {
    if (c.kind == ControlKind::Frame) return false;
    Rect reach = box;
    if (c.kind == ControlKind::Image && c.picture)
        reach = {box.x0, box.y0, std::max(box.x1, box.x0 + c.picture->width),
                 std::max(box.y1, box.y0 + c.picture->height)};
    return intersect(reach, clip).empty();
}

// Paints the children of parent back to front, each with its own children
// over it, clipped to the parent.
void drawchildren(Picture& p, const Window& w, const Control* parent, int px, int py, Rect clip) {
    std::vector<Control*> order = frontfirst(w, parent);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Control& c = **it;
        if (!c.visible) continue;
        Rect box = boxof(c, px, py);
        if (outside(c, box, clip)) continue;
        drawcontrol(p, clip, box, c);
        drawchildren(p, w, &c, px + leftof(c), py + topof(c), intersect(clip, box));
    }
}

// Composes the box of a window into p again (p is the window's size, or is
// made so and composed whole).

// The front-most visible control under pixel (x, y), and its box.
Control* hit(const Window& w, const Control* parent, int px, int py, Rect clip, int x, int y,
             Rect& box) {
    for (Control* c : frontfirst(w, parent)) {
        if (!c->visible) continue;
        Rect b = boxof(*c, px, py);
        Rect inside = intersect(clip, b);
        if (!inside.contains(x, y)) continue;
        if (Control* child = hit(w, c, px + leftof(*c), py + topof(*c), inside, x, y, box))
            return child;
        box = b;
        return c;
    }
    return nullptr;
}

// A cheap fingerprint of everything that changes what a control looks like,
// but where it is and what is painted on its surface. 64 bits wide where
// size_t is 32 (a web page's), so the colours and the gauge's range all count.
std::uint64_t lookof(const Control& c) {
    using u64 = std::uint64_t;
    auto ptr = [](const void* p) { return u64(reinterpret_cast<std::uintptr_t>(p)); };
    u64 h = ptr(c.parent);
    auto mix = [&h](u64 v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(u64(c.kind) | u64(c.visible) << 4 | u64(c.alignment) << 5);
    if (!c.caption.empty()) mix(std::hash<std::string>()(c.caption));
    mix(std::hash<std::string>()(c.font.family) ^ std::hash<double>()(c.font.points));
    mix(u64(std::uint32_t(c.forecolor)) | u64(std::uint32_t(c.backcolor)) << 32);
    mix(ptr(c.picture));
    mix(u64(std::uint32_t(c.value)) ^ u64(std::uint32_t(c.min)) << 16 ^
        u64(std::uint32_t(c.max)) << 40);
    mix(ptr(c.surface));
    return h;
}

// The corner of a control's parent in the window, in twips, through all its
// parents; false when one of them is hidden.
bool parentcorner(const Control& c, int& px, int& py) {
    px = py = 0;
    bool seen = true;
    for (const Control* p = c.parent; p; p = p->parent) {
        seen = seen && p->visible;
        px += leftof(*p);
        py += topof(*p);
    }
    return seen;
}

// The pixels a control may draw on, in the window; empty when it or a parent is hidden.
Rect reachof(const Control& c) {
    int px, py;
    if (!parentcorner(c, px, py) || !c.visible) return {};
    Rect box = boxof(c, px, py);
    if (c.kind == ControlKind::Image && c.picture)
        box = unite(box, {box.x0, box.y0, box.x0 + c.picture->width, box.y0 + c.picture->height});
    if (c.kind == ControlKind::Frame && !c.caption.empty()) {
        const TextMask& m = rendertext(c.font, c.caption);
        box = unite(box, {box.x0 + 6, box.y0, box.x0 + 10 + m.width, box.y0 + m.height});
    }
    return box;
}

} // namespace

void composebox(Picture& p, const Window& w, Rect box) {
    if (p.width != w.clientwidth || p.height != w.clientheight) {
        p.width = w.clientwidth;
        p.height = w.clientheight;
        p.pixels.assign(size_t(p.width) * p.height, 0);
        box = {0, 0, p.width, p.height};
    }
    fillrect(p, box, box, w.backcolor);
    drawchildren(p, w, nullptr, 0, 0, box);
}

Control* controlat(const Window& w, int x, int y, Rect& box) {
    return hit(w, nullptr, 0, 0, {0, 0, w.clientwidth, w.clientheight}, x, y, box);
}

void addcontrol(Window& w, Control& c) {
    c.window = &w;
    w.controls.push_back(&c);
}

Picture composewindow(const Window& w) {
    Picture p;
    composebox(p, w, {0, 0, w.clientwidth, w.clientheight});
    return p;
}

Viewport fitpicture(int outw, int outh, int picw, int pich) {
    Viewport v;
    if (outw <= 0 || outh <= 0 || picw <= 0 || pich <= 0) return v;
    // The largest scale that fits, and the largest whole one.
    double most = std::min(double(outw) / picw, double(outh) / pich);
    int whole = int(most);
    // A whole scale keeps every pixel the same size; it is taken when it
    // gives up little (a fifth at most) of the largest picture that fits.
    if (whole >= 1 && whole >= 0.8 * most) {
        v.width = picw * whole;
        v.height = pich * whole;
    } else if (double(outw) / picw <= double(outh) / pich) {
        v.width = outw;
        v.height = std::max(1, int(std::lround(double(outw) * pich / picw)));
    } else {
        v.height = outh;
        v.width = std::max(1, int(std::lround(double(outh) * picw / pich)));
    }
    v.x = (outw - v.width) / 2;
    v.y = (outh - v.height) / 2;
    return v;
}

Rect changedbox(const Window& w, Looks& looks) {
    Rect changed;
    if (looks.seen.size() != w.controls.size() || looks.back != w.backcolor) {
        looks.seen.assign(w.controls.size(), {});
        looks.back = w.backcolor;
        changed = {0, 0, w.clientwidth, w.clientheight};
    }
    for (std::size_t i = 0; i < w.controls.size(); ++i) {
        const Control* c = w.controls[i];
        Seen now{c, lookof(*c), reachof(*c)};
        Seen& was = looks.seen[i];
        if (was.control != now.control || was.look != now.look || !same(was.reach, now.reach)) {
            changed = unite(changed, unite(was.reach, now.reach));
            was = now;
        }
    }
    return intersect(changed, {0, 0, w.clientwidth, w.clientheight});
}

void paintedboxes(const Window& w, std::vector<Rect>& out) {
    for (Control* c : w.controls) {
        if (c->kind != ControlKind::Playfield || !c->surface) continue;
        PixelBox painted[maxpainted];
        int k = takepainted(*c->surface, painted);
        if (k == 0) continue;
        int px, py;
        parentcorner(*c, px, py);
        Rect at = boxof(*c, px, py);
        Rect clip = intersect(at, {0, 0, w.clientwidth, w.clientheight});
        for (int i = 0; i < k; ++i) {
            const PixelBox& b = painted[i];
            Rect r = intersect(clip, {at.x0 + b.x0, at.y0 + b.y0, at.x0 + b.x1, at.y0 + b.y1});
            if (!r.empty()) out.push_back(r);
        }
    }
}
