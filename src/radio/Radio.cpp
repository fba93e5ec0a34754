#include "radio/Radio.h"

#include <algorithm>

#include "core/SpeakerTiming.h"
#include "image/WordMap.h"
#include "platform/ReceiveFaults.h"
#include "radio/FastPace.h"
#include "radio/Wire.h"

namespace zok::radio {

namespace {

// The defaults serve failures that come before any word was exchanged; the loops pass the address
// and the count reached.
[[noreturn]] void fail(LinkFailure failure, int parameterByte = 0, int wordAddress = 0, int wordsTransferred = 0) {
    throw LinkFault(failure, parameterByte, wordAddress, wordsTransferred);
}

// The first read of the drain ignores a receive fault and reads again: the
// byte stays waiting until it is read without one.
void readFirstDrainByte(SerialPort& port) {
    for (;;) {
        try {
            port.readByte();
            return;
        } catch (const Fault& fault) {
            if (!isReceiveFault(fault)) throw;
        }
    }
}

// Takes what the interface sent after the wake-up. One that keeps sending
// past the drain's bounds never engaged.
void drainWakeUpAnswer(const Line& line) {
    readFirstDrainByte(line.port);
    const double deadline = line.clock.now() + drainLimitSeconds;
    // Starts at 1 for the byte readFirstDrainByte took. The 4096th byte is therefore still
    // accepted, and the drain fails only if another is waiting after it.
    int drained = 1;
    while (line.port.waiting() > 0) {
        if (drained >= drainLimitBytes || line.clock.now() >= deadline) fail(LinkFailure::interfaceTimeout);
        line.port.readByte();
        ++drained;
    }
}

bool stopAsked(const StopRequested& stopRequested) {
    // An empty std::function throws when called, so a caller that set no hook is taken as never
    // asking to stop.
    return stopRequested && stopRequested();
}

void report(const Progress& progress, int address, int total) {
    if (progress) progress(address, total);
}

} // namespace

void linkDelay(Clock& clock) {
    double start = clock.now();
    clock.waitUntil(start + linkDelaySeconds);
}

void tonePacing(Speaker& speaker) {
    for (int i = 0; i < 3; ++i) speaker.tone(speakerTiming::pacingFrequency, 1);
}

namespace {

// The parameter byte, and whether the line takes wire time: on a line that
// delivers bytes sooner (a pseudo-terminal) a stray byte cannot be told by
// its time.
struct Opened {
    int parameterByte = 0;
    bool timedWire = true;
};

Opened open(const Line& line, Pace pace) {
    SerialPort& port = line.port;
    port.send(wire::wakeUpSequence());
    linkDelay(line.clock);
    if (port.waiting() == 0) fail(LinkFailure::interfaceTimeout);
    drainWakeUpAnswer(line);

    const double sent = line.clock.now();
    port.send({wire::handshakeByte});
    if (pace == Pace::fast) {
        auto parameterByte = port.readByteWithin(linkDelaySeconds);
        if (!parameterByte) fail(LinkFailure::interfaceTimeout);
        // The port knows its line: a slow process behind a pseudo-terminal
        // may answer as late as a wire would. Only a port that cannot tell
        // leaves it to the handshake's answer, which takes a byte time each
        // way on a wire.
        const bool timedWire = port.takesWireTime().value_or(line.clock.now() - sent >= 1.5 * byteSeconds);
        // Long enough for a byte sent right after it to be in, so that the
        // first word exchange sees it waiting as the described pacing would.
        line.clock.waitFor(1.5 * byteSeconds);
        return {*parameterByte, timedWire};
    }
    linkDelay(line.clock);
    if (port.waiting() == 0) fail(LinkFailure::interfaceTimeout);
    return {port.readByte(), true};
}

} // namespace

int openConnection(const Line& line, Pace pace) { return open(line, pace).parameterByte; }

void checkParameterByte(int parameterByte) {
    if (wire::undefinedParameterByte(parameterByte))
        fail(LinkFailure::undefinedParameterByte, parameterByte);
}

// Any nonzero band code counts as UHF. After checkParameterByte only 0 and 1 remain: byte 1 gives
// code 0, VHF, and byte 5 gives (5 & 12) / 4 = 1, UHF.
Band bandOfRadio(int parameterByte) { return wire::bandCode(parameterByte) == 0 ? Band::vhf : Band::uhf; }

void checkBand(int parameterByte, Band band) {
    if (bandOfRadio(parameterByte) != band) fail(LinkFailure::mismatchedBands, parameterByte);
}

void endConnection(const Line& line) {
    line.port.send({wire::endOfConnectionByte});
}

namespace {

Outcome readLoop(const Line& line, int parameterByte, Words& words, const ReadOptions& options, bool timedWire) {
    SerialPort& port = line.port;
    Outcome outcome;
    outcome.parameterByte = parameterByte;
    outcome.wordCount = wire::wordCount(parameterByte);
    FastPace fast(line, options.pacing, timedWire);
    // After a stray byte (met at a word, or after the last word's answer),
    // the words read again at the described pacing, from the one before it
    // up to the one where it was met: each may bring the stray byte again, if
    // it was the radio's own (it may have come after either answer), so each
    // is let go quiet before the next word is asked for.
    int quietThrough = -1;
    for (int address = 0; address < outcome.wordCount; ++address) {
        if (stopAsked(options.stopRequested)) {
            outcome.stopped = true;
            return outcome;
        }
        if (fast.active()) {
            if (auto answer = fast.read(address)) {
                words[static_cast<std::size_t>(address)] = *answer;
                ++outcome.wordsTransferred;
                report(options.progress, address, outcome.wordCount);
                if (address + 1 < outcome.wordCount || fast.endsQuiet(address)) continue;
            }
            // The word again at the described pacing (or the word before as
            // well: a stray byte may have stood in for it); after the first,
            // as though the third tone of the word before were still sounding.
            if (fast.resumeAt() < address) {
                quietThrough = address;
                address = fast.resumeAt();
            }
            outcome.wordsTransferred = address;
            if (address > 0) line.speaker.tone(speakerTiming::pacingFrequency, 1);
        }
        port.send({wire::readRequest(address)});
        tonePacing(line.speaker);
        if (port.waiting() < 2)
            fail(LinkFailure::incompleteAnswer, parameterByte, address, outcome.wordsTransferred);
        int high = port.readByte();
        int low = port.readByte();
        words[static_cast<std::size_t>(address)] = wire::wordOf(high, low);
        ++outcome.wordsTransferred;
        report(options.progress, address, outcome.wordCount);
        if (address <= quietThrough) letLineGoQuiet(line);
    }
    return outcome;
}

} // namespace

Outcome readWords(const Line& line, int parameterByte, Words& words, const ReadOptions& options) {
    return readLoop(line, parameterByte, words, options, true);
}

// Works without tones or FastPace: each byte has its own wait of 0.5 s, so a word may take up to a
// second. Progress receives the real addresses, 2 and 3, with a total of 2.
void readIdWords(const Line& line, Words& words, const Progress& progress) {
    const int addresses[] = {wordAt::idFirst, wordAt::idSecond};
    for (int address : addresses) {
        line.port.send({wire::readRequest(address)});
        int bytes[2];
        for (int& byte : bytes) {
            auto received = line.port.readByteWithin(idByteWaitSeconds);
            if (!received) fail(LinkFailure::incompleteAnswer, 0, address);
            byte = *received;
        }
        words[static_cast<std::size_t>(address)] = wire::wordOf(bytes[0], bytes[1]);
        report(progress, address, 2);
    }
}

namespace {

// One word at the described pacing: the request, the link delay, the echo.
// False for an echo of other bytes; an echo not whole is link failure.
bool writeDescribed(const Line& line, int parameterByte, int address, std::uint16_t word, int transferred) {
    const std::uint8_t high = wire::highByte(word);
    const std::uint8_t low = wire::lowByte(word);
    line.port.send({wire::writeRequest(address), high, low});
    linkDelay(line.clock);
    if (line.port.waiting() < 2) fail(LinkFailure::incompleteAnswer, parameterByte, address, transferred);
    const int echoHigh = line.port.readByte();
    const int echoLow = line.port.readByte();
    return echoHigh == high && echoLow == low;
}

// The word loop; a failure is thrown as the LinkFault it is, with `outcome`
// kept up to that word and naming the word that may have been written.
void writeLoop(const Line& line, const Words& words, const WriteOptions& options, FastPace& fast, Outcome& outcome) {
    for (int address = 0; address < outcome.wordCount; ++address) {
        if (options.skipOptionWords && wordAt::isOption(address)) continue;
        if (stopAsked(options.stopRequested)) {
            outcome.stopped = true;
            return;
        }
        const std::uint16_t word = words[static_cast<std::size_t>(address)];
        outcome.mayHaveBeenWritten = address;
        if (!(fast.active() && fast.write(address, word))) {
            if (!writeDescribed(line, outcome.parameterByte, address, word, outcome.wordsTransferred))
                fail(LinkFailure::writeNotConfirmed, outcome.parameterByte, address, outcome.wordsTransferred);
        }
        outcome.mayHaveBeenWritten.reset();
        outcome.written.push_back(address);
        ++outcome.wordsTransferred;
        report(options.progress, address, outcome.wordCount);
    }
}

// Every word of the radio, each answer awaited up to the link delay; an
// exchange that is not regular is let go quiet and asked once more. Nullopt
// when a stop was asked between two words.
std::optional<Words> readEveryWord(const Line& line, int parameterByte, int wordCount, bool timedWire,
                                   const StopRequested& stop) {
    Words words{};
    for (int address = 0; address < wordCount; ++address) {
        if (stopAsked(stop)) {
            line.port.note("stopped while reading every word, at word " + std::to_string(address));
            return std::nullopt;
        }
        const std::vector<std::uint8_t> request = {wire::readRequest(address)};
        Answer answer = exchange(line, request, linkDelaySeconds, timedWire);
        if (!answer.word) {
            line.port.note("word " + std::to_string(address) + " asked again: " + answer.irregular);
            letLineGoQuiet(line);
            answer = exchange(line, request, linkDelaySeconds, timedWire);
        }
        if (!answer.word) fail(LinkFailure::incompleteAnswer, parameterByte, address, address);
        words[static_cast<std::size_t>(address)] = *answer.word;
    }
    // A byte after the last answer would meet the next request as its answer.
    line.clock.waitFor(1.5 * byteSeconds);
    if (line.port.waiting() > 0) {
        line.port.note("a byte came after the last answer");
        letLineGoQuiet(line);
    }
    return words;
}

std::vector<WordHeld> differences(const Words& back, const Words& meant, int wordCount) {
    std::vector<WordHeld> differing;
    for (int address = 0; address < wordCount; ++address) {
        const auto a = static_cast<std::size_t>(address);
        if (back[a] != meant[a]) differing.push_back({address, back[a], meant[a]});
    }
    return differing;
}

bool contains(const std::vector<int>& addresses, int address) {
    return std::find(addresses.begin(), addresses.end(), address) != addresses.end();
}

// A stop between two words of the read-back or the mending: no read-back
// shows the radio as it is left, so nothing beyond the words confirmed (and
// one whose request was out) is known of it.
void stoppedUnread(Outcome& outcome) {
    outcome.stopped = true;
    outcome.readBack = false;
    outcome.differing.clear();
}

// After the fast pace fell back: a new connection, whatever state a lost
// byte left the radio in, then every word read back and compared with what
// was meant; each that differs is written at the described pacing, and every
// word is read back once more. `stop` is looked at between any two words
// (a stop there ends it with `outcome.stopped`); the put-back after a stop
// is given none, since the stop is what it is doing.
void readBackAndMend(const Line& line, const Words& meant, const std::vector<bool>& planned,
                     const WriteOptions& options, Outcome& outcome, const StopRequested& stop = {}) {
    line.port.note("reading every word back after the fall-back");
    letLineGoQuiet(line);
    const Opened again = open(line, Pace::fast);
    const int parameterByte = again.parameterByte;
    if (parameterByte != outcome.parameterByte) fail(LinkFailure::undefinedParameterByte, parameterByte);
    std::optional<Words> first = readEveryWord(line, parameterByte, outcome.wordCount, again.timedWire, stop);
    if (!first) return stoppedUnread(outcome);
    Words back = *first;
    for (const WordHeld& wrong : differences(back, meant, outcome.wordCount)) {
        if (stopAsked(stop)) {
            line.port.note("stopped while mending, before word " + std::to_string(wrong.address));
            return stoppedUnread(outcome);
        }
        const int address = wrong.address;
        const bool reported = contains(outcome.written, address);
        outcome.mayHaveBeenWritten = address;
        const bool confirmed = writeDescribed(line, parameterByte, address, wrong.meant, outcome.wordsTransferred);
        outcome.mayHaveBeenWritten.reset();
        outcome.repaired.push_back(address);
        if (!confirmed) continue; // the read-back says what it holds
        outcome.written.push_back(address);
        if (planned[static_cast<std::size_t>(address)] && !reported)
            report(options.progress, address, outcome.wordCount);
    }
    if (!outcome.repaired.empty()) {
        std::optional<Words> last = readEveryWord(line, parameterByte, outcome.wordCount, again.timedWire, stop);
        if (!last) return stoppedUnread(outcome);
        back = *last;
    }
    outcome.readBack = true;
    outcome.differing = differences(back, meant, outcome.wordCount);
    line.port.note(outcome.differing.empty() ? "read back as meant"
                                             : std::to_string(outcome.differing.size()) + " words read back otherwise");
}

// A write stopped after the fast pace fell back: a lost byte may have
// written a word nobody asked for, so every word is read back and put back
// to what the stop leaves meant (the plan's where a word was written and
// confirmed, the radio's from before elsewhere), and the stop then names
// exactly the words written. Where that cannot be shown the stop is a
// failure that lists the words that differ, or the link's own failure.
void putBackAfterStop(const Line& line, const Words& before, const Words& words, const WriteOptions& options,
                      Outcome& outcome) {
    Words meant = before;
    std::vector<bool> planned(static_cast<std::size_t>(outcome.wordCount), false);
    for (int address : outcome.written) {
        meant[static_cast<std::size_t>(address)] = words[static_cast<std::size_t>(address)];
        planned[static_cast<std::size_t>(address)] = true;
    }
    const std::vector<int> writtenBefore = outcome.written;
    try {
        readBackAndMend(line, meant, planned, options, outcome);
    } catch (const LinkFault& fault) {
        outcome.readBack = false;
        outcome.differing.clear();
        throw WriteFault(fault, outcome);
    }
    // A word put back holds what it held before: not one the stop wrote.
    outcome.written = writtenBefore;
    if (!outcome.differing.empty())
        throw WriteFault(LinkFault(LinkFailure::writeNotConfirmed, outcome.parameterByte,
                                   outcome.differing.front().address, outcome.wordsTransferred),
                         outcome);
}

// A write at the fast pace, after the checks and the ID read.
Outcome writeFast(const Line& line, const Opened& opened, const Words& words, const WriteOptions& options) {
    const int parameterByte = opened.parameterByte;
    Outcome outcome;
    outcome.parameterByte = parameterByte;
    outcome.wordCount = wire::wordCount(parameterByte);
    FastPace fast(line, options.pacing, opened.timedWire);
    Words before{};
    if (options.before) {
        before = *options.before;
    } else {
        try {
            std::optional<Words> read =
                readEveryWord(line, parameterByte, outcome.wordCount, opened.timedWire, options.stopRequested);
            if (!read) {
                // Nothing written yet.
                outcome.stopped = true;
                return outcome;
            }
            before = *read;
        } catch (const LinkFault& fault) {
            // Without the words from before nothing could be put back: the
            // write goes at the described pacing, which no radio outruns.
            const std::string why =
                "the radio's words could not be read first (word " + std::to_string(fault.wordAddress) + ")";
            line.port.note("pace described from word 0: " + why);
            if (options.pacing.fellBack) options.pacing.fellBack(0, why);
            letLineGoQuiet(line);
            Pacing described;
            FastPace none(line, described);
            try {
                writeLoop(line, words, options, none, outcome);
            } catch (const LinkFault& failed) {
                throw WriteFault(failed, outcome);
            }
            outcome.irregular = true;
            if (!outcome.stopped) endConnection(line);
            return outcome;
        }
    }
    Words meant = before;
    std::vector<bool> planned(static_cast<std::size_t>(outcome.wordCount), false);
    for (int address = 0; address < outcome.wordCount; ++address) {
        if (options.skipOptionWords && wordAt::isOption(address)) continue;
        planned[static_cast<std::size_t>(address)] = true;
        meant[static_cast<std::size_t>(address)] = words[static_cast<std::size_t>(address)];
    }

    std::optional<LinkFault> failure;
    try {
        writeLoop(line, words, options, fast, outcome);
    } catch (const LinkFault& fault) {
        failure = fault;
    }
    outcome.irregular = fast.fellBack();
    if (outcome.stopped) {
        if (outcome.irregular) putBackAfterStop(line, before, words, options, outcome);
        return outcome;
    }
    if (!outcome.irregular) {
        if (failure) throw WriteFault(*failure, outcome);
        endConnection(line);
        return outcome;
    }
    try {
        readBackAndMend(line, meant, planned, options, outcome, options.stopRequested);
    } catch (const LinkFault& fault) {
        outcome.readBack = false;
        outcome.differing.clear();
        throw WriteFault(failure ? *failure : fault, outcome);
    }
    if (outcome.stopped) return outcome;
    if (!outcome.differing.empty()) {
        throw WriteFault(LinkFault(LinkFailure::writeNotConfirmed, parameterByte, outcome.differing.front().address,
                                   outcome.wordsTransferred),
                         outcome);
    }
    // Every planned word now holds what was planned.
    outcome.wordsTransferred = static_cast<int>(std::count(planned.begin(), planned.end(), true));
    outcome.mayHaveBeenWritten.reset();
    endConnection(line);
    return outcome;
}

} // namespace

Outcome writeWords(const Line& line, int parameterByte, const Words& words, const WriteOptions& options) {
    Outcome outcome;
    outcome.parameterByte = parameterByte;
    outcome.wordCount = wire::wordCount(parameterByte);
    FastPace fast(line, options.pacing);
    try {
        writeLoop(line, words, options, fast, outcome);
    } catch (const LinkFault& fault) {
        outcome.irregular = fast.fellBack();
        throw WriteFault(fault, outcome);
    }
    outcome.irregular = fast.fellBack();
    return outcome;
}

Outcome readRadio(const Line& line, Words& words, const ReadOptions& options) {
    const Opened opened = open(line, options.pacing.pace);
    const int parameterByte = opened.parameterByte;
    if (options.parameterByteTaken) options.parameterByteTaken(parameterByte);
    checkParameterByte(parameterByte);
    Outcome outcome = readLoop(line, parameterByte, words, options, opened.timedWire);
    if (!outcome.stopped) endConnection(line);
    return outcome;
}

Outcome writeRadio(const Line& line, Words& words, const WriteOptions& options) {
    const Opened opened = open(line, options.pacing.pace);
    const int parameterByte = opened.parameterByte;
    checkParameterByte(parameterByte);
    checkBand(parameterByte, options.band);
    if (options.radioChecked) options.radioChecked(parameterByte);
    if (options.keepRadioId) {
        if (stopAsked(options.stopRequested)) {
            Outcome stopped;
            stopped.parameterByte = parameterByte;
            stopped.wordCount = wire::wordCount(parameterByte);
            stopped.stopped = true;
            return stopped;
        }
        readIdWords(line, words, options.progress);
        if (options.radioIdRead) options.radioIdRead();
    }
    if (options.pacing.pace == Pace::fast) return writeFast(line, opened, words, options);
    Outcome outcome = writeWords(line, parameterByte, words, options);
    if (!outcome.stopped) endConnection(line);
    return outcome;
}

} // namespace zok::radio
