// Recording a game and playing it back exactly: what a record begins with
// (the seed, the players, every setting the game reads) and what it checks
// (a hash of the game's state).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/journalfile.h"
#include "platform/types.h"

// The shared state and the frame loop's batch counters, as one hash.
std::uint64_t gamehash();
// The named values a record of a game begins with.
std::vector<std::pair<std::string, std::string>> recordfields(std::uint64_t seed,
                                                              Integer firstlevel);
// Sets the players and the settings from a record's named values, and gives
// its seed and first level; false with the reason in error.
bool applyrecordfields(const JournalFile& f, std::uint64_t& seed, Integer& firstlevel,
                       std::string& error);
// Reads a record and readies its replay: players and settings set, the
// journal replaying; the game then starts with replayseed() and replaylevel().
// False with the reason in error.
bool loadreplay(const std::string& path, std::string& error);
std::uint64_t replayseed();
Integer replaylevel();
// Begins the game's journal as the game starts: a waiting record gets its
// header, and the journal learns the game window and the game's hash.
void startjournal(std::uint64_t seed, Integer firstlevel);
