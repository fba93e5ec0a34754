#pragma once
// Everything a test needs to run the program without a terminal: a scripted
// console, a fake clock with its speaker, a fixed random sequence, serial
// ports and a printer in memory, and drives.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "platform/Clock.h"
#include "MachineDoubles.h"
#include "MemoryConsole.h"
#include "platform/Platform.h"
#include "session/Session.h"

namespace zok::test {

// A printer that keeps what it was sent.
class MemoryPrinter : public Printer {
  public:
    std::unique_ptr<PrintJob> start() override;
    std::string printed;
    int jobsFinished = 0;
};

// Serial ports for tests: opening runs `opener`, which by default refuses.
class TestSerialPorts : public SerialPorts {
  public:
    std::function<std::unique_ptr<SerialPort>(const std::string&)> opener;
    std::unique_ptr<SerialPort> open(const std::string& portName) override;
};

// The doubles of one Platform around a clock of the test's choosing, and
// the Session the program runs on.
template <class TestClock>
struct PlatformDoubles {
    PlatformDoubles() = default;
    template <class ClockSource>
    explicit PlatformDoubles(ClockSource& source) : clock(source) {}

    MemoryConsole console;
    TestClock clock;
    Speaker speaker{clock};
    SequenceRandom random{{0.25, 0.5, 0.75}};
    TestSerialPorts serial;
    Drives drives;
    MemoryPrinter printer;
    MachineDoubles machine;
    Platform platform = machine.platformWith(console, clock, speaker, random, serial, drives, printer, serial);
    Session state;
};

struct TestRig : PlatformDoubles<FakeClock> {

    // Start-up as the program does it, without drawing the page.
    void startUp();
    // Start-up, then the program until the key script runs out (or F8).
    // Returns true when the program ended by itself (F8).
    bool run();
    // Runs fn until the key script runs out; true when fn returned by itself.
    static bool untilScriptEnds(const std::function<void()>& fn);

    // The text of `count` cells of a row from a column.
    std::string text(int row, int column, int count) const;
    bool reverseAt(int row, int column) const;
};

} // namespace zok::test
