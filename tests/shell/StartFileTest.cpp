// A radio file the editor starts with: its page, or its problems told in the
// command line's lines before the terminal is taken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/RadioFile.h"
#include "programming/LoadRadioFile.h"
#include "shell/StartFile.h"

namespace zok::test {
namespace {

namespace fs = std::filesystem;

TEST(StartFile, AFileWithWarningsAloneGivesItsPageAndTellsThem) {
    std::ostringstream err;
    const std::string path = std::string(ZOK_FIXTURES) + "/MOUNTAINREPEATER.FIL";
    const auto page = loadStartFile(path, err);
    // Fatal on purpose: page is dereferenced below, so the test must stop here when there is none.
    ASSERT_TRUE(page);
    // The whole text is compared, so a second warning or a missing final newline would fail too.
    EXPECT_EQ(err.str(), path + ": tx_time_out_timer: \"60\": OFF or 15 SEC to 225 SEC in steps of 15 SEC; kept as "
                                "written, the radio holds it as 60 SEC\n");
    LoadOptions options;
    // A direct load over the same default page gives the expected frequencies, so the warning must
    // not change what is loaded.
    EXPECT_EQ(page->freqText, loadRadioFile(path, defaultPage(), options).page.freqText);
    EXPECT_EQ(nameOfRadioFile(path), "MOUNTAINREPEATER");
}

TEST(StartFile, AFileWithAProblemGivesNoPageAndTellsEachLine) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("zok-start-file-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        std::string name;
        std::string bytes; // none: the file is missing
        std::string told;  // a part of what is told
    };
    const Case cases[] = {
        {"missing.toml", "", "missing.toml"},
        {"bad.csv", "Location,Name,Frequency\n1,A,13A.5B\n", "Frequency"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.name;
        // With empty bytes nothing is written, so the path stays absent and the load meets a
        // missing file.
        if (!c.bytes.empty()) std::ofstream(path) << c.bytes;
        std::ostringstream err;
        EXPECT_FALSE(loadStartFile(path.string(), err));
        EXPECT_NE(err.str().find(c.told), std::string::npos) << err.str();
        EXPECT_EQ(err.str().back(), '\n');
        // Loads the same path again to get the problems as a list; each one's text must appear in
        // what was told, in whatever order.
        const RadioFileLoad loaded = loadAnyRadioFile(path, defaultPage());
        EXPECT_FALSE(loaded.ok());
        for (const Problem& problem : loaded.problems)
            EXPECT_NE(err.str().find(problemText(problem)), std::string::npos);
    }
    fs::remove_all(dir);
}

TEST(StartFile, TheStartUpMessageEscapesWhatComesFromOutside) {
    // The control bytes 0x1B and 0x07 come out as the visible characters \x1B and \x07, while the
    // printable ]0;x between them is unchanged, so a terminal shows the sequence instead of
    // obeying it.
    EXPECT_EQ(startUpMessage("a\x1b]0;x\x07"), "zok-editor: a\\x1B]0;x\\x07\n");
}

} // namespace
} // namespace zok::test
