#include "formats/PageFields.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Format.h"
#include "image/Codec.h"
#include "image/WordMap.h"
#include "image/FieldCheck.h"
#include "image/SettingValues.h"

namespace zok {

const std::array<SettingName, 10> settingNames = {{
    {valueAt::radioType, "radio_type"},
    {valueAt::numberOfChannels, "number_of_channels"},
    {valueAt::idNumber, "id_number"},
    {valueAt::batterySaver, "battery_saver"},
    {valueAt::txTimeOut, "tx_time_out_timer"},
    {valueAt::scanHoldTime, "scan_hold_time"},
    {valueAt::priorityChannel, "priority_channel"},
    {valueAt::priorityMode, "priority_mode"},
    {valueAt::priKeyLockout, "pri_key_lockout"},
    {valueAt::entClrKeyLockout, "ent_clr_key_lockout"},
}};

namespace {

constexpr std::size_t valueWidth = 7; // a setting's text on the page, without its trailing blank

std::string_view trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool allBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

const char* settingKey(int at) {
    for (const SettingName& s : settingNames)
        if (s.at == at) return s.key;
    return "";
}

bool inCycle(const std::vector<std::string>& texts, std::string_view text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// ENTER on an on/off, band or channel-count row gives one of two texts.
// The text is one of the two a flag shows.
template <typename Flag>
bool oneOf(std::string_view text, std::string (*shown)(Flag flag), Flag one, Flag other) {
    return text == shown(one) || text == shown(other);
}

// The PRIORITY CHANNEL as digit entry leaves it: two characters, a blank or
// digit and a digit, a channel from 1 to 14.
bool typedPriorityChannel(std::string_view text) {
    if (text.size() != 2) return false;
    if (!(text[0] == ' ' || (text[0] >= '0' && text[0] <= '9'))) return false;
    if (text[1] < '0' || text[1] > '9') return false;
    double value = leadingValue(text);
    return value >= 1 && value <= 14;
}

// A radio's settings word has room for priority channels 15 and 16, which ENTER
// never steps to; a read shows them, and they go back to the radio unchanged,
// so a file made from such a radio is as good as the radio itself.
bool readPriorityChannel(std::string_view value) {
    return value == priorityChannelText(14) || value == priorityChannelText(15);
}

// Each ID position holds a digit, a blank (no digit) or, as a radio's own ID
// may show, a letter A to E.
bool idAcceptable(std::string_view text) {
    if (text.size() > valueWidth && !allBlank(text.substr(valueWidth))) return false;
    for (char c : text.substr(0, valueWidth))
        if (!(c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'E'))) return false;
    return true;
}

std::string pointPlaced(std::string_view value, std::size_t width) {
    std::size_t point = value.find('.');
    std::string out = point != std::string_view::npos && point < 3 ? std::string(3 - point, ' ') : "";
    out.append(value);
    return fitText(out, std::max(width, out.size()));
}

} // namespace

bool settingAcceptable(int at, std::string_view text) {
    static const std::vector<std::string> timeOuts = steppedCycle(steppedTimeOut, "    OFF");
    static const std::vector<std::string> scanHolds = steppedCycle(steppedScanHold, "0.0 SEC");
    static const std::vector<std::string> priorityChannels = steppedCycle(steppedPriorityChannel, "      1");
    static const std::vector<std::string> priorityModes = steppedCycle(steppedPriorityMode, "      A");
    if (at == valueAt::idNumber) return idAcceptable(text);
    // The page's 7 characters, and at most blanks after them (the start values
    // and the image file carry one).
    if (text.size() > valueWidth && !allBlank(text.substr(valueWidth))) return false;
    std::string_view value = text.substr(0, std::min(text.size(), valueWidth));
    switch (at) {
    case valueAt::radioType: return oneOf(value, radioTypeText, Band::vhf, Band::uhf);
    case valueAt::numberOfChannels: return oneOf(value, channelCountText, ChannelCount::fourteen, ChannelCount::two);
    case valueAt::batterySaver:
    case valueAt::priKeyLockout:
    case valueAt::entClrKeyLockout: return oneOf(value, onOffText, OnOff::on, OnOff::off);
    case valueAt::txTimeOut: return inCycle(timeOuts, value);
    case valueAt::scanHoldTime: return inCycle(scanHolds, value);
    case valueAt::priorityChannel:
        return inCycle(priorityChannels, value) || readPriorityChannel(value) ||
               typedPriorityChannel(text.substr(0, text.find_last_not_of(' ') + 1));
    case valueAt::priorityMode: return inCycle(priorityModes, value);
    default: return false;
    }
}

std::string allowedSetting(int at) {
    switch (at) {
    case valueAt::radioType: return "VHF or UHF";
    case valueAt::numberOfChannels: return "2 or 14";
    case valueAt::idNumber: return "7 places, each a digit, a blank or a letter A to E";
    case valueAt::batterySaver:
    case valueAt::priKeyLockout:
    case valueAt::entClrKeyLockout: return "ON or OFF";
    case valueAt::txTimeOut: return "OFF or 15 SEC to 225 SEC in steps of 15 SEC";
    case valueAt::scanHoldTime: return "0.0 SEC to 7.5 SEC in steps of 0.5 SEC";
    case valueAt::priorityChannel: return "a channel from 1 to 14 (15 or 16 as a radio holds them)";
    case valueAt::priorityMode: return "A, B, C or D";
    default: return "";
    }
}

std::string allowedFrequency(Band band) {
    return band == Band::vhf
               ? "0 (none) or 136 to 174 MHz in steps of 5 or 12.5 kHz, as 146.52 (the radio is VHF)"
               : "0 (none) or 400.0125 to 599.9875 MHz in steps of 12.5 kHz, as 450.1625 (the radio is UHF)";
}

std::string allowedCode() {
    return "0.0 (none), a tone up to 255.0 Hz as 88.5, or a digital code D000 to D777 (D023- inverted)";
}

std::string fieldName(const PageField& field) {
    if (field.kind == PageField::setting) return settingKey(field.at);
    std::string name = "channel " + std::to_string(field.channel) + " ";
    switch (field.kind) {
    case PageField::scan: return name + scanKey;
    case PageField::frequency: return name + (field.side == receiveSide ? rxFreqKey : txFreqKey);
    default: return name + (field.side == receiveSide ? rxQlKey : txQlKey);
    }
}

std::size_t fieldWidth(const PageField& field) {
    switch (field.kind) {
    case PageField::setting:
    case PageField::frequency: return 8;
    case PageField::code: return 5;
    default: return 1;
    }
}

namespace {

bool digitsOnly(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number of whole digits, a point and decimals, with trailing decimal
// zeros dropped down to `keep` decimals: "146.520000" gives "146.52" for 2.
// The same text for any other.
std::string withoutTrailingZeros(std::string_view text, std::size_t keep) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || !digitsOnly(text.substr(0, point)) || !digitsOnly(text.substr(point + 1)))
        return std::string(text);
    std::size_t end = text.size();
    while (end > point + 1 + keep && text[end - 1] == '0') --end;
    return std::string(text.substr(0, end));
}

} // namespace

