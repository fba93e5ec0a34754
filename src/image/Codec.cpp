#include "image/Codec.h"

#include <string>

#include "image/WordMap.h"

namespace zok {

void decodeIdNumber(State& state) {
    const auto& image = state.imageMemory;
    state.leftValue[valueAt::idNumber] = idText(image[wordAt::idFirst], image[wordAt::idSecond]);
}

void decodeScanWord(State& state, std::uint16_t word) {
    state.batterySaverFlag = scanBits::batterySaverOff.of(word) ? 0 : 1;
    for (int ch = 1; ch <= channelCount; ++ch) state.scanFlag[ch] = scanBits::scanFlag(ch).of(word);
}

std::uint16_t scanWord(const State& state, bool quietLink) {
    unsigned word = state.batterySaverFlag == 1 ? 0 : scanBits::batterySaverOff.mask();
    if (quietLink) word |= scanBits::quietLink.mask();
    // Any flag but 0 puts the channel in the scan list, as the page shows it.
    for (int ch = 1; ch <= channelCount; ++ch) word |= scanBits::scanFlag(ch).bits(state.scanFlag[ch] != 0);
    return static_cast<std::uint16_t>(word);
}

void decodeSettingsWord(State& state, std::uint16_t word) {
    Settings settings = unpackSettings(word);
    state.entClrKeyLockoutFlag = settings.entClrKeyLockout;
    state.priKeyLockoutFlag = settings.priKeyLockout;
    state.leftValue[valueAt::txTimeOut] = timeOutText(settings.timeOutUnits);
    state.leftValue[valueAt::scanHoldTime] = scanHoldText(settings.scanHoldUnits);
    state.leftValue[valueAt::priorityChannel] = priorityChannelText(settings.priorityChannelBits);
    state.leftValue[valueAt::priorityMode] = priorityModeText(settings.priorityModeCode);
}

std::uint16_t settingsWord(const State& state) {
    Settings settings;
    settings.priorityChannelBits = priorityChannelBits(state.leftValue[valueAt::priorityChannel]);
    settings.entClrKeyLockout = state.entClrKeyLockoutFlag;
    settings.priKeyLockout = state.priKeyLockoutFlag;
    settings.priorityModeCode = priorityModeCode(state.leftValue[valueAt::priorityMode]);
    settings.timeOutUnits = timeOutUnits(state.leftValue[valueAt::txTimeOut]);
    settings.scanHoldUnits = scanHoldUnits(state.leftValue[valueAt::scanHoldTime]);
    return packSettings(settings);
}

void decodePageTexts(State& state, int bandCode, int channelCountCode) {
    const auto& image = state.imageMemory;
    state.bandFlag = bandCode == 0 ? 1 : 0;
    state.channelCountFlag = channelCountCode == 1 ? 1 : 0;
    decodeScanWord(state, image[wordAt::scan]);
    decodeSettingsWord(state, image[wordAt::settings]);
    decodeIdNumber(state);
    for (int ch = 1; ch <= channelCount; ++ch) {
        for (int side : {receiveSide, transmitSide}) {
            state.freqText[ch][side] = frequencyText(image[frequencyWordAt(ch, side)], state.bandFlag);
            state.codeText[ch][side] = codeText(image[codeWordAt(ch, side)]);
        }
    }
    // The toggled settings show their flags.
    state.leftValue[valueAt::radioType] = radioTypeText(state.bandFlag);
    state.leftValue[valueAt::numberOfChannels] = channelCountText(state.channelCountFlag);
    state.leftValue[valueAt::batterySaver] = onOffText(state.batterySaverFlag);
    state.leftValue[valueAt::priKeyLockout] = onOffText(state.priKeyLockoutFlag);
    state.leftValue[valueAt::entClrKeyLockout] = onOffText(state.entClrKeyLockoutFlag);
}

std::array<std::uint16_t, imageWords> encodedImage(const State& state, bool quietLink) {
    // The option words pass through: every other word is rebuilt below.
    std::array<std::uint16_t, imageWords> image = state.imageMemory;

    image[wordAt::scan] = scanWord(state, quietLink);
    image[wordAt::settings] = settingsWord(state);
    IdWords id = idWords(state.leftValue[valueAt::idNumber]);
    image[wordAt::idFirst] = id.first;
    image[wordAt::idSecond] = id.second;

    for (int ch = 1; ch <= channelCount; ++ch) {
        for (int side : {receiveSide, transmitSide}) {
            image[frequencyWordAt(ch, side)] = frequencyWord(state.freqText[ch][side], state.bandFlag);
            image[codeWordAt(ch, side)] = codeWord(state.codeText[ch][side]);
        }
    }
    return image;
}

} // namespace zok
