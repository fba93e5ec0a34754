#pragma once
#include "platform/Console.h"
#include "session/State.h"

namespace zok {

// Reads the field under the cursor back from the screen, checks it and
// stores it into freqText or codeText. Returns true when accepted
// (fieldDirty is then 0); on a rejection it beeps and returns false, the
// field's typing stays on the screen and fieldDirty stays 1.
bool commitField(State& state, Console& console);

} // namespace zok
