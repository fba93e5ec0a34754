#include "programming/WriteRadio.h"

#include <algorithm>
#include <optional>

#include "image/WordMap.h"
#include "programming/Backup.h"
#include "programming/Transfer.h"

namespace zok::programming {

namespace {

// The failure with what came before it: the backup saved, the pace notes.
RadioOutcome failedAfter(Failure failure, const RadioResult& sofar) {
    if (sofar.backup) failure.backup = sofar.backup->string();
    failure.idBefore = sofar.idBefore;
    failure.idAfter = sofar.idAfter;
    failure.id = sofar.id;
    std::vector<PaceNote> notes = sofar.paceNotes;
    notes.insert(notes.end(), failure.paceNotes.begin(), failure.paceNotes.end());
    failure.paceNotes = std::move(notes);
    return unexpected(std::move(failure));
}

RadioOutcome writeStages(const Station& station, const WritePlan& plan, const std::string& device, int slot,
                         const IdPlace& place, const Events& events) {
    RadioResult result;
    result.device = device;

    Page old = defaultPage();
    std::optional<radio::Words> before; // the radio's words, as the read before the write found them
    if (plan.readsFirst()) {
        const Phase phase = plan.backupFolder ? Phase::backup : Phase::reading;
        // What the radio's shape refuses is refused on its parameter byte,
        // before any word of the read: a channel list is fitted to what the
        // radio holds, so only the radio's words tell.
        const auto shapeChecked = [&](int parameterByte) {
            if (plan.channelList) return;
            auto fit = fitToShape(plan, plan.page, parameterByte);
            if (!fit) throw RadioRefusal{fit.error().reason};
        };
        RadioOutcome read = readRadioOn(station, device, slot, events, phase, shapeChecked);
        if (!read) return failedAfter(std::move(read.error()), result);
        old = read->page;
        before.emplace();
        std::copy(old.imageMemory.begin(), old.imageMemory.end(), before->begin());
        result.paceNotes = read->paceNotes;
        if (plan.backupFolder) {
            auto saved = saveBackup(old, *plan.backupFolder, device, station.timeStamp ? station.timeStamp() : "");
            if (!saved) return failedAfter(std::move(saved.error()), result);
            result.backup = saved->words;
            result.backupImage = saved->image;
        }
        result.idBefore = idOfWords(old.imageMemory[wordAt::idFirst], old.imageMemory[wordAt::idSecond]);
        events.identified(slot, *result.idBefore);
    }

    auto planned = planForRadio(plan, old);
    if (!planned) return failedAfter(std::move(planned.error()), result);
    result.leftOut = planned->leftOut;
    result.keptNote = planned->keptNote;
    Page written = planned->page;

    // The radio's ID is taken from the order once it is known to take the
    // write, so that a radio refused before leaves its ID to the next.
    bool placed = plan.idFrom.empty();
    const auto takeId = [&]() -> Expected<void, Failure> {
        placed = true;
        auto id = giveId(plan, written, place());
        if (!id) return unexpected(std::move(id.error()));
        result.id = std::move(*id);
        return {};
    };
    if (!placed && plan.readsFirst())
        if (auto given = takeId(); !given) return failedAfter(std::move(given.error()), result);

    std::vector<int> addresses; // the words written and confirmed, in order
    bool loop = !plan.keepId;   // the ID read of keepId comes first
    radio::WriteOptions options;
    // The fast write puts back what it does not plan from these, instead of reading the radio again.
    options.before = before;
    options.keepRadioId = plan.keepId;
    // A word file puts back every word, the option words too, as a backup must.
    options.skipOptionWords = !plan.writeOptionWords && !plan.wordFile;
    options.radioIdRead = [&] {
        loop = true;
        events.identified(slot, idOfWords(written.imageMemory[wordAt::idFirst], written.imageMemory[wordAt::idSecond]));
    };
    options.radioChecked = [&](int parameterByte) {
        auto fit = fitToShape(plan, written, parameterByte);
        if (!fit) throw RadioRefusal{fit.error().reason};
        if (!plan.channelList) result.leftOut = *fit;
        if (!placed)
            if (auto given = takeId(); !given) throw RadioRefusal{given.error().reason};
    };
    const auto isId = [](int a) { return a == wordAt::idFirst || a == wordAt::idSecond; };
    options.progress = [&](int address, int total) {
        if (!loop) return;
        if (addresses.empty())
            events.phase(slot, Phase::writing,
                         options.skipOptionWords ? total - (wordAt::lastOption - wordAt::firstOption + 1) : total);
        addresses.push_back(address);
        events.words(slot, static_cast<int>(addresses.size()));
        if (!plan.keepId && isId(address) && std::count_if(addresses.begin(), addresses.end(), isId) == 2)
            events.identified(slot,
                              idOfWords(written.imageMemory[wordAt::idFirst], written.imageMemory[wordAt::idSecond]));
    };
    auto write = writePageOn(station, device, written, options);
    if (plan.keepId && loop)
        result.idBefore = idOfWords(written.imageMemory[wordAt::idFirst], written.imageMemory[wordAt::idSecond]);
    if (std::count_if(addresses.begin(), addresses.end(), isId) == 2)
        result.idAfter = idOfWords(written.imageMemory[wordAt::idFirst], written.imageMemory[wordAt::idSecond]);
    result.written = addresses;
    result.page = written;
    if (!write) {
        // The engine's own account of a failed write (repairs included) is
        // the truth; a stop or a port's fault brings none, the events' is it.
        if (write.error().written.empty()) write.error().written = addresses;
        return failedAfter(std::move(write.error()), result);
    }
    if (write->paceNote) result.paceNotes.push_back(*write->paceNote);
    const radio::Outcome& outcome = write->outcome;
    result.parameterByte = outcome.parameterByte;
    result.wordCount = outcome.wordCount;
    result.repaired = outcome.repaired;
    if (outcome.readBack) {
        // Read back whole: every word the write planned is known to hold the
        // plan, the ones the radio already held as planned too.
        result.written.clear();
        for (int address = 0; address < outcome.wordCount; ++address)
            if (!(options.skipOptionWords && wordAt::isOption(address))) result.written.push_back(address);
        addresses = result.written;
    }
    result.wordsTransferred = static_cast<int>(result.written.size());
    if (!plan.verify) return result;

    RadioOutcome back = readRadioOn(station, device, slot, events, Phase::verifying);
    if (!back) {
        back.error().written = addresses;
        return failedAfter(std::move(back.error()), result);
    }
    result.paceNotes.insert(result.paceNotes.end(), back->paceNotes.begin(), back->paceNotes.end());
    Failure differs;
    differs.kind = FailureKind::notVerified;
    differs.phase = Phase::verifying;
    differs.written = addresses;
    for (int address : addresses) {
        const auto a = static_cast<std::size_t>(address);
        if (back->page.imageMemory[a] != written.imageMemory[a])
            differs.differing.push_back({address, back->page.imageMemory[a], written.imageMemory[a]});
    }
    if (!differs.differing.empty()) return failedAfter(std::move(differs), result);
    result.verified = true;
    return result;
}

} // namespace

RadioOutcome writeRadioOn(const Station& station, const WritePlan& plan, const std::string& device, int slot,
                          const IdPlace& place, const Events& events) {
    RadioOutcome outcome = writeStages(station, plan, device, slot, place, events);
    events.ended(slot, outcome);
    return outcome;
}

RadioOutcome writeRadioOn(const Station& station, const WritePlan& plan, const std::string& device, int slot,
                          int number, const Events& events) {
    return writeRadioOn(station, plan, device, slot, IdPlace([number] { return number; }), events);
}

} // namespace zok::programming
