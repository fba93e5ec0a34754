// The trace of the cable: what passes the serial seam, both ways, line by
// line with its time, and nothing changed on the way.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "FakeClock.h"
#include "core/Fault.h"
#include "core/FaultLocations.h"
#include "platform/SerialTrace.h"
#include "platform/posix/TraceFile.h"

namespace zok::test {
namespace {

// A port that answers from a script: each send may be answered by bytes
// that arrive a little later on the clock; a queued fault is raised by the
// next read.
class ScriptedPort : public SerialPort {
  public:
    // The clock is kept by reference and closed as a bare pointer that the destructor writes
    // through, so both must outlive the port.
    ScriptedPort(FakeClock& clock, std::deque<std::vector<std::uint8_t>> answers, bool* closed = nullptr)
        : clock_(clock), answers_(std::move(answers)), closed_(closed) {}
    ~ScriptedPort() override {
        if (closed_) *closed_ = true;
    }
    // The bytes are recorded before the fault is raised, so a failed send still shows in sent but
    // uses up no answer. Each successful call takes one answer, however many bytes it sends; once
    // the script is empty, sends go unanswered.
    void send(const std::vector<std::uint8_t>& bytes) override {
        sent.insert(sent.end(), bytes.begin(), bytes.end());
        if (failSend) throw Fault(faultNumber::deviceTimeout, faultAt::serialDsrBeforeSend);
        if (!answers_.empty()) {
            input_.insert(input_.end(), answers_.front().begin(), answers_.front().end());
            answers_.pop_front();
        }
    }
    int waiting() override { return static_cast<int>(input_.size()); }
    // An empty queue raises a fault instead of blocking, so a test that reads too much fails
    // rather than hangs. Each byte moves the clock on by 2 ms, which gives the trace its distinct
    // times.
    int readByte() override {
        if (input_.empty()) throw Fault(faultNumber::deviceIoError, faultAt::serialHangUp);
        clock_.advance(0.002);
        int b = input_.front();
        input_.pop_front();
        return b;
    }
    // The full wait passes only when nothing is queued. Otherwise this costs the same 2 ms as
    // readByte, whatever the limit.
    std::optional<int> readByteWithin(double seconds) override {
        if (input_.empty()) {
            clock_.advance(seconds);
            return std::nullopt;
        }
        return readByte();
    }
    std::vector<std::uint8_t> sent;
    bool failSend = false;

  private:
    FakeClock& clock_;
    std::deque<std::vector<std::uint8_t>> answers_;
    std::deque<std::uint8_t> input_;
    bool* closed_;
};

// A newline at the end of the text gives no extra empty entry, so the result has one entry for
// each trace line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(SerialTrace, EveryByteBothWaysWithItsTimeAndNothingChanged) {
    FakeClock clock;
    std::ostringstream out;
    SerialTrace trace(out, clock);
    // The first send is answered by 06 and the second by 12 FF, which the test then reads in two
    // different ways.
    auto inner = std::make_unique<ScriptedPort>(clock, std::deque<std::vector<std::uint8_t>>{{0x06}, {0x12, 0xFF}});
    // The reference is taken before the pointer is moved away. The object itself stays where it
    // is, but only until port.reset(), so sent has to be compared before that.
    ScriptedPort& script = *inner;
    bool closed = false;
    {
        // This port lives only inside the block. Its destructor must reach the wrapped port's,
        // which sets closed.
        auto port = tracedPort(std::make_unique<ScriptedPort>(clock, std::deque<std::vector<std::uint8_t>>{}, &closed),
                               trace, "unused");
    }
    EXPECT_TRUE(closed) << "the wrapped port is closed with its wrapper";
    // Drops the lines of the first port, so that the comparison below starts with the open of the
    // second.
    out.str("");

    auto port = tracedPort(std::move(inner), trace, "/dev/ttyUSB0");
    // The expected times follow from here: the send at 0.25, then 0.2 more and 2 ms for the byte
    // give 0.452. The next two bytes end at 0.454 and 0.456, and the wait of 0.5 that finds
    // nothing ends at 0.956. A received byte is therefore stamped after its read, not before it.
    clock.advance(0.25);
    port->send({0x00, 0x0A, 0x28});
    clock.advance(0.2);
    // Asking how many bytes wait is passed through but leaves no line in the trace.
    EXPECT_EQ(port->waiting(), 1);
    EXPECT_EQ(port->readByte(), 0x06);
    port->send({0x80});
    EXPECT_EQ(port->readByteWithin(0.5), 0x12);
    EXPECT_EQ(port->readByte(), 0xFF);
    EXPECT_EQ(port->readByteWithin(0.5), std::nullopt);
    EXPECT_EQ(script.sent, (std::vector<std::uint8_t>{0x00, 0x0A, 0x28, 0x80}));
    port.reset();

