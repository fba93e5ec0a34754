#pragma once
// The main page: the drawing of the whole page.
#include "session/Session.h"
#include "formats/PageText.h"
#include "platform/Console.h"
#include "session/PageDefaults.h"
#include "screen/Screen.h"

namespace zok {

// Draws the whole main page from the page field texts.
void drawMainPage(Session& session, Console& console);

// Draws the page and puts the edit cursor at the home position (the SCAN
// cell of channel 1) with nothing pending; the edit loop then starts there.
void redrawMainPage(Session& session, Console& console);

} // namespace zok
