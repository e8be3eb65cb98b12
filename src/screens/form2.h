// The menu window and every control on it. The controls exist from program
// start; form2layout() puts each at its designed place, and the menu's
// start-up then centres the items and parks the boxes out of sight.
#pragma once
#include "platform/window.h"

extern Window Form2;

// The high score box with its DONE and DONE's shadow, and the two curtains.
extern Control highscorebox, highscoredone, highscoredoneback, highscorebackr, highscorebackL;
// The quit box: YES and NO with their shadows (Label7, Label6).
extern Control quitbox, yes, Label7, no, Label6;
// The options panel (its contents are below).
extern Control optionbox;
// The about box: DONE and its shadow.
extern Control aboutbox, aboutdone, Label3;
// The six menu items, their six shadows Label(0) to Label(5), and the title picture.
extern Control highscores, quit, About, options, twoplayer, oneplayer;
extern Control Label[6];
extern Control title;

// The options panel's contents: the game speed row (caption, gauge, shown
// speed and "%", minus and plus with their shadows) ...
extern Control Label2, Gauge1, speedlbl, Label5;
extern Control minusspeed, minusspeedback, plusspeed, plusspeedback;
// ... the six settings rows: caption label, value label and spin control ...
extern Control Label4, firedelaylbl, firedelayspin;
extern Control Label8, Label15, powerupchancelbl, powerupspin; // Label15: "1 in "
extern Control Label9, rangelimitlbl, rangespin;
extern Control Label10, fuselimitlbl, fusespin;
extern Control Label11, bombnumberlimitlbl, bombspin;
extern Control Label13, shakefactorlbl, shakespin;
// ... and DONE with its shadow.
extern Control done, label1;

// The outer size of the menu window (client area and frame) in twips: W and
// H of every placement rule of the menu.
constexpr int form2outerwidth = 12110, form2outerheight = 9270;

// Lays out every control of the menu window at its designed place, caption,
// font and colour, and hooks up every handler; a repeat call puts everything
// back to the design.
void form2layout();
