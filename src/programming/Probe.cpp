/*
 * Probes several radios in parallel and returns their outcomes in the order of the devices, and
 * reads a radio's band and channel count from its parameter byte.
 */
#include "programming/Probe.h"

#include <exception>
#include <optional>
#include <thread>

#include "radio/Radio.h"
#include "radio/Wire.h"

namespace zok::programming {

std::vector<ProbeOutcome> probeRadios(const Station& station, const std::vector<std::string>& devices) {
    std::vector<std::optional<ProbeOutcome>> outcomes(devices.size());
    {
        // Leaving this block joins the threads, so it must close before the outcomes are read.
        // Each thread writes only its own slot of a vector sized beforehand, which needs no lock.
        std::vector<std::jthread> threads;
        for (std::size_t slot = 0; slot < devices.size(); ++slot)
            threads.emplace_back([&, slot] {
                // An exception escaping a thread would terminate the whole program.
                try {
                    outcomes[slot] = probeRadioOn(station, devices[slot]);
                } catch (const std::exception& e) {
                    // A fault of the program ends this probe alone, and not the others.
                    outcomes[slot] = ProbeOutcome(
                        unexpected(refusedBecause(std::string("unexpected failure: ") + e.what(), Phase::probing)));
                }
            });
    }
    std::vector<ProbeOutcome> results;
    for (auto& outcome : outcomes) results.push_back(std::move(*outcome));
    return results;
}

Band bandOfParameter(int parameterByte) { return radio::bandOfRadio(parameterByte); }

int channelsOfParameter(int parameterByte) { return wire::channelCountCode(parameterByte) == 1 ? 14 : 2; }

} // namespace zok::programming
