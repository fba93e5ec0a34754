/*
 * Numbers and stores events under one mutex, and wakes readers through one condition variable.
 * publish() and close() change the state under the lock and notify after releasing it, so a woken
 * reader in after() need not wait for them.
 */
#include "web/Events.h"

#include <chrono>

namespace zok::web {

namespace {
// Enough for a long production line's last rows; a page that falls further
// behind starts again from the oldest kept.
constexpr std::size_t keptEvents = 4096;
} // namespace

void EventStream::publish(const std::string& type, const std::string& data) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        kept_.push_back(Event{++newest_, type, data});
        if (kept_.size() > keptEvents) kept_.pop_front();
    }
    changed_.notify_all();
}

std::vector<Event> EventStream::after(std::uint64_t after, double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is tested before sleeping, so a reader that is behind returns at once.
    changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return closed_ || newest_ > after; });
    std::vector<Event> events;
    if (closed_) return events;
    // After 5000 events, 905 to 5000 are kept, and a reader asking from 0 starts at 905.
    for (const Event& event : kept_)
        if (event.number > after) events.push_back(event);
    return events;
}

std::uint64_t EventStream::newest() {
    std::lock_guard<std::mutex> lock(mutex_);
    return newest_;
}

void EventStream::close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

bool EventStream::closed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
}

} // namespace zok::web
