// Records and replays: a game recorded headless plays back to the same state,
// a record that was changed or cut short is caught, and broken files are told
// apart, each with its reason.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>

#include "fixture.h"
#include "game/record.h"
#include "headless/headless.h"
#include "platform/clock.h"
#include "platform/ending.h"
#include "platform/keyboard.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "screens/form1.h"

namespace {

std::string scratch(const std::string& name) {
    return ::testing::TempDir() + "zoff_replay_" + std::to_string(getpid()) + "_" + name;
}

// What a recorded game went through.
struct Played {
    long frames = 0, deaths = 0, paused = 0;
    std::uint64_t hash = 0;
};

// Random play as two players would make it: each holds a random direction
// for a while and drops bombs now and then; Pause twice, the window
// minimised (which pauses) and Pause again, the bomb grid, a click on the
// playfield. The continue question is answered Yes.
struct Player {
    std::mt19937 rng;
    int held[3] = {0, 0, 0};

    explicit Player(unsigned seed) : rng(seed) {}

    void input(long f) {
        static const int moves[3][4] = {{}, {vkleft, vkright, vkup, vkdown}, {vka, vkd, vkw, vks}};
        static const int drops[3] = {0, vkcontrol, vkq};
        for (int n = 1; n <= 2; ++n) {
            if (rng() % 120 == 0) {
                if (held[n]) injectkeystate(held[n], false);
                held[n] = moves[n][rng() % 4];
                injectkeystate(held[n], true);
            }
            if (rng() % 400 == 0) injectkeystate(drops[n], true);
            if (rng() % 400 == 1) injectkeystate(drops[n], false);
        }
        if (f == 1500 || f == 1600 || f == 1900) injectkey(vkpause, 0);
        if (f == 1700) minimizewindow(Form1);
        if (f == 2000) injectkey(vkh, 'h');
        if (f == 2500)
            injectclick(Form1, pic.left / twipsperpixel + pixelx(pic, 3.5),
                        pic.top / twipsperpixel + pixely(pic, 4.5));
    }
};

// Starts a game the way the program does, the record begun first; then
// the same change of the state for a record and its replay, if any.
void begin(std::uint64_t seed, Integer firstlevel, void (*then)() = nullptr) {
    releaseallkeys();
    startrecord(seed, firstlevel);
    startup(seed, firstlevel);
    if (then) then();
}

// Both players out of hearts and lives with continues left: the continue
// question comes on the first frame.
void outofplay() {
    for (int n = 1; n <= 2; ++n) {
        guyrec& g = guy[n];
        g.life = 0;
        g.lives = 0;
        g.dead = -1;
        g.dietime = 0;
        g.dieframe = 90;
    }
}

// Records a two-player game of frames frames into path; the record is
// ended as Esc would end it unless salvaged says the program broke off.
Played record(const std::string& path, long frames, unsigned seed, bool salvaged = false,
              void (*then)() = nullptr) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    resetstate();
    setdefaultsettings();
    players = 2;
    simulateclock(100000);
    clearanswers();
    for (int i = 0; i < 20; ++i) queueanswer(true);
    std::string error;
    EXPECT_TRUE(openrecord(path, error)) << error;
    begin(seed, 0, then);
    Player p(seed);
    Played out;
    Integer wasdead[3] = {0, 0, 0};
    for (long f = 0; f < frames; ++f) {
        p.input(f);
        bool waspaused = paused != 0;
        frame();
        if (waspaused && paused != 0) {
            advanceclock(1);
            ++out.paused;
        }
        for (int n = 1; n <= 2; ++n) {
            if (guy[n].dead != 0 && wasdead[n] == 0) ++out.deaths;
            wasdead[n] = guy[n].dead;
        }
    }
    out.frames = frames;
    if (salvaged) framepasses(); // a frame broken off half-way is not kept
    recordending(!salvaged);
    out.hash = gamehash();
    closerecord();
    clearanswers();
    return out;
}

