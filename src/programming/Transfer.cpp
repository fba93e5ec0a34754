/*
 * Reads, probes or writes one radio on a named device and reports either a result or a Failure.
 * Each public transfer hands its body to runOn(), which opens the port, builds the line the
 * protocol engine talks over, runs the body and translates stops and faults. The body returns the
 * engine's outcome, from which the caller then fills its own result. The port lives only as long
 * as that one call, so each transfer opens the device anew.
 */
#include "programming/Transfer.h"

#include "image/WordMap.h"
#include "programming/RadioPage.h"
#include "radio/Wire.h"

namespace zok::programming {

namespace {

// Passes everything on and notes whether more than the wake-up went out, so
// that a silent interface can be told from one that woke but never engaged.
class WatchedPort : public SerialPort {
  public:
    explicit WatchedPort(SerialPort& inner) : inner_(inner) {}
    void send(const std::vector<std::uint8_t>& bytes) override {
        inner_.send(bytes);
        // Counted after the inner send returns, so bytes of a send that threw are left out.
        sent_ += bytes.size();
    }
    int waiting() override { return inner_.waiting(); }
    int readByte() override { return inner_.readByte(); }
    std::optional<int> readByteWithin(double seconds) override { return inner_.readByteWithin(seconds); }
    void note(const std::string& text) override { inner_.note(text); }
    std::optional<bool> takesWireTime() override { return inner_.takesWireTime(); }
    // Goes by length alone: a total equal to the wake-up's still means that nothing followed it.
    bool handshakeSent() const { return sent_ > wire::wakeUpSequence().size(); }

