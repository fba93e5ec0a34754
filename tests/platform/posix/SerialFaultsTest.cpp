// The one mapping of the serial port's failures onto the fault numbers.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/posix/SerialFaults.h"
#include "core/FaultLocations.h"

namespace zok::test {
namespace {

// Several errno values share one number: the five from ENOENT to ENOTTY all mean an unavailable
// device, and EPROTO is reported like EIO. A failing row names its errno.
TEST(SerialFaults, ErrnoToFaultNumber) {
    struct Case {
        int error;
        int number;
    };
    const std::vector<Case> cases = {
        {ENOENT, faultNumber::deviceUnavailable}, {ENODEV, faultNumber::deviceUnavailable},
        {ENXIO, faultNumber::deviceUnavailable},  {EBUSY, faultNumber::deviceUnavailable},
        {ENOTTY, faultNumber::deviceUnavailable}, {EACCES, faultNumber::permissionDenied},
        {EPERM, faultNumber::permissionDenied},   {EIO, faultNumber::deviceIoError},
        {ETIMEDOUT, faultNumber::deviceTimeout},  {EMFILE, faultNumber::tooManyFiles},
        {EPROTO, faultNumber::deviceIoError},
    };
    for (Case c : cases)
        EXPECT_EQ(serialFaultNumber(c.error), c.number) << "errno " << c.error;
}

// Receive faults are told from other faults of the port, whichever number they carry.
TEST(SerialFaults, OnlyFaultsOfAReceivedByteAreReceiveFaults) {
    EXPECT_TRUE(isReceiveFault(receiveErrorFault()));
    EXPECT_EQ(receiveErrorFault().number, faultNumber::deviceIoError);
    EXPECT_TRUE(isReceiveFault(bufferOverflowFault()));
    EXPECT_EQ(bufferOverflowFault().number, faultNumber::bufferOverflow);
    // The same number as receiveErrorFault has, but located at serialRead, so isReceiveFault
    // cannot go by the number alone.
    EXPECT_FALSE(isReceiveFault(Fault(faultNumber::deviceIoError, faultAt::serialRead)));
    EXPECT_FALSE(isReceiveFault(dsrTimeoutFault(faultAt::serialDsrBeforeSend)));
    EXPECT_EQ(dsrTimeoutFault(faultAt::serialDsrAtOpen).number, faultNumber::deviceTimeout);
    try {
        // The errno goes through the same mapping as in the table above, EACCES to
        // permissionDenied, and the location is handed on unchanged.
        throwSerialFault(EACCES, faultAt::serialOpen);
    } catch (const Fault& f) {
        EXPECT_EQ(f.number, faultNumber::permissionDenied);
        EXPECT_EQ(f.location, faultAt::serialOpen);
    }
}

} // namespace
} // namespace zok::test
