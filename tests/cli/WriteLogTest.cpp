// write --log: a JSON line per radio, appended, and no radio touched when
// the log cannot be written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "RadioPlans.h"
#include "cli/WriteLog.h"

namespace zok::test {
namespace {

using namespace bench;

// The two ids differ, so a log line shows which came from the radio and which from the file:
// 1111111 before the write, 2222222 after it.
const Page onBench = twoChannelRadio("1111111", "146.52  ");
const Page planned = twoChannelRadio("2222222", "151.625 ");

// A line that is not complete JSON makes parse throw, which fails the calling test. A missing log
// gives an empty vector, so callers check the size before they index.
std::vector<nlohmann::json> logLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// One run writes two radios, and the UHF one fails. The exit status is then 1, yet the log must
// still hold a full line for the radio that was written.
TEST(WriteLog, AppendsALinePerRadioThatParsesBack) {
    SimulatorProcess good(twoChannelVhf(), radioWords(onBench));
    SimulatorProcess uhf({"--channels", "2", "--band", "uhf"}, radioWords(twoChannelRadio("3333333", "446.00  ")));
    SavedPlan file(planned);
    ScratchDir backups;
    const std::string log = backups / "line.log";
    std::ofstream(log) << "{\"earlier\":true}\n";
    CliHarness cli;
    CliRun run = cli.run({"write", file.path, "--port", good.device(), "--port", uhf.device(), "--yes", "--verify",
                          "--backup", backups.path().string(), "--log", log});
    EXPECT_EQ(run.status, 1) << run.err;

    std::vector<nlohmann::json> lines = logLines(log);
    // One earlier line plus one per radio. It is an ASSERT because the indexing below needs all
    // three.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["earlier"], true);
    // The test fixes no order for the two radios' lines, so each is picked by its port.
    const nlohmann::json& written = lines[1]["port"] == good.device() ? lines[1] : lines[2];
    const nlohmann::json& failed = lines[1]["port"] == good.device() ? lines[2] : lines[1];

    EXPECT_EQ(written["time"], "2026-12-22T14:15:00+0000");
    EXPECT_EQ(written["file"], file.path);
    EXPECT_EQ(written["sha256"], cli::fileSha256(file.path));
    // 32 bytes as hex digits. This also rules out the empty text fileSha256 gives for a file it
    // cannot read, which the comparison above would accept on both sides.
    EXPECT_EQ(written["sha256"].get<std::string>().size(), 64u);
    EXPECT_EQ(written["id_before"], "1111111");
    EXPECT_EQ(written["id_after"], "2222222");
    EXPECT_EQ(written["options"]["verify"], true);
    EXPECT_EQ(written["options"]["keep_id"], false);
    // The exact list, so the gap matters too: words 4 to 7 must not be reported as written.
    EXPECT_EQ(written["words_written"], (std::vector<int>{0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(written["verify"], true);
    const std::string backup = written["backup"];
    // rfind from position 0 matches only at the start: the backup's name begins with the id the
    // radio had before the write, and the rest is left open.
    EXPECT_EQ(backup.rfind(backups / "1111111-", 0), 0u) << backup;
    EXPECT_TRUE(std::filesystem::exists(backup)) << backup;
    EXPECT_EQ(written["result"], "verified");
    EXPECT_TRUE(written["failure"].is_null());
    EXPECT_TRUE(written["stable_name"].is_null());

    EXPECT_EQ(failed["result"], "failed");
    // The failure came before any word was written, so the id afterwards and the verify result are
    // null, not false or a guess.
    EXPECT_EQ(failed["words_written"].size(), 0u);
    EXPECT_TRUE(failed["id_after"].is_null());
    EXPECT_TRUE(failed["verify"].is_null());
    EXPECT_NE(failed["failure"].get<std::string>().find("(link failure 6)"), std::string::npos);
}

TEST(WriteLog, TheOptionsOfTheWriteAreInEveryLine) {
    SimulatorProcess sim(twoChannelVhf(), radioWords(onBench));
    SavedPlan file(planned);
    ScratchDir dir;
    const std::string log = dir / "line.log";
    struct Case {
        std::vector<std::string> options;
        // Braced pairs that start with a string become a JSON object, which items() walks below.
        nlohmann::json expected; // the options of the line that these set
    };
    // First the defaults, where an option without a value is null, then each one set. The id stays
    // a string, keeping the zeros of 0005000, while the guard time becomes the number 20.
    const std::vector<Case> cases = {
        {{}, {{"id_from", nullptr}, {"fit_channels", false}, {"pace", "described"}, {"guard_ms", nullptr}}},
        {{"--id-from", "0005000", "--fit-channels", "--pace", "fast", "--guard", "20"},
         {{"id_from", "0005000"}, {"fit_channels", true}, {"pace", "fast"}, {"guard_ms", 20}}},
    };
    // Both runs share one log, so case 0 leaves one line and case 1 two, and the newest is at
    // index `at`.
    for (std::size_t at = 0; at < cases.size(); ++at) {
        // No backup: its read would double the time at the described pacing,
        // which the first line needs for its "pace" and which is not the subject.
        std::vector<std::string> args = {"write", file.path, "--port", sim.device(),
                                         "--yes", "--log",   log,      "--no-backup"};
        args.insert(args.end(), cases[at].options.begin(), cases[at].options.end());
        CliHarness cli;
        // Set for both cases, so the second also shows that --pace fast takes precedence in the
        // line.
        cli.describedPace = true;
        CliRun run = cli.run(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<nlohmann::json> lines = logLines(log);
        ASSERT_EQ(lines.size(), at + 1);
        for (const auto& [key, value] : cases[at].expected.items())
            EXPECT_EQ(lines[at]["options"][key], value) << key << " of case " << at;
        EXPECT_TRUE(lines[at]["options"]["base"].is_null());
        EXPECT_EQ(lines[at]["options"]["renumber"], false);
    }
}

TEST(WriteLog, ALogThatCannotBeWrittenStopsBeforeAnyRadio) {
    SimulatorProcess sim(twoChannelVhf(), radioWords(onBench));
    SavedPlan file(planned);
    struct Case {
        std::string log;
        std::string why;
    };
    // The first path is an existing directory, the second lies in a folder that was never created.
    for (const Case& c : {Case{file.dir.path().string(), "the log is a directory, not a file"},
                          Case{file.dir / "no/such/folder.log", "the log cannot be opened for appending"}}) {
        CliHarness cli;
        CliRun run = cli.run({"write", file.path, "--port", sim.device(), "--yes", "--log", c.log});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "zok-editor: " + c.log + ": " + c.why + "; nothing was written\n");
    }
    // Checked once after both runs, as they share the simulator: not even a request to read may
    // have reached it.
    EXPECT_TRUE(sim.received().empty());
}

// A known digest of exactly three bytes, written without a line end. A missing file gives an empty
// text, not an exception.
TEST(WriteLog, TheFilesDigestIsItsSha256) {
    ScratchDir dir;
    std::ofstream(dir / "abc") << "abc";
    EXPECT_EQ(cli::fileSha256(dir / "abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(cli::fileSha256(dir / "missing"), "");
}

} // namespace
} // namespace zok::test
