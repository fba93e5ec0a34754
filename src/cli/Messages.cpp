/*
 * Builds the failure messages of the command line from a fault, the report on the device and the
 * context of the transfer. openFailure covers a port that would not open; the two transferFailure
 * overloads cover a port fault and a link failure once it was open. They share the small helpers
 * above them, which word a fault's number, a word's address, the devices present and what a write
 * left behind. The functions keep no state and return text without a line end, so printing is the
 * caller's part.
 */
#include "cli/Messages.h"

#include <cstdio>

#include "core/ErrorNumber.h"
#include "core/Printable.h"
#include "core/FaultLocations.h"
#include "programming/Probe.h"

namespace zok::cli {

namespace {

// A number without a name here becomes plain "fault"; faultWords puts the number after it, so the
// message still tells which one it was.
const char* faultName(int number) {
    switch (number) {
    case faultNumber::illegalFunctionCall: return "illegal function call";
    case faultNumber::overflow: return "overflow";
    case faultNumber::divisionByZero: return "division by zero";
    case faultNumber::deviceTimeout: return "device time-out";
    case faultNumber::deviceFault: return "device fault";
    case faultNumber::outOfPaper: return "out of paper";
    case faultNumber::badFileNameOrNumber: return "bad file name or number";
    case faultNumber::fileNotFound: return "file not found";
    case faultNumber::badFileMode: return "bad file mode";
    case faultNumber::fileAlreadyOpen: return "file already open";
    case faultNumber::deviceIoError: return "device I/O error";
    case faultNumber::fileAlreadyExists: return "file already exists";
    case faultNumber::diskFull: return "disk full";
    case faultNumber::inputPastEnd: return "input past end of file";
    case faultNumber::badFileName: return "bad file name";
    case faultNumber::tooManyFiles: return "too many files";
    case faultNumber::deviceUnavailable: return "device unavailable";
    case faultNumber::bufferOverflow: return "communication-buffer overflow";
    case faultNumber::permissionDenied: return "permission denied";
    case faultNumber::diskNotReady: return "disk not ready";
    case faultNumber::diskMediaError: return "disk-media error";
    case faultNumber::pathFileAccessError: return "path/file access error";
    case faultNumber::pathNotFound: return "path not found";
    default: return "fault";
    }
}

// Only the low byte is shown, in two digits: 10 gives "0A", and 300 (hex 12C) would give "2C". The
// mask also keeps a negative value from printing as eight digits, more than the buffer holds.
std::string hex2(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

// "word 10 (0A)": in decimal, and as the editor's error screen shows it.
std::string wordText(int address) { return "word " + std::to_string(address) + " (" + hex2(address) + ")"; }

// Gives a clause without a full stop, to be put after " - " or "; " in a longer message. An empty
// list becomes a question about the adapter, so the sentence never ends in nothing.
std::string devicesThere(const DeviceReport& report) {
    if (report.serialDevices.empty())
        return "this machine shows no serial devices - is the cable's adapter plugged in?";
    std::string list;
    for (const std::string& device : report.serialDevices) list += (list.empty() ? "" : ", ") + device;
    return "the serial devices here are " + list;
}

// A device time-out counts as a DSR fault only at these two places, at the open or before a send.
// A time-out elsewhere keeps its general wording, as --ignore-dsr is no answer to it.
bool dsrFault(const Fault& fault) {
    return fault.number == faultNumber::deviceTimeout &&
           (fault.location == faultAt::serialDsrAtOpen || fault.location == faultAt::serialDsrBeforeSend);
}

// Begins with its own " - ", so it is appended directly after the error number.
const std::string ignoreDsrHint = " - if the cable does not wire DSR, give --ignore-dsr";

std::string bandName(Band band) { return band == Band::vhf ? "VHF" : "UHF"; }

// Padded to four digits, so 10 reads "0x000A" and the two values of a differing word can be
// compared digit by digit.
std::string hexWord(std::uint16_t word) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(word));
    return text;
}

// What a failed write left in the radio, as far as it is known: the words
// confirmed, the word whose request was out (it may have been written), and
// that the rest is as meant only where a read-back showed it.
std::string partWritten(const LinkFault& fault, const std::optional<WriteAccount>& account) {
    // Without an account only the fault's count is known. With 12 words transferred and the fault
    // at word 12 this gives "12 words before it are written, word 12 (0C) may have been written".
    if (!account) {
        const std::string inFlight = wordText(fault.wordAddress) + " may have been written";
        if (fault.wordsTransferred == 0) return "nothing before it was written, " + inFlight;
        return std::to_string(fault.wordsTransferred) + " words before it are written, " + inFlight;
    }
    // An account lists the confirmed words themselves, so they are named by their ranges and not
    // merely counted.
    std::string text =
        account->written.empty() ? "nothing was written" : "words " + wordRanges(account->written) + " were written";
    if (account->mayHaveBeenWritten) text += ", " + wordText(*account->mayHaveBeenWritten) + " may have been written";
    if (account->readBack) text += "; read back, the rest as meant";
    return text;
}

// A write whose last read-back still differs: each word that does, what it
// holds and what it was meant to.
std::string differingWords(const std::vector<programming::WordDifference>& differing) {
    std::string text;
    for (const programming::WordDifference& word : differing)
        text += (text.empty() ? "" : ", ") + std::string("word ") + std::to_string(word.address) + " holds " +
                hexWord(word.read) + ", not " + hexWord(word.written);
    return text;
}

} // namespace

