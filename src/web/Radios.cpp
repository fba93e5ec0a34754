#include "web/Radios.h"

#include "image/WordMap.h"
#include "programming/RadioPage.h"

namespace zok::web {

namespace {

std::string idOfWords(const radio::Words& words) {
    std::string id;
    for (char c : idText(words[wordAt::idFirst], words[wordAt::idSecond]))
        if (c != ' ') id += c;
    return id;
}

std::string linkFailureText(const LinkFault& fault) {
    switch (fault.failure) {
    case LinkFailure::interfaceTimeout: return "no answer from the radio's interface";
    case LinkFailure::undefinedParameterByte: return "the radio gave an undefined parameter byte";
    case LinkFailure::mismatchedBands: return "the radio is not of the page's band";
    case LinkFailure::writeNotConfirmed: return "a written word was not confirmed";
    case LinkFailure::incompleteAnswer: break;
    }
    return "the radio's answer was incomplete";
}

template <typename Transfer>
RadioResult runOn(const Bench& bench, const std::string& device, const RadioEvents& events, Transfer transfer) {
    RadioResult result;
    if (events.phase) events.phase("open");
    std::unique_ptr<SerialPort> port;
    try {
        port = bench.devices.open(device);
    } catch (const Fault& fault) {
        result.failureKind = "open";
        result.faultNumber = fault.number;
        result.failure = "the port could not be opened (fault " + std::to_string(fault.number) + ")";
        return result;
    }
    Speaker speaker(bench.clock);
    speaker.keepHistory(false);
    radio::Line line{*port, bench.clock, speaker};
    try {
        radio::Outcome outcome = transfer(line, result);
        result.parameterByte = outcome.parameterByte;
        result.wordCount = outcome.wordCount;
        result.wordsTransferred = outcome.wordsTransferred;
        result.stopped = outcome.stopped;
        result.ok = !outcome.stopped;
        if (result.stopped) {
            result.failureKind = "stopped";
            result.failure = "stopped";
        }
    } catch (const LinkFault& fault) {
        result.failureKind = "link";
        result.faultNumber = errorNumberOf(fault.failure);
        result.parameterByte = fault.parameterByte;
        result.wordsTransferred = fault.wordsTransferred;
        result.failure = linkFailureText(fault);
    } catch (const Fault& fault) {
        result.failureKind = "fault";
        result.faultNumber = fault.number;
        result.failure = "the port failed (fault " + std::to_string(fault.number) + ")";
    }
    return result;
}

} // namespace

RadioResult readRadioAt(const Bench& bench, const std::string& device, const RadioEvents& events,
                        const std::function<bool()>& stop, std::optional<radio::Pace> pace) {
    return runOn(bench, device, events, [&](const radio::Line& line, RadioResult& result) {
        Page page = defaultPage();
        radio::ReadOptions options;
        options.pacing = bench.pacing;
        if (pace) options.pacing.pace = *pace;
        options.stopRequested = stop;
        int done = 0;
        options.progress = [&](int, int total) {
            if (done == 0 && events.phase) events.phase("read");
            if (events.words) events.words(++done, total);
        };
        radio::Outcome outcome = readPage(line, page, options);
        if (!outcome.stopped) {
            result.page = page;
            result.id = idOfWords(page.imageMemory);
            if (events.idKnown) events.idKnown(result.id);
        }
        return outcome;
    });
}

RadioResult writeRadioAt(const Bench& bench, const std::string& device, Page page, const WriteChoices& choices,
                         const RadioEvents& events, const std::function<bool()>& stop) {
    return runOn(bench, device, events, [&](const radio::Line& line, RadioResult& result) {
        if (!choices.id.empty()) page.settingText[valueAt::idNumber] = choices.id;
        encodePage(page, choices.quietLink);
        radio::WriteOptions options;
        options.pacing = bench.pacing;
        if (choices.pace) options.pacing.pace = *choices.pace;
        options.band = page.bandFlag;
        options.keepRadioId = choices.keepId;
        options.skipOptionWords = !choices.writeOptionWords;
        options.stopRequested = stop;
        int done = 0;
        options.progress = [&](int, int total) {
            if (done == 0 && events.phase) events.phase("write");
            if (events.words) events.words(++done, total);
        };
        options.radioIdRead = [&] {
            done = 0;
            result.id = idOfWords(page.imageMemory);
            if (events.idKnown) events.idKnown(result.id);
        };
        radio::Outcome outcome = writePage(line, page, options);
        if (!choices.keepId) {
            result.id = idOfWords(page.imageMemory);
            if (events.idKnown && !outcome.stopped) events.idKnown(result.id);
        }
        return outcome;
    });
}

} // namespace zok::web
