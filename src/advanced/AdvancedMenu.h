#pragma once
#include "shell/Next.h"
#include "shell/Platform.h"
#include "shell/State.h"

namespace zok {
Next advancedMenu(State& state, Platform& platform); // F4
} // namespace zok
