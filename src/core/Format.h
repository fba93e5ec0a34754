#pragma once
// Number and template formatting as the console writes them.
#include <string>
#include <string_view>

namespace zok {

// A number written as a number: a blank (or "-"), the shortest decimal
// digits, a trailing blank. 4 gives " 4 ", -3 gives "-3 ", 0.5 gives " .5 ".
std::string numberText(double value);
// The shortest decimal form alone, no blanks: 15 gives "15", 0.5 gives ".5".
std::string shortNumber(double value);
// String template of width n (a backslash, n-2 blanks, a backslash): the
// text left-aligned, cut or padded with blanks to n characters.
std::string fitText(std::string_view text, std::size_t width);
// The text right-aligned in `width` characters: blanks in front of a shorter
// one, a longer one as it is.
std::string padLeft(std::string_view text, std::size_t width);
// True when `part` occurs anywhere in `text`.
bool contains(std::string_view text, std::string_view part);
// "a".."z" as "A".."Z"; every other character code as it is.
constexpr int upperCaseCode(int code) { return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code; }
// The text with "a".."z" as "A".."Z" and every other byte as it is.
std::string upperCase(std::string_view text);
// A run of "#" of the given width with `decimals` digits after the point,
// right-aligned and padded with blanks on the left ("###.#" is width 5, 1 decimal).
std::string numberField(double value, int width, int decimals = 0);

// The numeric value of a text: leading blanks skipped, then an optional
// sign, digits and one point, read up to the first character that cannot
// continue the number. A text without a leading number is 0.
double leadingValue(std::string_view text);

} // namespace zok
