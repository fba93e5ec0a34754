// The terminal's keys become the program's key codes, whatever the terminal.
#include <gtest/gtest.h>

#include <curses.h>

#include <deque>

#include "platform/posix/KeyDecoder.h"

namespace zok {
namespace {

// Decodes the first code with the rest waiting behind it; reports what is left.
Key decode(std::deque<int> input, std::size_t* left = nullptr) {
    // The input is a copy and must hold at least one code, as front is called without a check.
    int first = input.front();
    input.pop_front();
    // The timeout is ignored: a code that is queued counts as having come in time, and -1 says
    // that nothing more comes. The queue is shared by reference, so its size afterwards is what
    // the decoder did not take.
    InputSource next = [&](int) {
        if (input.empty()) return -1;
        int c = input.front();
        input.pop_front();
        return c;
    };
    Key key = decodeKey(first, next);
    if (left) *left = input.size();
    return key;
}

// A name for the failure message, the codes as the terminal sends them, and the one key they must
// give.
struct Case {
    const char* name;
    std::deque<int> input;
    Key expected;
};

class Decoding : public ::testing::TestWithParam<Case> {};

TEST_P(Decoding, GivesTheProgramsCode) {
    std::size_t left = 99;
    EXPECT_EQ(decode(GetParam().input, &left), GetParam().expected) << GetParam().name;
    EXPECT_EQ(left, 0u) << "the whole sequence is taken: " << GetParam().name;
}

std::vector<Case> cases() {
    std::vector<Case> all;
    // F1 to F10 have the extended codes 59 to 68.
    for (int n = 1; n <= 10; ++n) all.push_back({"function key", {KEY_F(n)}, Key{true, 58 + n}});
    // Plain keys have false and a character code, arrows have true and a scan code, and whatever
    // has no meaning to the program becomes scan::unknown. UTF-8 characters are turned into their
    // code page 437 byte: C3 A9 is U+00E9, which is 0x82 there. A high byte with nothing valid
    // behind it stands for itself, so E9 stays E9.
    std::vector<Case> rest = {
        {"up", {KEY_UP}, Key{true, 72}},
        {"left", {KEY_LEFT}, Key{true, 75}},
        {"right", {KEY_RIGHT}, Key{true, 77}},
        {"down", {KEY_DOWN}, Key{true, 80}},
        {"CR", {13}, Key{false, 13}},
        {"LF", {10}, Key{false, 13}},
        {"keypad enter", {KEY_ENTER}, Key{false, 13}},
        {"keypad enter the database does not list", {27, 'O', 'M'}, Key{false, 13}},
        {"backspace key", {KEY_BACKSPACE}, Key{false, 8}},
        {"DEL", {127}, Key{false, 8}},
        {"ctrl-h", {8}, Key{false, 8}},
        {"space", {' '}, Key{false, 32}},
        {"letter", {'c'}, Key{false, 'c'}},
        {"high byte", {0xE9}, Key{false, 0xE9}},
        {"lone ESC", {27}, Key{false, 27}},
        {"unknown CSI", {27, '[', '1', ';', '5', 'A'}, Key{true, scan::unknown}},
        {"unknown SS3", {27, 'O', 'x'}, Key{true, scan::unknown}},
        {"alt letter", {27, 'x'}, Key{true, scan::unknown}},
        {"alt function key", {27, KEY_F(1)}, Key{true, scan::unknown}},
        {"OSC ended by BEL", {27, ']', '0', ';', 'x', 'x', 7}, Key{true, scan::unknown}},
        {"OSC ended by ST",
         {27, ']', '1', '1', ';', 'r', 'g', 'b', ':', '0', '/', '0', 27, '\\'},
         Key{true, scan::unknown}},
        {"DCS", {27, 'P', '1', '$', 'r', '0', 'm', 27, '\\'}, Key{true, scan::unknown}},
        {"APC", {27, '_', 'G', 'i', '=', '1', 27, '\\'}, Key{true, scan::unknown}},
        {"e acute in UTF-8", {0xC3, 0xA9}, Key{false, 0x82}},
        {"u umlaut in UTF-8", {0xC3, 0xBC}, Key{false, 0x81}},
        {"degree sign in UTF-8", {0xC2, 0xB0}, Key{false, 0xF8}},
        {"no-break space in UTF-8", {0xC2, 0xA0}, Key{false, 0xFF}},
        {"sigma in UTF-8", {0xCF, 0x83}, Key{false, 0xE5}},
        {"box drawing in UTF-8", {0xE2, 0x94, 0x80}, Key{false, 0xC4}},
        {"a letter code page 437 lacks", {0xD0, 0xB6}, Key{true, scan::unknown}},
        {"euro sign", {0xE2, 0x82, 0xAC}, Key{true, scan::unknown}},
        {"a character beyond the basic plane", {0xF0, 0x9F, 0x93, 0xBB}, Key{true, scan::unknown}},
        {"a lone continuation byte", {0xA9}, Key{false, 0xA9}},
        // C1 controls, as one byte and in UTF-8: nothing of them is typed.
        {"8-bit CSI", {0x9B, '3', '1', 'm'}, Key{true, scan::unknown}},
        {"CSI in UTF-8", {0xC2, 0x9B, '3', '1', 'm'}, Key{true, scan::unknown}},
        {"8-bit OSC ended by its ST", {0x9D, '0', ';', 'x', 0x9C}, Key{true, scan::unknown}},
        {"DCS in UTF-8 ended by ESC \\", {0xC2, 0x90, '1', '$', 'r', 27, '\\'}, Key{true, scan::unknown}},
        {"8-bit SS3", {0x8F, 'P'}, Key{true, scan::unknown}},
        {"another C1 control", {0x85}, Key{true, scan::unknown}},
        {"ESC NUL", {27, 0}, Key{true, scan::unknown}},
        {"ESC NUL NUL", {27, 0, 0}, Key{true, scan::unknown}},
    };
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

// Each entry runs as a test of its own, so one that fails does not hide the others.
INSTANTIATE_TEST_SUITE_P(Keys, Decoding, ::testing::ValuesIn(cases()));

TEST(Decoding, OtherSpecialKeysAreExtendedButNeverFunctionKeysOrArrows) {
    // Codes 59 to 68 and the four arrow codes have a meaning already. Carrying the 58 + n rule
    // past F10 would run into them: F14 would give 72, the up arrow.
    for (int code : {KEY_HOME, KEY_END, KEY_PPAGE, KEY_NPAGE, KEY_IC, KEY_DC, KEY_F(11), KEY_F(12), KEY_F(13),
                     KEY_F(25), KEY_BTAB, KEY_SLEFT}) {
        Key key = decode({code});
        EXPECT_TRUE(key.extended) << code;
        EXPECT_FALSE(key.code >= 59 && key.code <= 68) << code;
        EXPECT_FALSE(key.code == 72 || key.code == 75 || key.code == 77 || key.code == 80) << code;
    }
}

// However long a control sequence or string is, it is one key and none of
// it is left over to be taken as typed text.
TEST(Decoding, LongSequencesAndStringsAreTakenWhole) {
    struct Long {
        const char* name;
        std::deque<int> input;
    };
    // Puts together the start, the body repeated, and the end. The first case has 2 + 200 * 2 + 1
    // = 403 codes. start is a copy, so it can be grown and returned.
    auto sequence = [](std::deque<int> start, int repeat, std::deque<int> body, std::deque<int> end) {
        for (int i = 0; i < repeat; ++i) start.insert(start.end(), body.begin(), body.end());
        start.insert(start.end(), end.begin(), end.end());
        return start;
    };
    const std::vector<Long> cases = {
        {"CSI of 200 parameters", sequence({27, '['}, 200, {'1', ';'}, {'m'})},
        {"OSC of 500 bytes", sequence({27, ']', '0', ';'}, 500, {'x'}, {7})},
        {"DCS of 500 bytes", sequence({27, 'P'}, 250, {'0', ';'}, {27, '\\'})},
    };
    for (const Long& c : cases) {
        std::deque<int> input = c.input;
        // The extra letter marks the end: one code left means the decoder stopped just behind the
        // sequence, neither short of it nor beyond.
        input.push_back('a');
        std::size_t left = 0;
        EXPECT_EQ(decode(input, &left), (Key{true, scan::unknown})) << c.name;
        EXPECT_EQ(left, 1u) << c.name;
    }
}

// A control string whose pieces come further apart than the bytes of a key
// (a terminal's answer over a slow link) is still taken whole; one that never
// ends gives up after the string's own pause.
TEST(Decoding, AControlStringInSlowPiecesIsTakenWhole) {
    struct Timed {
        int code;
        int afterMs; // since the byte before
    };
    // Like decode, but with time. When the next piece comes later than the decoder is willing to
    // wait, the source answers -1 and keeps the piece, so that it can still be read as the next
    // key.
    auto decodeTimed = [](std::deque<Timed> input, std::size_t* left) {
        int first = input.front().code;
        input.pop_front();
        InputSource next = [&](int timeoutMs) {
            if (input.empty() || input.front().afterMs > timeoutMs) return -1;
            int c = input.front().code;
            input.pop_front();
            return c;
        };
        Key key = decodeKey(first, next);
        *left = input.size();
        return key;
    };
    std::size_t left = 0;
    EXPECT_EQ(
        decodeTimed(
            {{27, 0}, {'P', 1}, {'1', 100}, {'$', 1}, {'r', 1}, {'0', 100}, {'m', 1}, {27, 100}, {'\\', 1}, {'a', 1}},
            &left),
        (Key{true, scan::unknown}));
    EXPECT_EQ(left, 1u);
    // The letter comes 1 ms after the longest pause allowed in a string. The string is given up as
    // one unknown key, and the letter remains to be typed.
    EXPECT_EQ(decodeTimed({{27, 0}, {']', 1}, {'0', 1}, {'a', controlStringGapMs + 1}}, &left),
              (Key{true, scan::unknown}));
    EXPECT_EQ(left, 1u);
}

// A character whose bytes break off is not taken for another character.
TEST(Decoding, AnUnfinishedCharacterIsNoOtherKey) {
    // With nothing behind it, a lead byte is passed on as the byte it is.
    EXPECT_EQ(decode({0xC3}), (Key{false, 0xC3}));
    std::size_t left = 0;
    // E2 announces three bytes, but the third is not a continuation byte. The letter is used up
    // with the broken character, which is why nothing is left.
    EXPECT_EQ(decode({0xE2, 0x94, 'a'}, &left), (Key{true, scan::unknown}));
    EXPECT_EQ(left, 0u);
}

TEST(Decoding, AnEscapeSequenceLeavesTheNextKeyAlone) {
    std::size_t left = 0;
    // The digits are parameters and the tilde ends the sequence, so only the letter behind it
    // remains.
    EXPECT_EQ(decode({27, '[', '2', '0', '~', 'a'}, &left), (Key{true, scan::unknown}));
    EXPECT_EQ(left, 1u);
}

} // namespace
} // namespace zok
