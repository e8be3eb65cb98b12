// zoffrun: runs the game window headless on a simulated clock from a script of
// inputs, and prints the whole game state as one JSON line at chosen frames.
//
//   zoffrun [--seed N] [--players 1|2] [--gamespeed N] [--firedelay N]
//           [--powerupchance N] [--shakefactor N] [--level N]
//           [--clock MS] [--record FILE] [script]
//   zoffrun --replay FILE [script]
//
// --replay runs a game kept by "zoff --record FILE" as fast as it can, and
// ends with the line "replay: N frames, state matches" (status 0), "replay:
// state differs from frame K" (status 3) or "replay: the record was cut short
// at frame K, ..." (status 4); its script may only dump, take pictures and end.
// --record keeps the scripted game in FILE as zoff would; --clock starts the
// simulated tick count at MS (0 by default; it wraps as the real one does).
//
// The script (a file, or standard input without one) has one command a line,
// each at a frame number: the command happens just before that frame runs
// (frame 0 is the first frame after start-up). '#' starts a comment.
//
//   120 hold Right        a movement or drop key goes down and stays down
//   300 release Right     ... and goes up (Left Right Up Down Ctrl A D W S Q)
//   400 key H             a key press: Pause, H or Esc
//   500 click 3.5 4.5     a click on the playfield, in playfield units (button 1)
//   600 answer yes        queues the answer to the next continue question
//   700 set guy(1).range 3
//                         sets a shared variable or record field (the game's
//                         names: level, guy(1).x, square(4,2).kind, enemy(1).dir,
//                         goleft(1), levelrow(3) ...); nothing is repainted
//   1000 dump             prints the state as JSON (guy(1) and guy(2) always)
//   1200 picture out.png  saves a picture of the whole window (BMP or PNG)
//   5000 end              stops (the end of the script stops after its last frame)
//
// Every batch of gamespeed frames takes its designed 80 / gamespeed ms on the
// clock; a paused frame takes 1 ms, so time goes on while the game is paused.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "audio/sound.h"
#include "game/form1.h"
#include "game/record.h"
#include "game/startup.h"
#include "headless/headless.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "playfield/pictures.h"
#include "playfield/playfield.h"
#include "state/state.h"
#include "state/statetable.h"
#include "support/fields.h"
#include "support/picturefile.h"

namespace {

struct command {
    long frame;
    std::string verb, arg, value;
    double x = 0, y = 0;
    int line = 0;
};

const std::map<std::string, int> heldkeys = {
    {"Left", vkleft}, {"Up", vkup}, {"Right", vkright}, {"Down", vkdown}, {"Ctrl", vkcontrol},
    {"A", vka},       {"D", vkd},   {"W", vkw},         {"S", vks},       {"Q", vkq}};
// Key-down code and typed character of each key press.
const std::map<std::string, std::pair<int, int>> presskeys = {
    {"Pause", {vkpause, 0}}, {"H", {vkh, 'h'}}, {"Esc", {vkescape, escapechar}}};

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "zoffrun: %s\n", why.c_str());
    std::exit(2);
}

std::vector<command> readscript(std::istream& in) {
    std::vector<command> script;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        command c;
        c.line = line;
        if (!(words >> c.frame)) {
            std::string rest;
            if (std::istringstream(text) >> rest)
                fail("line " + std::to_string(line) + ": no frame");
            continue;
        }
        if (!(words >> c.verb)) fail("line " + std::to_string(line) + ": no command");
        bool ok = true;
        if (c.verb == "hold" || c.verb == "release") {
            ok = bool(words >> c.arg) && heldkeys.count(c.arg);
        } else if (c.verb == "key") {
            ok = bool(words >> c.arg) && presskeys.count(c.arg);
        } else if (c.verb == "click") {
            ok = bool(words >> c.x >> c.y);
        } else if (c.verb == "answer") {
            ok = bool(words >> c.arg) && (c.arg == "yes" || c.arg == "no");
        } else if (c.verb == "picture") {
            ok = bool(words >> c.arg);
        } else if (c.verb == "set") {
            // The value is the rest of the line (a map row may hold blanks).
            std::string value;
            ok = bool(words >> c.arg) && bool(std::getline(words >> std::ws, value));
            while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
                value.pop_back();
            c.value = value;
        } else if (c.verb != "dump" && c.verb != "end") {
            ok = false;
        }
        if (!ok) fail("line " + std::to_string(line) + ": cannot read \"" + text + "\"");
        script.push_back(c);
    }
    return script;
}

