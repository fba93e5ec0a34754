#pragma once
// Progress of the transfers on standard error: on a terminal, one bar per
// port, redrawn in place (word N of M, seconds left); elsewhere nothing until
// the commands' one line per port at the end. Ports on several threads share
// one board.
#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace zok::cli {

class ProgressBoard {
  public:
    // Draws nothing unless `shown` (a terminal, and not --quiet); each bar
    // stays within `columns`, so that it never wraps onto the next row.
    ProgressBoard(std::ostream& err, bool shown, Clock& clock, std::vector<std::string> ports, int columns = 80);
    ~ProgressBoard();
    ProgressBoard(const ProgressBoard&) = delete;
    ProgressBoard& operator=(const ProgressBoard&) = delete;

    // Port `slot` starts a phase ("reading", "writing", "verifying") of `total` words.
    void start(int slot, const std::string& phase, int total);
    // Port `slot` has moved `done` words of its phase.
    void update(int slot, int done);
    // Port `slot` has ended; its bar shows `text` from now on.
    void end(int slot, const std::string& text);
    // The bars are done with: the cursor goes below them.
    void close();

    // The bar's text: "/dev/ttyUSB0  writing   [#####-----]  word 23 of 64, 8 s left", at
    // most `columns` - 1 characters (the bar itself shrinks first).
    static std::string barText(const std::string& port, const std::string& phase, int done, int total,
                               double secondsLeft, std::size_t portWidth, int columns = 80);

  private:
    struct Bar {
        std::string port;
        std::string phase;
        int done = 0;
        int total = 0;
        double started = 0;
        std::string ended;
    };
    void draw(int slot);

    std::mutex mutex_;
    std::ostream& err_;
    bool shown_;
    bool closed_ = false;
    Clock& clock_;
    std::vector<Bar> bars_;
    std::size_t portWidth_ = 0;
    int columns_;
};

} // namespace zok::cli
