#include "formats/PageFields.h"

#include <algorithm>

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

std::string canonicalText(const PageField& field, std::string_view written) {
    const std::size_t width = fieldWidth(field);
    if (written.size() == width) return std::string(written);
    std::string_view value = trimmed(written);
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

std::vector<FieldProblem> checkPageFields(const Page& page) {
    std::vector<FieldProblem> problems;
    auto refuse = [&](const PageField& field, const std::string& text, std::string allowed) {
        problems.push_back({field, {"", 0, fieldName(field), writtenText(field, text), std::move(allowed)}});
    };
    for (const SettingName& s : settingNames)
        if (!settingAcceptable(s.at, page.settingText[s.at]))
            refuse({PageField::setting, s.at, 0, 0}, page.settingText[s.at], allowedSetting(s.at));
    for (int ch = 1; ch <= channelCount; ++ch) {
        for (int side : {receiveSide, transmitSide}) {
            const std::string& freq = page.freqText[ch][side];
            if (freq.size() > 8 || !frequencyAcceptable(fitText(freq, 8), page.bandFlag))
                refuse({PageField::frequency, 0, ch, side}, freq, allowedFrequency(page.bandFlag));
        }
        for (int side : {receiveSide, transmitSide}) {
            const std::string& code = page.codeText[ch][side];
            if (code.size() > 5 || !codeAcceptable(fitText(code, 5)))
                refuse({PageField::code, 0, ch, side}, code, allowedCode());
        }
    }
    return problems;
}

std::vector<Problem> checkPage(const Page& page) {
    std::vector<Problem> problems;
    for (FieldProblem& p : checkPageFields(page)) problems.push_back(std::move(p.problem));
    return problems;
}

} // namespace zok
