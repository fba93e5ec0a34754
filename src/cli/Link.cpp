#include "cli/Link.h"

#include "programming/RadioPage.h"
#include "radio/Wire.h"

namespace zok::cli {

namespace {

// Passes everything on and notes whether more than the wake-up went out, so
// that a silent interface can be told from one that woke but never engaged.
class WatchedPort : public SerialPort {
  public:
    explicit WatchedPort(SerialPort& inner) : inner_(inner) {}
    void send(const std::vector<std::uint8_t>& bytes) override {
        inner_.send(bytes);
        sent_ += bytes.size();
    }
    int waiting() override { return inner_.waiting(); }
    int readByte() override { return inner_.readByte(); }
    std::optional<int> readByteWithin(double seconds) override { return inner_.readByteWithin(seconds); }
    void note(const std::string& text) override { inner_.note(text); }
    bool handshakeSent() const { return sent_ > wire::wakeUpSequence().size(); }

  private:
    SerialPort& inner_;
    std::size_t sent_ = 0;
};

template <typename Transfer>
LinkResult runOn(const std::string& device, Context& context, TransferContext transfer, Transfer run) {
    LinkResult result;
    std::unique_ptr<SerialPort> port;
    try {
        port = context.openDevice(device);
    } catch (const Fault& fault) {
        result.failure = openFailure(fault, context.describeDevice ? context.describeDevice(device) : DeviceReport{});
        return result;
    }
    WatchedPort watched(*port);
    Speaker speaker(context.clock);
    speaker.keepHistory(false);
    radio::Line line{watched, context.clock, speaker};
    radio::Pacing pacing = context.pacing;
    result.pace = pacing.pace;
    pacing.fellBack = [&result](int address, const std::string& why) {
        result.describedFrom = address;
        result.describedBecause = why;
    };
    try {
        result.outcome = run(line, pacing);
        result.stopped = result.outcome.stopped;
        result.ok = !result.stopped;
    } catch (const RadioRefused& refused) {
        result.failure = refused.what();
    } catch (const radio::WriteFault& fault) {
        transfer.handshakeSent = watched.handshakeSent();
        result.outcome = fault.outcome;
        result.outcome.parameterByte = fault.parameterByte;
        result.outcome.wordsTransferred = fault.wordsTransferred;
        result.failure = transferFailure(fault, transfer);
    } catch (const LinkFault& fault) {
        transfer.handshakeSent = watched.handshakeSent();
        result.outcome.parameterByte = fault.parameterByte;
        result.outcome.wordsTransferred = fault.wordsTransferred;
        result.failure = transferFailure(fault, transfer);
    } catch (const Fault& fault) {
        result.failure = transferFailure(fault, transfer);
    }
    return result; // the port closes here, without the end byte unless the engine sent it
}

radio::StopRequested stopOf(Context& context) {
    return [&context] { return context.stopRequested.load(); };
}

} // namespace

LinkResult readOn(const std::string& device, Context& context, Page& page, const radio::Progress& progress) {
    TransferContext transfer;
    transfer.writing = false;
    return runOn(device, context, transfer, [&](const radio::Line& line, const radio::Pacing& pacing) {
        radio::ReadOptions options;
        options.pacing = pacing;
        options.progress = progress;
        options.stopRequested = stopOf(context);
        return readPage(line, page, options);
    });
}

LinkResult writeOn(const std::string& device, Context& context, Page& page, radio::WriteOptions options,
                   const std::string& file) {
    TransferContext transfer;
    transfer.writing = true;
    transfer.imageBand = page.bandFlag;
    transfer.file = file;
    options.stopRequested = stopOf(context);
    return runOn(device, context, transfer, [&](const radio::Line& line, const radio::Pacing& pacing) {
        options.pacing = pacing;
        return writePage(line, page, options);
    });
}

LinkResult probeOn(const std::string& device, Context& context, radio::Words& words) {
    TransferContext transfer;
    transfer.writing = false;
    // No word loop: the ID words are taken as they come at either pace.
    return runOn(device, context, transfer, [&](const radio::Line& line, const radio::Pacing&) {
        radio::Outcome outcome;
        outcome.parameterByte = radio::openConnection(line);
        radio::checkParameterByte(outcome.parameterByte);
        outcome.wordCount = wire::wordCount(outcome.parameterByte);
        radio::readIdWords(line, words);
        outcome.wordsTransferred = 2;
        radio::endConnection(line);
        return outcome;
    });
}

std::string paceNote(const LinkResult& result, const std::string& transfer) {
    if (result.pace != radio::Pace::fast || result.describedFrom < 0) return "";
    return (transfer.empty() ? "" : transfer + " ") + "at the described pacing from word " +
           std::to_string(result.describedFrom) + " on: " + result.describedBecause;
}

std::string paceNotes(radio::Pace pace, const std::vector<std::string>& notes) {
    if (pace != radio::Pace::fast) return "";
    std::string text = " (fast pace";
    for (const std::string& note : notes)
        if (!note.empty()) text += "; " + note;
    return text + ")";
}

programming::Station stationOf(Context& context) {
    programming::Station station(context.clock);
    station.openDevice = context.openDevice;
    station.describeDevice = context.describeDevice;
    station.timeStamp = context.timeStamp;
    station.stopRequested = [&context] { return context.stopRequested.load(); };
    station.stopSignal = context.stopSignal;
    station.pacing = context.pacing;
    return station;
}

std::string phaseName(programming::Phase phase) {
    switch (phase) {
    case programming::Phase::probing: return "probing";
    case programming::Phase::reading: return "reading";
    case programming::Phase::backup: return "backup";
    case programming::Phase::writing: return "writing";
    case programming::Phase::verifying: return "verifying";
    }
    return "reading";
}

std::string failureText(const programming::Failure& failure, const TransferContext& given) {
    using programming::FailureKind;
    switch (failure.kind) {
    case FailureKind::couldNotOpen:
    case FailureKind::portRefused:
        return failure.fault ? openFailure(*failure.fault, failure.device) : "cannot be opened";
    case FailureKind::link: {
        TransferContext transfer = given;
        transfer.handshakeSent = failure.handshakeSent;
        if (failure.linkFault) return transferFailure(*failure.linkFault, transfer);
        if (failure.fault) return transferFailure(*failure.fault, transfer);
        return "the link failed";
    }
    case FailureKind::refused: return failure.reason;
    case FailureKind::file:
        return failure.path + ": " + failure.reason + (failure.fault ? ": " + faultWords(failure.fault->number) : "");
    case FailureKind::stopped: return "stopped";
    case FailureKind::notVerified: return "verification failed";
    }
    return failure.reason;
}

std::vector<std::string> paceNoteTexts(const std::vector<programming::PaceNote>& notes) {
    std::vector<std::string> texts;
    for (const programming::PaceNote& note : notes) {
        std::string transfer;
        if (note.phase == programming::Phase::backup) transfer = "the backup read ";
        if (note.phase == programming::Phase::reading) transfer = "the read before the write ";
        if (note.phase == programming::Phase::verifying) transfer = "reading back ";
        texts.push_back(transfer + "at the described pacing from word " + std::to_string(note.fromWord) +
                        " on: " + note.because);
    }
    return texts;
}

} // namespace zok::cli
