// The whole read and the whole write on a real pseudo-terminal against the
// radio simulator, byte for byte from the simulator's log; the serial
// driver's opening, exclusivity and faults.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FakeClock.h"
#include "LinkTestSupport.h"
#include "ModelRadio.h"
#include "ObeyFilePermissions.h"
#include "SimulatorProcess.h"
#include "image/Codec.h"
#include "TimedRadio.h"
#include "platform/posix/MonotonicClock.h"
#include "platform/posix/PosixSerial.h"
#include "programming/Ports.h"
#include "radio/Radio.h"
#include "radio/Wire.h"
#include "core/FaultLocations.h"

namespace zok::test {
namespace {

// The first `count` words as they pass on the line, high byte first: 0x1234 becomes 0x12, 0x34.
// `words` must hold at least `count` entries.
std::vector<std::uint8_t> wordBytes(const std::vector<std::uint16_t>& words, int count) {
    std::vector<std::uint8_t> bytes;
    for (int a = 0; a < count; ++a) {
        bytes.push_back(wire::highByte(words[a]));
        bytes.push_back(wire::lowByte(words[a]));
    }
    return bytes;
}

TEST(SimulatorLink, WholeReadOfATwoAndAFourteenChannelRadio) {
    struct Case {
        std::string channels;
        int parameterByte;
        int words;
    };
    // The parameter byte is the simulator's answer to the handshake, and the number of words read
    // follows it: 0 goes with 16 words, 1 with 64.
    for (Case c : {Case{"2", 0, 16}, Case{"14", 1, 64}}) {
        SCOPED_TRACE(c.channels + " channels");
        auto eeprom = sampleEeprom(c.words);
        SimulatorRig rig({"--channels", c.channels, "--band", "vhf"}, eeprom);
        rig.console.pressF(2).pressF(1);
        rig.run();

        EXPECT_EQ(rig.sim.received(),
                  join({wakeUpAndHandshake(), readRequests(c.words), {wire::endOfConnectionByte}}));
        // One byte answers the wake-up, one is the parameter byte, then come two for each word: 34
        // bytes for 16 words, 130 for 64.
        EXPECT_EQ(rig.sim.sent(),
                  join({{0x06, static_cast<std::uint8_t>(c.parameterByte)}, wordBytes(eeprom, c.words)}));
        // The image holds 64 words whatever the radio's size; those beyond what was read must stay
        // 0.
        for (int a = 0; a < 64; ++a)
            EXPECT_EQ(rig.state.page.imageMemory[a], a < c.words ? eeprom[a] : 0) << "word " << a;
        // A read that breaks off at a word also leaves 2 (see the failed transfers below), so it
        // is the byte comparisons above that show the read is whole.
        EXPECT_EQ(rig.state.fault.errorNumber, 2);
        EXPECT_EQ(rig.portsOpened, 1);
        EXPECT_EQ(rig.portsClosed, 1);
        // The log's times must not run backwards.
        auto log = rig.sim.log();
        for (std::size_t i = 1; i < log.size(); ++i)
            EXPECT_LE(log[i - 1].time, log[i].time);
    }
}

TEST(SimulatorLink, AReadOfTheRadioOfMakeRunFillsThePage) {
    SimulatorRig rig({"--channels", "14", "--band", "vhf"}, plausibleRadio());
    rig.console.pressF(2).pressF(1);
    rig.run();
    // Frequency texts are 8 characters long, so the 7 of 151.625 are followed by a blank.
    EXPECT_EQ(rig.state.page.freqText[1][receiveSide], "151.625 ");
    EXPECT_EQ(rig.state.page.settingText[valueAt::idNumber], "1234567");
    EXPECT_EQ(rig.console.rowText(8).substr(21, 7), "1234567");
}

TEST(SimulatorLink, WholeWriteIsEchoedAndStored) {
    // A filler value, so that a word the write leaves out shows up in the saved file.
    auto eeprom = std::vector<std::uint16_t>(64, 0x0BAD);
    SimulatorRig rig({"--parameter", "1"}, eeprom);
    std::array<std::uint16_t, 64> encoded{};
    rig.startUpImage = [&](Session& state) {
        auto words = plausibleRadio();
        std::copy(words.begin(), words.end(), state.page.imageMemory.begin());
        decodePageTexts(state.page, 0, 1);
        // The expected image comes from the decoded texts, since the write encodes the page afresh
        // instead of sending the words copied in above. `true` stands for QUIETLINK enabled.
        encoded = encodedImage(state.page, true);
    };
    rig.console.pressF(1).pressF(1);
    typeWriteAnswers(rig.console, "Y", "Y", "Y");
    rig.run();
    // The write leaves its freshly encoded image in the page, so the comparisons below can take
    // their words from there.
    EXPECT_EQ(rig.state.page.imageMemory, encoded);
    EXPECT_EQ(encoded[0] & 0x4000, 0x4000) << "QUIETLINK enabled";

    std::vector<std::uint16_t> image(rig.state.page.imageMemory.begin(), rig.state.page.imageMemory.end());
    std::vector<std::uint8_t> echoes;
    for (int a = 0; a < 64; ++a) {
        echoes.push_back(wire::highByte(image[a]));
        echoes.push_back(wire::lowByte(image[a]));
    }
    EXPECT_EQ(rig.sim.received(), join({wakeUpAndHandshake(),
                                        writeRequests(rig.state.page.imageMemory, 64, false),
                                        {wire::endOfConnectionByte}}));
    // The radio answers the opening with two bytes and then repeats both bytes of each word: 130
    // in all.
    EXPECT_EQ(rig.sim.sent(), join({{0x06, 0x01}, echoes}));
    EXPECT_EQ(rig.sim.eeprom(), image);
    EXPECT_EQ(rig.state.fault.errorNumber, 1);
    EXPECT_EQ(rig.portsClosed, 1);
}

TEST(SimulatorLink, AFailedTransferClosesThePortWithoutTheEndByte) {
    struct Case {
        std::vector<std::string> options;
        int errorNumber;
        std::size_t bytesToRadio;
    };
    // The wake-up bytes and the single handshake byte that follows them.
    const std::size_t opening = wakeUpAndHandshake().size();
    // Each count shows how far the transfer came. Without a wake-up answer the handshake is not
    // sent, hence one byte less. A read request is one byte, so stopping at word 10 leaves the 11
    // requests for words 0 to 10. In the last case all 64 requests and the end byte go out, and
    // the surplus byte is noticed all the same.
    const std::vector<Case> cases = {
        {{"--no-wakeup-answer"}, 4, opening - 1},
        {{"--no-handshake-answer"}, 4, opening},
        {{"--parameter", "10"}, 5, opening},
        {{"--stop-at-word", "10"}, 2, opening + 11},
        {{"--extra-byte-after-word", "63"}, 2, opening + 64 + 1}, // the read itself completes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options[0]);
        SimulatorRig rig(c.options, sampleEeprom(64));
        rig.console.pressF(2).pressF(1);
        rig.run();
        EXPECT_EQ(rig.state.fault.errorNumber, c.errorNumber);
        EXPECT_EQ(rig.sim.received().size(), c.bytesToRadio);
        EXPECT_EQ(rig.portsClosed, rig.portsOpened);
        // The port is free again for the next connection.
        SimulatorClock clock(rig.sim);
        // A port left open by the run would make this open fail, because an open port is
        // exclusive.
        EXPECT_NO_THROW(openPosixSerial(rig.sim.device(), clock));
    }
}

TEST(SimulatorLink, AFloodingInterfaceIsAnInterfaceTimeout) {
    SimulatorRig rig({"--flood-after-wakeup"});
    // Must be set before the run: the clock otherwise waits for the sent and arrived counts to
    // agree, which a flood never lets happen. Twice the drain limit keeps more bytes waiting than
    // draining up to that limit can take.
    rig.clock.answersNeverEnd(2 * radio::drainLimitBytes);
    rig.console.pressF(2).pressF(1);
    rig.run();
    EXPECT_EQ(rig.state.fault.errorNumber, 4);
    EXPECT_EQ(rig.console.rowText(4).substr(0, 25), "  INTERFACE TIMEOUT ERROR");
    EXPECT_EQ(rig.sim.received(), wire::wakeUpSequence()) << "no handshake";
    // Only a lower bound, because how much more the simulator sends depends on its speed.
    EXPECT_GE(rig.sim.sent().size(), static_cast<std::size_t>(radio::drainLimitBytes));
    EXPECT_EQ(rig.portsClosed, rig.portsOpened);
}

TEST(SimulatorLink, TheOpenPortIsExclusive) {
    SimulatorProcess sim({});
    FakeClock clock;
    auto first = openPosixSerial(sim.device(), clock);
    try {
        openPosixSerial(sim.device(), clock);
        ADD_FAILURE() << "a second open succeeded";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.number, faultNumber::deviceUnavailable);
        // The refusal may come from the open itself or from the check for a busy port; either will
        // do.
        EXPECT_TRUE(fault.location == faultAt::serialOpen || fault.location == faultAt::serialBusy)
            << fault.location;
    }
    // The first port has to be closed before the open below can succeed.
    first.reset();
    EXPECT_NO_THROW(openPosixSerial(sim.device(), clock));
}

TEST(SimulatorLink, EveryByteValuePassesUnchanged) {
    // The sum is cut to 16 bits, so word 34 is 0x1114, and word 2 becomes 0x1317 once 0x0303 is
    // added below. They contain 0x11 and 0x13, which a terminal with flow control on would swallow
    // instead of passing on.
    std::vector<std::uint16_t> eeprom;
    for (int a = 0; a < 64; ++a)
        eeprom.push_back(static_cast<std::uint16_t>((a * 8 + 0) * 256 + (a * 8 + 4)));
    for (int a = 0; a < 32; ++a)
        eeprom[a] |= 0x0303;
    eeprom[63] = 0xFFFF;
    SimulatorRig rig({"--parameter", "1"}, eeprom);
    rig.console.pressF(2).pressF(1);
    rig.run();
    for (int a = 0; a < 64; ++a) EXPECT_EQ(rig.state.page.imageMemory[a], eeprom[a]) << a;
}

TEST(SimulatorLink, AWriteWithoutLocationsFourToSevenKeepsThemInTheEepromFile) {
    // The filler marks the words that the write must leave alone.
    auto eeprom = std::vector<std::uint16_t>(16, 0x0BAD);
    SimulatorRig rig({"--channels", "2"}, eeprom);
    rig.startUpImage = [](Session& state) {
        auto words = plausibleRadio();
        std::copy(words.begin(), words.end(), state.page.imageMemory.begin());
        decodePageTexts(state.page, 0, 0);
    };
    rig.console.pressF(1).pressF(1);
    typeWriteAnswers(rig.console, "N", "N", "", "Y");
    rig.run();
    auto saved = rig.sim.eeprom();
    // Checked first, because the loop below indexes all 16 words.
    ASSERT_EQ(saved.size(), 16u);
    // Words 4 to 7 keep the filler, and the others must match the image the write encoded.
    for (int a = 0; a < 16; ++a)
        EXPECT_EQ(saved[a], (a >= 4 && a <= 7) ? 0x0BAD : rig.state.page.imageMemory[a]) << "word " << a;
}

// A radio that echoes a word rightly but keeps another: the write itself
// cannot tell, only the radio's memory (and so a read-back) shows it.
TEST(SimulatorLink, AWordChangedAfterItsEchoPassesTheWriteButNotTheMemory) {
    auto eeprom = std::vector<std::uint16_t>(64, 0x0BAD);
    SimulatorRig rig({"--parameter", "1", "--change-after-echo-at-word", "9"}, eeprom);
    rig.startUpImage = [](Session& state) {
        auto words = plausibleRadio();
        std::copy(words.begin(), words.end(), state.page.imageMemory.begin());
        decodePageTexts(state.page, 0, 1);
    };
    rig.console.pressF(1).pressF(1);
    typeWriteAnswers(rig.console, "N", "Y", "Y");
    rig.run();

    const auto& image = rig.state.page.imageMemory;
    EXPECT_EQ(rig.state.fault.errorNumber, 1) << "no link failure";
    // The end byte is sent only after the last word, so finding it last shows that the write did
    // not break off at word 9.
    EXPECT_EQ(rig.sim.received().back(), wire::endOfConnectionByte) << "the write completed";
    std::vector<std::uint8_t> echoes;
    for (int a = 0; a < 64; ++a) {
        echoes.push_back(wire::highByte(image[a]));
        echoes.push_back(wire::lowByte(image[a]));
    }
    // Built from the image and not from the saved file, as the simulator changes word 9 only after
    // echoing it.
    EXPECT_EQ(rig.sim.sent(), join({{0x06, 0x01}, echoes})) << "every echo right, word 9 included";
    auto saved = rig.sim.eeprom();
    // Read from the saved file, the only place where the changed word can be seen.
    ASSERT_EQ(saved.size(), 64u);
    for (int a = 0; a < 64; ++a) {
        if (a == 9)
            EXPECT_NE(saved[a], image[a]) << "word 9 is not what was written";
        else
            EXPECT_EQ(saved[a], image[a]) << "word " << a;
    }
}

TEST(SimulatorLink, TheLinkItPlacesLeadsToTheDeviceAndGoesWithIt) {
    // The process number keeps test programs that run side by side from using the same name.
    auto link = std::filesystem::temp_directory_path() / ("zok-sim-link-" + std::to_string(getpid()));
    {
        SimulatorProcess sim({"--link", link.string()});
        // The link must hold the very path the simulator announced as its device.
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), sim.device());
        FakeClock clock;
        EXPECT_NO_THROW(openPosixSerial(link.string(), clock));
    }
    // symlink_status looks at the link itself. A plain exists() follows it and would also report a
    // link left behind to a vanished device as absent. The destructor above has waited for the
    // simulator to end, so its clean-up is over by now.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

