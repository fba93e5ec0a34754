#include "screen/KeyWait.h"
#include "core/ErrorNumber.h"
#include "programming/RadioPage.h"
#include "link/ImageConversion.h"
#include "link/Chirp.h"
#include "link/TransferScreen.h"
#include "link/Transfers.h"
#include "link/WordProgress.h"
#include "radio/Radio.h"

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

// Opens the connection and lets the engine check the radio and write the
// words, each confirmed by its echo; a chirp follows every word.
void sendImage(Session& session, Platform& platform, bool keepRadioId, bool skipOptionWords) {
    session.fault.errorNumber = activity::writing;
    platform.console.present(); // the screen is up to date while the port opens, which may take seconds
    auto port = platform.serial.open(session.portName);
    radio::WriteOptions options;
    options.keepRadioId = keepRadioId;
    options.skipOptionWords = skipOptionWords;
    // The ID words of RDYID come before the word loop and get no progress.
    bool idWordsPending = keepRadioId;
    options.progress = [&](int address, int total) {
        chirp(platform.speaker, platform.random);
        if (!idWordsPending) drawWordProgress(platform.console, address + 1, total);
    };
    options.radioIdRead = [&] { idWordsPending = false; };
    writePage({*port, platform.clock, platform.speaker}, session.page, options);
}

} // namespace

Next writeImage(Session& session, Platform& platform) {
    Console& console = platform.console;
    for (;;) {
        auto choice = showTransferScreen(session, platform, TransferDirection::write);
        if (!choice) return Next::mainPage;
        encodeImage(session, platform);
        showLocationWarning(console);
        bool overwrite = askYesNo(console, "DO YOU WANT TO OVERWRITE THESE LOCATIONS (Y/N)");
        // "y" then "n" starts the whole write again, from the transfer screen.
        if (overwrite && !askYesNo(console, "ARE YOU SURE (Y/N)")) continue;
        sendImage(session, platform, *choice == TransferChoice::readyId, !overwrite);
        return Next::mainPage;
    }
}

} // namespace zok
