/*
 * Judges, cuts and describes channel names, and words the messages about them. The verdict decodes
 * a name into code points and puts refusal before length, so a name reported as too long has
 * already passed the character checks. Its caller can then store the cut name and show the
 * matching message. The page functions only read the page they are given.
 */
#include "formats/ChannelNames.h"

#include <unicode/uchar.h>

#include "core/Printable.h"
#include "image/WordMap.h"

namespace zok {

namespace {

// A blank or a mark that combines with the character before it: a name of
// these alone shows as nothing, or as marks on the text beside it.
bool blankOrMark(char32_t c) {
    switch (u_charType(static_cast<UChar32>(c))) {
    case U_SPACE_SEPARATOR:
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK: return true;
    default: return false;
    }
}

} // namespace

std::string channelNameField(int channel) { return "channel " + std::to_string(channel) + " " + nameKey; }

NameVerdict channelNameVerdict(std::string_view name) {
    const std::optional<std::u32string> characters = codePoints(name);
    if (!characters) return NameVerdict::refused;
    // An empty name starts as showing, so it ends up fine: it stands for a channel without a name.
    bool shows = characters->empty();
    for (char32_t c : *characters) {
        if (!characterSeen(c)) return NameVerdict::refused;
        // One visible character is enough, but the loop goes on because a later character can
        // still refuse the name.
        shows = shows || !blankOrMark(c);
    }
    if (!shows) return NameVerdict::refused;
    // Counts code points, not bytes: 32 letters of two bytes each are fine, a 33rd makes the name
    // too long.
    return characters->size() > longestChannelName ? NameVerdict::tooLong : NameVerdict::fine;
}

std::string cutChannelName(std::string_view name) {
    std::size_t at = 0;
    for (std::size_t characters = 0; at < name.size() && characters < longestChannelName; ++characters) {
        // Steps over a lead byte, then over its continuation bytes (10xxxxxx), so a cut never
        // splits a character of valid UTF-8: for C3 A9, `at` goes from 0 to 2 and one character is
        // counted.
        ++at;
        while (at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80) ++at;
    }
    return std::string(name.substr(0, at));
}

std::string allowedChannelName() {
    return "a name of printable characters, not blanks or marks alone (no tabs, line ends, control, format, "
           "private-use or unassigned characters)";
}

std::string longChannelName(std::string_view name) {
    return "a name of at most " + std::to_string(longestChannelName) + " characters: cut to \"" +
           printableQuoted(cutChannelName(name)) + "\"";
}

bool channelNameAcceptable(std::string_view name) { return channelNameVerdict(name) == NameVerdict::fine; }

bool channelInUse(const Page& page, int channel) {
    // Either side is enough, so a channel that only receives may have a name.
    return frequencyWord(page.freqText[channel][receiveSide], page.bandFlag) != 0 ||
           frequencyWord(page.freqText[channel][transmitSide], page.bandFlag) != 0;
}

std::string allowedNameOnEmptyChannel() {
    return "a name only on a channel in use: this channel has no RX or TX frequency";
}

int namedChannels(const Page& page) {
    int named = 0;
    // Channels are numbered from 1, so entry 0 is not counted.
    for (int ch = 1; ch <= channelCount; ++ch) named += page.channelName[ch].empty() ? 0 : 1;
    return named;
}

bool keepsChannelNames(FileFormat format) {
    return format == FileFormat::text || format == FileFormat::json || format == FileFormat::csv;
}

std::optional<std::string> namesLeftOut(const Page& page, const std::string& what) {
    const int named = namedChannels(page);
    if (named == 0) return std::nullopt;
    return "channel names are not kept by " + what + ": " + std::to_string(named) + (named == 1 ? " name" : " names") +
           " left out";
}

std::string formatWords(FileFormat format) {
    switch (format) {
    case FileFormat::image: return "an image file (.FIL)";
    case FileFormat::words: return "a word file (.hex)";
    case FileFormat::text: return "a radio text file (.toml)";
    case FileFormat::json: return "a JSON file";
    case FileFormat::csv: return "a CSV channel list";
    }
    // Reached only by a value that is none of the cases above.
    return "";
}

} // namespace zok
