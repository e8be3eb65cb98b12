// The number conversions and tests every rule of the game is written in.
#pragma once
#include <string>

#include "picture/types.h"

// Largest whole number not greater than v: Int(-0.5) = -1.
double Int(double v);
// Nearest whole number, a tie going to the even neighbour: CInt(2.5) = 2, CInt(3.5) = 4.
Integer CInt(double v);
Long CLng(double v);
// Is v a whole number (Int(v) = v), compared exactly on the stored Single?
bool whole(Single v);
// True when a countdown t, going down by step a frame, has reached one of its
// every-100-frames points.
bool hundredth(Integer t, Integer step);
// Decimal text with a leading blank when not negative: Str(3) = " 3", Str(-1) = "-1".
std::string Str(double n);
// Decimal text without the blank: "3", "-1". Every label caption uses it.
std::string numtext(double n);
// The number a text starts with, 0 when it starts with none: how a label's
// caption is read as a value ("5" is 5, "" is 0).
double Val(const std::string& text);
// A number the way the playfield prints it: Str and one trailing blank (" 1 ", "-1 ").
std::string printtext(double n);
