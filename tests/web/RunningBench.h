#pragma once
// The bench server running in the test's own process on a free port of
// 127.0.0.1, serving a temporary folder, with a client that speaks to it as
// a browser or a script would.
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "DiskFixture.h"
#include "FakeClock.h"
#include "MachineDoubles.h"
#include "MemoryConsole.h"
#include "platform/posix/MonotonicClock.h"
#include "platform/posix/PosixSerial.h"
#include "web/Server.h"

namespace zok::test {

inline const std::string benchToken = "0123456789abcdef0123456789abcdef";

struct RunningBench {
    // `configure` may change the bench before the server starts.
    explicit RunningBench(const std::function<void(web::Bench&)>& configure, Clock* radioClock = nullptr,
                          SerialPorts* radios = nullptr)
        : RunningBench([&configure](web::Bench& bench, MachineDoubles&) { configure(bench); }, radioClock, radios) {}
    // `configure` may change the bench and the machine's doubles before the server starts.
    explicit RunningBench(const std::function<void(web::Bench&, MachineDoubles&)>& configure = {},
                          Clock* radioClock = nullptr, SerialPorts* radios = nullptr)
        : platform(machine.platformWith(console, radioClock ? *radioClock : clock, speaker, random,
                                        radios ? *radios : devices, drives, printer, radios ? *radios : devices)) {
        web::Bench bench(platform, benchToken, {"127.0.0.1", 0}, folder.path());
        // A write job's default backups go to a folder of this test's own.
        bench.userFolders.dataHome = dataHome.path().string();
        if (configure) configure(bench, machine);
        server = std::make_unique<web::BenchServer>(std::move(bench));
        port = server->bind().value_or(0);
        thread = std::thread([this] { server->run(); });
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
        client->set_read_timeout(30, 0);
    }
    ~RunningBench() {
        server->stop();
        thread.join();
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(port); }
    // The headers of a request the page itself would send.
    httplib::Headers withToken(httplib::Headers more = {}) const {
        more.emplace("Authorization", "Bearer " + benchToken);
        return more;
    }

    // The Platform as main.cpp builds it for the bench, with doubles for the
    // machine and, unless a test gives its own, the real clock and devices.
    TempDirectory folder;
    TempDirectory dataHome;
    MonotonicClock clock;
    DeviceSerialPorts devices{clock, false};
    MemoryConsole console;
    Speaker speaker{clock};
    SequenceRandom random{{0.5}};
    Drives drives;
    struct NoPrinter : Printer {
        std::unique_ptr<PrintJob> start() override { return nullptr; }
    } printer;
    MachineDoubles machine;
    Platform platform;
    std::unique_ptr<web::BenchServer> server;
    int port = 0;
    std::thread thread;
    std::unique_ptr<httplib::Client> client;
};

} // namespace zok::test