TEST(SerialDriver, DevicesThatCannotServeAreFaults) {
    FakeClock clock;
    auto dir = std::filesystem::temp_directory_path() / ("zok-serial-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the driver opens it.
    std::ofstream(dir / "plain-file") << "not a terminal";
    struct Case {
        std::string device;
        int number;
        int location;
    };
    // The first fails at the open; the second can be opened but is no terminal, which the location
    // tells apart.
    const std::vector<Case> cases = {
        {(dir / "missing").string(), faultNumber::deviceUnavailable, faultAt::serialOpen},
        {(dir / "plain-file").string(), faultNumber::deviceUnavailable, faultAt::serialNotTerminal},
    };
    for (const Case& c : cases) {
        try {
            openPosixSerial(c.device, clock);
            ADD_FAILURE() << c.device << " opened";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.number, c.number) << c.device;
            EXPECT_EQ(fault.location, c.location) << c.device;
        }
    }
    {
        // Also as root: the capabilities that would open any file are dropped.
        ObeyFilePermissions obey;
        // Taken away only now, because the plain-file case above needs a file that can be opened.
        std::filesystem::permissions(dir / "plain-file", std::filesystem::perms::none);
        try {
            openPosixSerial((dir / "plain-file").string(), clock);
            ADD_FAILURE() << "opened without permission";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.number, faultNumber::permissionDenied);
        }
    }
    std::filesystem::remove_all(dir);
}

