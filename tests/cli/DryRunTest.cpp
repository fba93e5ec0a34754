// write --dry-run against the simulator: what would change, and nothing written.
#include <gtest/gtest.h>

#include "RadioPlans.h"

namespace zok::test {
namespace {

using namespace bench;

const Page onBench = twoChannelRadio("1111111", "146.52  ");
const Page planned = twoChannelRadio("2222222", "151.625 ");

TEST(DryRun, ListsWhatWouldChangeAndSendsNoWriteRequest) {
    const Words eeprom = radioWords(onBench);
    SimulatorProcess sim(twoChannelVhf(), eeprom);
    SavedPlan file(planned);
    CliHarness cli;
    CliRun run = cli.run({"write", file.path, "--port", sim.device(), "--dry-run"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(linesOf(run.out), (std::vector<std::string>{"id_number: \"1111111\" -> \"2222222\"",
                                                          "channel 1 rx_freq: \"146.52\" -> \"151.625\"",
                                                          "channel 1 tx_freq: \"146.52\" -> \"151.625\""}))
        << run.out;
    EXPECT_TRUE(writeRequestsTo(sim).empty());
    EXPECT_EQ(sim.eeprom(), eeprom);
}

struct OptionCase {
    const char* name;
    std::vector<std::string> flags;
    std::vector<std::string> lines;
};

const std::string rxLine = "channel 1 rx_freq: \"146.52\" -> \"151.625\"";
const std::string txLine = "channel 1 tx_freq: \"146.52\" -> \"151.625\"";

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

class DryRunOptions : public ::testing::TestWithParam<OptionCase> {};

// The write's own options decide what it would change.
TEST_P(DryRunOptions, AreAppliedAsTheWriteAppliesThem) {
    const OptionCase& c = GetParam();
    SimulatorProcess sim(twoChannelVhf(), radioWords(onBench));
    Page page = planned;
    for (int w = 4; w <= 7; ++w) page.imageMemory[w] = static_cast<std::uint16_t>(0xAA00 + w);
    SavedPlan file(page);
    std::vector<std::string> args = {"write", file.path, "--port", sim.device(), "--dry-run"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    CliHarness cli;
    CliRun run = cli.run(args);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(linesOf(run.out), c.lines) << run.out;
}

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
    EXPECT_EQ(run.out, "");
}

TEST(DryRun, AFleetGetsABlockPerPortAndTroubleIsExitTwo) {
    SimulatorProcess same(twoChannelVhf(), radioWords(planned));
    SimulatorProcess other(twoChannelVhf(), radioWords(onBench));
    SimulatorProcess uhf({"--channels", "2", "--band", "uhf"}, radioWords(onBench));
    SavedPlan file(planned);
    CliHarness cli;
    CliRun run = cli.run({"write", file.path, "--port", same.device(), "--port", other.device(), "--port", uhf.device(),
                          "--keep-id", "--dry-run"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(linesOf(run.out), (std::vector<std::string>{same.device() + ": no change", other.device() + ":",
                                                          "  channel 1 rx_freq: \"146.52\" -> \"151.625\"",
                                                          "  channel 1 tx_freq: \"146.52\" -> \"151.625\""}));
    EXPECT_EQ(run.err, "zok-editor: " + uhf.device() + ": the radio is UHF but " + file.path +
                           " is VHF (link failure 6) - nothing was written\n");
    for (const SimulatorProcess* sim : {&same, &other, &uhf}) EXPECT_TRUE(writeRequestsTo(*sim).empty());
}

} // namespace
} // namespace zok::test