std::string ibmNumber(int number) { return "(IBM error number " + std::to_string(number) + ")"; }

std::string faultWords(int number) { return std::string(faultName(number)) + " " + ibmNumber(number); }

// `configFile` is the file the default was looked for in; empty when none
// was (the usual place is named then).
std::string noPortGiven(const DeviceReport& report, const std::string& configFile) {
    // The file's path comes from outside the program and goes through outside(), so that a control
    // byte in it cannot reach the terminal.
    return "no port given: name one with --port, or set ZOK_EDITOR_PORT or a line port = DEVICE in " +
           (configFile.empty() ? std::string("~/.config/zok-editor/config") : outside(configFile)) + " - " +
           devicesThere(report);
}

// The first cause that fits is the one told, so the order of the tests matters. A missing device
// comes before the fault's number is looked at, and a port in use comes before the DSR hint, which
// would mislead while another program holds the port.
std::string openFailure(const Fault& fault, const DeviceReport& report) {
    const std::string number = ibmNumber(fault.number);
    if (!report.exists) return "no such device " + number + " - " + devicesThere(report);
    if (fault.number == faultNumber::permissionDenied) {
        // With no group known, or with root as the group, the usermod advice is left out: the
        // first has no name to put in the command, and the second would give the user far more
        // than this device.
        if (report.group.empty() || report.group == "root")
            return "permission denied " + number +
                   " - this user may not use the device; ask for read and write "
                   "access to it";
        return "permission denied " + number + " - the device belongs to group " + report.group +
               ": sudo usermod -aG " + report.group + " \"$USER\", then log in again";
    }
    if (fault.location == faultAt::serialNotTerminal)
        return "not a serial device " + number + " - " + devicesThere(report);
    // Before the holders: the shell this program runs in holds its own terminal.
    if (fault.location == faultAt::serialOwnTerminal)
        return "the port is the terminal this program runs on " + number + " - name the radio's serial device; " +
               devicesThere(report);
    // Either sign is enough: a fault raised at the busy or exclusive test, or a holder found in
    // the report, whatever the fault's number is.
    if (fault.location == faultAt::serialBusy || fault.location == faultAt::serialExclusive ||
        !report.holders.empty()) {
        // The fault can say the port is busy while the report names nobody; the message then
        // speaks of another program without a name.
        if (report.holders.empty())
            return "the port is in use by another program " + number + " - end it and try again";
        std::string who;
        for (const DeviceHolder& holder : report.holders)
            who += (who.empty() ? "" : ", ") + holder.program + " (process " + std::to_string(holder.pid) + ")";
        return "the port is in use by " + who + " " + number + " - end it and try again";
    }
    // By now the device exists, permission was not refused and no holder is known, so the cable is
    // the likely cause.
    if (dsrFault(fault)) return "the cable does not signal DSR " + number + ignoreDsrHint;
    return "cannot be opened: " + faultWords(fault.number);
}

