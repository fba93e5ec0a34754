#pragma once
// The bench in a browser: a local HTTP server that serves the page, the API
// and the event stream, every request checked by the rules of web/Guard.h.
//
//   BenchServer server(bench);
//   std::optional<int> port = server.bind();   // none: the address is taken or not ours
//   server.run([] { return stopAsked; });     // serves until stop() or the stop is asked
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "web/Bench.h"

namespace zok::web {

// The most a request's body may hold.
inline constexpr std::size_t largestBody = 1024 * 1024;

class BenchServer {
  public:
    explicit BenchServer(Bench bench);
    ~BenchServer();
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    // Binds the listen address; the port it got (the one asked, or a free one
    // for port 0), none when it cannot listen there.
    std::optional<int> bind();
    // "http://127.0.0.1:8454/?token=...": the address to open.
    std::string openAddress() const;
    // Serves until stop() is called or `stopAsked` says so (asked about ten
    // times a second); then stops every job and waits for it.
    void run(const std::function<bool()>& stopAsked = {});
    // Safe from any thread.
    void stop();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace zok::web