// A pseudo-terminal pair of this test, closed at the end.
struct TestTerminal {
    // -1 marks a descriptor that was never opened, which the destructor leaves alone. If openpty
    // fails, `name` stays empty, so a test checks it before using the pair.
    int master = -1;
    int slave = -1;
    std::string name;
    TestTerminal() {
        char path[256] = {};
        if (openpty(&master, &slave, path, nullptr, nullptr) == 0) name = path;
    }
    ~TestTerminal() {
        if (slave >= 0) ::close(slave);
        if (master >= 0) ::close(master);
    }
    // A copy would close the same descriptors a second time.
    TestTerminal(const TestTerminal&) = delete;
    TestTerminal& operator=(const TestTerminal&) = delete;
};

// Compared member by member, because a comparison of raw memory would take in padding as well.
bool sameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b) &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// In a child process that has `terminal` as its own terminal (as its
// controlling terminal, or only as its output), each device is refused as
// unavailable before anything of the terminal changes. The child's exit
// status counts the devices that were not refused so.
int refusedInChild(const TestTerminal& terminal, bool controlling, const std::vector<std::string>& devices) {
    pid_t child = fork();
    // The parent's branch: -1 when the child could not be started, waited for or did not exit
    // normally, otherwise the child's count.
    if (child != 0) {
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
    ::setsid();
    // TIOCSCTTY needs a session leader without a controlling terminal, which setsid has just made
    // of the child. Exit codes 100 and 101 mean that the preparation failed and no device was
    // tried.
    if (controlling && ::ioctl(terminal.slave, TIOCSCTTY, 0) != 0) _exit(100);
    if (!controlling && ::dup2(terminal.slave, STDOUT_FILENO) < 0) _exit(101);
    termios before{};
    tcgetattr(terminal.slave, &before);
    int wrong = 0;
    FakeClock clock;
    for (const std::string& device : devices) {
        try {
            openPosixSerial(device, clock);
            // Reached only if the open succeeded, which is as wrong as a refusal for another
            // reason.
            ++wrong;
        } catch (const Fault& fault) {
            if (fault.number != faultNumber::deviceUnavailable || fault.location != faultAt::serialOwnTerminal) ++wrong;
        }
    }
    termios after{};
    tcgetattr(terminal.slave, &after);
    // Adding 50 keeps changed settings apart from the devices counted: 51 means one device not
    // refused and the settings altered.
    if (!sameSettings(before, after)) wrong += 50;
    // _exit skips the exit handlers and the flushing of buffers inherited from the parent, which
    // would otherwise run in both processes.
    _exit(wrong);
}

TEST(SerialDriver, TheEditorsOwnTerminalIsNoPort) {
    TestTerminal terminal;
    ASSERT_FALSE(terminal.name.empty());
    // As the controlling terminal it can be reached under two names, /dev/tty and its own, and
    // both must be refused.
    EXPECT_EQ(refusedInChild(terminal, true, {"/dev/tty", terminal.name}), 0) << "as the controlling terminal";
    EXPECT_EQ(refusedInChild(terminal, false, {terminal.name}), 0) << "as the console's output";
    // Any other terminal is a port like any other.
    TestTerminal other;
    FakeClock clock;
    EXPECT_NO_THROW(openPosixSerial(other.name, clock));
}

TEST(SerialDriver, ClosingAPortPutsBackItsLineSettings) {
    TestTerminal terminal;
    ASSERT_FALSE(terminal.name.empty());
    termios before{};
    // Line settings belong to the terminal and not to a descriptor, so the test's own slave
    // descriptor shows what the port changes.
    ASSERT_EQ(tcgetattr(terminal.slave, &before), 0);
    FakeClock clock;
    {
        auto port = openPosixSerial(terminal.name, clock);
        termios open{};
        ASSERT_EQ(tcgetattr(terminal.slave, &open), 0);
        // Without this, a driver that set nothing at all would pass the comparison at the end.
        EXPECT_FALSE(sameSettings(before, open)) << "the port runs with settings of its own";
        EXPECT_EQ(cfgetospeed(&open), static_cast<speed_t>(B4800));
    }
    termios after{};
    ASSERT_EQ(tcgetattr(terminal.slave, &after), 0);
    EXPECT_TRUE(sameSettings(before, after));
}

// A pseudo-terminal delivers at once unless what serves it set it to the
// wire's 4800 baud before the open; the port's own settings (4800 too) and a
// second open change nothing of that.
TEST(SerialDriver, APseudoTerminalTakesWireTimeOnlyWhenItsServerSetItToTheWiresSpeed) {
    struct Case {
        speed_t speed;
        bool wireTime;
    };
    // Only exactly 4800 counts as the wire's speed: 2400 is slower still and yet gives false.
    for (const Case& c : {Case{B38400, false}, Case{B4800, true}, Case{B9600, false}, Case{B2400, false}}) {
        SCOPED_TRACE(static_cast<int>(c.speed));
        TestTerminal terminal;
        ASSERT_FALSE(terminal.name.empty());
        termios settings{};
        ASSERT_EQ(tcgetattr(terminal.slave, &settings), 0);
        cfsetspeed(&settings, c.speed);
        // Stands in for the server, which sets the speed before anyone opens the port.
        ASSERT_EQ(tcsetattr(terminal.slave, TCSANOW, &settings), 0);
        FakeClock clock;
        // The port sets 4800 itself while it is open. If that outlasted the close, the second open
        // would take a 38400 terminal for a wire.
        for (int open = 0; open < 2; ++open) {
            auto port = openPosixSerial(terminal.name, clock);
            EXPECT_EQ(port->takesWireTime(), std::optional<bool>(c.wireTime)) << "open " << open;
        }
    }
}

TEST(SimulatorLink, TheSimulatorInTimeIsAWireAndTheOneThatAnswersAtOnceIsNot) {
    struct Case {
        std::vector<std::string> options;
        bool wireTime;
    };
    // Naming a timing option is enough: --busy-after-write with 0 still makes the simulator a
    // wire.
    const std::vector<Case> cases = {
        {{}, false}, {{"--answer-after", "2"}, true}, {{"--busy-after-write", "0"}, true}, {{"--jitter", "1"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "untimed" : c.options.front());
        SimulatorProcess sim(c.options);
        FakeClock clock;
        // The port is a temporary and closes at the end of the statement.
        EXPECT_EQ(openPosixSerial(sim.device(), clock)->takesWireTime(), std::optional<bool>(c.wireTime));
    }
}

TEST(SerialDriver, PortNamesOtherThanComOneAndTwoAreNoDevice) {
    FakeClock clock;
    DeviceSerialPorts devices(clock);
    // Neither path exists, so even the two known names have to end in a fault.
    ComPorts ports("/nonexistent/a", "/nonexistent/b", devices);
    for (std::string name : {"COM1:", "COM2:"}) {
        try {
            ports.open(name);
            ADD_FAILURE();
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.number, faultNumber::deviceUnavailable);
        }
    }
    // Only the type of the fault is checked here, not its number.
    EXPECT_THROW(ports.open("COM3:"), Fault);
}

} // namespace
} // namespace zok::test

