// Opening a connection: wake-up, drain, handshake, the waits and the faults of the port.
#include <gtest/gtest.h>

#include "FakeClock.h"
#include "ModelRadio.h"
#include "core/FaultLocations.h"
#include "radio/Radio.h"
#include "radio/Wire.h"
#include "shell/Program.h"

namespace zok::test {
namespace {

// Opens COM1: of the rig and runs `fn` on a line over it; the port closes when
// `fn` ends, whichever way, as a transfer's does.
template <class Fn>
auto overLine(ModelRadioRig& rig, Fn fn) {
    // The port is owned by this call and the line works on it, so `fn` must not keep the line
    // after it returns. Unwinding destroys the port as well, which lets the tests look for a
    // closed wire after a fault.
    auto port = rig.platform.serial.open("COM1:");
    radio::Line line{*port, rig.clock, rig.speaker};
    return fn(line);
}

TEST(Connection, NoAnswerIsLinkFailureFourAfterOneDelay) {
    // The wake-up sequence is 85 bytes and the handshake is one more, so the byte count tells
    // which answer was missing. The time does too: one link delay of 0.2 s has passed in the first
    // case, two in the second.
    struct Case {
        sim::Misbehaviour m;
        std::size_t bytesSent;
        double seconds;
    };
    sim::Misbehaviour noWakeUp;
    noWakeUp.noWakeUpAnswer = true;
    sim::Misbehaviour noHandshake;
    noHandshake.noHandshakeAnswer = true;
    for (Case c : {Case{noWakeUp, 85, 0.2}, Case{noHandshake, 86, 0.4}}) {
        ModelRadioRig rig(1, {}, c.m);
        // Taken after the rig is built, so that only the time spent in opening counts.
        const double start = rig.clock.now();
        try {
            overLine(rig, [](const radio::Line& line) { return radio::openConnection(line); });
            // Reached only if nothing was thrown; without it a connection that opened would pass
            // unnoticed by the handler below.
            ADD_FAILURE() << "the connection opened";
        } catch (const LinkFault& fault) {
            EXPECT_EQ(errorNumberOf(fault.failure), 4);
        }
        EXPECT_NEAR(rig.clock.now() - start, c.seconds, 1e-9);
        EXPECT_EQ(rig.wire.toRadio.size(), c.bytesSent);
        EXPECT_FALSE(rig.wire.isOpen());
    }
}

TEST(Connection, TheInterfaceTimeoutScreen) {
    sim::Misbehaviour silent;
    silent.noWakeUpAnswer = true;
    ModelRadioRig rig(1, {}, silent);
    // The keys are queued before the program runs. F2 starts a read here, and F1 a write in the
    // tests that use it.
    rig.console.pressF(2).pressF(1);
    rig.run();
    const std::vector<std::string> rows = {"ERROR NUMBER   :   4 ",
                                           "  INTERFACE TIMEOUT ERROR",
                                           "  UP/DOWN LOAD NEVER ENGAGED",
                                           "  CONNECTIONS, EEPROM, ETC MAY HAVE CAUSED FAILURE",
                                           "",
                                           "",
                                           "",
                                           "   EDIT     RETURN TO ZOK EDITOR"};
    // Comparing the full 80 columns also proves that nothing of the earlier screen is left behind
    // a shorter row.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rig.console.rowText(3 + static_cast<int>(i)),
                  rows[i] + std::string(80 - rows[i].size(), ' '));
    // The last of the rows above is screen row 10, and only its first ten columns, around EDIT,
    // are reversed.
    for (int c = 1; c <= 10; ++c)
        EXPECT_TRUE(rig.reverseAt(10, c));
    EXPECT_FALSE(rig.reverseAt(10, 11));
    EXPECT_EQ(rig.console.beeps(), 2);
    EXPECT_EQ(rig.console.rowText(25).substr(0, 9), "1 EDIT   ");
    EXPECT_TRUE(rig.reverseAt(25, 2));
}

TEST(Connection, AFloodingInterfaceEndsOnTheInterfaceTimeoutScreen) {
    sim::Misbehaviour flood;
    flood.floodAfterWakeUp = true;
    // The input does not run dry after the wake-up, so the drain must give up by itself. Both
    // directions open the connection in the same way and must end alike.
    for (int key : {1, 2}) {
        SCOPED_TRACE(key == 1 ? "write" : "read");
        ModelRadioRig rig(1, {}, flood);
        rig.console.pressF(key).pressF(1);
        // A write asks for two lines of input that a read does not.
        if (key == 1) rig.console.type("N").enter().type("N").enter();
        rig.run();
        EXPECT_EQ(rig.state.fault.errorNumber, 4);
        EXPECT_EQ(rig.console.rowText(4).substr(0, 25), "  INTERFACE TIMEOUT ERROR");
        // Exactly the wake-up bytes: the handshake is not sent while input is still arriving.
        EXPECT_EQ(rig.wire.toRadio, wire::wakeUpSequence());
        EXPECT_FALSE(rig.wire.isOpen());
    }
}

TEST(Connection, OnlyTheByteAfterTheHandshakeIsTheParameterByte) {
    sim::Misbehaviour stream;
    stream.wakeUpStream = 255;
    ModelRadioRig rig(5, {}, stream);
    // The 255 bytes that follow the wake-up must be gone before the handshake is sent, or one of
    // them would be taken for the parameter byte 5. Nothing may be left waiting either, as it
    // would become data.
    overLine(rig, [](const radio::Line& line) {
        EXPECT_EQ(radio::openConnection(line), 5);
        EXPECT_EQ(line.port.waiting(), 0);
        return 0;
    });
}

TEST(Connection, ASecondByteAfterTheHandshakeStartsTheFirstAnswer) {
    sim::Misbehaviour extra;
    extra.extraByteAfterHandshake = true;
    auto eeprom = sampleEeprom(16);
    ModelRadioRig rig(0, eeprom, extra);
    rig.console.pressF(2).pressF(1);
    rig.run();
    // Nothing is discarded after the parameter byte, so the extra 0x5A shifts the whole answer by
    // one byte: it pairs with the high byte of word 0, and the low byte of word 0 pairs with the
    // high byte of word 1.
    EXPECT_EQ(rig.state.page.imageMemory[0], wire::wordOf(0x5A, wire::highByte(eeprom[0])));
    EXPECT_EQ(rig.state.page.imageMemory[1], wire::wordOf(wire::lowByte(eeprom[0]), wire::highByte(eeprom[1])));
}

TEST(Connection, AReceiveFaultOnTheFirstDrainReadIsIgnored) {
    ModelRadioRig rig(1);
    // The list holds positions in the stream of received bytes, counted from 0. The connection
    // still opens and returns the parameter byte 1.
    rig.wire.receiveErrors = {0}; // the wake-up answer
    EXPECT_EQ(overLine(rig, [](const radio::Line& line) { return radio::openConnection(line); }), 1);
}

TEST(Connection, AReceiveFaultLaterIsShownAsDeviceIoError) {
    sim::Misbehaviour stream;
    stream.wakeUpStream = 3;
    ModelRadioRig rig(1, {}, stream);
    rig.wire.receiveErrors = {1}; // the second byte of the drain
    rig.console.pressF(2).pressF(1);
    rig.run();
    // A fault of the port gets its number from the activity, 2 for reading and 1 for writing, and
    // not the 4 of a link that gave no answer.
    EXPECT_EQ(rig.state.fault.errorNumber, 2);
    EXPECT_EQ(rig.console.rowText(4).substr(0, 53), "  ERROR CAUGHT BY 'ON ERROR' STATEMENT DURING READING");
    // The blank behind the number is part of the check: a longer number starting with 57 would
    // fail.
    EXPECT_EQ(rig.console.rowText(6).substr(0, 23), "IBM ERROR NUMBER:   57 ");
    EXPECT_EQ(rig.console.rowText(7).substr(0, 23),
              "ERROR IN LINE  :   " + std::to_string(faultAt::serialReceiveError) + " ");
    EXPECT_FALSE(rig.wire.isOpen());
    EXPECT_EQ(rig.wire.toRadio.size(), 85u) << "no handshake, no end-of-connection byte";
}

TEST(Connection, APortThatCannotBeOpenedIsAFaultOfTheActivity) {
    TestRig rig;
    // The opener throws before any port exists, so the fault has to reach the screen without a
    // connection to close.
    rig.serial.opener = [](const std::string&) -> std::unique_ptr<SerialPort> {
        throw Fault(faultNumber::deviceUnavailable, faultAt::serialOpen);
    };
    rig.console.pressF(1).pressF(1).type("N").enter().type("N").enter();
    rig.run();
    EXPECT_EQ(rig.state.fault.errorNumber, 1);
    EXPECT_EQ(rig.console.rowText(4).substr(0, 53), "  ERROR CAUGHT BY 'ON ERROR' STATEMENT DURING WRITING");
    EXPECT_EQ(rig.console.rowText(6).substr(0, 23), "IBM ERROR NUMBER:   68 ");
    EXPECT_EQ(rig.state.fault.location, faultAt::serialOpen);
}

TEST(Connection, TheLinkDelayIsTwoTenthsOfASecond) {
    FakeClock clock;
    double start = clock.now();
    radio::linkDelay(clock);
    EXPECT_NEAR(clock.now() - start, 0.2, 1e-12);
}

TEST(Connection, TonePacingReturnsTwoTicksAfterTheSoundingTone) {
    // Half a tick of sound is still to come when the pacing starts, and it is waited for first.
    // The pacing then adds three ticks of its own and returns after two of them, so its last tone
    // is still sounding for one tick when the caller goes on.
    FakeClock clock;
    Speaker speaker(clock);
    speaker.tone(1000, 0.5); // a chirp still sounding
    double start = clock.now();
    radio::tonePacing(speaker);
    EXPECT_NEAR(clock.now() - start, (0.5 + 2) * tickSeconds, 1e-12);
    EXPECT_NEAR(speaker.endOfLastTone() - start, (0.5 + 3) * tickSeconds, 1e-12);
}

} // namespace
} // namespace zok::test
