/*
 * Pins the exact text a user sees when a port cannot be opened, a transfer breaks off or a
 * progress line is drawn. The failure tests pair a fault with what is known around it, a device
 * report or a transfer context, and compare the whole message, so a changed comma fails them. The
 * progress tests check the line on its own through barText, then the board that places such lines
 * on a terminal. The board writes to a string stream and takes its time from a FakeClock, so its
 * seconds left come out the same on every run.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <variant>

#include "cli/Messages.h"
#include "cli/Progress.h"
#include "core/FaultLocations.h"
#include "FakeClock.h"

namespace zok::cli {
namespace {

LinkFault linkFault(LinkFailure failure, int parameterByte = 0, int wordAddress = 0, int wordsTransferred = 0) {
    return LinkFault(failure, parameterByte, wordAddress, wordsTransferred);
}

// The error number alone does not settle the wording: 68 stands for a busy port, a missing device,
// a device that is not serial and the program's own terminal. The place of the fault tells these
// apart, and the report supplies the advice.
TEST(OpenFailure, TellsWhatToDoAboutThePort) {
    // The fields are, in order: whether the device exists, its group, the processes holding it and
    // the serial devices present.
    DeviceReport dialout{true, "dialout", {}, {}};
    // Group root must not lead to the usermod advice that dialout gets for the same fault.
    DeviceReport rootOnly{true, "root", {}, {}};
    DeviceReport held{true, "dialout", {{4321, "minicom"}, {99, "screen"}}, {}};
    DeviceReport missing{false, "", {}, {"/dev/ttyS0", "/dev/ttyUSB1"}};
    DeviceReport nothingThere{false, "", {}, {}};
    struct Case {
        Fault fault;
        DeviceReport report;
        std::string text;
    };
    // The own-terminal case has a holder, bash, which its message leaves out: the cure is to name
    // another device, not to end the shell.
    const std::vector<Case> cases = {
        {Fault(70, faultAt::serialOpen), dialout,
         "permission denied (IBM error number 70) - the device belongs to group dialout: sudo usermod -aG dialout "
         "\"$USER\", then log in again"},
        {Fault(70, faultAt::serialOpen), rootOnly,
         "permission denied (IBM error number 70) - this user may not use the device; ask for read and write access "
         "to it"},
        {Fault(68, faultAt::serialBusy), held,
         "the port is in use by minicom (process 4321), screen (process 99) (IBM error number 68) - end it and try "
         "again"},
        {Fault(68, faultAt::serialBusy), dialout,
         "the port is in use by another program (IBM error number 68) - end it and try again"},
        {Fault(68, faultAt::serialOpen), missing,
         "no such device (IBM error number 68) - the serial devices here are /dev/ttyS0, /dev/ttyUSB1"},
        {Fault(68, faultAt::serialOpen), nothingThere,
         "no such device (IBM error number 68) - this machine shows no serial devices - is the cable's adapter "
         "plugged in?"},
        {Fault(68, faultAt::serialNotTerminal), DeviceReport{true, "", {}, {"/dev/ttyS0"}},
         "not a serial device (IBM error number 68) - the serial devices here are /dev/ttyS0"},
        {Fault(68, faultAt::serialOwnTerminal), DeviceReport{true, "tty", {{77, "bash"}}, {"/dev/ttyS0"}},
         "the port is the terminal this program runs on (IBM error number 68) - name the radio's serial device; the "
         "serial devices here are /dev/ttyS0"},
        {Fault(24, faultAt::serialDsrAtOpen), dialout,
         "the cable does not signal DSR (IBM error number 24) - if the cable does not wire DSR, give --ignore-dsr"},
        {Fault(57, faultAt::serialSetup), dialout, "cannot be opened: device I/O error (IBM error number 57)"},
    };
    for (const Case& c : cases) EXPECT_EQ(openFailure(c.fault, c.report), c.text);
}

TEST(TransferFailure, EachFailureInPlainWordsWithItsNumber) {
    TransferContext reading;
    // The first flag says the transfer is a write, the second that the interface answered the
    // wake-up; then come the plan's band and file. With the second flag set, a timeout is told as
    // a failed handshake.
    TransferContext writing{true, true, Band::uhf, "plan.toml"};
    struct Case {
        std::variant<LinkFault, Fault> fault;
        TransferContext transfer;
        std::string text;
    };
    // A word's address and the count of words done are separate values: address 10 with 6 done
    // must say 6, not 10. When a write breaks off, the word in progress is told as possibly
    // written, since its fate is unknown. An incomplete answer is error number 1 while writing and
    // 2 while reading.
    const std::vector<Case> cases = {
        {linkFault(LinkFailure::interfaceTimeout), reading,
         "no answer to the wake-up (link failure 4) - is the radio switched on and the cable seated?"},
        {linkFault(LinkFailure::interfaceTimeout), TransferContext{false, true, Band::vhf, ""},
         "no answer to the handshake (link failure 4) - the interface woke but did not engage; check the cable's "
         "connections and the radio"},
        {linkFault(LinkFailure::undefinedParameterByte, 15), writing,
         "undefined parameter byte 15, band bits 1 1, channels bits 1 1 (link failure 5) - is it a radio of this "
         "family? connections or its EEPROM may be at fault; nothing was written"},
        {linkFault(LinkFailure::undefinedParameterByte, 9), reading,
         "undefined parameter byte 9, band bits 1 0 (link failure 5) - is it a radio of this family? connections or "
         "its EEPROM may be at fault"},
        {linkFault(LinkFailure::mismatchedBands, 1), writing,
         "the radio is VHF but plan.toml is UHF (link failure 6) - nothing was written"},
        {linkFault(LinkFailure::writeNotConfirmed, 1, 10, 6), writing,
         "word 10 (0A) was not confirmed: the radio echoed another value (link failure 7) - 6 words before it are "
         "written, word 10 (0A) may have been written; check the cable and write again"},
        {linkFault(LinkFailure::writeNotConfirmed, 1, 0, 0), writing,
         "word 0 (00) was not confirmed: the radio echoed another value (link failure 7) - nothing before it was "
         "written, word 0 (00) may have been written; check the cable and write again"},
        {linkFault(LinkFailure::incompleteAnswer, 1, 63, 59), writing,
         "the radio stopped answering at word 63 (3F) while writing (error number 1) - 59 words before it are "
         "written, word 63 (3F) may have been written; check the cable and the radio's battery"},
        {linkFault(LinkFailure::incompleteAnswer, 1, 10, 10), reading,
         "the radio stopped answering at word 10 (0A) while reading (error number 2) - 10 words were read; check the "
         "cable and the radio's battery"},
        {Fault(24, faultAt::serialDsrBeforeSend), writing,
         "the cable stopped signalling DSR while writing (IBM error number 24) - if the cable does not wire DSR, give "
         "--ignore-dsr"},
        {Fault(57, faultAt::serialReceiveError), reading,
         "the port failed while reading: device I/O error (IBM error number 57)"},
        {Fault(69, faultAt::serialBufferOverflow), reading,
         "the port failed while reading: communication-buffer overflow (IBM error number 69)"},
    };
    // The variant holds either kind of fault; visiting it calls transferFailure with the type it
    // holds.
    for (const Case& c : cases)
        EXPECT_EQ(std::visit([&](const auto& fault) { return transferFailure(fault, c.transfer); }, c.fault), c.text);
}

// Only neighbours one apart join, so 2, 4, 6 stays three entries; a lone address has no dash and
// an empty list gives empty text.
TEST(WordRanges, AddressesRunTogether) {
    struct Case {
        std::vector<int> addresses;
        std::string text;
    };
    for (const Case& c : {Case{{}, ""}, Case{{5}, "5"}, Case{{0, 1, 2, 3}, "0-3"}, Case{{0, 1, 2, 3, 8}, "0-3, 8"},
                          Case{{0, 1, 2, 3, 8, 9, 10, 63}, "0-3, 8-10, 63"}, Case{{2, 4, 6}, "2, 4, 6"}})
        EXPECT_EQ(wordRanges(c.addresses), c.text);
}

// The full bar has 24 cells, so 16 of 64 words fill 6. At width 80 it shrinks to 15 cells, making
// a line of 79 characters; half of 15 is 7.5, and 7 are filled.
TEST(Progress, ABarPerPortWithWordsAndSecondsLeft) {
    // Seconds are rounded up, 9.6 to 10; the 12 is the width the port names are padded to.
    EXPECT_EQ(ProgressBoard::barText("/dev/ttyUSB0", "writing", 16, 64, 9.6, 12),
              "/dev/ttyUSB0  writing   [######------------------]  word 16 of 64, 10 s left");
    // A negative time means no estimate yet, and the seconds are left out.
    EXPECT_EQ(ProgressBoard::barText("/dev/a", "reading", 0, 16, -1, 12),
              "/dev/a        reading   [------------------------]  word 0 of 16");
    // Zero is a real estimate and is shown, unlike a negative one.
    EXPECT_EQ(ProgressBoard::barText("/dev/a", "verifying", 64, 64, 0, 6),
              "/dev/a  verifying [########################]  word 64 of 64, 0 s left");
    // On a narrow terminal the bar gives way first, then the end of the line.
    EXPECT_EQ(ProgressBoard::barText("/tmp/tmp.eiRoI81PYS/radio", "reading", 32, 64, 6.2, 25, 80),
              "/tmp/tmp.eiRoI81PYS/radio  reading   [#######--------]  word 32 of 64, 7 s left");
    // Where no bar fits, the line is a percentage.
    EXPECT_EQ(ProgressBoard::barText("/tmp/tmp.eiRoI81PYS/radio", "reading", 32, 64, 6.2, 25, 50),
              "/tmp/tmp.eiRoI81PYS/radio  reading   50%");
}

// The cursor rests below the last row. To redraw a port it goes up to that row, rewrites it,
// clears what a longer old text left behind and comes down by the same number of rows: 1 for the
// second of two ports, 2 for the first.
TEST(Progress, OnATerminalEachBarIsRedrawnInItsOwnRow) {
    FakeClock clock;
    std::ostringstream err;
    {
        ProgressBoard board(err, true, clock, {"/dev/a", "/dev/b"});
        EXPECT_EQ(err.str(), "/dev/a  waiting\n/dev/b  waiting\n");
        // Emptied so that the next comparison sees only what is drawn from here on.
        err.str("");
        board.start(1, "writing", 16);
        // Four words in this one second leave 12 at 4 a second, hence 3 s left.
        clock.advance(1.0);
        board.update(1, 4);
        EXPECT_EQ(err.str(),
                  "\x1b[1A\r/dev/b  writing   [------------------------]  word 0 of 16\x1b[K\x1b[1B\r"
                  "\x1b[1A\r/dev/b  writing   [######------------------]  word 4 of 16, 3 s left\x1b[K\x1b[1B\r");
        err.str("");
        // Port 0 never started: a port can go straight from waiting to its end.
        board.end(0, "failed");
        EXPECT_EQ(err.str(), "\x1b[2A\r/dev/a  failed\x1b[K\x1b[2B\r");
    }
}

// With the terminal flag false, even the waiting lines of the constructor are left out, so
// redirected error output holds no escape sequences from the board.
TEST(Progress, ElsewhereNothingIsDrawn) {
    FakeClock clock;
    std::ostringstream err;
    ProgressBoard board(err, false, clock, {"/dev/a"});
    board.start(0, "reading", 64);
    board.update(0, 10);
    board.end(0, "read");
    EXPECT_EQ(err.str(), "");
}

} // namespace
} // namespace zok::cli
