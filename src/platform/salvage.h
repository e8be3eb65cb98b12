// The one thing an abrupt end (a lost display, a crash) asks of the journal,
// apart from the rest so the X11 code can ask it.
#pragma once

// A record being written keeps every whole step. Safe in a signal handler.
void journalsalvage();
