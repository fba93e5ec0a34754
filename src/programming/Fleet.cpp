#include "programming/Fleet.h"

#include <exception>
#include <filesystem>
#include <thread>

#include "programming/WriteRadio.h"

namespace zok::programming {

namespace fs = std::filesystem;

Expected<void, Failure> distinctRadios(const std::vector<std::string>& devices) {
    std::vector<std::string> real;
    for (const std::string& device : devices) {
        std::error_code error;
        const fs::path canonical = fs::canonical(device, error);
        // A device that is not there is not the same as any other; its open says so.
        real.push_back(error ? device : canonical.string());
    }
    for (std::size_t i = 0; i < devices.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (real[i] == real[j]) {
                Failure failure =
                    refusedBecause(devices[j] + " and " + devices[i] + " are one radio (" + real[i] + "): name it once",
                                   Phase::reading);
                failure.path = real[i];
                return unexpected(std::move(failure));
            }
    return {};
}

Expected<std::vector<RadioOutcome>, Failure> writeFleet(const Station& station, const WritePlan& plan,
                                                        const std::vector<std::string>& devices, const Events& events) {
    if (auto distinct = distinctRadios(devices); !distinct) return unexpected(distinct.error());
    if (auto fits = refusedBeforeAnyRadio(plan); !fits)
        return unexpected(refusedBecause(fits.error().reason, Phase::reading));
    std::vector<std::optional<RadioOutcome>> outcomes(devices.size());
    {
        std::vector<std::jthread> threads;
        for (std::size_t slot = 0; slot < devices.size(); ++slot)
            threads.emplace_back([&, slot] {
                const int at = static_cast<int>(slot);
                try {
                    outcomes[slot] = writeRadioOn(station, plan, devices[slot], at, at, events);
                } catch (const std::exception& e) {
                    // Nothing the outside world does gets here; a fault of the program
                    // still ends this radio alone, told, and not the others.
                    Failure failure = refusedBecause(std::string("unexpected failure: ") + e.what(), Phase::writing);
                    outcomes[slot] = RadioOutcome(unexpected(failure));
                    events.ended(at, *outcomes[slot]);
                }
            });
    }
    std::vector<RadioOutcome> results;
    for (auto& outcome : outcomes) results.push_back(std::move(*outcome));
    return results;
}

} // namespace zok::programming
