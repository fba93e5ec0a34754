// The real zok-editor from the outside: exit statuses and what goes where.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "CliHarness.h"
#include "formats/RadioFile.h"
#include "shell/Program.h"

namespace zok::test {
namespace {

// Runs the built program as a process of its own and checks its exit status together with what
// lands on each output stream. Status 2 goes with a command line it cannot take, 1 with a file
// that does not load or an editor that has nowhere to draw, and 0 with success. Files come from a
// ScratchDir or the fixtures, so no radio is needed.
TEST(Program, AWrongCommandLineExitsTwoWithTheUsageOnStandardError) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"read", "--port"}, {"write", "a.FIL"}, {"show"}, {"notes.txt"}}) {
        CliRun run = runProgram(args);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_EQ(run.out, "") << args[0];
        EXPECT_EQ(run.err.rfind("zok-editor: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("Usage: zok-editor"), std::string::npos) << run.err;
    }
}

TEST(Program, HelpAndVersionGoToStandardOutput) {
    CliRun help = runProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: zok-editor"), std::string::npos);
    EXPECT_EQ(help.err, "");
    CliRun version = runProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "zok-editor VER 1.2\n");
}

TEST(Program, AFileThatDoesNotCheckIsToldBeforeTheScreenIsTaken) {
    ScratchDir dir;
    const std::string path = dir / "bad.toml";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program reads it. The setting stands on the second line, hence the ":2:" in
    // the message.
    std::ofstream(path) << "[settings]\nbattery_saver = \"MAYBE\"\n";
    CliRun run = runProgram({path});
    EXPECT_EQ(run.status, 1);
    // Nothing reached the terminal: no escape sequence of a full-screen program.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(path + ":2: battery_saver: \"MAYBE\": ON or OFF\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);

    CliRun missing = runProgram({dir / "missing.FIL"});
    EXPECT_EQ(missing.status, 1);
    // A search from position 0 backwards can only match at the start, so this checks the prefix
    // and leaves the system's reason open.
    EXPECT_EQ(missing.err.rfind(dir / "missing.FIL" + ": cannot be read", 0), 0u) << missing.err;
}

TEST(Program, TheEditorWithNoTerminalAtAllSaysSoOnOneLineAndDrawsNothing) {
    // Standard output a file and no controlling terminal: nowhere to draw.
    CliRun run = runProgram({}, "", {}, true);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("zok-editor: the editor needs a terminal", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
    // The commands need none.
    CliRun check = runProgram({"check", std::string(ZOK_FIXTURES) + "/formats/UHF14.FIL"}, "", {}, true);
    // The same start without a terminal as above, yet check succeeds.
    EXPECT_EQ(check.status, 0) << check.err;
}

TEST(Program, ShowAndCheckOfAFile) {
    ScratchDir dir;
    ASSERT_TRUE(saveRadioFile(defaultPage(), dir / "START.FIL").empty());
    CliRun show = runProgram({"show", dir / "START.FIL"});
    EXPECT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(linesOf(show.out).size(), 23u);
    CliRun check = runProgram({"check", dir / "START.FIL"});
    EXPECT_EQ(check.status, 0) << check.out;
    // check lists its problems on standard output, so a file without any leaves it empty.
    EXPECT_EQ(check.out, "");
}

} // namespace
} // namespace zok::test
