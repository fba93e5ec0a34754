#include "link/ImageConversion.h"

#include <string>

#include "image/Codec.h"
#include "link/Chirp.h"

namespace zok {

void decodeImage(State& state, Platform& platform, int bandCode, int channelCountCode) {
    chirp(platform.speaker, platform.random);
    decodePageTexts(state.page, bandCode, channelCountCode);
}

void encodeImage(State& state, Platform& platform) {
    std::string answer = readLine(platform.console, "ENABLE USER QUIETLINK (Y/N)?", false);
    bool quietLink = answer == "Y" || answer == "y";
    // The chirp marks the conversion, as it does after every word the link moves.
    chirp(platform.speaker, platform.random);
    state.page.imageMemory = encodedImage(state.page, quietLink);
}

} // namespace zok
