// read, write and diff against the real simulator, on its pseudo-terminals.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <spawn.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <iterator>
#include <sstream>
#include <thread>

#include "CliHarness.h"
#include "RadioPlans.h"
#include "programming/Backup.h"
#include "SimulatorProcess.h"
#include "core/FileDescriptor.h"
#include "formats/RadioFile.h"
#include "image/Codec.h"
#include "programming/RadioPage.h"
#include "image/WordMap.h"
#include "platform/posix/CommandEnvironment.h"
#include "platform/posix/PosixSerial.h"
#include "platform/posix/SerialDevices.h"
#include "shell/Program.h"

// Runs read, write and diff against simulated radios and compares three things: the exit status
// and messages, the words the simulator holds afterwards, and the bytes it received. Expected
// words come from encoding a Page, with oldRadio as the state before and plan as the state after.
// The addresses recur throughout: words 2 and 3 are the ID, 4 to 7 the option words, 8 to 11
// channel 1 and 12 to 15 channel 2. Most tests use CliHarness; signals, limits and traces go
// through the real program. The last tests cover port failures, the default port and escaping.
extern char** environ;

namespace zok::test {
namespace {

namespace fs = std::filesystem;

using Words = std::vector<std::uint16_t>;
using bench::twoChannelVhf;

// Gives every word of the encoded image, also those beyond a small radio; tests with a 2-channel
// radio cut it to 16 with first. quietLink sets the QUIETLINK bit, which is not part of the page
// itself.
Words wordsOf(const Page& page, bool quietLink = false) {
    auto image = encodedImage(page, quietLink);
    return Words(image.begin(), image.end());
}

// Asking for more words than there are gives all of them, since the end is held to the size.
Words first(const Words& words, std::size_t count) {
    return Words(words.begin(), words.begin() + static_cast<long>(std::min(count, words.size())));
}

// The radio on the bench before the write, and the plan written to it.
const Page oldRadio = bench::twoChannelRadio("1111111", "146.52  ", 0x1100, true);
// Differs from oldRadio in the ID, in channel 1's frequency and in the option words, which become
// 0xAA04 to 0xAA07 in place of 0x1104 to 0x1107. Channel 2 is the same in both, so a diff of the
// two leaves it out.
const Page plan = bench::twoChannelRadio("2222222", "151.625 ", 0xAA00, true);

struct PlanFile {
    // Must stay above path: members are initialised in the order they are declared, and path is
    // built from dir.
    ScratchDir dir;
    std::string path = dir / "PLAN.FIL";
    // EXPECT and not ASSERT, because a fatal assertion returns from the function it stands in and
    // cannot be used in a constructor.
    PlanFile() { EXPECT_TRUE(saveRadioFile(plan, path).empty()); }
};

// Reads a stored radio as hex words parted by white space, leaving out empty lines and lines that
// begin with #. A file that cannot be opened gives no words and no error here, so the caller has
// to check the count.
Words storedRadio(const std::string& name) {
    std::ifstream in(std::string(ZOK_FIXTURES) + "/../../tools/radio-sim/radios/" + name);
    Words words;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream hex(line);
        std::string word;
        while (hex >> word) words.push_back(static_cast<std::uint16_t>(std::stoul(word, nullptr, 16)));
    }
    return words;
}

// The write requests the radio got, by address.
std::vector<int> writeRequests(const SimulatorProcess& sim) {
    // A write request is three bytes: 64 plus the address, then the two bytes of the word. A first
    // byte of 72 is therefore a write to word 8. Reads use 128 plus the address and fall outside
    // the range.
    std::vector<int> addresses;
    std::vector<std::uint8_t> bytes = sim.received();
    // Stops where three bytes no longer fit, so a request cut short at the end is not counted.
    // Only the first wake-up, 85 bytes, is left out by position; the bytes of later transfers in
    // the same log are judged by their value.
    for (std::size_t i = 0; i + 2 < bytes.size(); ++i)
        if (bytes[i] >= 64 && bytes[i] < 128 && i >= 85) {
            addresses.push_back(bytes[i] - 64);
            // Steps over the word's two bytes, since either of them may itself lie between 64 and
            // 127 and would pass for another request.
            i += 2;
        }
    return addresses;
}

// The write requests once the log holds at least `count` of them (a few
// seconds at most): the simulator logs a request just after its echo went
// out, so a command can end before the log tells of its last word.
std::vector<int> writeRequestsLogged(const SimulatorProcess& sim, std::size_t count) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::vector<int> addresses = writeRequests(sim);
    while (addresses.size() < count && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        addresses = writeRequests(sim);
    }
    return addresses;
}

TEST(ReadCommand, ReadsTheWholeRadioIntoAFile) {
    const Words eeprom = storedRadio("vhf-14-channels.txt");
    // Stops here if the stored radio was not found or is not whole, before an empty EEPROM could
    // make the comparison below meaningless.
    ASSERT_EQ(eeprom.size(), 64u);
    SimulatorProcess sim({}, eeprom);
    ScratchDir dir;
    CliHarness cli;
    CliRun run = cli.run({"read", "--port", sim.device(), "-o", dir / "radio.toml"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "zok-editor: " + sim.device() + ": 64 words read into " + (dir / "radio.toml") + "\n");
    LoadOptions options;
    // The file is laid over the default page, and the encoded result must equal the radio in all
    // 64 words, not only in those a channel uses.
    LoadResult loaded = loadRadioFile(dir / "radio.toml", defaultPage(), options);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(wordsOf(loaded.page), eeprom);
    // A completed read ends with the end-of-connection byte.
    EXPECT_EQ(sim.received().back(), 1);
}

TEST(ReadCommand, EveryFormatHoldsWhatTheRadioHolds) {
    const Words eeprom = first(wordsOf(oldRadio), 16);
    SimulatorProcess sim(twoChannelVhf(), eeprom);
    ScratchDir dir;
    // One simulator answers all four reads in turn. The last name checks that the ending is
    // recognised in small letters as well.
    for (const char* name : {"radio.FIL", "radio.toml", "radio.json", "RADIO.fil"}) {
        CliHarness cli;
        CliRun run = cli.run({"read", "--port", sim.device(), "-o", dir / name, "--quiet"});
        ASSERT_EQ(run.status, 0) << name << run.err;
        // --quiet takes away the "words read into" line that a successful read otherwise puts on
        // standard error.
        EXPECT_EQ(run.err, "") << name;
        LoadOptions options;
        LoadResult loaded = loadRadioFile(dir / name, defaultPage(), options);
        ASSERT_TRUE(loaded.ok()) << name;
        EXPECT_EQ(first(wordsOf(loaded.page), 16), eeprom) << name;
    }
}

// A read over a file that differs keeps it as NAME~ and says so, a word
// file's as any other's; a read that gives the same bytes keeps nothing.
TEST(ReadCommand, AFileReadOverIsKeptWhenItDiffers) {
    const Words eeprom = first(wordsOf(oldRadio), 16);
    SimulatorProcess sim(twoChannelVhf(), eeprom);
    ScratchDir dir;
    for (const char* name : {"radio.toml", "radio.hex"}) {
        const std::string out = dir / name;
        std::ofstream(out, std::ios::binary) << "an older radio\n";
        CliRun run = CliHarness().run({"read", "--port", sim.device(), "-o", out, "--quiet"});
        ASSERT_EQ(run.status, 0) << name << run.err;
        EXPECT_EQ(run.err, "zok-editor: " + out + ": the file that was there is kept as " + out + "~\n") << name;
        std::ifstream kept(out + "~", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "an older radio\n") << name;
    }
    std::filesystem::remove(dir / "radio.toml~");
    CliRun same = CliHarness().run({"read", "--port", sim.device(), "-o", dir / "radio.toml", "--quiet"});
    ASSERT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.err, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "radio.toml~"));
}

// Words a radio programmed elsewhere may hold, whose texts the keyboard would
// not give: each comes back through every file to another radio. Only where
// the encoder writes the word otherwise (a digital code always has bit 11)
// does the word differ; its text never does.
struct OddWord {
    const char* name;
    // Index of the word in the EEPROM. The table covers 8 to 15, so both channels of a 2-channel
    // radio hold nothing but odd words.
    int address;
    std::uint16_t word;
    std::uint16_t writtenBack; // the word a write of its text gives
};

// Frequencies are four decimal digits after an assumed 1, with the top bit for a further 5 kHz:
// 0x1209 is 112.09 and 0x8000 is 100.005. Tones are digits in tenths of a hertz: 0x0070 is 7.0.
// Two rows come back changed: 0x8013 gains bit 11 (0x0800) and 0x465D gains the top bit (0x8000).
const OddWord oddWords[] = {
    {"VHF 100.005 MHz, out of the band", 8, 0x8000, 0x8000},
    {"a tone of 7.0 Hz", 9, 0x0070, 0x0070},
    {"VHF 112.09 MHz, out of the band", 10, 0x1209, 0x1209},
    {"a digital code word without bit 11", 11, 0x8013, 0x8813},
    {"VHF 179.9875 MHz, out of the band on the 12.5 kHz grid", 12, 0xF99C, 0xF99C},
    {"a tone of 300.0 Hz", 13, 0x3000, 0x3000},
    {"a 12.5 kHz offset without the 5 kHz flag", 14, 0x465D, 0xC65D},
    {"a tone of 0.5 Hz", 15, 0x0005, 0x0005},
};

TEST(ReadCommand, WhatARadioHoldsComesBackThroughEveryFormat) {
    // odd goes into the first radio. expected is what a second radio should hold after a write
    // from the file, so the two part only where writtenBack differs from word.
    Words odd = first(wordsOf(oldRadio), 16);
    Words expected = odd;
    for (const OddWord& w : oddWords) {
        odd[static_cast<std::size_t>(w.address)] = w.word;
        expected[static_cast<std::size_t>(w.address)] = w.writtenBack;
    }
    SimulatorProcess radio(twoChannelVhf(), odd);
    ScratchDir dir;
    // The page as text, taken once from the first radio. Each format's second radio has to print
    // the very same page at the end of its round.
    CliRun original = CliHarness().run({"read", "--port", radio.device(), "--quiet"});
    for (const char* name : {"radio.FIL", "radio.toml", "radio.json"}) {
        SCOPED_TRACE(name);
        CliHarness cli;
        CliRun read = cli.run({"read", "--port", radio.device(), "-o", dir / name, "--quiet"});
        ASSERT_EQ(read.status, 0) << read.err;
        EXPECT_EQ(read.err, "");
        // The file loads, saying once what the keyboard would not take.
        CliRun check = cli.run({"check", dir / name});
        // A value the keyboard would refuse but the radio can hold is a warning, so the status
        // stays 0.
        EXPECT_EQ(check.status, 0) << check.out;
        EXPECT_EQ(linesOf(check.out).size(), 4u) << check.out;
        for (const std::string& line : linesOf(check.out))
            EXPECT_NE(line.find("; kept as the radio holds it"), std::string::npos) << line;

        // Starts from zeros so that each nonzero word found later must have come from the write.
        SimulatorProcess blank(twoChannelVhf(), Words(16, 0));
        // Without --write-option-words the words 4 to 7 would stay zero, and the comparison of all
        // 16 words below would fail.
        CliRun write = cli.run({"write", dir / name, "--port", blank.device(), "--yes", "--write-option-words"});
        ASSERT_EQ(write.status, 0) << write.err;
        const Words written = first(blank.eeprom(), 16);
        for (const OddWord& w : oddWords)
            EXPECT_EQ(written[static_cast<std::size_t>(w.address)], w.writtenBack) << w.name;
        // Goes beyond the odd words: the settings, the ID and the option words must have arrived
        // as well.
        EXPECT_EQ(written, expected);

        // Read back, the second radio shows the same texts as the first.
        CliRun again = cli.run({"read", "--port", blank.device(), "--quiet"});
        ASSERT_EQ(again.status, 0) << again.err;
        // The pages are equal although words 11 and 14 differ between the two radios, because both
        // forms of those words decode to the same text.
        EXPECT_EQ(again.out, original.out);
    }
}

