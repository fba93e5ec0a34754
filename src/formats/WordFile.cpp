/*
 * Writes a radio's words as lines of text and reads them back, and moves them between that form
 * and a page. Parsing gathers problems rather than stopping at the first, and hands over a
 * WordFile only when there are none. Loading parses first, then puts the words in the page's image
 * memory and decodes the texts from them. Going the other way, a page's words are taken as they
 * stand only if decoding them gives what the page shows; otherwise they are encoded from its
 * texts.
 */
#include "formats/WordFile.h"

#include <cstdio>
#include <sstream>

#include "core/Format.h"
#include "core/Printable.h"
#include "formats/ReplaceFile.h"
#include "image/Codec.h"
#include "image/ImageMemory.h"
#include "image/WordMap.h"

namespace zok {

namespace {

const char* const title = "# zok-editor word file: a radio's EEPROM words, exactly as they are";
const char* const bandKey = "band";
const char* const channelsKey = "channels";
const char* const fromKey = "from";
const char* const readKey = "read";

// The carriage return is among the blanks because getline leaves it at the end of a line that ends
// in CR LF.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The value of hexadecimal digits, or -1.
long hexValue(const std::string& text) {
    // Four digits at most keep the value within FFFF, so it fits a 16-bit word and -1 stays free
    // to mean failure. "0A" gives 0 * 16 + 10 = 10.
    if (text.empty() || text.size() > 4) return -1;
    long value = 0;
    for (char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Two digits are the least, not the most: 10 gives "0A".
std::string hexAddress(int address) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned>(address));
    return buffer;
}

// The decoding of the page's band and channel count, as a read of that radio gives it.
void decodeAs(Page& page, Band band, ChannelCount channels) {
    // These codes are the inverse of bandOfCode and channelCountOfCode, so decoding arrives at the
    // same band and channel count.
    decodePageTexts(page, band == Band::vhf ? 0 : 1, channels == ChannelCount::fourteen ? 1 : 0);
}

std::string withoutTrailingBlanks(const std::string& text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? "" : text.substr(0, last + 1);
}

} // namespace

int wordFileWords(ChannelCount channels) { return channels == ChannelCount::fourteen ? imageWords : 16; }

std::string wordFileText(const WordFile& file) {
    std::string text = std::string(title) + "\n";
    text += std::string("# ") + bandKey + ": " + (file.band == Band::vhf ? "VHF" : "UHF") + "\n";
    text += std::string("# ") + channelsKey + ": " + (file.channels == ChannelCount::fourteen ? "14" : "2") + "\n";
    if (!file.from.empty()) text += std::string("# ") + fromKey + ": " + file.from + "\n";
    if (!file.read.empty()) text += std::string("# ") + readKey + ": " + file.read + "\n";
    text += "# address: word (hexadecimal)\n";
    // The channel count sets how many words are written: for 2 channels, words 16 to 63 of the
    // array are left out whatever they hold.
    for (int a = 0; a < wordFileWords(file.channels); ++a)
        text += hexAddress(a) + ": " + hexWordText(file.words[static_cast<std::size_t>(a)]) + "\n";
    return text;
}

Expected<WordFile, std::vector<Problem>> parseWordFile(const std::string& contents) {
    WordFile file;
    std::vector<Problem> problems;
    auto problem = [&](int line, std::string what) { problems.push_back({"", line, "", "", std::move(what)}); };
    int bandLine = 0, channelsLine = 0;   // where the header named them, 0 for not yet
    std::array<int, imageWords> lineOf{}; // where each address was given, 0 for not yet
    // A byte-order mark that an editor put before the first line is no part of it.
    const std::string_view bom = "\xEF\xBB\xBF";
    std::istringstream in(contents.rfind(bom, 0) == 0 ? contents.substr(bom.size()) : contents);
    // A radio has one band and one channel count: a header naming a second is
    // not a file to write to any radio.
    auto once = [&](int& at, int line, const char* key) {
        // The first naming stores its line and returns true. A later one finds another line
        // stored, reports both and returns false, so the caller skips its value and the first
        // stays.
        if (at != 0) problem(line, std::string(key) + " is named twice (line " + std::to_string(at) + " and here)");
        if (at == 0) at = line;
        return at == line;
    };
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line) {
        const std::string text = trimmed(raw);
        if (text.empty()) continue;
        if (text[0] == '#') {
            const std::size_t colon = text.find(':');
            if (colon == std::string::npos) continue;
            // The key lies between the "#" and the first colon: in "# band: VHF" the colon is at
            // 6, so 5 characters from 1 give " band", then "band". A value may itself contain
            // colons.
            const std::string key = trimmed(text.substr(1, colon - 1));
            const std::string value = trimmed(text.substr(colon + 1));
            if (key == bandKey) {
                if (!once(bandLine, line, bandKey)) continue;
                if (value != "VHF" && value != "UHF") problems.push_back({"", line, bandKey, value, "VHF or UHF"});
                // A bad value still sets a band here, but the problem just recorded keeps the file
                // from being returned.
                file.band = value == "VHF" ? Band::vhf : Band::uhf;
            } else if (key == channelsKey) {
                if (!once(channelsLine, line, channelsKey)) continue;
                if (value != "2" && value != "14") problems.push_back({"", line, channelsKey, value, "2 or 14"});
                file.channels = value == "14" ? ChannelCount::fourteen : ChannelCount::two;
            } else if (key == fromKey) {
                file.from = value;
            } else if (key == readKey) {
                file.read = value;
            }
            continue;
        }
        const std::size_t colon = text.find(':');
        // Without a colon both numbers become -1, so the line gets one report below, like a line
        // with bad digits.
        const long address = colon == std::string::npos ? -1 : hexValue(trimmed(text.substr(0, colon)));
        const long word = colon == std::string::npos ? -1 : hexValue(trimmed(text.substr(colon + 1)));
        // Any address up to 3F passes here even for 2 channels, since the header line naming the
        // count may come later. The count is applied after the loop.
        if (address < 0 || address >= imageWords || word < 0) {
            problem(line, "\"" + printableQuoted(text) +
                              "\": a word is its address and its value in hexadecimal, as 0A: 4652");
            continue;
        }
        const auto a = static_cast<std::size_t>(address);
        if (lineOf[a] != 0) {
            problem(line, "word " + hexAddress(static_cast<int>(address)) + " is given twice (line " +
                              std::to_string(lineOf[a]) + " and here)");
            continue;
        }
        // Recording the line, not just the word, tells a word given as 0000 from one never given.
        lineOf[a] = line;
        file.words[a] = static_cast<std::uint16_t>(word);
    }
    if (bandLine == 0) problem(0, "the header names no band: a line \"# band: VHF\" or \"# band: UHF\"");
    if (channelsLine == 0)
        problem(0, "the header names no channel count: a line \"# channels: 2\" or \"# channels: 14\"");
    // The checks below depend on the channel count, so they run only once the header is known to
    // be good; otherwise they would report words missing against a default count.
    if (!problems.empty()) return unexpected(std::move(problems));
    const int count = wordFileWords(file.channels);
    std::string missing;
    for (int a = 0; a < imageWords; ++a) {
        const int at = lineOf[static_cast<std::size_t>(a)];
        // Missing addresses are gathered into one problem: a 2-channel file that stops at 0D gives
        // "0E, 0F".
        if (a < count && at == 0) missing += (missing.empty() ? "" : ", ") + hexAddress(a);
        if (a >= count && at != 0)
            problem(at, "word " + hexAddress(a) + ": a radio of 2 channels has the words 00 to 0F alone");
    }
    if (!missing.empty())
        problem(0, "words missing: " + missing + "; a radio of " +
                       (count == 16 ? std::string("2 channels has 16") : "14 channels has 64"));
    if (!problems.empty()) return unexpected(std::move(problems));
    return file;
}

