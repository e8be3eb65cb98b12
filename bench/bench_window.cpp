// Putting the game window on the screen: composing the whole window
// (start-up, the shake, a changed label), and a present during play, when only
// the squares painted since and the labels that changed are composed again
// and put on the screen (under the dummy driver its window surface; a real
// display is measured with zoffpace).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

#include "benchgame.h"
#include "game/form1.h"
#include "game/startup.h"
#include "platform/clock.h"
#include "headless/headless.h"
#include "platform/keyboard.h"
#include "platform/window.h"
#include "state/state.h"

namespace {

void BM_ComposeWholeGameWindow(benchmark::State& st) {
    startbenchgame(2, 0);
    for (auto _ : st) benchmark::DoNotOptimize(composewindow(Form1));
}

// A present during play: 47 frames (a display refresh interval at gamespeed
// 15) with both players walking, then the frame loop's rest that composes
// what they painted and puts it on the screen.
void BM_PresentDuringPlay(benchmark::State& st) {
    startbenchgame(2, 0);
    injectkeystate(vkright, true);
    injectkeystate(vka, true);
    long frames = 0;
    for (auto _ : st) {
        st.PauseTiming();
        for (int i = 0; i < 47; ++i, ++frames) {
            // Back and forth along the top row.
            if (frames % 4000 == 0) injectkeystate(vkleft, true), injectkeystate(vkright, false);
            if (frames % 4000 == 2000) injectkeystate(vkright, true), injectkeystate(vkleft, false);
            frame();
        }
        SDL_Delay(17); // a display refresh interval passes
        st.ResumeTiming();
        restuntil(gettickcount() + 1.0);
    }
    PresentStats s = presentstats();
    st.counters["presents"] = double(s.presents);
}

} // namespace

BENCHMARK(BM_ComposeWholeGameWindow);
BENCHMARK(BM_PresentDuringPlay)->Iterations(300);
