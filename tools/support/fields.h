// The shared state by name, for the runner's scripts and the tests: any shared
// variable or record field can be set the way the game names it, so a game can
// start from any situation. Nothing is repainted: what the board shows stays
// as it was until the game paints the square again.
#pragma once
#include <string>
#include <vector>

#include "state/statetable.h"

// The shared state's table with the frame loop's counters (framecount,
// batchstart) before it: what the runner dumps and sets.
const std::vector<StateVar>& runnervars();

// Sets the variable or field a name names to value: a scalar ("level",
// "gamespeed", "framecount"), a slot of a per-player flag ("goleft(1)"), a
// record field ("guy(1).range", "enemy(1).x", "square(4,2).kind") or a row
// of the level's map ("levelrow(3)", the value taken as it stands). Slots
// run over the whole table, slot 0 included. Returns "" when done, otherwise
// why not (an unknown name, a slot outside its table, a value that is not a
// number or does not fit the field); nothing is changed then.
std::string setfield(const std::string& name, const std::string& value);
