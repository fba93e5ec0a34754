/*
 * Fills the page's image memory from the radio, then decodes it into the page fields. The transfer
 * screen comes first, so the port is opened only after READY. While the words arrive, two
 * callbacks write to that same screen, one for the parameter byte and one for the progress bar.
 */
#include "core/ErrorNumber.h"
#include "core/Format.h"
#include "image/Codec.h"
#include "link/ImageConversion.h"
#include "link/Chirp.h"
#include "link/TransferScreen.h"
#include "link/Transfers.h"
#include "link/WordProgress.h"
#include "radio/Radio.h"
#include "radio/Wire.h"

namespace zok {

Next readImage(Session& session, Platform& platform) {
    session.page.imageMemory.fill(0);
    if (!showTransferScreen(session, platform, TransferDirection::read)) return Next::mainPage;
    session.fault.errorNumber = activity::reading;

    platform.console.present(); // the screen is up to date while the port opens, which may take seconds
    auto port = platform.serial.open(session.portName);
    radio::ReadOptions options;
    options.parameterByteTaken = [&](int parameterByte) {
        platform.console.write(numberText(parameterByte));
        platform.console.lineEnd();
    };
    // The address counts from 0, so address 22 of 64 is shown as word 23.
    options.progress = [&](int address, int total) {
        chirp(platform.speaker, platform.random);
        drawWordProgress(platform.console, address + 1, total);
    };
    const radio::Outcome outcome =
        radio::readRadio({*port, platform.clock, platform.speaker}, session.page.imageMemory, options);
    // Closes the port before decoding, which needs only the image memory and the parameter byte.
    port.reset();
    decodeImage(session, platform, outcome.parameterByte);
    return Next::mainPage;
}

} // namespace zok
