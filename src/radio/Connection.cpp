/*
 * Opens and closes a programming connection, reporting trouble through State: a failure number
 * goes into state.errorNumber before the link fault is thrown. The steps depend on order, since
 * each answer is looked for only after the link delay that follows its request.
 */
#include "radio/Connection.h"

#include "platform/posix/SerialFaults.h"
#include "radio/Wire.h"

namespace zok {

namespace {

constexpr double linkDelaySeconds = 0.2;
constexpr int silentFrequency = 30000;

// The first read of the drain ignores a receive fault and reads again: the
// byte stays waiting until it is read without one.
void readFirstDrainByte(SerialPort& port) {
    for (;;) {
        try {
            port.readByte();
            return;
        } catch (const Fault& fault) {
            if (!isReceiveFault(fault)) throw;
        }
    }
}

} // namespace

void linkFailure(State& state, int errorNumber) {
    state.errorNumber = errorNumber;
    throw Fault::link();
}

void incompleteAnswer() {
    throw Fault::link();
}

void checkParameterByte(State& state, int parameterByte) {
    if (!wire::undefinedParameterByte(parameterByte)) return;
    // Stored before linkFailure throws. A byte of 2 or 8 fails, while 5 has neither bit set and
    // passes.
    state.lastParameterByte = parameterByte;
    linkFailure(state, 5);
}

void linkDelay(Clock& clock) {
    double start = clock.now();
    clock.waitUntil(start + linkDelaySeconds);
}

void tonePacing(Speaker& speaker) {
    for (int i = 0; i < 3; ++i)
        speaker.tone(silentFrequency, 1);
}

RadioConnection openRadioConnection(State& state, Platform& platform) {
    RadioConnection connection;
    connection.port = platform.serial.open(state.portName);
    SerialPort& port = *connection.port;

    port.send(wire::wakeUpSequence());
    linkDelay(platform.clock);
    if (port.waiting() == 0) linkFailure(state, 4);
    readFirstDrainByte(port);
    // Emptied before the handshake, or a leftover byte would be taken for the parameter byte.
    while (port.waiting() > 0)
        port.readByte();

    port.send({wire::handshakeByte});
    linkDelay(platform.clock);
    if (port.waiting() == 0) linkFailure(state, 4);
    // Returned unchecked; checkParameterByte is a separate step for the caller.
    connection.parameterByte = port.readByte();
    return connection;
}

void closeRadioConnection(RadioConnection& connection) {
    connection.port->send({wire::endOfConnectionByte});
    connection.port.reset();
}

} // namespace zok
