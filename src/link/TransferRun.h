#pragma once
// What the two transfers share around the verbs: the pace of the run, and
// the signal that stops a transfer between two words.
#include <string>

#include "programming/Failure.h"
#include "session/Session.h"

namespace zok {

// While it lives, an ending signal asks the transfer to stop instead of
// ending the program at once (when the run gives signals to the editor).
class StopArmed {
  public:
    explicit StopArmed(const TransferStop& stop) : stop_(stop) {
        if (stop_.arm) stop_.arm(true);
    }
    ~StopArmed() {
        if (stop_.arm) stop_.arm(false);
    }
    StopArmed(const StopArmed&) = delete;
    StopArmed& operator=(const StopArmed&) = delete;

  private:
    const TransferStop& stop_;
};

// While it lives, within a StopArmed, signals end the program as they do
// outside a transfer.
class StopDisarmed {
  public:
    explicit StopDisarmed(const TransferStop& stop) : stop_(stop) {
        if (stop_.arm) stop_.arm(false);
    }
    ~StopDisarmed() {
        if (stop_.arm) stop_.arm(true);
    }
    StopDisarmed(const StopDisarmed&) = delete;
    StopDisarmed& operator=(const StopDisarmed&) = delete;

  private:
    const TransferStop& stop_;
};

// True once a signal has asked the transfer to stop.
inline bool stopAsked(const Session& session) { return session.stop.signal && session.stop.signal() != 0; }

// Today's screens for a failure of a transfer: the link error screen, through
// the one fault handler, for a link failure or a fault of the port.
[[noreturn]] void showOnErrorScreen(const programming::Failure& failure);

// Ends the program for the signal that stopped the transfer, with `what`
// told after the port's name: "COM1: stopped by Ctrl-C: nothing was written".
[[noreturn]] void endStopped(const Session& session, const std::string& what);

} // namespace zok
