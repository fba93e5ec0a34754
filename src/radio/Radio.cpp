/*
 * Carries out whole transfers with a radio over one Line. Reading and writing share the same
 * frame: open the connection, check the parameter byte, run a word loop, and send the end byte
 * unless the caller stopped it. Each loop tries FastPace first and drops to the fixed waits for
 * the same word when that gives up. Link failures leave as LinkFault exceptions, which skip the
 * end byte as well.
 */
#include "radio/Radio.h"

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

int openConnection(const Line& line) {
    SerialPort& port = line.port;
    port.send(wire::wakeUpSequence());
    linkDelay(line.clock);
    // This looks just once, after the delay, so an interface that answers later than 0.2 s counts
    // as silent.
    if (port.waiting() == 0) fail(LinkFailure::interfaceTimeout);
    drainWakeUpAnswer(line);

    port.send({wire::handshakeByte});
    linkDelay(line.clock);
    if (port.waiting() == 0) fail(LinkFailure::interfaceTimeout);
    // The drain left nothing waiting before the handshake, which is why the next byte can be taken
    // as the parameter byte.
    return port.readByte();
}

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

// Expects a parameter byte that passed its check, as bit 0 alone decides the length: 5 gives 64
// words, 4 gives 16.
Outcome readWords(const Line& line, int parameterByte, Words& words, const ReadOptions& options) {
    SerialPort& port = line.port;
    Outcome outcome;
    outcome.parameterByte = parameterByte;
    outcome.wordCount = wire::wordCount(parameterByte);
    FastPace fast(line, options.pacing);
    for (int address = 0; address < outcome.wordCount; ++address) {
        // Asked before the request goes out, so a stop never leaves an answer outstanding on the
        // line.
        if (stopAsked(options.stopRequested)) {
            outcome.stopped = true;
            return outcome;
        }
        // Assigned only once a whole answer is in, so a word that fails keeps its former value and
        // the ones before it keep what was read.
        std::uint16_t& word = words[static_cast<std::size_t>(address)];
        if (fast.active()) {
            if (auto answer = fast.read(address)) {
                word = *answer;
                ++outcome.wordsTransferred;
                report(options.progress, address, outcome.wordCount);
                continue;
            }
            // The word again at the described pacing; after the first, as
            // though the third tone of the word before were still sounding.
            if (address > 0) line.speaker.tone(speakerTiming::pacingFrequency, 1);
        }
        port.send({wire::readRequest(address)});
        // The tones are the only wait between request and check; without them the answer would be
        // looked for before it could arrive.
        tonePacing(line.speaker);
        // Checked before reading, so a missing byte becomes a link failure naming this address
        // instead of a read on an empty line.
        if (port.waiting() < 2)
            fail(LinkFailure::incompleteAnswer, parameterByte, address, outcome.wordsTransferred);
        int high = port.readByte();
        int low = port.readByte();
        word = wire::wordOf(high, low);
        ++outcome.wordsTransferred;
        report(options.progress, address, outcome.wordCount);
    }
    return outcome;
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

Outcome writeWords(const Line& line, int parameterByte, const Words& words, const WriteOptions& options) {
    SerialPort& port = line.port;
    Outcome outcome;
    outcome.parameterByte = parameterByte;
    outcome.wordCount = wire::wordCount(parameterByte);
    FastPace fast(line, options.pacing);
    for (int address = 0; address < outcome.wordCount; ++address) {
        // Skipped words are neither counted nor reported, so a complete write to a 64-word radio
        // ends with 60 transferred while progress still names a total of 64.
        if (options.skipOptionWords && wordAt::isOption(address)) continue;
        if (stopAsked(options.stopRequested)) {
            outcome.stopped = true;
            return outcome;
        }
        const std::uint16_t word = words[static_cast<std::size_t>(address)];
        // When the fast write gives up, control falls through and this same word is sent again
        // below; active() is false for the words after it.
        if (fast.active() && fast.write(address, word)) {
            ++outcome.wordsTransferred;
            report(options.progress, address, outcome.wordCount);
            continue;
        }
        const std::uint8_t high = wire::highByte(word);
        const std::uint8_t low = wire::lowByte(word);
        port.send({wire::writeRequest(address), high, low});
        linkDelay(line.clock);
        if (port.waiting() < 2)
            fail(LinkFailure::incompleteAnswer, parameterByte, address, outcome.wordsTransferred);
        int echoHigh = port.readByte();
        int echoLow = port.readByte();
        // Both bytes must match before the word counts as transferred, so the total in the fault
        // covers confirmed words only.
        if (echoHigh != high || echoLow != low)
            fail(LinkFailure::writeNotConfirmed, parameterByte, address, outcome.wordsTransferred);
        ++outcome.wordsTransferred;
        report(options.progress, address, outcome.wordCount);
    }
    return outcome;
}

Outcome readRadio(const Line& line, Words& words, const ReadOptions& options) {
    const int parameterByte = openConnection(line);
    // Runs ahead of the check, so the caller learns the byte even when the radio is then refused.
    if (options.parameterByteTaken) options.parameterByteTaken(parameterByte);
    checkParameterByte(parameterByte);
    Outcome outcome = readWords(line, parameterByte, words, options);
    if (!outcome.stopped) endConnection(line);
    return outcome;
}

Outcome writeRadio(const Line& line, Words& words, const WriteOptions& options) {
    const int parameterByte = openConnection(line);
    checkParameterByte(parameterByte);
    // All checks and the caller's own refusal in radioChecked come before the first write request,
    // so a radio of the wrong band is left unchanged.
    checkBand(parameterByte, options.band);
    if (options.radioChecked) options.radioChecked(parameterByte);
    if (options.keepRadioId) {
        // Asked once for the pair of ID words; a stop requested while they are being read takes
        // effect at the first word of writeWords.
        if (stopAsked(options.stopRequested)) {
            Outcome stopped;
            stopped.parameterByte = parameterByte;
            stopped.wordCount = wire::wordCount(parameterByte);
            stopped.stopped = true;
            return stopped;
        }
        // Must precede writeWords: it replaces words 2 and 3 in the caller's array, and the loop
        // then writes the radio's own ID back to it.
        readIdWords(line, words, options.progress);
        if (options.radioIdRead) options.radioIdRead();
    }
    Outcome outcome = writeWords(line, parameterByte, words, options);
    if (!outcome.stopped) endConnection(line);
    return outcome;
}

} // namespace zok::radio
