#include <optional>
#include <vector>

#include "core/ErrorNumber.h"
#include "formats/PageFields.h"
#include "formats/PageText.h"
#include "link/Chirp.h"
#include "link/ImageConversion.h"
#include "link/TransferRun.h"
#include "link/TransferScreen.h"
#include "link/Transfers.h"
#include "link/WordProgress.h"
#include "programming/PageTransfer.h"
#include "programming/Transfer.h"
#include "programming/StopWords.h"
#include "screen/KeyWait.h"
#include "screen/Screen.h"

namespace zok {

namespace {

// Asks until the answer is one of Y, y, N, n (letter case as typed); true for yes.
bool askYesNo(Console& console, const char* prompt) {
    for (;;) {
        std::string answer = readLine(console, prompt, false);
        if (answer == "Y" || answer == "y") return true;
        if (answer == "N" || answer == "n") return false;
    }
}

void showLocationWarning(Console& console) {
    console.lineEnd();
    console.write("      WARNING!!!");
    console.lineEnd();
    console.lineEnd();
    console.write("ALTERING EEPROM LOCATIONS 4 THRU 7 MAY PREVENT RADIO OPERATION.");
    console.lineEnd();
}

// --- what the page shows and what a write would send --------------------------

// The first field of the page whose text no write can give the radio as it
// stands (the write would send another value): none when every field can.
std::optional<PageField> firstUnwritableField(const Page& page) {
    for (const FieldProblem& p : checkPageFields(page))
        if (!p.problem.warning) return p.field;
    return std::nullopt;
}

// The edit cursor onto a field's first cell, as a refused commit puts it.
void putCursorOn(Session& session, const PageField& field) {
    switch (field.kind) {
    case PageField::setting:
        session.cursorRow = field.at + 1;
        session.cursorField = 1;
        break;
    case PageField::scan:
        session.cursorRow = field.channel + 1;
        session.cursorField = 2;
        break;
    case PageField::frequency:
    case PageField::code:
        session.cursorRow = field.channel + 1;
        session.cursorField = field.kind == PageField::frequency ? 3 : 4;
        if (field.side == transmitSide) session.cursorField += 2;
        break;
    }
    session.cursorColumn = fieldColumn[session.cursorField];
}

// F1 refused: the typing not committed is dropped, as every F1 drops it, and
// the cursor goes to the field that cannot be written, with a beep.
Next refuseWrite(Session& session, Console& console, const PageField& field) {
    const int row = session.cursorRow;
    const int channel = row - 1;
    session.edit.fill(session.page);
    console.normalColours();
    console.locate(row, 1);
    console.write(pageRowText(session.page, channel, leftLabels(session.portName, session.fileName)[channel]));
    session.fieldDirty = 0;
    putCursorOn(session, field);
    console.beep();
    return Next::sameCell;
}

// Words 16 to 63 hold channels 3 to 14, which a 2-channel radio does not have.
bool usesChannelsBeyond(const Page& page, int wordCount) {
    for (int a = wordCount; a < imageWords; ++a)
        if (page.imageMemory[static_cast<std::size_t>(a)] != 0) return true;
    return false;
}

// Opens the connection and lets the engine check the radio and write the
// words, each confirmed by its echo; a chirp follows every word.
Next sendImage(Session& session, Platform& platform, bool keepRadioId, bool skipOptionWords) {
    session.fault.errorNumber = activity::writing;
    platform.console.present(); // the screen is up to date while the port opens, which may take seconds
    auto port = platform.serial.open(session.portName);
    programming::WriteOptions options;
    options.pacing.pace = session.fastPace ? programming::Pace::fast : programming::Pace::described;
    options.keepRadioId = keepRadioId;
    options.skipOptionWords = skipOptionWords;
    options.stopRequested = [&] { return stopAsked(session); };
    // The ID words of RDYID come before the word loop and get no progress.
    bool idWordsPending = keepRadioId;
    std::vector<int> written;
    options.progress = [&](int address, int total) {
        chirp(platform.speaker, platform.random);
        if (idWordsPending) return;
        written.push_back(address);
        drawWordProgress(platform.console, address + 1, total);
    };
    options.radioIdRead = [&] { idWordsPending = false; };
    options.radioChecked = [&](int parameterByte) {
        // The parameter byte has passed its check: channel-count code 0 or 1.
        const int wordCount = (parameterByte & 3) == 1 ? imageWords : 16;
        if (!usesChannelsBeyond(session.page, wordCount)) return;
        bool onlyThese = false;
        {
            // Asked with the connection open; a signal meanwhile ends the
            // program at once, as outside a transfer, the port given back.
            StopDisarmed asking(session.stop);
            onlyThese = askYesNo(platform.console, "RADIO HAS 2 CHANNELS. WRITE CHANNELS 1 AND 2 ONLY (Y/N)?");
        }
        // N: back to the main page, no word sent.
        if (!onlyThese) throw programming::RadioRefusal{"the page's channels 3 to 14 were not to be left out"};
    };
    if (!session.fastPace) port->note("pace described");
    const programming::PageTransfer write = [&] {
        StopArmed armed(session.stop);
        return programming::writePageOver({*port, platform.clock, platform.speaker}, session.page, options,
                                          session.stop.signal);
    }();
    port.reset();
    if (write) return Next::mainPage;
    const programming::Failure& failure = write.error();
    switch (failure.kind) {
    case programming::FailureKind::refused: return Next::mainPage;
    case programming::FailureKind::stopped:
        endStopped(session,
                   ": " + writtenWords(written, failure.mayHaveBeenWritten, !failure.irregular || failure.readBack) +
                       "; the port was closed without the end byte");
    default: showOnErrorScreen(failure);
    }
}

} // namespace

Next writeImage(Session& session, Platform& platform) {
    Console& console = platform.console;
    if (auto field = firstUnwritableField(session.page)) return refuseWrite(session, console, *field);
    for (;;) {
        auto choice = showTransferScreen(session, platform, TransferDirection::write);
        if (!choice) return Next::mainPage;
        encodeImage(session, platform);
        showLocationWarning(console);
        bool overwrite = askYesNo(console, "DO YOU WANT TO OVERWRITE THESE LOCATIONS (Y/N)");
        // "y" then "n" starts the whole write again, from the transfer screen.
        if (overwrite && !askYesNo(console, "ARE YOU SURE (Y/N)")) continue;
        return sendImage(session, platform, *choice == TransferChoice::readyId, !overwrite);
    }
}

} // namespace zok