// JSON writing: numbers in their shortest exact form.
std::string num(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
std::string num(long v) {
    return std::to_string(v);
}
std::string num(int v) {
    return std::to_string(v);
}
std::string num(short v) {
    return std::to_string(v);
}
std::string str(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(ch) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", ch);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// Builds one object: fields in the order added.
struct object {
    std::string text;
    void add(const std::string& key, const std::string& value) {
        text += text.empty() ? "{" : ",";
        text += str(key) + ":" + value;
    }
    std::string done() const { return text.empty() ? "{}" : text + "}"; }
};

template <typename F> std::string array(int from, int to, F item) {
    std::string out = "[";
    for (int i = from; i <= to; ++i) out += (i > from ? "," : "") + item(i);
    return out + "]";
}

std::string heartsjson(const Control* hearts) {
    return array(0, 9, [&](int i) {
        const Picture* p = hearts[i].picture;
        return str(p == &heart        ? "heart"
                   : p == &halfheart  ? "halfheart"
                   : p == &emptyheart ? "emptyheart"
                                      : "");
    });
}

// Slot (i, j) of a row of the state's table, as JSON.
std::string valuejson(const StateVar& v, int i, int j = 0) {
    const void* at = varat(v, i, j);
    switch (v.type) {
    case VarType::integer:
        return num(*static_cast<const Integer*>(at));
    case VarType::long_:
        return num(long(*static_cast<const Long*>(at)));
    case VarType::single:
        return num(*static_cast<const Single*>(at));
    case VarType::text:
        break;
    }
    return str(*static_cast<const std::string*>(at));
}

// The frame loop's counters and the shared state, row by row of the table: a
// variable as its value; an array as its used slots (both players' records
// whatever the players, the live records of the other tables), a table of
// records as one object a record; the board as one array of rows (y 0-12, each
// x 0-16) a field, its kinds under the board's own name.
void statejson(object& o) {
    const std::vector<StateVar>& vars = runnervars();
    for (std::size_t k = 0; k < vars.size();) {
        const StateVar& v = vars[k];
        std::size_t end = k + 1;
        while (end < vars.size() && std::strcmp(vars[end].name, v.name) == 0) ++end;
        const int from = v.index[0].first, to = std::min(v.index[0].last, lastlive(v));
        if (v.indices == 0) {
            o.add(v.name, valuejson(v, 0));
        } else if (v.indices == 2) {
            for (std::size_t f = k; f < end; ++f) {
                const StateVar& r = vars[f];
                o.add(f == k ? r.name : r.field,
                      array(r.index[1].first, r.index[1].last, [&](int y) {
                          return array(from, to, [&](int x) { return valuejson(r, x, y); });
                      }));
            }
        } else if (*v.field == 0) {
            o.add(v.name, array(from, to, [&](int i) { return valuejson(v, i); }));
        } else {
            o.add(v.name, array(from, to, [&](int i) {
                      object e;
                      for (std::size_t f = k; f < end; ++f)
                          e.add(vars[f].field, valuejson(vars[f], i));
                      return e.done();
                  }));
        }
        k = end;
    }
}

void dump(long framenumber) {
    object o;
    o.add("frame", num(framenumber));
    o.add("tick", num(long(gettickcount())));
    statejson(o);

    for (int n = 1; n <= 2; ++n) {
        std::string k = "(" + std::to_string(n) + ")";
        o.add("scoreboard" + k, str(scoreboard[n].caption));
        o.add("liveslbl" + k, str(liveslbl[n].caption));
        o.add("bombnumberlbl" + k, str(bombnumberlbl[n].caption));
        o.add("rangelbl" + k, str(rangelbl[n].caption));
        o.add("fuselbl" + k, str(fuselbl[n].caption));
    }
    o.add("timebonuslbl", str(timebonuslbl.caption));
    o.add("Pauselbl.Visible", Pauselbl.visible ? "true" : "false");
    o.add("heart1", heartsjson(heart1));
    o.add("heart2", heartsjson(heart2));
    o.add("pic.Left", num(pic.left));
    o.add("question", str(lastquestion()));

    o.add("sounds",
          array(0, int(soundlog().size()) - 1, [](int i) { return str(soundlog()[size_t(i)]); }));
    soundlog().clear();

    std::fputs((o.done() + "\n").c_str(), stdout);
    std::fflush(stdout); // Esc ends the process without any clean-up
}

void apply(const command& c) {
    if (c.verb == "hold" || c.verb == "release") {
        injectkeystate(heldkeys.at(c.arg), c.verb == "hold");
    } else if (c.verb == "key") {
        auto [code, ch] = presskeys.at(c.arg);
        injectkey(code, ch);
    } else if (c.verb == "click") {
        injectclick(Form1, pic.left / twipsperpixel + pixelx(pic, c.x),
                    pic.top / twipsperpixel + pixely(pic, c.y), 1);
    } else if (c.verb == "answer") {
        queueanswer(c.arg == "yes");
    } else if (c.verb == "set") {
        if (std::string why = setfield(c.arg, c.value); !why.empty())
            fail("line " + std::to_string(c.line) + ": " + why);
    } else if (c.verb == "picture") {
        if (!savepicture(composewindow(Form1), c.arg)) fail("cannot write " + c.arg);
    }
}

long optionvalue(int& i, int argc, char** argv) {
    if (i + 1 >= argc) fail(std::string("no value for ") + argv[i]);
    char* end = nullptr;
    long v = std::strtol(argv[++i], &end, 10);
    if (*end != 0) fail(std::string("not a number: ") + argv[i]);
    return v;
}

// The last line of a replay, and its status.
[[noreturn]] void endreplay() {
    ReplayResult r = replayresult();
    std::printf("%s\n", replayline(r).c_str());
    std::fflush(nullptr);
    std::_Exit(replaystatus(r));
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    keeplogs(true); // the dumps report the sounds asked for

    resetstate();
    setdefaultsettings();
    players = 1;
    long seed = 1, firstlevel = 0, clockstart = 0;
    std::string scriptfile, replayfile, recordfile;
    bool gameoptions = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        gameoptions = gameoptions || (a.size() > 2 && a[0] == '-' && a != "--replay");
        if (a == "--replay") {
            if (i + 1 >= argc) fail("no file for --replay");
            replayfile = argv[++i];
        } else if (a == "--seed")
            seed = optionvalue(i, argc, argv);
        else if (a == "--players")
            players = Integer(optionvalue(i, argc, argv));
        else if (a == "--gamespeed")
            gamespeed = Single(optionvalue(i, argc, argv));
        else if (a == "--firedelay")
            firedelay = Integer(optionvalue(i, argc, argv));
        else if (a == "--powerupchance")
            powerupchance = Integer(optionvalue(i, argc, argv));
        else if (a == "--shakefactor")
            shakefactor = Integer(optionvalue(i, argc, argv));
        else if (a == "--level")
            firstlevel = optionvalue(i, argc, argv);
        else if (a == "--clock")
            clockstart = optionvalue(i, argc, argv);
        else if (a == "--record" && i + 1 < argc)
            recordfile = argv[++i];
        else if (!a.empty() && a[0] != '-' && scriptfile.empty())
            scriptfile = a;
        else
            fail("usage: zoffrun [--seed N] [--players 1|2] [--gamespeed N] [--firedelay N] "
                 "[--powerupchance N] [--shakefactor N] [--level N] [--clock MS] "
                 "[--record FILE] [script]\n"
                 "       zoffrun --replay FILE [script]");
    }
    if (!replayfile.empty()) {
        if (gameoptions) fail("--replay takes the game's options from its file");
        std::string error;
        if (!loadreplay(replayfile, error)) fail(replayfile + ": " + error);
        firstlevel = replaylevel();
    }
    if (!recordfile.empty()) {
        std::string error;
        if (!openrecord(recordfile, error)) fail("cannot write " + recordfile + ": " + error);
    }
    if (players != 1 && players != 2) fail("--players must be 1 or 2");
    if (gamespeed < 1) fail("--gamespeed must be at least 1");

    std::vector<command> script;
    if (scriptfile.empty()) {
        // A replay typed at a terminal needs no script.
        if (!(replaying() && isatty(STDIN_FILENO))) script = readscript(std::cin);
    } else {
        std::ifstream in(scriptfile);
        if (!in) fail("cannot read " + scriptfile);
        script = readscript(in);
    }
    long last = 0;
    for (const command& c : script) last = std::max(last, c.frame);
    if (replaying()) {
        for (const command& c : script)
            if (c.verb != "dump" && c.verb != "picture" && c.verb != "end")
                fail("line " + std::to_string(c.line) +
                     ": a replay's script may only dump, take pictures and end");
        // The record's end ends the run.
        last = std::numeric_limits<long>::max();
    }

    simulateclock(Long(std::uint32_t(std::uint64_t(clockstart))));
    soundlog().clear();
    std::uint64_t gameseed = replaying() ? replayseed() : std::uint64_t(seed);
    startrecord(gameseed, Integer(firstlevel));
    startup(gameseed, Integer(firstlevel));

    for (long f = 0; f <= last; ++f) {
        if (replayover()) endreplay();
        bool stop = false;
        for (const command& c : script) {
            if (c.frame != f) continue;
            if (c.verb == "end")
                stop = true;
            else if (c.verb == "dump")
                dump(f);
            else
                apply(c);
        }
        if (stop && replaying()) endreplay();
        if (stop || f == last) break;
        bool waspaused = paused != 0;
        frame();
        if (waspaused && paused != 0 && !replaying()) advanceclock(1);
    }
    // A record ends here in good order, as Esc would end it.
    if (recording()) {
        recordending(true);
        closerecord();
    }
    return 0;
}