    EXPECT_EQ(linesOf(out.str()), (std::vector<std::string>{
                                      "0.000000 /dev/ttyUSB0 open",
                                      "0.250000 /dev/ttyUSB0 sent 00 0A 28",
                                      "0.452000 /dev/ttyUSB0 recv 06",
                                      "0.452000 /dev/ttyUSB0 sent 80",
                                      "0.454000 /dev/ttyUSB0 recv 12",
                                      "0.456000 /dev/ttyUSB0 recv FF",
                                      "0.956000 /dev/ttyUSB0 none within 0.50 s",
                                      "0.956000 /dev/ttyUSB0 close",
                                  }));
    EXPECT_TRUE(trace.complete());
}

TEST(SerialTrace, FaultsAreTracedAndPassedOn) {
    FakeClock clock;
    std::ostringstream out;
    SerialTrace trace(out, clock);

    // A port that cannot be opened: its open and its fault, then the fault itself.
    struct RefusingPorts : SerialPorts {
        std::unique_ptr<SerialPort> open(const std::string&) override {
            throw Fault(faultNumber::deviceTimeout, faultAt::serialDsrAtOpen);
        }
    } refusing;
    TracedSerialPorts ports(refusing, trace);
    // The fault is caught by hand because its number and location are both compared: the tracing
    // layer must pass on the same fault, not one of its own.
    try {
        ports.open("COM2:");
        ADD_FAILURE() << "the open succeeded";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.number, faultNumber::deviceTimeout);
        EXPECT_EQ(fault.location, faultAt::serialDsrAtOpen);
    }

    auto inner = std::make_unique<ScriptedPort>(clock, std::deque<std::vector<std::uint8_t>>{});
    ScriptedPort& script = *inner;
    auto port = tracedPort(std::move(inner), trace, "COM1:");
    // No answer was scripted, so the read finds the queue empty and raises the I/O fault, traced
    // as 57.
    EXPECT_THROW(port->readByte(), Fault);
    script.failSend = true;
    EXPECT_THROW(port->send({0x40, 0x12, 0x34}), Fault);

    // The bytes of the failed send stand before its fault, so the trace shows what was attempted.
    // There is no close line because the port is still alive here.
    EXPECT_EQ(linesOf(out.str()), (std::vector<std::string>{
                                      "0.000000 COM2: open",
                                      "0.000000 COM2: fault 24",
                                      "0.000000 COM1: open",
                                      "0.000000 COM1: fault 57",
                                      "0.000000 COM1: sent 40 12 34",
                                      "0.000000 COM1: fault 24",
                                  }));
}

// Several radios at once into one trace: every line whole, none lost.
TEST(SerialTrace, PortsOfSeveralThreadsShareOneTrace) {
    FakeClock clock; // only read, never advanced, so the threads may share it
    std::ostringstream out;
    SerialTrace trace(out, clock);
    constexpr int ports = 8;
    constexpr int sends = 200;
    std::vector<std::thread> threads;
    for (int p = 0; p < ports; ++p) {
        // p is captured by value because the loop changes it while the thread runs. What is
        // captured by reference outlives the threads, which are joined below.
        threads.emplace_back([&, p] {
            auto port = tracedPort(std::make_unique<ScriptedPort>(clock, std::deque<std::vector<std::uint8_t>>{}),
                                   trace, "port" + std::to_string(p));
            for (int i = 0; i < sends; ++i)
                port->send({0x40, static_cast<std::uint8_t>(i), 0x55});
        });
    }
    // The text may be read only once all threads have ended, since a string stream has no locking
    // of its own.
    for (auto& t : threads) t.join();
    std::map<std::string, int> perPort;
    for (const std::string& line : linesOf(out.str())) {
        std::istringstream fields(line);
        std::string time, port, what;
        fields >> time >> port >> what;
        if (what == "sent") {
            // Every byte takes two hex digits, so each send line has the same length after its
            // time and port. A line mixed with another would come out longer or shorter.
            EXPECT_EQ(line.size(), time.size() + 1 + port.size() + 1 + std::string("sent 40 00 55").size()) << line;
            ++perPort[port];
        }
    }
    // A port gets an entry only when one of its send lines is found, so a lost port or a garbled
    // name changes the size of the map.
    ASSERT_EQ(perPort.size(), static_cast<std::size_t>(ports));
    for (const auto& [port, count] : perPort) EXPECT_EQ(count, sends) << port;
}

class TraceFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number keeps test programs that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("zok-trace-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string contents(const std::filesystem::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path dir;
    FakeClock clock;
};

