// Sound effects, the media control and the generated sound files. Playback
// tests run on SDL's disk audio driver, which writes the mix to a file in real
// time, and read the samples back.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "audio/music.h"
#include "audio/sound.h"
#include "game/form1.h"
#include "game/startup.h"
#include "headless/headless.h"
#include "menu/form2.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/media.h"
#include "platform/window.h"
#include "state/state.h"

namespace fs = std::filesystem;

namespace {

// The folder of this test program, where the build puts the game's files.
fs::path testdir() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

std::string uniquename(const std::string& stem, const std::string& ext) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return "zofftest_" + stem + "_" + std::to_string(getpid()) + "_" + info->name() + ext;
}

void sleepfor(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void put32(std::ofstream& f, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(char((v >> (8 * i)) & 255));
}
void put16(std::ofstream& f, std::uint16_t v) {
    f.put(char(v & 255));
    f.put(char(v >> 8));
}

// A sine tone with soft ends, as a 44.1 kHz mono wave file.
void writetone(const fs::path& path, double freq, double seconds) {
    int n = int(seconds * 44100);
    std::ofstream f(path, std::ios::binary);
    f.write("RIFF", 4);
    put32(f, 36 + 2 * n);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);
    put16(f, 1);
    put32(f, 44100);
    put32(f, 88200);
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, 2 * n);
    for (int i = 0; i < n; ++i) {
        double edge = std::min(1.0, std::min(i, n - 1 - i) / 200.0);
        put16(f, std::uint16_t(std::int16_t(12000 * edge * std::sin(2 * M_PI * freq * i / 44100))));
    }
}

// A one-track MIDI file holding one piano note of the given length.
void writeshorttune(const fs::path& path, double seconds) {
    // 480 ticks a beat at 120 beats a minute: 960 ticks a second.
    std::uint32_t len = std::uint32_t(seconds * 960);
    std::vector<unsigned char> trk = {0x00, 0xC0, 0x00, 0x00, 0x90, 60, 100};
    std::vector<unsigned char> d;
    unsigned long v = len;
    d.push_back(v & 0x7F);
    while (v >>= 7) d.insert(d.begin(), static_cast<unsigned char>(0x80 | (v & 0x7F)));
    trk.insert(trk.end(), d.begin(), d.end());
    trk.insert(trk.end(), {0x80, 60, 64, 0x00, 0xFF, 0x2F, 0x00});
    std::ofstream f(path, std::ios::binary);
    const unsigned char head[] = {'M', 'T', 'h', 'd',  0,    0,   0,   6,   0,
                                  0,   0,   1,   0x01, 0xE0, 'M', 'T', 'r', 'k'};
    f.write(reinterpret_cast<const char*>(head), sizeof head);
    for (int s = 24; s >= 0; s -= 8) f.put(char((trk.size() >> s) & 255));
    f.write(reinterpret_cast<const char*>(trk.data()), std::streamsize(trk.size()));
}

// Runs the audio on the disk driver into a file of its own for the length of
// 'script' plus 'tail' seconds, then hands back the samples (stereo pairs
// folded to their larger magnitude).
struct DiskAudio : ::testing::Test {
    std::string olddriver;
    std::vector<fs::path> scratch;

    void SetUp() override {
        const char* d = std::getenv("SDL_AUDIODRIVER");
        olddriver = d ? d : "";
        closeaudio();
    }
    void TearDown() override {
        closeaudio();
        if (olddriver.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", olddriver.c_str(), 1);
        unsetenv("SDL_DISKAUDIOFILE");
        std::error_code ec;
        for (const fs::path& p : scratch) fs::remove(p, ec);
    }
    fs::path scratchfile(const fs::path& p) {
        scratch.push_back(p);
        return p;
    }
    // A wave file of our own beside the program, named as sound() names one.
    std::string testwave(const std::string& stem, double freq, double seconds) {
        std::string name = uniquename(stem, ".wav");
        writetone(scratchfile(testdir() / name), freq, seconds);
        return "\\" + name;
    }
    fs::path mixfile;
    // Runs script with the audio on the disk driver, then tail seconds more,
    // and hands back what was written: 16-bit stereo frames, left and right.
    std::vector<std::int16_t> renderraw(const std::function<void()>& script, double tail) {
        mixfile = scratchfile(fs::temp_directory_path() / uniquename("mix", ".raw"));
        closeaudio();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", mixfile.c_str(), 1);
        EXPECT_TRUE(audioready());
        int freq = 0, channels = 0;
        Uint16 format = 0;
        EXPECT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1);
        EXPECT_EQ(format, AUDIO_S16SYS);
        EXPECT_EQ(channels, 2);
        EXPECT_EQ(freq, 44100);
        script();
        sleepfor(tail);
        closeaudio();
        std::ifstream f(mixfile, std::ios::binary);
        std::vector<std::int16_t> out;
        std::int16_t v;
        while (f.read(reinterpret_cast<char*>(&v), sizeof v)) out.push_back(v);
        out.resize(out.size() / 2 * 2);
        return out;
    }
    // How many frames the disk driver has written so far: where the mix is now.
    long writtenframes() {
        std::error_code ec;
        auto size = fs::file_size(mixfile, ec);
        return ec ? 0 : long(size / 4);
    }
    // The same, each stereo frame folded to its larger magnitude.
    std::vector<int> render(const std::function<void()>& script, double tail) {
        std::vector<std::int16_t> raw = renderraw(script, tail);
        std::vector<int> frames;
        for (size_t i = 0; i + 1 < raw.size(); i += 2)
            frames.push_back(std::max(std::abs(int(raw[i])), std::abs(int(raw[i + 1]))));
        return frames;
    }
};

