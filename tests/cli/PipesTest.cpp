// "-" for standard input and output: radio files through pipes, in every
// format, with the same bytes as files of that format.
#include <gtest/gtest.h>

#include <fstream>

#include "CliHarness.h"
#include "FilePlans.h"
#include "SimulatorProcess.h"
#include "formats/RadioFile.h"
#include "image/Codec.h"
#include "image/WordMap.h"

namespace zok::test {
namespace {

using Words = std::vector<std::uint16_t>;

// One row drives the same checks for one format. The name goes with "-", where there is no file
// name to judge by; the extension goes with real files, where convert takes the format from the
// name.
struct Format {
    std::string name;      // as --format names it
    std::string extension; // as a file's name says it
    // What reading it needs besides: a channel list has no settings.
    std::vector<std::string> readOptions;
};

// The csv row gives the band on reading, vhf to suit smallRadio, whose frequencies lie around 147
// MHz. Some loops below leave csv out by its name, so a renamed row would change what they cover.
const Format formats[] = {
    {"fil", ".FIL", {}}, {"toml", ".toml", {}}, {"json", ".json", {}}, {"csv", ".csv", {"--band", "vhf"}},
    {"hex", ".hex", {}},
};

// Takes the arguments by value and returns the longer copy, so the option lists in the formats
// table stay as they are for the next use.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The radio saved as R.toml, and as a file of each format by convert itself.
struct Files {
    // The directory must be declared before source, whose initialiser uses it: members are
    // initialised in the order of their declaration.
    ScratchDir dir;
    std::string source = dir / "R.toml";
    // An empty answer from saveRadioFile means the file was saved; anything else is the trouble it
    // met.
    Files() { EXPECT_TRUE(saveRadioFile(smallRadio(), source).empty()); }
    // Makes the file on first request and hands out the same one afterwards, so comparisons within
    // a test share one reference. For toml the path is source itself, which already exists, and no
    // conversion is run.
    std::string in(const Format& format) const {
        const std::string path = dir / ("R" + format.extension);
        if (!std::filesystem::exists(path)) {
            CliHarness cli;
            EXPECT_EQ(cli.run({"convert", source, path}).status, 0);
        }
        return path;
    }
};

// Each command is run once through a pipe and once on files, and the two results are compared, so
// no expected bytes are written down here. When one side of convert is "-", --format names the
// format of that side. When both are, --format names the input and --output-format the output.
TEST(Pipes, EveryFormatGoesOutAndComesInWithTheBytesOfItsFile) {
    Files files;
    for (const Format& format : formats) {
        SCOPED_TRACE(format.name);
        const std::string file = files.in(format);
        const std::string bytes = fileBytes(file);
        CliHarness cli;

        // convert IN -: the bytes convert IN OUT writes.
        CliRun out = cli.run({"convert", files.source, "-", "--format", format.name});
        EXPECT_EQ(out.status, 0) << out.err;
        EXPECT_EQ(out.out, bytes);
        EXPECT_EQ(out.err, "");

        // convert - OUT: the file convert IN OUT writes from that file.
        CliHarness piped;
        // From here on the harness gets the file's bytes as its standard input, while cli keeps
        // working on files for the other half of each comparison.
        piped.input = bytes;
        const std::string fromPipe = files.dir / ("from-pipe-" + format.name + ".toml");
        const std::string fromFile = files.dir / ("from-file-" + format.name + ".toml");
        CliRun in = piped.run(with({"convert", "-", fromPipe, "--format", format.name}, format.readOptions));
        EXPECT_EQ(in.status, 0) << in.err;
        ASSERT_EQ(cli.run(with({"convert", file, fromFile}, format.readOptions)).status, 0);
        EXPECT_EQ(fileBytes(fromPipe), fileBytes(fromFile));

        // convert - -: one pipe to another, as the two files.
        CliRun both = piped.run(
            with({"convert", "-", "-", "--format", format.name, "--output-format", "json"}, format.readOptions));
        EXPECT_EQ(both.status, 0) << both.err;
        const std::string jsonFile = files.dir / ("R-" + format.name + ".json");
        ASSERT_EQ(cli.run(with({"convert", file, jsonFile}, format.readOptions)).status, 0);
        EXPECT_EQ(both.out, fileBytes(jsonFile));

        // check - and show -: what the file gives, the name of row 4 aside.
        CliRun check = piped.run({"check", "-", "--format", format.name});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        // A channel list lacks the settings that a page shows, so csv stops at check. For show,
        // --input-format names what comes in and --format what is printed, the reverse of the role
        // --format has in check.
        if (format.name != "csv") {
            CliRun shown = piped.run({"show", "-", "--input-format", format.name, "--format", "json"});
            EXPECT_EQ(shown.status, 0) << shown.err;
            EXPECT_EQ(shown.out, cli.run({"show", file, "--format", "json"}).out);
            // A page is 23 lines. The line at index 7 begins with 19 columns for the file's name,
            // which a pipe cannot supply, so they must be blank. That line is then taken over from
            // the page of the named file, and the comparison of the whole pages rests on the other
            // 22.
            std::vector<std::string> page = linesOf(piped.run({"show", "-", "--input-format", format.name}).out);
            std::vector<std::string> named = linesOf(cli.run({"show", file}).out);
            ASSERT_EQ(page.size(), 23u);
            ASSERT_EQ(named.size(), 23u);
            EXPECT_EQ(page[7].substr(0, 19), std::string(19, ' ')); // no name, as a radio read has none
            page[7] = named[7];
            EXPECT_EQ(page, named);
        }
    }
}

// Four source formats times five targets make 20 pairs. The pipe carries the target format, so the
// second convert reads and writes that same format: its result equals the direct conversion only
// if the format loses nothing when read back.
TEST(Pipes, ARoundTripThroughTwoPipesGivesTheBytesOfTheFile) {
    Files files;
    for (const Format& from : formats) {
        if (from.name == "csv") continue; // a channel list is no whole radio
        for (const Format& to : formats) {
            SCOPED_TRACE(from.name + " -> " + to.name);
            const std::string in = files.in(from);
            CliHarness first;
            CliRun out = first.run({"convert", in, "-", "--format", to.name});
            ASSERT_EQ(out.status, 0) << out.err;
            CliHarness second;
            second.input = out.out;
            // Both names carry the source format as well as the target's extension, which keeps
            // the files of the 20 pairs apart in the shared directory.
            const std::string piped = files.dir / ("piped-" + from.name + to.extension);
            const std::string direct = files.dir / ("direct-" + from.name + to.extension);
            CliRun back = second.run(with({"convert", "-", piped, "--format", to.name}, to.readOptions));
            ASSERT_EQ(back.status, 0) << back.err;
            ASSERT_EQ(first.run({"convert", in, direct}).status, 0);
            EXPECT_EQ(fileBytes(piped), fileBytes(direct));
        }
    }
}

// The input is a valid TOML file in each case, so the refusal shows that a format is not guessed
// from the contents. With two dashes, naming one side is not enough: either option alone still
// leaves the other side unnamed.
TEST(Pipes, ADashWithoutItsFormatIsAUsageErrorNamingTheFormats) {
    Files files;
    const std::vector<std::vector<std::string>> commands = {
        {"show", "-"},
        {"show", "-", "--format", "json"}, // what show prints, not what it reads
        {"check", "-"},
        {"convert", "-", files.dir / "out.toml"},
        {"convert", files.source, "-"},
        {"convert", "-", "-", "--format", "toml"},
        {"convert", "-", "-", "--output-format", "toml"},
        {"write", "-", "--port", "/dev/null", "--yes"},
        {"read", "--port", "/dev/null", "-o", "-"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        CliHarness cli;
        cli.input = fileBytes(files.source);
        CliRun run = cli.run(args);
        // Status 2 is a usage error, as opposed to 1 for a radio file or transfer that failed.
        // /dev/null stands in for a port in the read and write rows, and the message must still be
        // the one about formats.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("fil, toml, json, csv or hex"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(files.dir / "out.toml"));
}

// Each row pairs a command with a part of the message it must give. The first three name a format
// for a side that is a file, whose name already tells it. The fourth and fifth give two format
// options where just one side is a dash. The last asks for standard input twice, as the list and
// as its base.
TEST(Pipes, FormatOptionsWhereNoDashIsAndSetOfADashAreUsageErrors) {
    Files files;
    const std::vector<std::pair<std::vector<std::string>, std::string>> commands = {
        {{"check", files.source, "--format", "json"}, "--format names the format of - (standard input)"},
        {{"show", files.source, "--input-format", "json"}, "--input-format names the format of -"},
        {{"convert", files.source, files.dir / "o.json", "--format", "json"}, "--format names the format of -"},
        {{"convert", "-", files.dir / "o.json", "--format", "toml", "--output-format", "json"},
         "--output-format names the format of OUT -"},
        {{"convert", files.source, "-", "--format", "toml", "--output-format", "json"},
         "--format and --output-format both name the format of standard output"},
        {{"read", "--port", "/dev/null", "--format", "toml"}, "without -o the page goes to standard output as text"},
        {{"show", "-", "--input-format", "yaml"}, "yaml"},
        {{"set", "-", "priority_channel=2"}, "set -: set rewrites a file in place"},
        {{"write", "-", "--format", "toml", "--port", "/dev/null"}, "give --yes"},
        {{"convert", "-", "-", "--format", "csv", "--output-format", "toml", "--base", "-"}, "--base -"},
    };
    for (const auto& [args, said] : commands) {
        SCOPED_TRACE(said);
        CliHarness cli;
        cli.inputIsTerminal = true; // write's --yes is wanted all the same
        CliRun run = cli.run(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
    }
    // A format named in capitals is the same format.
    CliHarness cli;
    cli.input = fileBytes(files.source);
    EXPECT_EQ(cli.run({"check", "-", "--format", "TOML"}).status, 0);
}

// The refusal depends on both the format and the terminal: the same fil command passes once output
// is redirected, and the four text formats pass on the terminal. Nothing may reach the output
// before the refusal.
TEST(Pipes, NoBinaryFileGoesToATerminalButTextDoes) {
    Files files;
    CliHarness cli;
    cli.outputIsTerminal = true;
    CliRun binary = cli.run({"convert", files.source, "-", "--format", "fil"});
    EXPECT_EQ(binary.status, 2);
    EXPECT_EQ(binary.out, "");
    // The name in the hint comes from the input file: R.toml becomes R.FIL.
    EXPECT_EQ(binary.err, "zok-editor: binary .FIL to a terminal: redirect it, as > R.FIL\n");
    for (const char* text : {"toml", "json", "csv", "hex"}) {
        CliRun run = cli.run({"convert", files.source, "-", "--format", text});
        EXPECT_EQ(run.status, 0) << text << run.err;
        EXPECT_FALSE(run.out.empty()) << text;
    }
    // Redirected, the bytes go.
    cli.outputIsTerminal = false;
    EXPECT_EQ(cli.run({"convert", files.source, "-", "--format", "fil"}).out.size(), 454u);
}

// Covers input that is empty, too large or wrong in one value. Where a file's name would open the
// message, "standard input" stands instead, with the line number after it when the trouble has a
// place.
TEST(Pipes, ReadingStandardInputItIsNamedAndBounded) {
    Files files;
    struct Case {
        std::string input;
        std::string said;
    };
    std::string badFrequency = fileBytes(files.source);
    const std::string good = "rx_freq = \"147.0125\"";
    // Guards the replacement below: if the saved file spelled the frequency differently, find
    // would return npos and replace would throw instead of failing with a clear message.
    ASSERT_NE(badFrequency.find(good), std::string::npos);
    badFrequency.replace(badFrequency.find(good), good.size(), "rx_freq = \"1x7.0125\"");
    const int line =
        static_cast<int>(std::count(badFrequency.begin(),
                                    badFrequency.begin() + static_cast<long>(badFrequency.find("1x7")), '\n')) +
        1;
    // One byte over the limit tests the boundary itself, and three times the limit an input far
    // beyond it. A run of # is a comment in TOML, so it is the size that is complained of and not
    // the syntax.
    const Case cases[] = {
        {"", "standard input: is empty: no radio file came in"},
        {std::string(largestRadioFile() + 1, '#'), "standard input: is too large for a radio file"},
        {std::string(largestRadioFile() * 3, '#'), "standard input: is too large for a radio file"},
        {badFrequency, "standard input:" + std::to_string(line) + ": channel 2 rx_freq: \"1x7.0125\": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        CliHarness cli;
        cli.input = c.input;
        // The four commands that read "-" here must agree on the message and on status 1. None may
        // print anything to standard output, not even the convert whose result would go there.
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {"show", "-", "--input-format", "toml"},
                 {"convert", "-", files.dir / "never.json", "--format", "toml"},
                 {"convert", "-", "-", "--format", "toml", "--output-format", "json"},
                 {"write", "-", "--format", "toml", "--port", "/dev/null", "--yes"}}) {
            CliRun run = cli.run(args);
            EXPECT_EQ(run.status, 1) << args[0];
            EXPECT_EQ(run.out, "") << args[0];
            EXPECT_NE(run.err.find(c.said), std::string::npos) << args[0] << ": " << run.err;
            // The stream is read once: what the command read stays read.
            cli.input = c.input;
        }
        // check: problems on standard output; nothing at all came in is trouble (2).
        CliRun check = cli.run({"check", "-", "--format", "toml"});
        EXPECT_EQ(check.status, c.input.empty() ? 2 : 1);
        EXPECT_NE(check.out.find(c.said), std::string::npos) << check.out;
    }
    EXPECT_FALSE(std::filesystem::exists(files.dir / "never.json"));
}

// The harness is told which file stands behind a stream, as a shell's redirection would make it.
// The bytes given as input are valid TOML, so the refusal can come only from input and output
// being the same file.
TEST(Pipes, AFileIsNotConvertedIntoItselfThroughStandardInputOrOutput) {
    Files files;
    const std::string json = files.in({"json", ".json", {}});
    const std::string before = fileBytes(json);
    CliHarness in;
    in.input = fileBytes(files.source);
    in.inputFile = json; // convert - R.json < R.json
    CliRun run = in.run({"convert", "-", json, "--format", "toml"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "zok-editor: " + json + ": is standard input, the file being converted; it is not overwritten\n");
    CliHarness out;
    // In this direction the message starts with "standard output" and names the file within it,
    // because the output has no name of its own on the command line.
    out.outputFile = json; // convert R.json - >> R.json
    run = out.run({"convert", json, "-", "--format", "toml"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "zok-editor: standard output: is " + json + ", the file being converted; it is not overwritten\n");
    // Compares the file with its bytes from before both attempts, so a refusal that came after the
    // file had been emptied would fail here.
    EXPECT_EQ(fileBytes(json), before);
}

TEST(Pipes, AStandardOutputThatTakesNothingIsAFailure) {
    Files files;
    CliHarness cli;
    cli.outputFails = true;
    for (const char* format : {"fil", "toml", "json", "csv", "hex"}) {
        CliRun run = cli.run({"convert", files.source, "-", "--format", format});
        EXPECT_EQ(run.status, 2) << format;
        EXPECT_EQ(run.err, "zok-editor: standard output: cannot be written in full\n") << format;
    }
}

// What a command prints is its result: when it does not arrive, the command
// fails with 2 and says so, as a full disk or a closed pipe would leave it.
TEST(Pipes, EveryCommandWhoseOutputDoesNotArriveFails) {
    Files files;
    CliHarness cli;
    cli.outputFails = true;
    cli.listPorts = [] {
        SerialPortInfo port;
        port.device = "/dev/ttyUSB0";
        return std::vector<SerialPortInfo>{port};
    };
    const std::vector<std::vector<std::string>> commands = {
        {"show", files.source},
        {"show", files.source, "--format", "json"},
        {"ports"},
        {"ports", "--format", "json"},
        {"completion", "bash"},
        {"completion", "zsh"},
    };
    for (const std::vector<std::string>& command : commands) {
        CliRun run = cli.run(command);
        EXPECT_EQ(run.status, 2) << command.front() << " " << command.back();
        EXPECT_EQ(run.err, "zok-editor: standard output: cannot be written in full\n") << command.front();
    }
    // The program itself, onto a device that takes nothing.
    const std::string program = std::string(ZOK_BUILD_DIR) + "/zok-editor";
    for (const std::string& words :
         {std::string("completion bash"), std::string("--help"), "show '" + files.source + "'"}) {
        const std::string line = "'" + program + "' " + words + " >/dev/full 2>/dev/null";
        EXPECT_EQ(std::system(line.c_str()), 2 << 8) << words;
    }
}

// The commands whose result is what they print besides a status of their
// own (a diff's 1, a dry run's 1, a read's page): when it does not arrive,
// 2 and the one line, never the status of a result nobody got.
TEST(Pipes, ACommandWhoseFindingsDoNotArriveFailsWithTwo) {
    Files files;
    Page other = smallRadio();
    other.freqText[1][receiveSide] = "146.55  ";
    const std::string otherFile = files.dir / "other.toml";
    ASSERT_TRUE(saveRadioFile(other, otherFile).empty());
    Page twoChannels = smallRadio();
    twoChannels.settingText[valueAt::numberOfChannels] = "      2 ";
    twoChannels.channelCountFlag = ChannelCount::two;
    auto image = encodedImage(twoChannels, false);
    const std::vector<std::string> shape = {"--channels", "2", "--band", "vhf"};
    SimulatorProcess sim(shape, Words(image.begin(), image.begin() + 16));
    const std::vector<std::vector<std::string>> commands = {
        {"diff", files.source, otherFile},                              // would be 1: they differ
        {"read", "--port", sim.device()},                               // would be 0: the page shown
        {"write", otherFile, "--port", sim.device(), "--dry-run"},      // would be 1: changes
        {"read", "--port", sim.device(), "-o", "-", "--format", "hex"}, // would be 0: read
        {"convert", files.source, "-", "--format", "json"},             // would be 1: a file not saved
    };
    for (const std::vector<std::string>& command : commands) {
        CliHarness cli;
        cli.outputFails = true;
        CliRun run = cli.run(command);
        EXPECT_EQ(run.status, 2) << command.front();
        EXPECT_EQ(run.err.find("zok-editor: standard output: cannot be written in full\n"),
                  run.err.size() - std::string("zok-editor: standard output: cannot be written in full\n").size())
            << command.front() << ": " << run.err;
        EXPECT_EQ(run.err.find("cannot be written"), run.err.rfind("cannot be written")) << run.err;
    }
    // A command that prints nothing to standard output is not failed by it.
    CliHarness quiet;
    quiet.outputFails = true;
    const std::string copy = files.dir / "copy.json";
    EXPECT_EQ(quiet.run({"convert", files.source, copy}).status, 0);
}

// A standard output closed by the caller takes nothing either: the same
// status and line as a full disk, for the program itself.
TEST(Pipes, AClosedStandardOutputIsOutputThatDoesNotArrive) {
    Files files;
    Page other = smallRadio();
    other.freqText[1][receiveSide] = "146.55  ";
    const std::string otherFile = files.dir / "other.toml";
    ASSERT_TRUE(saveRadioFile(other, otherFile).empty());
    const std::string program = "'" + std::string(ZOK_BUILD_DIR) + "/zok-editor' ";
    const std::string err = files.dir / "err.txt";
    struct Case {
        std::string words;
        int status;
    };
    const Case cases[] = {
        {"show '" + files.source + "'", 2},
        {"diff '" + files.source + "' '" + otherFile + "'", 2},
        {"--version", 2},
        {"convert '" + files.source + "' '" + (files.dir / "copy.json") + "'", 0}, // nothing to print
    };
    for (const Case& c : cases) {
        const std::string line = program + c.words + " >&- 2>'" + err + "'";
        EXPECT_EQ(std::system(line.c_str()), c.status << 8) << c.words;
        const std::string said = fileBytes(err);
        EXPECT_EQ(said.find("standard output: cannot be written in full") != std::string::npos, c.status == 2)
            << c.words << ": " << said;
    }
}

// The other tests set the harness's streams. This one starts the program and hands it the bytes,
// so the way from the real standard input to the real standard output is covered too.
TEST(Pipes, TheProgramReadsItsOwnStandardInput) {
    Files files;
    CliRun run =
        runProgram({"convert", "-", "-", "--format", "toml", "--output-format", "json"}, fileBytes(files.source));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, fileBytes(files.in({"json", ".json", {}})));
    EXPECT_EQ(run.err, "");
}

// A radio read to standard output and written from standard input, as
// `read -o - | write -` does it: the second radio ends with the first's words.
TEST(Pipes, ARadioGoesThroughAPipeIntoAnother) {
    // The number of channels is set twice, as the text of the setting and as the flag, so that the
    // two agree at 2. A radio with two channels holds 16 words, hence the first 16 of the encoded
    // image serve as its memory.
    Page page = smallRadio();
    page.settingText[valueAt::numberOfChannels] = "      2 ";
    page.channelCountFlag = ChannelCount::two;
    auto image = encodedImage(page, false);
    const Words words(image.begin(), image.begin() + 16);
    const std::vector<std::string> radio = {"--channels", "2", "--band", "vhf"};
    // csv is left out because a channel list does not hold a whole radio, and the words compared
    // at the end include the settings.
    for (const char* format : {"toml", "fil", "hex", "json"}) {
        SCOPED_TRACE(format);
        SimulatorProcess from(radio, words);
        // The receiving radio starts with 16 zero words, so its final contents can match the first
        // radio's only by what came through the pipe.
        SimulatorProcess to(radio, Words(16, 0));
        CliHarness reading;
        CliRun read = reading.run({"read", "--port", from.device(), "-o", "-", "--format", format, "--pace", "fast"});
        ASSERT_EQ(read.status, 0) << read.err;
        EXPECT_EQ(read.err, "zok-editor: " + from.device() + ": 16 words read into standard output (fast pace)\n");
        CliHarness writing;
        writing.input = read.out;
        CliRun write = writing.run({"write", "-", "--format", format, "--port", to.device(), "--yes",
                                    "--write-option-words", "--verify", "--pace", "fast"});
        ASSERT_EQ(write.status, 0) << write.err;
        EXPECT_EQ(write.out, "");
        EXPECT_EQ(to.eeprom(), words);
    }
    // The terminal refusal comes before the radio is woken.
    SimulatorProcess untouched(radio, words);
    // The empty record of received bytes shows that the command gave up before it sent anything to
    // the radio.
    CliHarness onTerminal;
    onTerminal.outputIsTerminal = true;
    CliRun refused = onTerminal.run({"read", "--port", untouched.device(), "-o", "-", "--format", "fil"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(untouched.received().empty());
}

// A channel list on standard input changes only the channels of each radio,
// as a list file does: standard input is read once for all of them.
TEST(Pipes, AChannelListFromStandardInputGoesOntoEachRadio) {
    // Two radios are set up that differ from the list's source in two respects: the ID and the
    // frequencies of channel 2. The list must change the second and leave the first, which tells a
    // merge apart from a full overwrite.
    Page page = smallRadio();
    page.settingText[valueAt::numberOfChannels] = "      2 ";
    page.channelCountFlag = ChannelCount::two;
    auto image = encodedImage(page, false);
    const Words words(image.begin(), image.begin() + 16);
    Page other = page;
    other.settingText[valueAt::idNumber] = "7654321 ";
    other.freqText[2][receiveSide] = "150.0   ";
    other.freqText[2][transmitSide] = "150.0   ";
    auto otherImage = encodedImage(other, false);
    const std::vector<std::string> radio = {"--channels", "2", "--band", "vhf"};
    // Both simulators start with the same memory, the one encoded from other, so a single expected
    // result serves for the two of them.
    SimulatorProcess first(radio, Words(otherImage.begin(), otherImage.begin() + 16));
    SimulatorProcess second(radio, Words(otherImage.begin(), otherImage.begin() + 16));
    ScratchDir dir;
    ASSERT_TRUE(saveRadioFile(page, dir / "list.csv").empty());
    // A dry run takes the list from standard input onto each radio as the write does.
    CliHarness dry;
    dry.input = fileBytes(dir / "list.csv");
    // The dry run ends with status 1 and prints the differences it found. The 150.0 the radio
    // holds now must appear, since the list changes it; the ID must not, since it stays as it is.
    CliRun looked = dry.run({"write", "-", "--format", "csv", "--port", first.device(), "--dry-run", "--pace", "fast"});
    EXPECT_EQ(looked.status, 1) << looked.err;
    EXPECT_NE(looked.out.find("150.0"), std::string::npos) << looked.out;
    EXPECT_EQ(looked.out.find("7654321"), std::string::npos) << looked.out;
    CliHarness cli;
    cli.input = fileBytes(dir / "list.csv");
    CliRun run = cli.run({"write", "-", "--format", "csv", "--port", first.device(), "--port", second.device(), "--yes",
                          "--log", dir / "log.jsonl", "--pace", "fast"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const SimulatorProcess* sim : {&first, &second}) {
        // The expected memory starts from the words of the list's source, then takes the two words
        // that hold the ID from the radio's own image. Channel 2 therefore has the list's 147.0125
        // and 147.6125 instead of 150.0.
        Words expected = words;
        // The radio keeps its own ID.
        expected[wordAt::idFirst] = static_cast<std::uint16_t>(otherImage[wordAt::idFirst]);
        expected[wordAt::idSecond] = static_cast<std::uint16_t>(otherImage[wordAt::idSecond]);
        EXPECT_EQ(sim->eeprom(), expected);
    }
    // The log has no file name to record for standard input and keeps the dash as it was typed.
    EXPECT_NE(fileBytes(dir / "log.jsonl").find("\"file\":\"-\""), std::string::npos) << fileBytes(dir / "log.jsonl");
}

} // namespace
} // namespace zok::test
