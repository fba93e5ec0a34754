#include "image/WordMap.h"

#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "image/ImageMemory.h"

namespace zok {

namespace {

// The value of one character of a page text: its digit, 0 for anything else.
int digitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

unsigned char code(char c) { return static_cast<unsigned char>(c); }

// Page texts are fixed-width; a shorter one (a hand-made file) reads as if
// padded with blanks on the right.
std::string padded(std::string_view text, std::size_t width) {
    std::string out(text);
    if (out.size() < width) out.resize(width, ' ');
    return out;
}

// The nearest whole number of units in 0..most for a value given in seconds;
// negative values and texts without a number give 0.
int nearestUnits(double value, double unit, int most) {
    if (!(value > 0)) return 0;
    double units = value / unit;
    if (units >= most) return most;
    return static_cast<int>(std::lround(units));
}

// A digit put at its field's place without masking: the arithmetic of the
// encoders below carries from one field into the next exactly as the page
// digits add up, so an out-of-range digit from a hand-made file gives the
// word it always gave.
constexpr long placed(int value, BitField field) { return static_cast<long>(value) << field.shift; }

// The frequency digits have the same nibbles in both bands.
static_assert(vhfBits::tensMhz.shift == uhfBits::tensMhz.shift && vhfBits::unitsMhz.shift == uhfBits::unitsMhz.shift &&
              vhfBits::hundredsKhz.shift == uhfBits::hundredsKhz.shift && vhfBits::tensKhz.shift == uhfBits::step.shift);

} // namespace

// --- frequencies ---------------------------------------------------------------------

std::string frequencyText(std::uint16_t word, Band band) {
    if (word == 0) return clearedFreqText;
    if (band == Band::vhf) {
        std::string h = hexWordText(word & ~vhfBits::fiveKhz.mask());
        std::string text = std::string("1") + h[0] + h[1] + "." + h[2] + h[3] + "  ";
        if (vhfBits::fiveKhz.of(word)) text[6] = '5';
        // A 12.5 kHz offset code replaces the 10 kHz digit and the 5 kHz digit.
        switch (h[3]) {
        case 'C': text.replace(5, 3, fractionText[7]); break;
        case 'D': text.replace(5, 3, fractionText[1]); break;
        case 'E': text.replace(5, 3, fractionText[5]); break;
        case 'F': text.replace(5, 3, fractionText[3]); break;
        default: break;
        }
        return text;
    }
    unsigned v = word & ~uhfBits::fiveHundredMhz.mask();
    std::string h = hexWordText(v);
    return std::string(uhfBits::fiveHundredMhz.of(word) ? "5" : "4") + h[0] + h[1] + "." + h[2] +
           fractionText[uhfBits::step.of(v)];
}

std::uint16_t frequencyWord(std::string_view text, Band band) {
    std::string t = padded(text, 8);
    if (leadingValue(t) == 0) return 0;
    if (t[5] == ' ') t[5] = '0';
    // Characters 2, 3, 5 and 6 are the tens and units of MHz and the hundreds
    // and tens of kHz; the hundreds digit and the point are not stored.
    long v = placed(digitValue(t[1]), vhfBits::tensMhz) + placed(digitValue(t[2]), vhfBits::unitsMhz) +
             placed(digitValue(t[4]), vhfBits::hundredsKhz) + placed(digitValue(t[5]), vhfBits::tensKhz);
    if (band == Band::vhf) {
        char fine = t[6];
        if (fine == ' ' || fine == '0') {
            // a 10 kHz channel
        } else if (fine == '5') {
            v += vhfBits::fiveKhz.mask();
        } else {
            // 12.5, 37.5, 62.5, 87.5 kHz: the offset codes 13, 15, 14, 12 with the 5 kHz flag.
            v += vhfBits::fiveKhz.mask() + 4;
            if (code(t[5]) < code('4')) {
                v += 8;
            } else if (t[5] == '6') {
                v += 4;
            }
        }
    } else {
        // The first fraction digit 0, 1, 2, 3, 5, 6, 7, 8 is the 12.5 kHz step 0 to 7.
        if (code(t[5]) > code('4')) v -= 1;
        if (t[0] == '5') v += uhfBits::fiveHundredMhz.mask();
    }
    return static_cast<std::uint16_t>(v & 0xFFFF);
}

// --- squelch codes -----------------------------------------------------------------------

std::string codeText(std::uint16_t word) {
    if (word == 0) return clearedCodeText;
    if (codeBits::digital.of(word)) {
        std::string text = "D";
        for (int d = 1; d <= 3; ++d) text += static_cast<char>('0' + codeBits::octal(d).of(word));
        text += codeBits::inverted.of(word) ? "-" : " ";
        return text;
    }
    std::string h = hexWordText(word);
    if (h[0] == '0') {
        h[0] = ' ';
        if (h[1] == '0') h[1] = ' ';
    }
    return h.substr(0, 3) + "." + h[3];
}

std::uint16_t codeWord(std::string_view text) {
    std::string t = padded(text, 5);
    std::replace(t.begin(), t.begin() + 5, ' ', '0');
    long v;
    if (t[0] == 'D') {
        v = codeBits::digital.mask() | codeBits::digitalMarker.mask();
        if (t[4] == '-') v += codeBits::inverted.mask();
        v += placed(digitValue(t[1]), codeBits::octal(1)) + placed(digitValue(t[2]), codeBits::octal(2)) +
             placed(digitValue(t[3]), codeBits::octal(3));
    } else {
        // Tenths of a hertz in BCD; the point in character 4 is not read.
        v = codeBits::toneDigit(1).bits(digitValue(t[0])) | codeBits::toneDigit(2).bits(digitValue(t[1])) |
            codeBits::toneDigit(3).bits(digitValue(t[2])) | codeBits::toneDigit(4).bits(digitValue(t[4]));
    }
    return static_cast<std::uint16_t>(v & 0xFFFF);
}

// --- ID number -------------------------------------------------------------------------------

std::string idText(std::uint16_t first, std::uint16_t second) {
    // The top nibble of word 2 is not part of the ID.
    std::string text = (hexWordText(first) + hexWordText(second)).substr(1);
    std::replace(text.begin(), text.end(), 'F', ' ');
    return text;
}

IdWords idWords(std::string_view text) {
    std::string t(text.substr(0, std::min<std::size_t>(text.size(), 7)));
    if (t.size() < 7) t.insert(0, 7 - t.size(), ' ');
    unsigned words[2] = {0, 0};
    for (int p = 1; p <= 7; ++p) {
        char c = t[p - 1];
        int d = 0;
        if (c == ' ') {
            d = idBits::emptyDigit;
        } else if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'A' && c <= 'E') {
            // Letters are how decoding shows the nibbles 10 to 14; they go back as read.
            d = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'e') {
            d = c - 'a' + 10;
        }
        words[idBits::wordOf(p) - wordAt::idFirst] |= idBits::digit(p).bits(d);
    }
    return {static_cast<std::uint16_t>(words[0]), static_cast<std::uint16_t>(words[1])};
}