// How long the mix is not silent: from the first to the last audible frame.
double soundingseconds(const std::vector<int>& frames) {
    int first = -1, last = -1;
    for (int i = 0; i < int(frames.size()); ++i)
        if (frames[i] > 30) {
            if (first < 0) first = i;
            last = i;
        }
    return first < 0 ? 0.0 : (last - first) / 44100.0;
}

int loudest(const std::vector<int>& frames) {
    int p = 0;
    for (int v : frames) p = std::max(p, v);
    return p;
}

} // namespace

// ---------------------------------------------------------------- sound()

TEST(SoundFiles, NamesResolveInTheProgramsFolder) {
    const std::string dir = testdir().string();
    EXPECT_EQ(programdir(), dir);
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {{"\\pain.wav", "pain.wav"},
                 {"\\orchhith.wav", "orchhith.wav"},
                 {".\\Open.mid", "Open.mid"},
                 {".\\gimmeall.mid", "gimmeall.mid"}};
    for (const Case& c : cases) EXPECT_EQ(programfile(c.name), dir + "/" + c.file) << c.name;
    musiclayout();
    EXPECT_EQ(Form1MMControl1.FileName, dir + "/gimmeall.mid");
    EXPECT_EQ(Form1MMControl1.DeviceType, "");
    EXPECT_EQ(Form2MMControl1.FileName, dir + "/Open.mid");
}

TEST(SoundFiles, EveryRequestIsLoggedInOrderEvenWithoutAFile) {
    soundlog().clear();
    sound("\\exb.wav", 1);
    sound("\\no such file.wav", 1);
    sound("\\ding.wav", 1);
    EXPECT_EQ(soundlog(),
              (std::vector<std::string>{"\\exb.wav", "\\no such file.wav", "\\ding.wav"}));
}

TEST_F(DiskAudio, AnEffectIsHeard) {
    auto frames = render([] { sound("\\ding.wav", 1); }, 0.8);
    EXPECT_GT(loudest(frames), 3000);
    EXPECT_GT(soundingseconds(frames), 0.3);
}

TEST_F(DiskAudio, ANewEffectCutsOffTheOneBefore) {
    std::string longtone = testwave("long", 440, 1.5);
    std::string shorttone = testwave("short", 880, 0.1);
    // Alone, the long tone is heard to its end; a second request 0.2 s in cuts
    // it off, and a request for a missing file cuts off nothing. Cut off, about
    // 0.3 s sounds; the 0.2 s sleep may run long on a busy machine, so anything
    // well short of the uncut 1.5 s shows the cut.
    struct Case {
        const char* what;
        std::string second;
        double atleast, atmost;
    } cases[] = {{"alone", "", 1.3, 1.7},
                 {"cut off", shorttone, 0.2, 1.0},
                 {"missing file", "\\zofftest_no_such_file.wav", 1.3, 1.7}};
    for (const Case& c : cases) {
        auto frames = render(
            [&] {
                sound(longtone, 1);
                EXPECT_TRUE(waveplaying());
                sleepfor(0.2);
                if (!c.second.empty()) sound(c.second, 1);
            },
            1.8);
        double heard = soundingseconds(frames);
        EXPECT_GE(heard, c.atleast) << c.what;
        EXPECT_LE(heard, c.atmost) << c.what;
    }
}

TEST_F(DiskAudio, NoDeviceMeansSilenceAndNothingFails) {
    closeaudio();
    setenv("SDL_AUDIODRIVER", "zoff_no_such_driver", 1);
    soundlog().clear();
    sound("\\ding.wav", 1);
    EXPECT_FALSE(audioready());
    EXPECT_FALSE(waveplaying());
    EXPECT_EQ(soundlog(), std::vector<std::string>{"\\ding.wav"});
    MediaControl m;
    m.FileName = programfile(".\\gimmeall.mid");
    mcicommand(m, "open");
    mcicommand(m, "play");
    EXPECT_FALSE(m.isopen);
    EXPECT_FALSE(m.playing);
    mcicommand(m, "close");
}

// ---------------------------------------------------------------- music

