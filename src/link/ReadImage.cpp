/*
 * Fills the session's page from the radio over a serial port. One blocking call does the transfer
 * and calls back for the parameter byte, the progress display and the stop check. A failure leaves
 * by exception; success ends in a chirp and the main page.
 */
#include "core/ErrorNumber.h"
#include "core/Format.h"
#include "link/Chirp.h"
#include "link/TransferRun.h"
#include "link/TransferScreen.h"
#include "link/Transfers.h"
#include "link/WordProgress.h"
#include "programming/PageTransfer.h"

namespace zok {

Next readImage(Session& session, Platform& platform) {
    // The image is already zero if the transfer screen then returns false.
    session.page.imageMemory.fill(0);
    if (!showTransferScreen(session, platform, TransferDirection::read)) return Next::mainPage;
    session.fault.errorNumber = activity::reading;

    platform.console.present(); // the screen is up to date while the port opens, which may take seconds
    auto port = platform.serial.open(session.portName);
    programming::ReadOptions options;
    options.pacing.pace = session.fastPace ? programming::Pace::fast : programming::Pace::described;
    options.parameterByteTaken = [&](int parameterByte) {
        platform.console.write(numberText(parameterByte));
        platform.console.lineEnd();
    };
    options.progress = [&](int address, int total) {
        chirp(platform.speaker, platform.random);
        // Addresses count from 0, so address 0 draws as word 1.
        drawWordProgress(platform.console, address + 1, total);
    };
    options.stopRequested = [&] { return stopAsked(session); };
    if (!session.fastPace) port->note("pace described");
    // The lambda bounds the arming: its guard disarms on return or throw, before the port is
    // released below.
    const programming::PageTransfer read = [&] {
        StopArmed armed(session.stop);
        // The page's texts change only once every word is in.
        return programming::readPageOver({*port, platform.clock, platform.speaker}, session.page, options,
                                         session.stop.signal);
    }();
    port.reset();
    if (!read) {
        const programming::Failure& failure = read.error();
        // Neither endStopped nor showOnErrorScreen returns, so the closing chirp is reached only
        // after a full read.
        if (failure.kind == programming::FailureKind::stopped)
            endStopped(session, " after " + std::to_string(failure.wordsTransferred) + " words; nothing was saved");
        showOnErrorScreen(failure);
    }
    // The chirp of the conversion into the page's texts.
    chirp(platform.speaker, platform.random);
    return Next::mainPage;
}

} // namespace zok
