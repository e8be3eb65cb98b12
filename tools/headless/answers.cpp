// Questions answered unseen, in the order queued.
#include <deque>

#include "headless/headless.h"
#include "platform/msgbox.h"

namespace {

std::deque<bool> answers;
std::string asked;

bool answer(const std::string& question) {
    asked = question;
    if (answers.empty()) return questionbox(question);
    bool yes = answers.front();
    answers.pop_front();
    return yes;
}

// Every question is heard here once this driver is linked in.
const bool answering = (answerwith(answer), true);

} // namespace

void queueanswer(bool yes) {
    answers.push_back(yes);
}

void clearanswers() {
    answers.clear();
}

const std::string& lastquestion() {
    return asked;
}