TEST_F(TraceFileTest, ATraceIsAppendedNeverCutShort) {
    auto path = dir / "cable.trace";
    // The temporary stream is closed at the end of this statement, so the old line is in the file
    // before the trace opens it.
    std::ofstream(path) << "what was there\n";
    struct OnePort : SerialPorts {
        FakeClock& clock;
        explicit OnePort(FakeClock& c) : clock(c) {}
        // Each open gets a fresh port with a single answer, so both runs give the same lines.
        std::unique_ptr<SerialPort> open(const std::string&) override {
            return std::make_unique<ScriptedPort>(clock, std::deque<std::vector<std::uint8_t>>{{0x01}});
        }
    } serial(clock);
    for (int run = 0; run < 2; ++run) {
        // Declared before the port, so it is destroyed after it: the port's close line still finds
        // its trace file open.
        std::unique_ptr<TraceFile> trace;
        SerialPorts& ports = applyTrace(path.string(), serial, clock, trace);
        ASSERT_TRUE(trace);
        auto port = ports.open("COM1:");
        port->send({0x28});
        port->readByte();
    }
    auto lines = linesOf(contents(path));
    // One old line, then five for each run: heading, open, sent, recv and close.
    ASSERT_EQ(lines.size(), 1u + 2 * 5);
    EXPECT_EQ(lines[0], "what was there");
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(lines[1 + 5 * run].rfind("# zok-editor trace of ", 0), 0u) << lines[1 + 5 * run];
        // The second run also starts at 0.000000, although the first moved the shared clock on by
        // 2 ms: times count from the start of their own trace.
        EXPECT_EQ(lines[2 + 5 * run], "0.000000 COM1: open");
        EXPECT_EQ(lines[3 + 5 * run], "0.000000 COM1: sent 28");
        EXPECT_EQ(lines[4 + 5 * run], "0.002000 COM1: recv 01");
        EXPECT_EQ(lines[5 + 5 * run], "0.002000 COM1: close");
    }
}

TEST_F(TraceFileTest, NoPathLeavesThePortsAsTheyAre) {
    struct NoPorts : SerialPorts {
        std::unique_ptr<SerialPort> open(const std::string&) override { return nullptr; }
    } serial;
    std::unique_ptr<TraceFile> trace;
    // The addresses are compared, because without a path the caller must get the very same object
    // back and no wrapper around it.
    EXPECT_EQ(&applyTrace("", serial, clock, trace), &serial);
    EXPECT_FALSE(trace);
}

TEST_F(TraceFileTest, AFileThatCannotBeOpenedIsToldPlainly) {
    struct NoPorts : SerialPorts {
        std::unique_ptr<SerialPort> open(const std::string&) override { return nullptr; }
    } serial;
    // Two ways for an open to fail: the path is a directory, or its parent directory does not
    // exist.
    for (auto path : {dir, dir / "missing" / "cable.trace"}) {
        std::unique_ptr<TraceFile> trace;
        try {
            applyTrace(path.string(), serial, clock, trace);
            ADD_FAILURE() << path << " opened";
        } catch (const TraceFileError& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
    }
}

// A FIFO would block the open until something read it, a terminal would
// take the trace into the screen: both are refused at once, with the reason.
TEST_F(TraceFileTest, OnlyAFileOrADeviceThatIsNoTerminalIsTaken) {
    const auto fifo = dir / "cable.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    // The other end must be granted and unlocked before it can be opened by this name. ptsname
    // returns a static buffer, so the name is copied.
    const std::string terminal = ::ptsname(master);
    struct Case {
        std::string path;
        std::string said; // empty: taken
    };
    const Case cases[] = {
        {fifo.string(), "the trace file " + fifo.string() + " is a FIFO (a named pipe); name a regular file"},
        {terminal, "the trace file " + terminal + " is a terminal; name a regular file"},
        {"/dev/null", ""},
        {(dir / "cable.trace").string(), ""},
    };
    // For a path that must be taken, said is empty, so a refusal fails the comparison in the
    // catch; for the others, reaching the line after the constructor is the failure.
    for (const Case& c : cases) {
        try {
            TraceFile trace(c.path, clock);
            EXPECT_EQ(c.said, "") << c.path << " was taken";
        } catch (const TraceFileError& e) {
            EXPECT_EQ(e.what(), c.said);
        }
    }
    ::close(master);
}

TEST_F(TraceFileTest, AFullDiskMakesTheTraceIncomplete) {
    // Linux's /dev/full accepts the open and fails each write as a full disk would.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TraceFile trace("/dev/full", clock);
    // Nothing has been traced yet, so what is written on opening must already be enough to mark
    // the trace incomplete.
    EXPECT_FALSE(trace.trace().complete());
}

} // namespace
} // namespace zok::test
