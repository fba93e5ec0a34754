#pragma once
// The main page: the page defaults, the function-key label sets, the drawing
// of the whole page and the one format of every function-key bar.
#include "platform/Platform.h"
#include "core/State.h"
#include "formats/PageText.h"

namespace zok {

// The F10 label always names the port that F10 would switch to.
std::string otherPortLabel(const std::string& portName);

// Title and port labels, the radio-wide labels with their default values and
// flags, and the five function-key label sets.
void setPageDefaults(State& state);

// Draws the whole main page from the page field texts.
void drawMainPage(State& state, Console& console);

// Draws the page and puts the edit cursor at the home position (the SCAN
// cell of channel 1) with nothing pending; the edit loop then starts there.
void redrawMainPage(State& state, Console& console);

// Row 25: for keys 1..count the digit (normal), the label (reverse), a blank.
void drawKeyBar(const State& state, Console& console, int set, int count);

} // namespace zok
