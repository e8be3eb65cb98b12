// zofflayout: what the end-to-end tests look for on the screen, printed from the
// game's own tables, so they never read the sources:
//
//   control NAME LEFT TOP WIDTH HEIGHT   the menu's title and six items as the
//                                        menu's start-up places them, in pixels
//   map Y ROW                            level 0's map, rows y 0 to 12 (g ground,
//                                        r rock, b block, c coin, e enemy,
//                                        1 and 2 the players' starts)
//
// It opens the menu window on SDL's dummy video driver, with no sound.
#include <cstdio>
#include <cstdlib>

#include "menu/form2.h"
#include "state/levels.h"
#include "state/state.h"

int main() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    form2startup();
    const Control* shown[] = {&title, &oneplayer, &twoplayer, &options, &highscores, &About, &quit};
    for (const Control* c : shown)
        std::printf("control %s %d %d %d %d\n", c->name.c_str(), c->left / twipsperpixel,
                    c->top / twipsperpixel, c->width / twipsperpixel, c->height / twipsperpixel);
    level = 0;
    levelcheck();
    for (int y = 0; y < 13; ++y) std::printf("map %d %s\n", y, levelrow[y + 1].c_str());
    return 0;
}
