// The game window's start-up and the frame loop that runs the game.
#include "game/startup.h"

#include <chrono>

#include "audio/music.h"
#include "game/bombs.h"
#include "game/coins.h"
#include "game/enemies.h"
#include "game/fire.h"
#include "game/form1.h"
#include "game/guysprites.h"
#include "game/lives.h"
#include "game/players.h"
#include "game/popups.h"
#include "game/powerups.h"
#include "game/record.h"
#include "menu/form2.h"
#include "platform/clock.h"
#include "platform/ending.h"
#include "platform/gamepad.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/window.h"
#include "playfield/pictures.h"
#include "playfield/playfield.h"
#include "state/convert.h"
#include "state/levels.h"
#include "state/state.h"

Long framecount;
Long batchstart;

namespace {
// How long a paused loop waits for an event at the most, in milliseconds.
constexpr int pausedwait = 50;
} // namespace

void startup(std::uint64_t seed, Integer firstlevel) {
    randomize(seed);
    level = firstlevel;
    levelstart = gametick();

    // The window as designed, with its handlers; it takes the menu window's
    // place, and the menu window goes for good.
    loadpictures();
    form1layout();
    // The window's events come in as the game's input: kept in a record,
    // and in a replay the recorded ones are handed over instead.
    Form1.onkeydown = [](int vk) { takeevent({EventKind::Down, vk}); };
    Form1.onkeypress = [](int ch) { takeevent({EventKind::Press, ch}); };
    piccontrol.onmousedown = [](int button, double x, double y) {
        takeevent({EventKind::Click, button, x, y});
    };
    // A pad in slot 0 holds player 1's keys, one in slot 1 player 2's.
    for (int n = 1; n <= 2; ++n) {
        const keyset& k = playerkeys[n];
        setpadkeys(n - 1, {k.left, k.right, k.up, k.down, k.drop});
    }
    // A player who cannot see the board is not to be hurt on it: the game
    // pauses when its window goes down to the task list, as the Pause key
    // pauses it (and only Pause goes on).
    Form1.onminimize = [] {
        if (paused == 0) takeevent({EventKind::Down, vkpause});
    };
    Form1.onclose = Form_Unload;
    Form1.onmusicdone = MMControl1_Done;
    placeatmenu(Form1);
    showwindow(Form1);
    unloadmenu();

    pic.left = picrestleft;
    pic.top = picresttop;
    Pauselbl.left = CLng(form1outerwidth / 2.0 - Pauselbl.width / 2.0 - pic.left);
    Pauselbl.top = CLng(form1outerheight / 2.0 - Pauselbl.height / 2.0);

    // The playfield fills the window right of the scoreboard column, one unit per square.
    makeplayfield();
    pic.left = picrestleft;
    pic.top = picresttop;
    piccontrol.left = pic.left;
    piccontrol.top = pic.top;
    piccontrol.height = form1outerheight - 300;
    piccontrol.width = form1outerwidth - 1400;
    setscale(pic, 17, 13);

    int half = (piccontrol.height - 800) / 2;
    Frame1.left = 0, Frame1.top = 0, Frame1.width = 1200, Frame1.height = half;
    Frame3.left = 0, Frame3.top = half, Frame3.width = 1200, Frame3.height = 800;
    Frame2.left = 0, Frame2.top = half + 800, Frame2.width = 1200, Frame2.height = half;

    reset();
    takeinput();
    endstep();

    form1musicstart();

    paintpicture(pic, guy1right.cell(0), guy[1].x, guy[1].y);
    if (players > 1) paintpicture(pic, guy2left.cell(0), guy[2].x, guy[2].y);

    for (Integer n = 1; n <= players; ++n) {
        guyrec& g = guy[n];
        g.life = fulllife;
        g.lives = startlives;
        g.continues = startcontinues;
        g.fuse = startfuse;
        g.range = startrange;
        g.bombs = startbombs;
        fuselbl[n].caption = numtext(g.fuse / 1000.0 - 1);
        liveslbl[n].caption = numtext(g.lives);
        rangelbl[n].caption = numtext(g.range);
        bombnumberlbl[n].caption = numtext(g.bombs);
    }

    guyspeed = 0.01f;
    enemyspeed = 0.005f;
    framestep = 1;
    framecount = 0;
}

void framepasses() {
    takeinput();
    if (paused != 0 || replayover()) return;

    if (framecount == 0) batchstart = gametick();
    ++framecount;
    if (framecount == gamespeed) {
        timebonusstep();
        framecount = 0;
    }

    readkeys();

    bool restarted = false;
    for (Integer n = 1; n <= players; ++n) {
        hurtcountdown(n);
        firehurttest(n);
        deathstep(n);
        if (deadplayer(n)) {
            // Everybody is out and the level starts again: nothing more of
            // the old board runs in this frame.
            restarted = true;
            break;
        }
        startdying(n);
        supplylimits(n);
        moveguy(n);
        bombdrop(n);
    }

    if (!restarted) {
        bombpass();
        shakestep();
        firepass();
        poweruppass();
        popuppass();
        if (bolting != 0) boltsweep();
        if (enemycount < 1) endlevelcheck();
    }

    coinpass();
    enemypass();
}

void pacingwait() {
    if (replayover()) return;
    if (paused != 0) {
        // Nothing moves until a key comes: wait for one instead of going
        // round the loop for nothing, a little at a time.
        waitevent(platformtime(gametick() + double(pausedwait)));
        return;
    }
    // Every frame of a batch has the same deadline; a late frame goes on at
    // once. The time left is where the picture goes to the screen and the
    // machine rests.
    restuntil(platformtime(batchstart + 80.0 / gamespeed));
}

void frame() {
    framepasses();
    pacingwait();
    endstep();
}

void Form1_Load() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto seed = std::uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    Integer firstlevel = 0;
    // A replay starts the recorded game; a record starts with this one.
    if (replaying()) {
        seed = replayseed();
        firstlevel = replaylevel();
    }
    startrecord(seed, firstlevel);
    startup(seed, firstlevel);
    // A replay ends between two frames, where the record ends or the game parts from it.
    // Its line is printed as the program ends.
    while (!replayover()) frame();
    endprogram(replaystatus(replayresult()));
}