TEST_F(DiskAudio, TheGameTuneIsHeard) {
    musiclayout();
    auto frames = render(
        [] {
            form1musicstart();
            EXPECT_TRUE(Form1MMControl1.isopen);
            EXPECT_TRUE(Form1MMControl1.playing);
            sleepfor(2.5);
            mcicommand(Form1MMControl1, "close");
        },
        0.1);
    EXPECT_GT(loudest(frames), 1000);
    EXPECT_GT(soundingseconds(frames), 1.5);
}

TEST_F(DiskAudio, TheMenuTuneIsHeard) {
    musiclayout();
    auto frames = render(
        [] {
            form2musicsettings();
            form2musicstart();
            EXPECT_TRUE(Form2MMControl1.playing);
            sleepfor(2.5);
            form2musicunload();
            EXPECT_FALSE(Form2MMControl1.isopen);
        },
        0.1);
    EXPECT_GT(loudest(frames), 1000);
}

TEST_F(DiskAudio, TheGameTuneStartsAgainWhenItEnds) {
    // A short tune in the game control's place, so it ends within the test.
    fs::path tune = scratchfile(fs::temp_directory_path() / uniquename("tune", ".mid"));
    writeshorttune(tune, 0.4);
    MediaControl saved = Form1MMControl1;
    Form1MMControl1 = MediaControl{};
    Form1MMControl1.FileName = tune.string();
    Window w;
    int ends = 0;
    Form1MMControl1.owner = &w;
    w.onmusicdone = [&] {
        ++ends;
        form1musicdone();
    };
    mcilog().clear();
    double took = 0;
    auto frames = render(
        [&] {
            auto start = std::chrono::steady_clock::now();
            auto since = [&] {
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                    .count();
            };
            form1musicstart();
            // The end arrives as an event that event processing hands to the window.
            while (ends < 2 && since() < 10) {
                doevents();
                sleepfor(0.01);
            }
            took = since();
            mcicommand(Form1MMControl1, "close");
        },
        0.1);
    EXPECT_EQ(ends, 2);
    // Each round ends when its notes do, not after the seconds the synthesizer
    // lets them ring, so the loop has no pause in it. Two rounds take about
    // 0.85 s on a quiet machine; left to ring, a round of this tune lasts about
    // 3.5 s, two of them 7 s. The bound lies between, well clear of both, so a
    // busy machine's late wake-ups do not fail it and the ringing still does.
    std::printf("[ two rounds of a %.1f s tune ] %.2f s\n", 0.4, took);
    EXPECT_LT(took, 5.0);
    const std::string f = tune.string();
    ASSERT_GE(mcilog().size(), 8u);
    EXPECT_EQ(std::vector<std::string>(mcilog().begin(), mcilog().begin() + 8),
              (std::vector<std::string>{f + " open", f + " play", f + " close", f + " open",
                                        f + " play", f + " close", f + " open", f + " play"}));
    EXPECT_GT(loudest(frames), 1000);
    Form1MMControl1 = saved;
}

TEST_F(DiskAudio, TheMenuTuneEndsSilentlyAndTheHandOverNeedsItClosed) {
    fs::path tune = scratchfile(fs::temp_directory_path() / uniquename("tune", ".mid"));
    writeshorttune(tune, 0.3);
    MediaControl menu, game;
    menu.FileName = tune.string();
    game.FileName = programfile(".\\gimmeall.mid");
    Window w;
    int heard = 0;
    w.onmusicdone = [&] { ++heard; };
    menu.owner = game.owner = &w;
    render(
        [&] {
            menu.Notify = false;
            menu.DeviceType = "Sequencer";
            mcicommand(menu, "Open");
            mcicommand(menu, "play");
            EXPECT_TRUE(menu.playing);
            for (int i = 0; i < 150; ++i) {
                doevents();
                sleepfor(0.01);
            }
            EXPECT_EQ(heard, 0); // no notification: the menu stays silent
            // While the menu holds the device the game cannot open its tune.
            mcicommand(menu, "stop");
            mcicommand(game, "open");
            EXPECT_FALSE(game.isopen);
            mcicommand(menu, "stop");
            mcicommand(menu, "CLOSE");
            EXPECT_FALSE(menu.isopen);
            mcicommand(game, "OPEN");
            mcicommand(game, "Play");
            EXPECT_TRUE(game.isopen);
            EXPECT_TRUE(game.playing);
            mcicommand(game, "close");
        },
        0.1);
}