std::string plainWritten(const PageField& field, std::string_view written) {
    // A text of the field's whole width is the field as it stands, blanks
    // and all: only its letter case can be plain to mend.
    const bool whole = written.size() == fieldWidth(field);
    std::string value(whole ? written : trimmed(written));
    switch (field.kind) {
    case PageField::setting:
        // Every setting's words are upper case ("ON", "UHF", "15 SEC"), so
        // lower case can mean nothing else; an ID's letters stay as written.
        if (field.at != valueAt::idNumber)
            for (char& c : value)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return value;
    case PageField::frequency:
        // The page shows at least two decimals ("146.50") and at most four.
        return whole ? value : withoutTrailingZeros(value, 2);
    case PageField::code:
        if (value.size() >= 4 && value[0] == 'd' && digitsOnly(value.substr(1, 3))) value[0] = 'D';
        if (whole || value.empty() || value[0] == 'D') return value;
        // A tone of whole hertz ("67") is that tone ("67.0").
        if (digitsOnly(value) && value.size() <= 3) return value + ".0";
        return withoutTrailingZeros(value, 1);
    default: return value;
    }
}

std::string canonicalText(const PageField& field, std::string_view written) {
    const std::size_t width = fieldWidth(field);
    const std::string plain = plainWritten(field, written);
    if (written.size() == width) return plain;
    std::string_view value = plain;
    switch (field.kind) {
    case PageField::setting: return padLeft(value, valueWidth) + " ";
    case PageField::frequency: return pointPlaced(value, width);
    case PageField::code:
        if (!value.empty() && value[0] == 'D') return fitText(value, std::max(width, value.size()));
        return pointPlaced(value, width);
    default: return std::string(value);
    }
}

