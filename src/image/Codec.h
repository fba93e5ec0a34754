#pragma once
// Conversion of the image memory into the page field texts and back.
#include "shell/Platform.h"
#include "shell/State.h"

namespace zok {

// Turns the whole image into the page field texts and setting flags; the
// band and channel-count codes come from the radio's parameter byte.
void decodeImage(State& state, Platform& platform, int bandCode, int channelCountCode);
// Rebuilds the ID NUMBER value text from image words 2 and 3.
void decodeIdNumber(State& state);
// Rebuilds image words 0 to 3 and 8 to 63 from the page field texts, asking
// at the cursor whether the user QUIETLINK is to be enabled. Words 4 to 7 stay.
void encodeImage(State& state, Platform& platform);

} // namespace zok