// --- radio-wide settings -----------------------------------------------------------------------

std::string timeOutText(int units) {
    if (units == 0) return "    OFF";
    return padLeft(std::to_string(15 * units), 3) + " SEC";
}

int timeOutUnits(std::string_view text) { return nearestUnits(leadingValue(text), 15, 15); }

std::string scanHoldText(int units) {
    return std::to_string(units / 2) + "." + (units % 2 ? "5" : "0") + " SEC";
}

int scanHoldUnits(std::string_view text) { return nearestUnits(leadingValue(text), 0.5, 15); }

std::string priorityChannelText(int bits) { return padLeft(std::to_string(bits + 1), 7); }

int priorityChannelBits(std::string_view text) {
    double value = leadingValue(text);
    // Channel 0 (typed with digits) and anything below count as channel 1.
    if (!(value >= 1)) return 0;
    if (value >= 16) return 15;
    return static_cast<int>(std::lround(value)) - 1;
}

std::string priorityModeText(int code) {
    static constexpr char letters[] = {'A', 'D', 'B', 'C'};
    return std::string(6, ' ') + letters[code & 3];
}

int priorityModeCode(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    switch (text[i]) {
    case 'B': return 2;
    case 'C': return 3;
    case 'D': return 1;
    default: return 0; // "A", and a mode that has no code
    }
}

OnOff onOffFlag(std::string_view text) { return contains(text, "ON") ? OnOff::on : OnOff::off; }

OnOff batterySaverFlag(std::string_view text) { return contains(text, "OFF") ? OnOff::off : OnOff::on; }

Band bandOf(std::string_view text) { return contains(text, "VHF") ? Band::vhf : Band::uhf; }

ChannelCount channelCountOf(std::string_view text) {
    return contains(text, "2") ? ChannelCount::two : ChannelCount::fourteen;
}

std::string onOffText(OnOff flag) { return flag == OnOff::on ? "     ON" : "    OFF"; }

std::string radioTypeText(Band band) { return band == Band::vhf ? "    VHF" : "    UHF"; }

std::string channelCountText(ChannelCount count) { return count == ChannelCount::fourteen ? "     14" : "      2"; }

Settings unpackSettings(std::uint16_t word) {
    Settings s;
    s.priorityChannelBits = settingsBits::priorityChannel.of(word);
    s.entClrKeyLockout = settingsBits::entClrKeyLockout.of(word);
    s.priKeyLockout = settingsBits::priKeyLockout.of(word);
    s.priorityModeCode = settingsBits::priorityMode.of(word);
    s.timeOutUnits = settingsBits::txTimeOut.of(word);
    s.scanHoldUnits = settingsBits::scanHold.of(word);
    return s;
}

std::uint16_t packSettings(const Settings& s) {
    unsigned word = settingsBits::priorityChannel.bits(std::clamp(s.priorityChannelBits, 0, 15)) |
                    settingsBits::entClrKeyLockout.bits(s.entClrKeyLockout != 0) |
                    settingsBits::priKeyLockout.bits(s.priKeyLockout != 0) |
                    settingsBits::priorityMode.bits(std::clamp(s.priorityModeCode, 0, 3)) |
                    settingsBits::txTimeOut.bits(std::clamp(s.timeOutUnits, 0, 15)) |
                    settingsBits::scanHold.bits(std::clamp(s.scanHoldUnits, 0, 15));
    return static_cast<std::uint16_t>(word);
}

} // namespace zok