namespace {

// The samples of one of the game's wave files (44.1 kHz, 16-bit, mono).
std::vector<int> wavesamples(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    f.seekg(44);
    std::vector<int> out;
    std::int16_t v;
    while (f.read(reinterpret_cast<char*>(&v), sizeof v)) out.push_back(v);
    return out;
}

// The frame of the mix where an effect starts, between from and to: the mixer
// adds its samples unchanged to both sides, so there taking it out leaves the
// least over its loud opening.
long findeffect(const std::vector<std::int16_t>& mix, const std::vector<int>& effect, long from,
                long to) {
    const long n = std::min<long>(4096, long(effect.size()));
    long best = -1;
    double least = 0;
    for (long at = std::max(0L, from); at <= to && 2 * (at + n) <= long(mix.size()); ++at) {
        double sum = 0;
        for (long i = 0; i < n && (best < 0 || sum < least); ++i) {
            double l = mix[2 * (at + i)] - effect[i], r = mix[2 * (at + i) + 1] - effect[i];
            sum += l * l + r * r;
        }
        if (best < 0 || sum < least) best = at, least = sum;
    }
    return best;
}

// Where a mono signal first sounds, from frame from on: the start of its
// first 10 ms that is clearly not silent; -1 when it never sounds.
long onset(const std::vector<double>& mono, long from) {
    for (long at = std::max(0L, from); at + 441 <= long(mono.size()); at += 441) {
        double sum = 0;
        for (long i = 0; i < 441; ++i) sum += mono[size_t(at + i)] * mono[size_t(at + i)];
        if (std::sqrt(sum / 441) > 100) return at;
    }
    return -1;
}

// Loudness of a mono signal from frame from on, in windows of 50 ms: the
// root mean square of each.
constexpr int window = 2205;
std::vector<double> envelope(const std::vector<double>& mono, long from) {
    std::vector<double> env;
    for (size_t at = size_t(std::max(0L, from)); at + window <= mono.size(); at += window) {
        double sum = 0;
        for (int i = 0; i < window; ++i) sum += mono[at + i] * mono[at + i];
        env.push_back(std::sqrt(sum / window));
    }
    return env;
}

// How alike two stretches of loudness are: their correlation, 0 when either is flat.
double alike(const std::vector<double>& a, size_t at, const std::vector<double>& b, size_t n) {
    if (at + n > a.size() || n > b.size()) return 0;
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) ma += a[at + i], mb += b[i];
    ma /= n, mb /= n;
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        double x = a[at + i] - ma, y = b[i] - mb;
        ab += x * y, aa += x * x, bb += y * y;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

std::vector<double> mono(const std::vector<std::int16_t>& stereo) {
    std::vector<double> m;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2)
        m.push_back((stereo[i] + stereo[i + 1]) / 2.0);
    return m;
}

} // namespace

