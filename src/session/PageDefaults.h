#pragma once
// The page defaults: what start-up and INITIALIZE put on the page.
#include "session/Session.h"

namespace zok {

// The radio-wide settings' start values and flags, and no loaded file's name;
// the channels and the words stay as they are.
void setPageDefaults(Session& session);

} // namespace zok
