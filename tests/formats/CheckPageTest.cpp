// checkPage: the page's values by the editor's own rules.
#include <gtest/gtest.h>

#include "FormatsFixture.h"
#include "TestRig.h"
#include "formats/PageFields.h"
#include "formats/PageText.h"
#include "formats/RadioFile.h"
#include "image/Codec.h"
#include "image/SettingValues.h"
#include "image/WordMap.h"

namespace zok::test {
namespace {

std::vector<std::string> problemTexts(const Page& state) {
    std::vector<std::string> out;
    for (const Problem& p : checkPage(state)) out.push_back(problemText(p));
    return out;
}

TEST(CheckPage, TheStartPageHasNoProblems) { EXPECT_TRUE(checkPage(defaultPage()).empty()); }

TEST(CheckPage, SettingsTakeTheTextsThePageGivesThem) {
    struct Case {
        int at;
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {valueAt::radioType, "    VHF", true},
        {valueAt::radioType, "    UHF ", true},
        {valueAt::radioType, "VHF", false},
        {valueAt::radioType, "    VHFX", false},
        {valueAt::radioType, "    vhf", false},
        {valueAt::numberOfChannels, "      2 ", true},
        {valueAt::numberOfChannels, "     12", false},
        {valueAt::idNumber, "       ", true},
        {valueAt::idNumber, "        ", true},
        {valueAt::idNumber, "1234567", true},
        {valueAt::idNumber, "  12 34", true},
        {valueAt::idNumber, "A1 B2CE ", true},
        {valueAt::idNumber, "a1", false},
        {valueAt::idNumber, "1234567X", false},
        {valueAt::idNumber, "12F", false},
        {valueAt::idNumber, "1-2", false},
        {valueAt::batterySaver, "     ON", true},
        {valueAt::batterySaver, "    OFF ", true},
        {valueAt::batterySaver, "      ON", false},
        {valueAt::txTimeOut, "    OFF", true},
        {valueAt::txTimeOut, " 15 SEC", true},
        {valueAt::txTimeOut, "225 SEC ", true},
        {valueAt::txTimeOut, "     60 ", false},
        {valueAt::txTimeOut, " 20 SEC", false},
        {valueAt::txTimeOut, "240 SEC", false},
        {valueAt::scanHoldTime, "0.0 SEC", true},
        {valueAt::scanHoldTime, "7.5 SEC ", true},
        {valueAt::scanHoldTime, "8.0 SEC", false},
        {valueAt::scanHoldTime, "0.7 SEC", false},
        {valueAt::priorityChannel, "      1", true},
        {valueAt::priorityChannel, "     14 ", true},
        {valueAt::priorityChannel, " 5", true},
        {valueAt::priorityChannel, "05", true},
        {valueAt::priorityChannel, "14      ", true},
        {valueAt::priorityChannel, " 0", false},
        {valueAt::priorityChannel, "15", false},
        {valueAt::priorityChannel, "     15", true},
        {valueAt::priorityChannel, "     16", true},
        {valueAt::priorityChannel, "     17", false},
        {valueAt::priorityChannel, "      0", false},
        {valueAt::priorityMode, "      A", true},
        {valueAt::priorityMode, "      D ", true},
        {valueAt::priorityMode, "      E", false},
        {valueAt::priorityMode, "A", false},
        {valueAt::priKeyLockout, "     ON ", true},
        {valueAt::entClrKeyLockout, "ON", false},
    };
    for (const Case& c : cases) {
        Page page = defaultPage();
        page.settingText[c.at] = c.text;
        EXPECT_EQ(checkPage(page).empty(), c.ok) << c.at << " \"" << c.text << "\"";
    }
}

// Every text ENTER can step a setting to passes, and so does every settings
// word a radio can hold (priority channels 15 and 16 included: a file read
// from such a radio must load again).
TEST(CheckPage, EverySteppedAndEveryReadSettingPasses) {
    Page page = defaultPage();
    for (const std::string& t : steppedCycle(steppedTimeOut, "    OFF")) {
        page.settingText[valueAt::txTimeOut] = t;
        EXPECT_TRUE(checkPage(page).empty()) << t;
    }
    EXPECT_EQ(steppedCycle(steppedTimeOut, "    OFF").size(), 16u);
    EXPECT_EQ(steppedCycle(steppedScanHold, "0.0 SEC").size(), 16u);
    EXPECT_EQ(steppedCycle(steppedPriorityChannel, "      1").size(), 14u);
    EXPECT_EQ(steppedCycle(steppedPriorityMode, "      A").size(), 4u);
    const Page start = defaultPage();
    for (unsigned word = 0; word <= 0xFFFF; ++word) {
        Page read = start;
        decodeSettingsWord(read, static_cast<std::uint16_t>(word));
        auto problems = checkPage(read);
        ASSERT_TRUE(problems.empty()) << std::hex << word << ": " << problems[0].field;
    }
}

TEST(CheckPage, FrequenciesByTheFieldCommitsRules) {
    struct Case {
        int bandFlag;
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {1, "  0.0   ", true},  {1, "174.000 ", true},  {1, "174.00  ", true},   {1, "174.005 ", false},
        {1, "152.6375", true},  {1, "152.6030", false}, {1, "135.995 ", false},  {1, "146.52", true},
        {1, "450.1625", false}, {1, "146.5a  ", false}, {0, "450.105 ", false},  {0, "450.1625", true},
        {0, "400.0   ", false}, {0, "400.0125", true},  {0, "599.9875", true},   {0, "600.0   ", false},
        {0, "146.52  ", false}, {0, "  0.0   ", true},  {1, "146.52  x", false},
    };
    for (const Case& c : cases) {
        Page page = defaultPage();
        page.bandFlag = static_cast<Band>(c.bandFlag);
        page.freqText[9][transmitSide] = c.text;
        auto problems = checkPage(page);
        ASSERT_EQ(problems.empty(), c.ok) << c.bandFlag << " \"" << c.text << "\"";
        if (!c.ok) {
            EXPECT_EQ(problems[0].field, "channel 9 tx_freq");
        }
    }
}

TEST(CheckPage, CodesAsTheCodeFieldsAcceptThem) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {" 88.5", true},  {"300.0", false},  {"255.0", true}, {"255.1", false}, {"D078 ", false},
        {"D077*", false}, {"D077-", true},   {"D000 ", true}, {"  0.0", true},  {"88.5", false},
        {"d023 ", false}, {" 88.55", false}, {"  7.0", true},
    };
    for (const Case& c : cases) {
        Page page = defaultPage();
        page.codeText[14][receiveSide] = c.text;
        auto problems = checkPage(page);
        ASSERT_EQ(problems.empty(), c.ok) << "\"" << c.text << "\"";
        if (!c.ok) {
            EXPECT_EQ(problems[0].field, "channel 14 rx_ql");
        }
    }
}

