#pragma once
// What the tests of the file commands start from: a small radio's page, and
// a file's bytes as they stand on disk.
#include <fstream>
#include <iterator>
#include <string>

#include "image/Page.h"
#include "core/Eeprom.h"

namespace zok::test {

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A small VHF radio with two channels in use, as a technician might keep it.
inline Page smallRadio() {
    Page page = defaultPage();
    page.settingText[valueAt::idNumber] = "1234567 ";
    page.freqText[1][receiveSide] = "146.52  ";
    page.freqText[1][transmitSide] = "146.52  ";
    page.codeText[1][receiveSide] = " 88.5";
    page.codeText[1][transmitSide] = " 88.5";
    page.freqText[2][receiveSide] = "147.0125";
    page.freqText[2][transmitSide] = "147.6125";
    page.codeText[2][receiveSide] = "D023 ";
    page.codeText[2][transmitSide] = "D754-";
    page.scanFlag[1] = 1;
    return page;
}

} // namespace zok::test
