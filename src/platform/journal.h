// Recording a run and playing it back exactly, at the platform's seams: what
// the program reads from the platform while it runs (tick counts, held keys,
// the events handed to one window's handlers, the answers to questions) goes
// into a journal file as it is read, and in a replay the same seams hand the
// recorded values back instead of asking the system. The journal knows codes
// and numbers only: the caller marks its steps and gives the hash of its state.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/journalfile.h"
#include "platform/salvage.h"
#include "platform/types.h"

struct Window;

// How often, in steps, the state's hash goes into the journal (and at its end).
constexpr long journalcheckevery = 1000;

// Creates the record file, empty until beginrecord; false with the reason in error.
bool openrecord(const std::string& path, std::string& error);
// Whether a record file waits for its run to begin.
bool recordopen();
// Begins recording into the opened file: writes the header with these named values.
void beginrecord(const std::vector<std::pair<std::string, std::string>>& fields);
// Reads a journal file whole; false with the reason in error.
bool loadjournal(const std::string& path, JournalFile& out, std::string& error);
// Begins replaying a journal read by loadjournal.
void beginreplay(JournalFile file);
bool recording();
bool replaying();

// The hash of the caller's state, taken every journalcheckevery steps and at the end.
void journalstate(std::uint64_t (*hash)());
// The window whose handlers' events are journaled (and, in a replay, replayed).
void journalwindow(Window& w);
Window* journaledwindow();
// How a replay came out: the steps that ran, and the first step at which
// the state differed from the record (-1 when it never did).
struct ReplayResult {
    long steps = 0;
    long firstdiff = -1;
};
// What to do when the replay is over: at the end of the record, or where the
// run and the record part ways. It must not return.
void onreplayend(void (*done)(const ReplayResult&));
// How the replay went up to now.
ReplayResult replaysofar();
// Marks the end of one step.
void journalstep();

// For the platform's seams:
// The tick count the program reads: recorded as read, or in a replay the
// recorded one.
Long journaltick(Long now);
// Whether a key reads as held: recorded as read, or in a replay the recorded answer.
bool journalkey(int code, bool held);
// Notes an event handed to the journaled window's handlers (recording only).
void journalevent(const Entry& e);
// In a replay: the next recorded event to hand over now, if any.
bool nextreplayevent(Entry& e);
// A question's answer: recorded as given, or in a replay the recorded one.
void journalanswer(bool yes);
bool replayanswer();
// The program ends through its own way out: a record gets its last hash and
// its end; a replay that reached the record's end reports how it came out
// (else the viewer ended it).
void journalending();
