// The radio text file: what a hand-written or edited file gives, and the
// exact problem lines of bad ones.
#include <gtest/gtest.h>

#include "FormatsFixture.h"
#include "formats/JsonFile.h"
#include "formats/PageFields.h"
#include "formats/RadioFile.h"
#include "formats/TextFile.h"

namespace zok::test {
namespace {

namespace fs = std::filesystem;

// The settings table of a good file, one setting per line from line 2.
const std::string goodSettings = "[settings]\n"
                                 "radio_type = \"VHF\"\n"
                                 "number_of_channels = \"14\"\n"
                                 "id_number = \"\"\n"
                                 "battery_saver = \"ON\"\n"
                                 "tx_time_out_timer = \"OFF\"\n"
                                 "scan_hold_time = \"0.0 SEC\"\n"
                                 "priority_channel = \"1\"\n"
                                 "priority_mode = \"A\"\n"
                                 "pri_key_lockout = \"OFF\"\n"
                                 "ent_clr_key_lockout = \"OFF\"\n"; // line 11

// goodSettings with one line replaced (line 2 is radio_type).
std::string withSetting(int line, const std::string& replacement) {
    // Line numbers in the expected problems depend on this: the text up to the newline is replaced
    // and the newline itself stays, so a one-line replacement leaves the later settings on their
    // lines. A replacement may hold a newline of its own, as the one adding beep does, and then
    // pushes what follows down.
    std::string text = goodSettings;
    std::size_t at = 0;
    for (int l = 1; l < line; ++l) at = text.find('\n', at) + 1;
    return text.replace(at, text.find('\n', at) - at, replacement);
}

std::string repeated(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// Tests change base before loading to see what a file replaces and what it leaves. googletest
// builds a new fixture for each test, so such a change does not reach the next one.
struct TextFiles : ::testing::Test {
    TempDirectory dir;
    Page base = defaultPage();
    LoadOptions options;

    // The extension of the name picks the format, so the same helper serves page.json. Every call
    // loads onto base, not onto the page of the call before, so a test can load many files in a
    // row.
    LoadResult load(const std::string& contents, const std::string& name = "plan.toml") {
        writeFile(dir / name, contents);
        return loadRadioFile(dir / name, base, options);
    }
    // Each problem's and warning's line, the scratch directory left out of
    // the file name.
    std::vector<std::string> problems(const std::string& contents) {
        std::vector<std::string> lines;
        for (const Problem& p : load(contents).problems) {
            std::string text = problemText(p);
            // The slash belongs to the prefix so that the line then begins with plan.toml. rfind
            // with position 0 matches at the very start or not at all, so the directory's path is
            // left alone if it stands further in.
            const std::string prefix = dir.path().string() + "/";
            if (text.rfind(prefix, 0) == 0) text.erase(0, prefix.size());
            lines.push_back(text);
        }
        return lines;
    }
};

TEST_F(TextFiles, AFileWithTheSettingsAloneHasEmptyChannelsAndZeroOptionWords) {
    // Values the file does not mention: the channel and word 5 belong to what a file describes, so
    // leaving them out empties them and does not keep the value of base.
    base.freqText[3][receiveSide] = "146.52  ";
    base.imageMemory[5] = 0x1234;
    base.imageMemory[20] = 0xBEEF; // not part of the page: kept as LOAD keeps it
    LoadResult result = load("# a radio\n" + goodSettings);
    ASSERT_TRUE(result.ok());
    // An empty frequency is 0.0 within eight places, an empty code 0.0 within five, blanks
    // included. The comparison is exact, so a value in other places of the field would fail.
    EXPECT_EQ(result.page.freqText[3][receiveSide], "  0.0   ");
    EXPECT_EQ(result.page.codeText[3][transmitSide], "  0.0");
    EXPECT_EQ(result.page.imageMemory[5], 0);
    EXPECT_EQ(result.page.imageMemory[20], 0xBEEF);
    EXPECT_EQ(result.page.settingText[5], "    VHF ");
    EXPECT_EQ(result.page.settingText[7], "        ");
}

// A value shorter than its field goes to the field's usual place; one as long
// as its field is taken as written.
TEST_F(TextFiles, ValuesArePutInTheirFieldsAsThePageHoldsThem) {
    struct Expect {
        std::string written;
        std::string rxFreq, rxQl, txFreq, txQl;
    };
    // Frequencies start at the left of eight places and tones end at the right of five: 146.52
    // gets two blanks after it, 88.5 one before it, D023 one after it. A single 0 goes to the left
    // as a frequency, while 0.0 takes the form of an empty channel, with two blanks before it. "
    // 146.52" has seven characters and is moved to the left; "146.5   " has eight and stays.
    const Expect cases[] = {
        {"rx_freq = \"146.52\", rx_ql = \"88.5\", tx_freq = \"146.52\", tx_ql = \"D023\"", "146.52  ", " 88.5",
         "146.52  ", "D023 "},
        {"rx_freq = \" 146.52\", rx_ql = \"D023-\", tx_freq = \"0\", tx_ql = \"0.0\"", "146.52  ", "D023-", "0       ",
         "  0.0"},
        {"rx_freq = \"146.5200\", rx_ql = \"088.5\", tx_freq = \"146.5   \", tx_ql = \"7.0\"", "146.5200", "088.5",
         "146.5   ", "  7.0"},
        {"rx_freq = \"151.625\", rx_ql = \"100.0\", tx_freq = \"0.0\", tx_ql = \"D 23 \"", "151.625 ", "100.0",
         "  0.0   ", "D 23 "},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.written);
        LoadResult result = load(goodSettings + "[channels]\n4 = { " + c.written + " }\n");
        // A warning fails the case too, since warnings are in the same list: these values must
        // load without a word.
        for (const Problem& p : result.problems) ADD_FAILURE() << problemText(p);
        EXPECT_EQ(result.page.freqText[4][receiveSide], c.rxFreq);
        EXPECT_EQ(result.page.codeText[4][receiveSide], c.rxQl);
        EXPECT_EQ(result.page.freqText[4][transmitSide], c.txFreq);
        EXPECT_EQ(result.page.codeText[4][transmitSide], c.txQl);
    }
    struct Setting {
        int line;
        const char* written;
        int at;
        const char* text;
    };
    // Short values end at the seventh of eight places, with a blank after them: UHF gets four
    // blanks before it, 12 34 two. For id_number, "1234   " with seven characters loses its blanks
    // and is moved right, while "1234    " with eight is kept to the left as written. " 5      "
    // also fills its field and so is not moved.
    const Setting settings[] = {
        {2, "radio_type = \"UHF\"", 5, "    UHF "},
        {4, "id_number = \"12 34\"", 7, "  12 34 "},
        {4, "id_number = \"1234   \"", 7, "   1234 "},
        {4, "id_number = \"1234    \"", 7, "1234    "},
        {8, "priority_channel = \" 5      \"", 11, " 5      "},
        {8, "priority_channel = \"14\"", 11, "     14 "},
        {6, "tx_time_out_timer = \"105 SEC\"", 9, "105 SEC "},
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.written);
        LoadResult result = load(withSetting(s.line, s.written));
        for (const Problem& p : result.problems) ADD_FAILURE() << problemText(p);
        EXPECT_EQ(result.page.settingText[s.at], s.text);
    }
}

// Values as people write them are taken where the meaning is plain, and
// written back in the program's form; what is not plain stays a problem.
TEST_F(TextFiles, ValuesAsPeopleWriteThemAreTakenInTheProgramsForm) {
    struct Case {
        std::string channel; // channel 2's table
        std::string rxFreq, rxQl, txQl;
        int scan;
        std::string writtenBack; // in the text file written from the page
    };
    // The limit of eight characters applies to the value without its spare zeros: 146.520000 has
    // ten characters and becomes 146.52, 151.6125000 becomes 151.6125. Codes get the capital D,
    // and a tone is given one decimal, so 67 becomes " 67.0" and 100.00 becomes 100.0. The third
    // case has no scan key and expects 0, the same as n.
    const Case cases[] = {
        {"scan = \"y\", rx_freq = \"146.520000\", rx_ql = \"67\", tx_ql = \"d023\"", "146.52  ", " 67.0", "D023 ", 1,
         "rx_freq = \"146.52\""},
        {"scan = \"n\", rx_freq = \"151.6125000\", rx_ql = \"d754-\", tx_ql = \"100.00\"", "151.6125", "D754-", "100.0",
         0, "rx_ql = \"D754-\""},
        {"rx_freq = \"146.520\", rx_ql = \"100\", tx_ql = \"88.500\"", "146.52  ", "100.0", " 88.5", 0,
         "rx_ql = \"100.0\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        LoadResult result = load(goodSettings + "[channels]\n2 = { " + c.channel + " }\n");
        EXPECT_EQ(problems(goodSettings + "[channels]\n2 = { " + c.channel + " }\n"), std::vector<std::string>{});
        EXPECT_EQ(result.page.freqText[2][receiveSide], c.rxFreq);
        EXPECT_EQ(result.page.codeText[2][receiveSide], c.rxQl);
        EXPECT_EQ(result.page.codeText[2][transmitSide], c.txQl);
        EXPECT_EQ(result.page.scanFlag[2], c.scan);
        // Writing the page again must give the program's form and not what the file said, for
        // example rx_ql = "100.0" where 100 was read. With the other channels empty, the fragment
        // can come from channel 2 alone.
        EXPECT_NE(textFileText(result.page).find(c.writtenBack), std::string::npos) << textFileText(result.page);
    }
    struct Setting {
        int line;
        const char* written;
        int at;
        const char* text;
    };
    for (const Setting& s : {
             Setting{2, "radio_type = \"uhf\"", 5, "    UHF "},
             Setting{5, "battery_saver = \"off\"", 8, "    OFF "},
             Setting{5, "battery_saver = \"On\"", 8, "     ON "},
             Setting{6, "tx_time_out_timer = \"60 sec\"", 9, " 60 SEC "},
             Setting{9, "priority_mode = \"b\"", 12, "      B "},
             Setting{10, "pri_key_lockout = \"oN\"", 13, "     ON "},
         }) {
        SCOPED_TRACE(s.written);
        LoadResult result = load(withSetting(s.line, s.written));
        for (const Problem& p : result.problems) ADD_FAILURE() << problemText(p);
        EXPECT_EQ(result.page.settingText[s.at], s.text);
    }
    // Not plain: another value than the radio's step, words that mean
    // something else, a code of two digits.
    EXPECT_EQ(problems(goodSettings + "[channels]\n2 = { scan = \"yes please\", rx_freq = \"146.52001\", rx_ql = "
                                      "\"d08\" }\n"),
              (std::vector<std::string>{
                  "plan.toml:13: channel 2 rx_freq: \"146.52001\": at most 8 characters: a frequency as 146.52 or 0",
                  "plan.toml:13: channel 2 scan: \"yes please\": Y or N",
                  "plan.toml:13: channel 2 rx_ql: \"d08\": " + allowedCode(),
              }));
}

TEST_F(TextFiles, AValueAsLongAsItsFieldIsTakenAsWrittenAndCheckedSo) {
    // The text has eight characters, so its leading blank counts and the value is refused. One
    // character less, " 146.52", would have been moved to the left and accepted.
    LoadResult result = load(goodSettings + "[channels]\n1 = { rx_freq = \" 146.52 \" }\n");
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0].value, " 146.52 ");
    EXPECT_EQ(result.problems[0].line, 13);
}

