#include "core/Printable.h"

namespace zok {

namespace {

// The marks that turn the direction of the text around it (U+200E, U+200F,
// U+202A to U+202E, U+2066 to U+2069) and the line and paragraph separators
// (U+2028, U+2029): a terminal that honours them shows a name in another
// order than its bytes, or over two lines.
bool reordersText(std::string_view character) {
    if (character.size() != 3 || static_cast<unsigned char>(character[0]) != 0xE2) return false;
    const auto second = static_cast<unsigned char>(character[1]);
    const auto third = static_cast<unsigned char>(character[2]);
    if (second == 0x80) return third == 0x8E || third == 0x8F || (third >= 0xA8 && third <= 0xAE);
    return second == 0x81 && third >= 0xA6 && third <= 0xA9;
}

std::string shown(std::string_view text, bool quoted) {
    static const char digits[] = "0123456789ABCDEF";
    auto escaped = [&](unsigned char c) { return std::string("\\x") + digits[c >> 4] + digits[c & 15]; };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (quoted && (c == '"' || c == '\\')) {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            out += escaped(c);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // A whole UTF-8 sequence, other than a C1 control, goes out as it is.
            const std::size_t length = c >= 0xF5 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
            bool whole = length > 0 && i + length <= text.size() &&
                         !(c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
            for (std::size_t k = 1; whole && k < length; ++k)
                whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
            if (!whole) {
                out += escaped(c);
                continue;
            }
            if (reordersText(text.substr(i, length))) {
                for (std::size_t k = 0; k < length; ++k) out += escaped(static_cast<unsigned char>(text[i + k]));
                i += length - 1;
                continue;
            }
            out.append(text.substr(i, length));
            i += length - 1;
        }
    }
    return out;
}

} // namespace

std::string printable(std::string_view text) { return shown(text, false); }

std::string printableQuoted(std::string_view text) { return shown(text, true); }

} // namespace zok
