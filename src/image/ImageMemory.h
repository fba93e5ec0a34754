#pragma once
// The image memory's cleared state and the small text helpers the codec,
// the link and the option words editor share.
#include <array>
#include <cstdint>
#include <string>

#include "image/Page.h"

namespace zok {

inline const std::string clearedFreqText = "  0.0   ";
inline const std::string clearedCodeText = "  0.0";

// The characters 6 to 8 of a frequency text for each 12.5 kHz step 0 to 7.
extern const std::array<std::string, 8> fractionText;

// Clears the channel texts and scan flags, all 64 image words and the
// setting entries of page rows 2 to 5.
void initializeImage(Page& page);

// The low 16 bits of a word value as 4 upper-case hexadecimal digits.
std::string hexWordText(long value);
// "A".."F" give 10..15; any other character its code minus 48.
int hexDigitValue(char c);

} // namespace zok