  private:
    SerialPort& inner_;
    std::size_t sent_ = 0;
};

// Runs `run` over the device's port and turns whatever it throws into a
// Failure; a stop the engine reports is a Failure too.
template <typename Run>
Expected<TransferDone, Failure> runOn(const Station& station, const std::string& device, Phase phase, Run run) {
    std::unique_ptr<SerialPort> port;
    try {
        port = station.openDevice(device);
    } catch (const Fault& fault) {
        // describeDevice may be unset; the failure is then built from an empty report.
        Failure failure = openFailed(fault, station.describeDevice ? station.describeDevice(device) : DeviceReport{});
        failure.phase = phase;
        return unexpected(std::move(failure));
    }
    WatchedPort watched(*port);
    Speaker speaker(station.clock);
    speaker.keepHistory(false);
    radio::Line line{watched, station.clock, speaker};
    // A copy, because the station is const and may serve several threads, while the callback set
    // below belongs to this transfer.
    radio::Pacing pacing = station.pacing;
    std::optional<PaceNote> note;
    // A later fallback overwrites an earlier one, so at most one note leaves the transfer. It is
    // kept outside the body so that the failure paths can attach it too.
    pacing.fellBack = [&note, phase](int address, const std::string& because) {
        note = PaceNote{phase, address, because};
    };
    const auto withNote = [&note](Failure failure) {
        if (note) failure.paceNotes.push_back(*note);
        return unexpected(std::move(failure));
    };
    try {
        // The note is filled in while `run` works, so it can be copied into `done` only
        // afterwards.
        TransferDone done{run(line, pacing), std::nullopt};
        done.paceNote = note;
        if (done.outcome.stopped)
            return withNote(
                stoppedWith(stoppedBy(station.signalOfStop(), phase, done.outcome.wordsTransferred), done.outcome));
        return done;
    } catch (const RadioRefusal& refusal) {
        return withNote(refusedBecause(refusal.reason, phase));
    } catch (const radio::WriteFault& fault) {
        // What the write came to before it failed: kept as facts, since a
        // plain link failure would lose them.
        Failure failure = linkFailed(fault, phase, watched.handshakeSent());
        failure.written = fault.outcome.written;
        failure.mayHaveBeenWritten = fault.outcome.mayHaveBeenWritten;
        failure.readBack = fault.outcome.readBack;
        failure.repaired = fault.outcome.repaired;
        for (const radio::WordHeld& word : fault.outcome.differing)
            failure.differing.push_back({word.address, word.holds, word.meant});
        return withNote(std::move(failure));
    } catch (const LinkFault& fault) {
        return withNote(linkFailed(fault, phase, watched.handshakeSent()));
    } catch (const Fault& fault) {
        return withNote(portFailed(fault, phase));
    }
    // The port closes as it goes out of scope, without the end byte unless the engine sent it.
}

// Keeps a reference to the station, so the returned function must not outlive it. The callers here
// use it only within their own call.
radio::StopRequested stopOf(const Station& station) {
    return [&station] { return station.stopping(); };
}

} // namespace

// Drops every space, inner ones too: a text "AB 12 " becomes "AB12".
std::string idOfWords(std::uint16_t first, std::uint16_t second) {
    std::string id;
    for (char c : idText(first, second))
        if (c != ' ') id += c;
    return id;
}

RadioOutcome readRadioOn(const Station& station, const std::string& device, int slot, const Events& events, Phase phase,
                         std::function<void(int parameterByte)> radioChecked) {
    Page page = defaultPage();
    int done = 0;
    auto read = runOn(station, device, phase, [&](const radio::Line& line, const radio::Pacing& pacing) {
        radio::ReadOptions options;
        options.pacing = pacing;
        options.stopRequested = stopOf(station);
        // A parameter byte the radio does not define is the engine's to refuse.
        if (radioChecked)
            options.parameterByteTaken = [&](int parameterByte) {
                // The caller hears only of defined bytes, so radioChecked need not handle one that
                // is about to be refused.
                if (!wire::undefinedParameterByte(parameterByte)) radioChecked(parameterByte);
            };
        options.progress = [&](int, int total) {
            // The phase is announced with the first word, when the total is known: a total of 64
            // gives phase(64), then words 1, 2 and so on. A read that fails before any word
            // announces no phase. The count is kept here, not taken from the engine's first
            // argument.
            if (done == 0) events.phase(slot, phase, total);
            events.words(slot, ++done);
        };
        return readPage(line, page, options);
    });
    // The words read so far go with the local page: a failed read hands back only the Failure.
    if (!read) return unexpected(std::move(read.error()));
    RadioResult result;
    result.device = device;
    result.parameterByte = read->outcome.parameterByte;
    result.wordCount = read->outcome.wordCount;
    result.wordsTransferred = read->outcome.wordsTransferred;
    result.page = std::move(page);
    if (read->paceNote) result.paceNotes.push_back(*read->paceNote);
    return result;
}

Expected<ProbeResult, Failure> probeRadioOn(const Station& station, const std::string& device) {
    radio::Words words{};
    // No word loop: the ID words are taken as they come at either pace.
    auto probe = runOn(station, device, Phase::probing, [&](const radio::Line& line, const radio::Pacing&) {
        // The steps of a connection in order. A throw from one of them skips the rest,
        // endConnection() included, and runOn() turns the fault into a Failure. No stop flag is
        // passed in, so a stop request does not cut a probe short.
        radio::Outcome outcome;
        outcome.parameterByte = radio::openConnection(line);
        radio::checkParameterByte(outcome.parameterByte);
        outcome.wordCount = wire::wordCount(outcome.parameterByte);
        radio::readIdWords(line, words);
        outcome.wordsTransferred = 2;
        radio::endConnection(line);
        return outcome;
    });
    if (!probe) return unexpected(std::move(probe.error()));
    ProbeResult result;
    result.parameterByte = probe->outcome.parameterByte;
    result.wordCount = probe->outcome.wordCount;
    result.idWords = {words[wordAt::idFirst], words[wordAt::idSecond]};
    result.id = idOfWords(words[wordAt::idFirst], words[wordAt::idSecond]);
    return result;
}

// `options` is a copy whose stop check and pacing are replaced by the station's, whatever the
// caller set. `page` is a reference because writePage() may put the radio's own ID into it, which
// the caller then sees.
Expected<TransferDone, Failure> writePageOn(const Station& station, const std::string& device, Page& page,
                                            radio::WriteOptions options) {
    options.stopRequested = stopOf(station);
    return runOn(station, device, Phase::writing, [&](const radio::Line& line, const radio::Pacing& pacing) {
        options.pacing = pacing;
        return writePage(line, page, options);
    });
}

} // namespace zok::programming
