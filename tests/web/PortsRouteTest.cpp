// The browser's list of ports: the same record of each port as the command
// line's `ports --format json`, with what to do about access.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RunningBench.h"

namespace zok::test {
namespace {

// Gives the server two made-up ports, one held by another program and closed to the user, one USB
// adapter that may be opened, and checks the JSON record of each, in the order listed.
TEST(BenchPorts, EachPortWithItsAccessAndHolders) {
    RunningBench bench([](web::Bench&, MachineDoubles& machine) {
        machine.directory.listed = [] {
            SerialPortInfo held;
            held.device = "/dev/ttyS0";
            held.driver = "serial8250";
            held.owner = "root";
            held.group = "dialout";
            // Octal: owner and group may read and write. The answer gives it as text in the same
            // form.
            held.mode = 0660;
            held.holders = {{77, "minicom"}};
            SerialPortInfo adapter;
            adapter.device = "/dev/ttyUSB0";
            adapter.usb = true;
            adapter.vendorId = "0403";
            adapter.mayOpen = true;
            return std::vector<SerialPortInfo>{held, adapter};
        };
    });
    auto result = bench.client->Get("/api/ports", bench.withToken());
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
    const nlohmann::json ports = nlohmann::json::parse(result->body, nullptr, false);
    ASSERT_EQ(ports.size(), 2u) << result->body;
    EXPECT_EQ(ports[0]["device"], "/dev/ttyS0");
    EXPECT_EQ(ports[0]["mode"], "0660");
    EXPECT_EQ(ports[0]["may_open"], false);
    // The advice names the port's own group, and $USER is left for the user's shell to fill in.
    EXPECT_EQ(ports[0]["fix"], "sudo usermod -aG dialout \"$USER\", then log in again");
    EXPECT_EQ(ports[0]["holders"], nlohmann::json::parse(R"([{"pid": 77, "program": "minicom"}])"));
    // What is not known of a port is left out, not sent empty.
    EXPECT_FALSE(ports[0].contains("vendor_id"));
    // A port that may be opened needs no advice, so its fix is null.
    EXPECT_EQ(ports[1]["fix"], nullptr);
    EXPECT_EQ(ports[1]["vendor_id"], "0403");
}

} // namespace
} // namespace zok::test
