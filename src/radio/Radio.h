#pragma once
// The radio's programming protocol, with no screen, no question and no State:
// the editor's transfer screens and the command line both sit on top of it.
//
// A transfer runs over one open port (a `Line`), on its own: no globals, so
// several transfers may run at once on several threads, one port each.
//
//   auto port = platform.serial.open("COM1:");
//   radio::Line line{*port, platform.clock, platform.speaker};
//   radio::Words words{};
//   radio::ReadOptions options;
//   options.progress = [](int address, int total) { ... };   // after each word
//   radio::Outcome outcome = radio::readRadio(line, words, options);
//   port.reset();                                             // closes the port
//
// readRadio and writeRadio do a whole transfer: wake-up, drain, handshake,
// the checks of the parameter byte, the word loop with its pacing and
// verification, and the end-of-connection byte. A fault of the port is thrown
// as the port raised it (a numbered Fault); a failure the link found itself
// as a LinkFault with its `failure`, `parameterByte`, `wordAddress` and
// `wordsTransferred`. After a failure or a stop
// the end-of-connection byte is not sent; `words` keeps what was read so far
// (and, for a write, the radio's ID words once they were read). The caller
// closes the port in every case, by dropping it.
//
// The word loops go at the pace the options name (`Pacing`): the described
// pacing by default, or the fast pace, which falls back to the described
// pacing word by word. A write at the fast pace proves what it did: it knows
// the radio's words from before (given, or read first), and after anything
// irregular it reads every word back, writes again at the described pacing
// what differs, and reads back once more (see writeRadio).
//
// The pieces (openConnection, the checks, the loops, endConnection) are there
// for callers that need to act between them.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Eeprom.h"
#include "core/Fault.h"
#include "core/LinkFault.h"
#include "image/SettingFlags.h"
#include "platform/Platform.h"

namespace zok::radio {

// What a connection needs: the open port, the clock of the link delay, and the
// speaker whose silent tones pace the answers of a read.
struct Line {
    SerialPort& port;
    Clock& clock;
    Speaker& speaker;
};

// The radio's EEPROM, word address 0 to 63.
using Words = std::array<std::uint16_t, imageWords>;

// Called after each word exchange with the word's address and the number of
// words the loop moves (16 or 64; 2 for the ID words of a write).
using Progress = std::function<void(int address, int total)>;
// Asked before each word exchange; true ends the transfer there.
using StopRequested = std::function<bool()>;

// How the word loops are paced. The wake-up, the handshake and the end byte
// keep their timing in both.
enum class Pace {
    // The fixed waits: three silent tones after each read request, the link
    // delay after each write request. The editor always goes at this pace.
    described,
    // Each answer taken as soon as its bytes are in (awaited no longer than
    // the described pacing would wait), the guard time after a write's echo
    // (a radio is busy only after a write), then the next request. Anything
    // irregular (an answer not whole in time, a wrong echo, a byte waiting
    // when the next request is due or coming before an answer could) is no
    // failure yet: the line is let go quiet, that word is exchanged again at
    // the described pacing, and so is the rest of the transfer. Only what
    // fails at the described pacing is a link failure.
    fast,
};

constexpr double defaultGuardSeconds = 0.010;

struct Pacing {
    Pace pace = Pace::described;
    double guardSeconds = defaultGuardSeconds; // fast: after a write's echo, before the next request
    // Called when a fast transfer goes over to the described pacing, with the
    // word address it does so at and why, in a few words.
    std::function<void(int address, const std::string& because)> fellBack;
};

struct ReadOptions {
    Pacing pacing;
    Progress progress;
    StopRequested stopRequested;
    // Called with the parameter byte as soon as the handshake gave it, before it is checked.
    std::function<void(int parameterByte)> parameterByteTaken;
};

struct WriteOptions {
    Pacing pacing;
    Band band = Band::vhf;        // the band of the words: the radio's must match
    bool keepRadioId = false;     // read words 2 and 3 from the radio first and write those back
    bool skipOptionWords = false; // pass over the option words 4 to 7, leaving the radio's
    // After each ID word read and each confirmed word of the plan written; the
    // reads of the radio's words first and back report none.
    Progress progress;
    StopRequested stopRequested;
    // Called once words 2 and 3 hold the radio's ID (keepRadioId only).
    std::function<void()> radioIdRead;
    // Called with the parameter byte once it and the band have passed their
    // checks, before any word: the caller may refuse the radio by throwing.
    std::function<void(int parameterByte)> radioChecked;
    // The radio's words before this write (a backup read's): what a word the
    // write does not plan is put back to. At the fast pace a write without
    // them reads them itself first, in the same connection.
    std::optional<Words> before;
};

// A word of the radio that is not what the write meant it to hold.
struct WordHeld {
    int address = 0;
    std::uint16_t holds = 0; // as the last read-back found it
    std::uint16_t meant = 0; // the plan's word, or the radio's from before
    bool operator==(const WordHeld&) const = default;
};

struct Outcome {
    int parameterByte = 0;
    int wordCount = 0;        // the words of this radio: 16 or 64
    int wordsTransferred = 0; // words read, or written and confirmed
    bool stopped = false;     // stopRequested ended it; no end-of-connection byte went out

