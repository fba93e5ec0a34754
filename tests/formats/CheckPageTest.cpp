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

// Pages go through checkPage, which returns what the radio cannot be given, and checkPageWarnings,
// which returns what it holds but the keyboard would not take; verdictOf folds both into one
// letter. The table tests change one value of the default page per case and compare that letter.
// The others compare the order and wording of reported problems, run decoded settings words
// through the check, and hold the page's text lines against a stored printout.
std::vector<std::string> problemTexts(const Page& state) {
    std::vector<std::string> out;
    for (const Problem& p : checkPage(state)) out.push_back(problemText(p));
    return out;
}

// 'f' fine, 'w' a warning (the radio holds it, the keyboard would not take
// it), 'p' a problem (the radio cannot be given it).
char verdictOf(const Page& page) {
    // Problems are looked at first, so a page with both a problem and a warning counts as 'p'.
    if (!checkPage(page).empty()) return 'p';
    return checkPageWarnings(page).empty() ? 'f' : 'w';
}

TEST(CheckPage, TheStartPageHasNoProblems) { EXPECT_TRUE(checkPage(defaultPage()).empty()); }

TEST(CheckPage, SettingsTakeTheTextsThePageGivesThem) {
    struct Case {
        int at;
        const char* text;
        char verdict;
    };
    // Words are matched with their padding: "    VHF" passes and "VHF" does not, though one blank
    // after the seven characters is accepted. A time the radio can hold in another layout, such as
    // "     60 " without SEC, gives a warning. 20 and 240 seconds are refused, since the steps are
    // multiples of 15 up to 225. Priority channels 15 and 16 are warnings, 17 a problem.
    const Case cases[] = {
        {valueAt::radioType, "    VHF", 'f'},
        {valueAt::radioType, "    UHF ", 'f'},
        {valueAt::radioType, "VHF", 'p'},
        {valueAt::radioType, "    VHFX", 'p'},
        {valueAt::radioType, "    vhf", 'p'},
        {valueAt::numberOfChannels, "      2 ", 'f'},
        {valueAt::numberOfChannels, "     12", 'p'},
        {valueAt::idNumber, "       ", 'f'},
        {valueAt::idNumber, "        ", 'f'},
        {valueAt::idNumber, "1234567", 'f'},
        {valueAt::idNumber, "  12 34", 'f'},
        {valueAt::idNumber, "A1 B2CE ", 'f'},
        {valueAt::idNumber, "a1", 'p'},
        {valueAt::idNumber, "1234567X", 'p'},
        {valueAt::idNumber, "12F", 'p'},
        {valueAt::idNumber, "1-2", 'p'},
        {valueAt::batterySaver, "     ON", 'f'},
        {valueAt::batterySaver, "    OFF ", 'f'},
        {valueAt::batterySaver, "      ON", 'p'},
        {valueAt::txTimeOut, "    OFF", 'f'},
        {valueAt::txTimeOut, " 15 SEC", 'f'},
        {valueAt::txTimeOut, "225 SEC ", 'f'},
        {valueAt::txTimeOut, "     60 ", 'w'},
        {valueAt::txTimeOut, " 20 SEC", 'p'},
        {valueAt::txTimeOut, "  60 SEC", 'w'},
        {valueAt::txTimeOut, "LATER  ", 'p'},
        {valueAt::txTimeOut, "240 SEC", 'p'},
        {valueAt::scanHoldTime, "0.0 SEC", 'f'},
        {valueAt::scanHoldTime, "7.5 SEC ", 'f'},
        {valueAt::scanHoldTime, "8.0 SEC", 'p'},
        {valueAt::scanHoldTime, "0.7 SEC", 'p'},
        {valueAt::scanHoldTime, "    1.5", 'w'},
        {valueAt::priorityChannel, "      1", 'f'},
        {valueAt::priorityChannel, "     14 ", 'f'},
        {valueAt::priorityChannel, " 5", 'f'},
        {valueAt::priorityChannel, "05", 'f'},
        {valueAt::priorityChannel, "14      ", 'f'},
        {valueAt::priorityChannel, " 0", 'p'},
        {valueAt::priorityChannel, "15", 'w'},
        {valueAt::priorityChannel, "     15", 'w'},
        {valueAt::priorityChannel, "     16", 'w'},
        {valueAt::priorityChannel, "     17", 'p'},
        {valueAt::priorityChannel, "      0", 'p'},
        {valueAt::priorityMode, "      A", 'f'},
        {valueAt::priorityMode, "      D ", 'f'},
        {valueAt::priorityMode, "      E", 'p'},
        {valueAt::priorityMode, "A", 'p'},
        {valueAt::priKeyLockout, "     ON ", 'f'},
        {valueAt::entClrKeyLockout, "ON", 'p'},
    };
    for (const Case& c : cases) {
        // Each case starts from a new default page, so the verdict can come from nothing but the
        // one text changed.
        Page page = defaultPage();
        page.settingText[c.at] = c.text;
        EXPECT_EQ(verdictOf(page), c.verdict) << c.at << " \"" << c.text << "\"";
    }
}