std::string bytesof(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replays a read record headless on the simulated clock, to its end (or as
// far as frames, to catch a replay that never ends).
ReplayResult replay(RecordFile file, void (*then)() = nullptr, long frames = 100000) {
    resetstate();
    setdefaultsettings();
    simulateclock(0);
    std::string error;
    EXPECT_TRUE(beginreplay(std::move(file), error)) << error;
    begin(replayseed(), replaylevel(), then);
    for (long f = 0; f < frames && !replayover(); ++f) frame();
    EXPECT_TRUE(replayover());
    ReplayResult r = replayresult();
    closerecord();
    return r;
}

RecordFile load(const std::string& path) {
    RecordFile f;
    std::string error;
    EXPECT_TRUE(readrecord(bytesof(path), f, error)) << error;
    return f;
}

} // namespace

TEST(Replay, RecordedGamePlaysBackToTheSameState) {
    std::string path = scratch("game");
    Played played = record(path, 30000, 7);
    // The play went through what a replay must reproduce.
    EXPECT_GT(played.deaths, 0);
    EXPECT_GT(played.paused, 0);

    RecordFile f = load(path);
    long events = 0;
    for (const Entry& e : entriesof(f, false)) events += e.kind == EntryKind::Event;
    EXPECT_GT(events, 0);
    ReplayResult r = replay(f);
    EXPECT_EQ(r.firstdiff, -1);
    EXPECT_FALSE(r.cut);
    EXPECT_EQ(replaystatus(r), 0);
    EXPECT_EQ(r.frames, 30000);
    // The replay stopped where the record ended, in the recorded state.
    EXPECT_EQ(gamehash(), played.hash);
    unlink(path.c_str());
}

TEST(Replay, ChangedRecordIsCaughtAtTheFrameItParts) {
    std::string path = scratch("changed");
    record(path, 12000, 3);
    RecordFile f = load(path);

    // Another seed: the dinosaurs go their own ways sooner or later.
    RecordFile seeded = f;
    for (auto& [name, value] : seeded.fields)
        if (name == "seed") value = "4";
    ReplayResult r = replay(seeded);
    EXPECT_GE(r.firstdiff, 0);

    // A key held at frame k that was not: the state differs from frame k on,
    // and the next hash of the state at the latest tells.
    // The first step is the start-up's, then come the frames.
    long frame = -1, changedat = -1;
    std::vector<Entry> entries = entriesof(f, false);
    for (Entry& e : entries) {
        if (e.kind == EntryKind::Steps) frame += e.arg;
        if (e.kind == EntryKind::Key && e.arg % 2 == 1 && frame > 4500) {
            e.arg -= 1;
            changedat = frame;
            break;
        }
    }
    ASSERT_GE(changedat, 0);
    r = replay(makerecord(f.fields, entriesof(f, true), entries));
    EXPECT_GE(r.firstdiff, changedat);
    EXPECT_LT(r.firstdiff, (changedat / checkevery + 1) * checkevery);
    unlink(path.c_str());
}

TEST(Replay, ContinueAnswersPlayBackAsGiven) {
    std::string path = scratch("continue");
    clearanswers();
    record(path, 3000, 9, false, outofplay);
    EXPECT_NE(lastquestion(), "");
    RecordFile f = load(path);
    long answers = 0;
    std::vector<Entry> entries = entriesof(f, false);
    for (const Entry& e : entries) answers += e.kind == EntryKind::Answer;
    ASSERT_GT(answers, 0);
    ReplayResult r = replay(f, outofplay);
    EXPECT_EQ(r.firstdiff, -1);
    // Answered the other way, the game goes otherwise from that frame on.
    for (Entry& e : entries)
        if (e.kind == EntryKind::Answer) {
            e.arg = 1 - e.arg;
            break;
        }
    r = replay(makerecord(f.fields, entriesof(f, true), entries), outofplay);
    EXPECT_GE(r.firstdiff, 0);
    EXPECT_LT(r.firstdiff, checkevery);
    unlink(path.c_str());
}

TEST(Replay, RecordBrokenOffKeepsEveryWholeFrame) {
    std::string path = scratch("broken");
    Played played = record(path, 2500, 5, true);
    RecordFile f = load(path);
    EXPECT_EQ(entriesof(f, false).back().kind, EntryKind::Steps);
    EXPECT_FALSE(f.ended);
    // It plays to its last whole frame and says it was cut short there.
    ReplayResult r = replay(f);
    EXPECT_EQ(r.firstdiff, -1);
    EXPECT_TRUE(r.cut);
    EXPECT_EQ(r.frames, played.frames);
    EXPECT_EQ(replaystatus(r), 4);
    EXPECT_EQ(replayline(r),
              "replay: the record was cut short at frame 2500, the state matches up to it");
    unlink(path.c_str());
}

// A game running across the tick count's wrap (2^31 ms, where Long turns
// negative, and 2^32, where it comes back to 0) paces as anywhere else: every
// batch takes its designed time, the time bonus counts the seconds since the
// level began, and its record replays to the same state from another clock.
TEST(Replay, FrameLoopRunsAcrossTheTickWrap) {
    for (Long start : {Long(2147483647 - 2999), Long(-3000)}) {
        SCOPED_TRACE(start);
        std::string path = scratch("wrap");
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        resetstate();
        setdefaultsettings();
        players = 1;
        simulateclock(start);
        std::string error;
        ASSERT_TRUE(openrecord(path, error)) << error;
        begin(5, 0);
        // 6 s of play at gamespeed 15: batches of 15 frames, each 6 ms on
        // the whole-millisecond clock (80 / 15 = 5.33 rounded up).
        const long batches = 1000, frames = batches * 15;
        Long atstart = gettickcount();
        for (long f = 0; f < frames; ++f) frame();
        EXPECT_EQ(tickdiff(gettickcount(), atstart), batches * 6.0);
        // The label counts whole seconds since the level began.
        EXPECT_EQ(timebonuslbl.caption, "194");
        std::uint64_t hash = gamehash();
        recordending(true);
        closerecord();
        ReplayResult r = replay(load(path));
        EXPECT_EQ(r.firstdiff, -1);
        EXPECT_FALSE(r.cut);
        EXPECT_EQ(r.frames, frames);
        EXPECT_EQ(gamehash(), hash);
        unlink(path.c_str());
    }
}

// An Esc in a record's middle ends the replayed game where the record goes
// on: a parting at that frame, said as such.
TEST(Replay, GameEndedBeforeTheRecordsEndParts) {
    std::string path = scratch("escape");
    record(path, 3000, 11);
    RecordFile f = load(path);
    std::vector<Entry> entries = entriesof(f, false);
    long frame = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind == EntryKind::Steps && frame >= 1500) {
            Entry esc;
            esc.kind = EntryKind::Event;
            esc.arg = int(EventKind::Press);
            esc.a = escapechar;
            entries.insert(entries.begin() + long(i), esc);
            break;
        }
        if (entries[i].kind == EntryKind::Steps) frame += entries[i].arg;
    }
    ReplayResult r = replay(makerecord(f.fields, entriesof(f, true), entries));
    EXPECT_TRUE(r.gameended);
    EXPECT_EQ(r.firstdiff, frame);
    EXPECT_EQ(replaystatus(r), 3);
    EXPECT_EQ(replayline(r), "replay: state differs from frame " + std::to_string(frame) +
                                 ": the game ended there, and the record goes on");
    unlink(path.c_str());
}