namespace zok::test {
namespace {

// The simulator's timing model on the real clock. Only what the simulator
// itself guarantees is checked (no answer byte before its time, what reaches
// a busy radio lost), so a loaded machine cannot make it fail.
TEST(SimulatorTiming, AnswersAfterTheRadiosTimeAndLosesWhatReachesItWhileWriting) {
    SimulatorProcess sim({"--answer-after", "40", "--busy-after-write", "1000"}, sampleEeprom(64));
    MonotonicClock clock;
    auto port = openPosixSerial(sim.device(), clock);
    // Reads up to `count` bytes, giving each 5 seconds. On a timeout it records a failure and
    // returns what it has, so the size must be checked before a byte is indexed.
    auto take = [&](int count) {
        std::vector<int> bytes;
        for (int i = 0; i < count; ++i) {
            auto byte = port->readByteWithin(5.0);
            if (!byte) {
                ADD_FAILURE() << "no byte";
                break;
            }
            bytes.push_back(*byte);
        }
        return bytes;
    };
    port->send(wire::wakeUpSequence());
    // The wake-up's answer has to be read off here, or the next take would return it in place of
    // the parameter byte.
    take(1);
    port->send({wire::handshakeByte});
    EXPECT_EQ(take(1), std::vector<int>{1});
    port->send({wire::readRequest(9)});
    const auto word = take(2);
    ASSERT_EQ(word.size(), 2u);
    EXPECT_EQ(wire::wordOf(word[0], word[1]), sampleEeprom(64)[9]);
    // A write is its request followed by the high and low byte of the word; the radio echoes those
    // two and is then busy for 1000 ms.
    port->send({wire::writeRequest(1), 0x12, 0x34});
    EXPECT_EQ(take(2), (std::vector<int>{0x12, 0x34}));
    port->send({wire::readRequest(2)}); // well within the second the radio writes
    // Outlasts the busy second. Had the request for word 2 been taken, its two bytes would be
    // waiting by now.
    clock.waitFor(1.1);
    EXPECT_EQ(port->waiting(), 0);
    port->send({wire::readRequest(3)});
    // Getting word 3 shows that the radio listens again and that the lost request was dropped, not
    // kept for later.
    const auto after = take(2);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(wire::wordOf(after[0], after[1]), sampleEeprom(64)[3]);

    // After the wake-up, 6 bytes were taken: the handshake, the request for word 9, three for the
    // write and the request for word 3. The lost request is not among them. The 8 sent are 1 + 1 +
    // 2 + 2 + 2.
    sim.waitForLog(wire::wakeUpSequence().size() + 6, 8);
    EXPECT_EQ(sim.lost(), std::vector<std::uint8_t>{wire::readRequest(2)});
    // In order: the wake-up's answer, the parameter byte, word 9, the echo, word 3.
    std::vector<double> sent, taken;
    for (const LoggedByte& b : sim.log())
        if (!b.lost) (b.toRadio ? taken : sent).push_back(b.time);
    ASSERT_EQ(sent.size(), 8u);
    // The wake-up bytes come first and the handshake after them, so the next index is the request
    // for word 9.
    const double asked = taken[wire::wakeUpSequence().size() + 1];
    // sent[2] is the first byte of word 9, after the wake-up's answer and the parameter byte. It
    // may arrive no earlier than 40 ms plus its own time on the wire. There is no upper limit,
    // since a busy machine may delay it, and 1e-6 allows for rounding in the log.
    EXPECT_GE(sent[2] - asked, 0.040 + sim::byteSeconds - 1e-6) << "the radio's time to answer";
    EXPECT_GE(sent[3] - asked, 0.040 + 2 * sim::byteSeconds - 1e-6) << "the second a byte time after the first";
}

} // namespace
} // namespace zok::test
