/*
 * Checks how the words of a zok-editor command line become either an Invocation or a refusal,
 * without starting a process. Words go through parse into parseCommandLine. What comes back holds
 * an Invocation to run, or none, with exit status 0 for help and version text and 2 for a usage
 * error told on standard error. The error tests are tables of cases run in a loop, with the typed
 * words joined into the failure message. Only the brief diff goes further: it saves real radio
 * files and runs the command through a CliHarness. The tests share no state, so their order does
 * not matter.
 */
#include <gtest/gtest.h>

#include "CliHarness.h"

#include "cli/CommandLine.h"
#include "formats/RadioFile.h"
#include "image/Page.h"

namespace zok::cli {
namespace {

// Puts the program's name in front, since parseCommandLine expects argv as main gets it, with the
// first argument at index 1. The vector is taken by value, so a table's own list stays as written.
// inputIsTerminal decides whether a write without --yes has somebody to ask; tables of other
// errors pass true so that this refusal cannot take the place of the one they expect.
Parsed parse(std::vector<const char*> args, bool inputIsTerminal = false) {
    args.insert(args.begin(), "zok-editor");
    return parseCommandLine(static_cast<int>(args.size()), args.data(), inputIsTerminal);
}

// Throws the parser's own message when the line was refused, so a test that expected success fails
// with the reason instead of reading an empty optional. The Invocation is returned as a copy and
// outlives a temporary Parsed.
Invocation invocationOf(const Parsed& parsed) {
    if (!parsed.invocation) throw std::runtime_error("refused: " + parsed.err);
    return *parsed.invocation;
}

TEST(CommandLine, WithoutACommandTheEditorStartsWithEveryOptionItHas) {
    // Both ways of giving a value are mixed on purpose: --com1 takes the next word, --com2 has it
    // after an equals sign.
    const Invocation editor = invocationOf(parse({"--com1", "/dev/ttyUSB0", "--com2=/dev/pts/9", "--drive", "b=/tmp/x",
                                                  "--printer", "|cat", "--trace", "/tmp/t", "--ignore-dsr"}));
    EXPECT_EQ(editor.command, Command::editor);
    EXPECT_EQ(editor.options.com1, "/dev/ttyUSB0");
    EXPECT_EQ(editor.options.com2, "/dev/pts/9");
    // The drive was typed as b=/tmp/x but is kept under the capital letter. at() throws if the
    // entry is missing, which also fails the test.
    EXPECT_EQ(editor.options.drives.at('B'), "/tmp/x");
    // Drive A was not named on the line, yet it has an entry: naming one drive adds to the drives
    // there by default and does not replace them.
    EXPECT_EQ(editor.options.drives.count('A'), 1u);
    EXPECT_EQ(editor.options.printer, "|cat");
    EXPECT_EQ(editor.options.trace, "/tmp/t");
    EXPECT_TRUE(editor.options.ignoreDsr);
    // An empty file name means the editor was given no file to open.
    EXPECT_EQ(editor.options.file, "");

    const Invocation withFile = invocationOf(parse({"radios/Mountain.fil"}));
    EXPECT_EQ(withFile.command, Command::editor);
    EXPECT_EQ(withFile.options.file, "radios/Mountain.fil");
}

TEST(CommandLine, EachCommandWithItsArguments) {
    const Invocation read = invocationOf(parse({"read", "--port", "/dev/ttyUSB0", "-o", "radio.toml", "--quiet"}));
    EXPECT_EQ(read.command, Command::read);
    EXPECT_EQ(read.read.port, "/dev/ttyUSB0");
    EXPECT_EQ(read.read.output, "radio.toml");
    EXPECT_TRUE(read.quiet);

    // The reference is bound to the temporary that invocationOf returns, which C++ then keeps
    // alive to the end of the test. Input is not a terminal here, so the line needs its --yes to
    // be accepted at all.
    const Invocation& write = invocationOf(
        parse({"write", "plan.FIL", "--port", "/dev/a", "--port", "/dev/b", "--keep-id", "--write-option-words",
               "--quietlink", "--backup", "old", "--verify", "--yes", "--trace", "t.log", "--ignore-dsr"}));
    EXPECT_EQ(write.command, Command::write);
    EXPECT_EQ(write.write.file, "plan.FIL");
    // A repeated --port adds to the list, in the order typed, where a second --backup or --trace
    // is refused.
    EXPECT_EQ(write.write.ports, (std::vector<std::string>{"/dev/a", "/dev/b"}));
    EXPECT_TRUE(write.write.keepId);
    EXPECT_TRUE(write.write.writeOptionWords);
    // --quietlink is a switch of the write command and has nothing to do with --quiet, which the
    // read above sets.
    EXPECT_TRUE(write.write.quietLink);
    EXPECT_EQ(write.write.backup, "old");
    EXPECT_TRUE(write.write.verify);
    EXPECT_TRUE(write.write.yes);
    EXPECT_EQ(write.options.trace, "t.log");
    EXPECT_TRUE(write.options.ignoreDsr);

    // The short -y stands for --yes; without it this line would be refused, as there is no
    // terminal to ask at.
    const Invocation plainWrite = invocationOf(parse({"write", "plan.FIL", "-y"}));
    // Switches that were not typed must be off. The four are joined with "or", so a single one
    // wrongly on fails the line.
    EXPECT_FALSE(plainWrite.write.keepId || plainWrite.write.writeOptionWords || plainWrite.write.quietLink ||
                 plainWrite.write.verify);
    EXPECT_TRUE(plainWrite.write.ports.empty());

    const Invocation show = invocationOf(parse({"show", "a.toml", "--format", "json"}));
    EXPECT_EQ(show.command, Command::show);
    EXPECT_EQ(show.show.file, "a.toml");
    EXPECT_EQ(show.show.format, "json");
    // Without --format the format is already filled in as text, so the command need not handle an
    // empty one.
    EXPECT_EQ(invocationOf(parse({"show", "a.toml"})).show.format, "text");

    const Invocation diff = invocationOf(parse({"diff", "port:/dev/ttyUSB0", "b.FIL"}));
    EXPECT_EQ(diff.command, Command::diff);
    // The port: prefix stays in the operand; the parser hands it on as typed, and whoever uses it
    // has to tell a radio from a file by it.
    EXPECT_EQ(diff.diff.first, "port:/dev/ttyUSB0");
    EXPECT_EQ(diff.diff.second, "b.FIL");

    EXPECT_EQ(invocationOf(parse({"check", "c.csv"})).check.file, "c.csv");

    const Invocation convert =
        invocationOf(parse({"convert", "in.csv", "out.FIL", "--base", "b.toml", "--skip-unfit"}));
    EXPECT_EQ(convert.command, Command::convert);
    EXPECT_EQ(convert.convert.in, "in.csv");
    EXPECT_EQ(convert.convert.out, "out.FIL");
    EXPECT_EQ(convert.convert.base, "b.toml");
    EXPECT_TRUE(convert.convert.skipUnfit);
}

// A refusal must give no Invocation, status 2 and an empty standard output, so that a script
// reading the output never takes an error for data. The message must start with the program's name
// and contain a usage line.
TEST(CommandLine, UsageErrorsExitTwoWithTheUsageOnStandardError) {
    struct Case {
        std::vector<const char*> args;
        const char* usageNames; // a text of the usage that must follow the message
    };
    // usageNames is searched for anywhere in the error text, so it may be part of the message as
    // well as of the usage. Some rows test a limit: two radios numbered from 9999999 would need
    // 9999999 and 10000000, and the second no longer fits the 7 digits of an ID. An empty value is
    // refused in both spellings but worded differently: "--port" followed by an empty word "needs
    // a value", while "--port=" is told that its DEVICE is missing.
    const std::vector<Case> cases = {
        {{"--bogus"}, "read"},
        {{"x"}, "read"},
        {{"--com1"}, "read"},
        {{"--drive", "F=/tmp"}, "read"},
        {{"read", "--bogus"}, "Usage: zok-editor read"},
        {{"read", "extra"}, "Usage: zok-editor read"},
        {{"read", "-o", "radio.txt"}, "Usage: zok-editor read"},
        {{"write"}, "Usage: zok-editor write"},
        {{"write", "a.FIL", "--port"}, "Usage: zok-editor write"},
        {{"write", "a.FIL", "--keep-id=yes", "--yes"}, "keep-id was given"},
        {{"write", "a.FIL", "--port", "/dev/a", "--port", "/dev/a", "--yes"}, "named twice: one radio per port"},
        {{"show"}, "Usage: zok-editor show"},
        {{"show", "a.FIL", "--format", "yaml"}, "--format"},
        {{"diff", "a.FIL"}, "Usage: zok-editor diff"},
        {{"check"}, "Usage: zok-editor check"},
        {{"check", "a.FIL", "b.FIL"}, "Usage: zok-editor check"},
        {{"convert", "a.FIL"}, "Usage: zok-editor convert"},
        {{"convert", "a.csv", "b.FIL"}, "give --base FILE (the radio's settings, ID and option words) or --band"},
        {{"convert", "a.csv", "b.FIL", "--band", "hf"}, "--band"},
        {{"write", "a.FIL", "--yes", "--id-from", "12345"}, "--id-from 12345: an ID of 7 digits, as 0001234"},
        {{"write", "a.FIL", "--yes", "--id-from", "0001234", "--keep-id"},
         "--id-from and --keep-id cannot go together"},
        {{"write", "a.FIL", "--yes", "--count", "2"}, "--count goes with --watch"},
        {{"write", "a.FIL", "--yes", "--backup", "old", "--no-backup"}, "--backup and --no-backup cannot go together"},
        {{"write", "a.FIL", "--yes", "--no-backup=yes"}, "no-backup was given"},
        {{"write", "a.FIL", "--yes", "--id-from", "9999999", "--port", "/dev/a", "--port", "/dev/b"},
         "2 radios would count past 9999999"},
        {{"a.FIL", "check", "b.FIL"}, "Usage: zok-editor check"},
        {{"read", "--pace", "slow"}, "--pace: slow not in {fast,described}"},
        {{"read", "--guard", "5"}, "--guard goes with --pace fast"},
        {{"write", "a.FIL", "--yes", "--pace", "fast", "--guard", "1001"}, "--guard"},
        {{"diff", "a.FIL", "port:/dev/x", "--pace", "fast", "--guard", "-1"}, "--guard"},
        // Given but empty is no value, never the option left out.
        {{"write", "a.FIL", "--yes", "--backup", ""}, "--backup: needs a value"},
        {{"write", "a.FIL", "--yes", "--port", ""}, "--port: needs a value"},
        {{"write", "a.FIL", "--yes", "--port", "/dev/a", "--port", ""}, "--port: needs a value"},
        {{"write", "a.FIL", "--yes", "--trace", ""}, "--trace: needs a value"},
        {{"write", "", "--yes"}, "file: needs a value"},
        {{"read", "--port", ""}, "--port: needs a value"},
        {{"read", "--port="}, "--port: 1 required DEVICE missing"},
        {{"read", "-o", ""}, "--output: needs a value"},
        {{"read", "--trace", ""}, "--trace: needs a value"},
        {{"--trace", ""}, "--trace: needs a value"},
        {{"convert", "--base", "", "a.csv", "b.toml"}, "--base: needs a value"},
        {{"convert", "a.csv", ""}, "out: needs a value"},
        {{"check", ""}, "file: needs a value"},
        {{"show", ""}, "file: needs a value"},
        {{"diff", "a.FIL", ""}, "second: needs a value"},
        {{"diff", "port:", "a.FIL"}, "port: needs a device after it"},
        {{"diff", "--trace", "", "a.FIL", "b.FIL"}, "--trace: needs a value"},
    };
    for (const Case& c : cases) {
        // True stands for a terminal to ask at, so the write rows without --yes are refused for
        // the error they are about.
        Parsed parsed = parse(c.args, true);
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        EXPECT_FALSE(parsed.invocation) << shown;
        EXPECT_EQ(parsed.exitStatus, 2) << shown;
        EXPECT_EQ(parsed.out, "") << shown;
        // rfind with position 0 can only match at the very start, so this asks whether the text
        // begins with the prefix; a find would also accept it further on.
        EXPECT_EQ(parsed.err.rfind("zok-editor: ", 0), 0u) << shown << parsed.err;
        EXPECT_NE(parsed.err.find("Usage:"), std::string::npos) << shown << parsed.err;
        EXPECT_NE(parsed.err.find(c.usageNames), std::string::npos) << shown << parsed.err;
        // A command's usage error, a conflict as a slip, is its line and the
        // command's usage line, never the whole help.
        if (parsed.err.find("Usage: zok-editor [OPTIONS]") == std::string::npos) {
            // Reached only when the program's own usage line is absent. Errors told with the whole
            // help, such as the one for --bogus, carry that line and so are not held to two lines.
            EXPECT_EQ(test::linesOf(parsed.err).size(), 2u) << shown << parsed.err;
        }
    }
}

// A misspelt command gets the nearest name and that command's usage line, not the whole help.
TEST(CommandLine, AMisspeltCommandIsToldTheNearestName) {
    // Each word is one slip away from a command and has no radio file's extension, so it can be
    // taken neither for a command nor for a file to edit.
    const std::pair<const char*, const char*> cases[] = {
        {"raed", "read"}, {"wirte", "write"}, {"chek", "check"}, {"convrt", "convert"}};
    for (const auto& [typed, meant] : cases) {
        Parsed parsed = parse({typed}, true);
        EXPECT_EQ(parsed.exitStatus, 2) << typed;
        const std::vector<std::string> lines = test::linesOf(parsed.err);
        // Stops here when the count is wrong, because both lines are indexed below. Exactly two
        // lines also proves that the whole help was not printed.
        ASSERT_EQ(lines.size(), 2u) << parsed.err;
        EXPECT_EQ(lines[0], "zok-editor: file: '" + std::string(typed) +
                                "' is no command and no radio file (.FIL, .toml, .csv, .json or .hex): did you mean '" +
                                meant + "'?");
        // Only the beginning is compared, since what follows [OPTIONS] depends on the command:
        // read has no operands, while convert goes on with "in out".
        EXPECT_EQ(lines[1].rfind("Usage: zok-editor " + std::string(meant) + " [OPTIONS]", 0), 0u) << parsed.err;
    }
    // Nothing near: the whole usage, as before.
    EXPECT_NE(parse({"notes.txt"}, true).err.find("Subcommands:"), std::string::npos);
}

// The options of the run mean the same before the command word as after it.
TEST(CommandLine, OptionsOfTheRunGoBeforeOrAfterTheCommandWord) {
    // The same options in two places: before the command word, and after it. Both lines must parse
    // to equal results.
    struct Case {
        std::vector<const char*> before;
        std::vector<const char*> after;
    };
    // The --trace read -q read row shows why the command word cannot be found by looking for the
    // first command name: the first "read" is the trace file's name and only the second is the
    // command. The --version row gives no Invocation on either side, so there the comparison of
    // the output text is what counts.
    const std::vector<Case> cases = {
        {{"--trace", "t.log", "-q", "read", "--port", "X"}, {"read", "--port", "X", "--trace", "t.log", "-q"}},
        {{"--com1", "/dev/ttyUSB0", "read", "--port", "COM1:"}, {"read", "--port", "COM1:", "--com1", "/dev/ttyUSB0"}},
        {{"--com2=/dev/ttyUSB1", "--ignore-dsr", "read", "-o", "r.toml"},
         {"read", "-o", "r.toml", "--com2=/dev/ttyUSB1", "--ignore-dsr"}},
        {{"--pace", "fast", "--guard", "25", "--quiet", "write", "a.FIL", "--port", "/dev/a", "--yes"},
         {"write", "a.FIL", "--port", "/dev/a", "--yes", "--pace", "fast", "--guard=25", "--quiet"}},
        {{"--trace=t.log", "-q", "diff", "port:COM1:", "b.FIL"},
         {"diff", "port:COM1:", "b.FIL", "--trace", "t.log", "--quiet"}},
        {{"--ignore-dsr", "ports", "--probe", "COM2:"}, {"ports", "--probe", "COM2:", "--ignore-dsr"}},
        {{"--com1", "/dev/a", "write", "a.FIL", "--port", "COM1:"},
         {"write", "a.FIL", "--port", "COM1:", "--com1", "/dev/a"}},
        // A value that names a command is the option's value, never the command word.
        {{"--trace", "read", "-q", "read"}, {"read", "-q", "--trace", "read"}},
        // The program's own flags stay where they are.
        {{"--version", "--trace", "t", "read"}, {"--version", "read", "--trace", "t"}},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* a : c.before) shown += std::string(a) + " ";
        const Parsed before = parse(c.before, true);
        const Parsed after = parse(c.after, true);
        // Two refused lines would both have an empty invocation and compare equal below, so a row
        // must first be shown to be accepted. Status 0 lets the --version row through, which
        // succeeds without an Invocation.
        ASSERT_TRUE(before.invocation || before.exitStatus == 0) << shown << before.err;
        EXPECT_EQ(before.invocation, after.invocation) << shown << before.err << after.err;
        EXPECT_EQ(before.out, after.out) << shown;
    }
    // Reads the fields one by one, since the comparison above would also hold if both orders lost
    // an option in the same way.
    const Invocation read = invocationOf(parse({"--trace", "t.log", "-q", "--com1", "/dev/ttyUSB0", "read"}));
    EXPECT_EQ(read.command, Command::read);
    EXPECT_EQ(read.options.trace, "t.log");
    EXPECT_TRUE(read.quiet);
    EXPECT_EQ(read.options.com1, "/dev/ttyUSB0");
    // com1Given records that --com1 was typed, apart from what the device is. The next line shows
    // that --com2 alone leaves it false.
    EXPECT_TRUE(read.options.com1Given);
    EXPECT_FALSE(invocationOf(parse({"read", "--com2", "/dev/x"})).options.com1Given);

