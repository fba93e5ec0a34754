#pragma once
// Progress of the transfers on standard error: on a terminal, one bar per
// port, redrawn in place (word N of M, seconds left); elsewhere nothing until
// the commands' one line per port at the end. Ports on several threads share
// one board; rows may be added while it is shown (a radio plugged in), and a
// line may be said above the bars (a port that failed) at any time.
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace zok::cli {

class ProgressBoard {
  public:
    // The width of the terminal now: asked at each drawing, so that the bars follow a resize.
    using Columns = std::function<int()>;

    // Draws nothing unless `shown` (a terminal, and not --quiet); each bar
    // stays within the columns, so that it never wraps onto the next row.
    ProgressBoard(std::ostream& err, bool shown, Clock& clock, std::vector<std::string> ports, int columns = 80);
    ProgressBoard(std::ostream& err, bool shown, Clock& clock, std::vector<std::string> ports, Columns columns);
    ~ProgressBoard();
    ProgressBoard(const ProgressBoard&) = delete;
    ProgressBoard& operator=(const ProgressBoard&) = delete;

    // A new row below the others, "waiting"; its slot.
    int add(const std::string& port);
    // Port `slot` starts a phase ("reading", "writing", "verifying") of `total` words.
    void start(int slot, const std::string& phase, int total);
    // Port `slot` has moved `done` words of its phase.
    void update(int slot, int done);
    // Port `slot`'s radio has the ID `id`: shown after its bar from now on, until it ends.
    void identify(int slot, const std::string& id);
    // Port `slot` has ended; its bar shows `text` from now on.
    void end(int slot, const std::string& text);
    // A whole line above the bars, which move down one row (on a terminal only).
    void say(const std::string& line);
    // The terminal's bell, so that the technician looks up (on a terminal only).
    void bell();
    // The bars are done with: the cursor goes below them.
    void close();

    // The bar's text: "/dev/ttyUSB0  writing   [#####-----]  word 23 of 64, 8 s left", at
    // most `columns` - 1 characters (the bar itself shrinks first); where
    // there is no room for a bar, "/dev/ttyUSB0  writing   36%, 8 s left". `after`
    // follows the line ("  ID 0001234"), the bar shrinking for it.
    static std::string barText(const std::string& port, const std::string& phase, int done, int total,
                               double secondsLeft, std::size_t portWidth, int columns = 80,
                               const std::string& after = "");

    // The names a board shows for `ports` when they must fit in `width`
    // characters: the folder goes first, then what all of them share at the
    // start and at the end, then the front of what is left ("..A10K1234").
    static std::vector<std::string> shortNames(const std::vector<std::string>& ports, std::size_t width);

  private:
    struct Bar {
        std::string port;
        std::string phase;
        int done = 0;
        int total = 0;
        double started = 0;
        std::string ended;
        std::string id; // the radio's ID, once known
    };
    void draw(int slot);
    void drawAll();
    std::string rowText(int slot);
    void fitNames(int columns);

    std::mutex mutex_;
    std::ostream& err_;
    bool shown_;
    bool closed_ = false;
    Clock& clock_;
    std::vector<Bar> bars_;
    std::vector<std::string> names_; // as shown: the ports, shortened when they would leave no room
    std::size_t portWidth_ = 0;
    Columns columns_;
    int drawnColumns_ = 0; // the width the rows were last fitted to
};

} // namespace zok::cli
