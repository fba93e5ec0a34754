// The manual pages against the programs: every command of the command line
// has its section, every option of a command is named there, every option
// of the simulator is in its page, and both pages render without a warning.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "cli/CommandLine.h"

namespace zok::test {
namespace {

const std::string manualPage = std::string(ZOK_FIXTURES) + "/../../doc/zok-editor.1";
const std::string simulatorPage = std::string(ZOK_FIXTURES) + "/../../doc/zok-radio-sim.1";

std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The options a part of the page names with Fl ("Fl -port", "Fl o"), as
// they are typed: "--port", "-o".
struct Section {
    bool found = false;
    std::set<std::string> options;
};

// The section of a command: from its ".Ss zok-editor NAME" to the next
// heading; the editor's options are those of ".Sh OPTIONS".
Section sectionOf(const std::vector<std::string>& lines, const std::string& command) {
    Section section;
    bool inside = false;
    for (const std::string& line : lines) {
        std::vector<std::string> words = wordsOf(line);
        if (words.empty()) continue;
        if (words[0] == ".Sh" || words[0] == ".Ss") {
            inside = command.empty()
                         ? words[0] == ".Sh" && words.size() == 2 && words[1] == "OPTIONS"
                         : words[0] == ".Ss" && words.size() == 3 && words[1] == "zok-editor" && words[2] == command;
            section.found = section.found || inside;
            continue;
        }
        if (!inside) continue;
        for (std::size_t i = 0; i + 1 < words.size(); ++i) {
            if (words[i] != "Fl" && words[i] != ".Fl") continue;
            std::string name;
            for (char c : words[i + 1])
                if (c != '\\') name += c;
            section.options.insert("-" + name);
        }
    }
    return section;
}

std::vector<std::string> pageLines() {
    std::ifstream in(manualPage);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ManualPage, NamesEveryCommandAndEveryOptionOfIt) {
    const std::vector<std::string> lines = pageLines();
    ASSERT_FALSE(lines.empty()) << manualPage << " cannot be read";
    const std::vector<cli::CommandDefinition> commands = cli::commandLineDefinition();
    ASSERT_GT(commands.size(), 1u);
    for (const cli::CommandDefinition& command : commands) {
        const std::string what = command.name.empty() ? "the editor" : command.name;
        const std::string where = command.name.empty() ? "under .Sh OPTIONS" : "under .Ss zok-editor " + command.name;
        Section section = sectionOf(lines, command.name);
        if (!section.found) {
            ADD_FAILURE() << "command " << what << " is not in the manual page: give it a section (" << where
                          << ") in doc/zok-editor.1";
            continue;
        }
        for (const cli::OptionDefinition& option : command.options)
            for (const std::string& name : option.names)
                EXPECT_TRUE(section.options.count(name))
                    << "option " << name << " of " << what << " is not in the manual page: add \".It Fl "
                    << name.substr(1) << "\" " << where << " in doc/zok-editor.1";
    }
}

// The simulator reads its options by hand: its --help lists them, and its
// manual page must name each.
TEST(ManualPage, OfTheSimulatorNamesEveryOptionItsHelpLists) {
    std::ifstream in(simulatorPage);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    std::set<std::string> named;
    for (const std::string& line : lines) {
        std::vector<std::string> words = wordsOf(line);
        for (std::size_t i = 0; i + 1 < words.size(); ++i)
            if (words[i] == "Fl" || words[i] == ".Fl") named.insert("-" + words[i + 1]);
    }
    std::unique_ptr<FILE, int (*)(FILE*)> help(
        popen(("'" + std::string(ZOK_BUILD_DIR) + "/zok-radio-sim' --help 2>&1").c_str(), "r"), pclose);
    ASSERT_TRUE(help);
    std::string text;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), help.get())) text += buffer.data();
    std::set<std::string> listed;
    for (const std::string& word : wordsOf(text))
        if (word.size() > 2 && word.rfind("--", 0) == 0) listed.insert(word);
    EXPECT_GT(listed.size(), 5u) << text;
    for (const std::string& option : listed)
        EXPECT_TRUE(named.count(option)) << "option " << option
                                         << " of zok-radio-sim is not in its manual page: add \".It Fl "
                                         << option.substr(1) << "\" in doc/zok-radio-sim.1";
}

TEST(ManualPage, BothRenderWithoutAWarning) {
    for (const std::string& page : {manualPage, simulatorPage}) {
        std::unique_ptr<FILE, int (*)(FILE*)> lint(
            popen(("mandoc -T lint -W warning '" + page + "' 2>&1; echo status=$?").c_str(), "r"), pclose);
        ASSERT_TRUE(lint);
        std::string output;
        std::array<char, 512> buffer{};
        while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), lint.get())) output += buffer.data();
        EXPECT_EQ(output, "status=0\n") << "mandoc (make deps installs it) says of " << page << ":\n" << output;
    }
}

} // namespace
} // namespace zok::test
