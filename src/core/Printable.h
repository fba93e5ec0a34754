#pragma once
// Every text that comes from outside the program (a file name, a port name,
// a directory, a process name, an option the user typed, a value read from a
// file) goes through here before it reaches a terminal: a crafted name must
// not change the terminal's title or repaint what the user is asked.
#include <optional>
#include <string>
#include <string_view>

namespace zok {

// Whether a character shows as what it is: false for the controls (C0, DEL,
// C1), the format characters (zero-width space and joiners, the marks that
// turn the text's direction around, the byte-order mark, tag characters),
// the line and paragraph separators, private-use, surrogate and unassigned
// code points. The one rule of what may be shown raw, and of what a channel
// name may hold.
bool characterSeen(char32_t character);

// The code points of well-formed UTF-8; nothing for any other bytes.
std::optional<std::u32string> codePoints(std::string_view text);

// The text with every byte of a character that is not seen (characterSeen)
// shown as \xNN, and so every byte that is no part of a well-formed UTF-8
// character: the C1 control C2 9B is shown as \xC2\x9B, a zero-width space
// as \xE2\x80\x8B. Other whole UTF-8 characters go out as they are:
// "a\x1b]0;x\x07" gives "a\\x1B]0;x\\x07".
std::string printable(std::string_view text);

// As printable, and a double quote or a backslash with a backslash before
// it, for a text shown between double quotes.
std::string printableQuoted(std::string_view text);

} // namespace zok