// Every text ENTER can step a setting to passes, and so does every settings
// word a radio can hold (priority channels 15 and 16 included: a file read
// from such a radio must load again).
TEST(CheckPage, EverySteppedAndEveryReadSettingPasses) {
    Page page = defaultPage();
    // The texts come from the step function itself, started at OFF, so the check is held against
    // what stepping really produces.
    for (const std::string& t : steppedCycle(steppedTimeOut, "    OFF")) {
        page.settingText[valueAt::txTimeOut] = t;
        EXPECT_TRUE(checkPage(page).empty()) << t;
    }
    // OFF and 15 to 225 in fifteens make 16 texts, 0.0 to 7.5 in halves make 16, and then there
    // are 14 channels and 4 modes.
    EXPECT_EQ(steppedCycle(steppedTimeOut, "    OFF").size(), 16u);
    EXPECT_EQ(steppedCycle(steppedScanHold, "0.0 SEC").size(), 16u);
    EXPECT_EQ(steppedCycle(steppedPriorityChannel, "      1").size(), 14u);
    EXPECT_EQ(steppedCycle(steppedPriorityMode, "      A").size(), 4u);
    const Page start = defaultPage();
    // The counter is wider than the word: a 16-bit one would wrap from 0xFFFF to 0 and the loop
    // would not end. Each of the 65536 words is decoded into a new copy of the start page, so
    // nothing remains from the word before.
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
        char verdict;
    };
    // bandFlag 1 is VHF and 0 is UHF. 152.6375 passes as 12211 steps of 12.5 kHz; 152.6030 fits
    // neither that grid nor the 5 kHz one. 174.005 is on the grid just above the VHF band and
    // gives a warning, while 450.1625 on VHF is refused. On UHF 450.105 is refused although it
    // fits 5 kHz, and so are the ends 400.0 and 600.0, while 400.0125 and 599.9875 pass.
    const Case cases[] = {
        {1, "  0.0   ", 'f'},
        {1, "174.000 ", 'f'},
        {1, "174.00  ", 'f'},
        {1, "174.005 ", 'w'},
        {1, "152.6375", 'f'},
        {1, "152.6030", 'p'},
        {1, "135.995 ", 'w'},
        {1, "146.52", 'f'},
        {1, "450.1625", 'p'},
        {1, "146.5a  ", 'p'},
        {0, "450.105 ", 'p'},
        {0, "450.1625", 'f'},
        {0, "400.0   ", 'p'},
        {0, "400.0125", 'f'},
        {0, "599.9875", 'f'},
        {0, "600.0   ", 'p'},
        {0, "146.52  ", 'p'},
        {0, "  0.0   ", 'f'},
        {1, "146.52  x", 'p'},
        // Values a radio read holds: out of the band and off the grid come back as they are.
        {1, "100.005 ", 'w'},
        {1, "179.9875", 'w'},
        {1, "135.5   ", 'w'},
        // Letters in a digit position would reach the radio as other digits.
        {1, "14A.52  ", 'p'},
        {1, "17F.F375", 'p'},
        {1, "146.5B  ", 'p'},
        // Only 0, 0.0 and nothing are empty; a typo is no number.
        {1, "0       ", 'f'},
        {1, "        ", 'f'},
        {1, "l46.52  ", 'p'},
        {1, "O46.52  ", 'p'},
        {1, "nan     ", 'p'},
        {1, "inf     ", 'p'},
        {1, "abc     ", 'p'},
        {1, "-0      ", 'p'},
        {0, "abc     ", 'p'},
    };
    for (const Case& c : cases) {
        Page page = defaultPage();
        page.bandFlag = static_cast<Band>(c.bandFlag);
        page.freqText[9][transmitSide] = c.text;
        auto problems = checkPage(page);
        // ASSERT, because after a wrong verdict problems[0] below could read an empty vector.
        ASSERT_EQ(verdictOf(page), c.verdict) << c.bandFlag << " \"" << c.text << "\"";
        if (c.verdict == 'p') {
            EXPECT_EQ(problems[0].field, "channel 9 tx_freq");
        }
    }
}