    // --- a write's account of the radio's words ---
    std::vector<int> written; // addresses written and confirmed by their echo, in order, repairs included
    // The word whose request was out when the radio stopped answering or
    // echoed wrongly: it may have been written.
    std::optional<int> mayHaveBeenWritten;
    bool irregular = false;          // the fast pace fell back to the described pacing
    bool readBack = false;           // every word was read back after the write and compared
    std::vector<int> repaired;       // written again (the plan's) or put back (the others) after a read-back
    std::vector<WordHeld> differing; // after the last read-back: the words not as meant
};

// A write that failed: the link failure, with what the write came to before
// it. A fast write whose last read-back still differs fails so, as link
// failure 7 at the first word that differs, with `outcome.differing` naming
// them all.
struct WriteFault : LinkFault {
    WriteFault(const LinkFault& fault, Outcome what) : LinkFault(fault), outcome(std::move(what)) {}
    Outcome outcome;
};

// One byte on the wire at 4800 baud, 8N1: 10 bit times.
constexpr double byteSeconds = 10.0 / 4800.0;

// The fixed waits of the link.
constexpr double linkDelaySeconds = 0.2;  // after every wake-up, handshake and write request
constexpr double idByteWaitSeconds = 0.5; // for each answer byte of the ID read
// The drain after the wake-up takes at most this many bytes or this long; an
// interface that keeps sending past either has not engaged (link failure 4).
// A real interface answers with a few bytes; 4800 baud carries 480 a second.
constexpr int drainLimitBytes = 4096;
constexpr double drainLimitSeconds = 2.0;

// --- a whole transfer --------------------------------------------------------

Outcome readRadio(const Line& line, Words& words, const ReadOptions& options = {});
// A failure of the word loop is thrown as a WriteFault. At the fast pace,
// after anything irregular, the write reconnects, reads every word back and
// compares it with what it meant: the plan's word where the write writes
// one, the radio's word from before elsewhere; it writes again at the
// described pacing each word that differs and reads back once more. Such a
// write succeeds only when that last read-back matches, even where the word
// loop itself had failed; `Outcome::repaired` names what it mended. A fast
// write stopped after anything irregular reads back too and puts back every
// word it did not write, so that `Outcome::written` is all the stop changed;
// where a word still differs it fails so instead. A stop asked during the
// read of the words first, or during the read-back and the mending after
// anything irregular, ends there between two words: `Outcome::stopped` with
// `irregular` and without `readBack`, so that nothing but `written` (and
// `mayHaveBeenWritten`) is known of the radio.
Outcome writeRadio(const Line& line, Words& words, const WriteOptions& options = {});

// --- the pieces ------------------------------------------------------------------

// Sends the wake-up, drains its answer, sends the handshake and returns the
// parameter byte. No answer to either is link failure 4. At the fast pace the
// parameter byte is taken as soon as it is in (within the link delay).
int openConnection(const Line& line, Pace pace = Pace::described);
// Link failure 5 when bit 1 or bit 3 of the parameter byte is set.
void checkParameterByte(int parameterByte);
// Link failure 6 when the radio's band is not `band`.
void checkBand(int parameterByte, Band band);
// The band of the radio that gave this parameter byte.
Band bandOfRadio(int parameterByte);

// The word loops of a checked connection; each stops before an exchange when asked.
Outcome readWords(const Line& line, int parameterByte, Words& words, const ReadOptions& options);
Outcome writeWords(const Line& line, int parameterByte, const Words& words, const WriteOptions& options);
// Reads words 2 and 3 into `words`, each answer byte awaited at most idByteWaitSeconds.
void readIdWords(const Line& line, Words& words, const Progress& progress = {});

// Sends the end-of-connection byte.
void endConnection(const Line& line);

// Waits the link delay.
void linkDelay(Clock& clock);
// Three silent tones of one tick each: they return two ticks after the end of
// the tone that was sounding, with the third still sounding, which paces the
// answers of a read.
void tonePacing(Speaker& speaker);

} // namespace zok::radio
