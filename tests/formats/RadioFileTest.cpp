// Loading, saving, checking and converting radio files, whatever their format.
#include <gtest/gtest.h>

#include "FormatsFixture.h"
#include "formats/ImageFile.h"
#include "formats/RadioFile.h"

namespace zok::test {
namespace {

namespace fs = std::filesystem;

// The text after the last point decides, so a/b.Fil is an image file while .csv.bak and RADIO.FIL.
// have no format. A bare fil is a name without an extension and gives nothing either.
TEST(FormatOf, TakesTheExtensionInAnyLetterCase) {
    struct Case {
        const char* name;
        std::optional<FileFormat> format;
    };
    const Case cases[] = {
        {"RADIO.FIL", FileFormat::image}, {"radio.fil", FileFormat::image}, {"a/b.Fil", FileFormat::image},
        {"plan.toml", FileFormat::text},  {"PLAN.TOML", FileFormat::text},  {"list.csv", FileFormat::csv},
        {"LIST.CSV", FileFormat::csv},    {"page.json", FileFormat::json},  {"Page.JSON", FileFormat::json},
        {"RADIO", std::nullopt},          {"radio.txt", std::nullopt},      {"fil", std::nullopt},
        {".csv.bak", std::nullopt},       {"RADIO.FIL.", std::nullopt},     {"radio.hex", FileFormat::words},
        {"RADIO.HEX", FileFormat::words},
    };
    for (const Case& c : cases) EXPECT_EQ(formatOf(c.name), c.format) << c.name;
}

TEST(ProblemText, NamesFileLineFieldValueAndWhatIsAllowed) {
    struct Case {
        Problem problem;
        const char* text;
    };
    const Case cases[] = {
        {{"plan.toml", 12, "priority_channel", "16", "a channel from 1 to 14"},
         "plan.toml:12: priority_channel: \"16\": a channel from 1 to 14"},
        {{"RADIO.FIL", 0, "radio_type", "    XHF ", "VHF or UHF"}, "RADIO.FIL: radio_type: \"    XHF \": VHF or UHF"},
        {{"", 0, "id_number", "", "7 places"}, "id_number: \"\": 7 places"},
        {{"x.csv", 0, "", "", "cannot be read: no such file or directory"},
         "x.csv: cannot be read: no such file or directory"},
        {{"x.toml", 3, "", "", "not a radio text file: bad"}, "x.toml:3: not a radio text file: bad"},
        // Nothing from a file reaches a terminal as a control sequence.
        {{"a.FIL", 0, "scan_hold_time", "\x1b[2J\"\\\x7f", "0.0 SEC"},
         "a.FIL: scan_hold_time: \"\\x1B[2J\\\"\\\\\\x7F\": 0.0 SEC"},
        // Bytes that are not UTF-8 and C1 controls likewise; UTF-8 text as it is.
        {{"b\x9b.FIL", 0, "id_number", "\xC2\x9B\xFF\x80\x80\xE9x\xC3\xA9\xCE\xA9", "digits"},
         "b\\x9B.FIL: id_number: \"\\xC2\\x9B\\xFF\\x80\\x80\\xE9x\xC3\xA9\xCE\xA9\": digits"},
    };
    for (const Case& c : cases) EXPECT_EQ(problemText(c.problem), c.text);
}

struct RadioFiles : ::testing::Test {
    TempDirectory dir;
    Page base = defaultPage();
    LoadOptions options;
};

TEST_F(RadioFiles, AFileThatCannotBeReadIsOneProblemAndChangesNothing) {
    fs::create_directory(dir / "DIR.FIL");
    // One blank short of the 454 bytes of an image file, so the length alone is what refuses it.
    writeFile(dir / "SHORT.FIL", std::string(453, ' '));
    writeFile(dir / "notes.txt", "");
    struct Case {
        fs::path path;
        std::string text;
    };
    const Case cases[] = {
        {dir / "MISSING.FIL", (dir / "MISSING.FIL").string() + ": cannot be read: no such file or directory"},
        {dir / "DIR.FIL", (dir / "DIR.FIL").string() + ": cannot be read: not a regular file"},
        {dir / "SHORT.FIL", (dir / "SHORT.FIL").string() + ": holds 453 bytes; an image file holds 454"},
        {dir / "notes.txt",
         (dir / "notes.txt").string() + ": is not a radio file: the name must end in .FIL, .toml, .csv, .json or .hex"},
    };
    for (const Case& c : cases) {
        Page page = base;
        // The mark is no text a radio type has, so the check at the end tells the page handed in
        // from a default page or a partly loaded one.
        page.settingText[5] = "changed";
        LoadResult result = loadRadioFile(c.path, page, options);
        // ASSERT ends the test here when the count is wrong, since problems[0] is read next.
        ASSERT_EQ(result.problems.size(), 1u) << c.path;
        EXPECT_EQ(problemText(result.problems[0]), c.text);
        EXPECT_EQ(result.page.settingText[5], "changed");
    }
}

TEST_F(RadioFiles, ConvertNeverOverwritesItsInput) {
    writeImageFile(base, dir / "RADIO.FIL");
    // Two more names of the one file: the symbolic link leads to its path, the hard link shares
    // the file without mentioning it. Comparing path texts would miss both, and ./RADIO.FIL as
    // well.
    fs::create_symlink(dir / "RADIO.FIL", dir / "LINK.FIL");
    fs::create_hard_link(dir / "RADIO.FIL", dir / "HARD.fil");
    const std::string before = readFile(dir / "RADIO.FIL");
    for (const char* out : {"RADIO.FIL", "LINK.FIL", "HARD.fil", "./RADIO.FIL"}) {
        auto problems = convertFile(dir / "RADIO.FIL", dir / out, base, options).problems;
        ASSERT_EQ(problems.size(), 1u) << out;
        EXPECT_EQ(problems[0].allowed, "is the file being converted; it is not overwritten");
    }
    EXPECT_EQ(readFile(dir / "RADIO.FIL"), before);
}

TEST_F(RadioFiles, ConvertWritesNothingWhenTheInputHasProblems) {
    Page bad = base;
    // 146.5030 MHz is 146503 kHz, a multiple of neither 5 nor 12.5, though it fills the eight
    // places of its field. The image file takes it as it stands, so the problem comes up when
    // convertFile loads the file.
    bad.freqText[3][receiveSide] = "146.5030";
    writeImageFile(bad, dir / "BAD.FIL");
    auto problems = convertFile(dir / "BAD.FIL", dir / "bad.toml", base, options).problems;
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problemText(problems[0]),
              (dir / "BAD.FIL").string() +
                  ": channel 3 rx_freq: \"146.5030\": 0 (none) or 136 to 174 MHz in steps of 5 or 12.5 kHz, as "
                  "146.52 (the radio is VHF)");
    // No empty or half-written bad.toml may be left behind either.
    EXPECT_FALSE(fs::exists(dir / "bad.toml"));
}

} // namespace
} // namespace zok::test
