// Code page 437 against UTF-8: typed characters, screen cells and names on disk.
#include <gtest/gtest.h>

#include "core/CodePage437.h"

namespace zok {
namespace {

TEST(CodePage437, EveryByteFromOneHundredTwentyEightIsFoundAgainByItsGlyph) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int b = 128; b < 256; ++b) {
        auto byte = static_cast<unsigned char>(b);
        // The way back also proves that the 128 glyphs are distinct: if two bytes shared one, at
        // least one of them would come back as the other.
        EXPECT_EQ(cp437ByteFor(cp437Glyph(byte)), std::optional<unsigned char>(byte)) << b;
        std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(utf8ToCp437(cp437ToUtf8(one)), one) << b;
    }
}

TEST(CodePage437, ConvertsTextBothWays) {
    struct Case {
        const char* name;
        std::string cp437;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {"ASCII", "TEST 14", "TEST 14"},
        {"e acute", "CAF\x82", "CAF\xC3\xA9"},
        {"umlauts", "\x81\x94", "\xC3\xBC\xC3\xB6"},
        {"box drawing", "\xC4\xB3", "\xE2\x94\x80\xE2\x94\x82"},
        {"no-break space", "\xFF", "\xC2\xA0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437ToUtf8(c.cp437), c.utf8) << c.name;
        EXPECT_EQ(utf8ToCp437(c.utf8), c.cp437) << c.name;
    }
}

TEST(CodePage437, WhatItCannotShowBecomesOneStandInPerCharacter) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string shown;
    };
    // A well-formed character without a counterpart costs one question mark whatever its length,
    // while malformed input costs one per byte: the four bytes of F0 9F 93 BB give one, the three
    // of the surrogate ED A0 80 give three. The split literal before "B" keeps that letter from
    // being read as another hex digit of the escape.
    const std::vector<Case> cases = {
        {"cyrillic", "\xD0\xB6\xD0\xB0", "??"},
        {"euro sign", "A\xE2\x82\xAC" "B", "A?B"},
        {"beyond the basic plane", "\xF0\x9F\x93\xBB", "?"},
        {"a lone continuation byte", "\xA9" "x", "?x"},
        {"an unfinished character", "x\xE2\x94", "x??"},
        {"an overlong slash", "\xC0\xAF", "??"},
        {"a surrogate", "\xED\xA0\x80", "???"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToCp437(c.utf8), c.shown) << c.name;
}

TEST(CodePage437, DecodesOnlyWellFormedCharacters) {
    EXPECT_EQ(utf8Decode("\xC3\xA9"), std::optional<char32_t>(0xE9));
    EXPECT_EQ(utf8Decode("\xE2\x94\x80"), std::optional<char32_t>(0x2500));
    EXPECT_EQ(utf8Decode("\xF0\x9F\x93\xBB"), std::optional<char32_t>(0x1F4FB));
    // The input must be exactly one whole multi-byte character, so plain "a" and a character with
    // a byte left over are refused too. E0 80 80 is overlong, and F4 90 80 80 would be 0x110000,
    // one past the last code point.
    for (std::string bad : {"", "a", "\xC3", "\xC3\xA9\xA9", "\xC3" "a", "\xE0\x80\x80", "\xF4\x90\x80\x80"})
        EXPECT_EQ(utf8Decode(bad), std::nullopt) << bad.size();
    // The last three sit on the length limits: 07FF is the last two-byte character, 0800 the first
    // of three bytes and FFFF the last of three.
    for (char32_t c : {U'\u00E9', U'\u2500', U'\U0001F4FB', U'\u07FF', U'\u0800', U'\uFFFF'})
        EXPECT_EQ(utf8Decode(utf8Of(c)), std::optional<char32_t>(c)) << static_cast<unsigned>(c);
}

} // namespace
} // namespace zok
