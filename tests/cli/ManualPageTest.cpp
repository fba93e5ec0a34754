// The manual page against the command line's own definition: every command
// has its section, every option of a command is named there, and the page
// renders without a warning.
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

TEST(ManualPage, RendersWithoutAWarning) {
    std::unique_ptr<FILE, int (*)(FILE*)> lint(
        popen(("mandoc -T lint -W warning '" + manualPage + "' 2>&1; echo status=$?").c_str(), "r"), pclose);
    ASSERT_TRUE(lint);
    std::string output;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), lint.get())) output += buffer.data();
    EXPECT_EQ(output, "status=0\n") << "mandoc (make deps installs it) says:\n" << output;
}

} // namespace
} // namespace zok::test
