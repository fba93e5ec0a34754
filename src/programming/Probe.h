#pragma once
// Several radios probed at once, one thread each: what answers on each
// device, its shape and its ID, with nothing written.
#include <string>
#include <vector>

#include "core/Expected.h"
#include "image/Page.h"
#include "programming/Station.h"
#include "programming/Transfer.h"

namespace zok::programming {

using ProbeOutcome = Expected<ProbeResult, Failure>;

// Probes every device at once (programming/Transfer.h: probeRadioOn) and
// gives each one's outcome in the order given.
std::vector<ProbeOutcome> probeRadios(const Station& station, const std::vector<std::string>& devices);

// The shape a parameter byte tells: the radio's band and its channels (2 or 14).
Band bandOfParameter(int parameterByte);
int channelsOfParameter(int parameterByte);

} // namespace zok::programming
