// zoffmenupictures: writes the menu window's picture as it opens, once for each
// frame of its burning title, so that a picture of the menu taken at any moment
// can be matched whole, title and all.
//
//   zoffmenupictures FOLDER     writes FOLDER/menu-2.png ... FOLDER/menu-49.png
//
// It opens the menu window on SDL's dummy video driver, with no sound.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "menu/form2.h"
#include "picture/controls.h"
#include "screens/form2.h"
#include "state/state.h"
#include "support/picturefile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zoffmenupictures FOLDER\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    resetstate();
    setdefaultsettings();
    form2startup();
    menupass();
    bool ok = true;
    for (int n = 2; n <= 49; ++n) {
        title.picture = &titleframepicture(n);
        std::string path = dir + "/menu-" + std::to_string(n) + ".png";
        if (!savepicture(composewindow(Form2), path)) {
            std::fprintf(stderr, "zoffmenupictures: cannot write %s\n", path.c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