// A game ended with the continue question up (Esc, the close box, a
// signal) leaves a record whose replay ends at the question, matching.
TEST(Replay, GameEndedAtTheQuestionPlaysToItsEnd) {
    std::string path = scratch("question");
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    EXPECT_EXIT(
        {
            answerwith([](const std::string&) -> bool { endprogram(0); });
            record(path, 3000, 9, false, outofplay);
        },
        ::testing::ExitedWithCode(0), "");
    RecordFile f = load(path);
    EXPECT_TRUE(f.ended);
    ReplayResult r = replay(f, outofplay);
    EXPECT_EQ(r.firstdiff, -1);
    EXPECT_FALSE(r.cut);
    EXPECT_EQ(replaystatus(r), 0);
    unlink(path.c_str());
}

// Writes that fail while the game runs are said once, with the reason; the
// game goes on, and a device is never removed. (A disk that fills part-way
// through a game is tried on the real program, under a file size limit, by
// test_replay.sh.)
TEST(Replay, RecordThatCannotBeWrittenIsSaidOnce) {
    struct stat st;
    ::testing::internal::CaptureStderr();
    record("/dev/full", 2000, 13);
    std::string said = ::testing::internal::GetCapturedStderr();
    // Said once (the sound library may say its own things beside it).
    const std::string line =
        "zoff: cannot write the record /dev/full: No space left on device; nothing is recorded\n";
    std::size_t at = said.find(line);
    EXPECT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find("cannot write", at + line.size()), std::string::npos) << said;
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(Replay, RecordIsOnDiskWithinASecond) {
    std::string path = scratch("flushed");
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    resetstate();
    setdefaultsettings();
    players = 1;
    simulateclock(0);
    std::string error;
    ASSERT_TRUE(openrecord(path, error)) << error;
    begin(1, 0);
    // Frames are played until the file, read as it lies, holds more than its
    // first frame: a second on a quiet machine. The time it took is a figure;
    // only a record never written again (half a minute) fails.
    auto start = std::chrono::steady_clock::now();
    auto since = [&] { return std::chrono::steady_clock::now() - start; };
    long frames = 0, kept = 0;
    while (kept <= 1 && since() < std::chrono::seconds(30)) {
        for (int i = 0; i < 100; ++i, ++frames) frame();
        RecordFile f;
        ASSERT_TRUE(readrecord(bytesof(path), f, error)) << error;
        kept = -1; // the start-up's step
        for (const Entry& e : entriesof(f, false))
            if (e.kind == EntryKind::Steps) kept += e.arg;
    }
    double ms = std::chrono::duration<double, std::milli>(since()).count();
    std::printf("the record held %ld of %ld frames after %.0f ms\n", kept, frames, ms);
    EXPECT_GT(kept, 1);
    EXPECT_LE(kept, frames);
    closerecord();
    unlink(path.c_str());
}

