// The word loop's progress on row 24 of the transfer screen.
#include <gtest/gtest.h>

#include "LinkTestSupport.h"
#include "MemoryConsole.h"
#include "ModelRadio.h"
#include "link/WordProgress.h"
#include "radio/Wire.h"
#include "shell/Program.h"

namespace zok::test {
namespace {

// Both codes lie above 127, hence the cast; where char is signed they become negative, which does
// no harm because they are compared only with other chars.
constexpr char full = static_cast<char>(219);
constexpr char shade = static_cast<char>(176);

// `filled` must lie between 0 and wordProgressBarCells: one more would make the subtraction
// negative, and the cast to size_t would turn that into an enormous length.
std::string bar(int filled) {
    return std::string(static_cast<std::size_t>(filled), full) +
           std::string(static_cast<std::size_t>(wordProgressBarCells - filled), shade);
}

TEST(WordProgress, TheCountAndABarOfSixtyFourCells) {
    struct Case {
        int done, total;
        std::string label;
        int filled;
    };
    const std::vector<Case> cases = {
        {1, 64, "WORD  1 OF 64 ", 1},   {23, 64, "WORD 23 OF 64 ", 23}, {64, 64, "WORD 64 OF 64 ", 64},
        {1, 16, "WORD  1 OF 16 ", 4},   {15, 16, "WORD 15 OF 16 ", 60}, {16, 16, "WORD 16 OF 16 ", 64},
        {30, 60, "WORD 30 OF 60 ", 32}, {9, 12, "WORD  9 OF 12 ", 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MemoryConsole console;
        drawWordProgress(console, c.done, c.total);
        // The label takes 14 columns and the bar 64, so two blanks fill the row to 80. The filled
        // part is done * 64 / total: 30 of 60 gives 32 cells, 9 of 12 gives 48.
        const std::string expected = c.label + bar(c.filled);
        EXPECT_EQ(console.rowText(wordProgressRow), expected + std::string(80 - expected.size(), ' '));
        for (int column = 1; column <= 80; ++column) {
            EXPECT_EQ(console.cell(wordProgressRow, column).fg, colourWhite);
            EXPECT_EQ(console.cell(wordProgressRow, column).bg, colourBlack);
        }
    }
}

TEST(WordProgress, TheQuestionsCursorAndColoursStayAsTheyWere) {
    MemoryConsole console;
    console.locate(14, 1);
    // Eleven characters from column 1 leave the cursor on column 12, which is where the X must
    // land after the drawing.
    console.write("DO YOU WANT");
    // Reversed before the drawing, so that a drawing which set its own white on black and left it
    // there would show in the colours of the X.
    console.reverseColours();
    drawWordProgress(console, 5, 64);
    drawWordProgress(console, 6, 64);
    EXPECT_EQ(console.currentRow(), 14);
    EXPECT_EQ(console.currentColumn(), 12);
    console.write("X");
    EXPECT_EQ(console.cell(14, 12).ch, 'X');
    EXPECT_EQ(console.cell(14, 12).fg, colourBlack) << "reverse colours kept";
    EXPECT_EQ(console.cell(14, 12).bg, colourWhite);
    // Only row 24 changed.
    for (int row = 1; row <= 25; ++row) {
        if (row == 14 || row == wordProgressRow) continue;
        EXPECT_EQ(console.rowText(row), std::string(80, ' ')) << "row " << row;
    }
    // The label's 14 characters plus the six filled cells make 20. The second drawing has to
    // replace the 5 of the first.
    EXPECT_EQ(console.rowText(wordProgressRow).substr(0, 20), "WORD  6 OF 64 " + bar(6).substr(0, 6));
}

// What the transfer screen shows each time a message goes to the radio.
struct Sighting {
    // Taken before the message is passed on, so the row tells of the words finished before this
    // message, not of the one it asks for or writes.
    std::uint8_t firstByte;
    std::string progressRow;
    int cursorRow, cursorColumn;
};

class WatchingPort : public SerialPort {
  public:
    // Owns the inner port but only refers to the console and the list, so both must outlive it.
    WatchingPort(std::unique_ptr<SerialPort> inner, const MemoryConsole& console, std::vector<Sighting>& seen)
        : inner_(std::move(inner)), console_(console), seen_(seen) {}
    void send(const std::vector<std::uint8_t>& bytes) override {
        // Recording comes before the inner send, and front() needs a message of at least one byte.
        seen_.push_back({bytes.front(), console_.rowText(wordProgressRow), console_.currentRow(),
                         console_.currentColumn()});
        inner_->send(bytes);
    }
    int waiting() override { return inner_->waiting(); }
    int readByte() override { return inner_->readByte(); }
    std::optional<int> readByteWithin(double seconds) override { return inner_->readByteWithin(seconds); }
    std::optional<bool> takesWireTime() override { return inner_->takesWireTime(); }

  private:
    std::unique_ptr<SerialPort> inner_;
    const MemoryConsole& console_;
    std::vector<Sighting>& seen_;
};

void watch(ModelRadioRig& rig, std::vector<Sighting>& seen) {
    // The old opener is copied first and captured by value; a lambda that looked it up in the rig
    // would find and call itself. The wrapping has to be in place before the editor opens the
    // port.
    auto opener = rig.serial.opener;
    rig.serial.opener = [&rig, &seen, opener](const std::string& name) {
        return std::make_unique<WatchingPort>(opener(name), rig.console, seen);
    };
}

// Builds the whole 80-column row for a count from 1 to total. For 5 of 16 the bar gets 5 * 64 / 16
// = 20 filled cells.
std::string progressRow(int done, int total) {
    std::string text = (done < 10 ? "WORD  " : "WORD ") + std::to_string(done) + " OF " + std::to_string(total) + " " +
                       bar(done * wordProgressBarCells / total);
    return text + std::string(80 - text.size(), ' ');
}

TEST(WordProgress, AReadShowsEachWordAsItComesAndNothingBefore) {
    for (int words : {16, 64}) {
        SCOPED_TRACE(std::to_string(words) + " words");
        ModelRadioRig rig(words == 64 ? 1 : 0, sampleEeprom(words));
        std::vector<Sighting> seen;
        watch(rig, seen);
        rig.console.pressF(2).pressF(1);
        rig.run();

        // Wake-up, handshake, one request per word, the end byte.
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(2 + words + 1));
        EXPECT_EQ(seen[0].progressRow, std::string(80, ' ')) << "nothing before the word loop";
        EXPECT_EQ(seen[1].progressRow, std::string(80, ' '));
        // Message 2 + a goes out when a words have come, so the first request still sees an empty
        // row. With 16 words the loop ends at message 18, the end byte, which sees 16 OF 16.
        for (int a = 0; a <= words; ++a) {
            const Sighting& s = seen[static_cast<std::size_t>(2 + a)];
            EXPECT_EQ(s.progressRow, a == 0 ? std::string(80, ' ') : progressRow(a, words)) << "before message " << a;
            // Below the parameter byte on row 12, where the next text would go.
            EXPECT_EQ(s.cursorRow, 13);
            EXPECT_EQ(s.cursorColumn, 1);
        }
        EXPECT_EQ(seen.back().firstByte, wire::endOfConnectionByte);
    }
}

TEST(WordProgress, AWriteCountsTheWordsItWritesNotTheIdItKeeps) {
    ModelRadioRig rig(1, std::vector<std::uint16_t>(64, 0));
    std::vector<Sighting> seen;
    watch(rig, seen);
    rig.startUp();
    rig.console.pressF(1).pressF(3); // RDYID
    typeWriteAnswers(rig.console, "N", "N");
    TestRig::untilScriptEnds([&] { runEditor(rig.state, rig.platform); });

    // Wake-up, handshake, the two ID requests, 60 words (4 to 7 passed over), the end byte.
    ASSERT_EQ(seen.size(), 2u + 2 + 60 + 1);
    // The first message gives the row to compare with, so the test does not depend on how many
    // lines the questions take.
    const int row = seen[0].cursorRow;
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(seen[i].progressRow, std::string(80, ' ')) << i;
    EXPECT_EQ(seen[2].firstByte, wire::readRequest(2));
    EXPECT_EQ(seen[4].firstByte, wire::writeRequest(0));
    int previous = 0;
    // `previous` is the last address written plus one, and it is updated only after the check
    // because the row was seen before this word counted. With words 4 to 7 passed over, the row
    // goes from 4 OF 64 to 9 OF 64 and still ends at 64.
    for (std::size_t i = 4; i < seen.size(); ++i) {
        const Sighting& s = seen[i];
        if (previous == 0)
            EXPECT_EQ(s.progressRow, std::string(80, ' '));
        else
            EXPECT_EQ(s.progressRow, progressRow(previous, 64)) << "after address " << previous - 1;
        EXPECT_EQ(s.cursorRow, row) << "the cursor stays below the questions";
        EXPECT_EQ(s.cursorColumn, 1);
        if (s.firstByte != wire::endOfConnectionByte) previous = (s.firstByte - wire::writeRequest(0)) + 1;
    }
    EXPECT_EQ(seen.back().progressRow, progressRow(64, 64));
}

} // namespace
} // namespace zok::test