TEST(CheckPage, EveryProblemOfThePageIsListedInPageOrder) {
    Page page = defaultPage();
    page.settingText[valueAt::priorityMode] = "      Q";
    page.freqText[2][receiveSide] = "146.5030";
    page.codeText[2][transmitSide] = "D999 ";
    page.settingText[valueAt::radioType] = "    XHF";
    page.bandFlag = Band::vhf;
    EXPECT_EQ(problemTexts(page),
              (std::vector<std::string>{
                  "radio_type: \"XHF\": VHF or UHF", "priority_mode: \"Q\": A, B, C or D",
                  "channel 2 rx_freq: \"146.5030\": 0 (none) or 136 to 174 MHz in steps of 5 or 12.5 kHz, as 146.52 "
                  "(the radio is VHF)",
                  "channel 2 tx_ql: \"D999\": 0.0 (none), a tone up to 255.0 Hz as 88.5, or a digital code D000 to "
                  "D777 (D023- inverted)"}));
}

// The printout's lines, as `show` prints them: the printout is these lines,
// each ended by the printer's CR LF.
TEST(PageText, IsThePrintoutWithoutItsLineEnds) {
    TestRig rig;
    rig.startUp();
    const Page& page = rig.state.page;
    std::vector<std::string> lines = pageText(page, rig.state.portName, rig.state.fileName);
    ASSERT_EQ(lines.size(), 23u);
    std::string printed;
    for (const std::string& line : lines) printed += line + "\r\n";
    EXPECT_EQ(printed, fixture("printout-start.prn"));
    EXPECT_EQ(lines[3].size(), 80u);
    EXPECT_EQ(lines[5], pageRowText(page, 1, "         ZOK EDITOR"));
}

} // namespace
} // namespace zok::test
