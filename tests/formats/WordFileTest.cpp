// The word file: a radio's words exactly, whatever texts they decode to.
#include <gtest/gtest.h>

#include "FormatsFixture.h"
#include "formats/RadioFile.h"
#include "formats/WordFile.h"
#include "image/Codec.h"

namespace zok::test {
namespace {

// A two-channel radio filled with 0xFFFF goes from WordFile to text, to disk and back through the
// general radio file loader, and faulty contents go to parseWordFile. The helper gives that radio
// a fixed source and read time, so the header can be compared literally. 0xFFFF is chosen well for
// this: it decodes to texts that are no real frequency, so the trip has to carry the words
// themselves rather than rely on their texts.
WordFile erasedTwoChannelRadio() {
    WordFile file;
    file.channels = ChannelCount::two;
    file.words.fill(0xFFFF);
    file.from = "/dev/ttyUSB3";
    file.read = "20261222-142634";
    return file;
}

TEST(WordFile, HoldsEveryWordWithItsAddressAndWhereItCameFrom) {
    const std::string text = wordFileText(erasedTwoChannelRadio());
    // Cutting at the first "00: " leaves just the header, so its wording and line order are held
    // exactly while the words are checked separately.
    EXPECT_EQ(text.substr(0, text.find("00: ")), "# zok-editor word file: a radio's EEPROM words, exactly as they are\n"
                                                 "# band: VHF\n"
                                                 "# channels: 2\n"
                                                 "# from: /dev/ttyUSB3\n"
                                                 "# read: 20261222-142634\n"
                                                 "# address: word (hexadecimal)\n");
    EXPECT_NE(text.find("\n00: FFFF\n"), std::string::npos);
    EXPECT_NE(text.find("\n0F: FFFF\n"), std::string::npos);
    // The leading newline ties the address to the start of a line; two channels take 16 words, so
    // the list must end at 0F.
    EXPECT_EQ(text.find("\n10: "), std::string::npos);
}

// Words no text keeps come back exactly, through the file and through any
// radio file loader; the page shows what they decode to.
TEST(WordFile, AnErasedRadioComesBackWordForWord) {
    TempDirectory dir;
    const WordFile erased = erasedTwoChannelRadio();
    saveWordFile(erased, dir / "R.hex");
    LoadOptions options;
    LoadResult loaded = loadRadioFile(dir / "R.hex", defaultPage(), options);
    ASSERT_TRUE(loaded.ok());
    for (int a = 0; a < 16; ++a) EXPECT_EQ(loaded.page.imageMemory[static_cast<std::size_t>(a)], 0xFFFF) << a;
    EXPECT_EQ(loaded.page.freqText[1][receiveSide], "17F.F375");
    EXPECT_EQ(loaded.page.channelCountFlag, ChannelCount::two);
    // Saved again, it is the same words; a page made from texts gives the words of its texts.
    ASSERT_TRUE(saveRadioFile(loaded.page, dir / "again.hex").empty());
    const Expected<WordFile, std::vector<Problem>> again = parseWordFile(readFile(dir / "again.hex"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->words, loaded.page.imageMemory);
    Page page = defaultPage();
    page.freqText[1][receiveSide] = "146.52  ";
    EXPECT_EQ(wordsOfPage(page).words, encodedImage(page, false));
}

TEST(WordFile, WhatIsNotAWordFile) {
    struct Case {
        std::string contents;
        std::vector<std::string> problems;
    };
    std::string sixteen;
    for (int a = 0; a < 16; ++a) sixteen += "0" + std::string(1, "0123456789ABCDEF"[a]) + ": 0000\n";
    const Case cases[] = {
        {"# channels: 2\n" + sixteen, {"the header names no band: a line \"# band: VHF\" or \"# band: UHF\""}},
        {"# band: VHF\n" + sixteen,
         {"the header names no channel count: a line \"# channels: 2\" or \"# channels: 14\""}},
        {"# band: AM\n# channels: 2\n" + sixteen, {":1: band: \"AM\": VHF or UHF"}},
        {"# band: VHF\n# channels: 2\n00: 0000\n",
         {"words missing: 01, 02, 03, 04, 05, 06, 07, 08, 09, 0A, 0B, 0C, 0D, "
          "0E, 0F; a radio of 2 channels has 16"}},
        {"# band: VHF\n# channels: 2\n" + sixteen + "00: 1234\n", {":19: word 00 is given twice (line 3 and here)"}},
        {"# band: VHF\n# channels: 2\n" + sixteen + "10: 1234\n",
         {":19: word 10: a radio of 2 channels has the words 00 to 0F alone"}},
        {"# band: VHF\n# channels: 2\n" + sixteen + "0G: 12345\n",
         {":19: \"0G: 12345\": a word is its address and its value in hexadecimal, as 0A: 4652"}},
        // One radio, one band and one channel count: the last line does not win.
        {"# band: VHF\n# channels: 2\n# band: UHF\n" + sixteen, {":3: band is named twice (line 1 and here)"}},
        {"# band: VHF\n# channels: 14\n# channels: 2\n" + sixteen, {":3: channels is named twice (line 2 and here)"}},
        // A byte-order mark before the first line is taken; an invisible
        // character elsewhere is shown, never echoed.
        {"\xEF\xBB\xBF# band: VHF\n# channels: 2\n" + sixteen, {}},
        {"# band: VHF\xE2\x80\x8B\n# channels: 2\n" + sixteen, {":1: band: \"VHF\\xE2\\x80\\x8B\": VHF or UHF"}},
        {"# band: VHF\n# channels: 2\n" + sixteen +
             "\xEF\xBB\xBF"
             "0F: 0000\n",
         {":19: \"\\xEF\\xBB\\xBF0F: 0000\": a word is its address and its value in hexadecimal, as 0A: 4652"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        const Expected<WordFile, std::vector<Problem>> file = parseWordFile(c.contents);
        std::vector<std::string> texts;
        if (!file)
            for (const Problem& p : file.error()) texts.push_back(problemText(p));
        EXPECT_EQ(texts, c.problems);
    }
}

} // namespace
} // namespace zok::test
