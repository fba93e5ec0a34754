#pragma once
// Every text that comes from outside the program (a file name, a port name,
// a directory, a process name, an option the user typed, a value read from a
// file) goes through here before it reaches a terminal: a crafted name must
// not change the terminal's title or repaint what the user is asked.
#include <string>
#include <string_view>

namespace zok {

// The text with every control byte shown as \xNN: C0 controls, DEL, the C1
// controls in their UTF-8 form (C2 80 to C2 9F, shown as \xC2\x9B) and every
// byte that is no part of a well-formed UTF-8 character, and the marks that
// turn the text's direction around or break its line (U+200E, U+200F, U+2028
// to U+202E, U+2066 to U+2069, each byte as \xNN). Printable ASCII and
// other whole UTF-8 characters go out as they are: "a\x1b]0;x\x07" gives
// "a\\x1B]0;x\\x07".
std::string printable(std::string_view text);

// As printable, and a double quote or a backslash with a backslash before
// it, for a text shown between double quotes.
std::string printableQuoted(std::string_view text);

} // namespace zok
