#include "link/ImageConversion.h"

#include <string>

#include "programming/RadioPage.h"
#include "link/Chirp.h"
#include "screen/KeyWait.h"

namespace zok {

void decodeImage(Session& session, Platform& platform, int parameterByte) {
    chirp(platform.speaker, platform.random);
    decodeRadioWords(session.page, parameterByte);
}

void encodeImage(Session& session, Platform& platform) {
    std::string answer = readLine(platform.console, "ENABLE USER QUIETLINK (Y/N)?", false);
    bool quietLink = answer == "Y" || answer == "y";
    // The chirp marks the conversion, as it does after every word the link moves.
    chirp(platform.speaker, platform.random);
    encodePage(session.page, quietLink);
}

} // namespace zok