// A word file clones a radio word for word, whatever its words decode to,
// and only onto a radio of its own shape.
TEST(ReadCommand, AWordFileClonesARadioWordForWord) {
    // QUIETLINK is set here because a page's text has no place for it; the word file has to carry
    // it across.
    Words odd = first(wordsOf(oldRadio, true), 16);
    for (const OddWord& w : oddWords) odd[static_cast<std::size_t>(w.address)] = w.word;
    odd[8] = 0x4A52; // "14A.52": no text gives it back
    SimulatorProcess radio(twoChannelVhf(), odd);
    ScratchDir dir;
    CliHarness cli;
    CliRun read = cli.run({"read", "--port", radio.device(), "-o", dir / "R.hex", "--quiet"});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.err, "");
    std::ifstream in(dir / "R.hex");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header records the shape of the radio, which the refusal further down relies on. The
    // time is the harness's fixed clock, the same one that appears in the names of backups.
    EXPECT_NE(text.find("# band: VHF\n# channels: 2\n# from: " + radio.device() + "\n# read: 20261222-141500\n"),
              std::string::npos)
        << text;
    // The line breaks on both sides show that the word has a line of its own, led by its address.
    EXPECT_NE(text.find("\n08: 4A52\n"), std::string::npos) << text;

    SimulatorProcess blank(twoChannelVhf(), Words(16, 0));
    CliRun write = cli.run({"write", dir / "R.hex", "--port", blank.device(), "--yes"});
    ASSERT_EQ(write.status, 0) << write.err;
    EXPECT_EQ(first(blank.eeprom(), 16), odd);
    // All 16 words are sent without --write-option-words. A plan written without that flag sends
    // 12, leaving out words 4 to 7.
    EXPECT_EQ(writeRequests(blank).size(), 16u);

    // Made into texts, the words no text keeps are told.
    CliRun convert = cli.run({"convert", dir / "R.hex", dir / "R.toml"});
    // Losing a text in the conversion is told on standard error but does not fail the command.
    EXPECT_EQ(convert.status, 0) << convert.err;
    EXPECT_NE(convert.err.find(dir / "R.hex" + ": channel 1 rx_freq reads \"14A.52\", which no radio file keeps"),
              std::string::npos)
        << convert.err;

    SimulatorProcess large({}, Words(64, 0));
    CliRun refused = cli.run({"write", dir / "R.hex", "--port", large.device(), "--yes"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "zok-editor: " + large.device() + ": the radio has 14 channels but " + (dir / "R.hex") +
                               " holds the words of a radio of 2 channels - nothing was written\n");
    // The radio had to be asked for its shape first, so its log is not empty; what must be missing
    // is a write request.
    EXPECT_TRUE(writeRequests(large).empty());
}

// A letter in a digit position has no file text that gives it back: the read
// says so at once, with what a write of the file would give instead.
TEST(ReadCommand, SaysAtOnceWhatNoFileKeeps) {
    Words words = first(wordsOf(oldRadio), 16);
    words[8] = 0x4A52;  // "14A.52"
    words[13] = 0x0A85; // " A8.5"
    SimulatorProcess sim(twoChannelVhf(), words);
    ScratchDir dir;
    CliHarness cli;
    CliRun run = cli.run({"read", "--port", sim.device(), "-o", dir / "radio.toml", "--quiet"});
    // The loss is a warning, so the status is 0, and --quiet does not silence it.
    EXPECT_EQ(run.status, 0);
    // Each letter is taken as a zero when the file is written to a radio: 14A.52 turns into
    // 140.52, and A8.5 into 08.5, shown as 8.5. The lines come in the order of the channels.
    EXPECT_EQ(linesOf(run.err),
              (std::vector<std::string>{
                  "zok-editor: " + sim.device() +
                      ": channel 1 rx_freq reads \"14A.52\", which no radio file keeps: a write of the file gives "
                      "\"140.52\"",
                  "zok-editor: " + sim.device() +
                      ": channel 2 rx_ql reads \"A8.5\", which no radio file keeps: a write of the file gives "
                      "\"8.5\""}));
}

