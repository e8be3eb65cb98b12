// The menu window as designed: every control with its kind, parent, place,
// size, caption, font and colours. The menu's start-up centres the items and
// parks the boxes from here.
#include "screens/form2.h"

#include "audio/music.h"
#include "menu/form2.h"
#include "playfield/pictures.h"
#include "screens/layout.h"
#include "state/state.h"

// The menu window itself. form2layout() sets its caption, icon, place, size and background, and
// refills its control list from the design table below.
Window Form2;
// In the design the high score box is a frame at (9000, 2520), 4575 by 3735 twips. DONE's shadow,
// highscoredoneback, sits 1200 twips right of and 120 below DONE. The two curtains are captionless
// frames with no parent.
Control highscorebox, highscoredone, highscoredoneback, highscorebackr, highscorebackL;
// YES and NO sit at x -120 inside the quit box. Their shadows, Label7 and Label6, lie 1800 twips
// right of and 120 below them.
Control quitbox, yes, Label7, no, Label6;
// The options panel is a frame at (3720, 2400), 6015 by 5295 twips, and is the parent of every
// control from Label2 down to label1.
Control optionbox;
// The about box starts at x -2880, partly past the window's left edge. Its shadow Label3 lies 1800
// twips right of and 120 below aboutdone.
Control aboutbox, aboutdone, Label3;
// The six menu items are parentless labels placed in the window itself, each with a dark red
// shadow of the same caption in Label.
Control highscores, quit, About, options, twoplayer, oneplayer;
// By the design, Label[0] shadows oneplayer, then twoplayer, options, About and quit, and Label[5]
// shadows highscores. The design names them Label(0) to Label(5).
Control Label[6];
// A 9000 by 2250 twip image at (1440, 360), whose picture comes from form2layout() rather than
// from the design.
Control title;
// Gauge1 draws in controlorange on controldarkred. speedlbl starts as "100", right aligned so it
// ends against the "%" of Label5.
Control Label2, Gauge1, speedlbl, Label5;
// Each sign and its shadow share one place: (240, 600) for minus and (4200, 600) for plus. The
// white sign is listed first, so it covers its shadow exactly.
Control minusspeed, minusspeedback, plusspeed, plusspeedback;
// The six rows step down by 480 twips, from y 1320 to y 3720. Each has a value label at x 3600 and
// a 255-twip spin at x 4680. The values start at 3, 5, 5, 4, 8 and 10, the same numbers
// setdefaultsettings() gives.
Control Label4, firedelaylbl, firedelayspin;
// Label15 is right aligned and ends at x 4215, while powerupchancelbl is left aligned from x 4200,
// so the row reads as "1 in 5".
Control Label8, Label15, powerupchancelbl, powerupspin;
Control Label9, rangelimitlbl, rangespin;
Control Label10, fuselimitlbl, fusespin;
Control Label11, bombnumberlimitlbl, bombspin;
Control Label13, shakefactorlbl, shakespin;
// DONE and its shadow label1 both lie at (1020, 4440), 3975 by 615 twips.
Control done, label1;

