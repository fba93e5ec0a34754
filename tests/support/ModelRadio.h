#pragma once
// A test rig whose serial ports lead to the simulator's radio in-process, on
// the fake clock.
#include "ModelPort.h"
#include "TestRig.h"

namespace zok::test {

// A test rig whose COM1: and COM2: lead to one simulated radio.
struct ModelRadioRig : TestRig {
    sim::RadioModel radio;
    WireRecord wire;

    // With a timing, the radio takes its time (see ModelPort).
    explicit ModelRadioRig(int parameterByte, std::vector<std::uint16_t> eeprom = {},
                           sim::Misbehaviour misbehaviour = {}, std::optional<sim::Timing> timing = {})
        : radio(parameterByte, std::move(eeprom), misbehaviour) {
        serial.opener = [this, timing](const std::string& name) {
            wire.portNames.push_back(name);
            return std::make_unique<ModelPort>(radio, clock, wire, timing);
        };
    }
};

} // namespace zok::test
