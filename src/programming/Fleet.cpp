#include "programming/Fleet.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "image/WordMap.h"
#include "programming/Backup.h"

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

namespace {

// The places of the ID order, handed out in port order to the radios that
// ask: a slot asks once its radio is known to take the write, and waits until
// every slot before it has asked or ended without asking. A slot that ends
// without asking passes its turn on.
class PortOrder {
  public:
    explicit PortOrder(std::size_t slots) : decided_(slots, false) {}

    int take(std::size_t slot) {
        std::unique_lock lock(mutex_);
        turn_.wait(lock, [&] {
            return std::all_of(decided_.begin(), decided_.begin() + slotAt(slot), [](bool d) { return d; });
        });
        decided_[slot] = true;
        const int place = taken_++;
        turn_.notify_all();
        return place;
    }

    void passed(std::size_t slot) {
        std::lock_guard lock(mutex_);
        if (decided_[slot]) return;
        decided_[slot] = true;
        turn_.notify_all();
    }

  private:
    static std::ptrdiff_t slotAt(std::size_t slot) { return static_cast<std::ptrdiff_t>(slot); }

    std::mutex mutex_;
    std::condition_variable turn_;
    std::vector<bool> decided_;
    int taken_ = 0;
};

// An ID word of the failed write was confirmed, or its request was out when the radio stopped.
bool idMayBeOnRadio(const Failure& failure) {
    const auto isId = [](int a) { return a == wordAt::idFirst || a == wordAt::idSecond; };
    return failure.idAfter || std::any_of(failure.written.begin(), failure.written.end(), isId) ||
           (failure.mayHaveBeenWritten && isId(*failure.mayHaveBeenWritten));
}

} // namespace

std::vector<std::string> unusedIds(const WritePlan& plan, std::size_t radios,
                                   const std::vector<RadioOutcome>& outcomes) {
    std::vector<std::string> unused;
    if (plan.idFrom.empty()) return unused;
    std::set<std::string> held;
    for (const RadioOutcome& outcome : outcomes) {
        if (outcome && !outcome->id.empty()) held.insert(outcome->id);
        if (!outcome && !outcome.error().id.empty() && idMayBeOnRadio(outcome.error())) held.insert(outcome.error().id);
    }
    for (std::size_t place = 0; place < radios; ++place) {
        const std::optional<std::string> id = idFrom(plan.idFrom, static_cast<int>(place));
        if (!id) break;
        if (!held.count(*id)) unused.push_back(*id);
    }
    return unused;
}

Expected<std::vector<RadioOutcome>, Failure> writeFleet(const Station& station, const WritePlan& plan,
                                                        const std::vector<std::string>& devices, const Events& events) {
    if (auto distinct = distinctRadios(devices); !distinct) return unexpected(distinct.error());
    if (auto fits = refusedBeforeAnyRadio(plan); !fits)
        return unexpected(refusedBecause(fits.error().reason, Phase::reading));
    std::vector<std::optional<RadioOutcome>> outcomes(devices.size());
    PortOrder order(devices.size());
    {
        std::vector<std::jthread> threads;
        for (std::size_t slot = 0; slot < devices.size(); ++slot)
            threads.emplace_back([&, slot] {
                const int at = static_cast<int>(slot);
                // However the radio ends, the slots after it no longer wait for it.
                struct Pass {
                    PortOrder& order;
                    std::size_t slot;
                    ~Pass() { order.passed(slot); }
                } pass{order, slot};
                try {
                    outcomes[slot] = writeRadioOn(station, plan, devices[slot], at,
                                                  IdPlace([&] { return order.take(slot); }), events);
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