TEST_F(TextFiles, TheSettingFlagsFollowTheTexts) {
    // A frequency has to suit the band set in the same file. 450.1625 MHz is 36013 steps of 12.5
    // kHz and lies within the UHF range; with radio_type left at VHF it would be outside.
    LoadResult result = load(withSetting(2, "radio_type = \"UHF\"") + "[channels]\n1 = { rx_freq = \"450.1625\" }\n");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.page.bandFlag, Band::uhf);
    // The page keeps a flag beside the text of some settings, and loading must set both. Each load
    // starts from base again, so a flag seen here cannot be left over from the load before.
    result = load(withSetting(3, "number_of_channels = \"2\""));
    EXPECT_EQ(result.page.channelCountFlag, ChannelCount::two);
    result = load(withSetting(10, "pri_key_lockout = \"ON\""));
    EXPECT_EQ(result.page.priKeyLockoutFlag, OnOff::on);
    result = load(withSetting(5, "battery_saver = \"OFF\""));
    EXPECT_EQ(result.page.batterySaverFlag, OnOff::off);
}

TEST_F(TextFiles, EveryProblemOfABadFileIsListedWithItsLine) {
    struct Case {
        std::string contents;
        std::vector<std::string> problems;
    };
    // On the step means a multiple of 5 or of 12.5 kHz. 146.503 MHz is 146503 kHz and fits
    // neither, so it is a plain problem. 135.5 is 135500 kHz, or 27100 steps of 5, and merely lies
    // outside the band, so it is reported with the text of kept after it. 174.005 and 100.005 go
    // the same way.
    const std::string vhf = "0 (none) or 136 to 174 MHz in steps of 5 or 12.5 kHz, as 146.52 (the radio is VHF)";
    // The UHF band has the one step of 12.5 kHz and starts at 400.0125, so 400.0 is just below it.
    // 450.105 MHz is 450105 kHz, or 36008.4 steps. Values outside the band get no kept here, not
    // even 600.0 with its 48000 whole steps.
    const std::string uhf = "0 (none) or 400.0125 to 599.9875 MHz in steps of 12.5 kHz, as 450.1625 (the radio is UHF)";
    // Digits after D run from 0 to 7, so D078 is refused, while D077* fails on its last character.
    // 88.55 has a decimal too many. 300.0 and 799.9 are above 255.0 but well formed, and are kept
    // with a warning.
    const std::string codes =
        "0.0 (none), a tone up to 255.0 Hz as 88.5, or a digital code D000 to D777 (D023- inverted)";
    // Ends the line of a value that is out of range but stays in the page: a warning, listed among
    // the problems in the same way.
    const std::string kept = "; kept as the radio holds it";
    const Case cases[] = {
        {"[settings\n",
         {"plan.toml:1: not a radio text file: Error while parsing table header: expected ']', saw '\\n'"}},
        {goodSettings + "radio_type = \"UHF\"\n",
         {"plan.toml:12: not a radio text file: Error while parsing key-value pair: cannot redefine existing string "
          "'radio_type'"}},
        {"\xff\n", {"plan.toml:1: not a radio text file: Encountered invalid utf-8 sequence"}},
        {"", {"plan.toml: the table settings is missing"}},
        {"[settings]\nradio_type = \"VHF\"\n",
         {"plan.toml:1: the setting number_of_channels is missing: 2 or 14",
          "plan.toml:1: the setting id_number is missing: 7 places, each a digit, a blank or a letter A to E",
          "plan.toml:1: the setting battery_saver is missing: ON or OFF",
          "plan.toml:1: the setting tx_time_out_timer is missing: OFF or 15 SEC to 225 SEC in steps of 15 SEC",
          "plan.toml:1: the setting scan_hold_time is missing: 0.0 SEC to 7.5 SEC in steps of 0.5 SEC",
          "plan.toml:1: the setting priority_channel is missing: a channel from 1 to 14 (15 or 16 as a radio holds "
          "them)",
          "plan.toml:1: the setting priority_mode is missing: A, B, C or D",
          "plan.toml:1: the setting pri_key_lockout is missing: ON or OFF",
          "plan.toml:1: the setting ent_clr_key_lockout is missing: ON or OFF"}},
        {withSetting(2, "radio_type = \"XHF\""), {"plan.toml:2: radio_type: \"XHF\": VHF or UHF"}},
        {withSetting(3, "number_of_channels = \"12\""), {"plan.toml:3: number_of_channels: \"12\": 2 or 14"}},
        {withSetting(3, "number_of_channels = 14"),
         {"plan.toml:3: number_of_channels: \"14\": a text in quotes: 2 or 14"}},
        {withSetting(4, "id_number = \"12345678\""),
         {"plan.toml:4: id_number: \"12345678\": 7 places, each a digit, a blank or a letter A to E"}},
        {withSetting(4, "id_number = \"12f\""),
         {"plan.toml:4: id_number: \"12f\": 7 places, each a digit, a blank or a letter A to E"}},
        {withSetting(5, "battery_saver = \"no\""), {"plan.toml:5: battery_saver: \"no\": ON or OFF"}},
        {withSetting(6, "tx_time_out_timer = \"60\""),
         {"plan.toml:6: tx_time_out_timer: \"60\": OFF or 15 SEC to 225 SEC in steps of 15 SEC; kept as written, "
          "the radio holds it as 60 SEC"}},
        {withSetting(6, "tx_time_out_timer = \"50\""),
         {"plan.toml:6: tx_time_out_timer: \"50\": OFF or 15 SEC to 225 SEC in steps of 15 SEC"}},
        {withSetting(6, "tx_time_out_timer = \"SOON\""),
         {"plan.toml:6: tx_time_out_timer: \"SOON\": OFF or 15 SEC to 225 SEC in steps of 15 SEC"}},
        {withSetting(6, "tx_time_out_timer = \"240 SEC\""),
         {"plan.toml:6: tx_time_out_timer: \"240 SEC\": OFF or 15 SEC to 225 SEC in steps of 15 SEC"}},
        {withSetting(7, "scan_hold_time = \"0.7 SEC\""),
         {"plan.toml:7: scan_hold_time: \"0.7 SEC\": 0.0 SEC to 7.5 SEC in steps of 0.5 SEC"}},
        {withSetting(8, "priority_channel = \"17\""),
         {"plan.toml:8: priority_channel: \"17\": a channel from 1 to 14 (15 or 16 as a radio holds them)"}},
        {withSetting(8, "priority_channel = \" 0\""),
         {"plan.toml:8: priority_channel: \" 0\": a channel from 1 to 14 (15 or 16 as a radio holds them)"}},
        {withSetting(9, "priority_mode = \"E\""), {"plan.toml:9: priority_mode: \"E\": A, B, C or D"}},
        {withSetting(9, "priority_mode = \"ABCDEFGHI\""),
         {"plan.toml:9: priority_mode: \"ABCDEFGHI\": at most 8 characters: A, B, C or D"}},
        {withSetting(10, "pri_key_lockout = \"\\u001b[2J\""),
         {"plan.toml:10: pri_key_lockout: \"\\x1B[2J\": ON or OFF"}},
        {withSetting(11, "ent_clr_key_lockout = \"Ω\""),
         {"plan.toml:11: ent_clr_key_lockout: \"Ω\": characters the page cannot show; ON or OFF"}},
        {goodSettings + "[channels]\n"
                        "1 = { rx_freq = \"146.503\", tx_freq = \"135.5\" }\n"
                        "2 = { rx_freq = \"174.005\", tx_freq = \"152.6030\" }\n"
                        "3 = { rx_freq = \"146.52\", rx_ql = \"300.0\", tx_ql = \"D078\" }\n"
                        "4 = { rx_ql = \"D077*\", tx_ql = \"88.55\", scan = \"x\" }\n",
         {"plan.toml:13: channel 1 rx_freq: \"146.503\": " + vhf,
          "plan.toml:13: channel 1 tx_freq: \"135.5\": " + vhf + kept,
          "plan.toml:14: channel 2 rx_freq: \"174.005\": " + vhf + kept,
          "plan.toml:14: channel 2 tx_freq: \"152.6030\": " + vhf,
          "plan.toml:15: channel 3 rx_ql: \"300.0\": " + codes + kept,
          "plan.toml:15: channel 3 tx_ql: \"D078\": " + codes, "plan.toml:16: channel 4 scan: \"x\": Y or N",
          "plan.toml:16: channel 4 rx_ql: \"D077*\": " + codes, "plan.toml:16: channel 4 tx_ql: \"88.55\": " + codes}},
        {withSetting(2, "radio_type = \"UHF\"") + "[channels]\n"
                                                  "1 = { rx_freq = \"400.0\", tx_freq = \"450.105\" }\n"
                                                  "2 = { rx_freq = \"600.0\", tx_freq = \"146.52\" }\n",
         {"plan.toml:13: channel 1 rx_freq: \"400.0\": " + uhf, "plan.toml:13: channel 1 tx_freq: \"450.105\": " + uhf,
          "plan.toml:14: channel 2 rx_freq: \"600.0\": " + uhf, "plan.toml:14: channel 2 tx_freq: \"146.52\": " + uhf}},
        // A typo is no empty channel: only 0, 0.0 and nothing are.
        {goodSettings + "[channels]\n"
                        "1 = { rx_freq = \"l46.52\", tx_freq = \"O46.52\" }\n"
                        "2 = { rx_freq = \"nan\", tx_freq = \"inf\", rx_ql = \"abc\" }\n"
                        "3 = { rx_freq = \"0\", tx_freq = \"0.0\", rx_ql = \"\", tx_ql = \"0\" }\n"
                        "4 = { rx_freq = \"\", tx_freq = \"-0\", tx_ql = \"0.0\" }\n",
         {"plan.toml:13: channel 1 rx_freq: \"l46.52\": " + vhf, "plan.toml:13: channel 1 tx_freq: \"O46.52\": " + vhf,
          "plan.toml:14: channel 2 rx_freq: \"nan\": " + vhf, "plan.toml:14: channel 2 tx_freq: \"inf\": " + vhf,
          "plan.toml:14: channel 2 rx_ql: \"abc\": " + codes, "plan.toml:16: channel 4 tx_freq: \"-0\": " + vhf}},
        // What an old radio holds comes back as it is, with a warning; what
        // a write would change is a problem.
        {withSetting(8, "priority_channel = \"16\"") + "[channels]\n"
                                                       "1 = { rx_freq = \"100.005\", tx_freq = \"14A.52\" }\n"
                                                       "2 = { rx_ql = \"  7.0\", tx_ql = \"799.9\" }\n",
         {"plan.toml:8: priority_channel: \"16\": a channel from 1 to 14 (15 or 16 as a radio holds them)" + kept,
          "plan.toml:13: channel 1 rx_freq: \"100.005\": " + vhf + kept,
          "plan.toml:13: channel 1 tx_freq: \"14A.52\": " + vhf,
          "plan.toml:14: channel 2 tx_ql: \"799.9\": " + codes + kept}},
        {goodSettings + "[channels]\n15 = {}\nx = {}\n3 = \"146.52\"\n5 = { rx = \"146.52\" }\n",
         {"plan.toml:13: unknown channel \"15\": channels are 1 to 14",
          "plan.toml:14: unknown channel \"x\": channels are 1 to 14",
          "plan.toml:15: channel 3 is not a table such as { scan = \"N\", rx_freq = \"146.52\", ... }",
          "plan.toml:16: unknown key \"rx\" of channel 5: a channel has scan, rx_freq, rx_ql, tx_freq, tx_ql and "
          "name"}},
        {goodSettings + "[option_words]\nword_1 = 0x10000\nword_2 = -1\nword_3 = \"12\"\nword_5 = 0\n",
         {"plan.toml:13: option_words.word_1: \"65536\": a 16-bit word, 0x0000 to 0xFFFF",
          "plan.toml:14: option_words.word_2: \"-1\": a 16-bit word, 0x0000 to 0xFFFF",
          "plan.toml:15: option_words.word_3: \"12\": a 16-bit word, 0x0000 to 0xFFFF",
          "plan.toml:16: unknown option word \"word_5\": they are word_1 to word_4"}},
        {goodSettings + "[radio]\nname = \"x\"\n",
         {"plan.toml:12: unknown key \"radio\": a radio file holds the tables settings, channels and option_words"}},
        {withSetting(11, "ent_clr_key_lockout = \"OFF\"\nbeep = \"ON\""), {"plan.toml:12: unknown setting \"beep\""}},
        // Values of another kind are named as they were written, and a table given as a value as such.
        {"settings = 5\n", {"plan.toml:1: settings: \"5\": a table"}},
        {"channels = [1]\noption_words = \"x\"\n" + goodSettings,
         {"plan.toml:1: channels: \"[...]\": a table", "plan.toml:2: option_words: \"x\": a table"}},
        {withSetting(2, "radio_type = 1.5"), {"plan.toml:2: radio_type: \"1.5\": a text in quotes: VHF or UHF"}},
        {goodSettings + "[channels]\n1 = { rx_freq = 1979-05-27, rx_ql = 07:32:00 }\n",
         {"plan.toml:13: channel 1 rx_freq: \"1979-05-27\": a text in quotes: a frequency as 146.52 or 0",
          "plan.toml:13: channel 1 rx_ql: \"07:32:00\": a text in quotes: " + codes}},
        {goodSettings + "[option_words]\nword_1 = 1.5\nword_2 = 1979-05-27T07:32:00Z\nword_3 = [1]\n",
         {"plan.toml:13: option_words.word_1: \"1.5\": a 16-bit word, 0x0000 to 0xFFFF",
          "plan.toml:14: option_words.word_2: \"1979-05-27T07:32:00Z\": a 16-bit word, 0x0000 to 0xFFFF",
          "plan.toml:15: option_words.word_3: \"[...]\": a 16-bit word, 0x0000 to 0xFFFF"}},
        // Keys of many parts and deep nesting are refused before the TOML library
        // builds them (made here, not stored: tens of thousands of parts).
        {"[" + repeated("a.", 30000) + "a]\n",
         {"plan.toml:1: not a radio text file: a key of more than 32 parts; a radio file's keys have at most 2"}},
        {goodSettings + "a" + repeated(".a", 30000) + " = 1\n",
         {"plan.toml:12: not a radio text file: a key of more than 32 parts; a radio file's keys have at most 2"}},
        {goodSettings + "[channels]\n1 = { rx" + repeated(".x", 40) + " = 1 }\n",
         {"plan.toml:13: not a radio text file: a key of more than 32 parts; a radio file's keys have at most 2"}},
        {goodSettings + "x = " + repeated("[", 30000) + repeated("]", 30000) + "\n",
         {"plan.toml:12: not a radio text file: values nested deeper than 32 levels; a radio file has 1"}},
        {goodSettings + "x = [\n" + repeated("{ a = [", 20) + "\n",
         {"plan.toml:13: not a radio text file: values nested deeper than 32 levels; a radio file has 1"}},
        // Points inside quotes, in strings and comments are no key parts.
        {"\"" + repeated("a.", 40) + "\" = 1 # " + repeated("b.", 40) + "\n" + goodSettings,
         {"plan.toml:1: unknown key \"" + repeated("a.", 40) +
          "\": a radio file holds the tables settings, channels and option_words"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents.substr(0, 400));
        // The whole lists are compared, so the order of the lines is checked as well, and a
        // further problem after the expected ones fails the case.
        EXPECT_EQ(problems(c.contents), c.problems);
    }
}

TEST_F(TextFiles, ABadFileChangesNothing) {
    base.freqText[1][receiveSide] = "146.52  ";
    // The frequency is a good one, and still must not get into the page: one problem in radio_type
    // keeps the rest of the file out as well.
    LoadResult result = load(withSetting(2, "radio_type = \"XHF\"") + "[channels]\n1 = { rx_freq = \"147.0\" }\n");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.page.freqText[1][receiveSide], "146.52  ");
    EXPECT_EQ(result.page.settingText[5], base.settingText[5]);
}

