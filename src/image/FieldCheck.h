#pragma once
// The checks a channel-table field must pass before its text is stored, and
// the normal form of a stored frequency. A field is judged as the encoder
// will read it when the radio is written: position by position, a blank in
// a digit position counting as the digit 0, so that what is accepted is what
// the radio receives.
#include <string>
#include <string_view>

#include "image/SettingFlags.h"

namespace zok {

// An 8-character frequency text: 0, or a channel of the band (VHF: 136 to
// 174 MHz on the 5 kHz or 12.5 kHz grid; UHF: 400 to 599.9875 MHz on the
// 12.5 kHz grid), written with the point in character 4.
bool frequencyAcceptable(std::string_view text, Band band);

// A 5-character squelch code: a digital code "D" and three octal digits,
// then a blank or the inversion mark "-"; or a tone of at most 255.0 Hz
// written with the point in character 4.
bool codeAcceptable(std::string_view text);

// Characters 8 and then 7 of a frequency text become blanks while they are
// blanks or "0"; characters 1 to 6 stay as they are.
std::string normalisedFrequency(std::string text);

} // namespace zok
