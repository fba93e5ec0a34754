// The progress board on terminals of every width: short names, percentages,
// resizes, rows added while it is shown and lines said above it.
#include <gtest/gtest.h>

#include <sstream>

#include "FakeClock.h"
#include "cli/Progress.h"

namespace zok::cli {
namespace {

// Checks the progress board by the exact characters it sends to a string stream, with a fake clock
// and a chosen terminal width. One part covers how port names are shortened to a given width, the
// other how rows are drawn, redrawn after a resize, added and finished. Tests clear the stream
// after the setup calls, so that each comparison holds the output of the calls under test alone.
TEST(ProgressNames, AreShortenedOnlyAsFarAsTheyMustBe) {
    struct Case {
        std::vector<std::string> ports;
        // The most characters a name may take, dots included: at 6, "..1234" is two dots and the
        // last four characters. With two ports the parts they share are dropped first; a single
        // port has nothing to compare with and keeps its end.
        std::size_t width;
        std::vector<std::string> shown;
    };
    const std::string a = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0";
    const std::string b = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_B20Q5678-if00-port0";
    for (const Case& c : {
             Case{{"/dev/ttyUSB0", "/dev/ttyUSB1"}, 30, {"/dev/ttyUSB0", "/dev/ttyUSB1"}},
             Case{{"/dev/ttyUSB0", "/dev/ttyUSB1"}, 8, {"ttyUSB0", "ttyUSB1"}},
             Case{{a, b}, 30, {"A10K1234", "B20Q5678"}},
             Case{{a, b}, 6, {"..1234", "..5678"}},
             Case{{a}, 24, {"..RT_A10K1234-if00-port0"}},
             // The same file name in two folders: the folders stay, their ends shown.
             Case{{"/tmp/x/radio", "/tmp/y/radio"}, 10, {"x", "y"}},
         })
        EXPECT_EQ(ProgressBoard::shortNames(c.ports, c.width), c.shown) << c.ports[0] << " in " << c.width;
}

TEST(ProgressNames, ALongStableNameLeavesRoomForTheBar) {
    FakeClock clock;
    std::ostringstream err;
    const std::string port = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0";
    ProgressBoard board(err, true, clock, {port}, 80);
    err.str("");
    board.start(0, "writing", 64);
    board.update(0, 32);
    const std::string row = err.str();
    // The name is cut to 30 characters, which leaves a bar of 10 cells; 32 of 64 words fill 5 of
    // them.
    EXPECT_NE(row.find("\r..USB_UART_A10K1234-if00-port0  writing   [#####-----]  word 32 of 64, 0 s left"),
              std::string::npos)
        << row;
}

TEST(ProgressBoardRows, FollowTheTerminalsWidthWhenItChanges) {
    FakeClock clock;
    std::ostringstream err;
    int columns = 80;
    // The width is given as a function over columns, so assigning to columns later acts as a
    // resize.
    ProgressBoard board(err, true, clock, {"/dev/ttyUSB0"}, [&columns] { return columns; });
    board.start(0, "writing", 64);
    err.str("");
    columns = 30;
    board.update(0, 16);
    // The whole board again, fitted to 30 columns: a percentage, not a bar.
    EXPECT_EQ(err.str(), "\x1b[1A\rttyUSB0  writing   25%\x1b[K\n");
    err.str("");
    columns = 80;
    board.update(0, 32);
    // At 80 columns the full name is back with a bar of 24 cells, 12 filled for 32 of 64. A redraw
    // after a resize ends in a newline; a change to one row alone steps back down with \x1b[1B
    // instead.
    EXPECT_EQ(err.str(),
              "\x1b[1A\r/dev/ttyUSB0  writing   [############------------]  word 32 of 64, 0 s left\x1b[K\n");
}

TEST(ProgressBoardRows, ARowAddedAndALineSaidAboveTheBars) {
    FakeClock clock;
    std::ostringstream err;
    ProgressBoard board(err, true, clock, {}, 80);
    // The number returned is the row that start, update and end take.
    EXPECT_EQ(board.add("/dev/a"), 0);
    EXPECT_EQ(board.add("/dev/b"), 1);
    EXPECT_EQ(err.str(), "/dev/a  waiting\x1b[K\n/dev/b  waiting\x1b[K\n");
    err.str("");
    board.end(0, "failed");
    board.say("zok-editor: /dev/a: no answer to the wake-up");
    // end goes up two rows, rewrites row 0 and goes down again. say goes up two rows, puts its
    // line where row 0 was and draws both rows anew below it, so the board moves down by one.
    EXPECT_EQ(err.str(), "\x1b[2A\r/dev/a  failed\x1b[K\x1b[2B\r"
                         "\x1b[2A\rzok-editor: /dev/a: no answer to the wake-up\x1b[K\n"
                         "/dev/a  failed\x1b[K\n/dev/b  waiting\x1b[K\n");
    err.str("");
    board.bell();
    EXPECT_EQ(err.str(), "\a");
}

TEST(ProgressBoardRows, ARadiosIdFollowsItsBarUntilItEnds) {
    FakeClock clock;
    std::ostringstream err;
    ProgressBoard board(err, true, clock, {"/dev/ttyUSB0"}, 80);
    err.str("");
    board.identify(0, "0001234");
    EXPECT_EQ(err.str(), "\x1b[1A\r/dev/ttyUSB0  waiting    ID 0001234\x1b[K\x1b[1B\r");
    board.start(0, "writing", 64);
    err.str("");
    board.update(0, 32);
    // The bar shrinks for the ID: the row keeps within 79 of the 80 columns.
    EXPECT_EQ(err.str(), "\x1b[1A\r/dev/ttyUSB0  writing   [########--------]  word 32 of 64, 0 s left  ID "
                         "0001234\x1b[K\x1b[1B\r");
    err.str("");
    // The final text replaces the whole row, the ID included, so the caller names the ID in it
    // again.
    board.end(0, "written, ID 0001234");
    EXPECT_EQ(err.str(), "\x1b[1A\r/dev/ttyUSB0  written, ID 0001234\x1b[K\x1b[1B\r");
}

TEST(ProgressBoardRows, NothingWithoutATerminal) {
    FakeClock clock;
    std::ostringstream err;
    // With false for the terminal, add, say and bell write nothing at all.
    ProgressBoard board(err, false, clock, {}, 80);
    board.add("/dev/a");
    board.say("a line");
    board.bell();
    EXPECT_EQ(err.str(), "");
}

} // namespace
} // namespace zok::cli
