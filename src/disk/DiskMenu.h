#pragma once
#include "shell/Next.h"
#include "shell/Platform.h"
#include "shell/State.h"

namespace zok {
Next diskMenu(State& state, Platform& platform); // F3
} // namespace zok
