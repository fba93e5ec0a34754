// The serial driver on a line with modem-control lines. A pseudo-terminal
// has none, so this binary is linked with ioctl wrapped: while a test holds
// a FakeModemLines, the driver's modem-line requests are answered from it,
// and every other request goes to the real ioctl.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdarg>

#include "FakeClock.h"
#include "core/Fault.h"
#include "core/FaultLocations.h"
#include "platform/posix/PosixSerial.h"
#include "programming/Ports.h"

// Checks how the serial driver treats DSR when it opens a port and when it sends, and how it
// leaves DTR and RTS. The linker's wrap option sends ioctl calls to __wrap_ioctl and gives the
// system's own function this name. A FakeModemLines enters itself in a global pointer for as long
// as it lives, so a test makes it before opening a port and then changes or reads its bits. Bytes
// sent by the driver are picked up at the master end of the pseudo-terminal, and timeouts are
// measured on a fake clock.
extern "C" int __real_ioctl(int fd, unsigned long request, ...);

namespace {

struct FakeModemLines {
    int lines = 0; // TIOCM_* bits
    FakeModemLines();
    ~FakeModemLines();
};
// There is a single slot: the fake made last is the one in use, and destroying a fake empties it.
FakeModemLines* fakeLines = nullptr;
FakeModemLines::FakeModemLines() { fakeLines = this; }
FakeModemLines::~FakeModemLines() { fakeLines = nullptr; }

} // namespace

extern "C" int __wrap_ioctl(int fd, unsigned long request, ...) {
    va_list args;
    va_start(args, request);
    void* argument = va_arg(args, void*);
    va_end(args);
    if (fakeLines) {
        // The pointer is followed only in the four cases below; for other requests the argument is
        // handed on untouched.
        int* bits = static_cast<int*>(argument);
        switch (request) {
        case TIOCMGET: *bits = fakeLines->lines; return 0;
        case TIOCMSET: fakeLines->lines = *bits; return 0;
        // BIS adds bits and BIC removes them, leaving the rest: with DTR and RTS on, clearing RTS
        // keeps DTR.
        case TIOCMBIS: fakeLines->lines |= *bits; return 0;
        case TIOCMBIC: fakeLines->lines &= ~*bits; return 0;
        default: break;
        }
    }
    return __real_ioctl(fd, request, argument);
}

namespace zok::test {
namespace {

class ModemLines : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[256];
        // The test keeps its own slave descriptor open, so the master still has a partner after
        // the driver closes the device.
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        device = name;
    }
    void TearDown() override {
        ::close(slave);
        ::close(master);
    }
    // What reached the other end (waits at most a second for it).
    std::vector<std::uint8_t> arrived() {
        pollfd p{master, POLLIN, 0};
        // Polling first keeps the read from blocking for ever; a timeout or an error gives an
        // empty result, which then fails the comparison.
        if (::poll(&p, 1, 1000) <= 0) return {};
        std::vector<std::uint8_t> bytes(256);
        ssize_t n = ::read(master, bytes.data(), bytes.size());
        bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return bytes;
    }
    int master = -1;
    int slave = -1;
    std::string device;
    FakeClock clock;
};

TEST_F(ModemLines, ACableWithoutDsrTimesOutAtTheOpenUnlessDsrIsIgnored) {
    // All lines start at 0, so DSR is off for both opens.
    FakeModemLines modem;
    const double start = clock.now();
    try {
        openPosixSerial(device, clock);
        ADD_FAILURE() << "opened without DSR";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.number, faultNumber::deviceTimeout);
        EXPECT_EQ(fault.location, faultAt::serialDsrAtOpen);
    }
    EXPECT_GE(clock.now() - start, 10.0);
    EXPECT_EQ(modem.lines & (TIOCM_DTR | TIOCM_RTS), 0) << "a failed open drops DTR and RTS";

    const double again = clock.now();
    auto port = openPosixSerial(device, clock, true);
    EXPECT_EQ(modem.lines & (TIOCM_DTR | TIOCM_RTS), TIOCM_DTR) << "DTR on, RTS off";
    port->send({0x28, 0x01});
    EXPECT_LT(clock.now() - again, 0.1) << "nothing waited for DSR";
    EXPECT_EQ(arrived(), (std::vector<std::uint8_t>{0x28, 0x01}));
    port.reset();
    EXPECT_EQ(modem.lines & (TIOCM_DTR | TIOCM_RTS), 0) << "the close drops DTR and RTS";
}

TEST_F(ModemLines, DsrThatDropsStopsASendUnlessDsrIsIgnored) {
    for (bool ignoreDsr : {false, true}) {
        SCOPED_TRACE(ignoreDsr ? "--ignore-dsr" : "DSR watched");
        // Made before the port and so destroyed after it: the requests made when the port closes
        // are still answered here.
        FakeModemLines modem;
        modem.lines = TIOCM_DSR;
        auto port = openPosixSerial(device, clock, ignoreDsr);
        port->send({0x80});
        EXPECT_EQ(arrived(), (std::vector<std::uint8_t>{0x80}));
        // Dropped only after a good send, so the open cannot be what fails.
        modem.lines &= ~TIOCM_DSR;
        const double start = clock.now();
        if (ignoreDsr) {
            port->send({0x81});
            EXPECT_EQ(arrived(), (std::vector<std::uint8_t>{0x81}));
            EXPECT_LT(clock.now() - start, 0.1);
            continue;
        }
        try {
            port->send({0x81});
            ADD_FAILURE() << "sent without DSR";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.number, faultNumber::deviceTimeout);
            EXPECT_EQ(fault.location, faultAt::serialDsrBeforeSend);
        }
        // The wait before a send is checked against one second, not the ten of the open.
        EXPECT_GE(clock.now() - start, 1.0);
    }
}

TEST_F(ModemLines, TheIgnoreOptionReachesEveryPortOpenedByName) {
    FakeModemLines modem;
    // DSR is never raised in this test, so a port that lost the option would time out at its open.
    DeviceSerialPorts devices(clock, true);
    // Both COM names lead to the same device, which is free again because each port closes at the
    // end of its pass.
    ComPorts com(device, device, devices);
    struct Case {
        SerialPorts& ports;
        std::string name;
    };
    // The cases hold references to com and devices, which both outlive the loop.
    for (Case c : {Case{com, "COM1:"}, Case{com, "COM2:"}, Case{devices, device}}) {
        auto port = c.ports.open(c.name);
        port->send({0x01});
        EXPECT_EQ(arrived(), (std::vector<std::uint8_t>{0x01})) << c.name;
    }
}

} // namespace
} // namespace zok::test
