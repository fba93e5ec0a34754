// write --watch against simulators plugged into a scratch folder: each one's
// --link appears there as an adapter's device appears under /dev.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "RadioPlans.h"

namespace zok::test {
namespace {

using namespace bench;
using namespace std::chrono_literals;

const Page onBench = twoChannelRadio("1111111", "146.52  ");
const Page planned = twoChannelRadio("2222222", "151.625 ");

// What the plan leaves in a radio that held onBench (the option words stay).
Words plannedWords() {
    Words words = radioWords(planned);
    const Words old = radioWords(onBench);
    for (int a = 4; a <= 7; ++a) words[a] = old[a];
    return words;
}

// Waits for a condition the watch brings about in its own time.
bool eventually(const std::function<bool()>& condition, std::chrono::seconds limit = 60s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

// The watch on its own thread, the test plugging radios in beside it.
struct RunningWatch {
    CliHarness cli;
    std::thread thread;
    CliRun result;
    bool ended = false;
    // `terminal`: standard error is a terminal, where the live table is drawn.
    // `realTime`: the writes take their real time, for a test that acts while one is under way.
    explicit RunningWatch(const std::vector<std::string>& args, bool terminal = false, bool realTime = false) {
        cli.errorIsTerminal = terminal;
        cli.clock.waitsForReal = realTime;
        thread = std::thread([this, args] {
            result = cli.run(args);
            ended = true;
        });
        // The watch has begun once it has listed the folder, and says so.
        eventually([this] { return ended || cli.errorSoFar().find("waiting for radios in ") != std::string::npos; });
    }
    CliRun stop() {
        cli.stopRequested = true;
        return join();
    }
    CliRun join() {
        if (thread.joinable()) thread.join();
        return result;
    }
    ~RunningWatch() {
        cli.stopRequested = true;
        if (thread.joinable()) thread.join();
    }
};

// A radio on the bench, its cable plugged in as `name` in `folder`.
struct PluggedRadio {
    std::optional<SimulatorProcess> sim;
    PluggedRadio(const ScratchDir& folder, const std::string& name, std::vector<std::string> more = {},
                 const Words& eeprom = radioWords(onBench)) {
        std::vector<std::string> options = twoChannelVhf({"--link", folder / name});
        options.insert(options.end(), more.begin(), more.end());
        sim.emplace(options, eeprom);
    }
    bool written() const {
        return sim->eeprom() == plannedWords() && !sim->received().empty() && sim->received().back() == 1;
    }
    void unplug() { sim.reset(); }
};

TEST(Watch, WritesEachRadioOncePerPlugIn) {
    ScratchDir line;
    SavedPlan file(planned);
    RunningWatch watch({"write", file.path, "--watch", "--watch-dir", line.path().string(), "--yes", "--no-backup"});

    PluggedRadio a(line, "radioA");
    ASSERT_TRUE(eventually([&] { return a.written(); }));
    PluggedRadio b(line, "radioB");
    ASSERT_TRUE(eventually([&] { return b.written(); }));
    const std::string writtenLine = ": written, 12 words each confirmed by its echo";
    {
        PluggedRadio c(line, "radioC");
        ASSERT_TRUE(eventually([&] { return c.written(); }));
        // Still plugged in: it is not written again. The watch takes what it
        // sees in order, so once a radio plugged in after it has its line,
        // a second write of this one would have come before.
        PluggedRadio d(line, "radioD");
        ASSERT_TRUE(eventually(
            [&] { return watch.cli.errorSoFar().find((line / "radioD") + writtenLine) != std::string::npos; }));
        EXPECT_EQ(writeRequestsTo(*c.sim).size(), 12u);
    }
    PluggedRadio again(line, "radioC");
    ASSERT_TRUE(eventually([&] { return again.written(); }));
    EXPECT_EQ(writeRequestsTo(*a.sim).size(), 12u);

    CliRun run = watch.stop();
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = linesOf(run.err);
    ASSERT_EQ(lines.size(), 8u) << run.err;
    EXPECT_EQ(lines[0], "zok-editor: waiting for radios in " + line.path().string() + "; Ctrl-C ends");
    EXPECT_EQ(lines[1], "zok-editor: " + (line / "radioA") + writtenLine);
    EXPECT_EQ(lines[2], "zok-editor: " + (line / "radioB") + writtenLine);
    EXPECT_EQ(lines[3], "zok-editor: " + (line / "radioC") + writtenLine);
    EXPECT_EQ(lines[4], "zok-editor: " + (line / "radioD") + writtenLine);
    EXPECT_EQ(lines[5], lines[3]);
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "zok-editor: 5 radios written, 0 failed");
}

// A radio unplugged half-way is told, and once it is plugged in again and
// written the line ends well: the last attempt on every port was written.
TEST(Watch, ARadioUnpluggedHalfWayIsToldAndCountEndsTheLine) {
    ScratchDir line;
    SavedPlan file(planned);
    // The first radio is unplugged while its write is under way: the write takes its real time.
    RunningWatch watch({"write", file.path, "--watch", "--watch-dir", line.path().string(), "--yes", "--no-backup",
                        "--count", "2", "--verify"},
                       false, true);
    {
        PluggedRadio pulled(line, "radio1");
        ASSERT_TRUE(eventually([&] { return writeRequestsTo(*pulled.sim).size() >= 4; }));
        pulled.unplug();
    }
    // Two at once, and the line ends by itself once two radios are written.
    PluggedRadio first(line, "radio1");
    PluggedRadio second(line, "radio2");
    ASSERT_TRUE(eventually([&] { return watch.ended; }, 90s));
    CliRun run = watch.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(first.written());
    EXPECT_TRUE(second.written());
    const std::vector<std::string> lines = linesOf(run.err);
    ASSERT_EQ(lines.size(), 5u) << run.err;
    EXPECT_EQ(lines[0],
              "zok-editor: waiting for radios in " + line.path().string() + "; Ctrl-C ends, or 2 radios written");
    const std::string unplugged =
        "zok-editor: " + (line / "radio1") + ": unplugged before the write was done: words 0-";
    EXPECT_EQ(lines[1].rfind(unplugged, 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" were written, the rest not read back; plug it in again to write it again"),
              std::string::npos)
        << lines[1];
    EXPECT_EQ(lines[4],
              "zok-editor: 2 radios written (2 verified), 0 failed; 1 radio written again after a try that failed");
}

TEST(Watch, IdFromNumbersTheRadiosInTheOrderTheyCome) {
    ScratchDir line;
    SavedPlan file(planned);
    RunningWatch watch({"write", file.path, "--watch", "--watch-dir", line.path().string(), "--yes", "--no-backup",
                        "--id-from", "0000099", "--count", "2"});
    // What the plan leaves in a radio with the ID --id-from gave it.
    const auto numbered = [](const std::string& id) {
        Words words = radioWords(twoChannelRadio(id, "151.625 "));
        const Words old = radioWords(onBench);
        for (int a = 4; a <= 7; ++a) words[a] = old[a];
        return words;
    };
    // Plugged in as "radioB" first: the order they come counts, not their names.
    PluggedRadio first(line, "radioB");
    ASSERT_TRUE(eventually([&] { return first.sim->eeprom() == numbered("0000099"); }));
    PluggedRadio second(line, "radioA");
    ASSERT_TRUE(eventually([&] { return watch.ended; }));
    CliRun run = watch.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(first.sim->eeprom(), numbered("0000099"));
    EXPECT_EQ(second.sim->eeprom(), numbered("0000100"));
    const std::vector<std::string> lines = linesOf(run.err);
    ASSERT_EQ(lines.size(), 4u) << run.err;
    EXPECT_EQ(lines[1],
              "zok-editor: " + (line / "radioB") + ": written, 12 words each confirmed by its echo; ID 0000099");
    EXPECT_EQ(lines[2],
              "zok-editor: " + (line / "radioA") + ": written, 12 words each confirmed by its echo; ID 0000100");

    // Refused before anything, as for a fleet write: with --keep-id, and a count past the last ID.
    for (const std::vector<std::string>& more : {std::vector<std::string>{"--id-from", "0000099", "--keep-id"},
                                                 std::vector<std::string>{"--id-from", "9999999", "--count", "2"}}) {
        std::vector<std::string> args = {"write", file.path,    "--watch", "--watch-dir", line.path().string(),
                                         "--yes", "--no-backup"};
        args.insert(args.end(), more.begin(), more.end());
        CliHarness cli;
        CliRun refused = cli.run(args);
        EXPECT_EQ(refused.status, 2) << refused.err;
        EXPECT_NE(refused.err.find("--id-from"), std::string::npos) << refused.err;
    }
}

// Without --count the line runs until Ctrl-C; once --id-from has given the
// last ID, the next radio plugged in is left alone, and that is said.
TEST(Watch, RadiosPastTheLastIdAreLeftAlone) {
    ScratchDir line;
    SavedPlan file(planned);
    RunningWatch watch({"write", file.path, "--watch", "--watch-dir", line.path().string(), "--yes", "--no-backup",
                        "--id-from", "9999998", "--log", file.dir / "line.log"});
    const auto numbered = [](const std::string& id) {
        Words words = radioWords(twoChannelRadio(id, "151.625 "));
        const Words old = radioWords(onBench);
        for (int a = 4; a <= 7; ++a) words[a] = old[a];
        return words;
    };
    // Each written to its end byte before the next is plugged in.
    const auto done = [&](const PluggedRadio& radio, const std::string& id) {
        return radio.sim->eeprom() == numbered(id) && !radio.sim->received().empty() &&
               radio.sim->received().back() == 1;
    };
    PluggedRadio first(line, "radioA");
    ASSERT_TRUE(eventually([&] { return done(first, "9999998"); }));
    PluggedRadio second(line, "radioB");
    ASSERT_TRUE(eventually([&] { return done(second, "9999999"); }));
    PluggedRadio third(line, "radioC");
    // Until the watch has seen it and told why it is left alone.
    ASSERT_TRUE(eventually([&] { return watch.cli.errorSoFar().find(line / "radioC") != std::string::npos; }));
    CliRun run = watch.stop();
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(third.sim->received().empty()) << "not even opened";
    EXPECT_EQ(third.sim->eeprom(), radioWords(onBench));
    const std::string alone = (line / "radioC") +
                              ": not written: the IDs from 9999998 have counted up to 9999999; start the line again "
                              "with a new --id-from";
    EXPECT_EQ(linesOf(run.err),
              (std::vector<std::string>{
                  "zok-editor: waiting for radios in " + line.path().string() + "; Ctrl-C ends",
                  "zok-editor: " + (line / "radioA") + ": written, 12 words each confirmed by its echo; ID 9999998",
                  "zok-editor: " + (line / "radioB") + ": written, 12 words each confirmed by its echo; ID 9999999",
                  "zok-editor: " + alone, "", "zok-editor: 2 radios written, 1 failed:", "  " + alone}));
    // The radio left alone has its line in the log too, with the reason.
    std::ifstream log(file.dir / "line.log");
    std::vector<nlohmann::json> entries;
    for (std::string text; std::getline(log, text);) entries.push_back(nlohmann::json::parse(text));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2]["port"], line / "radioC");
    EXPECT_EQ(entries[2]["result"], "failed");
    EXPECT_EQ(entries[2]["failure"], alone.substr(alone.find("not written")));
}

