#pragma once
// The image memory's cleared state and the small text helpers the codec,
// the link and the option words editor share.
#include <array>
#include <cstdint>
#include <string>

#include "image/Page.h"

namespace zok {

// The texts of a cleared channel, and the characters 6 to 8 of a frequency
// text for each 12.5 kHz step 0 to 7. They are constants of the compiler's,
// not strings built when the program starts: a page made while other files'
// constants are being built (a test's fixture page, say) would otherwise read
// them before they exist and take blanks for a cleared channel's "0.0".
inline constexpr char clearedFreqText[] = "  0.0   ";
inline constexpr char clearedCodeText[] = "  0.0";
inline constexpr std::array<const char*, 8> fractionText = {"   ", "125", "25 ", "375", "5  ", "625", "75 ", "875"};

// Clears the channel texts and scan flags, all 64 image words and the
// setting entries of page rows 2 to 5.
void initializeImage(Page& page);

// The low 16 bits of a word value as 4 upper-case hexadecimal digits.
std::string hexWordText(long value);
// "A".."F" give 10..15; any other character its code minus 48.
int hexDigitValue(char c);

} // namespace zok
