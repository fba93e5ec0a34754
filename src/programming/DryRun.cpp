#include "programming/DryRun.h"

#include <exception>
#include <optional>
#include <thread>

#include "image/WordMap.h"
#include "programming/Fleet.h"
#include "programming/Transfer.h"
#include "radio/Wire.h"

namespace zok::programming {

radio::Words wordsAfterWrite(const WritePlan& plan, const radio::Words& written, const radio::Words& radio,
                             int parameterByte) {
    radio::Words after = radio;
    for (int address = 0; address < wire::wordCount(parameterByte); ++address) {
        // A word file puts back the option words too.
        if (!plan.writeOptionWords && !plan.wordFile && wordAt::isOption(address)) continue;
        if (plan.keepId && (address == wordAt::idFirst || address == wordAt::idSecond)) continue;
        after[static_cast<std::size_t>(address)] = written[static_cast<std::size_t>(address)];
    }
    return after;
}

DryRunOutcome dryRunOn(const Station& station, const WritePlan& plan, const std::string& device, int slot, int number,
                       const Events& events) {
    RadioOutcome read = readRadioOn(station, device, slot, events, Phase::reading);
    if (!read) return unexpected(std::move(read.error()));
    DryRunResult run;
    run.read = std::move(*read);
    const int parameterByte = run.read.parameterByte;
    const radio::Words& radioWords = run.read.page.imageMemory;
    // A channel list has no band of its own: it goes onto the radio's
    // programming, and rows the radio's band cannot hold refuse it there.
    if (!plan.channelList) {
        try {
            radio::checkBand(parameterByte, plan.page.bandFlag);
        } catch (const LinkFault& fault) {
            return unexpected(linkFailed(fault, Phase::writing, false));
        }
    }
    auto planned = planForRadio(plan, run.read.page, number);
    if (!planned) return unexpected(std::move(planned.error()));
    run.leftOut = planned->leftOut;
    run.keptNote = planned->keptNote;
    auto fit = fitToShape(plan, plan.page, parameterByte);
    if (!fit) return unexpected(std::move(fit.error()));
    // A channel list was fitted as it was put onto the radio: what it left out stays said.
    if (!plan.channelList) run.leftOut = *fit;
    run.changes = wordChanges(radioWords, wordsAfterWrite(plan, planned->page.imageMemory, radioWords, parameterByte),
                              parameterByte);
    return run;
}

Expected<std::vector<DryRunOutcome>, Failure>
dryRunFleet(const Station& station, const WritePlan& plan, const std::vector<std::string>& devices,
            const Events& events, const std::function<void(int slot, const DryRunOutcome&)>& ended) {
    if (auto distinct = distinctRadios(devices); !distinct) return unexpected(distinct.error());
    std::vector<std::optional<DryRunOutcome>> outcomes(devices.size());
    {
        std::vector<std::jthread> threads;
        for (std::size_t slot = 0; slot < devices.size(); ++slot)
            threads.emplace_back([&, slot] {
                const int at = static_cast<int>(slot);
                try {
                    outcomes[slot] = dryRunOn(station, plan, devices[slot], at, at, events);
                } catch (const std::exception& e) {
                    // A fault of the program ends this radio alone, told, and not the others.
                    outcomes[slot] = DryRunOutcome(
                        unexpected(refusedBecause(std::string("unexpected failure: ") + e.what(), Phase::reading)));
                }
                if (ended) ended(at, *outcomes[slot]);
            });
    }
    std::vector<DryRunOutcome> results;
    for (auto& outcome : outcomes) results.push_back(std::move(*outcome));
    return results;
}

} // namespace zok::programming