TEST(Watch, OnlyNamesThatAppearAndMatchAreWritten) {
    ScratchDir line;
    SavedPlan file(planned);
    PluggedRadio before(line, "radio0"); // plugged in before the line started
    RunningWatch watch({"write", file.path, "--watch", "--watch-dir", line.path().string(), "--match", "radio*",
                        "--yes", "--count", "1", "--log", file.dir / "line.log"});
    PluggedRadio other(line, "modem0");
    PluggedRadio radio(line, "radio1");
    ASSERT_TRUE(eventually([&] { return watch.ended; }));
    CliRun run = watch.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(radio.written());
    EXPECT_TRUE(before.sim->received().empty());
    EXPECT_TRUE(other.sim->received().empty());
    std::ifstream log(file.dir / "line.log");
    std::string first, second;
    ASSERT_TRUE(std::getline(log, first));
    EXPECT_FALSE(std::getline(log, second));
    const nlohmann::json entry = nlohmann::json::parse(first);
    EXPECT_EQ(entry["port"], line / "radio1");
    EXPECT_EQ(entry["result"], "written");
    EXPECT_EQ(entry["options"]["watch"], true);
    EXPECT_EQ(linesOf(run.err).front(),
              "zok-editor: waiting for radios in " + line.path().string() + "; Ctrl-C ends, or 1 radio written");
}

