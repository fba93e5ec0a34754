#pragma once
// Start-up and the one loop at the top that runs the edit loop and the
// activities it starts, and shows the link error screen for every fault.
#include "core/Next.h"
#include "platform/Platform.h"
#include "session/Session.h"

namespace zok {

// Start-up up to, but not including, the first drawing of the page.
void startUp(Session& session, Platform& platform);
// After start-up, a radio file to start with, as LOAD leaves it: its page,
// its name on row 4, and errorNumber 3 (loading).
void startWithFile(Session& session, const Page& page, const std::string& fileName);

// Runs the activity of function key `key` (1..8, 10).
Next runActivity(int key, Session& session, Platform& platform);

// Runs the program from the first drawing of the main page until F8; the
// screen is cleared at the end. A fault anywhere ends on the link error
// screen and then at the main page.
void runEditor(Session& session, Platform& platform);

} // namespace zok
