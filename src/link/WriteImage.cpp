#include "link/Chirp.h"
#include "image/Codec.h"
#include "radio/Connection.h"
#include "link/TransferScreen.h"
#include "link/Transfers.h"
#include "radio/Wire.h"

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

bool isOptionWord(int address) {
    return address >= 4 && address <= 7;
}

// Opens the connection, checks the radio and writes the words, each confirmed by its echo.
void sendImage(State& state, Platform& platform, bool keepRadioId, bool skipLocations4to7) {
    state.errorNumber = 1;
    RadioConnection connection = openRadioConnection(state, platform);
    const int parameterByte = connection.parameterByte;
    checkParameterByte(state, parameterByte);
    const int words = wire::wordCount(parameterByte);
    // The band flag that reading this radio would give the page.
    const int radioBandFlag = wire::bandCode(parameterByte) == 0 ? 1 : 0;
    if (radioBandFlag != state.bandFlag) linkFailure(state, 6);

    SerialPort& port = *connection.port;
    if (keepRadioId) readIdWords(state, platform, port);
    for (int address = 0; address < words; ++address) {
        if (skipLocations4to7 && isOptionWord(address)) continue;
        const std::uint8_t high = wire::highByte(state.imageMemory[address]);
        const std::uint8_t low = wire::lowByte(state.imageMemory[address]);
        port.send({wire::writeRequest(address), high, low});
        linkDelay(platform.clock);
        if (port.waiting() < 2) incompleteAnswer();
        int echoHigh = port.readByte();
        int echoLow = port.readByte();
        if (echoHigh != high || echoLow != low) {
            state.failedWordAddress = address;
            linkFailure(state, 7);
        }
        chirp(platform.speaker, platform.random);
    }
    closeRadioConnection(connection);
}

} // namespace

Next writeImage(State& state, Platform& platform) {
    Console& console = platform.console;
    for (;;) {
        auto choice = showTransferScreen(state, platform, TransferDirection::write);
        if (!choice) return Next::mainPage;
        encodeImage(state, platform);
        showLocationWarning(console);
        bool overwrite = askYesNo(console, "DO YOU WANT TO OVERWRITE THESE LOCATIONS (Y/N)");
        // "y" then "n" starts the whole write again, from the transfer screen.
        if (overwrite && !askYesNo(console, "ARE YOU SURE (Y/N)")) continue;
        sendImage(state, platform, *choice == TransferChoice::readyId, !overwrite);
        return Next::mainPage;
    }
}

} // namespace zok
