// What the program says when it cannot go on: what is wrong with a picture
// file that does not load (a broken title frame ends the game with it), and
// the one line for a missing display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/display.h"
#include "platform/imagefile.h"
#include "support/picturefile.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own scratch folder under the system temp directory and deletes it after the
// test.
struct PictureFaults : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id and the test name make each folder distinct, for example
        // zoff-faults-4321-EachFaultIsNamed, so concurrent runs and tests never share files.
        dir = fs::temp_directory_path() /
              ("zoff-faults-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // Both calls take an error_code, so a test that never made locked.bmp, or a removal that
        // fails, does not throw out of TearDown.
        fs::permissions(dir / "locked.bmp", fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    fs::path write(const std::string& name, const std::string& bytes) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
};

// A good picture of 3 x 2 pixels, as BMP bytes.
std::string goodbmp(const fs::path& at) {
    Picture p;
    p.width = 3;
    p.height = 2;
    p.pixels = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x000000, 0x808080};
    // The picture is saved through savepicture and its bytes are read back, so the cases below can
    // copy or cut a valid file.
    EXPECT_TRUE(savepicture(p, at.string()));
    std::ifstream in(at, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PictureFaults, EachFaultIsNamed) {
    std::string good = goodbmp(dir / "good.bmp");
    // A file longer than 60 bytes makes sure the 40-byte prefix used below is a cut file, not the
    // whole one.
    ASSERT_GT(good.size(), 60u);
    // A folder with a picture's name, for the case that must report "(a folder)".
    fs::create_directories(dir / "folder.bmp");
    struct Case {
        fs::path path;
        // This is the expected prefix of the reason, except "missing", which must match the whole
        // reason.
        std::string fault; // how the reason starts
    } cases[] = {
        {dir / "absent.bmp", "missing"},
        {dir / "no such folder" / "absent.bmp", "missing"},
        {write("empty.bmp", ""), "not a loadable picture ("},
        {write("noise.bmp", std::string(4000, '\x5a')), "not a loadable picture ("},
        {write("header only.bmp", good.substr(0, 40)), "not a loadable picture ("},
        {write("text.bmp", "BM but not really a picture\n"), "not a loadable picture ("},
        {dir / "folder.bmp", "not a loadable picture (a folder)"},
    };
    for (const Case& c : cases) {
        Picture p;
        std::string fault;
        EXPECT_FALSE(loadbmp(c.path.string(), p, &fault)) << c.path;
        if (c.fault == "missing") {
            EXPECT_EQ(fault, "missing") << c.path;
        } else {
            // SDL's own reason goes with it, in brackets.
            EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << c.path << ": " << fault;
            // A prefix ending in "(" needs a non-empty bracketed reason: the prefix has 24
            // characters, so the fault needs at least 26, one for the reason and one for ")".
            if (c.fault.back() == '(') {
                EXPECT_GT(fault.size(), c.fault.size() + 1) << fault;
            }
            // Every reason other than "missing" closes its bracket, the fixed "(a folder)"
            // included.
            EXPECT_EQ(fault.back(), ')') << fault;
        }
    }
    // A file that cannot be opened at all (not for root, who opens anything).
    if (geteuid() != 0) {
        fs::path locked = write("locked.bmp", good);
        // With no permissions, opening fails for a non-root user, so the reason is "unreadable ("
        // rather than "missing".
        fs::permissions(locked, fs::perms::none);
        Picture p;
        std::string fault;
        EXPECT_FALSE(loadbmp(locked.string(), p, &fault));
        EXPECT_EQ(fault.rfind("unreadable (", 0), 0u) << fault;
    }
}

TEST_F(PictureFaults, AGoodPictureLoadsAndLeavesTheFaultAlone) {
    goodbmp(dir / "good.bmp");
    Picture p;
    // The fault starts as a sentinel, so the test can show that a successful load leaves it
    // unwritten.
    std::string fault = "untouched";
    ASSERT_TRUE(loadbmp((dir / "good.bmp").string(), p, &fault));
    EXPECT_EQ(fault, "untouched");
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 2);
    // Pixels come back in the order they were given, three to a row: (2,0) ends the top row and
    // (2,1) ends the second.
    EXPECT_EQ(p.at(2, 0), 0xFF0000u);
    EXPECT_EQ(p.at(2, 1), 0x808080u);
}

TEST(NoDisplay, TheLineNamesWhatWasLookedFor) {
    struct Case {
        // A null pointer is an unset variable, and empty strings give the same line as unset ones.
        const char *display, *wayland, *driver, *error;
        std::string line;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "zoff: found no display: DISPLAY is not set"},
        {"", "", nullptr, "", "zoff: found no display: DISPLAY is not set"},
        {":99", nullptr, nullptr, nullptr, "zoff: found no display: cannot open DISPLAY \":99\""},
        {":99", nullptr, nullptr, "No available video device",
         "zoff: found no display: cannot open DISPLAY \":99\" (No available video device)"},
        {nullptr, "wayland-9", nullptr, nullptr,
         "zoff: found no display: cannot open WAYLAND_DISPLAY \"wayland-9\""},
        {":1", "wayland-0", nullptr, nullptr,
         "zoff: found no display: cannot open DISPLAY \":1\" nor WAYLAND_DISPLAY \"wayland-0\""},
        {":1", nullptr, "x11", "Couldn't open X11 display",
         "zoff: found no display: SDL_VIDEODRIVER \"x11\" does not start (Couldn't open X11 "
         "display)"},
    };
    // The message depends only on its four arguments, so each case passes them in directly and
    // needs no real environment.
    for (const Case& c : cases)
        EXPECT_EQ(nodisplaymessage(c.display, c.wayland, c.driver, c.error), c.line);
}

} // namespace
