#pragma once
// The two activities that talk to the radio: the transfer screen, the
// questions and the chirps around the radio engine.
#include "core/Next.h"
#include "session/Session.h"
#include "platform/Platform.h"

namespace zok {

Next writeImage(Session& session, Platform& platform); // F1
Next readImage(Session& session, Platform& platform);  // F2

} // namespace zok
