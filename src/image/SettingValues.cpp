#include "image/SettingValues.h"

#include <algorithm>
#include <cmath>

#include "core/Format.h"

namespace zok {

namespace {

const std::string sevenBlanks(7, ' ');

bool allBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// n as a number: the shortest decimal form, no blanks; whole numbers of any
// size in plain digits (an ID of 9999999 counts on to 10000000).
std::string asNumber(double n) {
    if (n == std::floor(n) && std::fabs(n) < 1e15) return std::to_string(static_cast<long long>(n));
    return shortNumber(n);
}

} // namespace

std::string steppedIdNumber(const std::string& value) {
    if (allBlank(value)) return "      1";
    std::string text = sevenBlanks + asNumber(leadingValue(value) + 1);
    return text.substr(text.size() - 7);
}

std::string steppedTimeOut(const std::string& value) {
    double n = (contains(value, "OFF") ? 0 : leadingValue(value)) + 15;
    if (n > 225) return "    OFF";
    return padLeft(asNumber(n), 3) + " SEC";
}

std::string steppedScanHold(const std::string& value) {
    double n = leadingValue(value) + 0.5;
    std::string number;
    if (n > 7.5) {
        number = "0.0";
    } else {
        number = shortNumber(n);
        if (number == ".5") number = "0.5";
        if (n == std::floor(n)) number += ".0";
    }
    return number + " SEC";
}

std::string steppedPriorityChannel(const std::string& value) {
    double n = leadingValue(value) + 1;
    if (n > 14) n = 1;
    return padLeft(asNumber(n), 7);
}

std::string steppedPriorityMode(const std::string& value) {
    std::size_t first = value.find_first_not_of(' ');
    // A mode text without a letter, or one past "D", starts the cycle again at A.
    if (first == std::string::npos) return "      A";
    unsigned char next = static_cast<unsigned char>(value[first]) + 1;
    if (next == 0 || next > 'D') return "      A";
    return std::string(6, ' ') + static_cast<char>(next);
}

std::vector<std::string> steppedCycle(std::string (*step)(const std::string&), const std::string& start) {
    std::vector<std::string> texts{start};
    for (std::string next = step(start); std::find(texts.begin(), texts.end(), next) == texts.end(); next = step(next))
        texts.push_back(next);
    return texts;
}

} // namespace zok
