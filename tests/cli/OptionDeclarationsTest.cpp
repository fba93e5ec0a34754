#include <gtest/gtest.h>

#include "cli/CommandLine.h"
#include "cli/OptionDeclarations.h"

namespace zok::cli {
namespace {

Parsed parse(std::vector<const char*> args) {
    args.insert(args.begin(), "zok-editor");
    return parseCommandLine(static_cast<int>(args.size()), args.data(), true);
}

std::string shown(const std::vector<const char*>& args) {
    std::string text;
    for (const char* a : args) text += std::string(a) + " ";
    return text;
}

TEST(OptionDeclarations, AnOptionIsFoundByEachOfItsNamesAndNoPartOfOne) {
    OptionDeclarations declared;
    bool quiet = false;
    std::string output;
    declared.flag("-q,--quiet", quiet, "no progress");
    declared.option("-o,--output", output, "the file to write");
    struct Case {
        const char* name;
        const char* names; // of the option found; none: nullptr
    };
    const std::vector<Case> cases = {
        {"-q", "-q,--quiet"},    {"--quiet", "-q,--quiet"}, {"-o", "-o,--output"}, {"--output", "-o,--output"},
        {"--qui", nullptr},      {"--quieter", nullptr},    {"-", nullptr},        {"", nullptr},
        {"-q,--quiet", nullptr},
    };
    for (const Case& c : cases) {
        const OptionDeclaration* found = declared.named(c.name);
        if (c.names == nullptr) {
            EXPECT_EQ(found, nullptr) << c.name;
        } else {
            ASSERT_NE(found, nullptr) << c.name;
            EXPECT_EQ(found->names, c.names) << c.name;
        }
    }
    declared.named("--quiet")->description("quieter");
    EXPECT_EQ(declared.declared().front().help, "quieter");
}

// Each kind of check a command declares reaches the parser: the values it
// takes are taken and the others refused with their reason.
TEST(OptionDeclarations, TheChecksACommandDeclaresAreTheParsers) {
    struct Case {
        std::vector<const char*> args;
        const char* refusal; // the start of the reason; none: taken
    };
    const std::vector<Case> cases = {
        // one of some texts, ignoring case where the command says so
        {{"show", "-", "--input-format", "TOML"}, nullptr},
        {{"show", "-", "--input-format", "yaml"}, "zok-editor: --input-format: yaml not in {"},
        {{"show", "a.FIL", "--format", "JSON"}, "zok-editor: --format: JSON not in {text,json}"},
        // one of some numbers
        {{"check", "a.csv", "--band", "vhf", "--channels", "2"}, nullptr},
        {{"check", "a.csv", "--band", "vhf", "--channels", "3"}, "zok-editor: --channels: 3 not in {2,14}"},
        // a number within a range
        {{"read", "--pace", "fast", "--guard", "1000"}, nullptr},
        {{"read", "--pace", "fast", "--guard", "1001"}, "zok-editor: --guard: Value 1001 not in range 0 to 1000"},
        // a test of the command's own
        {{"set", "a.FIL", "priority_channel=3"}, nullptr},
        {{"set", "a.FIL", "priority_channel"}, "zok-editor: values: KEY=VALUE wanted, not priority_channel"},
        {{"write", "a.FIL", "--yes", "--watch", "--count", "0"}, "zok-editor: --count: a number of radios, 1 or more"},
        // a flag that takes no value, and one that must be given
        {{"check", "a.FIL", "--strict=false"}, "zok-editor: strict was given a disallowed flag override"},
        {{"completion"}, "zok-editor: shell is required"},
        // every value of an option given again
        {{"write", "a.FIL", "--yes", "--port", "/dev/a", "--port", "/dev/b"}, nullptr},
    };
    for (const Case& c : cases) {
        const Parsed parsed = parse(c.args);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(parsed.invocation) << shown(c.args) << parsed.err;
        } else {
            EXPECT_FALSE(parsed.invocation) << shown(c.args);
            EXPECT_EQ(parsed.exitStatus, 2) << shown(c.args);
            EXPECT_EQ(parsed.err.rfind(c.refusal, 0), 0u) << shown(c.args) << parsed.err;
        }
    }
    // What was taken is kept as given.
    const Parsed toml = parse({"show", "-", "--input-format", "TOML"});
    ASSERT_TRUE(toml.invocation);
    EXPECT_EQ(toml.invocation->show.inputFormat, "TOML");
    const Parsed two = parse({"write", "a.FIL", "--yes", "--port", "/dev/a", "--port", "/dev/b"});
    ASSERT_TRUE(two.invocation);
    EXPECT_EQ(two.invocation->write.ports, (std::vector<std::string>{"/dev/a", "/dev/b"}));
}

} // namespace
} // namespace zok::cli
