/*
 * Declares the advanced menu, which loops until a key leaves it.
 */
#pragma once
#include "core/Next.h"
#include "platform/Platform.h"
#include "session/Session.h"

namespace zok {
Next advancedMenu(Session& session, Platform& platform); // F4
} // namespace zok