std::string writtenText(const PageField& field, std::string_view pageText) {
    std::string whole = fitText(pageText, std::max(fieldWidth(field), pageText.size()));
    std::string_view value = trimmed(whole);
    if (value.size() != fieldWidth(field) && canonicalText(field, value) == whole) return std::string(value);
    return whole;
}

namespace {

// How a field's text stands with the radio.
struct Verdict {
    enum Kind { fine, warning, problem } kind = fine;
    std::string written; // for a problem: the text a write would give the radio, when there is one
};

// A frequency or code written as empty: "0", "0.0", blanks, or nothing.
bool writtenAsEmpty(std::string_view text) {
    bool point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c != '0' && c != ' ') return false;
    }
    return true;
}

// Character 4 the point, every other character a digit or a blank.
bool pointLayout(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 3 ? c != '.' : !((c >= '0' && c <= '9') || c == ' ')) return false;
    }
    return true;
}

// What the text of a value that the keyboard would not take gives on the
// radio: the same text (a warning) or another one (a problem).
Verdict byRoundTrip(const std::string& decoded, bool same) {
    if (same) return {Verdict::warning, ""};
    return {Verdict::problem, decoded};
}

Verdict frequencyVerdict(const std::string& text, Band band) {
    if (writtenAsEmpty(text)) return {};
    if (!pointLayout(text)) return {Verdict::problem, frequencyText(frequencyWord(text, band), band)};
    if (frequencyAcceptable(text, band)) return {};
    // A blank as the sixth character is the digit 0 to the encoder.
    auto asEncoded = [](std::string t) {
        if (t[5] == ' ') t[5] = '0';
        return normalisedFrequency(t);
    };
    const std::string decoded = frequencyText(frequencyWord(text, band), band);
    return byRoundTrip(decoded, asEncoded(decoded) == asEncoded(text));
}

Verdict codeVerdict(const std::string& text) {
    if (writtenAsEmpty(text) || codeAcceptable(text)) return {};
    if (text[0] != 'D' && !pointLayout(text)) return {Verdict::problem, codeText(codeWord(text))};
    const std::string decoded = codeText(codeWord(text));
    return byRoundTrip(decoded, decoded == text);
}

// The number a setting's text holds, and whatever follows it without its
// blanks: "60 SEC" gives 60 and "SEC".
struct SettingNumber {
    double value = 0;
    std::string rest;
};