namespace {

// White packs to the same value whichever byte holds red. darkred is RGB(128, 0, 0), which puts
// 128 in the low byte.
constexpr Long white = 0xFFFFFF;
constexpr Long darkred = RGB(128, 0, 0);
// Every captioned control uses this font. The captionless frames, the gauge, the spins and the
// title carry nullptr instead.
constexpr const char* TNR = "Times New Roman";

// One control of the design. A null font means the window's default font.
using K = ControlKind;
using A = Align;

// In design order: within one parent and one layer, earlier lies in front, so
// every dark red shadow comes after its white caption.
const controldesign form2design[] = {
    {&highscorebox, "highscorebox", K::Frame, nullptr, 9000, 2520, 4575, 3735, "HIGH SCORES", TNR,
     15.75, white, 0, A::Left, true},
    {&highscoredone, "highscoredone", K::Label, &highscorebox, 120, 2160, 3975, 615, "DONE", TNR,
     24, white, 0, A::Center, true},
    {&highscoredoneback, "highscoredoneback", K::Label, &highscorebox, 1320, 2280, 3975, 615,
     "DONE", TNR, 24, darkred, 0, A::Center, true},
    {&highscorebackr, "highscorebackr", K::Frame, nullptr, 240, 1200, 495, 855, "", nullptr, 0,
     white, 0, A::Left, true},
    {&highscorebackL, "highscorebackL", K::Frame, nullptr, 360, 120, 735, 735, "", nullptr, 0,
     white, 0, A::Left, true},
    {&quitbox, "quitbox", K::Frame, nullptr, 1560, 4680, 4335, 4935, "QUIT?", TNR, 14.25, white, 0,
     A::Left, true},
    {&yes, "yes", K::Label, &quitbox, -120, 1200, 3975, 615, "YES", TNR, 24, white, 0, A::Center,
     true},
    {&Label7, "Label7", K::Label, &quitbox, 1680, 1320, 3975, 615, "YES", TNR, 24, darkred, 0,
     A::Center, true},
    {&no, "no", K::Label, &quitbox, -120, 2760, 3975, 615, "NO", TNR, 24, white, 0, A::Center,
     true},
    {&Label6, "Label6", K::Label, &quitbox, 1680, 2880, 3975, 615, "NO", TNR, 24, darkred, 0,
     A::Center, true},
    {&optionbox, "optionbox", K::Frame, nullptr, 3720, 2400, 6015, 5295, "OPTIONS", TNR, 14.25,
     white, 0, A::Left, true},

    // The options panel: the game speed row.
    {&Label2, "Label2", K::Label, &optionbox, 720, 360, 2415, 375, "GAME SPEED", TNR, 14.25, white,
     0, A::Left, true},
    {&Gauge1, "Gauge1", K::Gauge, &optionbox, 720, 720, 3495, 375, "", nullptr, 0, controlorange,
     controldarkred, A::Left, true},
    {&speedlbl, "speedlbl", K::Label, &optionbox, 4920, 720, 615, 375, "100", TNR, 18, white, 0,
     A::Right, true},
    // The design gives "%" no width; 315 twips hold the 18-point sign whole.
    {&Label5, "Label5", K::Label, &optionbox, 5640, 720, 315, 375, "%", TNR, 18, white, 0, A::Left,
     true},
    {&minusspeed, "minusspeed", K::Label, &optionbox, 240, 600, 600, 615, "\u2212", TNR, 27.75,
     white, 0, A::Center, true},
    {&minusspeedback, "minusspeedback", K::Label, &optionbox, 240, 600, 600, 615, "\u2212", TNR,
     27.75, darkred, 0, A::Center, true},
    {&plusspeed, "plusspeed", K::Label, &optionbox, 4200, 600, 600, 615, "+", TNR, 27.75, white, 0,
     A::Center, true},
    {&plusspeedback, "plusspeedback", K::Label, &optionbox, 4200, 600, 600, 615, "+", TNR, 27.75,
     darkred, 0, A::Center, true},
    // The six settings rows.
    {&Label4, "Label4", K::Label, &optionbox, 360, 1320, 2055, 255, "FIRE DELAY:", TNR, 14.25,
     white, 0, A::Left, true},
    {&firedelaylbl, "firedelaylbl", K::Label, &optionbox, 3600, 1320, 495, 255, "3", TNR, 14.25,
     white, 0, A::Right, true},
    {&firedelayspin, "firedelayspin", K::Spin, &optionbox, 4680, 1320, 255, 255, "", nullptr, 0,
     controlorange, controldarkred, A::Left, true},
    {&Label8, "Label8", K::Label, &optionbox, 360, 1800, 2655, 255, "POWERUP CHANCE:", TNR, 14.25,
     white, 0, A::Left, true},
    {&Label15, "Label15", K::Label, &optionbox, 3480, 1800, 735, 255, "1 in ", TNR, 14.25, white, 0,
     A::Right, true},
    {&powerupchancelbl, "powerupchancelbl", K::Label, &optionbox, 4200, 1800, 495, 255, "5", TNR,
     14.25, white, 0, A::Left, true},
    {&powerupspin, "powerupspin", K::Spin, &optionbox, 4680, 1800, 255, 255, "", nullptr, 0,
     controlorange, controldarkred, A::Left, true},
    {&Label9, "Label9", K::Label, &optionbox, 360, 2280, 2055, 255, "RANGE LIMIT:", TNR, 14.25,
     white, 0, A::Left, true},
    {&rangelimitlbl, "rangelimitlbl", K::Label, &optionbox, 3600, 2280, 495, 255, "5", TNR, 14.25,
     white, 0, A::Right, true},
    {&rangespin, "rangespin", K::Spin, &optionbox, 4680, 2280, 255, 255, "", nullptr, 0,
     controlorange, controldarkred, A::Left, true},
    {&Label10, "Label10", K::Label, &optionbox, 360, 2760, 2055, 255, "FUSE LIMIT:", TNR, 14.25,
     white, 0, A::Left, true},
    {&fuselimitlbl, "fuselimitlbl", K::Label, &optionbox, 3600, 2760, 495, 255, "4", TNR, 14.25,
     white, 0, A::Right, true},
    {&fusespin, "fusespin", K::Spin, &optionbox, 4680, 2760, 255, 255, "", nullptr, 0,
     controlorange, controldarkred, A::Left, true},
    {&Label11, "Label11", K::Label, &optionbox, 360, 3240, 2055, 255, "BOMB LIMIT:", TNR, 14.25,
     white, 0, A::Left, true},
    {&bombnumberlimitlbl, "bombnumberlimitlbl", K::Label, &optionbox, 3600, 3240, 495, 255, "8",
     TNR, 14.25, white, 0, A::Right, true},
    {&bombspin, "bombspin", K::Spin, &optionbox, 4680, 3240, 255, 255, "", nullptr, 0,
     controlorange, controldarkred, A::Left, true},
    {&Label13, "Label13", K::Label, &optionbox, 360, 3720, 2535, 255, "SHAKE FACTOR:", TNR, 14.25,
     white, 0, A::Left, true},
    {&shakefactorlbl, "shakefactorlbl", K::Label, &optionbox, 3600, 3720, 495, 255, "10", TNR,
     14.25, white, 0, A::Right, true},
    {&shakespin, "shakespin", K::Spin, &optionbox, 4680, 3720, 255, 255, "", nullptr, 0,
     controlorange, controldarkred, A::Left, true},
    // DONE and its shadow, which rests exactly behind it.
    {&done, "done", K::Label, &optionbox, 1020, 4440, 3975, 615, "DONE", TNR, 24, white, 0,
     A::Center, true},
    {&label1, "label1", K::Label, &optionbox, 1020, 4440, 3975, 615, "DONE", TNR, 24, darkred, 0,
     A::Center, true},

    {&aboutbox, "aboutbox", K::Frame, nullptr, -2880, 2475, 6015, 4815, "ABOUT", TNR, 14.25, white,
     0, A::Left, true},
    {&aboutdone, "aboutdone", K::Label, &aboutbox, -240, 3840, 3975, 615, "DONE", TNR, 24, white, 0,
     A::Center, true},
    {&Label3, "Label3", K::Label, &aboutbox, 1560, 3960, 3975, 615, "DONE", TNR, 24, darkred, 0,
     A::Center, true},
    {&highscores, "highscores", K::Label, nullptr, 2640, 5280, 4335, 615, "HIGH SCORES", TNR, 24,
     white, 0, A::Center, true},
    {&Label[5], "Label(5)", K::Label, nullptr, 4440, 5400, 3975, 615, "HIGH SCORES", TNR, 24,
     darkred, 0, A::Center, true},
    {&quit, "quit", K::Label, nullptr, 2040, 6720, 3015, 615, "QUIT", TNR, 24, white, 0, A::Center,
     true},
    {&Label[4], "Label(4)", K::Label, nullptr, 3840, 6840, 3975, 615, "QUIT", TNR, 24, darkred, 0,
     A::Center, true},
    {&About, "About", K::Label, nullptr, 2160, 6000, 3015, 615, "ABOUT", TNR, 24, white, 0,
     A::Center, true},
    {&Label[3], "Label(3)", K::Label, nullptr, 3960, 6120, 3975, 615, "ABOUT", TNR, 24, darkred, 0,
     A::Center, true},
    {&options, "options", K::Label, nullptr, 3240, 4560, 3015, 615, "OPTIONS", TNR, 24, white, 0,
     A::Center, true},
    {&Label[2], "Label(2)", K::Label, nullptr, 3720, 4680, 3975, 615, "OPTIONS", TNR, 24, darkred,
     0, A::Center, true},
    {&twoplayer, "twoplayer", K::Label, nullptr, 2790, 3840, 4545, 615, "TWO PLAYER", TNR, 24,
     white, 0, A::Center, true},
    {&Label[1], "Label(1)", K::Label, nullptr, 3240, 3960, 3975, 615, "TWO PLAYER", TNR, 24,
     darkred, 0, A::Center, true},
    {&oneplayer, "oneplayer", K::Label, nullptr, 1560, 3120, 3975, 615, "ONE PLAYER", TNR, 24,
     white, 0, A::Center, true},
    {&title, "title", K::Image, nullptr, 1440, 360, 9000, 2250, "", nullptr, 0, 0, 0, A::Left,
     true},
    {&Label[0], "Label(0)", K::Label, nullptr, 4680, 3240, 3975, 615, "ONE PLAYER", TNR, 24,
     darkred, 0, A::Center, true},
};

// A label's click handler, ignoring the argument every click carries.
template <void (*handler)()> void clicked(int) {
    // Each instantiation is a separate plain function taking one int, so a handler with no
    // parameters fits onclick without any capture.
    handler();
}

// A spin control's handler: its up arrow raises 1, its down arrow -1.
template <void (*up)(), void (*down)()> void spun(int arg) {
    // The sign of arg picks the direction: 1 calls up, -1 calls down, and 0 calls neither.
    if (arg > 0)
        up();
    else if (arg < 0)
        down();
}

} // namespace