TEST(CheckPage, CodesAsTheCodeFieldsAcceptThem) {
    struct Case {
        const char* text;
        char verdict;
    };
    // Tones need their five characters: " 88.5" passes, "88.5" and " 88.55" do not. 255.0 is the
    // last tone without a warning; 799.9 still gets one and 999.9 is refused. Digital codes take
    // octal digits, so D077- passes and D078 does not.
    const Case cases[] = {
        {" 88.5", 'f'}, {"300.0", 'w'}, {"255.0", 'f'}, {"255.1", 'w'}, {"D078 ", 'p'},  {"D077*", 'p'}, {"D077-", 'f'},
        {"D000 ", 'f'}, {"  0.0", 'f'}, {"88.5", 'p'},  {"d023 ", 'p'}, {" 88.55", 'p'}, {"  7.0", 'f'}, {"  0.5", 'f'},
        {"799.9", 'w'}, {"999.9", 'p'}, {" A8.5", 'p'}, {"0    ", 'f'}, {"     ", 'f'},  {"abc  ", 'p'},
    };
    for (const Case& c : cases) {
        Page page = defaultPage();
        page.codeText[14][receiveSide] = c.text;
        auto problems = checkPage(page);
        ASSERT_EQ(verdictOf(page), c.verdict) << "\"" << c.text << "\"";
        if (c.verdict == 'p') {
            EXPECT_EQ(problems[0].field, "channel 14 rx_ql");
        }
    }
}

// The priority mode is set first and the radio type last, yet the radio type is reported first:
// the result follows the page, not the order of the changes.
TEST(CheckPage, EveryProblemOfThePageIsListedInPageOrder) {
    Page page = defaultPage();
    page.settingText[valueAt::priorityMode] = "      Q";
    page.freqText[2][receiveSide] = "146.5030";
    page.codeText[2][transmitSide] = "D999 ";
    page.settingText[valueAt::radioType] = "    XHF";
    // The radio type text names no band here, so the VHF in the frequency's message comes from
    // this flag.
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
    // ASSERT, because lines[3] and lines[5] are read below.
    ASSERT_EQ(lines.size(), 23u);
    std::string printed;
    for (const std::string& line : lines) printed += line + "\r\n";
    EXPECT_EQ(printed, fixture("printout-start.prn"));
    EXPECT_EQ(lines[3].size(), 80u);
    // Index 5 is page row 1, and it must be the very text pageRowText gives for that row with this
    // title.
    EXPECT_EQ(lines[5], pageRowText(page, 1, "         ZOK EDITOR"));
}

} // namespace
} // namespace zok::test