// Nothing for a text without a number.
std::optional<SettingNumber> settingNumber(std::string_view text) {
    std::string_view value = trimmed(text);
    std::size_t end = 0;
    bool digits = false, point = false;
    for (; end < value.size(); ++end) {
        const char c = value[end];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    return SettingNumber{leadingValue(value), std::string(trimmed(value.substr(end)))};
}

// A time in whole steps of `unit` up to `most` steps, with or without " SEC":
// the radio holds it, though not as the page writes it.
bool wholeSteps(std::string_view text, double unit, int most) {
    const std::optional<SettingNumber> number = settingNumber(text);
    if (!number || !(number->rest.empty() || number->rest == "SEC")) return false;
    const double steps = number->value / unit;
    return steps == std::floor(steps) && steps >= 0 && steps <= most;
}

Verdict settingVerdict(int at, const std::string& text) {
    if (settingAcceptable(at, text)) {
        // A radio's settings word holds priority channels 15 and 16, which the
        // page never steps to.
        if (at == valueAt::priorityChannel && priorityChannelBits(text) >= 14) return {Verdict::warning, ""};
        return {};
    }
    std::string shown;
    switch (at) {
    case valueAt::txTimeOut:
        if (!wholeSteps(text, 15, 15)) return {Verdict::problem, ""};
        shown = timeOutText(timeOutUnits(text));
        break;
    case valueAt::scanHoldTime:
        if (!wholeSteps(text, 0.5, 15)) return {Verdict::problem, ""};
        shown = scanHoldText(scanHoldUnits(text));
        break;
    case valueAt::priorityChannel: {
        const std::optional<SettingNumber> number = settingNumber(text);
        if (!number || !number->rest.empty() || number->value != std::floor(number->value) || number->value < 1 ||
            number->value > 16)
            return {Verdict::problem, ""};
        shown = priorityChannelText(priorityChannelBits(text));
        break;
    }
    default: return {Verdict::problem, ""};
    }
    // The value has its encoding; the radio shows it in its own words.
    if (trimmed(shown) == trimmed(text)) return {Verdict::warning, ""};
    return {Verdict::warning, std::string(trimmed(shown))};
}

} // namespace

std::vector<FieldProblem> checkPageFields(const Page& page) {
    std::vector<FieldProblem> problems;
    auto judge = [&](const PageField& field, const std::string& text, const Verdict& verdict, std::string allowed) {
        if (verdict.kind == Verdict::fine) return;
        Problem problem{"", 0, fieldName(field), writtenText(field, text), std::move(allowed)};
        if (verdict.kind == Verdict::warning) {
            problem.warning = true;
            problem.allowed += verdict.written.empty() ? "; kept as the radio holds it"
                                                       : "; kept as written, the radio holds it as " + verdict.written;
        }
        problems.push_back(
            {field, std::move(problem), verdict.kind == Verdict::problem ? std::string(trimmed(verdict.written)) : ""});
    };
    for (const SettingName& s : settingNames) {
        const std::string& text = page.settingText[s.at];
        judge({PageField::setting, s.at, 0, 0}, text, settingVerdict(s.at, text), allowedSetting(s.at));
    }
    for (int ch = 1; ch <= channelCount; ++ch) {
        for (int side : {receiveSide, transmitSide}) {
            const std::string& freq = page.freqText[ch][side];
            const Verdict verdict =
                freq.size() > 8 ? Verdict{Verdict::problem, ""} : frequencyVerdict(fitText(freq, 8), page.bandFlag);
            judge({PageField::frequency, 0, ch, side}, freq, verdict, allowedFrequency(page.bandFlag));
        }
        for (int side : {receiveSide, transmitSide}) {
            const std::string& code = page.codeText[ch][side];
            const Verdict verdict = code.size() > 5 ? Verdict{Verdict::problem, ""} : codeVerdict(fitText(code, 5));
            judge({PageField::code, 0, ch, side}, code, verdict, allowedCode());
        }
    }
    return problems;
}

std::vector<Problem> checkPage(const Page& page) {
    std::vector<Problem> problems;
    for (FieldProblem& p : checkPageFields(page))
        if (!p.problem.warning) problems.push_back(std::move(p.problem));
    return problems;
}

std::vector<Problem> checkPageWarnings(const Page& page) {
    std::vector<Problem> warnings;
    for (FieldProblem& p : checkPageFields(page))
        if (p.problem.warning) warnings.push_back(std::move(p.problem));
    return warnings;
}

} // namespace zok
