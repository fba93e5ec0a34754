#pragma once
// The PC's character set, code page 437, against Unicode. Screen cells, typed
// keys and typed names hold code page 437 bytes, as on the PC; the terminal
// and the file system speak UTF-8, so the bytes are turned into UTF-8 only
// where they leave the program and back where they come in.
#include <optional>
#include <string>
#include <string_view>

namespace zok {

// Unicode code point of the glyph that code page 437 shows for a byte, so that
// no byte drawn on the screen ever reaches the terminal as a control code.
char32_t cp437Glyph(unsigned char byte);

// The byte 128 to 255 whose glyph is this code point, if there is one. ASCII
// is itself and the glyphs of the control bytes are no typed characters, so
// neither is looked up here.
std::optional<unsigned char> cp437ByteFor(char32_t codePoint);

// The code point in UTF-8.
std::string utf8Of(char32_t codePoint);

// Code page 437 text in UTF-8: ASCII unchanged, every byte from 128 on as the
// UTF-8 of its glyph: the typed byte 0x82 (an e with an acute accent) is
// the two bytes C3 A9.
std::string cp437ToUtf8(std::string_view text);

// UTF-8 text in code page 437, one byte per character: ASCII unchanged, a
// character code page 437 has as its byte, any other character and any byte
// that is no part of a well-formed character as `missing`.
std::string utf8ToCp437(std::string_view text, char missing = '?');

// Code page 437 text in upper case, by the one rule SAVE names a file by and
// LOAD finds it by: "a".."z" as "A".."Z", and each letter of code page 437
// whose upper case it also has as that letter (\x82 e acute as \x90, \x81 u
// umlaut as \x9A, \xA4 n tilde as \xA5, ...); every other byte as it is.
std::string cp437UpperCase(std::string_view text);

// How many bytes a UTF-8 character starting with this byte has: 2 to 4 for
// the lead byte of a character beyond ASCII, 0 for a byte that cannot start one.
int utf8LengthAfterLead(unsigned char lead);

// The code point of one complete UTF-8 character (lead and continuation
// bytes), or nothing when the bytes are not one well-formed character.
std::optional<char32_t> utf8Decode(std::string_view bytes);

} // namespace zok