// The hand-over from the menu to the game, as a player makes it: the menu
// plays its tune, ONE PLAYER or TWO PLAYER is clicked, the click's effect
// sounds, the menu's tune stops and closes, and the game's start-up opens and
// plays its own. The mix is split into the effect (found where it starts in
// the mix and taken out sample for sample) and what is left, which must be
// the game tune from its beginning: its loudness follows the game tune played
// alone, starting within 3 s of the click and going on after the effect has
// ended.
TEST_F(DiskAudio, TheGameTuneFollowsTheMenuWhateverItsTuneWasDoing) {
    // The game tune alone, from its beginning.
    MediaControl alone;
    alone.FileName = programfile(".\\gimmeall.mid");
    std::vector<double> alonemix = mono(renderraw(
        [&] {
            mcicommand(alone, "open");
            mcicommand(alone, "play");
            sleepfor(4.5);
            mcicommand(alone, "close");
        },
        0.0));
    long aloneonset = onset(alonemix, 0);
    ASSERT_GE(aloneonset, 0);
    std::vector<double> opening = envelope(alonemix, aloneonset);
    const size_t compared = 60; // 3 s of loudness
    ASSERT_GE(opening.size(), compared);
    const std::vector<int> effect = wavesamples(testdir() / "orchhit.wav");
    ASSERT_GT(effect.size(), 4096u);

    enum class Menutune { Playing, Ended, FirstSecond };
    struct Case {
        const char* what;
        Control* item;
        Menutune tune;
        double menuseconds; // how long the menu runs before the click
    } cases[] = {
        {"ONE PLAYER while the menu tune plays", &oneplayer, Menutune::Playing, 2.0},
        {"TWO PLAYER while the menu tune plays", &twoplayer, Menutune::Playing, 2.0},
        {"ONE PLAYER after the menu tune ended", &oneplayer, Menutune::Ended, 1.0},
        {"ONE PLAYER in the menu tune's first second", &oneplayer, Menutune::FirstSecond, 0.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long clickframe = 0;
        bool effectafter = true;
        std::vector<std::int16_t> mix = renderraw(
            [&] {
                if (Form1.shown) unloadwindow(Form1);
                if (Form2.shown) unloadwindow(Form2);
                resetstate();
                setdefaultsettings();
                realclock();
                gamewindowload = [] { startup(5); };
                form2startup();
                auto start = std::chrono::steady_clock::now();
                auto since = [&] {
                    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                        .count();
                };
                bool ended = false;
                while (since() < c.menuseconds) {
                    menupass();
                    // The mixer ends the menu tune as it does at the end of
                    // its notes (the tune itself runs half a minute).
                    if (c.tune == Menutune::Ended && !ended && since() > 0.5) {
                        Mix_HaltMusic();
                        ended = true;
                    }
                    sleepfor(0.005);
                }
                ASSERT_EQ(Mix_PlayingMusic() != 0, c.tune != Menutune::Ended);
                clickframe = writtenframes();
                injectclick(Form2, (c.item->left + c.item->width / 2) / twipsperpixel,
                            (c.item->top + c.item->height / 2) / twipsperpixel);
                menupass(); // the click, the hand-over and the game's start-up
                EXPECT_TRUE(Form1.shown);
                EXPECT_FALSE(Form2.shown);
                EXPECT_TRUE(Form1MMControl1.playing);
                start = std::chrono::steady_clock::now();
                while (since() < 4.5) {
                    doevents();
                    sleepfor(0.01);
                }
                effectafter = waveplaying();
                unloadwindow(Form1);
            },
            0.0);
        gamewindowload = Form1_Load;
        EXPECT_FALSE(effectafter);

        // The effect: where it starts, and the mix with it taken out.
        // The effect starts about 0.15 s after the click on a quiet machine;
        // it is looked for up to 2 s after it, as a busy machine may be slow
        // to get to the click.
        long e = findeffect(mix, effect, clickframe - 11025, clickframe + 2 * 44100);
        ASSERT_GE(e, 0);
        std::vector<double> tune;
        double effectsum = 0, leftsum = 0;
        for (long i = 0; 2 * i + 1 < long(mix.size()); ++i) {
            double l = mix[2 * i], r = mix[2 * i + 1];
            long k = i - e;
            if (k >= 0 && k < long(effect.size())) {
                l -= effect[size_t(k)], r -= effect[size_t(k)];
                if (k < 1024)
                    effectsum += 2.0 * effect[size_t(k)] * effect[size_t(k)],
                        leftsum += l * l + r * r;
            }
            tune.push_back((l + r) / 2);
        }
        // After an ended menu tune nothing else sounds around the click, so
        // what is left once the effect is out is the game tune alone, sample
        // for sample from its first one: it may start in the very buffer of
        // the effect (a quick start-up) or later. With the tune taken out as
        // well, nothing is left over the effect's opening: the effect was
        // found and is out. A menu tune that played may still sound there, in
        // the mixer's last buffer before its stop; in those cases the likeness
        // of what is left to the game tune alone (below) shows the effect out.
        if (c.tune == Menutune::Ended) {
            // Where the game tune starts in what is left: where its opening,
            // from its first clear sound, matches best.
            long a = 0;
            while (a < long(alonemix.size()) && std::abs(alonemix[size_t(a)]) < 64) ++a;
            const long n = 2048;
            ASSERT_LT(a + n, long(alonemix.size()));
            long t = -1;
            double least = 0;
            for (long at = std::max(0L, e - 2048);
                 at <= e + 3 * 44100 && at + n <= long(tune.size()); ++at) {
                double sum = 0;
                for (long i = 0; i < n && (t < 0 || sum < least); ++i) {
                    double d = tune[size_t(at + i)] - alonemix[size_t(a + i)];
                    sum += d * d;
                }
                if (t < 0 || sum < least) t = at, least = sum;
            }
            ASSERT_GE(t, 0);
            double stray = 0;
            for (long k = e; k < t; ++k) stray = std::max(stray, std::abs(tune[size_t(k)]));
            double rest = 0, loud = 0;
            for (long k = e; k < e + 4096 && k < long(tune.size()); ++k) {
                double game = 0;
                if (long g = a + k - t; g >= 0 && g < long(alonemix.size()))
                    game = alonemix[size_t(g)];
                rest += (tune[size_t(k)] - game) * (tune[size_t(k)] - game);
                loud += double(effect[size_t(k - e)]) * effect[size_t(k - e)];
            }
            std::printf(
                "[ %s ] the game tune's first clear sound %.1f ms after the effect's start "
                "(before it at most %.1f); left of the effect's opening with both out %.4f\n",
                c.what, (t - e) / 44.1, stray, loud > 0 ? rest / loud : 0);
            EXPECT_LT(rest, 0.01 * loud);
        }

        // The game tune: what is left first sounds (after the menu tune's
        // last moment, which may share the effect's first 23 ms) within 3 s of
        // the click, and its loudness follows the game tune's opening from
        // there (give or take the 10 ms in which its start was found, and the
        // effect's first 23 ms, where a quick start-up may begin it).
        long start = onset(tune, e + 1024);
        ASSERT_GE(start, 0) << "nothing but the effect after the click";
        double after = double(start - clickframe) / 44100;
        std::vector<double> env;
        double likeness = 0;
        for (long from = start - 1024 - 441; from <= start + 441; from += 147) {
            std::vector<double> here = envelope(tune, from);
            if (double a = alike(here, 0, opening, compared); a > likeness)
                likeness = a, env = here;
        }
        std::printf("[ %s ] click at %.3f s, effect at %.3f s (left of its opening %.4f); "
                    "the game tune from %.3f s, %.2f s after the click, likeness %.3f\n",
                    c.what, clickframe / 44100.0, e / 44100.0,
                    effectsum > 0 ? leftsum / effectsum : 0, start / 44100.0, after, likeness);
        EXPECT_GT(likeness, 0.85);
        // About 0.2 s on a quiet machine; 3 s leaves a busy one room and still
        // tells a game tune that waits for the menu tune's end (half a minute).
        EXPECT_LE(after, 3.0);
        // It goes on after the effect has ended: still loud in its third second.
        double last = 0;
        for (size_t i = compared - 20; i < compared && i < env.size(); ++i)
            last = std::max(last, env[i]);
        EXPECT_GT(last, 300);
        // The menu tune, heard before the click, is nothing like the game
        // tune's opening: the likeness tells the two tunes apart.
        if (c.tune == Menutune::Playing) {
            std::vector<double> before = envelope(tune, onset(tune, 0));
            double menu = 0;
            for (size_t at = 0; (at + 30) * window < size_t(clickframe); ++at)
                menu = std::max(menu, alike(before, at, opening, 30));
            std::printf("[ %s ] the menu tune's likeness to the game tune's opening %.3f\n", c.what,
                        menu);
            EXPECT_LT(menu, 0.6);
        }
    }
}

TEST_F(DiskAudio, AMissingTuneIsSilent) {
    MediaControl m;
    m.FileName = (testdir() / "zofftest_no_such_tune.mid").string();
    auto frames = render(
        [&] {
            mcicommand(m, "open");
            mcicommand(m, "play");
            EXPECT_FALSE(m.isopen);
            EXPECT_FALSE(m.playing);
            sleepfor(0.3);
            mcicommand(m, "stop");
            mcicommand(m, "close");
        },
        0.1);
    EXPECT_FALSE(frames.empty()); // the device ran
    EXPECT_EQ(loudest(frames), 0);
}

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    for (char c : text) {
        if (c != '\n') {
            line += c;
        } else {
            out.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

} // namespace

// A tune that cannot play is told once and the game goes on silent; only a
// tune that really played to its end is started again, so the game's loop of
// close, open, play never spins on a broken file.
TEST_F(DiskAudio, ABrokenGameTuneIsToldOnceAndStaysSilent) {
    fs::path good = testdir() / "gimmeall.mid";
    auto whole = [&] {
        std::ifstream f(good, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }();
    ASSERT_GT(whole.size(), 4000u);
    std::string noise(3000, '\0');
    std::uint32_t x = 12345;
    for (char& c : noise) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = char(x);
    }
    std::string badevent = whole;
    badevent[whole.find("MTrk") + 8] = char(0xF4); // no file may hold this byte
    struct Case {
        const char* what;
        std::string bytes;
        const char* name; // the file's name: a .mid is read before the synthesizer has it
        const char* told; // the reason given
    } cases[] = {
        {"random bytes", noise, "gimmeall.mid", "not a MIDI file"},
        {"empty", "", "gimmeall.mid", "the file is empty"},
        {"cut short", whole.substr(0, 2000), "gimmeall.mid", "cut short"},
        {"a broken event", badevent, "gimmeall.mid", "a broken track"},
        // Under another name the synthesizer itself finds the fault, at once.
        {"cut short, not named .mid", whole.substr(0, 2000), "gimmeall.tune",
         "the synthesizer cannot play it"},
    };
    MediaControl saved = Form1MMControl1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case: each file is told once in a run.
        fs::path dir = scratchfile(fs::temp_directory_path() /
                                   uniquename("badtune" + std::to_string(&c - cases), ""));
        fs::create_directories(dir);
        fs::path tune = dir / c.name;
        std::ofstream(tune, std::ios::binary) << c.bytes;
        Form1MMControl1 = MediaControl{};
        Form1MMControl1.FileName = tune.string();
        Window w;
        int ends = 0;
        Form1MMControl1.owner = &w;
        w.onmusicdone = [&] {
            ++ends;
            form1musicdone();
        };
        mcilog().clear();
        testing::internal::CaptureStderr();
        auto frames = render(
            [&] {
                form1musicstart();
                for (int i = 0; i < 150; ++i) {
                    doevents();
                    sleepfor(0.01);
                }
                // The game's next round asks again: nothing more is said.
                form1musicdone();
                for (int i = 0; i < 20; ++i) {
                    doevents();
                    sleepfor(0.01);
                }
            },
            0.0);
        std::string err = testing::internal::GetCapturedStderr();
        int told = 0, complaints = 0;
        for (const std::string& l : lines(err)) {
            if (l.rfind("zoff: ", 0) == 0) {
                ++told;
                EXPECT_NE(l.find(tune.string()), std::string::npos) << l;
                EXPECT_NE(l.find(c.told), std::string::npos) << l;
            }
            if (l.find("fluidsynth") != std::string::npos) ++complaints;
        }
        EXPECT_EQ(told, 1) << err;
        EXPECT_LE(complaints, 1) << err;
        EXPECT_EQ(ends, 0);
        EXPECT_FALSE(Form1MMControl1.playing);
        EXPECT_EQ(mcilog().size(), 5u); // open, play, and the one close, open, play
        EXPECT_FALSE(frames.empty());
        EXPECT_LE(loudest(frames), 30); // silence, but for the synthesizer's rounding
        mcicommand(Form1MMControl1, "close");
        closeaudio(); // lets go of the tune before its file goes
        fs::remove_all(dir);
    }
    Form1MMControl1 = saved;
}

TEST_F(DiskAudio, UnknownCommandsAndDevicesDoNothing) {
    MediaControl m;
    m.FileName = programfile(".\\gimmeall.mid");
    render(
        [&] {
            m.DeviceType = "WaveAudio"; // not a MIDI device: the open fails
            mcicommand(m, "open");
            EXPECT_FALSE(m.isopen);
            m.DeviceType = "sequencer";
            mcicommand(m, "rewind");
            mcicommand(m, "play"); // not open yet
            EXPECT_FALSE(m.playing);
            mcicommand(m, "open");
            EXPECT_TRUE(m.isopen);
            mcicommand(m, "close");
        },
        0.0);
}

// ---------------------------------------------------------------- the files

namespace {

std::vector<unsigned char> readall(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
std::uint32_t le32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t le16(const std::vector<unsigned char>& b, size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}

const char* wavenames[] = {"pain.wav",    "death.wav",    "exb.wav",      "cut.wav",
                           "add.wav",     "down.wav",     "rangeup.wav",  "getammo.wav",
                           "bolt.wav",    "oneheart.wav", "tenheart.wav", "ding.wav",
                           "orchhit.wav", "orchhitl.wav", "orchhith.wav"};

} // namespace

TEST(GeneratedFiles, EveryWaveIsValidShortCleanAndOfALikeLoudness) {
    std::map<std::string, double> level; // dBFS of the loudest 150 ms
    for (const char* name : wavenames) {
        SCOPED_TRACE(name);
        fs::path p = testdir() / name;
        ASSERT_TRUE(fs::exists(p));
        auto b = readall(p);
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(le32(b, 4), b.size() - 8);
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(le32(b, 16), 16u);
        EXPECT_EQ(le16(b, 20), 1); // PCM
        EXPECT_EQ(le16(b, 22), 1); // mono
        EXPECT_EQ(le32(b, 24), 44100u);
        EXPECT_EQ(le16(b, 34), 16);
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        ASSERT_EQ(le32(b, 40), b.size() - 44);
        size_t n = (b.size() - 44) / 2;
        std::vector<double> s(n);
        for (size_t i = 0; i < n; ++i) s[i] = std::int16_t(le16(b, 44 + 2 * i)) / 32768.0;
        double seconds = n / 44100.0;
        EXPECT_GT(seconds, 0.1);
        EXPECT_LT(seconds, 1.5);
        double peak = 0;
        for (double v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_LT(20 * std::log10(peak), -1.0);
        EXPECT_GT(20 * std::log10(peak), -12.0);
        // No click at either end: the sound starts and stops at silence.
        EXPECT_LT(std::fabs(s.front()), 0.002);
        EXPECT_LT(std::fabs(s.back()), 0.002);
        size_t w = 6615;
        double sum = 0, most = 0;
        for (size_t i = 0; i < n; ++i) {
            sum += s[i] * s[i];
            if (i >= w) sum -= s[i - w] * s[i - w];
            most = std::max(most, sum);
        }
        level[name] = 10 * std::log10(most / std::min(w, n));
    }
    double lo = 0, hi = -100;
    for (auto& [name, db] : level) lo = std::min(lo, db), hi = std::max(hi, db);
    EXPECT_LT(hi - lo, 8.0) << "loudest " << hi << " dB, quietest " << lo << " dB";
}

namespace {

// What a MIDI file holds, read strictly: every chunk and event must end where
// its length says.
struct MidiSummary {
    int format = -1, division = 0;
    int tracks = 0;
    std::map<int, int> notesbychannel; // channel (0-15) -> note-ons
    int programchanges = 0;
    int unmatched = 0; // note-ons never ended, or ends of notes never started
    double seconds = 0;
};

unsigned long readvlq(const std::vector<unsigned char>& b, size_t& at, size_t end) {
    unsigned long v = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= end) throw std::runtime_error("number runs past the track");
        unsigned char c = b[at++];
        v = v << 7 | (c & 0x7F);
        if (!(c & 0x80)) return v;
    }
    throw std::runtime_error("number longer than four bytes");
}

MidiSummary parsemidi(const std::vector<unsigned char>& b) {
    auto be32 = [&](size_t at) {
        return std::uint32_t(b.at(at)) << 24 | b.at(at + 1) << 16 | b.at(at + 2) << 8 |
               b.at(at + 3);
    };
    auto be16 = [&](size_t at) { return int(b.at(at) << 8 | b.at(at + 1)); };
    MidiSummary m;
    if (std::string(b.begin(), b.begin() + 4) != "MThd" || be32(4) != 6)
        throw std::runtime_error("no header");
    m.format = be16(8);
    int ntracks = be16(10);
    m.division = be16(12);
    std::map<unsigned long, std::uint32_t> tempos = {{0, 500000}}; // tick -> microseconds a beat
    unsigned long lasttick = 0;
    size_t at = 14;
    while (at < b.size()) {
        if (std::string(b.begin() + at, b.begin() + at + 4) != "MTrk")
            throw std::runtime_error("chunk is not a track");
        size_t end = at + 8 + be32(at + 4);
        if (end > b.size()) throw std::runtime_error("track runs past the file");
        at += 8;
        unsigned long tick = 0;
        int status = 0;
        bool ended = false;
        std::map<std::pair<int, int>, int> on;
        while (at < end) {
            if (ended) throw std::runtime_error("events after the end of the track");
            tick += readvlq(b, at, end);
            if (b.at(at) & 0x80)
                status = b[at++];
            else if (!status)
                throw std::runtime_error("running status with no status");
            int type = status & 0xF0, ch = status & 0x0F;
            if (status == 0xFF) {
                int meta = b.at(at++);
                unsigned long len = readvlq(b, at, end);
                if (at + len > end) throw std::runtime_error("meta event runs past the track");
                if (meta == 0x2F) ended = true;
                if (meta == 0x51) tempos[tick] = b[at] << 16 | b[at + 1] << 8 | b[at + 2];
                at += len;
                status = 0;
            } else if (status == 0xF0 || status == 0xF7) {
                at += readvlq(b, at, end);
                status = 0;
            } else if (type == 0xC0 || type == 0xD0) {
                if (type == 0xC0) ++m.programchanges;
                at += 1;
            } else {
                int k = b.at(at), v = b.at(at + 1);
                at += 2;
                if (type == 0x90 && v > 0) {
                    ++on[{ch, k}];
                    ++m.notesbychannel[ch];
                } else if (type == 0x80 || type == 0x90) {
                    if (on[{ch, k}]-- <= 0) ++m.unmatched;
                }
            }
        }
        if (at != end || !ended) throw std::runtime_error("track does not end with its end event");
        for (auto& [key, count] : on) m.unmatched += std::max(0, count);
        lasttick = std::max(lasttick, tick);
        ++m.tracks;
    }
    if (m.tracks != ntracks) throw std::runtime_error("track count differs from the header");
    // Length in seconds through the tempo map.
    unsigned long prev = 0;
    std::uint32_t us = 500000;
    for (auto& [t, tempo] : tempos) {
        if (t > lasttick) break;
        m.seconds += double(t - prev) / m.division * us / 1e6;
        prev = t, us = tempo;
    }
    m.seconds += double(lasttick - prev) / m.division * us / 1e6;
    return m;
}

} // namespace

TEST(GeneratedFiles, TheParserRejectsBrokenFiles) {
    fs::path p = testdir() / "gimmeall.mid";
    ASSERT_TRUE(fs::exists(p));
    auto good = readall(p);
    EXPECT_NO_THROW(parsemidi(good));
    auto cut = good;
    cut.resize(cut.size() - 3); // the last track's end event lost
    EXPECT_ANY_THROW(parsemidi(cut));
    auto noend = good;
    noend[noend.size() - 2] = 0x01; // end of track turned into a text event
    EXPECT_ANY_THROW(parsemidi(noend));
}

TEST(GeneratedFiles, BothTunesParseAndHaveTheirShape) {
    struct Case {
        const char* name;
        double atleast, atmost;
        bool drums;
    } cases[] = {{"Open.mid", 25, 40, false}, {"gimmeall.mid", 60, 200, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path p = testdir() / c.name;
        ASSERT_TRUE(fs::exists(p));
        MidiSummary m;
        ASSERT_NO_THROW(m = parsemidi(readall(p)));
        EXPECT_EQ(m.format, 1);
        EXPECT_GT(m.division, 0);
        EXPECT_EQ(m.unmatched, 0);
        EXPECT_GE(m.seconds, c.atleast);
        EXPECT_LE(m.seconds, c.atmost);
        EXPECT_GT(m.programchanges, 2); // General MIDI instruments chosen
        EXPECT_GE(m.notesbychannel.size(), 4u);
        if (c.drums) {
            EXPECT_GT(m.notesbychannel[9], 200); // drums on channel 10
        }
    }
}
