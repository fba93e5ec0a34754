#pragma once
// The radio's programming as the files and the radio hold it: the ten
// setting texts, the channel texts and scan flags, the setting flags behind
// the toggled settings, and the 64 words of the EEPROM image (option words 4
// to 7 among them). Nothing of the screen: no label, no cursor, no port.
// Arrays are indexed from 1, as the page numbers its channels; entry 0 is
// unused.
#include <array>
#include <cstdint>
#include <string>

#include "core/Eeprom.h"
#include "image/SettingFlags.h"

namespace zok {

// The settingText entries of the radio-wide settings: page row r shows entry
// r - 1 (rows 6 to 15). Entries 1 to 4 stand for rows 2 to 5, which hold no
// setting and stay empty.
namespace valueAt {
constexpr int radioType = 5;
constexpr int numberOfChannels = 6;
constexpr int idNumber = 7;
constexpr int batterySaver = 8;
constexpr int txTimeOut = 9;
constexpr int scanHoldTime = 10;
constexpr int priorityChannel = 11;
constexpr int priorityMode = 12;
constexpr int priKeyLockout = 13;
constexpr int entClrKeyLockout = 14;
} // namespace valueAt

constexpr int valueAtRow(int row) { return row - 1; }

struct Page {
    std::array<std::string, 15> settingText{};             // valueAt entries, 7 characters and often a blank
    std::array<std::array<std::string, 3>, 15> freqText{}; // [channel][side], 8 characters
    std::array<std::array<std::string, 3>, 15> codeText{}; // [channel][side], 5 characters
    std::array<int, 15> scanFlag{};                        // [channel]: any value but 0 scans
    // [channel]: the technician's label for a channel, as the text, JSON and
    // CSV files keep it (UTF-8; empty: no name). The radio has no place for
    // it: encoding never looks at it, and neither does the editor.
    std::array<std::string, 15> channelName{};
    Band bandFlag = Band::vhf;
    ChannelCount channelCountFlag = ChannelCount::fourteen;
    OnOff batterySaverFlag = OnOff::on;
    OnOff priKeyLockoutFlag = OnOff::off;
    OnOff entClrKeyLockoutFlag = OnOff::off;
    // The radio's EEPROM as last read, cleared, loaded or encoded.
    std::array<std::uint16_t, imageWords> imageMemory{};
};

// The page start-up and INITIALIZE give: the settings' start values, every
// channel cleared, all 64 words 0.
Page defaultPage();

} // namespace zok