TEST(Replay, MenuLeftWithoutAGameLeavesNoFile) {
    std::string path = scratch("menu");
    std::string error;
    ASSERT_TRUE(openrecord(path, error)) << error;
    recordending(true);
    struct stat st;
    EXPECT_NE(stat(path.c_str(), &st), 0);
    closerecord();
    EXPECT_FALSE(openrecord("/nonexistent-folder/x.zrp", error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    closerecord();
}

TEST(ReplayFile, EntriesReadBackAsWritten) {
    std::vector<Entry> main, ticks;
    auto add = [](std::vector<Entry>& to, EntryKind k, std::int64_t arg) -> Entry& {
        Entry e;
        e.kind = k;
        e.arg = arg;
        to.push_back(e);
        return to.back();
    };
    add(ticks, EntryKind::Tick, 123456789);
    add(ticks, EntryKind::Same, 30);
    add(ticks, EntryKind::Tick, -7);
    add(ticks, EntryKind::Same, 100000);
    add(main, EntryKind::Steps, 1);
    add(main, EntryKind::Key, 38 * 2 + 1);
    Entry& m = add(main, EntryKind::Event, int(EventKind::Click));
    m.a = 2, m.x = 3.25, m.y = -0.1;
    add(main, EntryKind::Event, int(EventKind::Down)).a = 72;
    add(main, EntryKind::Event, int(EventKind::Press)).a = 27;
    add(main, EntryKind::Answer, 1);
    add(main, EntryKind::Steps, 1234567);
    add(main, EntryKind::Check, 0).hash = 0xFEDCBA9876543210ull;
    add(main, EntryKind::End, 0);

    std::string t, e;
    for (const Entry& x : ticks) encodeentry(x, t);
    for (const Entry& x : main) encodeentry(x, e);
    std::string bytes =
        recordheader({{"seed", "12"}, {"players", "2"}}) + recordblock(t, "") + recordblock("", e);
    RecordFile f;
    std::string error;
    ASSERT_TRUE(readrecord(bytes, f, error)) << error;
    ASSERT_EQ(f.fields.size(), 2u);
    EXPECT_EQ(f.fields[1].first, "players");
    EXPECT_EQ(f.fields[1].second, "2");
    const std::vector<Entry> readticks = entriesof(f, true), readmain = entriesof(f, false);
    ASSERT_EQ(readticks.size(), ticks.size());
    ASSERT_EQ(readmain.size(), main.size());
    EXPECT_TRUE(f.ended);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(readticks[i].kind, ticks[i].kind);
        EXPECT_EQ(readticks[i].arg, ticks[i].arg);
    }
    for (std::size_t i = 0; i < main.size(); ++i) {
        const Entry &a = readmain[i], &b = main[i];
        EXPECT_EQ(a.kind, b.kind) << i;
        EXPECT_EQ(a.arg, b.arg) << i;
        EXPECT_EQ(a.a, b.a) << i;
        EXPECT_EQ(a.x, b.x) << i;
        EXPECT_EQ(a.y, b.y) << i;
        EXPECT_EQ(a.hash, b.hash) << i;
    }
}

TEST(ReplayFile, BrokenFilesAreToldApart) {
    std::string steps, ticks, end;
    encodeentry(Entry{EntryKind::Tick, 5}, ticks);
    encodeentry(Entry{EntryKind::Steps, 3}, steps);
    encodeentry(Entry{EntryKind::End, 0}, end);
    const std::string header = recordheader({{"seed", "1"}});
    const std::string good = header + recordblock(ticks, steps) + recordblock("", end);
    std::string error;
    RecordFile f;
    ASSERT_TRUE(readrecord(good, f, error)) << error;

    std::string flipped = good;
    flipped[header.size() + 3] ^= 0x10;
    std::string badheader = good;
    badheader[good.find("seed 1") + 5] = '2';
    std::string stepsintickstream, tickinmain;
    encodeentry(Entry{EntryKind::Steps, 1}, stepsintickstream);
    encodeentry(Entry{EntryKind::Tick, 1}, tickinmain);
    std::string unknownkind(1, char(0x07 | 0x08)); // Same is a tick entry only
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "not a Zoff replay"},
        {"a picture", "\x89PNG\r\n\x1a\n", "not a Zoff replay"},
        {"another first line", "zoff replay 2\nversion 2\n", "not a Zoff replay"},
        {"cut in its header", good.substr(0, 20), "truncated: it ends inside its header"},
        {"a later version", "zoff replay\nversion 3\ncrc 00000000\n",
         "a replay of format version 3"},
        {"the first version", "zoff replay\nversion 1\ncrc 00000000\n",
         "a replay of format version 1, and this program reads only version 2"},
        {"header changed", badheader, "corrupt: its header fails its checksum"},
        {"no version", recordheader({}).replace(12, 9, "versio 2\n"),
         "corrupt: its header fails its checksum"},
        {"cut in a block", good.substr(0, good.size() - 3), "truncated: it ends inside the block"},
        {"cut in a block's length", header + "\x85", "truncated: it ends inside the block"},
        {"a byte changed", flipped, "corrupt: the block at byte"},
        {"steps among the ticks", header + recordblock(stepsintickstream, ""),
         "holds no valid entries"},
        {"a tick among the rest", header + recordblock("", tickinmain), "holds no valid entries"},
        {"a tick run among the rest", header + recordblock("", unknownkind),
         "holds no valid entries"},
        {"bytes after its end", good + recordblock("", steps), "corrupt: bytes follow its end"},
        {"entries after its end", header + recordblock("", end + steps),
         "corrupt: entries follow its end"},
        {"no frame", header + recordblock(ticks, ""), "holds no recorded frame"},
        {"header alone", header, "holds no recorded frame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        error.clear();
        EXPECT_FALSE(readrecord(c.bytes, f, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(ReplayFile, HeaderValuesOutOfRangeAreRefused) {
    resetstate();
    setdefaultsettings();
    players = 2;
    std::vector<std::pair<std::string, std::string>> good = recordfields(99, 0);
    RecordFile f;
    f.fields = good;
    std::uint64_t seed = 0;
    Integer firstlevel = -1;
    std::string error;
    resetstate();
    ASSERT_TRUE(applyrecordfields(f, seed, firstlevel, error)) << error;
    EXPECT_EQ(seed, 99u);
    EXPECT_EQ(firstlevel, 0);
    EXPECT_EQ(players, 2);
    EXPECT_EQ(gamespeed, 15);
    EXPECT_EQ(bombnumberlimit, 8);
    const struct {
        const char* name;
        const char* value;
    } cases[] = {{"seed", "-1"},    {"seed", ""},           {"players", "3"},
                 {"players", "1x"}, {"gamespeed", "0"},     {"gamespeed", "nan"},
                 {"level", "-1"},   {"firedelay", "40000"}, {"bombnumberlimit", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        f.fields = good;
        for (auto& [name, value] : f.fields)
            if (name == c.name) value = c.value;
        EXPECT_FALSE(applyrecordfields(f, seed, firstlevel, error));
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
    }
}
