#include "core/ErrorNumber.h"
#include "core/Format.h"
#include "link/Chirp.h"
#include "link/TransferRun.h"
#include "link/TransferScreen.h"
#include "link/Transfers.h"
#include "link/WordProgress.h"
#include "programming/RadioPage.h"

namespace zok {

Next readImage(Session& session, Platform& platform) {
    session.page.imageMemory.fill(0);
    if (!showTransferScreen(session, platform, TransferDirection::read)) return Next::mainPage;
    session.fault.errorNumber = activity::reading;

    platform.console.present(); // the screen is up to date while the port opens, which may take seconds
    auto port = platform.serial.open(session.portName);
    radio::ReadOptions options;
    options.pacing.pace = session.fastPace ? radio::Pace::fast : radio::Pace::described;
    options.parameterByteTaken = [&](int parameterByte) {
        platform.console.write(numberText(parameterByte));
        platform.console.lineEnd();
    };
    options.progress = [&](int address, int total) {
        chirp(platform.speaker, platform.random);
        drawWordProgress(platform.console, address + 1, total);
    };
    options.stopRequested = [&] { return stopAsked(session); };
    if (!session.fastPace) port->note("pace described");
    radio::Outcome outcome;
    {
        StopArmed armed(session.stop);
        // The page's texts change only once every word is in.
        outcome = readPage({*port, platform.clock, platform.speaker}, session.page, options);
    }
    port.reset();
    if (outcome.stopped)
        endStopped(session, " after " + std::to_string(outcome.wordsTransferred) + " words; nothing was saved");
    // The chirp of the conversion into the page's texts.
    chirp(platform.speaker, platform.random);
    return Next::mainPage;
}

} // namespace zok