std::vector<Problem> loadWordFile(const std::string& contents, Page& page) {
    Expected<WordFile, std::vector<Problem>> file = parseWordFile(contents);
    // Returning here leaves the page untouched when the contents have problems.
    if (!file) return file.error();
    // The words must be in place before decoding, which builds the texts from the image memory.
    page.imageMemory = file->words;
    decodeAs(page, file->band, file->channels);
    return {};
}

WordFile wordsOfPage(const Page& page) {
    WordFile file;
    file.band = page.bandFlag;
    file.channels = page.channelCountFlag;
    // Decoding overwrites texts and flags, so it is done on a copy and the caller's page keeps
    // what the user sees.
    Page decoded = page;
    decodeAs(decoded, page.bandFlag, page.channelCountFlag);
    bool same = decoded.bandFlag == page.bandFlag && decoded.channelCountFlag == page.channelCountFlag &&
                decoded.batterySaverFlag == page.batterySaverFlag &&
                decoded.priKeyLockoutFlag == page.priKeyLockoutFlag &&
                decoded.entClrKeyLockoutFlag == page.entClrKeyLockoutFlag;
    // Trailing blanks are ignored, so a padded setting text does not count as a change. The loop
    // ends at the first difference.
    for (int at = valueAt::radioType; same && at <= valueAt::entClrKeyLockout; ++at)
        same = withoutTrailingBlanks(decoded.settingText[at]) == withoutTrailingBlanks(page.settingText[at]);
    for (int ch = 1; same && ch <= channelCount; ++ch) {
        // Scan flags are compared as zero or not zero, since any nonzero value means the channel
        // is scanned.
        same = (decoded.scanFlag[ch] != 0) == (page.scanFlag[ch] != 0);
        for (int side : {receiveSide, transmitSide})
            same = same && fitText(decoded.freqText[ch][side], 8) == fitText(page.freqText[ch][side], 8) &&
                   fitText(decoded.codeText[ch][side], 5) == fitText(page.codeText[ch][side], 5);
    }
    // One difference is enough to encode the whole image again from the texts, with QUIETLINK
    // answered no; the option words still come from the page's image memory.
    file.words = same ? page.imageMemory : encodedImage(page, false);
    return file;
}

void saveWordFile(const WordFile& file, const std::filesystem::path& path) {
    const std::string text = wordFileText(file);
    // The span only views the text's bytes, so the string has to outlive the call.
    replaceFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace zok
