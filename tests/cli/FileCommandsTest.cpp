/*
 * Drives the show, check, convert and diff commands, mostly through CliHarness, and pins their
 * exit status, standard output and standard error, often to the exact line. A typical test takes a
 * Page from smallRadio(), edits a few fixed-width text fields, stores it in a scratch directory
 * and runs a command on that file. saveRadioFile stores the good pages, an empty result meaning
 * success, while writeRaw stores spoiled ones. Status 0 is success, 1 means problems, differences
 * or a refused write, and 2 means unusable options or something that could not be read. Files
 * outlive a table's case, so the order of steps matters.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "CliHarness.h"
#include "FilePlans.h"
#include "cli/Files.h"
#include "TestRig.h"
#include "advanced/Printout.h"
#include "formats/ImageFile.h"
#include "formats/RadioFile.h"
#include "image/Codec.h"
#include "shell/Program.h"

namespace zok::test {
namespace {

// Writes the page's 454 bytes as they stand, checked or not.
void writeRaw(const Page& page, const std::string& path) {
    // The bytes need a name because the write below uses them twice, for the pointer and for the
    // length, and both must come from the same vector.
    std::vector<std::uint8_t> bytes = imageFileBytes(page);
    // The stream is a temporary, so it is flushed and closed at the end of this statement. A
    // command run right after writeRaw returns finds the whole file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(ShowCommand, TheTwentyThreeLinesOfThePrintoutWithoutItsLineEnds) {
    ScratchDir dir;
    ASSERT_TRUE(saveRadioFile(smallRadio(), dir / "small.FIL").empty());
    CliHarness cli;
    // The same harness type serves the whole suite: the arguments are those typed after the
    // program's name, and the CliRun holds the status and the two output streams apart.
    CliRun run = cli.run({"show", dir / "small.FIL"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The page as LOAD shows the file, printed, without the printer's CR LF.
    TestRig loaded;
    // The expected text is built without the command: a started rig, the file's page read into it,
    // then the printing code itself. A change to the page's layout therefore moves both sides of
    // the comparison, and the fixed strings further down are what hold the layout in place.
    loaded.startUp();
    // The printed page has a NAME line, and reading the image fills in only the page, so the name
    // is set by hand. It is the file's name without directory or extension, as show must work it
    // out from the path.
    loaded.state.fileName = "small";
    ASSERT_TRUE(readImageFile(loaded.state.page, dir / "small.FIL"));
    MemoryPrinter printer;
    printImage(loaded.state, printer);
    std::string expected;
    // Only the CR is dropped. The LF stays and ends the lines that linesOf counts below.
    for (char c : printer.printed)
        if (c != '\r') expected += c;
    EXPECT_EQ(run.out, expected);
    std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 23u);
    // The sixth line carries the title on the left and channel 1 on the right: in the scan list,
    // then frequency and tone for the two directions, which are equal here.
    EXPECT_EQ(lines[5], "         ZOK EDITOR            |  1 |  Y | 146.52   |  88.5 | 146.52   |  88.5 |");
    // Nineteen characters are the 6 of "NAME: ", the 5 of "small" and 8 blanks, so this also
    // checks that a short name is padded before whatever follows it on the line.
    EXPECT_EQ(lines[7].substr(0, 19), "NAME: small        ");
}

TEST(ShowCommand, JsonForScripts) {
    ScratchDir dir;
    ASSERT_TRUE(saveRadioFile(smallRadio(), dir / "small.toml").empty());
    CliHarness cli;
    CliRun run = cli.run({"show", dir / "small.toml", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json json = nlohmann::json::parse(run.out);
    // The parsed tree is searched as text, so these checks prove that the ID, a transmit frequency
    // and an inverted code are present, not under which keys they stand.
    EXPECT_NE(json.dump().find("1234567"), std::string::npos);
    EXPECT_NE(json.dump().find("147.6125"), std::string::npos);
    EXPECT_NE(json.dump().find("D754-"), std::string::npos);
}

TEST(ShowCommand, AFileThatDoesNotCheckShowsItsProblemsAndNoPage) {
    ScratchDir dir;
    Page page = smallRadio();
    // The channel arrays are indexed by the channel's own number, so slot 2 is the "channel 2" of
    // the message and slot 0 is not channel 1.
    page.freqText[2][receiveSide] = "450.1625"; // UHF on a VHF radio
    writeRaw(page, dir / "bad.FIL");
    CliHarness cli;
    CliRun run = cli.run({"show", dir / "bad.FIL"});
    EXPECT_EQ(run.status, 1);
    // Standard output stays empty so that a script reading the page gets nothing rather than half
    // a page; the problems go to standard error.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("channel 2 rx_freq"), std::string::npos) << run.err;
}

TEST(CheckCommand, EveryProblemOnItsOwnLine) {
    struct Case {
        const char* name;
        std::function<void(Page&)> spoil; // what is wrong with the file
        std::vector<std::string> fields;  // the fields its lines name, in order
    };
    // The spoiled texts keep the width of their fields, 8 characters for frequencies and settings
    // and 5 for codes, blanks included. What is wrong is thus the content and not the length. The
    // digits of a digital code are octal, which is why D028 and D999 fail.
    const std::vector<Case> cases = {
        {"a good file", [](Page&) {}, {}},
        {"off the band", [](Page& p) { p.freqText[1][transmitSide] = "450.1625"; }, {"channel 1 tx_freq"}},
        {"off the grid", [](Page& p) { p.freqText[2][receiveSide] = "147.0110"; }, {"channel 2 rx_freq"}},
        {"a digital code with an 8", [](Page& p) { p.codeText[2][receiveSide] = "D028 "; }, {"channel 2 rx_ql"}},
        {"a digital code's digit a letter",
         [](Page& p) { p.codeText[1][transmitSide] = "D0A3 "; },
         {"channel 1 tx_ql"}},
        {"a battery saver of neither",
         [](Page& p) { p.settingText[valueAt::batterySaver] = "  MAYBE "; },
         {"battery_saver"}},
        {"an ID with a letter past E", [](Page& p) { p.settingText[valueAt::idNumber] = "12345Z7 "; }, {"id_number"}},
        {"three at once",
         [](Page& p) {
             // The expected order is settings first, then channels by number. These edits happen
             // to be made in that same order; the warnings table below has a case that makes them
             // the other way round.
             p.settingText[valueAt::priorityMode] = "      Q ";
             p.freqText[1][receiveSide] = "999.0   ";
             p.codeText[2][transmitSide] = "D999 ";
         },
         {"priority_mode", "channel 1 rx_freq", "channel 2 tx_ql"}},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        // A fresh page for the case, so that one spoiling does not carry over into the next. The
        // file has the same path each time and is simply overwritten.
        Page page = smallRadio();
        c.spoil(page);
        const std::string path = dir / "radio.FIL";
        writeRaw(page, path);
        CliHarness cli;
        CliRun run = cli.run({"check", path});
        EXPECT_EQ(run.status, c.fields.empty() ? 0 : 1) << c.name;
        std::vector<std::string> lines = linesOf(run.out);
        // This has to be an ASSERT: the loop below indexes c.fields by the line number, and a
        // surplus line would read past its end. It also ends the test, so later cases do not run
        // after a wrong count.
        ASSERT_EQ(lines.size(), c.fields.size()) << c.name << "\n" << run.out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Searching backwards from position 0 can match only at the start, so this reads
            // "begins with". A line must open as "PATH: channel 1 tx_freq: "; the quoted value and
            // the rule after it are left open here and are spelled out in the warnings test.
            EXPECT_EQ(lines[i].rfind(path + ": " + c.fields[i] + ": ", 0), 0u) << c.name << ": " << lines[i];
        }
    }
}

// Values a radio holds as they are, but the keyboard would not take, are
// warnings: listed, exit 0, and exit 1 only with --strict.
TEST(CheckCommand, WarningsAloneFailOnlyAStrictCheck) {
    struct Case {
        const char* name;
        std::function<void(Page&)> spoil;
        int status;
        int strictStatus;
        std::vector<std::string> lines; // after "FILE: "
    };
    // The rule is quoted in full by a problem and by a warning alike. What tells the two apart in
    // the output is the ending held in kept, which a problem does not have.
    const std::string vhf = "0 (none) or 136 to 174 MHz in steps of 5 or 12.5 kHz, as 146.52 (the radio is VHF)";
    const std::string kept = "; kept as the radio holds it";
    const std::vector<Case> cases = {
        {"a tone above 255.0 Hz",
         [](Page& p) { p.codeText[1][transmitSide] = "300.0"; },
         0,
         1,
         {"channel 1 tx_ql: \"300.0\": 0.0 (none), a tone up to 255.0 Hz as 88.5, or a digital code D000 to D777 "
          "(D023- inverted)" +
          kept}},
        {"out of the band and priority channel 15",
         [](Page& p) {
             // The channel is edited before the setting, yet the setting's line is expected first,
             // so the report follows the page's order and not that of the edits. 100.005 is off
             // the VHF band and still passes with exit 0, whereas 450.1625 in the problem table
             // gives exit 1: being outside the band does not by itself decide which of the two a
             // value is.
             p.freqText[2][transmitSide] = "100.005 ";
             p.settingText[valueAt::priorityChannel] = "     15 ";
         },
         0,
         1,
         {"priority_channel: \"15\": a channel from 1 to 14 (15 or 16 as a radio holds them)" + kept,
          "channel 2 tx_freq: \"100.005\": " + vhf + kept}},
        {"a warning beside a problem",
         [](Page& p) {
             // The first character is a lower-case letter L, not the digit 1, so the text is no
             // number and counts as a problem. 135.5 is a number just under the 136 MHz limit and
             // is a warning. The problem alone sets the status to 1, with or without --strict.
             p.freqText[1][receiveSide] = "l46.52  ";
             p.freqText[2][transmitSide] = "135.5   ";
         },
         1,
         1,
         {"channel 1 rx_freq: \"l46.52\": " + vhf, "channel 2 tx_freq: \"135.5\": " + vhf + kept}},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        Page page = smallRadio();
        c.spoil(page);
        const std::string path = dir / "radio.FIL";
        writeRaw(page, path);
        std::vector<std::string> expected;
        // The table leaves out the path because the scratch directory differs from run to run; it
        // is put in front here, and the lines are then compared whole.
        for (const std::string& line : c.lines) expected.push_back(path + ": " + line);
        CliHarness cli;
        CliRun run = cli.run({"check", path});
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(linesOf(run.out), expected) << c.name;
        // --strict changes the exit status and nothing else: the same lines are expected in the
        // same order.
        CliRun strict = cli.run({"check", "--strict", path});
        EXPECT_EQ(strict.status, c.strictStatus) << c.name;
        EXPECT_EQ(linesOf(strict.out), expected) << c.name;
        // The other commands take a file with warnings, and say them.
        CliRun show = cli.run({"show", path});
        EXPECT_EQ(show.status, c.status) << c.name << show.err;
        // The same lines as check prints, but on standard error, since standard output belongs to
        // the page in show. In the case with a real problem show also exits 1.
        EXPECT_EQ(linesOf(show.err), expected) << c.name;
    }
}

// A file an older program saved, whose time-out was typed as "60": it opens
// at start as LOAD takes it, with the one warning.
TEST(CheckCommand, TheMountainRepeaterOpensAsLoadTakesIt) {
    const std::string path = std::string(ZOK_FIXTURES) + "/MOUNTAINREPEATER.FIL";
    // loadAndTell is called directly, with a stream to catch its messages, because the editor's
    // start is not one of the commands the harness runs here.
    std::ostringstream err;
    // As the editor loads the file it starts with.
    std::optional<Page> page = cli::loadAndTell(path, defaultPage(), err);
    ASSERT_TRUE(page.has_value()) << err.str();
    // 60 seconds is 4 times 15 and so lies on the permitted steps; the warning is about the
    // spelling, "60" where "60 SEC" is expected. The text is kept as written, which the comparison
    // of settingText below confirms.
    EXPECT_EQ(err.str(), path + ": tx_time_out_timer: \"60\": OFF or 15 SEC to 225 SEC in steps of 15 SEC; kept as "
                                "written, the radio holds it as 60 SEC\n");
    // Both pages start from defaultPage(), so whatever the file does not set is the same on both
    // sides, and a difference can come only from the way the file was read.
    Page loaded = defaultPage();
    ASSERT_TRUE(readImageFile(loaded, path));
    EXPECT_EQ(page->settingText, loaded.settingText);
    EXPECT_EQ(page->freqText, loaded.freqText);
    EXPECT_EQ(page->codeText, loaded.codeText);
    EXPECT_EQ(page->scanFlag, loaded.scanFlag);
    CliHarness cli;
    EXPECT_EQ(cli.run({"check", path}).status, 0);
    EXPECT_EQ(cli.run({"check", "--strict", path}).status, 1);
}

// A channel list has no settings: converting one needs a base or a band,
// and its rows land in the channels their Location names.
TEST(ConvertCommand, AChannelListNeedsABaseAndKeepsItsPlaces) {
    ScratchDir dir;
    Page radio = smallRadio();
    // Channel 14 is filled while 3 to 13 stay empty, which leaves a gap in the list. If rows were
    // placed in the order they come, the third one would land in channel 3 and the comparison at
    // the end would fail.
    radio.freqText[14][receiveSide] = "147.39  ";
    radio.freqText[14][transmitSide] = "147.99  ";
    ASSERT_TRUE(saveRadioFile(radio, dir / "R.FIL").empty());
    CliHarness cli;
    ASSERT_EQ(cli.run({"convert", dir / "R.FIL", dir / "R.csv"}).status, 0);
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int status;
        std::string err; // the start of standard error
    };
    const std::vector<Case> cases = {
        {"no base",
         {},
         2,
         "zok-editor: convert " + (dir / "R.csv") +
             ": a channel list has no settings: give --base FILE (the radio's settings, ID and option words) or "
             "--band vhf|uhf [--channels 14|2] (an empty radio of that kind)\n"},
        {"both", {"--base", dir / "R.FIL", "--band", "vhf"}, 2, "zok-editor: --base and --band cannot go together"},
        {"a UHF radio", {"--band", "uhf"}, 1, dir / "R.csv" + ":2: Frequency: \"146.520000\""},
        {"an empty VHF radio",
         {"--band", "vhf"},
         0,
         "zok-editor: " + (dir / "R.csv") + ": channels 3-13 kept from an empty VHF radio\n"},
        {"the radio itself",
         {"--base", dir / "R.FIL"},
         0,
         "zok-editor: " + (dir / "R.csv") + ": channels 3-13 kept from " + (dir / "R.FIL") + "\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"convert", dir / "R.csv", dir / "R2.FIL"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // Removed before the run so that convert finds no older output to keep as R2.FIL~ and
        // report, and so that the final comparison cannot read what an earlier case wrote.
        std::filesystem::remove(dir / "R2.FIL");
        CliRun run = cli.run(args);
        EXPECT_EQ(run.status, c.status) << c.name << run.err;
        // Only the start is compared. Taking a substring from position 0 is valid even when
        // standard error is shorter than expected, so a missing message fails the check instead of
        // throwing.
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << c.name;
    }
    // Onto the radio it came from, the list gives back the same 454 bytes.
    EXPECT_EQ(fileBytes(dir / "R2.FIL"), fileBytes(dir / "R.FIL"));
}

TEST(CheckCommand, FilesThatCannotBeReadAtAll) {
    ScratchDir dir;
    std::ofstream(dir / "short.FIL") << "too short";
    std::ofstream(dir / "notes.txt") << "hello";
    // The bracket is left open, so the file can be read but not parsed, which makes it exit 1 and
    // not 2.
    std::ofstream(dir / "broken.toml") << "[settings\n";
    std::ofstream(dir / "PLAN.FIL") << "# zok-editor radio file\n\n[settings]\nradio_type = \"VHF\"\n";
    // Exit 2 when the file could not be read at all, 1 for a file read that is wrong, as diff and cmp do.
    const std::pair<std::string, int> cases[] = {{dir / "missing.FIL", 2},
                                                 {dir / "notes.txt", 2},
                                                 {dir / "short.FIL", 1},
                                                 {dir / "broken.toml", 1},
                                                 {dir / "PLAN.FIL", 1}};
    for (const auto& [path, status] : cases) {
        CliHarness cli;
        CliRun run = cli.run({"check", path});
        EXPECT_EQ(run.status, status) << path;
        // Even a file that could not be opened is reported on standard output, in one line that
        // starts with its path, so a script reads the findings of check in one place.
        ASSERT_EQ(linesOf(run.out).size(), 1u) << path << run.out;
        EXPECT_EQ(run.out.rfind(path + ":", 0), 0u) << run.out;
    }
    // A radio text file named .FIL is told to be named .toml, not shown its bytes' problems.
    CliRun misnamed = CliHarness().run({"check", dir / "PLAN.FIL"});
    // The division joins directory and name before the plus adds the text, because it binds
    // tighter. The suggested name keeps the stem and changes only the extension.
    EXPECT_EQ(misnamed.out, dir / "PLAN.FIL" + ": is a radio text file, not an image file: name it PLAN.toml\n");
}

// A channel list is checked for the band its rows fall in: a UHF list
// passes, a list of both bands is one problem.
TEST(CheckCommand, AChannelListIsCheckedForTheBandOfItsRows) {
    ScratchDir dir;
    std::ofstream(dir / "uhf.csv") << "Location,Frequency\n1,446.0125\n2,462.5625\n";
    std::ofstream(dir / "mixed.csv") << "Location,Frequency\n1,146.52\n2,462.5625\n";
    CliRun uhf = CliHarness().run({"check", dir / "uhf.csv"});
    EXPECT_EQ(uhf.status, 0) << uhf.out << uhf.err;
    EXPECT_EQ(uhf.out, "");
    // With no option given, check works out the radio from the rows: both frequencies are UHF, and
    // 14 channels are assumed. That choice is a note on standard error, so standard output stays
    // empty and the status 0.
    EXPECT_NE(uhf.err.find("checked for a UHF radio of 14 channels"), std::string::npos) << uhf.err;
    // The channels it leaves are kept from that radio, as no base was named.
    EXPECT_NE(uhf.err.find("channels 3-14 kept from an empty UHF radio"), std::string::npos) << uhf.err;
    EXPECT_EQ(uhf.err.find("the base"), std::string::npos) << uhf.err;
    CliRun mixed = CliHarness().run({"check", dir / "mixed.csv"});
    EXPECT_EQ(mixed.status, 1);
    // Rows are counted as lines of the file, the header being 1, so channel 1 is named as row 2
    // and channel 2 as row 3.
    EXPECT_EQ(mixed.out, dir / "mixed.csv" + ": the rows are of both bands, VHF (row 2) and UHF (row 3); --band or "
                                             "--base says which radio the list is for\n");
}

// A channel list is checked on the radio it is named for, as convert puts it
// there: --band (and --channels) an empty radio, --base a radio's file.
TEST(CheckCommand, AChannelListIsCheckedOnTheRadioItIsNamedFor) {
    ScratchDir dir;
    std::ofstream(dir / "uhf.csv") << "Location,Frequency\n1,446.0125\n2,462.5625\n";
    std::ofstream(dir / "three.csv") << "Location,Frequency\n1,446.0125\n2,462.5625\n3,446.1\n";
    // The two bases differ from the plain UHF case in one respect each: this one has the right
    // band but room for two channels, the next has fourteen channels but the wrong band.
    ASSERT_TRUE(saveRadioFile(emptyRadio(Band::uhf, ChannelCount::two), dir / "uhf2.toml").empty());
    ASSERT_TRUE(saveRadioFile(emptyRadio(Band::vhf, ChannelCount::fourteen), dir / "vhf.toml").empty());
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
    };
    // Status 1 says that the list does not fit the radio named, and status 2 that the radio itself
    // could not be read. three.csv differs from uhf.csv by its third row, which is one more than a
    // two-channel radio holds.
    const std::vector<Case> cases = {
        {"the band of its rows", {dir / "uhf.csv", "--band", "uhf"}, 0},
        {"another band", {dir / "uhf.csv", "--band", "vhf"}, 1},
        {"a two-channel radio holds two", {dir / "uhf.csv", "--band", "uhf", "--channels", "2"}, 0},
        {"a two-channel radio and a third row", {dir / "three.csv", "--band", "uhf", "--channels", "2"}, 1},
        {"a base of its band", {dir / "uhf.csv", "--base", dir / "uhf2.toml"}, 0},
        {"a base of another band", {dir / "uhf.csv", "--base", dir / "vhf.toml"}, 1},
        {"a base of too few channels", {dir / "three.csv", "--base", dir / "uhf2.toml"}, 1},
        {"a base that is not there", {dir / "uhf.csv", "--base", dir / "none.toml"}, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> line = {"check"};
        line.insert(line.end(), c.args.begin(), c.args.end());
        CliRun run = CliHarness().run(line);
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.out << run.err;
        // The radio is the one named: the band of the rows is not guessed.
        EXPECT_EQ(run.err.find("the band of its rows"), std::string::npos) << c.name << run.err;
        // Findings about the list must appear on standard output. For the base that is not there,
        // status 2, the test does not say where the message goes.
        if (c.status == 1) {
            EXPECT_NE(run.out, "") << c.name;
        }
    }
    CliRun both = CliHarness().run({"check", dir / "uhf.csv", "--band", "uhf", "--base", dir / "uhf2.toml"});
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("--base and --band cannot go together"), std::string::npos) << both.err;
}

// A .FIL longer than 454 bytes is taken as LOAD takes it, with one warning.
TEST(CheckCommand, ALongerImageFileIsTakenAsLoadTakesIt) {
    ScratchDir dir;
    ASSERT_TRUE(saveRadioFile(smallRadio(), dir / "R.FIL").empty());
    // Appending leaves the 454 good bytes in front. The text is 14 characters with no line end,
    // which makes the 468 bytes of the message below.
    std::ofstream(dir / "R.FIL", std::ios::app) << "trailing bytes";
    CliHarness cli;
    CliRun check = cli.run({"check", dir / "R.FIL"});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, dir / "R.FIL" + ": holds 468 bytes; the first 454 are taken, as LOAD takes them\n");
    CliRun show = cli.run({"show", dir / "R.FIL"});
    EXPECT_EQ(show.status, 0);
    EXPECT_EQ(linesOf(show.out).size(), 23u);
}

TEST(DiffCommand, OnlyWhatDiffersSettingBySettingAndChannelByChannel) {
    struct Case {
        const char* name;
        std::function<void(Page&)> change;
        std::vector<std::string> lines;
        std::string summary; // the count that ends the list, on standard error
    };
    // The two sides are saved in different formats, so "no change" in the first case also shows
    // that the format is not a difference. Texts are compared and shown without their padding. In
    // the summary a kind with no change is left out, and the noun follows its count, as in "2
    // changes: 1 setting, 1 channel field". The option word shows that its number in the report is
    // not the index in imageMemory: slot 5 is word_2.
    const std::vector<Case> cases = {
        {"the same radio", [](Page&) {}, {}, "no change"},
        {"another ID",
         [](Page& p) { p.settingText[valueAt::idNumber] = "7654321 "; },
         {"id_number: \"1234567\" -> \"7654321\""},
         "1 change: 1 setting"},
        {"a channel out of the scan list",
         [](Page& p) { p.scanFlag[1] = 0; },
         {"channel 1 scan: Y -> N"},
         "1 change: 1 channel field"},
        {"a new repeater pair",
         [](Page& p) {
             p.freqText[2][receiveSide] = "146.94  ";
             p.freqText[2][transmitSide] = "146.34  ";
         },
         {"channel 2 rx_freq: \"147.0125\" -> \"146.94\"", "channel 2 tx_freq: \"147.6125\" -> \"146.34\""},
         "2 changes: 2 channel fields"},
        {"codes and a setting",
         [](Page& p) {
             p.codeText[1][transmitSide] = "D023-";
             p.settingText[valueAt::batterySaver] = "    OFF ";
             // The battery saver is held twice in the page, as text and as a flag. Both are
             // changed together so that the saved page agrees with itself; the report still counts
             // one setting.
             p.batterySaverFlag = OnOff::off;
         },
         {"battery_saver: \"ON\" -> \"OFF\"", "channel 1 tx_ql: \"88.5\" -> \"D023-\""},
         "2 changes: 1 setting, 1 channel field"},
        {"an option word",
         [](Page& p) { p.imageMemory[5] = 0x8001; },
         {"option_words.word_2: 0x0000 -> 0x8001"},
         "1 change: 1 option word"},
        {"a channel past the first two of a 14-channel radio",
         [](Page& p) { p.freqText[9][receiveSide] = "151.625 "; },
         {"channel 9 rx_freq: \"0.0\" -> \"151.625\""},
         "1 change: 1 channel field"},
    };
    ScratchDir dir;
    ASSERT_TRUE(saveRadioFile(smallRadio(), dir / "a.FIL").empty());
    for (const Case& c : cases) {
        Page changed = smallRadio();
        c.change(changed);
        ASSERT_TRUE(saveRadioFile(changed, dir / "b.toml").empty()) << c.name;
        CliHarness cli;
        CliRun run = cli.run({"diff", dir / "a.FIL", dir / "b.toml"});
        // A list of differences means status 1 and an empty one 0, so a script can tell the two
        // without reading the output.
        EXPECT_EQ(run.status, c.lines.empty() ? 0 : 1) << c.name << run.err;
        EXPECT_EQ(linesOf(run.out), c.lines) << c.name;
        // Two files: nothing could have been written, and the count does not say it.
        EXPECT_EQ(run.err, "zok-editor: " + c.summary + "\n") << c.name;
    }
}

TEST(DiffCommand, ChannelsATwoChannelRadioDoesNotHoldAreNotCompared) {
    ScratchDir dir;
    Page two = smallRadio();
    two.settingText[valueAt::numberOfChannels] = "      2 ";
    // The flag is set along with the text, since the page holds the channel count in both forms.
    two.channelCountFlag = ChannelCount::two;
    ASSERT_TRUE(saveRadioFile(two, dir / "a.FIL").empty());
    // Changed after a.FIL was saved, so the two files differ in channel 9 alone. The same edit on
    // a 14-channel radio is reported in the test above; here it must pass as no difference.
    two.freqText[9][receiveSide] = "151.625 ";
    ASSERT_TRUE(saveRadioFile(two, dir / "b.FIL").empty());
    CliHarness cli;
    CliRun run = cli.run({"diff", dir / "a.FIL", dir / "b.FIL"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

TEST(DiffCommand, AFileThatDoesNotLoadIsAFailureWithItsProblems) {
    ScratchDir dir;
    ASSERT_TRUE(saveRadioFile(smallRadio(), dir / "a.FIL").empty());
    CliHarness cli;
    CliRun run = cli.run({"diff", dir / "a.FIL", dir / "missing.toml"});
    // 2, as diff and cmp say that something could not be read; 1 is "they differ".
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(dir / "missing.toml"), std::string::npos);
}

// smallRadio with names on its two channels.
Page namedRadio() {
    Page page = smallRadio();
    page.channelName[1] = "Repeater North";
    // A comma and double quotes in a name make the text formats quote or escape it, so a writer
    // that puts names down unescaped shows up in the tests that use this page.
    page.channelName[2] = "Fire, \"Dispatch\"";
    return page;
}

TEST(ConvertCommand, AFileThatKeepsNoNamesSaysOnceThatTheyAreLeftOut) {
    ScratchDir dir;
    const std::string named = dir / "named.toml";
    ASSERT_TRUE(saveRadioFile(namedRadio(), named).empty());
    // One name instead of two, to check the singular "1 name left out".
    Page one = smallRadio();
    one.channelName[2] = "Simplex";
    ASSERT_TRUE(saveRadioFile(one, dir / "one.json").empty());
    ASSERT_TRUE(saveRadioFile(smallRadio(), dir / "plain.toml").empty());
    struct Case {
        std::string in, out, err;
    };
    // The two output formats without names, .FIL and .hex, must say so; .json and .csv keep them,
    // and a radio without names loses nothing, so those three cases expect silence.
    for (const Case& c : {
             Case{named, dir / "R.FIL",
                  "zok-editor: " + named + ": channel names are not kept by an image file (.FIL): 2 names left out\n"},
             Case{named, dir / "R.hex",
                  "zok-editor: " + named + ": channel names are not kept by a word file (.hex): 2 names left out\n"},
             Case{dir / "one.json", dir / "R.FIL",
                  "zok-editor: " + (dir / "one.json") +
                      ": channel names are not kept by an image file (.FIL): 1 name left out\n"},
             Case{named, dir / "R.json", ""},
             Case{named, dir / "R.csv", ""},
             Case{dir / "plain.toml", dir / "R.FIL", ""},
         }) {
        SCOPED_TRACE(c.in + " -> " + c.out);
        // R.FIL is the output of three cases. Starting with no file there leaves standard error to
        // the line about names, which is compared in full.
        std::filesystem::remove(c.out);
        CliHarness cli;
        CliRun run = cli.run({"convert", c.in, c.out});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, c.err);
    }
    // Through pipes alike.
    CliHarness piped;
    piped.input = fileBytes(named);
    // A pipe has no extension to tell its format, so --format names that of the input here, while
    // the output's comes from .FIL. In the run below, with "-" as the output, the same option
    // names the output's format.
    CliRun in = piped.run({"convert", "-", dir / "piped.FIL", "--format", "toml"});
    EXPECT_EQ(in.status, 0) << in.err;
    EXPECT_EQ(in.err,
              "zok-editor: standard input: channel names are not kept by an image file (.FIL): 2 names left out\n");
    CliHarness cli;
    CliRun out = cli.run({"convert", named, "-", "--format", "hex"});
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.err,
              "zok-editor: " + named + ": channel names are not kept by a word file (.hex): 2 names left out\n");
    // The image file is the same as that of the file without names.
    ASSERT_EQ(cli.run({"convert", named, dir / "NAMED.FIL"}).status, 0);
    ASSERT_EQ(cli.run({"convert", dir / "plain.toml", dir / "PLAIN.FIL"}).status, 0);
    // Names must leave no trace in the image: both files come from the same radio apart from its
    // names.
    EXPECT_EQ(fileBytes(dir / "NAMED.FIL"), fileBytes(dir / "PLAIN.FIL"));
}

TEST(DiffCommand, ChannelNamesDifferOnlyBetweenFilesThatKeepThem) {
    ScratchDir dir;
    ASSERT_TRUE(saveRadioFile(namedRadio(), dir / "a.toml").empty());
    Page other = namedRadio();
    other.channelName[1] = "Repeater South";
    other.channelName[2].clear();
    other.freqText[5][receiveSide] = "146.55  ";
    other.channelName[5] = "New";
    ASSERT_TRUE(saveRadioFile(other, dir / "b.json").empty());
    // The same page saved a second time as an image, so that the two comparisons with a.toml
    // differ only in whether the right-hand file can hold names.
    ASSERT_TRUE(saveRadioFile(other, dir / "b.FIL").empty());
    CliHarness cli;
    CliRun run = cli.run({"diff", dir / "a.toml", dir / "b.json"});
    EXPECT_EQ(run.status, 1) << run.err;
    // Within a channel the frequency comes before the name. Quotes inside a name are shown with a
    // backslash, and a missing name is shown as an empty pair of quotes.
    EXPECT_EQ(linesOf(run.out), (std::vector<std::string>{"channel 1 name: \"Repeater North\" -> \"Repeater South\"",
                                                          "channel 2 name: \"Fire, \\\"Dispatch\\\"\" -> \"\"",
                                                          "channel 5 rx_freq: \"0.0\" -> \"146.55\"",
                                                          "channel 5 name: \"\" -> \"New\""}));
    // An image file holds no names: only the frequency differs.
    run = cli.run({"diff", dir / "a.toml", dir / "b.FIL"});
    EXPECT_EQ(run.status, 1) << run.err;
    // The three name differences are gone although a.toml has names: a file that cannot hold them
    // is not taken to say that they were deleted.
    EXPECT_EQ(linesOf(run.out), (std::vector<std::string>{"channel 5 rx_freq: \"0.0\" -> \"146.55\""}));
    run = cli.run({"diff", dir / "a.toml", dir / "a.toml"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

TEST(ShowCommand, NamesAreInTheJsonAndNotInThePrintout) {
    ScratchDir dir;
    ASSERT_TRUE(saveRadioFile(namedRadio(), dir / "small.toml").empty());
    ASSERT_TRUE(saveRadioFile(smallRadio(), dir / "small.FIL").empty());
    CliHarness cli;
    CliRun named = cli.run({"show", dir / "small.toml"});
    CliRun plain = cli.run({"show", dir / "small.FIL"});
    ASSERT_EQ(named.status, 0) << named.err;
    // The two files share the stem "small" because the printout has a NAME line; with different
    // stems the outputs could not be equal.
    EXPECT_EQ(named.out, plain.out);
    // Unlike convert to an image file, show does not mention the names it leaves out of the
    // printout, as nothing is lost from a file.
    EXPECT_EQ(named.err, "");
    CliRun json = cli.run({"show", dir / "small.toml", "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    nlohmann::json tree = nlohmann::json::parse(json.out);
    EXPECT_EQ(tree["channels"]["1"]["name"], "Repeater North");
    EXPECT_EQ(tree["channels"]["2"]["name"], "Fire, \"Dispatch\"");
    // A channel without a name has no "name" key at all, rather than one with an empty text.
    EXPECT_FALSE(tree["channels"]["3"].contains("name"));
}

TEST(ConvertCommand, ImageToTextAndBackGivesTheSameBytes) {
    ScratchDir dir;
    const std::string fixture = dir / "SMALL.FIL";
    ASSERT_TRUE(saveRadioFile(smallRadio(), fixture).empty());
    CliHarness cli;
    CliRun toText = cli.run({"convert", fixture, dir / "mountain.toml"});
    ASSERT_EQ(toText.status, 0) << toText.err;
    CliRun back = cli.run({"convert", dir / "mountain.toml", dir / "MOUNTAIN.FIL"});
    ASSERT_EQ(back.status, 0) << back.err;
    // The three files have different names, so equal bytes also mean that the image does not
    // depend on what its file is called.
    EXPECT_EQ(fileBytes(dir / "MOUNTAIN.FIL"), fileBytes(fixture));
}

TEST(ConvertCommand, NothingIsWrittenFromAFileWithProblemsNorOverIn) {
    ScratchDir dir;
    Page page = smallRadio();
    page.codeText[1][receiveSide] = "D999 ";
    writeRaw(page, dir / "bad.FIL");
    CliHarness cli;
    CliRun run = cli.run({"convert", dir / "bad.FIL", dir / "out.toml"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("channel 1 rx_ql"), std::string::npos) << run.err;
    // A failed convert must not leave an empty or partial output behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.toml"));

    ASSERT_TRUE(saveRadioFile(smallRadio(), dir / "good.FIL").empty());
    const std::string before = fileBytes(dir / "good.FIL");
    // Input and output are the same path, which is refused even though the result would be the
    // same radio. The bytes taken before show that the file was not touched.
    CliRun over = cli.run({"convert", dir / "good.FIL", dir / "good.FIL"});
    EXPECT_EQ(over.status, 1);
    EXPECT_EQ(fileBytes(dir / "good.FIL"), before);
}

// A file that convert writes over is kept as NAME~ when the new one differs,
// said in one line naming both; the same bytes keep nothing and say nothing.
TEST(ConvertCommand, AFileWrittenOverIsKeptWhenItDiffers) {
    struct Case {
        const char* name;
        std::optional<std::string> there; // what OUT holds before; none: no file
        bool kept;
    };
    ScratchDir dir;
    ASSERT_TRUE(saveRadioFile(smallRadio(), dir / "SMALL.FIL").empty());
    ASSERT_TRUE(saveRadioFile(smallRadio(), dir / "same.toml").empty());
    // What convert should write is taken from a direct save of the same radio, so the table can
    // put exactly those bytes there beforehand for the "same bytes" case.
    const std::string converted = fileBytes(dir / "same.toml");
    const std::vector<Case> cases = {
        {"no file there", std::nullopt, false},
        {"the same bytes there", converted, false},
        {"another radio there", "# another radio\n", true},
        {"an empty file there", "", true},
    };
    for (const Case& c : cases) {
        const std::string out = dir / "out.toml";
        std::filesystem::remove(out);
        // The kept copy is removed as well, since a leftover from an earlier case would otherwise
        // spoil the check that no copy was made.
        std::filesystem::remove(out + "~");
        // This tests whether there is a value, not whether the text is empty: the last case
        // creates a file of zero bytes, which must be kept like another, and the first creates
        // none.
        if (c.there) std::ofstream(out, std::ios::binary) << *c.there;
        CliHarness cli;
        CliRun run = cli.run({"convert", dir / "SMALL.FIL", out});
        EXPECT_EQ(run.status, 0) << c.name << run.err;
        EXPECT_EQ(fileBytes(out), converted) << c.name;
        if (c.kept) {
            EXPECT_EQ(run.err, "zok-editor: " + out + ": the file that was there is kept as " + out + "~\n") << c.name;
            // Reading the optional is allowed here because the cases with kept set are those that
            // put a file there.
            EXPECT_EQ(fileBytes(out + "~"), *c.there) << c.name;
        } else {
            EXPECT_EQ(run.err, "") << c.name;
            EXPECT_FALSE(std::filesystem::exists(out + "~")) << c.name;
        }
    }
    // A file kept before is replaced by the newer old one, never added to.
    std::ofstream(dir / "out.toml", std::ios::binary) << "second\n";
    CliRun again = CliHarness().run({"convert", dir / "SMALL.FIL", dir / "out.toml"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(fileBytes(dir / "out.toml~"), "second\n");
    // From standard input the same: the one save keeps what was there.
    CliHarness piped;
    piped.input = converted;
    std::ofstream(dir / "piped.FIL", std::ios::binary) << "not a radio";
    CliRun fromInput = piped.run({"convert", "-", dir / "piped.FIL", "--format", "toml"});
    EXPECT_EQ(fromInput.status, 0) << fromInput.err;
    // The old file was no valid radio, and it is still kept byte for byte: keeping it does not
    // depend on being able to load it.
    EXPECT_EQ(fileBytes(dir / "piped.FIL~"), "not a radio");
    EXPECT_NE(fromInput.err.find("is kept as " + (dir / "piped.FIL~")), std::string::npos) << fromInput.err;
}

// What cannot be kept is not written over: a file that cannot be read stays.
TEST(ConvertCommand, AFileThatCannotBeKeptIsNotWrittenOver) {
    // Root is not held back by the missing read permission set below, so the refusal could not be
    // provoked. The skip returns from the test at once.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    ScratchDir dir;
    ASSERT_TRUE(saveRadioFile(smallRadio(), dir / "SMALL.FIL").empty());
    std::ofstream(dir / "locked.toml") << "mine\n";
    // Write permission without read: the file could be written over but not copied first, so the
    // refusal must come from the failed copy and not from a failed write.
    std::filesystem::permissions(dir / "locked.toml", std::filesystem::perms::owner_write);
    CliRun run = CliHarness().run({"convert", dir / "SMALL.FIL", dir / "locked.toml"});
    // Permissions are given back before the checks, because fileBytes has to read the file. Doing
    // it ahead of them also means that no failed check can leave the file locked.
    std::filesystem::permissions(dir / "locked.toml", std::filesystem::perms::owner_all);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot be kept as " + (dir / "locked.toml~")), std::string::npos) << run.err;
    EXPECT_EQ(fileBytes(dir / "locked.toml"), "mine\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "locked.toml~"));
}

} // namespace
} // namespace zok::test
