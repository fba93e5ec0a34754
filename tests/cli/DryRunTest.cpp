// write --dry-run against the simulator: what would change, and nothing written.
#include <gtest/gtest.h>

#include <fstream>

#include "RadioPlans.h"
#include "formats/WordFile.h"
#include "image/WordMap.h"

namespace zok::test {
namespace {

using namespace bench;

// The two pages differ only in the ID and in the frequency of channel 1, and the expected lines
// all through these tests follow from that. Both are constants shared by the tests, so a test that
// needs another page changes a copy.
const Page onBench = twoChannelRadio("1111111", "146.52  ");
// Frequency texts are padded with spaces to eight characters, while the change lists print them
// trimmed: "151.625 " appears as "151.625".
const Page planned = twoChannelRadio("2222222", "151.625 ");

TEST(DryRun, ListsWhatWouldChangeAndSendsNoWriteRequest) {
    const Words eeprom = radioWords(onBench);
    SimulatorProcess sim(twoChannelVhf(), eeprom);
    SavedPlan file(planned);
    CliHarness cli;
    CliRun run = cli.run({"write", file.path, "--port", sim.device(), "--dry-run"});
    // The exit status tells the outcome: 0 when nothing would change, 1 when something would, 2
    // when a radio was refused. A status of 1 is therefore the expected result here, not a failure
    // of the run.
    EXPECT_EQ(run.status, 1) << run.err;
    // The list ends with its count, on standard error: standard output holds the changes alone.
    EXPECT_EQ(run.err, "zok-editor: " + sim.device() + ": 3 changes: 1 setting, 2 channel fields; nothing written\n");
    // One changed frequency gives two lines, because receive and transmit are separate fields.
    // With the ID that makes the 3 changes of the summary: 1 setting and 2 channel fields.
    EXPECT_EQ(linesOf(run.out), (std::vector<std::string>{"id_number: \"1111111\" -> \"2222222\"",
                                                          "channel 1 rx_freq: \"146.52\" -> \"151.625\"",
                                                          "channel 1 tx_freq: \"146.52\" -> \"151.625\""}))
        << run.out;
    // Both checks are needed: a write that sent back the values already held would leave the
    // memory equal, and only the request log would show it.
    EXPECT_TRUE(writeRequestsTo(sim).empty());
    EXPECT_EQ(sim.eeprom(), eeprom);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. The flags go after the common arguments, and the lines are the whole expected
// standard output in order.
struct OptionCase {
    const char* name;
    std::vector<std::string> flags;
    std::vector<std::string> lines;
};

const std::string rxLine = "channel 1 rx_freq: \"146.52\" -> \"151.625\"";
const std::string txLine = "channel 1 tx_freq: \"146.52\" -> \"151.625\"";

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would show the parameter as raw bytes.
void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

class DryRunOptions : public ::testing::TestWithParam<OptionCase> {};

// The write's own options decide what it would change.
TEST_P(DryRunOptions, AreAppliedAsTheWriteAppliesThem) {
    const OptionCase& c = GetParam();
    SimulatorProcess sim(twoChannelVhf(), radioWords(onBench));
    Page page = planned;
    // Every case gets a file whose words 4 to 7 differ from the radio, here 0xAA04 to 0xAA07. The
    // cases without --write-option-words thus prove that those words are left out of the list, and
    // the case with it sees them as word_1 to word_4.
    for (int w = 4; w <= 7; ++w) page.imageMemory[w] = static_cast<std::uint16_t>(0xAA00 + w);
    SavedPlan file(page);
    std::vector<std::string> args = {"write", file.path, "--port", sim.device(), "--dry-run"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    CliHarness cli;
    CliRun run = cli.run(args);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(linesOf(run.out), c.lines) << run.out;
}

// Each case differs from "plain" or "keepId" by one choice: --keep-id drops the ID line,
// --write-option-words adds four lines after the channel lines, and --quietlink adds its own line
// last. The closing lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Flags, DryRunOptions,
    ::testing::Values(OptionCase{"keepId", {"--keep-id"}, {rxLine, txLine}},
                      OptionCase{"plain", {}, {"id_number: \"1111111\" -> \"2222222\"", rxLine, txLine}},
                      OptionCase{"optionWords",
                                 {"--keep-id", "--write-option-words"},
                                 {rxLine, txLine, "option_words.word_1: 0x1104 -> 0xAA04",
                                  "option_words.word_2: 0x1105 -> 0xAA05", "option_words.word_3: 0x1106 -> 0xAA06",
                                  "option_words.word_4: 0x1107 -> 0xAA07"}},
                      OptionCase{"quietLink", {"--keep-id", "--quietlink"}, {rxLine, txLine, "quietlink: off -> on"}}),
    [](const ::testing::TestParamInfo<OptionCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(DryRun, ARadioThatHoldsTheFileAlreadyIsExitZero) {
    SimulatorProcess sim(twoChannelVhf(), radioWords(planned));
    SavedPlan file(planned);
    CliHarness cli;
    CliRun run = cli.run({"write", file.path, "--port", sim.device(), "--dry-run"});
    EXPECT_EQ(run.status, 0) << run.err;
    // With a single port the list has no heading and no "no change" line, so standard output is
    // empty. In a fleet the same result gets a line of its own.
    EXPECT_EQ(run.out, "");
}

TEST(DryRun, AFleetGetsABlockPerPortAndTroubleIsExitTwo) {
    SimulatorProcess same(twoChannelVhf(), radioWords(planned));
    SimulatorProcess other(twoChannelVhf(), radioWords(onBench));
    // The simulator is started as a UHF radio while the file is VHF, so this port is the one that
    // must be refused.
    SimulatorProcess uhf({"--channels", "2", "--band", "uhf"}, radioWords(onBench));
    SavedPlan file(planned);
    CliHarness cli;
    CliRun run = cli.run({"write", file.path, "--port", same.device(), "--port", other.device(), "--port", uhf.device(),
                          "--keep-id", "--dry-run"});
    // The three ports would give 0, 1 and 2 on their own; the trouble decides the status of the
    // whole run. The refusal does not keep the other two from being compared.
    EXPECT_EQ(run.status, 2);
    // Blocks follow the order of the ports, and changes are indented by two spaces under their
    // device. The refused radio has no block, only its message on standard error.
    EXPECT_EQ(linesOf(run.out), (std::vector<std::string>{same.device() + ": no change", other.device() + ":",
                                                          "  channel 1 rx_freq: \"146.52\" -> \"151.625\"",
                                                          "  channel 1 tx_freq: \"146.52\" -> \"151.625\""}));
    // The refusal comes first although its port was given last, and the summaries of the compared
    // radios follow. The text is matched whole, so a change in this order fails the test.
    EXPECT_EQ(run.err, "zok-editor: " + uhf.device() + ": the radio is UHF but " + file.path +
                           " is VHF (link failure 6) - nothing was written\n" + "zok-editor: " + same.device() +
                           ": no change; nothing written\n" + "zok-editor: " + other.device() +
                           ": 2 changes: 2 channel fields; nothing written\n");
    for (const SimulatorProcess* sim : {&same, &other, &uhf}) EXPECT_TRUE(writeRequestsTo(*sim).empty());
}

// The empty Duplex column means that the radio transmits where it receives, so one row changes
// both sides of channel 1. The text ends with a newline so that cases can append further rows to
// it.
const std::string channelOne = "Location,Frequency,Duplex,Offset,Skip\n1,151.625000,,0,S\n";

struct ListCase {
    const char* name;
    std::string list;
    std::vector<std::string> flags; // "BASE" stands for the base file
    int status;
    std::vector<std::string> lines; // standard output
    std::string err;                // standard error, DEVICE, LIST and BASE standing for the names
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class DryRunOfAChannelList : public ::testing::TestWithParam<ListCase> {};

// A channel list is put onto what each radio holds, as `write list.csv` puts
// it: only channel lines, unless --id-from or --base say otherwise.
TEST_P(DryRunOfAChannelList, ShowsWhatTheWriteWouldDoToThatRadio) {
    const ListCase& c = GetParam();
    // The radio gets settings that differ from those of the plan, so a setting wrongly taken from
    // elsewhere would show up as an extra line. Only the case with --base expects such lines.
    const Words eeprom = radioWords(withOwnSettings(onBench));
    SimulatorProcess sim(twoChannelVhf(), eeprom);
    SavedPlan base(planned, "base.FIL");
    // The stream is a temporary and closes at the end of this statement, so the list is complete
    // on disk before the command reads it.
    std::ofstream(base.dir / "list.csv") << c.list;
    std::vector<std::string> args = {"write", base.dir / "list.csv", "--port", sim.device(), "--dry-run"};
    // A flag is replaced only when it is exactly "BASE". The base file is saved for each case, but
    // only a case that names it passes it on.
    for (const std::string& flag : c.flags) args.push_back(flag == "BASE" ? base.path : flag);
    CliHarness cli;
    CliRun run = cli.run(args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(linesOf(run.out), c.lines) << run.out;
    std::string err = c.err;
    // The pair type is spelled out on the first entry so that the whole braced list has one
    // element type. The search goes on behind the inserted text, at + is.size(), so a path that
    // happened to contain its own placeholder could not be replaced without end.
    for (const auto& [name, is] : {std::pair<std::string, std::string>{"DEVICE", sim.device()},
                                   {"LIST", base.dir / "list.csv"},
                                   {"BASE", base.path}})
        for (auto at = err.find(name); at != std::string::npos; at = err.find(name, at + is.size()))
            err.replace(at, name.size(), is);
    EXPECT_EQ(run.err, err);
    // This holds for the refused cases as well as for those that list changes.
    EXPECT_TRUE(writeRequestsTo(sim).empty());
    EXPECT_EQ(sim.eeprom(), eeprom);
}

const std::vector<std::string> channelOneLines = {rxLine, txLine};
// Expected whenever the list names channel 1 alone and no base is given: the missing row leaves
// channel 2 as it is instead of clearing it. The line comes before the summary.
const std::string keptTwo = "zok-editor: DEVICE: channel 2 kept from the radio\n";
const std::string twoFields = "zok-editor: DEVICE: 2 changes: 2 channel fields; nothing written\n";

// The cases vary where the rest of the radio's content comes from. With --base the settings come
// from the base file, so four of them change, and channel 2 is kept from there rather than from
// the radio. A row for channel 3 refuses the whole write with status 2, unless --fit-channels
// drops that row and lets the others through.
INSTANTIATE_TEST_SUITE_P(
    Lists, DryRunOfAChannelList,
    ::testing::Values(
        ListCase{"keepsTheRadiosOwn", channelOne, {}, 1, channelOneLines, keptTwo + twoFields},
        ListCase{"idFrom",
                 channelOne,
                 {"--id-from", "0000042"},
                 1,
                 {"id_number: \"1111111\" -> \"0000042\"", rxLine, txLine},
                 keptTwo + "zok-editor: DEVICE: 3 changes: 1 setting, 2 channel fields; nothing written\n"},
        ListCase{"sameChannels",
                 "Location,Frequency,Duplex,Offset,Skip\n1,146.520000,,0,S\n",
                 {},
                 0,
                 {},
                 keptTwo + "zok-editor: DEVICE: no change; nothing written\n"},
        ListCase{"bothChannels",
                 channelOne + "2,146.520000,,0,S\n",
                 {},
                 1,
                 {rxLine, txLine, "channel 2 rx_freq: \"147.0125\" -> \"146.52\"",
                  "channel 2 tx_freq: \"147.6125\" -> \"146.52\""},
                 "zok-editor: DEVICE: 4 changes: 4 channel fields; nothing written\n"},
        // Said of the list before the radio is read, then what the radio keeps.
        ListCase{"columnsLeftOut",
                 "Location,Frequency,Duplex,Offset,Skip,Power\n1,151.625000,,0,S,Low\n",
                 {},
                 1,
                 channelOneLines,
                 "zok-editor: LIST: Power is not held by this radio and was left out\n" + keptTwo + twoFields},
        ListCase{"base",
                 channelOne,
                 {"--base", "BASE"},
                 1,
                 {"id_number: \"1111111\" -> \"2222222\"", "tx_time_out_timer: \"30 SEC\" -> \"OFF\"",
                  "scan_hold_time: \"1.0 SEC\" -> \"0.0 SEC\"", "priority_channel: \"2\" -> \"1\"", rxLine, txLine},
                 "zok-editor: LIST: channel 2 kept from BASE\n"
                 "zok-editor: DEVICE: 6 changes: 4 settings, 2 channel fields; nothing written\n"},
        ListCase{"beyondTwoChannels",
                 channelOne + "3,147.000000,,0,S\n",
                 {},
                 2,
                 {},
                 "zok-editor: DEVICE: the radio has 2 channels but LIST uses channel 3 (--fit-channels writes "
                 "channels 1 and 2 alone) - nothing was written\n"},
        ListCase{"fitChannels",
                 channelOne + "3,147.000000,,0,S\n",
                 {"--fit-channels"},
                 1,
                 channelOneLines,
                 "zok-editor: DEVICE: channel 3 left out (the radio has 2 channels)\n" + keptTwo + twoFields}),
    [](const ::testing::TestParamInfo<ListCase>& caseInfo) { return std::string(caseInfo.param.name); });

// A channel list has no band of its own: on a UHF radio a list of UHF rows
// is compared as the write would put it, not refused for the band.
TEST(DryRun, AChannelListGoesOntoARadioOfEitherBand) {
    Page uhf = twoChannelRadio("1111111", "451.625 ");
    // The band is held in two places, the flag and the radio type text, and both are set. Channel
    // 2 needs a UHF frequency too, as the helper's argument sets only channel 1. The first index
    // of freqText is the channel number, counted from 1.
    uhf.bandFlag = Band::uhf;
    uhf.settingText[valueAt::radioType] = radioTypeText(Band::uhf) + " ";
    uhf.freqText[2][receiveSide] = uhf.freqText[2][transmitSide] = "462.550 ";
    SimulatorProcess sim({"--channels", "2", "--band", "uhf"}, radioWords(uhf));
    ScratchDir dir;
    std::ofstream(dir / "list.csv") << "Location,Frequency,Duplex,Offset,Skip\n1,453.500000,,0,S\n";
    CliHarness cli;
    CliRun run = cli.run({"write", dir / "list.csv", "--port", sim.device(), "--dry-run"});
    EXPECT_EQ(run.status, 1) << run.err;
    // The list's 453.500000 is printed without its trailing zeros, in the same form as the value
    // read from the radio.
    EXPECT_EQ(linesOf(run.out), (std::vector<std::string>{"channel 1 rx_freq: \"451.625\" -> \"453.5\"",
                                                          "channel 1 tx_freq: \"451.625\" -> \"453.5\""}));
    EXPECT_EQ(run.err, "zok-editor: " + sim.device() + ": channel 2 kept from the radio\n" +
                           "zok-editor: " + sim.device() + ": 2 changes: 2 channel fields; nothing written\n");
    EXPECT_TRUE(writeRequestsTo(sim).empty());
}

// The summary counts each change once: a word whose change a field's line
// tells (an erased radio's words, which no text gives back) is listed, but
// counted with its field, not again as a word.
TEST(DryRun, TheSummaryCountsEachChangeOnce) {
    // The radio's words are the state before, and the change is applied to a copy of the bench
    // page to make the file. The summary is the text between the device name and "; nothing
    // written".
    struct Case {
        const char* name;
        Words radio;
        std::function<void(Page&)> change;
        std::vector<std::string> flags;
        std::string summary;
    };
    // The erased radio has 16 words, all 0xFFFF, yet 19 changes, since one word can hold several
    // fields. The channel field case changes the receive side alone and so counts 1, not 2.
    const std::vector<Case> cases = {
        {"an erased radio", Words(16, 0xFFFF), [](Page&) {}, {}, "19 changes: 9 settings, 10 channel fields"},
        {"one setting",
         radioWords(onBench),
         [](Page& p) { p.settingText[valueAt::idNumber] = "1111112 "; },
         {},
         "1 change: 1 setting"},
        {"one channel field",
         radioWords(onBench),
         [](Page& p) { p.freqText[1][receiveSide] = "146.55  "; },
         {},
         "1 change: 1 channel field"},
        {"option words only",
         radioWords(onBench),
         [](Page& p) {
             // Words 5 and 6 lie in the option word range 4 to 7, so they are counted as option
             // words and not as settings.
             p.imageMemory[5] = 0xBEEF;
             p.imageMemory[6] = 0xCAFE;
         },
         {"--write-option-words"},
         "2 changes: 2 option words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatorProcess sim(twoChannelVhf(), c.radio);
        Page page = onBench;
        c.change(page);
        SavedPlan file(page);
        std::vector<std::string> args = {"write", file.path, "--port", sim.device(), "--dry-run"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        CliRun run = CliHarness().run(args);
        EXPECT_EQ(run.status, 1) << run.err;
        const std::string end = "zok-editor: " + sim.device() + ": " + c.summary + "; nothing written\n";
        // The sizes are unsigned: if the output were shorter than the expected end, the
        // subtraction below would wrap and substr would throw. ASSERT leaves the test at this
        // point instead.
        ASSERT_GE(run.err.size(), end.size()) << run.err;
        // Only the end is compared, so other messages may come before the summary.
        EXPECT_EQ(run.err.substr(run.err.size() - end.size()), end) << run.err;
        // Every line but the words' is one change of the count.
        const std::vector<std::string> lines = linesOf(run.out);
        // rfind with position 0 can match only at the start, which makes it a prefix test. Option
        // word lines begin with "option_words." and are therefore still counted.
        const auto fieldLines = std::count_if(lines.begin(), lines.end(),
                                              [](const std::string& line) { return line.rfind("word ", 0) != 0; });
        // The number of lines is checked against the start of the summary up to its first colon:
        // "1 change: 1 setting" gives "1 change:", which one listed line must match.
        EXPECT_EQ(std::to_string(fieldLines) + (fieldLines == 1 ? " change:" : " changes:"),
                  c.summary.substr(0, c.summary.find(':') + 1))
            << run.out;
        EXPECT_EQ(sim.eeprom(), c.radio);
    }
}

// A word file's words are compared exactly: a dry run says 0 only when
// writing the file would change no word at all.
TEST(DryRun, AWordFileIsComparedWordForWord) {
    const Words eeprom = radioWords(onBench);
    struct Case {
        const char* name;
        std::function<void(Words&)> change;
        int status;
        std::vector<std::string> lines;
    };
    // The option word is listed although no --write-option-words is given, unlike with a saved
    // plan.
    const std::vector<Case> cases = {
        {"the same words", [](Words&) {}, 0, {}},
        {"an option word", [](Words& w) { w[5] = 0xBEEF; }, 1, {"option_words.word_2: 0x1105 -> 0xBEEF"}},
        {"a channel and a word its texts do not show",
         [](Words& w) {
             // Word 8 is taken alone from the planned radio, so the receive line appears without
             // the transmit line.
             const Words other = radioWords(planned);
             w[8] = other[8];
             // The low bits 0x13 are octal 023, hence the text D023. That text does not show that
             // bit 11 (0x0800) is clear, so the word is listed on its own line besides the field.
             w[11] = 0x8013; // a code word without bit 11
         },
         1,
         {rxLine, "channel 1 tx_ql: \"0.0\" -> \"D023\"", "word 11: 0x0000 -> 0x8013"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatorProcess sim(twoChannelVhf(), eeprom);
        ScratchDir dir;
        WordFile file;
        file.channels = ChannelCount::two;
        // Each case starts from the radio's own words, so whatever the change leaves alone
        // compares equal.
        Words words = eeprom;
        c.change(words);
        // std::copy does not grow its target; the words go into the room the file already has,
        // from its first word on.
        std::copy(words.begin(), words.end(), file.words.begin());
        saveWordFile(file, dir / "R.hex");
        CliHarness cli;
        CliRun run = cli.run({"write", dir / "R.hex", "--port", sim.device(), "--dry-run"});
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(linesOf(run.out), c.lines) << run.out;
        EXPECT_TRUE(writeRequestsTo(sim).empty());
    }
}

} // namespace
} // namespace zok::test
