// The modal Yes/No question: an empty title, a question icon, the text and
// Yes and No buttons; no cancel. Keys Y, N and Enter (Yes) work too.
#pragma once
#include <string>

// Asks and waits for the answer; true for Yes. With nothing on a screen
// nobody could answer: the question is taken as No.
bool askyesno(const std::string& text);
// Has fn answer the questions from now on instead of the box (nullptr: the box again).
void answerwith(bool (*fn)(const std::string& text));
// The box itself, whoever answers.
bool questionbox(const std::string& text);
