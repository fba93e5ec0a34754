#include <gtest/gtest.h>

#include "cli/CommandLine.h"

namespace zok::cli {
namespace {

Parsed parse(std::vector<const char*> args, bool inputIsTerminal = false) {
    args.insert(args.begin(), "zok-editor");
    return parseCommandLine(static_cast<int>(args.size()), args.data(), inputIsTerminal);
}

Invocation invocationOf(const Parsed& parsed) {
    if (!parsed.invocation) throw std::runtime_error("refused: " + parsed.err);
    return *parsed.invocation;
}

TEST(CommandLine, WithoutACommandTheEditorStartsWithEveryOptionItHas) {
    const Invocation editor = invocationOf(parse({"--com1", "/dev/ttyUSB0", "--com2=/dev/pts/9", "--drive", "b=/tmp/x",
                                                  "--printer", "|cat", "--trace", "/tmp/t", "--ignore-dsr"}));
    EXPECT_EQ(editor.command, Command::editor);
    EXPECT_EQ(editor.options.com1, "/dev/ttyUSB0");
    EXPECT_EQ(editor.options.com2, "/dev/pts/9");
    EXPECT_EQ(editor.options.drives.at('B'), "/tmp/x");
    EXPECT_EQ(editor.options.drives.count('A'), 1u);
    EXPECT_EQ(editor.options.printer, "|cat");
    EXPECT_EQ(editor.options.trace, "/tmp/t");
    EXPECT_TRUE(editor.options.ignoreDsr);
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

    const Invocation& write = invocationOf(
        parse({"write", "plan.FIL", "--port", "/dev/a", "--port", "/dev/b", "--keep-id", "--write-option-words",
               "--quietlink", "--backup", "old", "--verify", "--yes", "--trace", "t.log", "--ignore-dsr"}));
    EXPECT_EQ(write.command, Command::write);
    EXPECT_EQ(write.write.file, "plan.FIL");
    EXPECT_EQ(write.write.ports, (std::vector<std::string>{"/dev/a", "/dev/b"}));
    EXPECT_TRUE(write.write.keepId);
    EXPECT_TRUE(write.write.writeOptionWords);
    EXPECT_TRUE(write.write.quietLink);
    EXPECT_EQ(write.write.backup, "old");
    EXPECT_TRUE(write.write.verify);
    EXPECT_TRUE(write.write.yes);
    EXPECT_EQ(write.options.trace, "t.log");
    EXPECT_TRUE(write.options.ignoreDsr);

    const Invocation plainWrite = invocationOf(parse({"write", "plan.FIL", "-y"}));
    EXPECT_FALSE(plainWrite.write.keepId || plainWrite.write.writeOptionWords || plainWrite.write.quietLink ||
                 plainWrite.write.verify);
    EXPECT_TRUE(plainWrite.write.ports.empty());

    const Invocation show = invocationOf(parse({"show", "a.toml", "--format", "json"}));
    EXPECT_EQ(show.command, Command::show);
    EXPECT_EQ(show.show.file, "a.toml");
    EXPECT_EQ(show.show.format, "json");
    EXPECT_EQ(invocationOf(parse({"show", "a.toml"})).show.format, "text");

    const Invocation diff = invocationOf(parse({"diff", "port:/dev/ttyUSB0", "b.FIL"}));
    EXPECT_EQ(diff.command, Command::diff);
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

TEST(CommandLine, UsageErrorsExitTwoWithTheUsageOnStandardError) {
    struct Case {
        std::vector<const char*> args;
        const char* usageNames; // a text of the usage that must follow the message
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "read"},
        {{"x"}, "read"},
        {{"--com1"}, "read"},
        {{"--drive", "F=/tmp"}, "read"},
        {{"read", "--bogus"}, "Usage: zok-editor read"},
        {{"read", "extra"}, "--output"},
        {{"read", "-o", "radio.txt"}, "Usage: zok-editor read"},
        {{"write"}, "--keep-id"},
        {{"write", "a.FIL", "--port"}, "--keep-id"},
        {{"write", "a.FIL", "--keep-id=yes", "--yes"}, "--keep-id"},
        {{"write", "a.FIL", "--port", "/dev/a", "--port", "/dev/a", "--yes"}, "--keep-id"},
        {{"write", "a.FIL", "--port", "COM1:", "--com1", "/dev/a"}, "--keep-id"},
        {{"show"}, "--format"},
        {{"show", "a.FIL", "--format", "yaml"}, "--format"},
        {{"diff", "a.FIL"}, "port:DEVICE"},
        {{"check"}, "FILE"},
        {{"check", "a.FIL", "b.FIL"}, "FILE"},
        {{"convert", "a.FIL"}, "--skip-unfit"},
        {{"convert", "a.csv", "b.FIL"}, "give --base FILE (the radio's settings, ID and option words) or --band"},
        {{"convert", "a.csv", "b.FIL", "--band", "hf"}, "--band"},
        {{"write", "a.FIL", "--yes", "--id-from", "12345"}, "--id-from 12345: an ID of 7 digits, as 0001234"},
        {{"write", "a.FIL", "--yes", "--id-from", "0001234", "--keep-id"},
         "--id-from and --keep-id cannot go together"},
        {{"write", "a.FIL", "--yes", "--id-from", "9999999", "--port", "/dev/a", "--port", "/dev/b"},
         "2 radios would count past 9999999"},
        {{"a.FIL", "check", "b.FIL"}, "Usage: zok-editor check"},
        {{"read", "--pace", "slow"}, "--guard"},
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
        Parsed parsed = parse(c.args, true);
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        EXPECT_FALSE(parsed.invocation) << shown;
        EXPECT_EQ(parsed.exitStatus, 2) << shown;
        EXPECT_EQ(parsed.out, "") << shown;
        EXPECT_EQ(parsed.err.rfind("zok-editor: ", 0), 0u) << shown << parsed.err;
        EXPECT_NE(parsed.err.find("Usage:"), std::string::npos) << shown << parsed.err;
        EXPECT_NE(parsed.err.find(c.usageNames), std::string::npos) << shown << parsed.err;
    }
}

TEST(CommandLine, AWriteWithNobodyToAskNeedsYes) {
    Parsed asked = parse({"write", "a.FIL"}, false);
    EXPECT_EQ(asked.exitStatus, 2);
    EXPECT_NE(asked.err.find("--yes"), std::string::npos);
    EXPECT_TRUE(parse({"write", "a.FIL", "--yes"}, false).invocation);
    EXPECT_TRUE(parse({"write", "a.FIL"}, true).invocation);
}

TEST(CommandLine, HelpForTheProgramAndForEachCommand) {
    Parsed whole = parse({"--help"});
    EXPECT_EQ(whole.exitStatus, 0);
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
        Parsed help = parse({c.command, "--help"});
        EXPECT_EQ(help.exitStatus, 0) << c.command;
        EXPECT_FALSE(help.invocation) << c.command;
        EXPECT_NE(help.out.find(c.text), std::string::npos) << c.command << help.out;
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
    EXPECT_EQ(deviceOf("", options), "/dev/ttyUSB0");
    EXPECT_EQ(deviceOf("COM1:", options), "/dev/ttyUSB0");
    EXPECT_EQ(deviceOf("com2:", options), "/dev/ttyUSB1");
    EXPECT_EQ(deviceOf("COM2", options), "/dev/ttyUSB1");
    EXPECT_EQ(deviceOf("/dev/ttyACM0", options), "/dev/ttyACM0");

    // Two names of one device are one radio.
    Parsed twice = parse({"--com1", "/dev/a", "write", "a.FIL", "--port", "COM1:", "--port", "/dev/a", "--yes"});
    EXPECT_EQ(twice.exitStatus, 2);
}

} // namespace
} // namespace zok::cli
