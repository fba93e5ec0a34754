/*
 * Decides which channel names a file may hold and words the messages about names that are refused
 * or left behind. A name is walked one UTF-8 code point at a time, each decoded strictly and then
 * tested for being printable, so malformed bytes are refused along with control characters. The
 * rest works on a page: whether a channel has a frequency, how many channels are named, and the
 * line that reports names a format cannot keep.
 */
#include "formats/ChannelNames.h"

#include "image/WordMap.h"

namespace zok {

namespace {

// The code point of the UTF-8 sequence at `text[at]` and its length; nothing
// for a byte that starts no well-formed sequence (an overlong form, a
// surrogate, beyond U+10FFFF, cut short).
std::optional<char32_t> codePointAt(std::string_view text, std::size_t at, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80) {
        length = 1;
        return first;
    }
    // A continuation byte (0x80 to 0xBF) cannot start a sequence and gets length 0. The size test
    // must come before the loop below, which reads length - 1 bytes further on.
    length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 0;
    if (length == 0 || first > 0xF4 || at + length > text.size()) return std::nullopt;
    // The mask keeps the payload bits of the first byte: for C3 A9 the length is 2, 0x7F >> 2 is
    // 0x1F, C3 gives 3, and 3 << 6 with 0x29 makes U+00E9.
    char32_t value = first & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (byte(at + k) & 0x3F);
    }
    // The smallest value that needs each length, indexed by length: C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return value;
}

bool printableCodePoint(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false; // C0, DEL, C1
    if (c == 0x2028 || c == 0x2029) return false;           // line and paragraph separators
    // Marks that turn the text's direction around: a name would show other
    // characters than it holds, and what follows it too.
    if (c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) return false;
    return true;
}

} // namespace

std::string channelNameField(int channel) { return "channel " + std::to_string(channel) + " " + nameKey; }

std::string allowedChannelName() {
    return "a name of at most " + std::to_string(longestChannelName) +
           " printable characters (no tabs, line ends or other control characters)";
}

bool channelNameAcceptable(std::string_view name) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < name.size();) {
        std::size_t length = 0;
        std::optional<char32_t> c = codePointAt(name, at, length);
        // The limit counts code points, not bytes, so 32 accented letters fit although they take
        // 64 bytes. An empty name passes.
        if (!c || !printableCodePoint(*c) || ++characters > longestChannelName) return false;
        at += length;
    }
    return true;
}

bool channelInUse(const Page& page, int channel) {
    return frequencyWord(page.freqText[channel][receiveSide], page.bandFlag) != 0 ||
           frequencyWord(page.freqText[channel][transmitSide], page.bandFlag) != 0;
}

std::string allowedNameOnEmptyChannel() {
    return "a name only on a channel in use: this channel has no RX or TX frequency";
}

int namedChannels(const Page& page) {
    int named = 0;
    for (int ch = 1; ch <= channelCount; ++ch) named += page.channelName[ch].empty() ? 0 : 1;
    return named;
}

bool keepsChannelNames(FileFormat format) {
    return format == FileFormat::text || format == FileFormat::json || format == FileFormat::csv;
}

std::optional<std::string> namesLeftOut(const Page& page, const std::string& what) {
    // An unnamed page gives nothing, so callers can print the result whenever there is one.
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
    return "";
}

} // namespace zok
