#pragma once
#include "core/Next.h"
#include "platform/Platform.h"
#include "session/State.h"

namespace zok {
Next advancedMenu(State& state, Platform& platform); // F4
} // namespace zok
