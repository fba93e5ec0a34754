#pragma once
// One connection with the radio's programming interface: wake-up, drain,
// handshake, the word exchanges of one transfer, and the end. The two timed
// waits of the link live here too.
#include <memory>

#include "platform/Platform.h"
#include "core/State.h"

namespace zok {

// The open port of a connection and the radio's parameter byte. Dropping it
// closes the port without the end-of-connection byte, as a failed transfer ends.
struct RadioConnection {
    std::unique_ptr<SerialPort> port;
    int parameterByte = 0;
};

// Opens `portName`, wakes the interface and takes the parameter byte. No answer
// to the wake-up or the handshake is link failure 4. The caller has set
// errorNumber to the activity (1 writing, 2 reading).
RadioConnection openRadioConnection(State& state, Platform& platform);

// Sends the end-of-connection byte and closes the port (after its output has gone).
void closeRadioConnection(RadioConnection& connection);

// Waits 0.2 s.
void linkDelay(Clock& clock);

// Three silent tones of one tick each: they return two ticks after the end of
// the tone that was sounding, with the third still sounding, which paces the
// answers of a read.
void tonePacing(Speaker& speaker);

// Sets errorNumber to the link failure and leaves for the link error screen.
[[noreturn]] void linkFailure(State& state, int errorNumber);
// An answer came short: the link error screen under the activity's own errorNumber.
[[noreturn]] void incompleteAnswer();
// Link failure 5 when bit 1 or bit 3 of the parameter byte is set; the error
// screen then names the bits.
void checkParameterByte(State& state, int parameterByte);

} // namespace zok
