#pragma once
// The option words editor: image words 4 to 7 in hexadecimal, overwritten
// digit by digit, and the cleared start state of INITIALIZE.
#include "platform/Console.h"
#include "core/Next.h"
#include "session/Session.h"

namespace zok {

// Shows option words 1 to 4 on rows 2 to 5 and takes each row in turn,
// committed by its fourth digit or by ENTER; ends on the main page.
Next editOptionWords(Session& session, Console& console);

// The image memory and the page back in their start state; the drive, the
// port and errorNumber stay. Ends on the main page.
Next initializeEditor(Session& session, Console& console);

} // namespace zok
