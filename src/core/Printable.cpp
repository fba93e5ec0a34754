#include "core/Printable.h"

#include <unicode/uchar.h>

namespace zok {

namespace {

// The code point of the whole UTF-8 sequence at `text[at]` and its length;
// nothing for a byte that starts no well-formed sequence (an overlong form,
// a surrogate, beyond U+10FFFF, cut short).
std::optional<char32_t> codePointAt(std::string_view text, std::size_t at, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80) {
        length = 1;
        return first;
    }
    length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 0;
    if (length == 0 || first > 0xF4 || at + length > text.size()) return std::nullopt;
    char32_t value = first & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (byte(at + k) & 0x3F);
    }
    static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return value;
}

std::string shown(std::string_view text, bool quoted) {
    static const char digits[] = "0123456789ABCDEF";
    auto escaped = [&](unsigned char c) { return std::string("\\x") + digits[c >> 4] + digits[c & 15]; };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (quoted && (c == '"' || c == '\\')) {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        std::size_t length = 0;
        const std::optional<char32_t> character = codePointAt(text, i, length);
        if (!character) {
            out += escaped(c);
            ++i;
            continue;
        }
        if (characterSeen(*character))
            out.append(text.substr(i, length));
        else
            for (std::size_t k = 0; k < length; ++k) out += escaped(static_cast<unsigned char>(text[i + k]));
        i += length;
    }
    return out;
}

} // namespace

bool characterSeen(char32_t character) {
    switch (u_charType(static_cast<UChar32>(character))) {
    case U_CONTROL_CHAR:        // C0, DEL, C1
    case U_FORMAT_CHAR:         // zero-width space and joiners, direction marks, the byte-order mark, tags
    case U_LINE_SEPARATOR:      // U+2028
    case U_PARAGRAPH_SEPARATOR: // U+2029
    case U_PRIVATE_USE_CHAR:    // a picture no two fonts agree on
    case U_SURROGATE:
    case U_UNASSIGNED: return false;
    default: return true;
    }
}

std::optional<std::u32string> codePoints(std::string_view text) {
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const std::optional<char32_t> c = codePointAt(text, at, length);
        if (!c) return std::nullopt;
        out += *c;
        at += length;
    }
    return out;
}

std::string printable(std::string_view text) { return shown(text, false); }

std::string printableQuoted(std::string_view text) { return shown(text, true); }

} // namespace zok
