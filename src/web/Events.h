#pragma once
// The jobs' progress as one stream that every open page follows: each event
// gets the next number, and a reader waits for the events after the last it
// saw. The newest events are kept, so that a page that opens late still sees
// how the running jobs stand.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace zok::web {

struct Event {
    std::uint64_t number = 0;
    std::string type; // the SSE event name: "job", "radio"
    std::string data; // one line of JSON
};

class EventStream {
  public:
    void publish(const std::string& type, const std::string& data);
    // The events after `after`, waiting at most `seconds` for one; none when
    // the time ran out or the stream was closed.
    std::vector<Event> after(std::uint64_t after, double seconds);
    // The number of the newest event (0 before any).
    std::uint64_t newest();
    // Ends every wait, now and later: the server is stopping.
    void close();
    bool closed();

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Event> kept_;
    std::uint64_t newest_ = 0;
    bool closed_ = false;
};

} // namespace zok::web
