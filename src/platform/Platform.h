#pragma once
// Every contact with the outside world goes through one of these seams,
// bundled in one Platform that main.cpp builds (and each test builds its own).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Machine.h"

namespace zok {

// --- serial ports -------------------------------------------------------------
// One open port: raw 8N1 at 4800 baud, bytes passed unchanged. Failures are
// thrown as faults. Destroying it closes the port (after its output has drained).
class SerialPort {
  public:
    virtual ~SerialPort() = default;
    virtual void send(const std::vector<std::uint8_t>& bytes) = 0;
    virtual int waiting() = 0;          // bytes in the input buffer
    virtual int readByte() = 0;         // waits until a byte is there
    // Waits at most `seconds` for a byte; nullopt when none came.
    virtual std::optional<int> readByteWithin(double seconds) = 0;
    // What the link is doing, in a few words, for whatever records the
    // port's traffic (the trace); the port itself takes no notice.
    virtual void note(const std::string& text) { (void)text; }
    // Whether every byte takes its time on the line (1/480 s at 4800 baud)
    // both ways, so that an answer sooner than the wire allows cannot be the
    // radio's: true for a serial line, false for one that delivers at once
    // (a pseudo-terminal), nullopt when the port cannot tell.
    virtual std::optional<bool> takesWireTime() { return std::nullopt; }
};

// Opens "COM1:" or "COM2:" by the device behind the name.
class SerialPorts {
  public:
    virtual ~SerialPorts() = default;
    virtual std::unique_ptr<SerialPort> open(const std::string& portName) = 0;
};

// --- drives ------------------------------------------------------------------------
// Drive letters A to E mapped onto directories; an unmapped drive is not ready.
struct Drives {
    std::map<char, std::filesystem::path> directories;
    std::optional<std::filesystem::path> directory(char letter) const {
        auto it = directories.find(letter);
        if (it == directories.end()) return std::nullopt;
        return it->second;
    }
};

// --- printer --------------------------------------------------------------------------
// One printout: bytes go to the printer as they are sent; finishing it
// reports a printer that failed. Destroying an unfinished job abandons it
// (what was sent stays sent). Starting, sending and finishing throw a
// printer that failed as a Fault.
class PrintJob {
  public:
    virtual ~PrintJob() = default;
    virtual void send(const std::string& bytes) = 0;
    virtual void finish() = 0;
};

class Printer {
  public:
    virtual ~Printer() = default;
    virtual std::unique_ptr<PrintJob> start() = 0;
};

struct Platform {
    Console& console;
    Clock& clock; // safe to use from several threads at once
    Speaker& speaker;
    Random& random;
    SerialPorts& serial; // the editor's ports, COM1: and COM2:
    Drives& drives;
    Printer& printer;
    // The commands' and the bench's: serial devices opened by their paths
    // (traced with --trace), and the machine's seams beside them.
    SerialPorts& devices;
    DeviceDirectory& directory;
    FolderWatcher& watcher;
    WallClock& wallClock;
    StopFlag& stop;
    StandardFiles& standardFiles;
};

} // namespace zok
