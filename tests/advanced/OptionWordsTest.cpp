// The option words editor: image words 4 to 7 in hexadecimal, typed over
// digit by digit and read back from the screen.
#include <gtest/gtest.h>

#include <cctype>

#include "AdvancedSupport.h"

namespace zok::test {
namespace {

// Start-up with the four option words set, then F4 F2 into the editor.
void openEditor(TestRig& rig, std::array<std::uint16_t, 4> words) {
    rig.console.then([&rig, words] {
        for (int n = 0; n < 4; ++n) rig.state.page.imageMemory[4 + n] = words[n];
    });
    rig.console.pressF(4).pressF(2);
}

std::array<std::uint16_t, 4> optionWords(const Session& s) {
    return {s.page.imageMemory[4], s.page.imageMemory[5], s.page.imageMemory[6], s.page.imageMemory[7]};
}

// The highlighted cell: the cursor is put back on it, and it shows reverse.
std::pair<int, int> highlighted(const TestRig& rig) {
    int row = rig.console.currentRow();
    int column = rig.console.currentColumn();
    EXPECT_TRUE(rig.reverseAt(row, column)) << row << "," << column;
    return {row, column};
}

TEST(OptionWords, ShowsTheFourWordsInHexadecimal) {
    TestRig rig;
    openEditor(rig, {0x8001, 0x00AB, 0xFFFF, 0x0000});
    rig.console.then([&] {
        EXPECT_EQ(rig.console.rowText(1).substr(0, 34), "OPTION WORD #    WORD VALUE (HEX) ");
        EXPECT_EQ(rig.text(2, 1, 25), "       1           $8001 ");
        EXPECT_EQ(rig.text(3, 1, 25), "       2           $00AB ");
        EXPECT_EQ(rig.text(4, 1, 25), "       3           $FFFF ");
        EXPECT_EQ(rig.text(5, 1, 25), "       4           $0000 ");
        for (int r = 6; r <= 25; ++r) EXPECT_EQ(rig.console.rowText(r), std::string(80, ' ')) << r;
        EXPECT_EQ(highlighted(rig), std::make_pair(2, 21));
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) EXPECT_EQ(rig.reverseAt(r, c), r == 2 && c == 21) << r << "," << c;
    });
    rig.run();
}

struct Typing {
    const char* name;
    std::array<std::uint16_t, 4> before;
    std::vector<Key> keys;              // typed in the editor
    std::pair<int, int> highlightAfter; // {0, 0}: the editor has ended
    std::array<std::uint16_t, 4> after;
};

std::vector<Key> keysOf(const std::string& text) {
    std::vector<Key> keys;
    for (char c : text) keys.push_back(charKey(c == '\n' ? 13 : static_cast<unsigned char>(c)));
    return keys;
}

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Key enterKey = charKey(13);

TEST(OptionWords, TypingAndEnter) {
    const std::vector<Key> refused = {charKey('G'), charKey('g'), charKey(8), charKey(' '), charKey('-'),
                                      Key{true, scan::left}, Key{true, scan::right}, Key{true, scan::up},
                                      Key{true, scan::down}, functionKey(1), functionKey(4), functionKey(10),
                                      Key{true, scan::del}};
    const std::vector<Typing> cases = {
        {"ffff on row 2 sets word 4 and goes on to row 3", {0x1234, 0x5678, 0, 0}, keysOf("ffff"), {3, 21},
         {0xFFFF, 0x5678, 0, 0}},
        {"1 2 ENTER over ABCD keeps the untyped digits", {0xABCD, 0, 0, 0}, keysOf("12\n"), {3, 21},
         {0x12CD, 0, 0, 0}},
        {"a typed digit moves the highlight one cell right", {0xABCD, 0, 0, 0}, keysOf("7"), {2, 22},
         {0xABCD, 0, 0, 0}},
        {"four ENTERs leave the words and end", {0x8001, 0x1, 0xFFFF, 0xC0DE}, keysOf("\n\n\n\n"), {0, 0},
         {0x8001, 0x1, 0xFFFF, 0xC0DE}},
        {"every row by its fourth digit, either case", {0, 0, 0, 0}, keysOf("8001abcDEF90ffff"), {0, 0},
         {0x8001, 0xABCD, 0xEF90, 0xFFFF}},
        {"rows mixed: ENTER, digits, ENTER after one digit", {0x1111, 0x2222, 0x3333, 0x4444},
         keysOf("\n9999a\n"), {5, 21}, {0x1111, 0x9999, 0xA333, 0x4444}},
        {"refused keys change nothing at the first cell", {0xABCD, 0, 0, 0}, refused, {2, 21},
         {0xABCD, 0, 0, 0}},
        {"refused keys after a digit leave the highlight on the second cell", {0xABCD, 0, 0, 0},
         keysOf("5") + refused, {2, 22}, {0xABCD, 0, 0, 0}},
        {"a refused key between digits is skipped", {0, 0, 0, 0}, keysOf("12") + refused + keysOf("34"),
         {3, 21},
         {0x1234, 0, 0, 0}},
    };
    for (const Typing& t : cases) {
        SCOPED_TRACE(t.name);
        TestRig rig;
        openEditor(rig, t.before);
        int refusedCount = 0;
        for (const Key& key : t.keys) {
            rig.console.press(key);
            bool hex = !key.extended && std::isxdigit(key.code);
            if (!hex && !(key == enterKey)) ++refusedCount;
        }
        bool ended = false;
        rig.console.then([&] {
            ended = rig.text(1, 1, 23) == "ZOK RADIO EEPROM EDITOR";
            if (!ended) {
                EXPECT_EQ(highlighted(rig), t.highlightAfter);
            }
        });
        rig.run();
        EXPECT_EQ(ended, t.highlightAfter.first == 0);
        EXPECT_EQ(optionWords(rig.state), t.after);
        EXPECT_EQ(rig.console.beeps(), refusedCount);
    }
}

TEST(OptionWords, TypedDigitsShowInNormalColoursAndEnterLeavesTheHighlight) {
    TestRig rig;
    openEditor(rig, {0xABCD, 0x0F0F, 0, 0});
    rig.console.type("e1\r").then([&] {
        EXPECT_EQ(rig.text(2, 20, 5), "$E1CD");
        EXPECT_FALSE(rig.reverseAt(2, 21));
        EXPECT_FALSE(rig.reverseAt(2, 22));
        // The cell under the highlight when ENTER came stays reverse.
        EXPECT_TRUE(rig.reverseAt(2, 23));
        EXPECT_EQ(rig.text(3, 20, 5), "$0F0F");
        EXPECT_TRUE(rig.reverseAt(3, 21));
    });
    rig.run();
}

// The commit reads the digits back from the screen, not from a copy.
// The row's word is its four digits as they show, the typed ones over the
// old: what the screen shows is what is kept, though the editor no longer
// reads it back from the screen.
TEST(OptionWords, TheRowIsItsDigitsAsShown) {
    TestRig rig;
    openEditor(rig, {0x00B7, 0, 0, 0});
    rig.console.type("1").then([&] { EXPECT_EQ(rig.text(2, 21, 4), "10B7"); });
    rig.console.enter();
    rig.run();
    EXPECT_EQ(rig.state.page.imageMemory[4], 0x10B7);
}

TEST(OptionWords, TheLastRowEndsOnTheMainPageAtHome) {
    TestRig rig;
    openEditor(rig, {0, 0, 0, 0});
    rig.console.type("\r\r\r").type("0042").then([&] {
        EXPECT_EQ(rig.text(2, 1, 18), "ZOK EDITOR VER 1.2");
        EXPECT_TRUE(rig.reverseAt(2, 40));
        EXPECT_EQ(rig.state.cursorRow, 2);
    });
    rig.run();
    EXPECT_EQ(optionWords(rig.state), (std::array<std::uint16_t, 4>{0, 0, 0, 0x42}));
    // Nothing but words 4 to 7 is changed.
    for (int w = 0; w < imageWords; ++w)
        if (w != 7) {
            EXPECT_EQ(rig.state.page.imageMemory[w], 0) << w;
        }
}

TEST(OptionWords, SaveAfterwardsWritesThemIntoBytes446To453LowByteFirst) {
    ScratchDirectory dir;
    TestRig rig;
    rig.drives.directories['A'] = dir.path();
    openEditor(rig, {0x0000, 0x0000, 0x5A5A, 0x0000});
    // 8001, ffff, ENTER over 5A5A, then 1 A and ENTER over 0000.
    rig.console.type("8001ffff\r1a\r");
    rig.console.pressF(3).pressF(3).type("OPTS").enter().then([&] {
        EXPECT_EQ(rig.text(1, 1, 23), "ZOK RADIO EEPROM EDITOR") << "SAVE did not end on the main page";
    });
    rig.run();
    std::string file = readBytes(dir.path() / "OPTS.FIL");
    ASSERT_EQ(file.size(), 454u);
    EXPECT_EQ(file.substr(446), std::string("\x01\x80\xFF\xFF\x5A\x5A\x00\x1A", 8));
    // The rest of the file is the page as it was.
    EXPECT_EQ(file.substr(0, 8), "    VHF ");
    EXPECT_EQ(file.substr(444, 2), std::string("\0\0", 2));
}

} // namespace
} // namespace zok::test