std::string transferFailure(const Fault& fault, const TransferContext& transfer) {
    const std::string doing = transfer.writing ? "writing" : "reading";
    // DSR can also drop between sends, after an open that went well; the hint is the same as for
    // an open.
    if (dsrFault(fault))
        return "the cable stopped signalling DSR while " + doing + " " + ibmNumber(fault.number) + ignoreDsrHint;
    return "the port failed while " + doing + ": " + faultWords(fault.number);
}

std::string transferFailure(const LinkFault& fault, const TransferContext& transfer,
                            const std::optional<WriteAccount>& account) {
    const std::string doing = transfer.writing ? "writing" : "reading";
    switch (fault.failure) {
    case LinkFailure::interfaceTimeout:
        // The same time-out has two meanings. Before the handshake went out nothing had answered
        // the wake-up, so power and cable are asked about; after it the interface was awake, and
        // the connections and the radio are suspected.
        if (transfer.handshakeSent)
            return "no answer to the handshake (link failure 4) - the interface woke but did not engage; check the "
                   "cable's connections and the radio";
        return "no answer to the wake-up (link failure 4) - is the radio switched on and the cable seated?";
    case LinkFailure::undefinedParameterByte: {
        // The byte is shown in pairs of bits, and a pair only when its upper bit is set. For 10
        // (binary 1010) both are: bits 3 and 2 give ", band bits 1 0", bits 1 and 0 give ",
        // channels bits 1 0". For 8 only the band pair is shown.
        const int p = fault.parameterByte;
        std::string bits;
        if (p & 8) bits += ", band bits 1 " + std::to_string((p >> 2) & 1);
        if (p & 2) bits += ", channels bits 1 " + std::to_string(p & 1);
        return "undefined parameter byte " + std::to_string(p) + bits +
               " (link failure 5) - is it a radio of this family? connections or its EEPROM may be at fault" +
               (transfer.writing ? "; nothing was written" : "");
    }
    case LinkFailure::mismatchedBands:
        // The radio's band is taken from its parameter byte, the other from the context, so a
        // caller that writes must set imageBand; left alone it is VHF.
        return "the radio is " + bandName(programming::bandOfParameter(fault.parameterByte)) + " but " +
               (transfer.file.empty() ? std::string("the page") : transfer.file) + " is " +
               bandName(transfer.imageBand) + " (link failure 6) - nothing was written";
    case LinkFailure::writeNotConfirmed:
        // A read-back that found differing words tells more than the single echo that failed, so
        // those words are listed. Without a read-back, or with no word differing, the unconfirmed
        // word is named below.
        if (account && account->readBack && !account->differing.empty())
            return "read back after the write, " + std::to_string(account->differing.size()) +
                   " words are not as meant: " + differingWords(account->differing) +
                   " (link failure 7) - the rest read back as meant; check the cable and write again";
        return wordText(fault.wordAddress) + " was not confirmed: the radio echoed another value (link failure 7) - " +
               partWritten(fault, account) + "; check the cable and write again";
    // Leaves the switch for the message after it, which gives an error number in place of a link
    // failure number.
    case LinkFailure::incompleteAnswer: break;
    }
    const int errorNumber = transfer.writing ? activity::writing : activity::reading;
    // A read that broke off changes nothing in the radio, so a count of the words read is enough;
    // a write must also say what it may have left there.
    return "the radio stopped answering at " + wordText(fault.wordAddress) + " while " + doing + " (error number " +
           std::to_string(errorNumber) + ") - " +
           (transfer.writing ? partWritten(fault, account)
                             : std::to_string(fault.wordsTransferred) + " words were read") +
           "; check the cable and the radio's battery";
}

std::string outside(const std::string& text) { return printable(text); }

} // namespace zok::cli
