// The game's record: what comes into the game from outside, frame by frame,
// kept in a file as the game is played, and handed back from the file in a
// replay so the game plays again exactly. The game meets the outside world
// at a few places of its own, and they all come through here: the keys it
// reads (keyisdown), the tick counts it reads (pacing, paused wait, time
// bonus, shake), the events of the game window (Pause, P, H, Esc, the
// playfield click) and the answer to the continue question. A record begins
// with the seed, the players and the settings, and holds a hash of the state
// every 1000 frames and at its end, so a replay tells where it parts.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/recordfile.h"
#include "picture/types.h"

// One event the game window is handed, by what it means to the game.
struct InputEvent {
    EventKind kind = EventKind::Down;
    int code = 0;        // the key code, the character or the mouse button
    double x = 0, y = 0; // a click's place on the playfield, in playfield units
};

// One frame's input from outside: the players' keys as the game reads them
// and the events handed to the game window, in order. A replay feeds the
// game one of these a frame; so could any other source.
struct FrameInput {
    std::uint16_t held = 0;  // bit k: playerkeys' k-th key (player 1's five, then player 2's)
    std::uint16_t known = 0; // bit k: that key's held state is given
    std::vector<InputEvent> events;
};

// How often, in frames, a record holds the state's hash (and at its end).
constexpr long checkevery = 1000;

// Creates the record file; it stays empty until the game starts. False with
// the reason in error.
bool openrecord(const std::string& path, std::string& error);
// Readies the replay of a record read from a file: the players and the
// settings are set from it. False with the reason in error.
bool loadreplay(const std::string& path, std::string& error);
bool beginreplay(RecordFile file, std::string& error);
// The replayed game's seed and first level.
std::uint64_t replayseed();
Integer replaylevel();
bool recording();
bool replaying();
// The game starts: an opened record gets its header, a record or replay its
// ending.
void startrecord(std::uint64_t seed, Integer firstlevel);
// Ends recording or replaying at once, the file closed as it stands.
void closerecord();
// What the program's end does to a record being written: in good order
// (orderly) its last hash and its end are written; broken off (a crash, a
// lost display) it keeps its whole steps, written without allocating. A
// record whose game never began is removed. A replay ended in good order
// prints its line.
void recordending(bool orderly);

// The game's ways in.
// The events of this step (the start-up, a frame): the window's, which its
// handlers hand to takeevent; in a replay the recorded ones.
void takeinput();
// An event the game window hands over: run, and kept in a record; in a
// replay only the viewer's Esc counts, and ends the program.
void takeevent(const InputEvent& e);
// Hands a frame's input to the game: the keys' held states for keyisdown,
// the events to the window's handlers.
void runinput(const FrameInput& in);
// Whether a key the game reads is held (kept in a record, or recorded).
bool keyread(int key);
// The tick count the game reads (kept in a record, or recorded).
Long gametick();
// Where a moment of the game's clock falls on the platform's clock (in a
// replay the recorded tick counts are followed from wherever the clock is).
double platformtime(double gametime);
// Asks the continue question (in a replay: the recorded answer, unasked).
bool askcontinue(const std::string& question);
// Marks the end of a step: a frame, or the start-up before the first.
void endstep();
// The game ends here (Esc, the close box): the program ends, the record
// closed; a replay has come to its end.
void endgame();

// How a replay came out: the frames that ran, the first frame at which the
// game was seen to part from the record (-1 when it never did), and whether
// it is over; whether the record ran out without its end entry (the recorded
// program broke off, or its writes failed), and whether the game ended where
// the record goes on.
struct ReplayResult {
    long frames = 0;
    long firstdiff = -1;
    bool over = false;
    bool cut = false;
    bool gameended = false;
};
ReplayResult replayresult();
bool replayover();
// The line a replay ends with, and its exit status: 0 when it played to the
// record's end and matched (or was stopped before it), 3 when the game parted
// from the record, 4 when the record was cut short and matched as far as it goes.
std::string replayline(const ReplayResult& r);
int replaystatus(const ReplayResult& r);

// The shared state and the frame loop's batch counters, as one hash.
std::uint64_t gamehash();
// The named values a record of a game begins with.
std::vector<std::pair<std::string, std::string>> recordfields(std::uint64_t seed,
                                                              Integer firstlevel);
// Sets the players and the settings from a record's named values, and gives
// its seed and first level; false with the reason in error.
bool applyrecordfields(const RecordFile& f, std::uint64_t& seed, Integer& firstlevel,
                       std::string& error);
