// The captions of both windows: every label and frame caption shows whole in
// its control at the windows' design sizes, in the fonts this machine finds
// for the design's font names.
#include <gtest/gtest.h>

#include <string>

#include "game/form1.h"
#include "menu/form2.h"
#include "platform/font.h"
#include "platform/window.h"

namespace {

// The pixels of a picture in one colour.
int count(const Picture& p, Long colour) {
    int n = 0;
    for (std::uint32_t v : p.pixels) n += v == std::uint32_t(colour);
    return n;
}

int inkof(const TextMask& m) {
    int n = 0;
    for (std::uint8_t v : m.ink) n += v != 0;
    return n;
}

// The columns and rows of a mask that hold ink: [x0, x1) by [y0, y1).
struct Extent {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = 0, y1 = 0;
};
Extent extentof(const TextMask& m) {
    Extent e;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.ink[size_t(y) * m.width + x]) {
                e.x0 = std::min(e.x0, x), e.x1 = std::max(e.x1, x + 1);
                e.y0 = std::min(e.y0, y), e.y1 = std::max(e.y1, y + 1);
            }
    return e;
}

} // namespace

TEST(Captions, EveryLabelAndFrameCaptionFitsItsControl) {
    form1layout();
    form2layout();
    int labels = 0, frames = 0;
    for (Window* window : {&Form1, &Form2}) {
        for (const Control* c : window->controls) {
            if (c->caption.empty()) continue;
            SCOPED_TRACE(c->name + " \"" + c->caption + "\" in " + c->font.family + " " +
                         std::to_string(c->font.points) + " pt, " + fontfile(c->font.family));
            const TextMask& m = rendertext(c->font, c->caption);
            ASSERT_GT(inkof(m), 0);
            if (c->kind == ControlKind::Label) {
                // The label alone in a window of its own, drawn as the windows
                // draw it: all of its ink is there, none cut off by its box.
                Window w;
                w.clientwidth = c->width / twipsperpixel + 40;
                w.clientheight = c->height / twipsperpixel + 40;
                w.backcolor = c->forecolor == 0x123456 ? 0x654321 : 0x123456;
                Control alone = *c;
                alone.parent = nullptr;
                alone.left = alone.top = 20 * twipsperpixel;
                alone.visible = true;
                addcontrol(w, alone);
                EXPECT_EQ(count(composewindow(w), c->forecolor), inkof(m));
                ++labels;
            } else if (c->kind == ControlKind::Frame) {
                // A frame's caption stands at the top left of its outline, 8
                // pixels in; it must end inside the outline's right line and
                // above its bottom.
                Extent e = extentof(m);
                EXPECT_LE(8 + e.x1, c->width / twipsperpixel - 2);
                EXPECT_LE(e.y1, c->height / twipsperpixel - 2);
                ++frames;
            }
        }
    }
    // Both windows' captions were looked at: the menu's labels and boxes, the
    // scoreboard's labels and frames.
    EXPECT_GE(labels, 40);
    EXPECT_GE(frames, 7);
}
