// Texts from outside shown with their control bytes escaped.
#include <gtest/gtest.h>

#include "core/Printable.h"

namespace zok {
namespace {

// Each text must come out with its visible characters unchanged and every byte of anything else as
// \x and two capital hex digits. A multi-byte character is kept or escaped as a whole, never in
// part.
TEST(Printable, ShowsEveryControlByteAndKeepsWholeCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    // Some literals are split because a hex escape takes in every hex digit that follows:
    // "\x9b31m" would read 9b31 as one value. In the cut sequences the lead byte promises more
    // than is there: E2 needs three bytes, so E2 94 at the end is escaped byte by byte. After F0
    // 9F 93 the next byte, C3, starts a new character, so C3 A9 must still come out whole.
    const std::vector<Case> cases = {
        {"plain", "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"title sequence", "a\x1b]0;owned\x07", "a\\x1B]0;owned\\x07"},
        {"line end and tab", "x\r\n\t", "x\\x0D\\x0A\\x09"},
        {"delete", "a\x7f", "a\\x7F"},
        {"C1 control in UTF-8",
         "\xC2\x9B"
         "31m",
         "\\xC2\\x9B31m"},
        {"bare C1 byte",
         "\x9b"
         "31m",
         "\\x9B31m"},
        {"accented letters", "\xC3\xA9\xC3\xBC", "\xC3\xA9\xC3\xBC"},
        {"no-break space", "\xC2\xA0", "\xC2\xA0"},
        {"three-byte character", "\xE2\x94\x80", "\xE2\x94\x80"},
        {"cut character at the end", "a\xE2\x94", "a\\xE2\\x94"},
        {"overlong lead", "\xC0\xAF", "\\xC0\\xAF"},
        {"quote and backslash kept", "\"\\", "\"\\"},
        {"right-to-left override",
         "ab\xE2\x80\xAE"
         "cd",
         "ab\\xE2\\x80\\xAEcd"},
        {"left-to-right mark", "\xE2\x80\x8E", "\\xE2\\x80\\x8E"},
        {"right-to-left isolate and its end", "\xE2\x81\xA7x\xE2\x81\xA9", "\\xE2\\x81\\xA7x\\xE2\\x81\\xA9"},
        {"line separator",
         "a\xE2\x80\xA8"
         "b",
         "a\\xE2\\x80\\xA8"
         "b"},
        {"neighbours of the marks kept, but the unassigned U+2065", "\xE2\x80\x94\xE2\x81\xA5\xE2\x80\xAF",
         "\xE2\x80\x94\\xE2\\x81\\xA5\xE2\x80\xAF"},
        {"word joiner", "\xE2\x81\xA0", "\\xE2\\x81\\xA0"},
        // Whatever a name may not hold is shown escaped, each byte.
        {"zero-width space",
         "a\xE2\x80\x8B"
         "b",
         "a\\xE2\\x80\\x8B"
         "b"},
        {"zero-width joiner", "\xE2\x80\x8D", "\\xE2\\x80\\x8D"},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "x",
         "\\xEF\\xBB\\xBF"
         "x"},
        {"tag letter", "\xF3\xA0\x81\x81", "\\xF3\\xA0\\x81\\x81"},
        {"paragraph separator", "\xE2\x80\xA9", "\\xE2\\x80\\xA9"},
        {"private use", "\xEE\x80\x80", "\\xEE\\x80\\x80"},
        {"unassigned", "\xCD\xB8", "\\xCD\\xB8"},
        {"a noncharacter", "\xEF\xBF\xBE", "\\xEF\\xBF\\xBE"},
        {"a combining mark and an emoji are seen", "e\xCC\x81\xF0\x9F\x93\xBB", "e\xCC\x81\xF0\x9F\x93\xBB"},
        // Sequences that are no character at all: each byte shown on its own.
        {"an encoded surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"a lead byte no sequence has", "\xF5\x80\x80\x80", "\\xF5\\x80\\x80\\x80"},
        {"overlong three bytes", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
        {"a lead byte and a plain letter",
         "\xC3"
         "A",
         "\\xC3"
         "A"},
        {"a four-byte character cut short, then one whole", "\xF0\x9F\x93\xC3\xA9", "\\xF0\\x9F\\x93\xC3\xA9"},
    };
    // EXPECT lets the remaining cases run after a mismatch, and the name tells which row failed.
    for (const Case& c : cases) EXPECT_EQ(printable(c.text), c.shown) << c.name;
}

// Unlike printable, which keeps both marks, this form puts a backslash before each. A backslash
// typed in the text thus comes out doubled and differs from the single one that starts an escape
// such as \x1B.
TEST(Printable, QuotedEscapesQuotesAndBackslashes) { EXPECT_EQ(printableQuoted("a\"b\\c\x1b"), "a\\\"b\\\\c\\x1B"); }

} // namespace
} // namespace zok
