// --pace fast and --guard on the commands that talk to radios, against the
// simulator taking its time on a real pseudo-terminal. The fall-back itself,
// word by word, is the engine's and is tested there on the fake clock; here
// the words, the result lines and the options.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "RadioPlans.h"

namespace zok::test {
namespace {

using bench::radioWords;
using bench::twoChannelVhf;
using bench::Words;

std::string wholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PaceCommands, AFastReadGivesTheFileOfTheDescribedOneAndSaysItsPace) {
    const Words eeprom = radioWords(bench::twoChannelRadio("", "146.52  ", std::nullopt));
    SimulatorProcess sim(twoChannelVhf({"--answer-after", "2"}), eeprom);
    ScratchDir dir;
    CliHarness cli;
    CliRun described = cli.run({"read", "--port", sim.device(), "-o", dir / "described.FIL"});
    ASSERT_EQ(described.status, 0) << described.err;
    CliRun fast = cli.run({"read", "--port", sim.device(), "-o", dir / "fast.FIL", "--pace", "fast"});
    ASSERT_EQ(fast.status, 0) << fast.err;
    // These words hold letters in digit positions, which the read tells of first;
    // its last line is the read's own.
    ASSERT_FALSE(linesOf(described.err).empty());
    ASSERT_FALSE(linesOf(fast.err).empty());
    EXPECT_EQ(linesOf(described.err).back(),
              "zok-editor: " + sim.device() + ": 16 words read into " + (dir / "described.FIL"));
    // A machine slow enough to miss the radio's answer would add where the
    // described pacing took over; the words are the same either way.
    EXPECT_EQ(linesOf(fast.err).back().rfind(
                  "zok-editor: " + sim.device() + ": 16 words read into " + (dir / "fast.FIL") + " (fast pace", 0),
              0u)
        << fast.err;
    EXPECT_EQ(wholeFile(dir / "fast.FIL"), wholeFile(dir / "described.FIL"));
    EXPECT_EQ(wholeFile(dir / "fast.FIL").size(), 454u);

    // The program itself, traced: the trace names the pace on the port's line.
    CliRun traced = runProgram(
        {"read", "--port", sim.device(), "--pace", "fast", "--guard", "25", "--trace", dir / "cable.trace", "--quiet"});
    ASSERT_EQ(traced.status, 0) << traced.err;
    EXPECT_NE(wholeFile(dir / "cable.trace").find(" " + sim.device() + " pace fast, guard 0.025 s\n"),
              std::string::npos)
        << wholeFile(dir / "cable.trace");
}

TEST(PaceCommands, AFastWriteToRadiosBusyAfterEachWriteWritesEveryWordAndSaysWhereItFellBack) {
    const Words old = radioWords(bench::twoChannelRadio("", "146.52  ", std::nullopt));
    std::vector<std::unique_ptr<SimulatorProcess>> radios;
    for (int i = 0; i < 2; ++i)
        radios.push_back(std::make_unique<SimulatorProcess>(
            twoChannelVhf({"--answer-after", "2", "--busy-after-write", "30"}), old));
    ScratchDir dir;
    const std::string plan = dir / "PLAN.FIL";
    const Page page = bench::twoChannelRadio("", "151.625 ", std::nullopt);
    ASSERT_TRUE(saveRadioFile(page, plan).empty());
    CliHarness cli;
    std::vector<std::string> args = {"write",  plan,   "--yes",    "--write-option-words",
                                     "--pace", "fast", "--verify", "--no-backup"};
    for (const auto& radio : radios) {
        args.push_back("--port");
        args.push_back(radio->device());
    }
    CliRun run = cli.run(args);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const auto& radio : radios) {
        EXPECT_EQ(radio->eeprom(), radioWords(page));
        EXPECT_FALSE(radio->lost().empty()) << "the radio was busy when a request came";
        const std::string line = "zok-editor: " + radio->device() +
                                 ": written and verified, 16 words read back alike (fast pace; at the described "
                                 "pacing from word ";
        EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
    }
}

// A radio busy 13 ms after each write, with the default 10 ms guard, takes
// the rest of a request whose first byte it lost as a request of its own:
// the write reads every word back, mends what differs and says so.
TEST(PaceCommands, AFastWriteToARadioBusyJustPastTheGuardEndsAsPlannedAndSaysWhatItMended) {
    const Words old = radioWords(bench::twoChannelRadio("", "146.52  ", std::nullopt));
    SimulatorProcess radio(twoChannelVhf({"--answer-after", "2", "--busy-after-write", "13"}), old);
    ScratchDir dir;
    const std::string plan = dir / "PLAN.FIL";
    const Page page = bench::twoChannelRadio("", "151.625 ", std::nullopt);
    ASSERT_TRUE(saveRadioFile(page, plan).empty());
    CliHarness cli;
    CliRun run = cli.run({"write", plan, "--yes", "--write-option-words", "--pace", "fast", "--port", radio.device()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(radio.eeprom(), radioWords(page));
    EXPECT_FALSE(radio.lost().empty());
    EXPECT_NE(run.err.find(": written, "), std::string::npos) << run.err;
    // Which word first finds the radio busy depends on how soon the program
    // sends after the guard, which a loaded machine delays: any word will do.
    EXPECT_TRUE(
        std::regex_search(run.err, std::regex(R"( \(fast pace; at the described pacing from word [0-9]+ on: )")))
        << run.err;
    EXPECT_EQ(run.err.find("unchanged"), std::string::npos) << run.err;
}

TEST(PaceCommands, TheConnectionOptionsOnEveryCommandThatTalksToARadio) {
    const std::vector<std::vector<std::string>> commands = {
        {"read"}, {"write", "a.FIL", "--yes"}, {"diff", "port:/dev/x", "b.FIL"}, {"ports", "--probe", "/dev/x"}};
    for (const auto& command : commands) {
        const std::vector<std::vector<std::string>> paces = {{"--pace", "fast", "--guard", "25"},
                                                             {"--pace", "described"}};
        for (const std::vector<std::string>& pace : paces) {
            std::vector<const char*> argv = {"zok-editor"};
            for (const auto& a : command) argv.push_back(a.c_str());
            for (const auto& a : pace) argv.push_back(a.c_str());
            cli::Parsed parsed = cli::parseCommandLine(static_cast<int>(argv.size()), argv.data(), true);
            ASSERT_TRUE(parsed.invocation) << command[0] << " " << pace[1] << parsed.err;
            const radio::Pacing pacing = cli::pacingOf(*parsed.invocation);
            EXPECT_EQ(pacing.pace, pace[1] == "fast" ? radio::Pace::fast : radio::Pace::described);
            EXPECT_DOUBLE_EQ(pacing.guardSeconds, pace[1] == "fast" ? 0.025 : radio::defaultGuardSeconds);
        }
        std::vector<const char*> argv = {"zok-editor"};
        for (const auto& a : command) argv.push_back(a.c_str());
        const radio::Pacing plain =
            cli::pacingOf(*cli::parseCommandLine(static_cast<int>(argv.size()), argv.data(), true).invocation);
        EXPECT_EQ(plain.pace, radio::Pace::described) << "the described pacing unless asked";
    }
}

} // namespace
} // namespace zok::test