    // Before diff, -q is the run's --quiet; after it, diff's --brief.
    const Invocation quiet = invocationOf(parse({"-q", "diff", "a.FIL", "b.FIL"}));
    // The same letter sets a different field on either side of the word diff, so both fields are
    // checked each time: one must be set and the other left alone.
    EXPECT_TRUE(quiet.quiet);
    EXPECT_FALSE(quiet.diff.brief);
    const Invocation brief = invocationOf(parse({"diff", "-q", "a.FIL", "b.FIL"}));
    EXPECT_FALSE(brief.quiet);
    EXPECT_TRUE(brief.diff.brief);
    EXPECT_TRUE(invocationOf(parse({"diff", "--brief", "a.FIL", "b.FIL"})).diff.brief);
    // --trace takes the next word whatever it looks like, so -q is the trace file's name here and
    // not a switch.
    EXPECT_EQ(invocationOf(parse({"--trace", "-q", "diff", "a.FIL", "b.FIL"})).options.trace, "-q");

    // Without a command the editor has its options, and only those.
    const Invocation editor = invocationOf(parse({"--com1", "/dev/ttyUSB0", "--trace", "t.log", "plan.toml"}));
    EXPECT_EQ(editor.command, Command::editor);
    // With no command word on the line, the bare word is the editor's file.
    EXPECT_EQ(editor.options.file, "plan.toml");
    EXPECT_EQ(editor.options.trace, "t.log");
}

// An option that the command (or the editor) does not take, wherever it
// stands: one line naming the option and the command, and the usage line.
TEST(CommandLine, AnOptionTheCommandDoesNotTakeIsNamedWithTheCommand) {
    // line and usage are kept without their fixed beginnings, "zok-editor: " and "Usage:
    // zok-editor ", which the comparison below puts back.
    struct Case {
        std::vector<const char*> args;
        std::string line;
        std::string usage;
    };
    // The message names the option as typed and then who does take it. An option that the command
    // has, but which stands before the command word, is a different slip with its own text: --port
    // before read is told to go after it. Without a command word the refusal speaks of zok-editor
    // itself and shows the program's usage.
    const std::vector<Case> cases = {
        {{"--printer", "out.prn", "read"}, "read takes no --printer; the editor takes it", "read [OPTIONS]"},
        {{"read", "--printer", "out.prn"}, "read takes no --printer; the editor takes it", "read [OPTIONS]"},
        {{"--drive", "B=/tmp", "write", "a.FIL", "--yes"},
         "write takes no --drive; the editor takes it",
         "write [OPTIONS] file"},
        {{"-q", "show", "a.FIL"}, "show takes no -q; read, write, diff and ports take it", "show [OPTIONS] file"},
        {{"--trace", "t.log", "check", "a.FIL"},
         "check takes no --trace; the editor, read, write, diff and ports take it",
         "check [OPTIONS] file"},
        {{"convert", "a.FIL", "b.toml", "--com1", "/dev/a"},
         "convert takes no --com1; the editor, read, write, diff and ports take it",
         "convert [OPTIONS] in out"},
        {{"--pace", "fast", "set", "a.FIL", "id_number=1234567"},
         "set takes no --pace; the editor, read, write, diff and ports take it",
         "set [OPTIONS] file values..."},
        {{"--port", "/dev/a", "read"}, "--port is an option of read: it goes after the command word", "read [OPTIONS]"},
        {{"--strict", "read"}, "read takes no --strict; check takes it", "read [OPTIONS]"},
        // The editor refuses what it refused.
        {{"-q"},
         "zok-editor without a command takes no -q; read, write, diff and ports take it",
         "[OPTIONS] [file] [SUBCOMMAND]"},
        {{"--guard", "5", "plan.toml"},
         "zok-editor without a command takes no --guard; read, write, diff and ports take it",
         "[OPTIONS] [file] [SUBCOMMAND]"},
        {{"--port", "/dev/a"},
         "zok-editor without a command takes no --port; read and write take it",
         "[OPTIONS] [file] [SUBCOMMAND]"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        const Parsed parsed = parse(c.args, true);
        EXPECT_FALSE(parsed.invocation) << shown;
        EXPECT_EQ(parsed.exitStatus, 2) << shown;
        // The whole text is compared, both lines with their line ends, so a stray extra line fails
        // as surely as a wrong word.
        EXPECT_EQ(parsed.err, "zok-editor: " + c.line + "\nUsage: zok-editor " + c.usage + "\n") << shown;
    }
}

// An option that takes one value, given again: one line in the program's
// words and the command's usage line, never the parser's own text.
TEST(CommandLine, AnOptionGivenMoreOftenThanItIsTakenIsToldSo) {
    struct Case {
        std::vector<const char*> args;
        std::string line;
        std::string usage;
    };
    // Occurrences are counted by option, not by spelling or place: -o and --output count together
    // and are told as --output, and a --pace before the command word adds to the one after it. Two
    // are told as "twice", three as "3 times". Giving the same value again, as in --pace fast
    // --pace fast, is still refused.
    const std::vector<Case> cases = {
        {{"read", "--port", "A", "--port", "B"}, "--port is given twice; read takes one radio", "read [OPTIONS]"},
        {{"read", "--port", "A", "--port", "B", "--port", "C"},
         "--port is given 3 times; read takes one radio",
         "read [OPTIONS]"},
        {{"read", "-o", "a.toml", "--output", "b.toml"},
         "--output is given twice; read takes it once",
         "read [OPTIONS]"},
        {{"read", "--format", "fil", "--format", "toml"},
         "--format is given twice; read takes it once",
         "read [OPTIONS]"},
        {{"read", "--com1", "/dev/a", "--com1", "/dev/b"},
         "--com1 is given twice; read takes it once",
         "read [OPTIONS]"},
        {{"--pace", "fast", "read", "--pace", "described"},
         "--pace is given twice; read takes it once",
         "read [OPTIONS]"},
        {{"read", "--pace", "fast", "--guard", "0", "--guard", "5"},
         "--guard is given twice; read takes it once",
         "read [OPTIONS]"},
        {{"write", "a.FIL", "--yes", "--backup", "b", "--backup", "c"},
         "--backup is given twice; write takes it once",
         "write [OPTIONS] file"},
        {{"write", "a.FIL", "--yes", "--log", "a.log", "--log", "b.log"},
         "--log is given twice; write takes it once",
         "write [OPTIONS] file"},
        {{"write", "a.FIL", "--yes", "--watch", "--count", "1", "--count", "2"},
         "--count is given twice; write takes it once",
         "write [OPTIONS] file"},
        {{"write", "a.FIL", "--yes", "--id-from", "1000000", "--id-from", "2000000"},
         "--id-from is given twice; write takes it once",
         "write [OPTIONS] file"},
        {{"diff", "a.FIL", "b.FIL", "--trace", "a", "--trace", "b"},
         "--trace is given twice; diff takes it once",
         "diff [OPTIONS] first second"},
        {{"ports", "--format", "text", "--format", "json"},
         "--format is given twice; ports takes it once",
         "ports [OPTIONS]"},
        {{"--pace", "fast", "--pace", "fast"},
         "--pace is given twice; zok-editor takes it once",
         "[OPTIONS] [file] [SUBCOMMAND]"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        const Parsed parsed = parse(c.args, true);
        EXPECT_FALSE(parsed.invocation) << shown;
        EXPECT_EQ(parsed.exitStatus, 2) << shown;
        EXPECT_EQ(parsed.err, "zok-editor: " + c.line + "\nUsage: zok-editor " + c.usage + "\n") << shown;
    }
}

// The editor's own pace: described unless --pace fast.
TEST(CommandLine, TheEditorTakesItsPace) {
    struct Case {
        std::vector<const char*> args;
        bool fast;
    };
    // A pace alone starts the editor just as well as one with a file, in either spelling of the
    // option.
    for (const Case& c : {Case{{"plan.toml"}, false}, Case{{"--pace", "fast", "plan.toml"}, true},
                          Case{{"--pace=described"}, false}, Case{{"--pace", "fast"}, true}}) {
        const Parsed parsed = parse(c.args, true);
        // ASSERT and not EXPECT, because the invocation is dereferenced right after.
        ASSERT_TRUE(parsed.invocation) << parsed.err;
        EXPECT_EQ(parsed.invocation->command, Command::editor);
        EXPECT_EQ(parsed.invocation->options.fastPace, c.fast) << c.args.size();
    }
}

// A misspelt option: the nearest name the command has, or the option named
// alone, and the command's usage line; never the whole help.
TEST(CommandLine, AMisspeltOptionIsToldTheNearestName) {
    struct Case {
        std::vector<const char*> args;
        std::string line;
        std::string usage;
    };
    // Suggestions come from the options of the command on the line: --formt is told of --format
    // under show, but gets no suggestion under set. In the last row the option contains the bytes
    // 0x1B and 0x07, which a terminal would obey if they were printed raw; each must come back as
    // a backslash, x and two capital hex digits.
    const std::vector<Case> cases = {
        {{"read", "--porrt", "/dev/ttyUSB0"}, "unknown option --porrt: did you mean '--port'?", "read [OPTIONS]"},
        {{"read", "--otuput=r.toml"}, "unknown option --otuput: did you mean '--output'?", "read [OPTIONS]"},
        {{"--tarce", "t.log", "read"}, "unknown option --tarce: did you mean '--trace'?", "read [OPTIONS]"},
        {{"write", "a.FIL", "--yse"}, "unknown option --yse: did you mean '--yes'?", "write [OPTIONS] file"},
        {{"write", "a.FIL", "--dryrun", "--yes"},
         "unknown option --dryrun: did you mean '--dry-run'?",
         "write [OPTIONS] file"},
        {{"diff", "a.FIL", "b.FIL", "--breif"},
         "unknown option --breif: did you mean '--brief'?",
         "diff [OPTIONS] first second"},
        {{"check", "--strikt", "a.FIL"}, "unknown option --strikt: did you mean '--strict'?", "check [OPTIONS] file"},
        // The value after a misspelt option is no reason to name anything else.
        {{"set", "--formt", "json", "a.FIL", "x=1"}, "unknown option --formt", "set [OPTIONS] file values..."},
        {{"show", "--formt", "json", "a.FIL"},
         "unknown option --formt: did you mean '--format'?",
         "show [OPTIONS] file"},
        // Nothing near: the option alone.
        {{"read", "--xyzzy"}, "unknown option --xyzzy", "read [OPTIONS]"},
        {{"read", "-x"}, "unknown option -x", "read [OPTIONS]"},
        // The first one typed is named.
        {{"read", "--first", "--second"}, "unknown option --first", "read [OPTIONS]"},
        {{"--comm1", "/dev/a"}, "unknown option --comm1: did you mean '--com1'?", "[OPTIONS] [file] [SUBCOMMAND]"},
        // What the user typed is shown with its control bytes escaped.
        {{"read", "--po\x1b]0;x\x07rt"}, "unknown option --po\\x1B]0;x\\x07rt", "read [OPTIONS]"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        const Parsed parsed = parse(c.args, true);
        EXPECT_EQ(parsed.exitStatus, 2) << shown;
        EXPECT_EQ(parsed.err, "zok-editor: " + c.line + "\nUsage: zok-editor " + c.usage + "\n") << shown;
    }
    // A misspelt command is told before the options around it.
    const std::vector<std::string> misspelt = test::linesOf(parse({"-q", "raed", "--prot", "x"}, true).err);
    ASSERT_EQ(misspelt.size(), 2u);
    // Two slips are on the line, raed and --prot; the first line must be about the command,
    // because which options are known depends on it.
    EXPECT_NE(misspelt[0].find("'raed' is no command"), std::string::npos) << misspelt[0];
    // The usage is that of the suggested command, read, although it was never typed correctly.
    EXPECT_EQ(misspelt[1], "Usage: zok-editor read [OPTIONS]");

    // The editor, with nothing near: its whole usage, as for a word that is no command.
    const Parsed editor = parse({"--bogus"}, true);
    // The line end right after --bogus is part of the comparison, so a "did you mean" added there
    // would fail.
    EXPECT_EQ(editor.err.rfind("zok-editor: unknown option --bogus\n", 0), 0u) << editor.err;
    EXPECT_NE(editor.err.find("Subcommands:"), std::string::npos) << editor.err;
}

// diff -q says only whether the two differ, with the exit status of diff.
TEST(CommandLine, DiffBriefSaysOnlyWhetherTheTwoDiffer) {
    test::ScratchDir dir;
    Page page = defaultPage();
    // The setting is eight characters wide, seven digits and a blank. The listed difference shows
    // it without the blank, as "1234567".
    page.settingText[valueAt::idNumber] = "1234567 ";
    ASSERT_TRUE(saveRadioFile(page, dir / "a.FIL").empty());
    // The same page in another format: the bytes of the two files differ, but the radio settings
    // do not, and the diff must call them equal.
    ASSERT_TRUE(saveRadioFile(page, dir / "same.toml").empty());
    page.settingText[valueAt::idNumber] = "7654321 ";
    ASSERT_TRUE(saveRadioFile(page, dir / "other.toml").empty());
    // The name holds a real escape byte followed by [2J, the terminal's sequence to clear the
    // screen. The file exists under this name, while the expected output below has the byte
    // written out as \x1B.
    const std::string odd = dir / "b\x1b[2J.FIL";
    ASSERT_TRUE(saveRadioFile(page, odd).empty());
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        bool errors; // something on standard error
    };
    // The statuses are those of diff: 0 for no difference, 1 for a difference, 2 when the
    // comparison could not be made. In the row with the odd name, the text " differ" and the line
    // end are joined to the directory along with the file name, which gives the same string as
    // adding them afterwards.
    const std::vector<Case> cases = {
        {{"diff", "-q", dir / "a.FIL", dir / "same.toml"}, 0, "", false},
        {{"diff", "-q", dir / "a.FIL", dir / "other.toml"},
         1,
         dir / "a.FIL" + " and " + dir / "other.toml" + " differ\n",
         false},
        {{"diff", dir / "a.FIL", dir / "other.toml", "--brief"},
         1,
         dir / "a.FIL" + " and " + dir / "other.toml" + " differ\n",
         false},
        {{"diff", "-q", dir / "a.FIL", odd}, 1, dir / "a.FIL" + " and " + dir / "b\\x1B[2J.FIL differ\n", false},
        {{"diff", "-q", dir / "a.FIL", dir / "missing.toml"}, 2, "", true},
        // --quiet, and -q before the command word, still list the differences.
        {{"diff", "--quiet", dir / "a.FIL", dir / "other.toml"}, 1, "id_number: \"1234567\" -> \"7654321\"\n", false},
        {{"-q", "diff", dir / "a.FIL", dir / "other.toml"}, 1, "id_number: \"1234567\" -> \"7654321\"\n", false},
    };
    for (const Case& c : cases) {
        test::CliHarness cli;
        // The harness adds --pace fast --guard 0 after the word diff when no pace is named, even
        // for two files, so "diff -q a b" runs as "diff --pace fast --guard 0 -q a b". It skips
        // leading options to find the word, so the row starting with -q keeps its -q in front.
        const test::CliRun run = cli.run(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[1] << run.err;
        EXPECT_EQ(run.out, c.out) << c.args[1];
        // Only whether something was written to standard error is compared, not its wording.
        EXPECT_EQ(!run.err.empty(), c.errors) << c.args[1] << run.err;
    }
}

TEST(CommandLine, AWriteWithNobodyToAskNeedsYes) {
    // Neither a terminal nor --yes: the line is refused while parsing, with the message naming the
    // way out. The two lines after the message check show that either one alone is enough.
    Parsed asked = parse({"write", "a.FIL"}, false);
    EXPECT_EQ(asked.exitStatus, 2);
    EXPECT_NE(asked.err.find("--yes"), std::string::npos);
    EXPECT_TRUE(parse({"write", "a.FIL", "--yes"}, false).invocation);
    EXPECT_TRUE(parse({"write", "a.FIL"}, true).invocation);
}

TEST(CommandLine, HelpForTheProgramAndForEachCommand) {
    Parsed whole = parse({"--help"});
    EXPECT_EQ(whole.exitStatus, 0);
    // Help is no error but also nothing to run, so the caller must look at the exit status to tell
    // it from a refusal.
    EXPECT_FALSE(whole.invocation);
    EXPECT_EQ(whole.err, "");
    for (const char* text :
         {"--com1", "--drive", "--printer", "read", "write", "show", "diff", "check", "convert", "130"})
        EXPECT_NE(whole.out.find(text), std::string::npos) << text;

    struct Case {
        const char* command;
        const char* text;
    };
    for (const Case& c : {Case{"read", "--output"}, Case{"write", "--write-option-words"}, Case{"show", "--format"},
                          Case{"diff", "port:DEVICE"}, Case{"check", "FILE"}, Case{"convert", "--skip-unfit"}}) {
        // The line has no operands, and for write neither --yes nor a terminal, all of which would
        // otherwise be refused; a request for help comes before those checks.
        Parsed help = parse({c.command, "--help"});
        EXPECT_EQ(help.exitStatus, 0) << c.command;
        EXPECT_FALSE(help.invocation) << c.command;
        EXPECT_NE(help.out.find(c.text), std::string::npos) << c.command << help.out;
        // --printer belongs to the editor alone, so its absence shows that this is the command's
        // own help and not the whole program's.
        EXPECT_EQ(help.out.find("--printer"), std::string::npos) << c.command;
    }

    Parsed version = parse({"--version"});
    EXPECT_EQ(version.out, "zok-editor VER 1.2\n");
    EXPECT_EQ(version.exitStatus, 0);
}

TEST(CommandLine, PortNamesStandForTheirDevices) {
    Options options;
    options.com1 = "/dev/ttyUSB0";
    options.com2 = "/dev/ttyUSB1";
    // No name at all stands for the first port. For the port names below, capitals and the closing
    // colon do not matter, and a word that is no port name comes back unchanged.
    EXPECT_EQ(deviceOf("", options), "/dev/ttyUSB0");
    EXPECT_EQ(deviceOf("COM1:", options), "/dev/ttyUSB0");
    EXPECT_EQ(deviceOf("com2:", options), "/dev/ttyUSB1");
    EXPECT_EQ(deviceOf("COM2", options), "/dev/ttyUSB1");
    EXPECT_EQ(deviceOf("/dev/ttyACM0", options), "/dev/ttyACM0");

    // Two names of one device are one radio.
    Parsed twice = parse({"--com1", "/dev/a", "write", "a.FIL", "--port", "COM1:", "--port", "/dev/a", "--yes"});
    // COM1: is turned into /dev/a before the ports are compared, so it clashes with the second
    // --port although the typed words differ. The --yes is needed for the test to mean anything:
    // without it, and with no terminal, the line would get status 2 anyway.
    EXPECT_EQ(twice.exitStatus, 2);
}

} // namespace
} // namespace zok::cli