// An erased radio (every word 0xFFFF) has the same unkept text in every
// frequency: said in one line for them all, not once per field.
TEST(ReadCommand, AnErasedRadioIsSaidInOneLine) {
    struct Case {
        std::vector<std::string> options;
        std::size_t words;
        std::string fields;
    };
    for (const Case& c : {Case{twoChannelVhf(), 16, "4 fields, channel 1 rx_freq to channel 2 tx_freq"},
                          Case{{"--channels", "14"}, 64, "28 fields, channel 1 rx_freq to channel 14 tx_freq"}}) {
        SimulatorProcess sim(c.options, Words(c.words, 0xFFFF));
        ScratchDir dir;
        CliHarness cli;
        CliRun run = cli.run({"read", "--port", sim.device(), "-o", dir / "radio.toml", "--quiet"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "zok-editor: " + sim.device() +
                               ": every word reads 0xFFFF, as an erased radio's: " + c.fields +
                               ", each reads \"17F.F375\", which no radio file keeps: a write of the file gives "
                               "\"170.0375\"\n")
            << c.words;
    }
}

TEST(ReadCommand, TheTraceNamesTheDevice) {
    SimulatorProcess sim(twoChannelVhf(), first(wordsOf(oldRadio), 16));
    ScratchDir dir;
    CliRun run = runProgram({"read", "--port", sim.device(), "--trace", dir / "cable.trace", "--quiet"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream in(dir / "cable.trace");
    std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(trace.find(" " + sim.device() + " open\n"), std::string::npos) << trace;
    // The trace gives bytes in hex: 28 is 40, the handshake, and 01 below is the byte that ends
    // the connection.
    EXPECT_NE(trace.find(" " + sim.device() + " sent 28\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find(" " + sim.device() + " sent 01\n"), std::string::npos) << trace;
}

TEST(ReadCommand, WithoutAFileThePageGoesToStandardOutput) {
    SimulatorProcess sim(twoChannelVhf(), first(wordsOf(oldRadio), 16));
    CliHarness cli;
    CliRun run = cli.run({"read", "--port", sim.device(), "--quiet"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_NE(lines[5].find("146.52   |  88.5 | 146.52   | D023-"), std::string::npos) << lines[5];
    EXPECT_NE(lines[6].find("|  2 |  Y | 147.0125 |"), std::string::npos) << lines[6];
    EXPECT_NE(lines[11].find("1111111"), std::string::npos) << lines[11];
}

TEST(ReadCommand, ThePageNamesThePortAsTheEditorWould) {
    SimulatorProcess sim(twoChannelVhf(), first(wordsOf(oldRadio), 16));
    struct Case {
        std::vector<std::string> port;
        std::string shown;
    };
    // The port is named by what it turns out to be, not by how it was typed: in the second case
    // the device path is shown as COM2: because --com2 stands for the same device. A path that
    // neither option names is shown as COM1:.
    for (const Case& c : {Case{{"--port", "COM2:", "--com2", sim.device()}, "RS232 PORT -> COM2:"},
                          Case{{"--port", sim.device(), "--com2", sim.device()}, "RS232 PORT -> COM2:"},
                          Case{{"--port", "COM1:", "--com1", sim.device()}, "RS232 PORT -> COM1:"},
                          Case{{"--port", sim.device()}, "RS232 PORT -> COM1:"}}) {
        std::vector<std::string> args = {"read", "--quiet"};
        args.insert(args.end(), c.port.begin(), c.port.end());
        CliRun run = CliHarness().run(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = linesOf(run.out);
        ASSERT_EQ(lines.size(), 23u);
        EXPECT_NE(lines[6].find(c.shown), std::string::npos) << c.port[1] << ": " << lines[6];
    }
}

// One set of flags with what it should leave alone in the radio. The test builds the expected
// words from the three booleans and never reads the flags for it, so a new row must state both.
struct WriteCase {
    const char* name;
    std::vector<std::string> flags;
    bool keepsId;
    bool keepsOptionWords;
    bool quietLink;
};

// GoogleTest finds this by the argument's type and prints the case by name in its reports, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

// Empty, only there to carry the parameter. The parameterised suite is registered as
// Flags/WriteCommand, so the plain tests that also say WriteCommand form a suite of their own and
// the two do not clash.
class WriteCommand : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteCommand, WritesWordByWordWhatTheFlagsSay) {
    const WriteCase& c = GetParam();
    const Words old = first(wordsOf(oldRadio), 16);
    SimulatorProcess sim(twoChannelVhf(), old);
    PlanFile file;
    std::vector<std::string> args = {"write", file.path, "--port", sim.device(), "--yes", "--no-backup"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    CliHarness cli;
    CliRun run = cli.run(args);
    ASSERT_EQ(run.status, 0) << run.err;

    Words expected = first(wordsOf(plan, c.quietLink), 16);
    if (c.keepsId)
        for (int a : {2, 3}) expected[a] = old[a];
    if (c.keepsOptionWords)
        for (int a = 4; a <= 7; ++a) expected[a] = old[a];
    EXPECT_EQ(first(sim.eeprom(), 16), expected);
    std::vector<int> requests = writeRequests(sim);
    EXPECT_EQ(requests.size(), c.keepsOptionWords ? 12u : 16u);
    EXPECT_EQ(run.err, "zok-editor: " + sim.device() + ": written, " + std::to_string(requests.size()) +
                           " words each confirmed by its echo\n");
}

// The values after the flags are keepsId, keepsOptionWords and quietLink, in that order. The names
// become parts of the test names, so they may hold only letters, digits and underscores and must
// differ from each other.
INSTANTIATE_TEST_SUITE_P(
    Flags, WriteCommand,
    ::testing::Values(WriteCase{"plain", {}, false, true, false}, WriteCase{"keepId", {"--keep-id"}, true, true, false},
                      WriteCase{"optionWords", {"--write-option-words"}, false, false, false},
                      WriteCase{"keepIdAndOptionWords", {"--keep-id", "--write-option-words"}, true, false, false},
                      WriteCase{"quietLink", {"--quietlink"}, false, true, true}),
    [](const ::testing::TestParamInfo<WriteCase>& caseInfo) { return std::string(caseInfo.param.name); });

// The name of a backup of the radio on `device`: ID, port, time.
std::string backupName(const std::string& id, const SimulatorProcess& sim, const std::string& extension) {
    return id + "-" + programming::portShortName(sim.device()) + "-20261222-141500" + extension;
}

TEST(WriteCommand, BackupHoldsTheRadiosOldWords) {
    const Words old = first(wordsOf(oldRadio), 16);
    SimulatorProcess sim(twoChannelVhf(), old);
    PlanFile file;
    ScratchDir backups;
    CliHarness cli;
    CliRun run = cli.run({"write", file.path, "--port", sim.device(), "--yes", "--backup", backups.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string words = backups / backupName("1111111", sim, ".hex");
    const std::string backup = backups / backupName("1111111", sim, ".FIL");
    ASSERT_TRUE(std::filesystem::exists(words)) << run.err;
    // Its texts give the same words, so a .FIL is kept beside the word file.
    ASSERT_TRUE(std::filesystem::exists(backup)) << run.err;
    EXPECT_NE(run.err.find("the old programming is in " + words), std::string::npos) << run.err;
    LoadOptions options;
    LoadResult loaded = loadRadioFile(backup, defaultPage(), options);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(first(wordsOf(loaded.page), 16), old);
    LoadResult exact = loadRadioFile(words, defaultPage(), options);
    ASSERT_TRUE(exact.ok());
    // The word file is checked through imageMemory, the words as they were read. The .FIL above
    // can only be checked by encoding its texts again.
    EXPECT_EQ(Words(exact.page.imageMemory.begin(), exact.page.imageMemory.begin() + 16), old);
    // Only words 0 to 3 are compared with the plan, because the write left the option words from 4
    // on as they were.
    EXPECT_EQ(first(sim.eeprom(), 4), first(wordsOf(plan), 4));

    // A second backup in the same second does not replace the first.
    CliRun again = cli.run({"write", file.path, "--port", sim.device(), "--yes", "--backup", backups.path().string()});
    ASSERT_EQ(again.status, 0) << again.err;
    // By now the radio carries the plan's ID, so the second backup has another name although port
    // and time are the same.
    EXPECT_TRUE(std::filesystem::exists(backups / backupName("2222222", sim, ".hex")));
    // The first backup is loaded once more to show that the second run did not touch its contents.
    EXPECT_EQ(first(wordsOf(loadRadioFile(backup, defaultPage(), options).page), 16), old);
}

// A radio whose words no .FIL keeps (an erased radio, all FFFF; the QUIETLINK
// bit; a digital code word without bit 11) is kept in its word file alone,
// and writing that word file puts back every word it had.
TEST(WriteCommand, ABackupPutsTheRadioBackExactly) {
    struct Case {
        const char* name;
        Words words;
        bool imageFileToo;
    };
    Words withoutMarker = first(wordsOf(oldRadio), 16);
    withoutMarker[11] = 0x8013;
    const std::vector<Case> cases = {
        {"an erased radio", Words(16, 0xFFFF), false},
        {"a radio of all 5A5A", Words(16, 0x5A5A), false},
        {"QUIETLINK on", first(wordsOf(oldRadio, true), 16), false},
        {"a digital code word without bit 11", withoutMarker, false},
    };
    PlanFile file;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatorProcess sim(twoChannelVhf(), c.words);
        ScratchDir backups;
        CliHarness cli;
        CliRun run =
            cli.run({"write", file.path, "--port", sim.device(), "--yes", "--backup", backups.path().string()});
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(backups.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        ASSERT_FALSE(names.empty());
        const std::string words = backups / names[0];
        EXPECT_EQ(names.size(), c.imageFileToo ? 2u : 1u) << names[0];
        EXPECT_NE(run.err.find("the old programming is in " + words), std::string::npos) << run.err;
        EXPECT_NE(first(sim.eeprom(), 16), c.words);

        CliRun back = cli.run({"write", words, "--port", sim.device(), "--yes"});
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(first(sim.eeprom(), 16), c.words);
        EXPECT_EQ(writeRequestsLogged(sim, 12 + 16).size(), 12u + 16u);
    }
}

// A backup that cannot be written in full stops that radio before any word.
TEST(WriteCommand, ABackupThatCannotBeWrittenStopsTheRadio) {
    const Words old = first(wordsOf(oldRadio), 16);
    SimulatorProcess sim(twoChannelVhf(), old);
    PlanFile file;
    CliHarness cli;
    // A directory where no file can be made, whoever runs the test.
    CliRun run = cli.run({"write", file.path, "--port", sim.device(), "--yes", "--backup", "/proc"});
    EXPECT_EQ(run.status, 1);
    // The file name begins with the radio's ID, so the radio had already been read when the backup
    // failed. The failure falls between that read and the first write request.
    EXPECT_NE(run.err.find(": the backup /proc/1111111-"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(".hex cannot be written: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("; nothing was written\n"), std::string::npos) << run.err;
    EXPECT_TRUE(writeRequests(sim).empty());
    EXPECT_EQ(first(sim.eeprom(), 16), old);
}

TEST(WriteCommand, ABackupThatIsNoDirectoryIsSaidSoBeforeAnyWord) {
    SimulatorProcess sim(twoChannelVhf(), first(wordsOf(oldRadio), 16));
    PlanFile file;
    CliHarness cli;
    // An existing file given as the directory.
    CliRun notDirectory = cli.run({"write", file.path, "--port", sim.device(), "--yes", "--backup", file.path});
    EXPECT_EQ(notDirectory.status, 1);
    EXPECT_EQ(notDirectory.err, "zok-editor: " + file.path +
                                    ": not a directory; --backup names the directory for the backups; nothing "
                                    "was written\n");
    CliRun missing =
        cli.run({"write", file.path, "--port", sim.device(), "--yes", "--backup", file.dir / "no-such-dir"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "zok-editor: " + (file.dir / "no-such-dir") +
                               ": no such directory for the backups; nothing was written\n");
    // Not one byte was sent: the directory is looked at before the wake-up, unlike the failure at
    // /proc, which comes only after the radio has been read.
    EXPECT_TRUE(sim.received().empty());
}

// Without --backup every write keeps its backup in the user's data folder,
// made for it (readable by its owner alone), and says where; --no-backup
// keeps none, and a dry run backs up nothing.
TEST(WriteCommand, AWriteKeepsABackupByDefault) {
    const Words old = first(wordsOf(oldRadio), 16);
    SimulatorProcess plain(twoChannelVhf(), old);
    SimulatorProcess sim(twoChannelVhf(), old);
    PlanFile file;
    CliHarness cli;
    const fs::path folder = cli.defaultBackups();
    CliRun dry = cli.run({"write", file.path, "--port", sim.device(), "--dry-run"});
    EXPECT_EQ(dry.status, 1) << dry.err;
    EXPECT_FALSE(fs::exists(folder)) << "a dry run backs up nothing";

    CliRun none = cli.run({"write", file.path, "--port", plain.device(), "--yes", "--no-backup"});
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.err, "zok-editor: " + plain.device() + ": written, 12 words each confirmed by its echo\n");
    EXPECT_FALSE(fs::exists(folder));

    CliRun kept = cli.run({"write", file.path, "--port", sim.device(), "--yes"});
    ASSERT_EQ(kept.status, 0) << kept.err;
    const fs::path words = folder / backupName("1111111", sim, ".hex");
    EXPECT_EQ(kept.err, "zok-editor: " + sim.device() +
                            ": written, 12 words each confirmed by its echo; the old "
                            "programming is in " +
                            words.string() + "\n");
    LoadOptions options;
    const LoadResult backup = loadRadioFile(words, defaultPage(), options);
    ASSERT_TRUE(backup.ok()) << words;
    EXPECT_EQ(Words(backup.page.imageMemory.begin(), backup.page.imageMemory.begin() + 16), old);
    // The folders the program made are its owner's alone; the one it was given is left as it is.
    for (const fs::path& made : {folder, folder.parent_path()})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    // Without a backup the radio was not read first: it got only the write's requests.
    EXPECT_EQ(writeRequests(plain), writeRequests(sim));
    EXPECT_LT(plain.received().size() + 16 * 2, sim.received().size());
}

// Where the default backups go, as the user's folders name them; with no
// home known the write is refused before any radio is touched.
TEST(WriteCommand, TheDefaultBackupFolderFollowsTheUsersFolders) {
    ScratchDir home;
    struct Case {
        const char* name;
        UserFolders folders;
        std::string folder; // empty: refused
    };
    const std::vector<Case> cases = {
        {"XDG_DATA_HOME", {home / "data", home.path().string()}, home / "data/zok-editor/backups"},
        {"XDG_DATA_HOME empty", {"", home.path().string()}, home / ".local/share/zok-editor/backups"},
        {"XDG_DATA_HOME relative", {"data", home.path().string()}, home / ".local/share/zok-editor/backups"},
        {"no home", {"", ""}, ""},
        {"a relative home", {"data", "home"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatorProcess sim(twoChannelVhf(), first(wordsOf(oldRadio), 16));
        PlanFile file;
        CliHarness cli;
        cli.userFolders = c.folders;
        CliRun run = cli.run({"write", file.path, "--port", sim.device(), "--yes"});
        if (c.folder.empty()) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "zok-editor: no folder for the backups: neither XDG_DATA_HOME nor HOME names an "
                               "absolute folder; give --backup DIR, or --no-backup to keep none; nothing was "
                               "written\n");
            EXPECT_TRUE(sim.received().empty());
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::exists(fs::path(c.folder) / backupName("1111111", sim, ".hex"))) << run.err;
        EXPECT_NE(run.err.find("the old programming is in " + c.folder + "/"), std::string::npos) << run.err;
    }
    fs::remove_all(home / ".local");
}

// A default folder that cannot be made is said before any radio is touched.
TEST(WriteCommand, ADefaultBackupFolderThatCannotBeMadeIsSaid) {
    SimulatorProcess sim(twoChannelVhf(), first(wordsOf(oldRadio), 16));
    PlanFile file;
    CliHarness cli;
    // A file where the folder would go.
    std::ofstream(file.dir / "data") << "";
    cli.userFolders = {file.dir / "data", ""};
    CliRun run = cli.run({"write", file.path, "--port", sim.device(), "--yes"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("zok-editor: " + (file.dir / "data/zok-editor") + ": ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("; the folder for the backups cannot be made (--backup DIR names another, --no-backup "
                           "keeps none); nothing was written\n"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(sim.received().empty());
}

// The real program takes its backups' folder from its environment, and the
// backup it kept puts the radio back as it was.
TEST(WriteCommand, TheProgramsDefaultBackupRestoresTheRadio) {
    const Words old = first(wordsOf(oldRadio), 16);
    SimulatorProcess sim(twoChannelVhf(), old);
    PlanFile file;
    ScratchDir data;
    CliRun run = runProgram({"write", file.path, "--port", sim.device(), "--yes"}, "", {}, false, 0,
                            {"XDG_DATA_HOME=" + data.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string folder = data / "zok-editor/backups";
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".hex") kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u) << run.err;
    EXPECT_NE(run.err.find("the old programming is in " + kept[0].string()), std::string::npos) << run.err;
    ASSERT_NE(first(sim.eeprom(), 16), old);

    CliRun back = runProgram({"write", kept[0].string(), "--port", sim.device(), "--yes", "--no-backup"}, "", {}, false,
                             0, {"XDG_DATA_HOME=" + data.path().string()});
    ASSERT_EQ(back.status, 0) << back.err;
    CliRun read = runProgram({"read", "--port", sim.device(), "-o", data / "after.hex"});
    ASSERT_EQ(read.status, 0) << read.err;
    LoadOptions options;
    const LoadResult after = loadRadioFile(data / "after.hex", defaultPage(), options);
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(Words(after.page.imageMemory.begin(), after.page.imageMemory.begin() + 16), old);

    // No home in the environment: nothing is touched.
    CliRun homeless =
        runProgram({"write", file.path, "--port", sim.device(), "--yes"}, "", {}, false, 0, {"XDG_DATA_HOME", "HOME"});
    EXPECT_EQ(homeless.status, 1);
    EXPECT_NE(homeless.err.find("no folder for the backups"), std::string::npos) << homeless.err;
}

// A plan that uses channels 3 to 14, or a priority channel above 2, does
// not fit a 2-channel radio: refused before any word, unless --fit-channels,
// whose line says what became of each: channels left out, a priority
// channel written as it is (it is in the settings word the radio gets).
TEST(WriteCommand, A2ChannelRadioRefusesAPlanThatDoesNotFit) {
    struct Case {
        const char* name;
        std::function<void(Page&)> plan;
        std::string uses;
        std::string fitted;
    };
    const std::vector<Case> cases = {
        {"channels 3-14", [](Page& p) { p.freqText[3][receiveSide] = p.freqText[14][transmitSide] = "146.52  "; },
         "channels 3, 14", "channels 3, 14 left out"},
        {"priority channel 5", [](Page& p) { p.settingText[valueAt::priorityChannel] = "      5 "; },
         "priority channel 5", "priority channel 5 written as it is"},
        {"both",
         [](Page& p) {
             p.freqText[3][receiveSide] = "146.52  ";
             p.settingText[valueAt::priorityChannel] = "      3 ";
         },
         "channel 3 and priority channel 3", "channel 3 left out, priority channel 3 written as it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Words old = first(wordsOf(oldRadio), 16);
        SimulatorProcess sim(twoChannelVhf(), old);
        ScratchDir dir;
        Page page = plan;
        page.settingText[valueAt::numberOfChannels] = "     14 ";
        page.channelCountFlag = ChannelCount::fourteen;
        c.plan(page);
        ASSERT_TRUE(saveRadioFile(page, dir / "big.toml").empty());
        CliHarness cli;
        CliRun refused = cli.run({"write", dir / "big.toml", "--port", sim.device(), "--yes"});
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "zok-editor: " + sim.device() + ": the radio has 2 channels but " + (dir / "big.toml") +
                                   " uses " + c.uses +
                                   " (--fit-channels writes channels 1 and 2 alone) - nothing was written\n");
        EXPECT_TRUE(writeRequests(sim).empty());
        EXPECT_EQ(first(sim.eeprom(), 16), old);

        CliRun fitted =
            cli.run({"write", dir / "big.toml", "--port", sim.device(), "--yes", "--fit-channels", "--no-backup"});
        EXPECT_EQ(fitted.status, 0) << fitted.err;
        EXPECT_EQ(fitted.err, "zok-editor: " + sim.device() + ": written, 12 words each confirmed by its echo; " +
                                  c.fitted + " (the radio has 2 channels)\n");
        // The radio holds what the line says: the plan's first 16 words.
        Words expected = first(wordsOf(page), 16);
        for (std::size_t address = 4; address <= 7; ++address) expected[address] = old[address];
        EXPECT_EQ(first(sim.eeprom(), 16), expected);
    }
}

// --id-from numbers the radios in the order of their ports; each line names its ID.
TEST(WriteCommand, IdFromNumbersTheFleet) {
    const Words old = first(wordsOf(oldRadio), 16);
    SimulatorProcess one(twoChannelVhf(), old);
    SimulatorProcess two(twoChannelVhf(), old);
    PlanFile file;
    CliHarness cli;
    CliRun run = cli.run({"write", file.path, "--port", one.device(), "--port", two.device(), "--yes", "--id-from",
                          "0001234", "--no-backup"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(linesOf(run.err),
              (std::vector<std::string>{
                  "zok-editor: " + one.device() + ": written, 12 words each confirmed by its echo; ID 0001234",
                  "zok-editor: " + two.device() + ": written, 12 words each confirmed by its echo; ID 0001235"}));
    EXPECT_EQ(idText(one.eeprom()[2], one.eeprom()[3]), "0001234");
    EXPECT_EQ(idText(two.eeprom()[2], two.eeprom()[3]), "0001235");

    // The question says who gets which ID.
    cli.inputIsTerminal = true;
    cli.input = "n\n";
    CliRun many = cli.run({"write", file.path, "--port", one.device(), "--port", two.device()});
    EXPECT_NE(many.err.find("(all 2 radios get the ID 2222222, "), std::string::npos) << many.err;
    CliRun numbered =
        cli.run({"write", file.path, "--port", one.device(), "--port", two.device(), "--id-from", "0000007"});
    EXPECT_NE(numbered.err.find("(2 radios get IDs 0000007-0000008 in port order, "), std::string::npos)
        << numbered.err;
    // A channel list's radios keep their own settings, but not their IDs when --id-from writes them.
    ScratchDir dir;
    std::ofstream(dir / "list.csv") << "Location,Frequency,Duplex,Offset\n1,151.625000,,0\n";
    ASSERT_TRUE(saveRadioFile(plan, dir / "base.FIL").empty());
    const std::vector<std::pair<std::vector<std::string>, std::string>> lists = {
        {{},
         "(only the channels of the list; each radio is read first and keeps its settings and option words, "
         "2 radios get IDs 0000007-0000008 in port order, "},
        {{"--base", dir / "base.FIL"},
         "(the channels of the list with the settings and option words of " + (dir / "base.FIL") +
             ", 2 radios get IDs 0000007-0000008 in port order, "},
    };
    for (const auto& [extra, question] : lists) {
        std::vector<std::string> args = {"write",  dir / "list.csv", "--port",    one.device(),
                                         "--port", two.device(),     "--id-from", "0000007"};
        args.insert(args.end(), extra.begin(), extra.end());
        CliRun listed = cli.run(args);
        EXPECT_NE(listed.err.find(question), std::string::npos) << listed.err;
        EXPECT_EQ(listed.err.find("ID and option words"), std::string::npos) << listed.err;
    }
}

// A radio that fails before its ID words leaves its ID: to the next radio
// when it failed before its write, as a gap when its write had begun. Each
// line says what became of the radio's ID, and the end names the IDs unused.
TEST(WriteCommand, IdFromTellsTheIdsAFailedRadioLeft) {
    const struct {
        const char* name;
        bool described;                  // at the described pace, where a stop ends a write part-way
        std::vector<std::string> middle; // the middle radio's simulator options
        std::string middleSays;          // the end of the middle radio's line
        std::string third;               // the third radio's ID
        std::string unused;              // the end's last line
    } cases[] = {
        {"silent",
         false,
         {"--no-wakeup-answer"},
         "is the radio switched on and the cable seated?",
         "0001235",
         "zok-editor: the ID 0001236 was left unused"},
        {"stops before its ID words",
         true,
         {"--stop-at-word", "1"},
         "; its ID 0001235 was not used",
         "0001236",
         "zok-editor: the ID 0001235 was left unused"},
        {"stops after its ID words", true, {"--stop-at-word", "9"}, "; the radio holds its ID 0001235", "0001236", ""},
    };
    const Words old = first(wordsOf(oldRadio), 16);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatorProcess one(twoChannelVhf(), old);
        SimulatorProcess two(twoChannelVhf(c.middle), old);
        SimulatorProcess three(twoChannelVhf(), old);
        PlanFile file;
        CliHarness cli;
        cli.describedPace = c.described;
        ScratchDir dir;
        CliRun run =
            cli.run({"write", file.path, "--port", one.device(), "--port", two.device(), "--port", three.device(),
                     "--yes", "--id-from", "0001234", "--no-backup", "--log", dir / "line.log"});
        EXPECT_EQ(run.status, 1) << run.err;
        const std::vector<std::string> lines = linesOf(run.err);
        ASSERT_GE(lines.size(), 3u) << run.err;
        EXPECT_NE(run.err.find(one.device() + ": written, 12 words each confirmed by its echo; ID 0001234"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(three.device() + ": written, 12 words each confirmed by its echo; ID " + c.third),
                  std::string::npos)
            << run.err;
        const std::string middleLine = "zok-editor: " + two.device() + ": ";
        const auto said = std::find_if(lines.begin(), lines.end(),
                                       [&](const std::string& line) { return line.rfind(middleLine, 0) == 0; });
        ASSERT_NE(said, lines.end()) << run.err;
        EXPECT_TRUE(said->ends_with(c.middleSays)) << *said;
        EXPECT_EQ(idText(three.eeprom()[2], three.eeprom()[3]), c.third);
        // Every radio has its line in the log; the failed one's says why, and what became of its ID.
        std::ifstream log(dir / "line.log");
        std::map<std::string, nlohmann::json> entries;
        for (std::string text; std::getline(log, text);) {
            const nlohmann::json entry = nlohmann::json::parse(text);
            entries[entry["port"].get<std::string>()] = entry;
        }
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[two.device()]["result"], "failed");
        const std::string failure = entries[two.device()]["failure"].get<std::string>();
        EXPECT_EQ(failure.rfind(said->substr(middleLine.size()), 0), 0u) << failure;
        EXPECT_EQ(entries[three.device()]["id_after"], c.third);
        if (c.unused.empty())
            EXPECT_EQ(run.err.find("left unused"), std::string::npos) << run.err;
        else
            EXPECT_EQ(lines.back(), c.unused) << run.err;
    }
}

// IDs that run out refuse the fleet before any radio is touched; with --log
// every radio refused has its line, with the reason.
TEST(WriteCommand, IdsThatRunOutLogEveryRadioRefused) {
    const Words old = first(wordsOf(oldRadio), 16);
    SimulatorProcess one(twoChannelVhf(), old);
    SimulatorProcess two(twoChannelVhf(), old);
    SimulatorProcess three(twoChannelVhf(), old);
    PlanFile file;
    CliHarness cli;
    ScratchDir dir;
    CliRun run = cli.run({"write", file.path, "--port", one.device(), "--port", two.device(), "--port", three.device(),
                          "--yes", "--id-from", "9999998", "--no-backup", "--log", dir / "line.log"});
    const std::string reason = "--id-from 9999998: 3 radios would count past 9999999; nothing was written";
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(linesOf(run.err), std::vector<std::string>{"zok-editor: " + reason});
    std::ifstream log(dir / "line.log");
    std::vector<nlohmann::json> entries;
    for (std::string text; std::getline(log, text);) entries.push_back(nlohmann::json::parse(text));
    ASSERT_EQ(entries.size(), 3u);
    const std::vector<std::string> devices = {one.device(), two.device(), three.device()};
    for (std::size_t at = 0; at < entries.size(); ++at) {
        SCOPED_TRACE(entries[at].dump());
        EXPECT_EQ(entries[at]["port"], devices[at]);
        EXPECT_EQ(entries[at]["result"], "failed");
        EXPECT_EQ(entries[at]["failure"], reason);
        EXPECT_TRUE(entries[at]["id_after"].is_null());
    }
    for (SimulatorProcess* sim : {&one, &two, &three}) EXPECT_EQ(sim->eeprom(), old) << "no radio is touched";
}

// A channel list written to a radio changes its channels and nothing else:
// the radio is read first and keeps its settings, ID and option words (or
// every radio gets those of --base).
TEST(WriteCommand, AChannelListChangesOnlyTheChannels) {
    Words old = first(wordsOf(oldRadio, true), 16);
    old[11] = 0x8013; // a code word without bit 11, on a channel the list leaves alone
    const std::string list = "Location,Frequency,Duplex,Offset,Tone,rToneFreq,Skip\n2,151.625000,,0,Tone,100.0,S\n";
    {
        SimulatorProcess sim(twoChannelVhf(), old);
        ScratchDir dir;
        std::ofstream(dir / "list.csv") << list;
        CliHarness cli;
        CliRun run = cli.run({"write", dir / "list.csv", "--port", sim.device(), "--yes", "--no-backup"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "zok-editor: " + sim.device() +
                               ": written, 12 words each confirmed by its echo; the radio kept its settings, ID and "
                               "option words, and channel 1\n");
        radio::Words all{};
        std::copy(old.begin(), old.end(), all.begin());
        Page expected = pageOfRadio(all, 0); // 2 channels, VHF
        expected.freqText[2][receiveSide] = expected.freqText[2][transmitSide] = "151.625 ";
        expected.codeText[2][receiveSide] = "  0.0";
        expected.codeText[2][transmitSide] = "100.0";
        const auto encoded = encodedImage(expected, true);
        Words words = old;
        for (int a : {12, 13, 14, 15}) words[static_cast<std::size_t>(a)] = encoded[static_cast<std::size_t>(a)];
        words[0] = static_cast<std::uint16_t>(old[0] & ~0x2u); // channel 2 skipped
        EXPECT_EQ(first(sim.eeprom(), 16), words);
    }
    {
        SimulatorProcess sim(twoChannelVhf(), old);
        ScratchDir dir;
        std::ofstream(dir / "list.csv") << list;
        ASSERT_TRUE(saveRadioFile(plan, dir / "base.FIL").empty());
        CliHarness cli;
        cli.inputIsTerminal = true;
        cli.input = "y\n";
        CliRun run =
            cli.run({"write", dir / "list.csv", "--port", sim.device(), "--base", dir / "base.FIL", "--no-backup"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("(the channels of the list with the settings, ID and option words of " +
                               (dir / "base.FIL") + ", "),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(idText(sim.eeprom()[2], sim.eeprom()[3]), "2222222");
        EXPECT_NE(run.err.find(": written, 12 words each confirmed by its echo; the settings and ID of " +
                               (dir / "base.FIL") + "\n"),
                  std::string::npos)
            << run.err;
    }
}

// What loading a channel list says is said once for a fleet, before any
// radio is read: the columns left out, the values the keyboard would not
// take. Which channels each radio kept of its own is on that radio's line;
// with --base the list says once which channels it keeps from the base.
TEST(WriteCommand, AChannelListsNotesAreSaidOnceAndTheKeptChannelsPerRadio) {
    const Words old = first(wordsOf(oldRadio, true), 16);
    SimulatorProcess one(twoChannelVhf(), old);
    SimulatorProcess two(twoChannelVhf(), old);
    ScratchDir dir;
    const std::string list = dir / "list.csv";
    // Out of the band but held by the radio as it is: a warning, not a refusal.
    std::ofstream(list) << "Location,Frequency,Duplex,Offset,Skip,Power\n1,135.995000,,0,S,Low\n";
    ASSERT_TRUE(saveRadioFile(plan, dir / "base.FIL").empty());
    const std::string power = "zok-editor: " + list + ": Power is not held by this radio and was left out";
    const std::string warning = list + ":2: Frequency: \"135.995000\": a receive frequency in MHz, 136 to 174 MHz in "
                                       "steps of 5 or 12.5 kHz (the radio is VHF); kept as the radio holds it";
    CliHarness cli;
    CliRun own = cli.run({"write", list, "--port", one.device(), "--port", two.device(), "--yes", "--no-backup"});
    ASSERT_EQ(own.status, 0) << own.err;
    const std::string kept = ": written, 12 words each confirmed by its echo; the radio kept its settings, ID and "
                             "option words, and channel 2";
    EXPECT_EQ(linesOf(own.err), (std::vector<std::string>{power, warning, "zok-editor: " + one.device() + kept,
                                                          "zok-editor: " + two.device() + kept}));
    for (const SimulatorProcess* sim : {&one, &two}) EXPECT_EQ(idText(sim->eeprom()[2], sim->eeprom()[3]), "1111111");

    CliRun based = cli.run({"write", list, "--port", one.device(), "--port", two.device(), "--yes", "--base",
                            dir / "base.FIL", "--no-backup"});
    ASSERT_EQ(based.status, 0) << based.err;
    const std::string fromBase =
        ": written, 12 words each confirmed by its echo; the settings and ID of " + (dir / "base.FIL");
    EXPECT_EQ(
        linesOf(based.err),
        (std::vector<std::string>{power, "zok-editor: " + list + ": channel 2 kept from " + (dir / "base.FIL"), warning,
                                  "zok-editor: " + one.device() + fromBase, "zok-editor: " + two.device() + fromBase,
                                  "zok-editor: the 2 radios written all have the ID 2222222 of " + (dir / "base.FIL") +
                                      " (--keep-id keeps each radio's own, --id-from NNNNNNN numbers them)"}));
}

// A channel list that no radio can take is refused before the first radio
// is read: a fleet's radios, a dry run's and a single one hear no byte.
TEST(WriteCommand, AChannelListNoRadioTakesIsRefusedBeforeAnyRadioIsRead) {
    const Words old = first(wordsOf(oldRadio, true), 16);
    SimulatorProcess one(twoChannelVhf(), old);
    SimulatorProcess two(twoChannelVhf(), old);
    ScratchDir dir;
    const std::string list = dir / "list.csv";
    std::ofstream(list) << "Location,Frequency,Duplex,Offset,Skip\n1,146.52x,,0,S\n";
    const std::vector<std::vector<std::string>> runs = {
        {"write", list, "--port", one.device(), "--port", two.device(), "--yes"},
        {"write", list, "--port", one.device(), "--dry-run"},
        {"write", list, "--port", one.device(), "--yes", "--fit-channels"},
    };
    for (const auto& args : runs) {
        SCOPED_TRACE(args.back());
        CliHarness cli;
        CliRun run = cli.run(args);
        EXPECT_EQ(run.status, 1) << run.err;
        const std::vector<std::string> lines = linesOf(run.err);
        ASSERT_EQ(lines.size(), 2u) << run.err;
        EXPECT_EQ(lines[0].rfind(list + ":2: Frequency: \"146.52x\"", 0), 0u) << run.err;
        EXPECT_EQ(lines[1],
                  "zok-editor: " + list + ": no radio of either band takes this channel list; no radio was touched");
    }
    EXPECT_TRUE(one.received().empty());
    EXPECT_TRUE(two.received().empty());
}

// The read before a channel list's write has its own name where the pace
// note tells that it went over to the described pacing; --backup's read is the backup read.
TEST(WriteCommand, TheReadBeforeAChannelListsWriteIsNamedInThePaceNote) {
    // An extra byte after word 14's answer sends the read to the described
    // pacing. Where depends on how late the byte comes and how late a loaded
    // machine looks: at word 14 itself when its answer is taken late enough
    // to find the byte waiting; at word 15 (the last word of this radio),
    // whose request it meets (or is there before, or whose answer it stands
    // in for when it comes late enough to look like one, which leaves that
    // answer's last byte to come after it).
    const Words old = first(wordsOf(oldRadio, true), 16);
    const std::string list = "Location,Frequency,Duplex,Offset,Skip\n1,151.625000,,0,S\n";
    // The same list written onto a radio that sends no extra byte: the radio
    // that made the read fall back must end the same.
    Words expected;
    {
        SimulatorProcess sim(twoChannelVhf(), old);
        ScratchDir dir;
        std::ofstream(dir / "list.csv") << list;
        CliHarness cli;
        ASSERT_EQ(cli.run({"write", dir / "list.csv", "--port", sim.device(), "--yes", "--no-backup"}).status, 0);
        expected = first(sim.eeprom(), 16);
    }
    for (const bool backup : {false, true}) {
        SCOPED_TRACE(backup ? "backup" : "no backup");
        SimulatorProcess sim(twoChannelVhf({"--answer-after", "2", "--extra-byte-after-word", "14"}), old);
        ScratchDir dir;
        std::ofstream(dir / "list.csv") << list;
        std::vector<std::string> args = {"write", dir / "list.csv", "--port", sim.device(), "--yes", "--pace", "fast"};
        if (backup)
            args.insert(args.end(), {"--backup", dir.path().string()});
        else
            args.push_back("--no-backup");
        CliHarness cli;
        CliRun run = cli.run(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string read = backup ? "the backup read" : "the read before the write";
        EXPECT_TRUE(std::regex_search(
            run.err, std::regex(" \\(fast pace; " + read +
                                " at the described pacing from word (14|15) on: a byte (came before the answer "
                                "could|was waiting before the request|came after the (last )?answer); ")))
            << run.err;
        EXPECT_EQ(run.err.find(backup ? "the read before the write" : "the backup read"), std::string::npos) << run.err;
        EXPECT_EQ(first(sim.eeprom(), 16), expected);
    }
}

TEST(WriteCommand, VerifyCatchesARadioThatStoresOtherThanItEchoed) {
    PlanFile file;
    {
        SimulatorProcess sim(twoChannelVhf({"--change-after-echo-at-word", "9"}), first(wordsOf(oldRadio), 16));
        CliHarness cli;
        CliRun run = cli.run({"write", file.path, "--port", sim.device(), "--yes", "--verify", "--no-backup"});
        EXPECT_EQ(run.status, 1);
        const Words stored = sim.eeprom();
        const Words planned = wordsOf(plan);
        ASSERT_NE(stored[9], planned[9]);
        char expected[160];
        std::snprintf(expected, sizeof expected,
                      "verification failed, 1 of 12 words differ: word 9 reads 0x%04X, not 0x%04X", stored[9],
                      planned[9]);
        EXPECT_EQ(run.err, "zok-editor: " + sim.device() + ": " + expected + "\n");
    }
    {
        SimulatorProcess sim(twoChannelVhf(), first(wordsOf(oldRadio), 16));
        CliHarness cli;
        CliRun run = cli.run({"write", file.path, "--port", sim.device(), "--yes", "--verify", "--no-backup"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "zok-editor: " + sim.device() + ": written and verified, 12 words read back alike\n");
    }
}

TEST(WriteCommand, AFleetOfThreeWhereOneHasTheWrongBandAndOneStopsHalfWay) {
    const Words old = first(wordsOf(oldRadio), 16);
    SimulatorProcess good(twoChannelVhf(), old);
    SimulatorProcess uhf({"--channels", "2", "--band", "uhf"}, old);
    SimulatorProcess stopping(twoChannelVhf({"--stop-at-word", "9"}), old);
    PlanFile file;
    CliHarness cli;
    cli.describedPace = true;
    CliRun run = cli.run({"write", file.path, "--port", good.device(), "--port", uhf.device(), "--port",
                          stopping.device(), "--yes", "--verify", "--no-backup"});
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> lines = linesOf(run.err);
    ASSERT_EQ(lines.size(), 4u) << run.err;
    EXPECT_EQ(lines[0], "zok-editor: " + good.device() + ": written and verified, 12 words read back alike");
    EXPECT_EQ(lines[1], "zok-editor: " + uhf.device() + ": the radio is UHF but " + file.path +
                            " is VHF (link failure 6) - nothing was written");
    EXPECT_EQ(lines[2], "zok-editor: " + stopping.device() +
                            ": the radio stopped answering at word 9 (09) while writing (error number 1) - 5 words "
                            "before it are written, word 9 (09) may have been written; check the cable and the "
                            "radio's battery");
    // Nobody was asked: the end says that the file's one ID went to the radios.
    EXPECT_EQ(lines[3], "zok-editor: the radio written has the ID 2222222 of " + file.path +
                            " (--keep-id keeps each radio's own, --id-from NNNNNNN numbers them)");

    Words expected = first(wordsOf(plan), 16);
    for (int a = 4; a <= 7; ++a) expected[a] = old[a];
    EXPECT_EQ(first(good.eeprom(), 16), expected);
    EXPECT_EQ(first(uhf.eeprom(), 16), old);
    EXPECT_TRUE(writeRequests(uhf).empty());
    Words half = old;
    for (int a : {0, 1, 2, 3, 8}) half[a] = expected[a];
    EXPECT_EQ(first(stopping.eeprom(), 16), half);
}

// One way for a transfer to fail. The simulator's options bring it about, and message is the rest
// of the line on standard error. FILE in it stands for the plan's path, which is known only once
// the test runs.
struct FailureCase {
    const char* name;
    std::vector<std::string> radio; // the simulator's options
    const char* command;            // "read" or "write"
    std::string message;            // after "zok-editor: DEVICE: "
};

// Lets GoogleTest show the case by its name in its reports.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class LinkFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(LinkFailure, ItsMessageAndExitOne) {
    const FailureCase& c = GetParam();
    SimulatorProcess sim(c.radio, first(wordsOf(oldRadio), 16));
    PlanFile file;
    CliHarness cli;
    cli.describedPace = true;
    std::vector<std::string> args = {c.command};
    if (std::string(c.command) == "write") args.insert(args.end(), {file.path, "--yes", "--no-backup"});
    args.insert(args.end(), {"--port", sim.device()});
    CliRun run = cli.run(args);
    EXPECT_EQ(run.status, 1);
    std::string message = c.message;
    if (auto at = message.find("FILE"); at != std::string::npos) message.replace(at, 4, file.path);
    EXPECT_EQ(run.err, "zok-editor: " + sim.device() + ": " + message + "\n");
    EXPECT_EQ(run.out, "");
    // A failed transfer ends without the end-of-connection byte.
    std::vector<std::uint8_t> received = sim.received();
    EXPECT_FALSE(!received.empty() && received.back() == 1 && received.size() > 86) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Each, LinkFailure,
    ::testing::Values(
        FailureCase{"noWakeUpAnswer", twoChannelVhf({"--no-wakeup-answer"}), "write",
                    "no answer to the wake-up (link failure 4) - is the radio switched on and the cable seated?"},
        FailureCase{"noHandshakeAnswer", twoChannelVhf({"--no-handshake-answer"}), "read",
                    "no answer to the handshake (link failure 4) - the interface woke but did not engage; check the "
                    "cable's connections and the radio"},
        FailureCase{"undefinedParameterByte",
                    {"--parameter", "10"},
                    "write",
                    "undefined parameter byte 10, band bits 1 0, channels bits 1 0 (link failure 5) - is it a radio "
                    "of this family? connections or its EEPROM may be at fault; nothing was written"},
        FailureCase{"undefinedParameterByteOnRead",
                    {"--parameter", "2"},
                    "read",
                    "undefined parameter byte 2, channels bits 1 0 (link failure 5) - is it a radio of this family? "
                    "connections or its EEPROM may be at fault"},
        FailureCase{"mismatchedBands",
                    {"--channels", "2", "--band", "uhf"},
                    "write",
                    "the radio is UHF but FILE is VHF (link failure 6) - nothing was written"},
        FailureCase{"writeNotConfirmed", twoChannelVhf({"--wrong-echo-at-word", "3"}), "write",
                    "word 3 (03) was not confirmed: the radio echoed another value (link failure 7) - 3 words "
                    "before it are written, word 3 (03) may have been written; check the cable and write again"},
        FailureCase{"stopsAnsweringInAWrite", twoChannelVhf({"--stop-at-word", "2"}), "write",
                    "the radio stopped answering at word 2 (02) while writing (error number 1) - 2 words before it "
                    "are written, word 2 (02) may have been written; check the cable and the radio's battery"},
        FailureCase{"stopsAnsweringInARead", twoChannelVhf({"--stop-at-word", "5"}), "read",
                    "the radio stopped answering at word 5 (05) while reading (error number 2) - 5 words were read; "
                    "check the cable and the radio's battery"}),
    [](const ::testing::TestParamInfo<FailureCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Stops the command as Ctrl-C does, once `requests` write requests have gone out.
struct StopAfterWrites : SerialPort {
    StopAfterWrites(std::unique_ptr<SerialPort> inner, std::atomic<bool>& stop, int requests)
        : inner_(std::move(inner)), stop_(stop), left_(requests) {}
    void send(const std::vector<std::uint8_t>& bytes) override {
        inner_->send(bytes);
        if (bytes.size() == 3 && bytes[0] >= 64 && bytes[0] < 128 && --left_ == 0) stop_ = true;
    }
    int waiting() override { return inner_->waiting(); }
    int readByte() override { return inner_->readByte(); }
    std::optional<int> readByteWithin(double seconds) override { return inner_->readByteWithin(seconds); }
    std::optional<bool> takesWireTime() override { return inner_->takesWireTime(); }
    std::unique_ptr<SerialPort> inner_;
    std::atomic<bool>& stop_;
    int left_;
};

TEST(WriteCommand, CtrlCStopsAfterTheWordExchangeInProgress) {
    const Words old = first(wordsOf(oldRadio), 16);
    SimulatorProcess sim(twoChannelVhf(), old);
    PlanFile file;
    ScratchDir backups;
    CliHarness cli;
    cli.wrap = [&](std::unique_ptr<SerialPort> port, const std::string&) -> std::unique_ptr<SerialPort> {
        return std::make_unique<StopAfterWrites>(std::move(port), cli.stopRequested, 5);
    };
    CliRun run = cli.run({"write", file.path, "--port", sim.device(), "--yes", "--backup", backups.path().string()});
    EXPECT_EQ(run.status, 130);
    EXPECT_EQ(run.err, "zok-editor: " + sim.device() +
                           ": stopped by Ctrl-C: words 0-3, 8 were written, the rest unchanged; the port was closed "
                           "without the end byte; the old programming is in " +
                           (backups / backupName("1111111", sim, ".hex")) + "\n");
    Words expected = old;
    const Words planned = wordsOf(plan);
    for (int a : {0, 1, 2, 3, 8}) expected[a] = planned[a];
    EXPECT_EQ(first(sim.eeprom(), 16), expected);
    EXPECT_EQ(writeRequestsLogged(sim, 5), (std::vector<int>{0, 1, 2, 3, 8}));
    EXPECT_NE(sim.received().back(), 1);
}

// The backup read goes at the fast pace; a radio still busy after each echo
// takes the write back to the described pacing from its second word on, so
// the signal comes while words are still going out.
const std::vector<std::string> busyAfterEachWrite = {"--busy-after-write", "150"};

TEST(WriteCommand, CtrlCOnTheRealProgram) {
    SimulatorProcess sim(twoChannelVhf(busyAfterEachWrite), first(wordsOf(oldRadio), 16));
    PlanFile file;
    ScratchDir backups;
    CliRun run = runProgram(
        {"write", file.path, "--port", sim.device(), "--yes", "--backup", backups.path().string(), "--pace", "fast"},
        "", [&](int pid) {
            // Once the write is under way (the backup read has ended with its end byte).
            for (int i = 0; i < 400 && writeRequests(sim).size() < 3; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            ::kill(pid, SIGINT);
        });
    EXPECT_EQ(run.status, 130) << run.err;
    EXPECT_NE(run.err.find("stopped by Ctrl-C: words 0-"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("the old programming is in " + backups.path().string() + "/1111111-"), std::string::npos)
        << run.err;
    EXPECT_LT(writeRequests(sim).size(), 12u);
}

// Every signal a person or a program sends to end a write is taken as Ctrl-C
// is: the exchange in progress ends, the port is closed with its line
// settings given back, the line says what was written and where the backup
// is, and the status is the signal's.
TEST(WriteCommand, EveryEndingSignalStopsAsCtrlCDoes) {
    const std::pair<int, const char*> signals[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGUSR1, "SIGUSR1"}};
    for (const auto& [sig, name] : signals) {
        SCOPED_TRACE(name);
        SimulatorProcess sim(twoChannelVhf(busyAfterEachWrite), first(wordsOf(oldRadio), 16));
        termios before{};
        {
            FileDescriptor line(::open(sim.device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
            ASSERT_TRUE(line);
            ASSERT_EQ(::tcgetattr(line.get(), &before), 0);
        }
        PlanFile file;
        ScratchDir backups;
        CliRun run = runProgram({"write", file.path, "--port", sim.device(), "--yes", "--backup",
                                 backups.path().string(), "--pace", "fast"},
                                "", [&, sig = sig](int pid) {
                                    for (int i = 0; i < 400 && writeRequests(sim).size() < 3; ++i)
                                        std::this_thread::sleep_for(std::chrono::milliseconds(25));
                                    ::kill(pid, sig);
                                });
        EXPECT_EQ(run.status, 128 + sig) << run.err;
        EXPECT_NE(run.err.find(std::string(": stopped by ") + name + ": words 0-"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("the old programming is in " + backups.path().string() + "/1111111-"), std::string::npos)
            << run.err;
        EXPECT_LT(writeRequests(sim).size(), 12u);
        FileDescriptor line(::open(sim.device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
        ASSERT_TRUE(line);
        termios after{};
        ASSERT_EQ(::tcgetattr(line.get(), &after), 0);
        EXPECT_EQ(::cfgetospeed(&after), ::cfgetospeed(&before));
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_cflag, before.c_cflag);
    }
}

// The file size limit (ulimit -f) stops the backup as a full disk does: said,
// before any word is sent, and no temporary file is left.
TEST(WriteCommand, ABackupStoppedByTheFileSizeLimitIsAFailedWrite) {
    SimulatorProcess sim(twoChannelVhf(), first(wordsOf(oldRadio), 16));
    PlanFile file;
    ScratchDir backups;
    // The last argument, 300, sets the size limit. By default the system ends a process that
    // passes its limit with SIGXFSZ; the status 1 and the message below show that the program
    // takes it as a failed write instead.
    CliRun run = runProgram({"write", file.path, "--port", sim.device(), "--yes", "--backup", backups.path().string()},
                            "", {}, false, 300);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("cannot be written: disk full (IBM error number 61)"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing was written"), std::string::npos) << run.err;
    EXPECT_TRUE(writeRequests(sim).empty());
    // The text after << is evaluated only when the check fails, so the iterator is read only if
    // the directory does hold an entry.
    EXPECT_TRUE(fs::is_empty(backups.path())) << fs::directory_iterator(backups.path())->path();
}

// A trace with holes would pass for the whole exchange: it is said, and the
// command fails although the radio was read.
TEST(ReadCommand, ATraceNotWrittenInFullFailsTheCommand) {
    // Each write to /dev/full fails as on a full disk, which a test cannot easily bring about
    // otherwise. Systems without it skip the test.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    SimulatorProcess sim(twoChannelVhf(), first(wordsOf(oldRadio), 16));
    ScratchDir dir;
    CliRun run = runProgram({"read", "--port", sim.device(), "-o", dir / "R.FIL", "--trace", "/dev/full"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("zok-editor: the trace file /dev/full could not be written in full\n"), std::string::npos)
        << run.err;
    // The radio's file is written and kept; the status 1 is for the trace alone.
    EXPECT_TRUE(fs::exists(dir / "R.FIL"));
}

TEST(WriteCommand, AskingOnATerminal) {
    SimulatorProcess sim(twoChannelVhf(), first(wordsOf(oldRadio), 16));
    PlanFile file;
    CliHarness cli;
    cli.inputIsTerminal = true;
    cli.input = "n\n";
    CliRun declined = cli.run({"write", file.path, "--port", sim.device(), "--keep-id"});
    EXPECT_EQ(declined.status, 1);
    EXPECT_EQ(declined.err, "zok-editor: write " + file.path + " to " + sim.device() +
                                " (each radio keeps its ID, option words 4 to 7 are left alone, QUIETLINK off, "
                                "old programming saved in " +
                                cli.defaultBackups().string() +
                                ")? "
                                "[y/N] zok-editor: nothing was written\n");
    EXPECT_TRUE(sim.received().empty());

    // Ctrl-C at the question ends the read of the answer.
    cli.input = "";
    cli.stopRequested = true;
    CliRun interrupted = cli.run({"write", file.path, "--port", sim.device()});
    EXPECT_EQ(interrupted.status, 130);
    EXPECT_NE(interrupted.err.find("[y/N] \nzok-editor: stopped by Ctrl-C; nothing was written\n"), std::string::npos)
        << interrupted.err;
    EXPECT_TRUE(sim.received().empty());
    cli.stopRequested = false;

    cli.input = "y\n";
    CliRun accepted = cli.run({"write", file.path, "--port", sim.device(), "--keep-id"});
    EXPECT_EQ(accepted.status, 0) << accepted.err;
    EXPECT_EQ(writeRequestsLogged(sim, 12).size(), 12u);
}

// diff follows the usual manner of such tools: status 0 and no output when both sides are alike, 1
// and a line for each difference when they are not. The prefix port: marks a side that is read
// from a radio.
TEST(DiffCommand, ARadioBesideAFile) {
    SimulatorProcess sim(twoChannelVhf(), first(wordsOf(oldRadio), 16));
    ScratchDir dir;
    ASSERT_TRUE(saveRadioFile(oldRadio, dir / "old.FIL").empty());
    PlanFile file;
    CliHarness cli;
    CliRun same = cli.run({"diff", "port:" + sim.device(), dir / "old.FIL", "--quiet"});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "");
    CliRun differs = cli.run({"diff", "port:" + sim.device(), file.path, "--quiet"});
    EXPECT_EQ(differs.status, 1);
    // Each line gives the first side's value and then the second's. The option words are numbered
    // from 1 here: word_1 is word 4 of the EEPROM, 0x1104 in the old radio and 0xAA04 in the plan.
    EXPECT_EQ(linesOf(differs.out),
              (std::vector<std::string>{
                  "id_number: \"1111111\" -> \"2222222\"", "channel 1 rx_freq: \"146.52\" -> \"151.625\"",
                  "channel 1 tx_freq: \"146.52\" -> \"151.625\"", "option_words.word_1: 0x1104 -> 0xAA04",
                  "option_words.word_2: 0x1105 -> 0xAA05", "option_words.word_3: 0x1106 -> 0xAA06",
                  "option_words.word_4: 0x1107 -> 0xAA07"}));
}

// A radio keeps no channel names: a write of a file with names (to one radio
// or a fleet, a dry run, a channel list read onto each radio) says once that
// they are left out, and the words written are those of the file without them.
TEST(WriteCommand, ChannelNamesAreLeftOutAndSaidOnce) {
    const Words old = first(wordsOf(oldRadio), 16);
    ScratchDir dir;
    Page named = plan;
    named.channelName[1] = "Repeater North";
    named.channelName[2] = "Simplex";
    ASSERT_TRUE(saveRadioFile(named, dir / "named.toml").empty());
    ASSERT_TRUE(saveRadioFile(plan, dir / "plain.toml").empty());
    const std::string list = dir / "list.csv";
    // The second name, CH2 on channel 2, is not counted: the line expected for this list speaks of
    // 1 name.
    std::ofstream(list) << "Location,Name,Frequency\n1,Repeater North,151.625000\n2,CH2,147.012500\n";
    const std::string said = "channel names are not kept by a radio: ";
    // Counts how often part occurs in text. An empty part would be found at every position, so the
    // caller asks for the line only when there is one.
    auto times = [](const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    struct Case {
        std::string file;
        std::vector<std::string> more;
        int status;
        std::string line; // the one line about the names; empty: none
    };
    const std::string namedLine = "zok-editor: " + (dir / "named.toml") + ": " + said + "2 names left out";
    const std::string listLine = "zok-editor: " + list + ": " + said + "1 name left out";
    // Every case writes to two radios, so a note made for each radio would be counted twice. The
    // dry runs are expected to end with 1, here where the radios' words differ from the file.
    for (const Case& c :
         {Case{dir / "named.toml", {}, 0, namedLine}, Case{dir / "named.toml", {"--dry-run"}, 1, namedLine},
          Case{list, {}, 0, listLine}, Case{list, {"--dry-run"}, 1, listLine}, Case{dir / "plain.toml", {}, 0, ""}}) {
        SCOPED_TRACE(c.file + (c.more.empty() ? "" : " " + c.more[0]));
        SimulatorProcess one(twoChannelVhf(), old);
        SimulatorProcess two(twoChannelVhf(), old);
        CliHarness cli;
        std::vector<std::string> args = {"write", c.file, "--port", one.device(), "--port", two.device(), "--yes"};
        args.insert(args.end(), c.more.begin(), c.more.end());
        CliRun run = cli.run(args);
        EXPECT_EQ(run.status, c.status) << run.err;
        // First the common wording is counted, whatever file it names, and then the exact line.
        // Together they rule out a second note in another form.
        EXPECT_EQ(times(run.err, said), c.line.empty() ? 0u : 1u) << run.err;
        if (!c.line.empty()) {
            EXPECT_EQ(times(run.err, c.line + "\n"), 1u) << run.err;
        }
    }
    // The words a file with names gives a radio are those of the same file without them.
    SimulatorProcess fromNamed(twoChannelVhf(), old);
    // Both radios start with the same old words, so any difference afterwards could come only from
    // the names.
    SimulatorProcess fromPlain(twoChannelVhf(), old);
    CliHarness cli;
    ASSERT_EQ(cli.run({"write", dir / "named.toml", "--port", fromNamed.device(), "--yes"}).status, 0);
    ASSERT_EQ(cli.run({"write", dir / "plain.toml", "--port", fromPlain.device(), "--yes"}).status, 0);
    EXPECT_EQ(fromNamed.eeprom(), fromPlain.eeprom());
    // A radio has no names to compare: a diff against it says nothing of them.
    CliRun diff = cli.run({"diff", "port:" + fromNamed.device(), dir / "named.toml", "--quiet"});
    CliRun plainDiff = cli.run({"diff", "port:" + fromNamed.device(), dir / "plain.toml", "--quiet"});
    // Compared with the diff of the nameless file instead of fixed values: the option words were
    // not written, so neither diff is empty.
    EXPECT_EQ(diff.status, plainDiff.status) << diff.err;
    EXPECT_EQ(diff.out, plainDiff.out);
    EXPECT_EQ(diff.out.find("name"), std::string::npos) << diff.out;
}

TEST(PortFailures, AMissingDeviceNamesTheOnesThereAre) {
    CliHarness cli;
    CliRun run = cli.run({"read", "--port", "/dev/zok-no-such-radio"});
    EXPECT_EQ(run.status, 1);
    // Only the beginning is checked, because the message goes on with the serial devices of the
    // machine the test runs on.
    EXPECT_EQ(run.err.rfind("zok-editor: /dev/zok-no-such-radio: no such device (IBM error number 68) - ", 0), 0u)
        << run.err;
}

TEST(PortFailures, ABusyPortIsSaidSo) {
    SimulatorProcess sim(twoChannelVhf(), first(wordsOf(oldRadio), 16));
    MonotonicClock clock;
    // Opens the port with the program's own function. The variable has to live to the end of the
    // test, since the port is busy only while it does.
    auto held = openPosixSerial(sim.device(), clock);
    CliHarness cli;
    CliRun run = cli.run({"read", "--port", sim.device()});
    EXPECT_EQ(run.status, 1);
    // The simulator holds its own end; a real device's holder is named the same way.
    EXPECT_EQ(run.err.rfind("zok-editor: " + sim.device() + ": the port is in use by ", 0), 0u) << run.err;
    // The error number is the same as for a missing device; the words before it tell the two
    // apart.
    EXPECT_NE(run.err.find(" (IBM error number 68) - end it and try again\n"), std::string::npos) << run.err;
}

// Whatever a name holds, no control byte of it reaches the terminal: each
// message shows it as \xNN, and so does the question before a write.
// Sets an environment variable (or unsets it, for nullptr) while it lives.
class ScopedVariable {
  public:
    // Keeps a copy of the old value before changing the variable, because setenv may make the
    // pointer from getenv invalid. A null value unsets the variable, while an empty one sets it to
    // nothing; the test below needs both.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        const char* before = std::getenv(name);
        if (before) before_ = before;
        had_ = before != nullptr;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Puts the old state back even when a failed assertion leaves the test early, so later tests
    // in the same process see the environment they would have had.
    ~ScopedVariable() {
        if (had_)
            ::setenv(name_.c_str(), before_.c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

  private:
    std::string name_;
    std::string before_;
    // Tells a variable that was unset from one that was empty, since before_ is empty for both.
    bool had_ = false;
};

TEST(DefaultPort, ACommandWithoutPortTakesTheUsersDefaultOrSaysThereIsNone) {
    SimulatorProcess sim(twoChannelVhf(), first(wordsOf(oldRadio), 16));
    ScratchDir config;
    fs::create_directories(config.path() / "zok-editor");
    struct Case {
        const char* what;
        const char* variable;   // ZOK_EDITOR_PORT; nullptr: unset
        std::string configFile; // the config file's text; empty: no file
        std::vector<std::string> args;
        int status;
        std::string told; // a part of standard error
    };
    const std::string noPort = "zok-editor: no port given: name one with --port, or set ZOK_EDITOR_PORT";
    const std::vector<Case> cases = {
        {"the variable", "/dev/zok-from-variable", "", {"read"}, 1, "/dev/zok-from-variable: no such device"},
        {"the variable naming COM2:",
         "COM2:",
         "",
         {"--com2", "/dev/zok-com2", "read"},
         1,
         "/dev/zok-com2: no such device"},
        {"the config file",
         nullptr,
         "# the shop's cable\n\nport = /dev/zok-from-file\n",
         {"read"},
         1,
         "/dev/zok-from-file: no such device"},
        {"the variable before the file",
         "/dev/zok-from-variable",
         "port = /dev/zok-from-file\n",
         {"read"},
         1,
         "/dev/zok-from-variable: no such device"},
        {"--port before both",
         "/dev/zok-from-variable",
         "port = /dev/zok-from-file\n",
         {"read", "--port", "/dev/zok-given"},
         1,
         "/dev/zok-given: no such device"},
        {"a config line not understood",
         nullptr,
         "# ports\nprot = /dev/ttyUSB0\n",
         {"read"},
         2,
         "zok-editor: " + (config.path() / "zok-editor" / "config").string() +
             " line 2: not understood; the config file takes a line port = DEVICE\n"},
        {"a port line without a device", nullptr, "port =\n", {"read"}, 2, " line 1: not understood"},
        {"no default: read", nullptr, "", {"read"}, 2, noPort},
        {"no default: write", nullptr, "", {"write", "", "--yes"}, 2, noPort},
        {"no default: a dry run", nullptr, "", {"write", "", "--dry-run"}, 2, noPort},
        {"an empty variable is none", "", "", {"read"}, 2, noPort},
    };
    PlanFile file;
    for (const Case& c : cases) {
        // Both variables last for one round of the loop, so no case sees the settings of the one
        // before it.
        ScopedVariable variable("ZOK_EDITOR_PORT", c.variable);
        ScopedVariable home("XDG_CONFIG_HOME", config.path().c_str());
        const fs::path configPath = config.path() / "zok-editor" / "config";
        // The directory is shared by all cases, so the last case's file has to go before a case
        // that expects none.
        fs::remove(configPath);
        if (!c.configFile.empty()) std::ofstream(configPath) << c.configFile;
        CliHarness cli;
        // The harness gets the function that looks at the real environment and config file, which
        // is what this test is about.
        cli.defaultPort = userDefaultPort;
        int opened = 0;
        cli.wrap = [&](std::unique_ptr<SerialPort> port, const std::string&) {
            // Counts the ports that were really opened. None of the devices named exists, so a
            // count above 0 would mean that the command fell back on the simulator.
            ++opened;
            return port;
        };
        std::vector<std::string> args = c.args;
        for (std::string& arg : args)
            if (arg.empty()) arg = file.path;
        // COM1: is the simulator: a command that fell back on it would open it.
        args.insert(args.begin(), {"--com1", sim.device()});
        CliRun run = cli.run(args);
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.told), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(opened, 0) << c.what;
        // The user gets one line, whichever way the choice of a port fails.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": " << run.err;
        if (c.told == noPort) {
            // It names the config file it looked in, here XDG_CONFIG_HOME's.
            EXPECT_NE(run.err.find("a line port = DEVICE in " + configPath.string() + " - "), std::string::npos)
                << run.err;
            // Either ending will do, because it depends on whether the machine running the test
            // has serial devices.
            EXPECT_TRUE(run.err.find(" - the serial devices here are ") != std::string::npos ||
                        run.err.find(" - this machine shows no serial devices") != std::string::npos)
                << run.err;
        }
    }
}

TEST(OutsideTexts, ReachTheTerminalEscaped) {
    // A title sequence ended by BEL and then a clear screen. It holds no slash, so it can be part
    // of a file name: Linux refuses only the slash and the zero byte there.
    const std::string crafted = "\x1b]0;pwn\x07\x1b[2J";
    const std::string shown = "\\x1B]0;pwn\\x07\\x1B[2J";
    SimulatorProcess sim(twoChannelVhf(), first(wordsOf(oldRadio), 16));
    PlanFile file;
    const std::string craftedFile = file.dir / ("plan" + crafted + ".FIL");
    ASSERT_TRUE(saveRadioFile(plan, craftedFile).empty());
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool askOnTerminal = false;
    };
    // Each case brings the crafted name into a different message. All of them have to fail, and
    // the question does so by being answered "n".
    const std::vector<Case> cases = {
        {"a missing device", {"read", "--port", "/dev/zok" + crafted}},
        {"a missing file", {"check", file.dir / ("no" + crafted + ".toml")}},
        {"a file that does not load", {"write", file.dir / ("no" + crafted + ".FIL"), "--yes"}},
        {"a backup directory", {"write", file.path, "--yes", "--port", sim.device(), "--backup", file.dir / crafted}},
        {"an unknown option", {"read", "--bogus" + crafted}},
        {"an output name", {"read", "-o", "x" + crafted + ".txt"}},
        {"a port named twice", {"write", file.path, "--yes", "--port", crafted, "--port", crafted}},
        {"a file that cannot be written", {"convert", file.path, file.dir / (crafted + "/x.toml")}},
        {"the question",
         {"write", craftedFile, "--port", sim.device() + crafted, "--backup", file.dir.path().string()},
         true},
    };
    for (const Case& c : cases) {
        CliHarness cli;
        cli.inputIsTerminal = c.askOnTerminal;
        cli.input = "n\n";
        CliRun run = cli.run(c.args);
        // The two streams are joined so that the checks below hold for whichever one carried the
        // message.
        run.err += run.out; // check lists its problems on standard output
        EXPECT_NE(run.status, 0) << c.what;
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(run.err.find('\x07'), std::string::npos) << c.what << ": " << run.err;
        // The escaped form must be there as well; without this check a message that dropped the
        // name altogether would pass.
        EXPECT_NE(run.err.find(shown), std::string::npos) << c.what << ": " << run.err;
    }

    // A busy port's holder, a program whose name is a control sequence.
    const std::string holder = file.dir / "\x1b]0;pwn\x07";
    // The system names a process after the file it was started from, so flock started through this
    // link shows up under the control sequence. At 8 bytes it stays within the 15 that Linux keeps
    // of a process name.
    fs::create_symlink("/usr/bin/flock", holder);
    // flock takes the lock on the device without waiting and holds it for as long as the sleep
    // runs, 30 seconds at most.
    std::vector<std::string> argv = {holder, "-n", sim.device(), "/usr/bin/sleep", "30"};
    // posix_spawn wants a list of pointers ended by a null pointer. They point into the strings of
    // argv, which must not change or go away before the call.
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    // The child gets this process's environment, through the environ declared at the top.
    ASSERT_EQ(::posix_spawn(&pid, holder.c_str(), nullptr, nullptr, args.data(), environ), 0);
    // Until it holds the device open (and a moment more for its lock).
    for (int i = 0; i < 300 && deviceHolders(sim.device()).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    CliHarness cli;
    CliRun run = cli.run({"read", "--port", sim.device()});
    // The simulator also holds its own device and is spared by name. The others are ended before
    // the checks, so a failed check leaves no process behind on the port.
    for (const DeviceHolder& h : deviceHolders(sim.device()))
        if (h.program != "zok-radio-sim") ::kill(h.pid, SIGTERM); // the holder and its sleep
    ::waitpid(pid, nullptr, 0);
    // The process number is that of the flock started here, so the message names the right holder
    // and not the simulator.
    EXPECT_NE(run.err.find("\\x1B]0;pwn\\x07 (process " + std::to_string(pid) + ")"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
}

} // namespace
} // namespace zok::test
