#pragma once
// The word map of the radio's EEPROM image: where every setting lives, as
// named bit fields, and the conversion between each field and the text the
// main page shows for it. Decoding turns any word into a text. Encoding turns
// the texts the page holds back into words; a radio-wide value that has no
// encoding is first brought to the nearest legal value of its own field, so
// that no setting ever borrows from or spills into its neighbours.
// Frequencies and squelch codes are packed digit by digit as the page shows
// them; the field commit keeps the typed ones in band and legal.
#include <cstdint>
#include <string>
#include <string_view>

#include "image/SettingFlags.h"

namespace zok {

// --- words ---------------------------------------------------------------------

namespace wordAt {
constexpr int scan = 0;        // scan flags, user QUIETLINK enable, battery saver (inverted)
constexpr int settings = 1;    // priority, lockouts, time-out, scan hold
constexpr int idFirst = 2;     // ID digits 1 to 3
constexpr int idSecond = 3;    // ID digits 4 to 7
constexpr int firstOption = 4; // option words 1 to 4 are words 4 to 7, never interpreted
constexpr int lastOption = 7;
constexpr bool isOption(int address) { return address >= firstOption && address <= lastOption; }
} // namespace wordAt

// Word address of the frequency word of channel ch (1..14), side 1 RX or 2 TX.
constexpr int frequencyWordAt(int ch, int side) { return 4 * ch + 2 * side + 2; }
// Word address of the squelch code word of channel ch (1..14), side 1 RX or 2 TX.
constexpr int codeWordAt(int ch, int side) { return 4 * ch + 2 * side + 3; }

// --- bit fields ------------------------------------------------------------------

// A run of `width` bits starting at bit `shift` of a word.
struct BitField {
    int shift;
    int width;
    constexpr unsigned mask() const { return ((1u << width) - 1u) << shift; }
    constexpr int of(unsigned word) const { return static_cast<int>((word & mask()) >> shift); }
    // The field's bits for a value, which must already fit the field.
    constexpr unsigned bits(int value) const { return (static_cast<unsigned>(value) << shift) & mask(); }
};

namespace scanBits {
// Bit c-1 holds the scan flag of channel c.
constexpr BitField scanFlag(int ch) { return {ch - 1, 1}; }
constexpr BitField quietLink{14, 1};
constexpr BitField batterySaverOff{15, 1}; // 1 = BATTERY SAVER OFF
} // namespace scanBits

namespace settingsBits {
constexpr BitField priorityChannel{0, 4}; // channel number minus 1
constexpr BitField entClrKeyLockout{4, 1};
constexpr BitField priKeyLockout{5, 1};
constexpr BitField priorityMode{6, 2};    // 0 A, 1 D, 2 B, 3 C
constexpr BitField txTimeOut{8, 4};       // units of 15 s, 0 = OFF
constexpr BitField scanHold{12, 4};       // units of 0.5 s
} // namespace settingsBits

namespace idBits {
// The word (2 or 3) holding ID digit position p (1..7), and its nibble there.
constexpr int wordOf(int position) { return position <= 3 ? wordAt::idFirst : wordAt::idSecond; }
constexpr BitField digit(int position) {
    return position <= 3 ? BitField{4 * (3 - position), 4} : BitField{4 * (7 - position), 4};
}
constexpr int emptyDigit = 15; // a position without a digit, shown as a blank
} // namespace idBits

namespace vhfBits {
constexpr BitField fiveKhz{15, 1}; // +5 kHz; also set with the 12.5 kHz offset codes
constexpr BitField tensMhz{12, 3};
constexpr BitField unitsMhz{8, 4};
constexpr BitField hundredsKhz{4, 4};
constexpr BitField tensKhz{0, 4};  // 0..9, or 12 = 87.5, 13 = 12.5, 14 = 62.5, 15 = 37.5 kHz
} // namespace vhfBits

namespace uhfBits {
constexpr BitField tensMhz{12, 4};
constexpr BitField unitsMhz{8, 4};
constexpr BitField hundredsKhz{4, 4};
constexpr BitField fiveHundredMhz{3, 1}; // hundreds of MHz: 0 = 4, 1 = 5
constexpr BitField step{0, 3};           // 12.5 kHz steps within the 100 kHz
} // namespace uhfBits

namespace codeBits {
constexpr BitField digital{15, 1};
constexpr BitField inverted{14, 1};       // digital codes only
constexpr BitField digitalMarker{11, 1};  // always written with a digital code, ignored when read
constexpr BitField octal(int digit) { return {3 * (3 - digit), 3}; } // digit 1..3, most significant first
constexpr BitField toneDigit(int digit) { return {4 * (4 - digit), 4}; } // 1 hundreds .. 4 tenths of Hz
} // namespace codeBits

// --- field texts -------------------------------------------------------------------
// The "...Text" functions give the exact page text of a field's value; the
// encoding functions take any page text (7- or 8-character forms, typed or
// loaded) and give the field's value; the radio-wide ones clamp it to the
// field's legal range.

// Frequency word -> 8-character text ("146.52  ", "151.6125", 0 gives "  0.0   ").
std::string frequencyText(std::uint16_t word, Band band);
// 8-character frequency text -> frequency word of the band.
std::uint16_t frequencyWord(std::string_view text, Band band);
// Squelch code word -> 5-character text (" 88.5", "D023-", 0 gives "  0.0").
std::string codeText(std::uint16_t word);
// 5-character squelch code text (tone or "D" digital code) -> code word.
std::uint16_t codeWord(std::string_view text);

// ID words 2 and 3 -> 7-character ID NUMBER text (nibble F a blank, 10..14 "A".."E").
std::string idText(std::uint16_t first, std::uint16_t second);
struct IdWords {
    std::uint16_t first;  // image word 2
    std::uint16_t second; // image word 3
};
// ID NUMBER text -> ID words (blank 15, digits, "A".."E" either case 10..14, else 0).
IdWords idWords(std::string_view text);

// TX time-out units 0..15 -> "    OFF", " 15 SEC" .. "225 SEC".
std::string timeOutText(int units);
// TX TIME-OUT TIMER text -> units of 15 s, the nearest of 0 (OFF) to 15.
int timeOutUnits(std::string_view text);
// Scan hold units 0..15 -> "0.0 SEC" .. "7.5 SEC".
std::string scanHoldText(int units);
// SCAN HOLD TIME text -> units of 0.5 s, the nearest of 0 to 15.
int scanHoldUnits(std::string_view text);
// Priority channel bits 0..15 -> "      1" .. "     16".
std::string priorityChannelText(int bits);
// PRIORITY CHANNEL text (7 characters, or 2 when typed with digits) -> bits 0..15; 0 counts as 1.
int priorityChannelBits(std::string_view text);
// Priority mode code 0..3 -> "      A", "      D", "      B", "      C".
std::string priorityModeText(int code);
// PRIORITY MODE text -> code of its first non-blank letter; anything but "A".."D" gives A (0).
int priorityModeCode(std::string_view text);

// On -> "     ON", off -> "    OFF" (battery saver and both key lockouts).
std::string onOffText(OnOff flag);
// VHF -> "    VHF", UHF -> "    UHF".
std::string radioTypeText(Band band);
// Fourteen -> "     14", two -> "      2".
std::string channelCountText(ChannelCount count);

// The flag a page text stands for, read back from any text the page or a file
// may hold: the text's mark anywhere in it decides.
OnOff onOffFlag(std::string_view text);             // "ON" gives on ("OFF" holds no "ON")
OnOff batterySaverFlag(std::string_view text);      // anything but "OFF" gives on, the radio's default
Band bandOf(std::string_view text);                 // "VHF" gives VHF
ChannelCount channelCountOf(std::string_view text); // a "2" gives two

// The settings word (word 1) as its six fields.
struct Settings {
    int priorityChannelBits = 0;
    int entClrKeyLockout = 0;
    int priKeyLockout = 0;
    int priorityModeCode = 0;
    int timeOutUnits = 0;
    int scanHoldUnits = 0;
};
Settings unpackSettings(std::uint16_t word);
// Each field is clamped to its width first; a lockout is ON for any value but 0.
std::uint16_t packSettings(const Settings& settings);

} // namespace zok
