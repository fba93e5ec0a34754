#pragma once
// A numbered fault: the fault number (the numbering the link error screen
// shows after "IBM ERROR NUMBER:") and the fixed location of the place that
// raised it. It is thrown where a failure is found and caught by the face:
// the editor's top loop shows the link error screen, a command prints one
// line. A failure the radio link finds itself is a LinkFault instead
// (core/LinkFault.h).
#include <stdexcept>
#include <string>

namespace zok {

namespace faultNumber {
constexpr int illegalFunctionCall = 5;
constexpr int overflow = 6;
constexpr int divisionByZero = 11;
constexpr int deviceTimeout = 24;
constexpr int deviceFault = 25;
constexpr int outOfPaper = 27;
constexpr int badFileNameOrNumber = 52;
constexpr int fileNotFound = 53;
constexpr int badFileMode = 54;
constexpr int fileAlreadyOpen = 55;
constexpr int deviceIoError = 57;
constexpr int fileAlreadyExists = 58;
constexpr int diskFull = 61;
constexpr int inputPastEnd = 62;
constexpr int badFileName = 64;
constexpr int tooManyFiles = 67;
constexpr int deviceUnavailable = 68;
constexpr int bufferOverflow = 69;
constexpr int permissionDenied = 70;
constexpr int diskNotReady = 71;
constexpr int diskMediaError = 72;
constexpr int pathFileAccessError = 75;
constexpr int pathNotFound = 76;
} // namespace faultNumber

struct Fault : std::runtime_error {
    Fault(int faultNumber, int faultLocation)
        : std::runtime_error("fault " + std::to_string(faultNumber) + " at " + std::to_string(faultLocation)),
          number(faultNumber), location(faultLocation) {}
    int number;
    int location;
};

// Maps a file-system error (errno) onto the fault numbers.
int faultNumberForErrno(int error);

} // namespace zok
