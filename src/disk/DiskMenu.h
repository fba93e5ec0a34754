#pragma once
#include "core/Next.h"
#include "platform/Platform.h"
#include "session/State.h"

namespace zok {
Next diskMenu(State& state, Platform& platform); // F3
} // namespace zok
