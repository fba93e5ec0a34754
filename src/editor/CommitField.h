#pragma once
#include "platform/Console.h"
#include "session/Session.h"

namespace zok {

// Takes the text of the field under the cursor from the edit buffer, checks
// it and stores it into freqText or codeText. Returns true when accepted
// (fieldDirty is then 0); on a rejection it beeps and returns false, the
// field's typing stays on the screen and fieldDirty stays 1.
bool commitField(Session& session, Console& console);

} // namespace zok
