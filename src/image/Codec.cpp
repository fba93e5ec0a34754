/*
 * Converts between the words of a page's image memory and the texts and flags the page shows.
 * decodePageTexts goes from words to page and overwrites the page's fields; encodedImage goes the
 * other way and returns the new image, leaving the page alone. The scan and settings words have a
 * matching pair of functions each, one per direction, and a change to one of a pair needs the same
 * change in the other.
 */
#include "image/Codec.h"

#include <string>

#include "image/WordMap.h"

namespace zok {

// The number is spread over two words, so both must be in the image memory before this is called.
void decodeIdNumber(Page& page) {
    const auto& image = page.imageMemory;
    page.settingText[valueAt::idNumber] = idText(image[wordAt::idFirst], image[wordAt::idSecond]);
}

void decodeScanWord(Page& page, std::uint16_t word) {
    // The bit is inverted: set means the saver is off. scanWord turns it round again. The
    // quiet-link bit is not kept on the page, which is why scanWord takes it as an argument.
    page.batterySaverFlag = scanBits::batterySaverOff.of(word) ? OnOff::off : OnOff::on;
    for (int ch = 1; ch <= channelCount; ++ch) page.scanFlag[ch] = scanBits::scanFlag(ch).of(word);
}

std::uint16_t scanWord(const Page& page, bool quietLink) {
    unsigned word = page.batterySaverFlag == OnOff::on ? 0 : scanBits::batterySaverOff.mask();
    if (quietLink) word |= scanBits::quietLink.mask();
    // Any flag but 0 puts the channel in the scan list, as the page shows it.
    for (int ch = 1; ch <= channelCount; ++ch) word |= scanBits::scanFlag(ch).bits(page.scanFlag[ch] != 0);
    return static_cast<std::uint16_t>(word);
}

void decodeSettingsWord(Page& page, std::uint16_t word) {
    Settings settings = unpackSettings(word);
    page.entClrKeyLockoutFlag = settings.entClrKeyLockout ? OnOff::on : OnOff::off;
    page.priKeyLockoutFlag = settings.priKeyLockout ? OnOff::on : OnOff::off;
    page.settingText[valueAt::txTimeOut] = timeOutText(settings.timeOutUnits);
    page.settingText[valueAt::scanHoldTime] = scanHoldText(settings.scanHoldUnits);
    page.settingText[valueAt::priorityChannel] = priorityChannelText(settings.priorityChannelBits);
    page.settingText[valueAt::priorityMode] = priorityModeText(settings.priorityModeCode);
}

// The two lockouts come from their flags, not from their texts; the other four fields are read
// from the texts. An edit of a lockout's text alone therefore does not reach the word.
std::uint16_t settingsWord(const Page& page) {
    Settings settings;
    settings.priorityChannelBits = priorityChannelBits(page.settingText[valueAt::priorityChannel]);
    settings.entClrKeyLockout = page.entClrKeyLockoutFlag != OnOff::off;
    settings.priKeyLockout = page.priKeyLockoutFlag != OnOff::off;
    settings.priorityModeCode = priorityModeCode(page.settingText[valueAt::priorityMode]);
    settings.timeOutUnits = timeOutUnits(page.settingText[valueAt::txTimeOut]);
    settings.scanHoldUnits = scanHoldUnits(page.settingText[valueAt::scanHoldTime]);
    return packSettings(settings);
}

// Expects the image memory to be filled already. The band flag is set first because the frequency
// texts depend on it. All channels are decoded whatever the channel count says.
void decodePageTexts(Page& page, int bandCode, int channelCountCode) {
    const auto& image = page.imageMemory;
    page.bandFlag = bandOfCode(bandCode);
    page.channelCountFlag = channelCountOfCode(channelCountCode);
    decodeScanWord(page, image[wordAt::scan]);
    decodeSettingsWord(page, image[wordAt::settings]);
    decodeIdNumber(page);
    for (int ch = 1; ch <= channelCount; ++ch) {
        for (int side : {receiveSide, transmitSide}) {
            page.freqText[ch][side] = frequencyText(image[frequencyWordAt(ch, side)], page.bandFlag);
            page.codeText[ch][side] = codeText(image[codeWordAt(ch, side)]);
        }
    }
    // The toggled settings show their flags.
    page.settingText[valueAt::radioType] = radioTypeText(page.bandFlag);
    page.settingText[valueAt::numberOfChannels] = channelCountText(page.channelCountFlag);
    // These three flags are set by the scan and settings decoding above, so their texts have to
    // come after it.
    page.settingText[valueAt::batterySaver] = onOffText(page.batterySaverFlag);
    page.settingText[valueAt::priKeyLockout] = onOffText(page.priKeyLockoutFlag);
    page.settingText[valueAt::entClrKeyLockout] = onOffText(page.entClrKeyLockoutFlag);
}

// The caller stores the result if it wants it kept. The channel count is not consulted: the words
// of every channel are built from its texts, for a 2-channel radio too.
std::array<std::uint16_t, imageWords> encodedImage(const Page& page, bool quietLink) {
    // The option words pass through: every other word is rebuilt below.
    std::array<std::uint16_t, imageWords> image = page.imageMemory;

    image[wordAt::scan] = scanWord(page, quietLink);
    image[wordAt::settings] = settingsWord(page);
    IdWords id = idWords(page.settingText[valueAt::idNumber]);
    image[wordAt::idFirst] = id.first;
    image[wordAt::idSecond] = id.second;

    for (int ch = 1; ch <= channelCount; ++ch) {
        for (int side : {receiveSide, transmitSide}) {
            // The word depends on the band flag as well as on the text, so the flag must be right
            // before encoding.
            image[frequencyWordAt(ch, side)] = frequencyWord(page.freqText[ch][side], page.bandFlag);
            image[codeWordAt(ch, side)] = codeWord(page.codeText[ch][side]);
        }
    }
    return image;
}

} // namespace zok
