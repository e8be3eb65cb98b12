#include "platform/media.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>

#include "platform/audio.h"
#include "platform/host.h"

namespace {
// The tune last opened stays loaded after "close", so the game's close, open,
// play at the end of each round costs no reloading in the middle of play.
Mix_Music* tune = nullptr;
std::string tunepath;
// How long its notes run, -1 when not known; the mixer's end hook reads it.
std::atomic<double> tuneseconds{-1};
// The synthesizer gave up on it: it is not opened again.
std::atomic<bool> tunefailed{false};
MediaControl* holder = nullptr; // the control that has the music stream open
// The control to tell when its tune ends by itself; the mixer's finished hook
// and the end timer read it on other threads, so it is cleared before every
// deliberate halt.
std::atomic<MediaControl*> notifyto{nullptr};
bool hooked = false;
// The end timer: the synthesizer lets the last notes ring for seconds before it
// reports the end, so the end is timed from the file's own length instead.
SDL_TimerID endtimer = 0;
std::atomic<Uint64> playstart{0}; // when playback last started or resumed
std::atomic<double> playedms{0};  // played before the last stop

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// What a standard MIDI file holds, read strictly, as the synthesizer reads it:
// the header, then every track chunk whole, each event of it complete.
struct MidiReading {
    double seconds = -1; // how long its notes run, up to the last event of its longest track
    std::string trouble; // what is wrong with the file, empty when nothing is
};

MidiReading readmidi(const std::string& path) {
    MidiReading r;
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> b{std::istreambuf_iterator<char>(f),
                                 std::istreambuf_iterator<char>()};
    auto be = [&](size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | b[at + i];
        return v;
    };
    if (b.empty()) return r.trouble = "the file is empty", r;
    if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd" || be(4, 4) < 6)
        return r.trouble = "not a MIDI file", r;
    std::uint32_t format = be(8, 2), tracks = be(10, 2), division = be(12, 2);
    if (format > 2 || tracks == 0) return r.trouble = "not a MIDI file", r;
    if (division == 0 || (division & 0x8000)) return r.trouble = "timed in frames, not beats", r;
    std::map<std::uint64_t, std::uint32_t> tempo = {{0, 500000}};
    std::uint64_t last = 0;
    size_t at = 8 + be(4, 4);
    std::uint32_t found = 0;
    // A number of up to four 7-bit bytes; false when it runs past end.
    auto number = [&](size_t& p, size_t end, std::uint64_t& v) {
        v = 0;
        for (int i = 0; i < 4 && p < end; ++i) {
            unsigned char c = b[p++];
            v = v << 7 | (c & 0x7F);
            if (!(c & 0x80)) return true;
        }
        return false;
    };
    while (found < tracks) {
        if (at + 8 > b.size()) return r.trouble = "cut short", r;
        size_t end = at + 8 + be(at + 4, 4);
        if (end > b.size()) return r.trouble = "cut short", r;
        bool track = std::string(b.begin() + at, b.begin() + at + 4) == "MTrk";
        at += 8;
        if (!track) { // chunks of other kinds are skipped
            at = end;
            continue;
        }
        std::uint64_t tick = 0;
        int status = 0;
        while (at < end) {
            std::uint64_t d = 0, len = 0;
            if (!number(at, end, d) || at >= end) return r.trouble = "a broken track", r;
            tick += d;
            if (b[at] & 0x80) status = b[at++];
            if (status == 0xFF) {
                if (at >= end) return r.trouble = "a broken track", r;
                int meta = b[at++];
                if (!number(at, end, len) || at + len > end) return r.trouble = "a broken track", r;
                if (meta == 0x51 && len == 3) tempo[tick] = be(at, 3);
                at += len;
                status = 0;
            } else if (status == 0xF0 || status == 0xF7) {
                if (!number(at, end, len) || at + len > end) return r.trouble = "a broken track", r;
                at += len;
                status = 0;
            } else if (status >= 0x80 && status < 0xF0) {
                int type = status & 0xF0;
                size_t n = (type == 0xC0 || type == 0xD0) ? 1 : 2;
                if (at + n > end) return r.trouble = "a broken track", r;
                for (size_t i = 0; i < n; ++i)
                    if (b[at + i] & 0x80) return r.trouble = "a broken track", r;
                at += n;
            } else { // no status to run on, or a byte no file may hold
                return r.trouble = "a broken track", r;
            }
        }
        last = std::max(last, tick);
        ++found;
    }
    double seconds = 0;
    std::uint64_t prev = 0;
    std::uint32_t us = 500000;
    for (auto [t, v] : tempo) {
        if (t > last) break;
        seconds += double(t - prev) / division * us / 1e6;
        prev = t, us = v;
    }
    r.seconds = seconds + double(last - prev) / division * us / 1e6;
    return r;
}

// Whether a tune is to be read as a standard MIDI file: a sequencer's, or a
// file named so.
bool miditune(const MediaControl& m) {
    std::string name = lower(m.FileName);
    return lower(m.DeviceType) == "sequencer" ||
           (name.size() > 4 && (name.ends_with(".mid") || name.ends_with(".midi")));
}

// A tune that cannot play is told once, in one line; the program goes on
// silent. Also called on the audio thread, when the synthesizer gives up.
void reportbadtune(const std::string& path, const std::string& trouble) {
    static std::mutex lock;
    static std::set<std::string> told;
    std::lock_guard hold(lock);
    if (!told.insert(path).second) return;
    std::fprintf(stderr, "zoff: cannot play the tune %s: %s; going on without it\n", path.c_str(),
                 trouble.c_str());
}

// Pushes the end of playback to the control that wants to hear it: on the
// timer thread when the tune's notes have run out, or on the audio thread.
void tuneended() {
    MediaControl* m = notifyto.exchange(nullptr);
    if (!m) return;
    SDL_Event e{};
    e.type = static_cast<Uint32>(musicdoneevent());
    e.user.data1 = m;
    SDL_PushEvent(&e);
}

Uint32 endtimerfired(Uint32, void*) {
    tuneended();
    return 0;
}

// The mixer's word that the music stopped, on the audio thread (or inside
// Mix_HaltMusic, after a deliberate halt has cleared notifyto). A tune that
// stops before its notes have run out did not play to its end: the
// synthesizer could not play it. That is no end to start it again after; the
// tune is marked and told, and stays silent.
void mixerended() {
    MediaControl* m = notifyto.load();
    if (!m) return;
    double played = playedms + double(SDL_GetTicks64() - playstart.load());
    double seconds = tuneseconds.load();
    bool early = seconds >= 0 ? played < seconds * 1000 - 250 : played < 1000;
    if (!early) {
        tuneended();
        return;
    }
    if (notifyto.exchange(nullptr) != m) return; // the end timer was first after all
    tunefailed = true;
    reportbadtune(m->FileName, "the synthesizer cannot play it");
}

void starttimer() {
    playstart = SDL_GetTicks64();
    if (tuneseconds < 0) return;
    double left = tuneseconds * 1000 - playedms;
    endtimer = SDL_AddTimer(static_cast<Uint32>(std::max(1.0, left)), endtimerfired, nullptr);
}

void stoptimer() {
    if (endtimer) SDL_RemoveTimer(endtimer);
    endtimer = 0;
}

void halttune() {
    notifyto.store(nullptr);
    stoptimer();
    Mix_HaltMusic();
    // The mixer keeps its paused state through a halt, and a later play would
    // find the music "paused": nothing of this tune is left for the next.
    Mix_ResumeMusic();
}

void opentune(MediaControl& m) {
    if (m.isopen) return;
    if (holder) return; // the one music stream is taken
    std::string type = lower(m.DeviceType);
    if (!type.empty() && type != "sequencer") return;
    if (!audioready()) return;
    if (!hooked) {
        musicdoneevent();
        Mix_HookMusicFinished(mixerended);
        hooked = true;
    }
    if (!tune || tunepath != m.FileName) {
        if (tune) Mix_FreeMusic(tune);
        tune = nullptr;
        tunepath.clear();
        tunefailed = false;
        // A missing tune is silent; one that is there but broken is told.
        std::error_code ec;
        if (!std::filesystem::exists(m.FileName, ec)) return;
        double seconds = -1;
        if (miditune(m)) {
            MidiReading r = readmidi(m.FileName);
            if (!r.trouble.empty()) return reportbadtune(m.FileName, r.trouble);
            seconds = r.seconds;
        }
        tune = Mix_LoadMUS(hosttune(m.FileName).c_str());
        if (!tune) return reportbadtune(m.FileName, Mix_GetError());
        tunepath = m.FileName;
        tuneseconds = seconds;
    }
    if (tunefailed) return;
    holder = &m;
    m.isopen = true;
}

void closetune(MediaControl& m) {
    if (!m.isopen) return;
    halttune();
    holder = nullptr;
    m.isopen = false;
    m.playing = false;
    m.paused = false;
}

// Play goes on from where this control's "stop" left its tune, or starts it
// from its beginning; the mixer's own paused state is never asked, since it
// may be another control's.
void playtune(MediaControl& m) {
    if (!m.isopen || m.playing) return;
    notifyto.store(nullptr);
    if (m.paused) {
        m.paused = false;
        m.playing = true;
        notifyto.store(m.Notify ? &m : nullptr);
        Mix_ResumeMusic();
        starttimer();
        return;
    }
    playedms = 0;
    playstart = SDL_GetTicks64();
    notifyto.store(m.Notify ? &m : nullptr);
    m.playing = Mix_PlayMusic(tune, 1) == 0;
    if (m.playing)
        starttimer();
    else
        notifyto.store(nullptr);
}

void stoptune(MediaControl& m) {
    if (!m.isopen || !m.playing) return;
    notifyto.store(nullptr);
    stoptimer();
    playedms = playedms + double(SDL_GetTicks64() - playstart);
    Mix_PauseMusic();
    m.playing = false;
    m.paused = true;
}
} // namespace

int musicdoneevent() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return static_cast<int>(type);
}

namespace {
void (*mediawatch)(const std::string&) = nullptr;
} // namespace

void watchmedia(void (*fn)(const std::string& command)) {
    mediawatch = fn;
}

void mcicommand(MediaControl& m, const std::string& command) {
    if (mediawatch) mediawatch(m.FileName + " " + command);
    // A tune that ended by itself leaves its control open and idle.
    if (m.playing && holder == &m && !Mix_PlayingMusic()) m.playing = false;
    std::string c = lower(command);
    if (c == "open")
        opentune(m);
    else if (c == "play")
        playtune(m);
    else if (c == "stop")
        stoptune(m);
    else if (c == "close")
        closetune(m);
}

void releasemusic() {
    if (holder) closetune(*holder);
    if (tune) Mix_FreeMusic(tune);
    tune = nullptr;
    tunepath.clear();
    if (hooked) Mix_HookMusicFinished(nullptr);
    hooked = false;
}
