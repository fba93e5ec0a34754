#include "link/Chirp.h"
#include "core/Format.h"
#include "image/Codec.h"
#include "radio/Connection.h"
#include "link/TransferScreen.h"
#include "link/Transfers.h"
#include "radio/Wire.h"

namespace zok {

namespace {

int readIdByte(SerialPort& port) {
    auto byte = port.readByteWithin(idByteWait);
    if (!byte) incompleteAnswer();
    return *byte;
}

} // namespace

Next readImage(State& state, Platform& platform) {
    state.imageMemory.fill(0);
    if (!showTransferScreen(state, platform, TransferDirection::read)) return Next::mainPage;
    state.errorNumber = 2;

    RadioConnection connection = openRadioConnection(state, platform);
    const int parameterByte = connection.parameterByte;
    const int band = wire::bandCode(parameterByte);
    const int channels = wire::channelCountCode(parameterByte);
    platform.console.write(numberText(parameterByte));
    platform.console.lineEnd();
    checkParameterByte(state, parameterByte);

    SerialPort& port = *connection.port;
    const int words = wire::wordCount(parameterByte);
    for (int address = 0; address < words; ++address) {
        port.send({wire::readRequest(address)});
        tonePacing(platform.speaker);
        if (port.waiting() < 2) incompleteAnswer();
        int high = port.readByte();
        int low = port.readByte();
        state.imageMemory[address] = wire::wordOf(high, low);
        chirp(platform.speaker, platform.random);
    }
    closeRadioConnection(connection);
    decodeImage(state, platform, band, channels);
    return Next::mainPage;
}

void readIdWords(State& state, Platform& platform, SerialPort& port) {
    for (int address : {2, 3}) {
        port.send({wire::readRequest(address)});
        int high = readIdByte(port);
        int low = readIdByte(port);
        state.imageMemory[address] = wire::wordOf(high, low);
        chirp(platform.speaker, platform.random);
    }
    decodeIdNumber(state);
}

} // namespace zok
