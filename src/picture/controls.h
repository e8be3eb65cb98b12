// Windows and their controls as plain data. A window is a tree of plain
// Control records placed in twips (15 to a pixel) relative to their parent;
// compose.h makes one picture of it, the platform shows it (window.h there).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "picture/surface.h"
#include "picture/text.h"
#include "picture/types.h"

constexpr int twipsperpixel = 15;

enum class ControlKind { Frame, Label, Image, Playfield, Spin, Gauge };
enum class Align { Left, Right, Center };

// System colours of the one classic scheme we draw with.
constexpr Long systemhighlighttext = 0xFFFFFF; // white
constexpr Long systemwindowtext = 0x000000;    // black
constexpr Long systemwindowbackground = 0xFFFFFF;
// The two lines of a frame's etched outline (button shadow and highlight).
constexpr Long frameshadow = 0x808080;
constexpr Long framehighlight = 0xFFFFFF;
// The spin arrows and the gauge bar: orange on dark red.
constexpr Long controlorange = 0x0080FF;
constexpr Long controldarkred = 0x000080;

struct Window;

struct Control {
    std::string name;
    ControlKind kind = ControlKind::Label;
    Control* parent = nullptr; // nullptr: the window's client area
    Window* window = nullptr;
    int left = 0, top = 0, width = 0, height = 0; // twips
    bool visible = true;
    std::string caption;
    Font font;
    Long forecolor = 0xFFFFFF;
    Long backcolor = 0;
    Align alignment = Align::Left;
    const Picture* picture = nullptr; // images
    Surface* surface = nullptr;       // the playfield: placed at its surface's left and top
    // Spin and gauge state (menu).
    int value = 0, min = 0, max = 0;
    // Mouse-down on this control: button (1 left, 2 right, 4 middle), position in
    // the control's units (playfield units for the playfield, twips otherwise).
    std::function<void(int button, double x, double y)> onmousedown;
    // Click (mouse-down then up on the same control); spin arrows: arg 1 up, -1 down.
    std::function<void(int arg)> onclick;
    // Gauge value change.
    std::function<void()> onchange;
};

struct Window {
    std::string caption;
    // Where it opens on the screen, in pixels: the top-left corner of its
    // frame (the title bar and borders the window manager puts round it).
    // Unplaced, it opens in the middle of the screen.
    int left = 0, top = 0;
    bool placed = true;
    int clientwidth = 796, clientheight = 591; // pixels
    // The size it opens at on the screen, its picture scaled to fit; 0: the
    // picture's own size (larger on a dense screen).
    int openwidth = 0, openheight = 0;
    bool openmaximised = false; // opens maximised; restored, it has the place above
    Long backcolor = 0;
    bool shown = false;
    // Controls in design order. Layering: frames, the playfield and platform
    // controls lie in front of labels and images of the same parent; within each
    // group an earlier control lies in front of a later one.
    std::vector<Control*> controls;
    std::function<void(int keycode)> onkeydown; // Windows virtual-key codes
    std::function<void(int ch)> onkeypress;     // typed characters (27 is Esc)
    std::function<void()> onclose;              // the close box
    std::function<void()> onminimize;           // the window went down to the task list
    std::function<void()> onmusicdone;          // the media control finished playing
    const Picture* icon = nullptr;              // shown in the title bar and task list
    void* native = nullptr;                     // the platform's own data
};

// Adds a control to a window (its parent must already be in it).
void addcontrol(Window& w, Control& c);
// Composes a window's controls into one client-area picture (what is shown).
Picture composewindow(const Window& w);

// Where a picture of picw x pich pixels is shown in an output of outw x outh
// pixels: as large as fits with its aspect kept, at a whole-number scale when
// one fits (sharp pixels), centred between black bars.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};
Viewport fitpicture(int outw, int outh, int picw, int pich);
