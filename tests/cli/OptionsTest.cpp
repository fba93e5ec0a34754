/*
 * Checks how the editor's own command line becomes an Options value or, when it is wrong, a
 * message. The tests go through parse, which puts the program's name in front as main would
 * receive it, and then look at which alternative of the variant came back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "cli/EditorOptions.h"

namespace zok {
namespace {

// The list is taken by value because the name is inserted into it. A test that calls
// std::get<Options> on a refused line fails by the exception that std::get throws.
std::variant<Options, std::string> parse(std::vector<const char*> args) {
    args.insert(args.begin(), "zok-editor");
    return cli::parseOptions(static_cast<int>(args.size()), args.data());
}

TEST(Options, DefaultsMapThePcsDevices) {
    auto o = std::get<Options>(parse({}));
    EXPECT_EQ(o.com1, "/dev/ttyS0");
    EXPECT_EQ(o.com2, "/dev/ttyS1");
    EXPECT_EQ(o.printer, "|lp");
    EXPECT_EQ(o.drives.size(), 1u);
    EXPECT_EQ(o.drives.at('A'), std::filesystem::current_path());
}

// A drive letter may be lower case: b is stored under 'B'. In --drive=A=/srv/a the first equals
// sign ends the option's name and the second splits letter from path.
TEST(Options, EveryOptionInBothSpellings) {
    auto o = std::get<Options>(parse({"--com1", "/dev/ttyUSB0", "--com2=/dev/pts/9", "--drive", "b=/tmp/x",
                                      "--drive=A=/srv/a", "--printer", "|cat >/dev/null"}));
    EXPECT_EQ(o.com1, "/dev/ttyUSB0");
    EXPECT_EQ(o.com2, "/dev/pts/9");
    EXPECT_EQ(o.drives.at('B'), "/tmp/x");
    EXPECT_EQ(o.drives.at('A'), "/srv/a");
    EXPECT_EQ(o.printer, "|cat >/dev/null");
    EXPECT_TRUE(std::get<Options>(parse({"--help"})).help);
    EXPECT_TRUE(std::get<Options>(parse({"--version"})).version);
}

TEST(Options, TheTraceAndDsrOptionsOfTheCable) {
    auto plain = std::get<Options>(parse({}));
    EXPECT_EQ(plain.trace, "");
    EXPECT_FALSE(plain.ignoreDsr);
    for (auto args : std::vector<std::vector<const char*>>{{"--trace", "/tmp/cable.trace", "--ignore-dsr"},
                                                           {"--ignore-dsr", "--trace=/tmp/cable.trace"}}) {
        auto o = std::get<Options>(parse(args));
        EXPECT_EQ(o.trace, "/tmp/cable.trace");
        EXPECT_TRUE(o.ignoreDsr);
    }
    // Refused are a missing value, an empty value, and a value given to a switch that takes none.
    for (auto args : std::vector<std::vector<const char*>>{{"--trace"}, {"--trace="}, {"--ignore-dsr=yes"}})
        EXPECT_TRUE(std::holds_alternative<std::string>(parse(args))) << args[0];
}

TEST(Options, WrongOptionsAreRefused) {
    for (auto args : std::vector<std::vector<const char*>>{
             {"--bogus"}, {"--com1"}, {"--drive", "F=/tmp"}, {"--drive", "A"}, {"--drive", "A="}, {"x"}}) {
        EXPECT_TRUE(std::holds_alternative<std::string>(parse(args))) << args[0];
    }
}

// Linux lets a process remove its own working directory, after which asking for that directory
// fails. Drive A then falls back to ".".
TEST(Options, AWorkingDirectoryThatIsGoneIsNoCrash) {
    auto back = std::filesystem::current_path();
    auto gone = std::filesystem::temp_directory_path() / ("zok-options-" + std::to_string(::getpid()));
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    std::variant<Options, std::string> parsed;
    EXPECT_NO_THROW(parsed = parse({}));
    // The directory is restored before the ASSERT, which would leave the test at once and keep
    // later tests in a directory that no longer exists.
    std::filesystem::current_path(back);
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    EXPECT_EQ(std::get<Options>(parsed).drives.at('A'), ".");
}

} // namespace
} // namespace zok
