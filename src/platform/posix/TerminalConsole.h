#pragma once
// The console on a real terminal through ncursesw: the shadow screen is
// mirrored cell by cell, keys are decoded through the terminal database.
// Constructing it takes the terminal; destroying it (or any signal that ends
// the program) hands the terminal back exactly as it was.
#include <stdexcept>

#include "platform/Console.h"
#include "platform/posix/TerminalDevice.h"

struct screen;

namespace zok {

// Thrown by waitKey when the terminal's input has ended (end of file, or the
// terminal is gone): no key can ever come, so the program ends. It is not a
// std::exception, so that no handler of the program takes it for a fault.
struct InputEnded {};

// The terminal cannot be driven (its type is unknown): told on one line.
struct TerminalUnusable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TerminalConsole : public Console {
  public:
    // Takes `terminal`, which must outlive the console.
    explicit TerminalConsole(const TerminalDevice& terminal);
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    Key waitKey() override;
    void beep() override;
    void present() override;

    // Gives the terminal back (idempotent); used before the program ends.
    void release();

  protected:
    void cellChanged(int row, int column) override;
    void screenCleared() override;
    void screenScrolled() override;

  private:
    bool bigEnough() const;
    void repaintAll();
    void showTooSmall();
    short pairFor(int fg, int bg);
    ::screen* screen_ = nullptr;
    bool released_ = false;
    bool tooSmallShown_ = false;
    short pairs_[16][16] = {};
    short nextPair_ = 1;
};

} // namespace zok
