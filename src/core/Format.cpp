/*
 * Turns numbers into console text and text back into numbers, and cuts, pads and upper-cases
 * strings. The functions share no state and take their input by value or view. Widths count bytes,
 * so a caller that wants one column per character passes single-byte text.
 */
#include "core/Format.h"

#include <cmath>
#include <cstdio>

namespace zok {

std::string shortNumber(double value) {
    char buffer[64];
    // The sign comes off before formatting so that a leading zero is at index 0: -0.5 gives "0.5",
    // then ".5", then "-.5". Beyond seven digits %g rounds or turns to an exponent: 12345678 gives
    // "1.234568e+07".
    std::snprintf(buffer, sizeof buffer, "%.7g", std::fabs(value));
    std::string digits = buffer;
    if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
    return (value < 0 ? "-" : "") + digits;
}

std::string numberText(double value) {
    std::string digits = shortNumber(std::fabs(value));
    return (value < 0 ? "-" : " ") + digits + " ";
}

std::string fitText(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

std::string padLeft(std::string_view text, std::size_t width) {
    // Both sizes are unsigned, so the comparison must come first: for a longer text the
    // subtraction would wrap to a huge count.
    std::string out(text.size() >= width ? 0 : width - text.size(), ' ');
    return out.append(text);
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(upperCaseCode(static_cast<unsigned char>(c)));
    return out;
}

std::string numberField(double value, int width, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
    std::string out = buffer;
    // A value too wide for its field is shown with a "%" in front, as the console does.
    if (static_cast<int>(out.size()) > width) out = "%" + out;
    return out;
}

double leadingValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0;
    bool point = false;
    double scale = 1;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            if (point) {
                // "2.75" runs 2, then 0.7 at scale 0.1, then 0.05 at scale 0.01. A second point
                // ends the number.
                scale /= 10;
                value += (c - '0') * scale;
            } else {
                value = value * 10 + (c - '0');
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    return negative ? -value : value;
}

} // namespace zok
