/*
 * Ties the test doubles to the program: print jobs write into their printer, ports come from the
 * test's opener, and run performs start-up and then the editor. The end of the script travels as
 * ScriptExhausted from waitKey up to untilScriptEnds, which turns it into false.
 */
#include "TestRig.h"

#include "core/Fault.h"
#include "shell/Program.h"

namespace zok::test {

namespace {
class MemoryPrintJob : public PrintJob {
  public:
    explicit MemoryPrintJob(MemoryPrinter& printer) : printer_(printer) {}
    void send(const std::string& bytes) override { printer_.printed += bytes; }
    void finish() override { ++printer_.jobsFinished; }

  private:
    // The printer must outlive its jobs, and the bytes of successive jobs run together in printed.
    MemoryPrinter& printer_;
};
} // namespace

std::unique_ptr<PrintJob> MemoryPrinter::start() { return std::make_unique<MemoryPrintJob>(*this); }

std::unique_ptr<SerialPort> TestSerialPorts::open(const std::string& portName) {
    if (opener) return opener(portName);
    throw Fault(faultNumber::deviceUnavailable, 1);
}

void TestRig::startUp() { zok::startUp(state, platform); }

bool TestRig::untilScriptEnds(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const ScriptExhausted&) {
        // Only the script's end is handled here; a Fault that gets this far passes on to the test.
        return false;
    }
}

bool TestRig::run() {
    startUp();
    return untilScriptEnds([this] { runEditor(state, platform); });
}

std::string TestRig::text(int row, int column, int count) const {
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>(console.readCell(row, column + i));
    return out;
}

bool TestRig::reverseAt(int row, int column) const {
    const Cell& c = console.cell(row, column);
    return c.fg == colourBlack && c.bg == colourWhite;
}

} // namespace zok::test
