#include "core/Printable.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace zok {

namespace {

// A whole UTF-8 character of a text: its code point and how many bytes it takes.
struct Character {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

// The character whose UTF-8 sequence starts at `text[at]`; nothing for a
// byte that starts no well-formed sequence (an overlong form, a surrogate,
// beyond U+10FFFF, cut short). ICU decides what is well-formed; it is shown
// no more than the longest sequence, so that its offsets stay small.
std::optional<Character> characterAt(std::string_view text, std::size_t at) {
    const std::size_t longest = 4;
    const auto window = static_cast<std::int32_t>(std::min(longest, text.size() - at));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data() + at);
    std::int32_t next = 0;
    UChar32 codePoint = 0;
    U8_NEXT(bytes, next, window, codePoint);
    if (codePoint < 0) return std::nullopt;
    return Character{static_cast<char32_t>(codePoint), static_cast<std::size_t>(next)};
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
        const std::optional<Character> character = characterAt(text, i);
        if (!character) {
            out += escaped(c);
            ++i;
            continue;
        }
        if (characterSeen(character->codePoint))
            out.append(text.substr(i, character->length));
        else
            for (std::size_t k = 0; k < character->length; ++k) out += escaped(static_cast<unsigned char>(text[i + k]));
        i += character->length;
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
        const std::optional<Character> c = characterAt(text, at);
        if (!c) return std::nullopt;
        out += c->codePoint;
        at += c->length;
    }
    return out;
}

std::string printable(std::string_view text) { return shown(text, false); }

std::string printableQuoted(std::string_view text) { return shown(text, true); }

} // namespace zok
