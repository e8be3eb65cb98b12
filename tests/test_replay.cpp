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
#include "game/replay.h"
#include "platform/hooks.h"
#include "platform/journal.h"
#include "platform/keyboard.h"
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
// for a while and drops bombs now and then; Pause twice, the bomb grid, a
// click on the playfield. The continue question is answered Yes.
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
        if (f == 1500 || f == 1600) injectkey(vkpause, 0);
        if (f == 2000) injectkey(vkh, 'h');
        if (f == 2500)
            injectclick(Form1, pic.left / twipsperpixel + pixelx(pic, 3.5),
                        pic.top / twipsperpixel + pixely(pic, 4.5));
    }
};

// Starts a game the way the program does, the journal begun first; then
// the same change of the state for a record and its replay, if any.
void begin(std::uint64_t seed, Integer firstlevel, void (*then)() = nullptr) {
    releaseallkeys();
    startjournal(seed, firstlevel);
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
    if (salvaged) {
        framepasses(); // a frame broken off half-way is not kept
        journalsalvage();
    } else {
        journalending();
    }
    out.hash = gamehash();
    stopjournal();
    clearanswers();
    return out;
}

[[noreturn]] void throwresult(const ReplayResult& r) {
    throw r;
}

// Replays a read record headless on the simulated clock, to its end.
ReplayResult replay(JournalFile file, void (*then)() = nullptr) {
    resetstate();
    setdefaultsettings();
    simulateclock(0);
    std::uint64_t seed = 0;
    Integer firstlevel = 0;
    std::string error;
    EXPECT_TRUE(applyrecordfields(file, seed, firstlevel, error)) << error;
    beginreplay(std::move(file));
    onreplayend(throwresult);
    ReplayResult r;
    try {
        begin(seed, firstlevel, then);
        for (;;) frame();
    } catch (const ReplayResult& result) {
        r = result;
    }
    stopjournal();
    return r;
}

JournalFile load(const std::string& path) {
    JournalFile f;
    std::string error;
    EXPECT_TRUE(loadjournal(path, f, error)) << error;
    return f;
}

std::string bytesof(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(Replay, RecordedGamePlaysBackToTheSameState) {
    std::string path = scratch("game");
    Played played = record(path, 30000, 7);
    // The play went through what a replay must reproduce.
    EXPECT_GT(played.deaths, 0);
    EXPECT_GT(played.paused, 0);

    JournalFile f = load(path);
    long events = 0;
    for (const Entry& e : f.entries) events += e.kind == EntryKind::Event;
    EXPECT_GT(events, 0);
    ReplayResult r = replay(f);
    EXPECT_EQ(r.firstdiff, -1);
    EXPECT_EQ(r.steps, 30000);
    // The replay stopped where the record ended, in the recorded state.
    EXPECT_EQ(gamehash(), played.hash);
    unlink(path.c_str());
}

TEST(Replay, ChangedRecordIsCaughtAtTheFrameItParts) {
    std::string path = scratch("changed");
    record(path, 12000, 3);
    JournalFile f = load(path);

    // Another seed: the dinosaurs go their own ways sooner or later.
    JournalFile seeded = f;
    for (auto& [name, value] : seeded.fields)
        if (name == "seed") value = "4";
    ReplayResult r = replay(seeded);
    EXPECT_GE(r.firstdiff, 0);

    // A key held at frame k that was not: the state differs from frame k on,
    // and the next hash of the state at the latest tells.
    long frame = 0, changedat = -1;
    JournalFile keyed = f;
    for (Entry& e : keyed.entries) {
        if (e.kind == EntryKind::Steps) frame += e.arg;
        if (e.kind == EntryKind::Key && e.arg % 2 == 1 && frame > 4500) {
            e.arg -= 1;
            changedat = frame;
            break;
        }
    }
    ASSERT_GE(changedat, 0);
    r = replay(keyed);
    EXPECT_GE(r.firstdiff, changedat);
    EXPECT_LT(r.firstdiff, (changedat / journalcheckevery + 1) * journalcheckevery);
    unlink(path.c_str());
}

TEST(Replay, ContinueAnswersPlayBackAsGiven) {
    std::string path = scratch("continue");
    clearanswers();
    record(path, 3000, 9, false, outofplay);
    const std::string asked = lastquestion();
    JournalFile f = load(path);
    long answers = 0;
    for (const Entry& e : f.entries) answers += e.kind == EntryKind::Answer;
    ASSERT_GT(answers, 0);
    ReplayResult r = replay(f, outofplay);
    EXPECT_EQ(r.firstdiff, -1);
    EXPECT_EQ(lastquestion(), asked);
    // Answered the other way, the game goes otherwise from that frame on.
    for (Entry& e : f.entries)
        if (e.kind == EntryKind::Answer) {
            e.arg = 1 - e.arg;
            break;
        }
    r = replay(f, outofplay);
    EXPECT_GE(r.firstdiff, 0);
    EXPECT_LT(r.firstdiff, journalcheckevery);
    unlink(path.c_str());
}

TEST(Replay, RecordBrokenOffKeepsEveryWholeFrame) {
    std::string path = scratch("broken");
    Played played = record(path, 2500, 5, true);
    JournalFile f = load(path);
    EXPECT_EQ(f.entries.back().kind, EntryKind::Steps);
    ReplayResult r = replay(f);
    EXPECT_EQ(r.firstdiff, -1);
    EXPECT_EQ(r.steps, played.frames);
    unlink(path.c_str());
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
    auto start = std::chrono::steady_clock::now();
    long frames = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1100)) {
        frame();
        ++frames;
    }
    // Read as it lies now, the record holds the frames up to its last flush.
    JournalFile f;
    ASSERT_TRUE(readjournal(bytesof(path), f, error)) << error;
    long kept = 0;
    for (const Entry& e : f.entries)
        if (e.kind == EntryKind::Steps) kept += e.arg;
    EXPECT_GT(kept, 1);
    EXPECT_LE(kept, frames);
    stopjournal();
    unlink(path.c_str());
}

