/*
 * Turns the differences between two pages into lines of text, in a fixed order that follows the
 * page and not the size of the change. Texts of settings, frequencies and codes pass through
 * compare, which decides on the padded forms but prints the texts as the pages hold them. Scan
 * flags, channel names and option words are compared directly. An empty result means that nothing
 * compared differed.
 */
#include "cli/PageDiff.h"

#include "core/Printable.h"
#include "formats/ChannelNames.h"
#include "formats/PageFields.h"
#include "image/ImageMemory.h"
#include "image/WordMap.h"

namespace zok::cli {

namespace {

std::string quoted(const PageField& field, const std::string& text) { return "\"" + writtenText(field, text) + "\""; }

// A text as the image file keeps it: filled with blanks to its field's width
// (a decoded setting has 7 characters, a saved one 8; they say the same).
std::string asKept(const PageField& field, const std::string& text) {
    const std::size_t width = fieldWidth(field);
    // A text longer than the field is left uncut, so its extra characters still count as a
    // difference.
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

void compare(std::vector<std::string>& lines, const PageField& field, const std::string& first,
             const std::string& second) {
    if (asKept(field, first) != asKept(field, second))
        lines.push_back(fieldName(field) + ": " + quoted(field, first) + " -> " + quoted(field, second));
}

} // namespace

std::vector<std::string> pageDifferences(const Page& first, const Page& second, bool compareNames) {
    std::vector<std::string> lines;
    for (const SettingName& setting : settingNames)
        compare(lines, {PageField::setting, setting.at, 0, 0}, first.settingText[setting.at],
                second.settingText[setting.at]);
    const int channels = std::max(channelsOf(first.channelCountFlag), channelsOf(second.channelCountFlag));
    // Channels count from 1, and so do the arrays' indexes here; entry 0 is not looked at.
    for (int ch = 1; ch <= channels; ++ch) {
        if (first.scanFlag[ch] != second.scanFlag[ch])
            lines.push_back(fieldName({PageField::scan, 0, ch, 0}) + ": " + (first.scanFlag[ch] ? "Y" : "N") + " -> " +
                            (second.scanFlag[ch] ? "Y" : "N"));
        for (int side : {receiveSide, transmitSide}) {
            compare(lines, {PageField::frequency, 0, ch, side}, first.freqText[ch][side], second.freqText[ch][side]);
            compare(lines, {PageField::code, 0, ch, side}, first.codeText[ch][side], second.codeText[ch][side]);
        }
        // Names are compared without asKept, so a trailing blank alone makes a difference here.
        if (compareNames && first.channelName[ch] != second.channelName[ch])
            lines.push_back(channelNameField(ch) + ": \"" + printableQuoted(first.channelName[ch]) + "\" -> \"" +
                            printableQuoted(second.channelName[ch]) + "\"");
    }
    // Both ends are included, and the printed number counts from 1: the word at firstOption is
    // word_1.
    for (int word = wordAt::firstOption; word <= wordAt::lastOption; ++word)
        if (first.imageMemory[word] != second.imageMemory[word])
            lines.push_back("option_words.word_" + std::to_string(word - wordAt::firstOption + 1) + ": 0x" +
                            hexWordText(first.imageMemory[word]) + " -> 0x" + hexWordText(second.imageMemory[word]));
    return lines;
}

} // namespace zok::cli
