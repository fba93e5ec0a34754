#pragma once
// The conversions a transfer makes between the image and the page, with what
// the technician sees and hears of them: the QUIETLINK question and a chirp.
#include "session/Session.h"
#include "platform/Platform.h"

namespace zok {

// A chirp, then the page field texts and setting flags from the whole image,
// for the band and channel count of the radio's parameter byte.
void decodeImage(Session& session, Platform& platform, int parameterByte);

// Asks at the cursor whether the user QUIETLINK is to be enabled, chirps, and
// rebuilds image words 0 to 3 and 8 to 63 from the page field texts. Words 4 to 7 stay.
void encodeImage(Session& session, Platform& platform);

} // namespace zok
