/*
 * Declares the loop that serves the disk menu until mainPage is chosen.
 */
#pragma once
#include "core/Next.h"
#include "platform/Platform.h"
#include "session/Session.h"

namespace zok {
Next diskMenu(Session& session, Platform& platform); // F3
} // namespace zok
