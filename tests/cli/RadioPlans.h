#pragma once
// Radios and files for the tests of the bench commands (ports, dry runs,
// the watch): a two-channel VHF page, its words, and what the simulator got.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CliHarness.h"
#include "SimulatorProcess.h"
#include "formats/RadioFile.h"
#include "image/Codec.h"
#include "image/Page.h"
#include "image/SettingValues.h"

namespace zok::test::bench {

using Words = std::vector<std::uint16_t>;

// A two-channel VHF radio's page with an ID (none: the page's own), a
// frequency on channel 1 and another pair on channel 2, and option words from
// `optionBase` (none: the page's own). `withCodes`: channel 1 has squelch
// codes and channel 2 is in the scan list too.
inline Page twoChannelRadio(const std::string& id, const std::string& freq,
                            std::optional<std::uint16_t> optionBase = 0x1100, bool withCodes = false) {
    Page page = defaultPage();
    page.settingText[valueAt::numberOfChannels] = "      2 ";
    page.channelCountFlag = ChannelCount::two;
    if (!id.empty()) page.settingText[valueAt::idNumber] = id + " ";
    page.freqText[1][receiveSide] = freq;
    page.freqText[1][transmitSide] = freq;
    if (withCodes) {
        page.codeText[1][receiveSide] = " 88.5";
        page.codeText[1][transmitSide] = "D023-";
    }
    page.freqText[2][receiveSide] = "147.0125";
    page.freqText[2][transmitSide] = "147.6125";
    if (withCodes) page.scanFlag[2] = 1;
    if (optionBase)
        for (int w = 4; w <= 7; ++w) page.imageMemory[w] = static_cast<std::uint16_t>(*optionBase + w);
    return page;
}

// The page with settings of its own: a time-out timer, a scan hold, priority channel 2.
inline Page withOwnSettings(Page page) {
    page.settingText[valueAt::txTimeOut] = steppedTimeOut(steppedTimeOut(page.settingText[valueAt::txTimeOut]));
    page.settingText[valueAt::scanHoldTime] = steppedScanHold(steppedScanHold(page.settingText[valueAt::scanHoldTime]));
    page.settingText[valueAt::priorityChannel] = "      2 ";
    return page;
}

// The first 16 words of a page, as a two-channel radio holds them.
inline Words radioWords(const Page& page) {
    auto image = encodedImage(page, false);
    return Words(image.begin(), image.begin() + 16);
}

inline std::vector<std::string> twoChannelVhf(std::vector<std::string> more = {}) {
    std::vector<std::string> options = {"--channels", "2", "--band", "vhf"};
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

// The addresses of the write requests the radio got.
inline std::vector<int> writeRequestsTo(const SimulatorProcess& sim) {
    std::vector<int> addresses;
    std::vector<std::uint8_t> bytes = sim.received();
    for (std::size_t i = 85; i + 2 < bytes.size(); ++i)
        if (bytes[i] >= 64 && bytes[i] < 128) {
            addresses.push_back(bytes[i] - 64);
            i += 2;
        }
    return addresses;
}

// A radio file in a scratch folder.
struct SavedPlan {
    ScratchDir dir;
    std::string path;
    explicit SavedPlan(const Page& page, const std::string& name = "PLAN.FIL") : path(dir / name) {
        EXPECT_TRUE(saveRadioFile(page, path).empty());
    }
};

} // namespace zok::test::bench