// A channel's name: read as written, checked as any value (printable, at
// most 32 characters, on a channel in use), written after TX QL only for the
// channels that have one; the text file and JSON alike.
TEST_F(TextFiles, ChannelNamesAreReadCheckedAndWrittenBack) {
    const std::string allowed = "a name of printable characters, not blanks or marks alone (no tabs, line ends, "
                                "control, format, private-use or unassigned characters)";
    struct Case {
        std::string channel; // channel 3's table
        std::string name;    // the name read; for a problem, empty
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"rx_freq = \"146.52\", name = \"Repeater North\"", "Repeater North", {}},
        {"tx_freq = \"146.52\", name = \"Fire, \\\"Dispatch\\\" 2\"", "Fire, \"Dispatch\" 2", {}},
        {"rx_freq = \"146.52\", name = \"W\u00f6rth am See\"", "W\xC3\xB6rth am See", {}},
        {"rx_freq = \"146.52\", name = \"" + std::string(32, 'x') + "\"", std::string(32, 'x'), {}},
        // 32 characters of two bytes each.
        {"rx_freq = \"146.52\", name = \"" + repeated("\xC3\xA9", 32) + "\"", repeated("\xC3\xA9", 32), {}},
        {"rx_freq = \"146.52\", name = \"\"", "", {}},
        {"rx_freq = \"146.52\", name = \"\\u200Bx\"",
         "",
         {"plan.toml:13: channel 3 name: \"\\xE2\\x80\\x8Bx\": " + allowed}},
        {"rx_freq = \"146.52\", name = \"x\\uFEFF\"",
         "",
         {"plan.toml:13: channel 3 name: \"x\\xEF\\xBB\\xBF\": " + allowed}},
        {"rx_freq = \"146.52\", name = \"\\uE000\"",
         "",
         {"plan.toml:13: channel 3 name: \"\\xEE\\x80\\x80\": " + allowed}},
        {"rx_freq = \"146.52\", name = \"  \"", "", {"plan.toml:13: channel 3 name: \"  \": " + allowed}},
        {"rx_freq = \"146.52\", name = \"\\u0301\"", "", {"plan.toml:13: channel 3 name: \"\xCC\x81\": " + allowed}},
        {"rx_freq = \"146.52\", name = \"Fire\\tDispatch\"",
         "",
         {"plan.toml:13: channel 3 name: \"Fire\\x09Dispatch\": " + allowed}},
        {"rx_freq = \"146.52\", name = \"a\\nb\"", "", {"plan.toml:13: channel 3 name: \"a\\x0Ab\": " + allowed}},
        {"rx_freq = \"146.52\", name = \"\\u001b]0;x\\u0007\"",
         "",
         {"plan.toml:13: channel 3 name: \"\\x1B]0;x\\x07\": " + allowed}},
        {"rx_freq = \"146.52\", name = \"\\u0085\"", "", {"plan.toml:13: channel 3 name: \"\\xC2\\x85\": " + allowed}},
        {"rx_freq = \"146.52\", name = \"abc\\u202Edef\"",
         "",
         {"plan.toml:13: channel 3 name: \"abc\\xE2\\x80\\xAEdef\": " + allowed}},
        {"rx_freq = \"146.52\", name = 5", "", {"plan.toml:13: channel 3 name: \"5\": a text in quotes: " + allowed}},
        {"name = \"Spare\"",
         "",
         {"plan.toml:13: channel 3 name: \"Spare\": a name only on a channel in use: this channel has no RX or TX "
          "frequency"}},
        {"rx_freq = \"0\", tx_freq = \"0.0\", name = \"Spare\"",
         "",
         {"plan.toml:13: channel 3 name: \"Spare\": a name only on a channel in use: this channel has no RX or TX "
          "frequency"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        const std::string contents = goodSettings + "[channels]\n3 = { " + c.channel + " }\n";
        EXPECT_EQ(problems(contents), c.problems);
        LoadResult result = load(contents);
        // A case with problems ends here: a refused file leaves the page as base was, so it has
        // nothing to say about the name.
        if (!c.problems.empty()) continue;
        EXPECT_EQ(result.page.channelName[3], c.name);
        for (int ch : {1, 2, 4, 14}) EXPECT_EQ(result.page.channelName[ch], "") << ch;
        // JSON holds the same name.
        ASSERT_TRUE(saveRadioFile(result.page, dir / "page.json").empty());
        EXPECT_EQ(loadRadioFile(dir / "page.json", base, options).page.channelName[3], c.name);
    }

    // A long name is cut, told as a warning, and the file is taken.
    LoadResult cut =
        load(goodSettings + "[channels]\n3 = { rx_freq = \"146.52\", name = \"" + std::string(33, 'x') + "\" }\n");
    // A cut name leaves a line in problems, and ok() is true all the same: a caller has to ask
    // ok() and not whether the list is empty.
    EXPECT_TRUE(cut.ok());
    EXPECT_EQ(
        problems(goodSettings + "[channels]\n3 = { rx_freq = \"146.52\", name = \"" + std::string(33, 'x') + "\" }\n"),
        (std::vector<std::string>{"plan.toml:13: channel 3 name: \"" + std::string(33, 'x') +
                                  "\": a name of at most 32 characters: cut to \"" + std::string(32, 'x') + "\""}));
    EXPECT_EQ(cut.page.channelName[3], std::string(32, 'x'));

    // Written last in the channel's line, only where there is a name.
    Page page = defaultPage();
    page.freqText[1][receiveSide] = page.freqText[1][transmitSide] = "146.52  ";
    page.freqText[2][receiveSide] = page.freqText[2][transmitSide] = "146.94  ";
    const std::string unnamed = textFileText(page);
    page.channelName[2] = "Repeater \"North\"";
    const std::string named = textFileText(page);
    // The search text begins with the newline before channel 1, so it covers two whole lines.
    // Channel 1 has no name and ends right after tx_ql, with no empty name key. Channel 2 gets the
    // comma, the padding of a column and then the name, whose quotes are escaped.
    EXPECT_NE(named.find("\n1  = { scan = \"N\", rx_freq = \"146.52\",   rx_ql = \"0.0\",   tx_freq = \"146.52\",   "
                         "tx_ql = \"0.0\" }\n2  = { scan = \"N\", rx_freq = \"146.94\",   rx_ql = \"0.0\",   "
                         "tx_freq = \"146.94\",   tx_ql = \"0.0\",   name = \"Repeater \\\"North\\\"\" }\n"),
              std::string::npos)
        << named;
    EXPECT_EQ(load(named).page.channelName, page.channelName);
    const std::string json = jsonFileText(page);
    EXPECT_NE(json.find("\"tx_ql\": \"0.0\",\n      \"name\": \"Repeater \\\"North\\\"\"\n    }"), std::string::npos)
        << json;
    page.channelName[2].clear();
    // The key is searched in the whole text, as no other channel has a name either; an empty name
    // must leave out the key and not give an empty text.
    EXPECT_EQ(jsonFileText(page).find("\"name\""), std::string::npos);
    EXPECT_EQ(textFileText(page), unnamed);
}

// A radio, an image file and a word file have no names: loading one onto a
// page with names gives none.
TEST_F(TextFiles, AFileWithoutNamesLeavesNoNameOfTheBase) {
    // Base has both a name and a frequency on channel 1, and the saved page has a frequency there
    // too. The channel is thus in use before and after, and the name cannot be gone merely for
    // want of a frequency.
    base.channelName[1] = "Old";
    base.freqText[1][receiveSide] = "146.52  ";
    // A .toml file could hold a name, unlike the other two, but this one has none: a missing name
    // key clears the name just as a format without names does.
    for (const char* name : {"R.FIL", "R.hex", "R.toml"}) {
        SCOPED_TRACE(name);
        Page page = defaultPage();
        page.freqText[1][receiveSide] = "146.55  ";
        ASSERT_TRUE(saveRadioFile(page, dir / name).empty());
        LoadResult result = loadRadioFile(dir / name, base, options);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.page.channelName[1], "");
    }
}

