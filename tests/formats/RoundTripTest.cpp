// Round trips between the image file and the text formats. The stored image
// files in fixtures/formats were written by the editor: VHF2, UHF14,
// IDLETTERS and INVERTED after reading radios with those words, BLANKS after
// typing and stepping (a priority channel typed with digits, stepped values
// without their trailing blank, blank ID places, a tone typed over its
// leading blank, frequencies left short).
#include <gtest/gtest.h>

#include "FormatsFixture.h"
#include "core/Format.h"
#include "formats/RadioFile.h"

namespace zok::test {
namespace {

namespace fs = std::filesystem;

const char* const storedImages[] = {"VHF2.FIL", "UHF14.FIL", "IDLETTERS.FIL", "INVERTED.FIL", "BLANKS.FIL"};
const char* const textFormats[] = {".toml", ".json", ".TOML", ".JSON"};

struct RoundTrip : ::testing::Test {
    TempDirectory dir;
    Page base = defaultPage();
    LoadOptions options;

    void convert(const fs::path& in, const fs::path& out) {
        auto problems = convertFile(in, out, base, options).problems;
        for (const Problem& p : problems) ADD_FAILURE() << problemText(p);
    }
};

TEST_F(RoundTrip, AnImageFileThroughEachTextFormatAndBackIsTheSame454Bytes) {
    for (const char* image : storedImages) {
        const fs::path stored = fs::path(ZOK_FIXTURES) / "formats" / image;
        for (const char* extension : textFormats) {
            SCOPED_TRACE(std::string(image) + " via " + extension);
            const fs::path text = dir / (std::string("radio") + extension);
            const fs::path again = dir / "AGAIN.FIL";
            fs::remove(text);
            convert(stored, text);
            convert(text, again);
            EXPECT_EQ(readFile(again), readFile(stored));
        }
    }
}

TEST_F(RoundTrip, ATextFileThroughTheImageFileAndBackIsTheSameText) {
    for (const char* image : storedImages) {
        for (const char* extension : textFormats) {
            SCOPED_TRACE(std::string(image) + " via " + extension);
            const fs::path text = dir / (std::string("first") + extension);
            const fs::path again = dir / (std::string("again") + extension);
            fs::remove(text);
            convert(fs::path(ZOK_FIXTURES) / "formats" / image, text);
            convert(text, dir / "MIDDLE.FIL");
            convert(dir / "MIDDLE.FIL", again);
            EXPECT_EQ(readFile(again), readFile(text));
        }
    }
}

// The layouts themselves: a change to either shows here as a diff.
TEST_F(RoundTrip, TheTextAndJsonLayoutsOfAStoredRadio) {
    for (const char* name : {"VHF2.toml", "VHF2.json"}) {
        SCOPED_TRACE(name);
        convert(fs::path(ZOK_FIXTURES) / "formats" / "VHF2.FIL", dir / name);
        EXPECT_EQ(readFile(dir / name), fixture(std::string("formats/") + name));
    }
}

// Loading gives the page exactly as LOAD of the image file gives it: texts,
// setting flags and option words.
TEST_F(RoundTrip, EveryFormatLoadsTheSamePage) {
    for (const char* image : storedImages) {
        SCOPED_TRACE(image);
        const fs::path stored = fs::path(ZOK_FIXTURES) / "formats" / image;
        LoadResult fromImage = loadRadioFile(stored, base, options);
        ASSERT_TRUE(fromImage.ok());
        for (const char* extension : {".toml", ".json"}) {
            const fs::path text = dir / (std::string(image) + extension);
            convert(stored, text);
            LoadResult fromText = loadRadioFile(text, base, options);
            ASSERT_TRUE(fromText.ok());
            const Page& a = fromImage.page;
            const Page& b = fromText.page;
            for (int i = 5; i <= 14; ++i) EXPECT_EQ(fitText(a.settingText[i], 8), fitText(b.settingText[i], 8)) << i;
            EXPECT_EQ(a.freqText, b.freqText);
            EXPECT_EQ(a.codeText, b.codeText);
            EXPECT_EQ(a.scanFlag, b.scanFlag);
            EXPECT_EQ(a.imageMemory, b.imageMemory);
            EXPECT_EQ(std::tie(a.bandFlag, a.channelCountFlag, a.batterySaverFlag, a.priKeyLockoutFlag,
                               a.entClrKeyLockoutFlag),
                      std::tie(b.bandFlag, b.channelCountFlag, b.batterySaverFlag, b.priKeyLockoutFlag,
                               b.entClrKeyLockoutFlag));
        }
    }
}

} // namespace
} // namespace zok::test
