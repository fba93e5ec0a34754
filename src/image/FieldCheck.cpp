#include "image/FieldCheck.h"

namespace zok {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of one digit position: a blank is the digit 0.
int digitAt(std::string_view text, std::size_t i) { return text[i] == ' ' ? 0 : text[i] - '0'; }

// True when character 4 is the point and every other character a digit or a
// blank: the layout the encoder reads position by position.
bool pointLayout(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (i == 3 ? c != '.' : !(isDigit(c) || c == ' ')) return false;
    }
    return true;
}

// True when the text reads as the number 0: leading blanks, a sign, then
// digits, blanks and one point up to the first other character, with no
// digit but 0 among them.
bool readsAsZero(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    bool point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '0' || c == ' ') continue;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        return !isDigit(c);
    }
    return true;
}

} // namespace

bool frequencyAcceptable(std::string_view text, Band band) {
    if (text.size() != 8) return false;
    if (readsAsZero(text)) return true;
    if (!pointLayout(text)) return false;
    // The frequency in units of 100 Hz, exactly: characters 1 to 3 are MHz,
    // 5 to 8 the four decimals.
    long units = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != 3) units = units * 10 + digitAt(text, i);
    long belowHundredKilohertz = units % 1000;
    if (band == Band::vhf) {
        if (units < 1360000 || units > 1740000) return false;
        return belowHundredKilohertz % 125 == 0 || belowHundredKilohertz % 50 == 0;
    }
    // 400.0000 MHz packs into the word that means "no frequency", so the radio
    // cannot hold it: a write would silently drop the channel.
    if (units <= 4000000 || units >= 6000000) return false;
    return belowHundredKilohertz % 125 == 0;
}

bool codeAcceptable(std::string_view text) {
    if (text.size() != 5) return false;
    if (text[0] == 'D') {
        if (text[4] != ' ' && text[4] != '-') return false;
        for (std::size_t i = 1; i <= 3; ++i) {
            char c = text[i];
            if (!(c == ' ' || (c >= '0' && c <= '7'))) return false;
        }
        return true;
    }
    if (!pointLayout(text)) return false;
    int tenths = 1000 * digitAt(text, 0) + 100 * digitAt(text, 1) + 10 * digitAt(text, 2) + digitAt(text, 4);
    return tenths <= 2550;
}

std::string normalisedFrequency(std::string text) {
    for (std::size_t i = text.size(); i > 6; --i) {
        char& c = text[i - 1];
        if (c != ' ' && c != '0') break;
        c = ' ';
    }
    return text;
}

} // namespace zok
