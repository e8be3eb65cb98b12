// The modal Yes/No question: an empty title, a question icon, the text and
// Yes and No buttons; no cancel. Keys Y, N and Enter (Yes) work too.
#pragma once
#include <string>

// Asks and waits for the answer; true for Yes.
bool askyesno(const std::string& text);
