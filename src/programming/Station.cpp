/*
 * Binds a platform's devices, directory, clocks and stop flag to the callbacks of a Station.
 */
#include "programming/Station.h"

namespace zok::programming {

Station stationOf(const Platform& platform, Pacing pacing) {
    Station station(platform.clock);
    // Held by reference, as the clock is and the captures below are: what they refer to must
    // outlive the station and its copies.
    station.openDevice = [&devices = platform.devices](const std::string& device) { return devices.open(device); };
    station.describeDevice = [&directory = platform.directory](const std::string& device) {
        return directory.report(device);
    };
    station.timeStamp = [&wallClock = platform.wallClock] { return wallClock.stamp(); };
    station.stopRequested = [&stop = platform.stop] { return stop.requested(); };
    station.stopSignal = [&stop = platform.stop] { return stop.signal(); };
    station.pacing = pacing;
    return station;
}

} // namespace zok::programming