// A line number appears for a syntax error and for a number too large; in the other cases it is
// left out.
TEST_F(TextFiles, JsonProblemsReadTheSameWithoutLines) {
    struct Case {
        std::string contents;
        std::vector<std::string> problems;
    };
    // Problems come in the alphabetical order of the tables: option_words before settings, though
    // the file has settings first. Words are texts such as "0x8001", as JSON has no hexadecimal
    // numbers. The index in rx_freq[2] counts from 0, so it is the third value. A number of 400
    // digits is beyond a double, whose largest is about 1.8e308. At the nesting limit the path has
    // 16 parts: settings and 15 times [0], or 16 times a, where substr(0, 31) drops the point
    // after the last.
    const Case cases[] = {
        {"{\"settings\": {\"radio_type\": \"VHF\",\n ]",
         {"page.json:2: not a JSON radio file: syntax error while parsing object key - unexpected ']'; expected "
          "string literal"}},
        {"[1, 2]", {"page.json: not a JSON radio file: it is not an object"}},
        {"{\"settings\": {\"radio_type\": null}}", {"page.json: not a JSON radio file: settings.radio_type is null"}},
        {"{\"settings\": {\"radio_type\": \"XHF\", \"number_of_channels\": \"14\", \"id_number\": \"\","
         " \"battery_saver\": \"ON\", \"tx_time_out_timer\": \"OFF\", \"scan_hold_time\": \"0.0 SEC\","
         " \"priority_channel\": \"1\", \"priority_mode\": \"A\", \"pri_key_lockout\": \"OFF\","
         " \"ent_clr_key_lockout\": \"OFF\"}, \"option_words\": {\"word_1\": \"0x12345\", \"word_2\": \"0x8001\"}}",
         {"page.json: option_words.word_1: \"0x12345\": a 16-bit word, 0x0000 to 0xFFFF",
          "page.json: radio_type: \"XHF\": VHF or UHF"}},
        // The wrong kind of value, named as such.
        {"{\"settings\": 5}", {"page.json: settings: \"5\": a table"}},
        {"{\"settings\": 1.5, \"channels\": [1], \"option_words\": true}",
         {"page.json: channels: \"[...]\": a table", "page.json: option_words: \"true\": a table",
          "page.json: settings: \"1.5\": a table"}},
        // Numbers beyond a double, whatever value they are given for.
        {"{\"settings\": {\"id_number\": 1e999999}}",
         {"page.json:1: settings.id_number: \"1e999999\": a number far beyond any value of a radio file"}},
        {"{\"settings\": {},\n\"option_words\": {\"word_1\": -" + repeated("9", 400) + "}}",
         {"page.json:2: option_words.word_1: \"-" + repeated("9", 400) +
          "\": a number far beyond any value of a radio file"}},
        {"{\"channels\": {\"1\": {\"rx_freq\": [1, 2, 1e400]}}}",
         {"page.json:1: channels.1.rx_freq[2]: \"1e400\": a number far beyond any value of a radio file"}},
        // A key given twice is refused, as the text file refuses it.
        {"{\"settings\": {\"radio_type\": \"VHF\", \"radio_type\": \"UHF\"}}",
         {"page.json: not a JSON radio file: the key \"settings.radio_type\" is given twice"}},
        {"{\"channels\": {}, \"settings\": {}, \"channels\": {}}",
         {"page.json: not a JSON radio file: the key \"channels\" is given twice"}},
        // Nesting is bounded while parsing (made here, not stored: 100,000 levels).
        {"{\"settings\": " + repeated("[", 100000) + repeated("]", 100000) + "}",
         {"page.json: not a JSON radio file: values nested deeper than 16 levels at settings" + repeated("[0]", 15) +
          "; a radio file has 3"}},
        {repeated("{\"a\": ", 100000) + "1" + repeated("}", 100000),
         {"page.json: not a JSON radio file: values nested deeper than 16 levels at " +
          repeated("a.", 16).substr(0, 31) + "; a radio file has 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents.substr(0, 400));
        std::vector<std::string> lines;
        for (const Problem& p : load(c.contents, "page.json").problems) {
            std::string text = problemText(p);
            // Cuts the directory and its slash by length, without the check that problems() makes.
            // This counts on each line beginning with the full path, as the lines expected here
            // do; a problem without a file name would lose its first characters.
            text.erase(0, dir.path().string().size() + 1);
            lines.push_back(text);
        }
        EXPECT_EQ(lines, c.problems);
    }
}

} // namespace
} // namespace zok::test