TEST(Replay, MenuLeftWithoutAGameLeavesNoFile) {
    std::string path = scratch("menu");
    std::string error;
    ASSERT_TRUE(openrecord(path, error)) << error;
    journalending();
    struct stat st;
    EXPECT_NE(stat(path.c_str(), &st), 0);
    stopjournal();
    EXPECT_FALSE(openrecord("/nonexistent-folder/x.zrp", error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    stopjournal();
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
    Entry& m = add(main, EntryKind::Event, int(EventKind::Mouse));
    m.a = 7, m.b = 2, m.x = 3.25, m.y = -0.1;
    Entry& c = add(main, EntryKind::Event, int(EventKind::Click));
    c.a = 300, c.b = -1;
    add(main, EntryKind::Event, int(EventKind::Press)).a = 27;
    add(main, EntryKind::Answer, 1);
    add(main, EntryKind::Steps, 1234567);
    add(main, EntryKind::Check, 0).hash = 0xFEDCBA9876543210ull;
    add(main, EntryKind::End, 0);

    std::string t, e;
    for (const Entry& x : ticks) encodeentry(x, t);
    for (const Entry& x : main) encodeentry(x, e);
    std::string bytes = journalheader({{"seed", "12"}, {"players", "2"}}) + journalblock(t, "") +
                        journalblock("", e);
    JournalFile f;
    std::string error;
    ASSERT_TRUE(readjournal(bytes, f, error)) << error;
    ASSERT_EQ(f.fields.size(), 2u);
    EXPECT_EQ(f.fields[1].first, "players");
    EXPECT_EQ(f.fields[1].second, "2");
    ASSERT_EQ(f.ticks.size(), ticks.size());
    ASSERT_EQ(f.entries.size(), main.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(f.ticks[i].kind, ticks[i].kind);
        EXPECT_EQ(f.ticks[i].arg, ticks[i].arg);
    }
    for (std::size_t i = 0; i < main.size(); ++i) {
        const Entry &a = f.entries[i], &b = main[i];
        EXPECT_EQ(a.kind, b.kind) << i;
        EXPECT_EQ(a.arg, b.arg) << i;
        EXPECT_EQ(a.a, b.a) << i;
        EXPECT_EQ(a.b, b.b) << i;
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
    const std::string header = journalheader({{"seed", "1"}});
    const std::string good = header + journalblock(ticks, steps) + journalblock("", end);
    std::string error;
    JournalFile f;
    ASSERT_TRUE(readjournal(good, f, error)) << error;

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
        {"another first line", "zoff replay 2\nversion 1\n", "not a Zoff replay"},
        {"cut in its header", good.substr(0, 20), "truncated: it ends inside its header"},
        {"a later version", "zoff replay\nversion 2\ncrc 00000000\n",
         "a replay of format version 2"},
        {"header changed", badheader, "corrupt: its header fails its checksum"},
        {"no version", journalheader({}).replace(12, 9, "versio 1\n"),
         "corrupt: its header fails its checksum"},
        {"cut in a block", good.substr(0, good.size() - 3), "truncated: it ends inside the block"},
        {"cut in a block's length", header + "\x85", "truncated: it ends inside the block"},
        {"a byte changed", flipped, "corrupt: the block at byte"},
        {"steps among the ticks", header + journalblock(stepsintickstream, ""),
         "holds no valid entries"},
        {"a tick among the rest", header + journalblock("", tickinmain), "holds no valid entries"},
        {"a tick run among the rest", header + journalblock("", unknownkind),
         "holds no valid entries"},
        {"bytes after its end", good + journalblock("", steps), "corrupt: bytes follow its end"},
        {"entries after its end", header + journalblock("", end + steps),
         "corrupt: entries follow its end"},
        {"no frame", header + journalblock(ticks, ""), "holds no recorded frame"},
        {"header alone", header, "holds no recorded frame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        error.clear();
        EXPECT_FALSE(readjournal(c.bytes, f, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(ReplayFile, HeaderValuesOutOfRangeAreRefused) {
    resetstate();
    setdefaultsettings();
    players = 2;
    std::vector<std::pair<std::string, std::string>> good = recordfields(99, 0);
    JournalFile f;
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
