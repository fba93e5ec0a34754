/*
 * Tells what differs between two pages, or between two sets of a radio's words, as a flat list of
 * changes, and counts such a list. pageDifferences is the base: it compares texts padded to their
 * field's width. wordChanges decodes both sets of words into pages, runs pageDifferences on them,
 * then adds the QUIETLINK bit and the words whose change the texts alone do not account for.
 * countChanges relies on the marks wordChanges leaves on those words, so that one change is not
 * counted twice.
 */
#include "programming/PageDiff.h"

#include <algorithm>

#include "formats/ChannelNames.h"
#include "formats/PageFields.h"
#include "image/Codec.h"
#include "image/ImageMemory.h"
#include "image/WordMap.h"
#include "programming/RadioPage.h"
#include "radio/Wire.h"

namespace zok::programming {

namespace {

// A text as the image file keeps it: filled with blanks to its field's width
// (a decoded setting has 7 characters, a saved one 8; they say the same).
std::string asKept(const PageField& field, const std::string& text) {
    const std::size_t width = fieldWidth(field);
    // Only pads and never cuts, so a text longer than its field still differs from one that
    // matches it up to the width.
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

void compare(std::vector<PageChange>& changes, ChangeKind kind, const PageField& field, const std::string& first,
             const std::string& second) {
    // Padding serves the comparison alone; the change itself is built from the texts as they were
    // passed in.
    if (asKept(field, first) != asKept(field, second))
        changes.push_back({kind, fieldName(field), writtenText(field, first), writtenText(field, second), true});
}

std::string wordText(std::uint16_t word) { return "0x" + hexWordText(word); }

// The words a page of `words` gives back when its texts are encoded again.
radio::Words throughTexts(const radio::Words& words, int parameterByte) {
    // The QUIETLINK bit is taken from the words themselves, since the page cannot carry it;
    // without it a scan word with the bit set would not come back the same.
    return encodedImage(pageOfRadio(words, parameterByte), scanBits::quietLink.of(words[wordAt::scan]) != 0);
}

// Whether the change of the word at `address` alone, from `before` to `after`
// or back from `after`, shows in a field of the page (QUIETLINK included).
bool showsInFields(const radio::Words& before, const radio::Words& after, std::size_t address, int parameterByte) {
    // Tested first because the page comparison below cannot see this bit.
    if (address == wordAt::scan && scanBits::quietLink.of(before[address]) != scanBits::quietLink.of(after[address]))
        return true;
    const auto oneWordChanged = [&](const radio::Words& from, const radio::Words& to) {
        // One word is swapped inside an otherwise untouched copy, so any difference between the
        // two pages comes from that word.
        radio::Words changed = from;
        changed[address] = to[address];
        return !pageDifferences(pageOfRadio(from, parameterByte), pageOfRadio(changed, parameterByte)).empty();
    };
    // Tried among the words of both images, because a change can show beside one set of neighbours
    // and not beside the other.
    return oneWordChanged(before, after) || oneWordChanged(after, before);
}

} // namespace

std::vector<PageChange> pageDifferences(const Page& first, const Page& second, bool compareNames) {
    std::vector<PageChange> changes;
    for (const SettingName& setting : settingNames)
        compare(changes, ChangeKind::setting, {PageField::setting, setting.at, 0, 0}, first.settingText[setting.at],
                second.settingText[setting.at]);
    // With a 2-channel page against a 14-channel one, channels 3 to 14 are compared too. Channel
    // numbers start at 1 and index the arrays directly.
    const int channels = std::max(channelsOf(first.channelCountFlag), channelsOf(second.channelCountFlag));
    for (int ch = 1; ch <= channels; ++ch) {
        if (first.scanFlag[ch] != second.scanFlag[ch])
            changes.push_back({ChangeKind::channelField, fieldName({PageField::scan, 0, ch, 0}),
                               first.scanFlag[ch] ? "Y" : "N", second.scanFlag[ch] ? "Y" : "N", false});
        for (int side : {receiveSide, transmitSide}) {
            compare(changes, ChangeKind::channelField, {PageField::frequency, 0, ch, side}, first.freqText[ch][side],
                    second.freqText[ch][side]);
            compare(changes, ChangeKind::channelField, {PageField::code, 0, ch, side}, first.codeText[ch][side],
                    second.codeText[ch][side]);
        }
        if (compareNames && first.channelName[ch] != second.channelName[ch])
            changes.push_back(
                {ChangeKind::channelName, channelNameField(ch), first.channelName[ch], second.channelName[ch], true});
    }
    // These are compared as raw words and named from 1: of the option words 4 to 7, word 4 is told
    // as word_1 and word 7 as word_4.
    for (int word = wordAt::firstOption; word <= wordAt::lastOption; ++word)
        if (first.imageMemory[word] != second.imageMemory[word])
            changes.push_back({ChangeKind::optionWord,
                               "option_words.word_" + std::to_string(word - wordAt::firstOption + 1),
                               wordText(first.imageMemory[word]), wordText(second.imageMemory[word]), false});
    return changes;
}

std::vector<PageChange> wordChanges(const radio::Words& before, const radio::Words& after, int parameterByte) {
    std::vector<PageChange> changes =
        pageDifferences(pageOfRadio(before, parameterByte), pageOfRadio(after, parameterByte));
    // The page does not hold the user QUIETLINK bit; the words do.
    const bool quietBefore = scanBits::quietLink.of(before[wordAt::scan]) != 0;
    const bool quietAfter = scanBits::quietLink.of(after[wordAt::scan]) != 0;
    if (quietBefore != quietAfter)
        changes.push_back({ChangeKind::setting, "quietlink", quietBefore ? "on" : "off", quietAfter ? "on" : "off"});
    // Encoding the texts again shows which words they describe completely: a word that comes back
    // equal is fully told by its fields.
    const radio::Words textsBefore = throughTexts(before, parameterByte);
    const radio::Words textsAfter = throughTexts(after, parameterByte);
    for (int address = 0; address < wire::wordCount(parameterByte); ++address) {
        const auto a = static_cast<std::size_t>(address);
        // A changed word is left out only when both its old and new values survive the trip
        // through the texts. If 0xFFFF came back as 0x0000, the word would get its own line even
        // though its new value came back exactly.
        if (before[a] == after[a] || (textsBefore[a] == before[a] && textsAfter[a] == after[a])) continue;
        changes.push_back({ChangeKind::word, "word " + std::to_string(address), wordText(before[a]), wordText(after[a]),
                           false, showsInFields(before, after, a, parameterByte)});
    }
    return changes;
}

ChangeCount countChanges(const std::vector<PageChange>& changes) {
    ChangeCount count;
    for (const PageChange& change : changes) {
        // There is no default case, so a new ChangeKind needs a line here or its changes go
        // uncounted. A word marked toldByFields that comes with two field lines adds 2 to the
        // total, not 3.
        switch (change.kind) {
        case ChangeKind::setting: ++count.settings; break;
        case ChangeKind::channelField:
        case ChangeKind::channelName: ++count.channelFields; break;
        case ChangeKind::optionWord: ++count.optionWords; break;
        case ChangeKind::word:
            if (!change.toldByFields) ++count.words;
            break;
        }
    }
    return count;
}

} // namespace zok::programming