// Runs the whole set-up in one pass: first the window's properties, then every control from the
// table, then values the table cannot hold, then the handlers, and last the music control.
void form2layout() {
    // loadpictures() is called before bombpic and titlepicture are taken below as the icon and the
    // title picture.
    loadpictures();
    Form2.caption = "Zoff";
    Form2.icon = &bombpic[0];
    // Where the menu opens on the screen (the game window later takes its place).
    Form2.left = 114;
    Form2.top = 88;
    // The client size is 796 by 591. The header's form2outerwidth and form2outerheight give the
    // outer size separately, in twips.
    Form2.clientwidth = 796;
    Form2.clientheight = 591;
    // A black background: 0 packs red, green and blue all to zero.
    Form2.backcolor = 0;
    // Emptying the list first makes a repeat call start again from the design, not from what the
    // previous call left.
    Form2.controls.clear();
    // The table order is kept here, and that order is what stacks the controls front to back.
    for (const controldesign& d : form2design) placecontrol(Form2, d);

    // The title shows the built-in picture until the menu loop's first frame.
    title.picture = &titlepicture;
    // The gauge's range and start value are not part of the design entries, so they are set after
    // placement: 0 to 150, starting at 50.
    Gauge1.min = 0;
    Gauge1.max = 150;
    Gauge1.value = 50;

    // Key presses on the window go straight to Form2_KeyPress. It takes a key code, as the close
    // box's call with 27 shows.
    Form2.onkeypress = Form2_KeyPress;
    Form2.onclose = [] { Form2_KeyPress(27); }; // the close box: as Esc
    // The menu items, DONE and the two sign labels each get their own clicked<> instance. Only the
    // white captions are hooked; none of the shadows are.
    oneplayer.onclick = clicked<oneplayer_Click>;
    twoplayer.onclick = clicked<twoplayer_Click>;
    options.onclick = clicked<options_Click>;
    highscores.onclick = clicked<highscores_Click>;
    About.onclick = clicked<About_Click>;
    quit.onclick = clicked<quit_Click>;
    done.onclick = clicked<done_Click>;
    plusspeed.onclick = clicked<plusspeed_Click>;
    minusspeed.onclick = clicked<minusspeed_Click>;
    // The gauge's change handler is hooked as it is, with no wrapper.
    Gauge1.onchange = Gauge1_Change;
    // Of the mouse-down arguments only x is passed on; the first int and the y are dropped.
    Gauge1.onmousedown = [](int, double x, double) { Gauge1_MouseDown(x); };
    // Each spin gets a spun<> instance that pairs its own up and down handlers.
    firedelayspin.onclick = spun<firedelayspin_SpinUp, firedelayspin_SpinDown>;
    powerupspin.onclick = spun<powerupspin_SpinUp, powerupspin_SpinDown>;
    rangespin.onclick = spun<rangespin_SpinUp, rangespin_SpinDown>;
    fusespin.onclick = spun<fusespin_SpinUp, fusespin_SpinDown>;
    bombspin.onclick = spun<bombspin_SpinUp, bombspin_SpinDown>;
    shakespin.onclick = spun<shakespin_SpinUp, shakespin_SpinDown>;
    // The DONE buttons of the high score and about boxes, and the quit box's YES and NO, are also
    // hooked on their white captions only.
    highscoredone.onclick = clicked<highscoredone_Click>;
    aboutdone.onclick = clicked<aboutdone_Click>;
    yes.onclick = clicked<yes_Click>;
    no.onclick = clicked<no_Click>;

    // musiclayout() runs last, and only then is the music control's owner pointed at this window.
    musiclayout();
    Form2MMControl1.owner = &Form2;
}
