#pragma once
// The program's one non-local exit. A fault carries a fault number (the
// numbering the link error screen shows after "IBM ERROR NUMBER:") and the
// fixed location of the place that raised it. It is thrown where a failure is
// found and caught only by the top loop, which shows the link error screen.
// A link failure the radio link detects itself (errorNumber 4 to 7, or an
// incomplete answer) is a fault with number 0: it keeps the last location,
// and carries which failure it was and what the error screen shows with it.
#include <stdexcept>
#include <string>

#include "core/ErrorNumber.h"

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
    Fault(int number, int location)
        : std::runtime_error("fault " + std::to_string(number) + " at " + std::to_string(location)),
          number(number), location(location) {}
    // A failure the link found itself: no fault number, no new location.
    static Fault link(LinkFailure failure = LinkFailure::incompleteAnswer) {
        Fault fault(0, 0);
        fault.linkFailure = failure;
        return fault;
    }
    bool isLinkFailure() const { return number == 0; }
    int number;
    int location;

    // --- a link failure's details ----------------------------------------------
    LinkFailure linkFailure = LinkFailure::incompleteAnswer;
    int parameterByte = 0;    // the radio's parameter byte, once the handshake gave one
    int wordAddress = 0;      // the word whose exchange failed
    int wordsTransferred = 0; // words read, or written and confirmed, before the failure
};

// Maps a file-system error (errno) onto the fault numbers.
int faultNumberForErrno(int error);

} // namespace zok
