/*
 * Converts a page to and from the fixed-width image file. The layout is positional, so
 * imageFileBytes and loadImageFileBytes must go through the same fields in the same order and
 * widths: setting texts, channel rows, two scan bytes, option words. Flags that follow from the
 * setting texts are not stored; deriveSettingFlags works them out again at the end of a load.
 */
#include "formats/ImageFile.h"

#include "core/Format.h"
#include "formats/FileBytes.h"
#include "formats/ReplaceFile.h"
#include "core/Fault.h"
#include "core/FaultLocations.h"
#include "image/WordMap.h"

namespace zok {

namespace {

constexpr std::size_t valueWidth = 8;
constexpr std::size_t freqWidth = 8;
constexpr std::size_t codeWidth = 5;

// Every text must take exactly its width, since the reader finds a field only by the widths before
// it.
void putText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t width) {
    for (char c : fitText(text, width)) out.push_back(static_cast<std::uint8_t>(c));
}

// Hands out the fields of a file one by one; a field that is not there in
// full is input past the end of the file.
class FieldReader {
  public:
    explicit FieldReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::span<const std::uint8_t> take(std::size_t width) {
        // at_ never passes the size, so the subtraction cannot wrap below zero; at_ + width is not
        // compared because nothing needs it.
        if (bytes_.size() - at_ < width) throw Fault(faultNumber::inputPastEnd, faultAt::imageFileShort);
        auto field = bytes_.subspan(at_, width);
        at_ += width;
        return field;
    }
    void text(std::string& field, std::size_t width) {
        auto bytes = take(width);
        field.assign(bytes.begin(), bytes.end());
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

} // namespace

// Reads only the setting texts, so it must run after they are in place; flags set before are
// overwritten.
void deriveSettingFlags(Page& page) {
    page.bandFlag = bandOf(page.settingText[valueAt::radioType]);
    page.channelCountFlag = channelCountOf(page.settingText[valueAt::numberOfChannels]);
    page.batterySaverFlag = batterySaverFlag(page.settingText[valueAt::batterySaver]);
    page.priKeyLockoutFlag = onOffFlag(page.settingText[valueAt::priKeyLockout]);
    page.entClrKeyLockoutFlag = onOffFlag(page.settingText[valueAt::entClrKeyLockout]);
}

// The size adds up as 10 settings of 8 bytes, 14 channels of 8 + 5 + 8 + 5 = 26, 2 scan bytes and
// 4 words of 2: 80 + 364 + 2 + 8 = 454.
std::vector<std::uint8_t> imageFileBytes(const Page& page) {
    std::vector<std::uint8_t> out;
    out.reserve(imageFileSize);
    for (int i = valueAt::radioType; i <= valueAt::entClrKeyLockout; ++i) putText(out, page.settingText[i], valueWidth);
    for (int ch = 1; ch <= channelCount; ++ch) {
        putText(out, page.freqText[ch][receiveSide], freqWidth);
        putText(out, page.codeText[ch][receiveSide], codeWidth);
        putText(out, page.freqText[ch][transmitSide], freqWidth);
        putText(out, page.codeText[ch][transmitSide], codeWidth);
    }
    unsigned scanA = 0, scanB = 0;
    // Channels 1 to 8 take bits 0 to 7 of the first byte, and later ones start again at bit 0 of
    // the second: channel 10 sets bit 1 of scanB, the value 2.
    for (int n = 1; n <= 8; ++n)
        if (page.scanFlag[n] != 0) scanA |= 1u << (n - 1);
    for (int n = 9; n <= channelCount; ++n)
        if (page.scanFlag[n] != 0) scanB |= 1u << (n - 9);
    out.push_back(static_cast<std::uint8_t>(scanA));
    out.push_back(static_cast<std::uint8_t>(scanB));
    for (int w = wordAt::firstOption; w <= wordAt::lastOption; ++w) {
        out.push_back(static_cast<std::uint8_t>(page.imageMemory[w] & 0xFF));
        out.push_back(static_cast<std::uint8_t>(page.imageMemory[w] >> 8));
    }
    return out;
}

void loadImageFileBytes(Page& page, std::span<const std::uint8_t> bytes) {
    FieldReader reader(bytes);
    for (int i = 5; i <= 14; ++i) reader.text(page.settingText[i], valueWidth);
    for (int ch = 1; ch <= channelCount; ++ch) {
        reader.text(page.freqText[ch][receiveSide], freqWidth);
        reader.text(page.codeText[ch][receiveSide], codeWidth);
        reader.text(page.freqText[ch][transmitSide], freqWidth);
        reader.text(page.codeText[ch][transmitSide], codeWidth);
    }
    unsigned scanA = reader.take(1)[0];
    unsigned scanB = reader.take(1)[0];
    // Joined into one number, channel n is bit n - 1: a second byte of 2 gives 512, which is bit
    // 9, channel 10.
    unsigned scanBits = scanA + 256 * scanB;
    for (int w = wordAt::firstOption; w <= wordAt::lastOption; ++w) {
        auto word = reader.take(2);
        // Low byte first, as written: the bytes 34 12 in hex give 0x1234.
        page.imageMemory[w] = static_cast<std::uint16_t>(word[0] + 256 * word[1]);
    }
    for (int k = 0; k < channelCount; ++k) page.scanFlag[k + 1] = (scanBits >> k) & 1u;
    deriveSettingFlags(page);
}

void writeImageFile(const Page& page, const std::filesystem::path& path) { replaceFile(path, imageFileBytes(page)); }

// The file is read completely before the page is touched, so a false result or a read error leaves
// the page as it was.
bool readImageFile(Page& page, const std::filesystem::path& path) {
    if (path.empty()) return false;
    Expected<std::string, FileReadFailure> bytes = readFileBytes(path, imageFileSize);
    if (!bytes) {
        // Only a failure during reading is a fault; a path that does not open or is no regular
        // file gives false.
        if (bytes.error().kind == FileReadFailure::readError)
            throw Fault(faultNumberForErrno(bytes.error().error), faultAt::imageFileRead);
        return false;
    }
    loadImageFileBytes(page, std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    return true;
}

} // namespace zok
