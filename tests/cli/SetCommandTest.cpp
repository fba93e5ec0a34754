// set FILE KEY=VALUE...: values checked as a file read checks them, the file
// rewritten whole in its own format, or left exactly as it was.
#include <gtest/gtest.h>

#include <fstream>

#include "FilePlans.h"
#include "RadioPlans.h"

namespace zok::test {
namespace {

using namespace bench;

// Reads the file back through the program's own loader, so the tests compare page fields whatever
// the format. A failed load is recorded with EXPECT, which does not stop the caller: its checks
// then run on whatever page the result holds.
Page loaded(const std::string& path) {
    LoadOptions options;
    LoadResult result = loadRadioFile(path, defaultPage(), options);
    EXPECT_TRUE(result.ok()) << path;
    return result.page;
}

TEST(SetCommand, ChangesSettingsAndChannelsInEachFormat) {
    for (const char* name : {"R.FIL", "R.toml", "R.json"}) {
        Page page = twoChannelRadio("1111111", "146.52  ");
        // The helper's page has two channels. The count goes up to 14 here, in the text and the
        // flag together, because the command below sets channels 5 and 7.
        page.settingText[valueAt::numberOfChannels] = "     14 ";
        page.channelCountFlag = ChannelCount::fourteen;
        // Channel 7 gets a frequency first, so that channel.7=empty has something to clear and the
        // check for "  0.0   " tests the command.
        page.freqText[7][receiveSide] = "147.0   ";
        SavedPlan file(page, name);
        CliHarness cli;
        // One run mixes a setting, a frequency, a code, a whole channel and a scan flag. The
        // values are given unpadded and come back at the page's width: 146.55 as the eight
        // characters "146.55  ", D023 as the five of "D023 ".
        CliRun run = cli.run({"set", file.path, "priority_channel=3", "channel.5.rx_freq=146.55",
                              "channel.5.tx_ql=D023", "channel.7=empty", "channel.1.scan=Y"});
        ASSERT_EQ(run.status, 0) << name << run.err;
        const Page after = loaded(file.path);
        EXPECT_EQ(after.settingText[valueAt::priorityChannel], "      3 ") << name;
        EXPECT_EQ(after.freqText[5][receiveSide], "146.55  ") << name;
        EXPECT_EQ(after.codeText[5][transmitSide], "D023 ") << name;
        EXPECT_EQ(after.freqText[7][receiveSide], "  0.0   ") << name;
        EXPECT_EQ(after.scanFlag[1], 1) << name;
        // What was not named stays.
        EXPECT_EQ(after.freqText[1][receiveSide], "146.52  ") << name;
        // The helper stores the ID with a blank after it, so only its seven digits are compared.
        EXPECT_EQ(after.settingText[valueAt::idNumber].substr(0, 7), "1111111") << name;
    }
}

TEST(SetCommand, ARefusedValueChangesNothing) {
    SavedPlan file(twoChannelRadio("1111111", "146.52  "));
    // The raw bytes are kept, not a loaded page: a rewrite that means the same but differs in a
    // single byte would fail too.
    const std::string before = fileBytes(file.path);
    struct Case {
        std::vector<std::string> values;
        std::string says;
    };
    for (const Case& c : {
             // The good value stands before the bad one on purpose. If values were written as they
             // were checked, priority_channel=3 would already be in the file when "l46.55", which
             // begins with a letter l, is refused.
             Case{{"priority_channel=3", "channel.1.rx_freq=l46.55"},
                  "zok-editor: " + file.path + ": channel.1.rx_freq: \"l46.55\": 0 (none) or "},
             Case{{"priority_channel=0"}, "zok-editor: " + file.path + ": priority_channel: \"0\": a channel from 1"},
             Case{{"volume=11"}, "zok-editor: " + file.path + ": volume: \"11\": not a setting or a channel field"},
             Case{{"channel.15.rx_freq=146.52"}, ": channel.15.rx_freq: \"146.52\": not a setting"},
             Case{{"channel.2=146.52"}, ": channel.2: \"146.52\": a whole channel takes only \"empty\""},
         }) {
        CliHarness cli;
        std::vector<std::string> args = {"set", file.path};
        args.insert(args.end(), c.values.begin(), c.values.end());
        CliRun run = cli.run(args);
        EXPECT_EQ(run.status, 1) << c.values[0];
        // A search, not an equality: the expected texts are fragments, and the first one breaks
        // off in the middle of its sentence at "or ".
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(fileBytes(file.path), before) << c.values[0];
    }
}

TEST(SetCommand, AChannelNameIsAKeyLikeAnyOther) {
    for (const char* name : {"R.toml", "R.json", "R.csv"}) {
        SCOPED_TRACE(name);
        SavedPlan file(twoChannelRadio("1111111", "146.52  "), name);
        CliHarness cli;
        // The comma and the quotation marks in the second name are characters that CSV, TOML or
        // JSON must quote or escape, so a writer that joined the text in plainly would lose or
        // split the name.
        CliRun run = cli.run({"set", file.path, "channel.1.name=Repeater North", "channel.2.name=Fire, \"Dispatch\""});
        ASSERT_EQ(run.status, 0) << run.err;
        Page after = loaded(file.path);
        EXPECT_EQ(after.channelName[1], "Repeater North");
        EXPECT_EQ(after.channelName[2], "Fire, \"Dispatch\"");
        // An empty name is none; an empty channel has none.
        run = cli.run({"set", file.path, "channel.1.name=", "channel.2=empty"});
        ASSERT_EQ(run.status, 0) << run.err;
        after = loaded(file.path);
        EXPECT_EQ(after.channelName[1], "");
        EXPECT_EQ(after.channelName[2], "");
        EXPECT_EQ(after.freqText[2][receiveSide], "  0.0   ");
    }
    SavedPlan file(twoChannelRadio("1111111", "146.52  "), "R.toml");
    const std::string before = fileBytes(file.path);
    // The ending shared by the first two refusals below; the third case has a reason of its own.
    const std::string allowed = "a name of printable characters, not blanks or marks alone (no tabs, line ends, "
                                "control, format, private-use or unassigned characters)";
    struct Case {
        std::string value, says;
    };
    for (const Case& c : {
             // The three bytes after the "a" are the UTF-8 form of U+200B, a zero-width space,
             // which is a format character. The message must spell it out as \xE2\x80\x8B, and the
             // tab in the next case as \x09, since neither would be seen if printed as it is.
             Case{"channel.1.name=a\xE2\x80\x8B", "channel.1.name: \"a\\xE2\\x80\\x8B\": " + allowed},
             Case{"channel.1.name=a\tb", "channel.1.name: \"a\\x09b\": " + allowed},
             Case{"channel.5.name=Spare",
                  "channel.5.name: \"Spare\": a name only on a channel in use: this channel has no RX or TX frequency"},
         }) {
        SCOPED_TRACE(c.value);
        CliHarness cli;
        CliRun run = cli.run({"set", file.path, c.value});
        EXPECT_EQ(run.status, 1);
        // The whole of standard error is compared: one line with the reason, one saying that
        // nothing was changed, and no more.
        EXPECT_EQ(run.err, "zok-editor: " + file.path + ": " + c.says + "\nzok-editor: " + file.path +
                               ": nothing was changed\n");
        EXPECT_EQ(fileBytes(file.path), before);
    }
    // A file that keeps no names takes none.
    for (const char* name : {"R.FIL", "R.hex"}) {
        SavedPlan image(twoChannelRadio("1111111", "146.52  "), name);
        const std::string old = fileBytes(image.path);
        CliHarness cli;
        CliRun run = cli.run({"set", image.path, "channel.1.name=North"});
        EXPECT_EQ(run.status, 1);
        // The third character of the name picks the wording: 'F' in "R.FIL" gives the image file,
        // 'h' in "R.hex" the word file.
        EXPECT_NE(run.err.find(": channel.1.name: \"North\": " +
                               std::string(name[2] == 'F' ? "an image file (.FIL)" : "a word file (.hex)") +
                               " keeps no channel names (a .toml, .json or .csv file does)\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(fileBytes(image.path), old);
    }
}

// Values as people write them are set in the program's form.
TEST(SetCommand, TakesValuesAsPeopleWriteThem) {
    SavedPlan file(twoChannelRadio("1111111", "146.52  "), "R.toml");
    CliHarness cli;
    // Each value differs in form from what the page holds: 146.940000 loses its trailing zeros,
    // d023 gets its capital, and 67 gains a decimal and a leading blank to become " 67.0".
    CliRun run = cli.run({"set", file.path, "battery_saver=off", "channel.1.rx_freq=146.940000", "channel.1.tx_ql=d023",
                          "channel.1.rx_ql=67", "channel.1.scan=n"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Page after = loaded(file.path);
    EXPECT_EQ(after.settingText[valueAt::batterySaver], "    OFF ");
    EXPECT_EQ(after.freqText[1][receiveSide], "146.94  ");
    EXPECT_EQ(after.codeText[1][transmitSide], "D023 ");
    EXPECT_EQ(after.codeText[1][receiveSide], " 67.0");
    EXPECT_EQ(after.scanFlag[1], 0);
    // The raw text is searched because the loader might itself turn "off" into the page's form,
    // and the loaded page would then not show what was written.
    EXPECT_EQ(fileBytes(file.path).find("\"off\""), std::string::npos) << "written in the program's form";
}

// A name too long is cut, said, and set: it never reaches the radio.
TEST(SetCommand, ALongChannelNameIsCutAndSet) {
    SavedPlan file(twoChannelRadio("1111111", "146.52  "), "R.toml");
    CliHarness cli;
    // One character over the limit of 32, so exactly one is cut.
    CliRun run = cli.run({"set", file.path, "channel.1.name=" + std::string(33, 'x')});
    ASSERT_EQ(run.status, 0) << run.err;
    // Unlike a refusal, the cut comes with status 0 and without a "nothing was changed" line.
    EXPECT_EQ(run.err, "zok-editor: " + file.path + ": channel.1.name: \"" + std::string(33, 'x') +
                           "\": a name of at most 32 characters: cut to \"" + std::string(32, 'x') + "\"\n");
    EXPECT_EQ(loaded(file.path).channelName[1], std::string(32, 'x'));
}

TEST(SetCommand, AnAssignmentWithoutAnEqualsSignIsAUsageError) {
    SavedPlan file(twoChannelRadio("1111111", "146.52  "));
    CliHarness cli;
    // No equals sign, no key before it, and no assignment at all. The first list names its type
    // because the loop takes its element type from there; the bare braces after it cannot supply
    // one.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"set", file.path, "priority_channel"},
                                                 {"set", file.path, "=3"},
                                                 {"set", file.path}}) {
        CliRun run = cli.run(args);
        // Status 2 marks a command line that cannot be understood; a well-formed assignment with a
        // refused value ends with 1.
        EXPECT_EQ(run.status, 2) << args.back();
    }
}

// A CSV file keeps only channels: a setting is refused, not taken and lost.
TEST(SetCommand, AChannelListTakesChannelKeysAndRefusesSettings) {
    SavedPlan file(twoChannelRadio("1111111", "146.52  "), "list.csv");
    const std::string before = fileBytes(file.path);
    // In the last case a valid channel key comes first, and it must not reach the file either.
    for (const std::vector<std::string>& values : {std::vector<std::string>{"priority_channel=2"},
                                                   {"id_number=0001234"},
                                                   {"tx_time_out_timer=OFF"},
                                                   {"radio_type=UHF"},
                                                   {"channel.1.rx_freq=146.55", "scan_hold_time=1.5"}}) {
        // The message names the refused key, taken from the last value up to its '=':
        // "scan_hold_time=1.5" gives "scan_hold_time". A new case must therefore put its refused
        // setting last.
        const std::string key = values.back().substr(0, values.back().find('='));
        std::vector<std::string> args = {"set", file.path};
        args.insert(args.end(), values.begin(), values.end());
        CliHarness cli;
        CliRun run = cli.run(args);
        EXPECT_EQ(run.status, 1) << key;
        EXPECT_EQ(run.err, "zok-editor: " + file.path + ": " + key +
                               ": a channel list keeps channels only; set it in a radio file (.toml, .json, .FIL)\n");
        EXPECT_EQ(fileBytes(file.path), before) << key;
    }
    CliHarness cli;
    // The refusals left the file as it was, so this run starts from the same list. It applies the
    // channel 1 change that was dropped above along with a setting, and fills channel 5, which the
    // helper had not set.
    CliRun run = cli.run({"set", file.path, "channel.1.rx_freq=146.55", "channel.2.scan=N", "channel.5.rx_freq=147.0"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Page after = loaded(file.path);
    EXPECT_EQ(after.freqText[1][receiveSide], "146.55  ");
    EXPECT_EQ(after.scanFlag[2], 0);
    EXPECT_EQ(after.freqText[5][receiveSide], "147.00  ");
}

} // namespace
} // namespace zok::test
