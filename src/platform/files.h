// The files that lie beside the program: sounds, tunes and title frames are
// found in the running program's folder, wherever it was started from.
#pragma once
#include <string>

// The folder holding the running program, without a trailing separator.
std::string programdir();
// A file of the program's folder named the game's way, with a leading
// backslash or ".\" ("\pain.wav", ".\Open.mid"): "<programdir>/pain.wav".
std::string programfile(const std::string& name);
