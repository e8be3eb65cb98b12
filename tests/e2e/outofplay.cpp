// e2e_outofplay: the game in a real window, one player, with player 1 out of
// lives and hearts and continues left, so that the continue question comes up
// on the first frame. The end-to-end tests end it from under the question.
#include <ctime>

#include "game/startup.h"
#include "state/state.h"

int main() {
    resetstate();
    setdefaultsettings();
    players = 1;
    startup(std::uint64_t(std::time(nullptr)));
    guyrec& g = guy[1];
    g.life = 0;
    g.lives = 0;
    g.dead = -1;
    g.dietime = 0;
    g.dieframe = 90;
    for (;;) frame();
}