// A watch keeps each radio's backup in the user's data folder unless told
// otherwise; the radio's line and its log record say where.
TEST(Watch, EachRadioIsBackedUpByDefault) {
    ScratchDir line;
    SavedPlan file(planned);
    RunningWatch watch({"write", file.path, "--watch", "--watch-dir", line.path().string(), "--yes", "--count", "1",
                        "--log", file.dir / "line.log"});
    PluggedRadio radio(line, "radioA");
    ASSERT_TRUE(eventually([&] { return watch.ended; }));
    CliRun run = watch.join();
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string backup = (watch.cli.defaultBackups() / "1111111-radioA-20261222-141500.hex").string();
    EXPECT_TRUE(std::filesystem::exists(backup)) << run.err;
    EXPECT_NE(run.err.find(": written, 12 words each confirmed by its echo; the old programming is in " + backup),
              std::string::npos)
        << run.err;
    std::ifstream log(file.dir / "line.log");
    std::string text;
    ASSERT_TRUE(std::getline(log, text));
    const nlohmann::json entry = nlohmann::json::parse(text);
    EXPECT_EQ(entry["backup"], backup);
    EXPECT_EQ(entry["options"]["backup"], watch.cli.defaultBackups().string());
}

TEST(Watch, AFolderThatIsNotThereIsToldBeforeAnything) {
    SavedPlan file(planned);
    struct Case {
        std::string folder;
        std::string says;
    };
    for (const Case& c : {Case{file.dir / "nowhere", ": no such directory to watch for radios"},
                          Case{file.path, ": not a directory; --watch-dir names the directory to watch for radios"}}) {
        CliHarness cli;
        CliRun run = cli.run({"write", file.path, "--watch", "--watch-dir", c.folder, "--yes"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "zok-editor: " + c.folder + c.says + "; nothing was written\n");
    }
}

// A channel list that no radio could take is refused before the line starts:
// no radio is read, none is written, and the watch never waits.
TEST(Watch, AChannelListThatFitsNoRadioIsRefusedBeforeTheLineStarts) {
    ScratchDir line;
    ScratchDir dir;
    std::ofstream(dir / "list.csv") << "Location,Frequency,Duplex,Offset,Skip\n1,999.000000,,0,S\n2,abc,,0,\n";
    RunningWatch watch({"write", dir / "list.csv", "--watch", "--watch-dir", line.path().string(), "--yes"});
    PluggedRadio radio(line, "radioA");
    ASSERT_TRUE(eventually([&] { return watch.ended; }, 20s)) << watch.cli.errorSoFar();
    CliRun run = watch.join();
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<std::string> lines = linesOf(run.err);
    ASSERT_EQ(lines.size(), 3u) << run.err;
    EXPECT_NE(lines[0].find("999.000000"), std::string::npos) << run.err;
    EXPECT_EQ(lines[2], "zok-editor: " + (dir / "list.csv") +
                            ": no radio of either band takes this channel list; no radio was touched");
    EXPECT_EQ(run.err.find("waiting for radios"), std::string::npos) << run.err;
    EXPECT_TRUE(radio.sim->received().empty());
    EXPECT_EQ(radio.sim->eeprom(), radioWords(onBench));
}

TEST(Watch, ItsOptionsGoWithItAlone) {
    SavedPlan file(planned);
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    for (const Case& c :
         {Case{{"--watch", "--port", "/dev/ttyUSB0"}, "--watch"}, Case{{"--count", "2"}, "--count"},
          Case{{"--watch-dir", "/tmp"}, "--watch-dir"}, Case{{"--match", "tty*"}, "--match"},
          Case{{"--watch", "--dry-run"}, "--dry-run"},
          Case{{"--watch", "--count", "0"}, "--count: a number of radios, 1 or more\n"},
          Case{{"--watch", "--count", "000"}, "--count: a number of radios, 1 or more\n"},
          Case{{"--watch", "--count", "99999999999999999999"}, "--count: a number of radios, at most 999999999\n"},
          // An empty value (an unset variable in a script) never means the default.
          Case{{"--watch", "--watch-dir", ""}, "--watch-dir"}, Case{{"--watch", "--match", ""}, "--match"},
          Case{{"--watch", "--count", "0x10"}, "--count: a number of radios, in digits\n"},
          Case{{"--watch", "--count", "-1"}, "--count: a number of radios, in digits\n"},
          Case{{"--watch", "--count", ""}, "--count"}}) {
        std::vector<std::string> args = {"write", file.path, "--yes"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CliHarness cli;
        CliRun run = cli.run(args);
        EXPECT_EQ(run.status, 2) << c.args[0];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

// A channel list on the line changes only each radio's channels, as
// `write list.csv` does: the radio is read first and keeps its settings, ID
// and option words, or every radio gets those of --base.
TEST(Watch, AChannelListChangesOnlyEachRadiosChannels) {
    const Page own = withOwnSettings(onBench);
    Page listed = own;
    listed.freqText[1][receiveSide] = listed.freqText[1][transmitSide] = "151.625 ";
    struct Case {
        const char* name;
        bool base;
        Words after;
        std::string says;
    };
    for (const Case& c :
         {Case{"own", false, radioWords(listed), "; the radio kept its settings, ID and option words, and channel 2"},
          Case{"base", true, plannedWords(), "; the settings and ID of BASE"}}) {
        SCOPED_TRACE(c.name);
        ScratchDir line;
        SavedPlan base(planned, "base.FIL");
        std::ofstream(base.dir / "list.csv") << "Location,Frequency,Duplex,Offset,Skip\n1,151.625000,,0,S\n";
        std::vector<std::string> args = {"write", base.dir / "list.csv", "--watch", "--watch-dir", line.path().string(),
                                         "--yes", "--no-backup",         "--count", "1",           "--verify"};
        if (c.base) args.insert(args.end(), {"--base", base.path});
        RunningWatch watch(args);
        PluggedRadio radio(line, "radioA", {}, radioWords(own));
        ASSERT_TRUE(eventually([&] { return watch.ended; }));
        CliRun run = watch.join();
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(radio.sim->eeprom(), c.after);
        // The radio's line, after what loading the list onto --base said.
        const std::vector<std::string> lines = linesOf(run.err);
        ASSERT_EQ(lines.size(), c.base ? 4u : 3u) << run.err;
        std::string says = c.says;
        if (c.base) says.replace(says.find("BASE"), 4, base.path);
        EXPECT_EQ(lines[lines.size() - 2],
                  "zok-editor: " + (line / "radioA") + ": written and verified, 12 words read back alike" + says);
    }
}

// On a terminal what the list says of itself comes once, before the watch
// waits; the channels a radio kept of its own are said above the live table,
// as a failure is, and the row ends as any other.
TEST(Watch, AChannelListOnTheLiveTable) {
    ScratchDir line;
    ScratchDir dir;
    std::ofstream(dir / "list.csv") << "Location,Frequency,Duplex,Offset,Skip,Power\n1,151.625000,,0,S,Low\n";
    RunningWatch watch(
        {"write", dir / "list.csv", "--watch", "--watch-dir", line.path().string(), "--yes", "--count", "1"}, true);
    PluggedRadio radio(line, "radioA");
    ASSERT_TRUE(eventually([&] { return watch.ended; }));
    CliRun run = watch.join();
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string power =
        "zok-editor: " + (dir / "list.csv") + ": Power is not held by this radio and was left out\n";
    EXPECT_EQ(run.err.find(power), 0u) << run.err;
    EXPECT_EQ(run.err.find(power, 1), std::string::npos) << run.err;
    const auto kept = run.err.find("zok-editor: " + (line / "radioA") + ": channel 2 kept from the radio\x1b[K\n");
    ASSERT_NE(kept, std::string::npos) << run.err;
    // The row is drawn again below the line.
    EXPECT_NE(run.err.find("radioA  written, ID 1111111", kept), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("words each confirmed"), std::string::npos) << "no result line over the table";
}

// On a terminal the row of each radio shows its ID as soon as it is known:
// the ID read before the write, else the ID the write gives it.
TEST(Watch, TheLiveTableShowsTheIdBeforeTheEnd) {
    struct Case {
        const char* name;
        std::vector<std::string> flags;
        std::string id;
    };
    for (const Case& c : {Case{"read first", {"--keep-id"}, "1111111"}, Case{"written", {}, "2222222"}}) {
        SCOPED_TRACE(c.name);
        ScratchDir line;
        SavedPlan file(planned);
        std::vector<std::string> args = {"write", file.path, "--watch", "--watch-dir", line.path().string(),
                                         "--yes", "--count", "1"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        RunningWatch watch(args, true);
        PluggedRadio radio(line, "radioA");
        ASSERT_TRUE(eventually([&] { return watch.ended; }));
        CliRun run = watch.join();
        EXPECT_EQ(run.status, 0) << run.err;
        const auto live = run.err.find("writing   [");
        const auto idWhileWriting = run.err.find("  ID " + c.id, live);
        const auto end = run.err.find("radioA  written, ID " + c.id);
        ASSERT_NE(live, std::string::npos) << run.err;
        ASSERT_NE(end, std::string::npos) << run.err;
        EXPECT_LT(idWhileWriting, end) << run.err;
        // The ID is on a row that is still being written (a bar or a percentage).
        const std::string row = run.err.substr(run.err.rfind('\r', idWhileWriting));
        EXPECT_EQ(row.substr(0, row.find('\x1b')).find("written"), std::string::npos) << row;
        EXPECT_NE(row.substr(0, row.find('\x1b')).find("  writing   "), std::string::npos) << row;
    }
}

} // namespace
} // namespace zok::test
