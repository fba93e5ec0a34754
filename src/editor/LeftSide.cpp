// The radio-wide settings of page rows 6 to 15: ENTER steps a value through
// its cycle, "C" resets four of them, and the ID number and the priority
// channel take digits. Every change goes into settingText (and the hidden flag
// of the row) at once; nothing here needs a commit.
#include <string>

#include "core/Format.h"
#include "editor/FieldHandlers.h"
#include "image/SettingValues.h"
#include "image/WordMap.h"

namespace zok {

namespace {

constexpr int valueColumn = 22;
constexpr int valueAreaWidth = 7; // columns 22 to 28

// ENTER on an on/off setting turns the setting the text shows the other way
// (the battery saver too: a text without "ON" steps to ON).
void stepOnOff(std::string& value, OnOff& flag) {
    flag = otherOnOff(onOffFlag(value));
    value = onOffText(flag);
}

void stepValue(Session& s, int row) {
    std::string& value = s.page.settingText[valueAtRow(row)];
    switch (valueAtRow(row)) {
    case valueAt::radioType:
        s.page.bandFlag = otherBand(bandOf(value));
        value = radioTypeText(s.page.bandFlag);
        break;
    case valueAt::numberOfChannels:
        s.page.channelCountFlag = otherChannelCount(channelCountOf(value));
        value = channelCountText(s.page.channelCountFlag);
        break;
    case valueAt::idNumber: value = steppedIdNumber(value); break;
    case valueAt::batterySaver: stepOnOff(value, s.page.batterySaverFlag); break;
    case valueAt::txTimeOut: value = steppedTimeOut(value); break;
    case valueAt::scanHoldTime: value = steppedScanHold(value); break;
    case valueAt::priorityChannel: value = steppedPriorityChannel(value); break;
    case valueAt::priorityMode: value = steppedPriorityMode(value); break;
    case valueAt::priKeyLockout: stepOnOff(value, s.page.priKeyLockoutFlag); break;
    case valueAt::entClrKeyLockout: stepOnOff(value, s.page.entClrKeyLockoutFlag); break;
    default: break;
    }
}

// The value text and one blank from column 22; never past column 31, so
// that the bar of column 32 stays.
void redisplay(const Session& s, Console& console, int row) {
    std::string text = s.page.settingText[valueAtRow(row)] + " ";
    console.locate(row, valueColumn);
    console.normalColours();
    console.write(text.substr(0, 10));
}

bool clearable(int row) { return row == 8 || row == 10 || row == 11 || row == 12; }

const char* clearedValue(int row) {
    switch (row) {
    case 8: return "       ";
    case 10: return "    OFF";
    case 11: return "0.0 SEC";
    default: return "      1";
    }
}

// Digits shift in from the right, calculator fashion: 7 positions for the ID
// number, 2 for the priority channel.
Next enterDigit(Session& s, Console& console, int row, int keyCode) {
    std::string& value = s.page.settingText[valueAtRow(row)];
    if (keyCode < '0' || keyCode > '9') {
        console.beep();
        redisplay(s, console, row);
        return Next::fieldStart;
    }
    const std::size_t width = row == 8 ? 7 : 2;
    std::string digits = padLeft(value, width).substr(0, width);
    std::string result = digits.substr(1) + static_cast<char>(keyCode);
    if (row == 12) {
        if (leadingValue(result) > 14) result = std::string(" ") + static_cast<char>(keyCode);
        // Channel 0 does not exist: such a digit is refused and the channel stays.
        if (leadingValue(result) == 0) {
            console.beep();
            redisplay(s, console, row);
            return Next::fieldStart;
        }
    }
    value = result;
    console.locate(row, valueColumn);
    console.normalColours();
    console.write(result + std::string(valueAreaWidth - width, ' '));
    return Next::fieldStart;
}

} // namespace

Next handleLeftSideKey(Session& session, Console& console, int keyCode) {
    const int row = session.cursorRow;
    if (row < 6 || row > 15) return Next::beep;
    if (keyCode == ascii::enter) {
        stepValue(session, row);
        redisplay(session, console, row);
        return Next::fieldStart;
    }
    if (keyCode == 'C') {
        if (!clearable(row)) return Next::beep;
        session.page.settingText[valueAtRow(row)] = clearedValue(row);
        redisplay(session, console, row);
        return Next::fieldStart;
    }
    if (row != 8 && row != 12) return Next::beep;
    return enterDigit(session, console, row, keyCode);
}

} // namespace zok
