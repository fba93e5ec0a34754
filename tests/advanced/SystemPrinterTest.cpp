// The real printer: a file the printout is appended to, or a command it is
// piped into, and every way either can fail.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include <sys/wait.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <sys/stat.h>

#include "AdvancedSupport.h"
#include "platform/posix/EndingSignals.h"
#include "platform/posix/SystemPrinter.h"
#include "core/Fault.h"
#include "core/FaultLocations.h"

namespace zok::test {
namespace {

using std::chrono::milliseconds;

// The program from start-up: F4 F1, and what the error screen (if any) was
// shown with. -1 when PRINT came back to the menu.
struct PrintOutcome {
    int faultNumber = -1;
    int faultLocation = 0;
    bool backOnMenu = false;
    bool mainPageAfterF1 = false;
};

PrintOutcome printWith(Printer& printer) {
    RigWithPrinter withPrinter(printer);
    TestRig& rig = withPrinter.rig;
    PrintOutcome outcome;
    rig.console.pressF(4).pressF(1).then([&] {
        if (rig.text(1, 1, 38) == "CHOOSE ADVANCED PROGRAMMING OPERATION:") {
            outcome.backOnMenu = true;
        } else {
            outcome.faultNumber = rig.state.fault.number;
            outcome.faultLocation = rig.state.fault.location;
            // Leave the error screen (F1 on the menu would print again).
            rig.console.pressF(1).then(
                [&] { outcome.mainPageAfterF1 = rig.text(2, 1, 18) == "ZOK EDITOR VER 1.2"; });
        }
    });
    withPrinter.run();
    return outcome;
}

TEST(PrinterFile, AppendsEachPrintoutToWhatIsThere) {
    ScratchDirectory dir;
    std::string path = dir / "printout.txt";
    {
        std::ofstream(path, std::ios::binary) << "EARLIER\r\n";
    }
    SystemPrinter printer(path);
    EXPECT_TRUE(printWith(printer).backOnMenu);
    EXPECT_TRUE(printWith(printer).backOnMenu);
    std::string one = fixtureBytes("printout-start.prn");
    EXPECT_EQ(readBytes(path), "EARLIER\r\n" + one + one);
}

TEST(PrinterFile, IsCreatedWhenMissing) {
    ScratchDirectory dir;
    SystemPrinter printer(dir / "new.prn");
    EXPECT_TRUE(printWith(printer).backOnMenu);
    EXPECT_EQ(readBytes(dir / "new.prn"), fixtureBytes("printout-start.prn"));
}

TEST(PrinterFile, ADeviceThatStopsTakingDataIsADeviceTimeout) {
    ScratchDirectory dir;
    std::string fifo = dir / "stuck";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A reader that never reads, and the fifo already full.
    int reader = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string block(4096, 'x');
    while (::write(reader, block.data(), block.size()) > 0) {
    }
    SystemPrinter printer(fifo, milliseconds(300));
    PrintOutcome outcome = printWith(printer);
    ::close(reader);
    EXPECT_EQ(outcome.faultNumber, faultNumber::deviceTimeout);
    EXPECT_EQ(outcome.faultLocation, faultAt::printerFileTimeout);
    EXPECT_TRUE(outcome.mainPageAfterF1);
}

TEST(PrinterFile, ADeviceWhoseReaderGoesAwayIsADeviceFault) {
    ScratchDirectory dir;
    std::string fifo = dir / "gone";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    auto job = startPrinterFile(fifo, milliseconds(10'000));
    ::close(reader);
    // The broken pipe comes back as the write's error instead of ending the program.
    try {
        job->send("\r\n");
        FAIL() << "the write to a fifo without a reader went through";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.number, faultNumber::deviceFault);
        EXPECT_EQ(fault.location, faultAt::printerFileWrite);
    }
}

struct Failing {
    const char* name;
    std::string destination; // "@" stands for the scratch directory
    int faultNumber;
};

TEST(PrinterFaults, EndOnTheErrorScreenWithTheirNumber) {
    ScratchDirectory dir;
    std::filesystem::create_directory(dir.path() / "a-directory");
    ASSERT_EQ(mkfifo((dir / "unread-fifo").c_str(), 0600), 0);
    const std::vector<Failing> cases = {
        {"a command that cannot start", "|@/no-such-printer-program", faultNumber::deviceFault},
        {"a command that exits with status 1", "|cat >/dev/null; exit 1", faultNumber::deviceFault},
        {"a command that takes nothing and fails", "|exit 3", faultNumber::deviceFault},
        {"a command killed by a signal", "|cat >/dev/null; kill -9 $$", faultNumber::deviceFault},
        {"a command that says it is out of paper", "|cat >/dev/null; exit 27", faultNumber::outOfPaper},
        {"out of paper before reading anything", "|exit 27", faultNumber::outOfPaper},
        {"a command that reads nothing and ends well", "|true", faultNumber::deviceFault},
        {"a command that reads ten bytes and ends well", "|head -c 10 >/dev/null", faultNumber::deviceFault},
        {"an empty command", "|", faultNumber::deviceUnavailable},
        {"a file in a missing directory", "@/missing/printout.txt", faultNumber::fileNotFound},
        {"a directory as the file", "@/a-directory", faultNumber::badFileName},
        {"a file that cannot be written", "/dev/full", faultNumber::diskFull},
        {"a printer device nobody reads", "@/unread-fifo", faultNumber::deviceUnavailable},
    };
    for (const Failing& f : cases) {
        SCOPED_TRACE(f.name);
        std::string destination = f.destination;
        if (auto at = destination.find('@'); at != std::string::npos)
            destination.replace(at, 1, dir.path().string());
        SystemPrinter printer(destination);
        PrintOutcome outcome = printWith(printer);
        EXPECT_FALSE(outcome.backOnMenu);
        EXPECT_EQ(outcome.faultNumber, f.faultNumber);
        EXPECT_GE(outcome.faultLocation, 600);
        EXPECT_LE(outcome.faultLocation, 699);
        EXPECT_TRUE(outcome.mainPageAfterF1);
    }
}

TEST(PrinterCommand, TakesThePrintoutWithItsOutputAndErrorsOffTheScreen) {
    ScratchDirectory dir;
    std::string out = dir / "out.prn";
    std::string where = dir / "where";
    // The shell notes where its own output and errors go.
    std::string note = "a=$(readlink /proc/$$/fd/1); b=$(readlink /proc/$$/fd/2); echo \"$a $b\" > '";
    note += where + "'";
    SystemPrinter printer("|cat > '" + out + "'; echo noise; echo more noise >&2; " + note);
    EXPECT_TRUE(printWith(printer).backOnMenu);
    EXPECT_EQ(readBytes(out), fixtureBytes("printout-start.prn"));
    EXPECT_EQ(readBytes(where), "/dev/null /dev/null\n");
}

TEST(PrinterCommand, AClosedInputIsADeviceFaultAtTheWrite) {
    ScratchDirectory dir;
    std::string fifo = dir / "closed";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The command closes its input and then says so through the fifo, so
    // the write below comes after the close.
    auto job = startPrinterCommand("exec 0<&-; echo closed > '" + fifo + "'", milliseconds(10'000));
    EXPECT_EQ(readBytes(fifo), "closed\n");
    try {
        job->send("\r\n");
        FAIL() << "the write to a closed input went through";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.number, faultNumber::deviceFault);
        EXPECT_EQ(fault.location, faultAt::printerCommandWrite);
    }
}

// Gone, or dead and waiting for its new parent to reap it.
bool processEnded(int pid) {
    std::string stat = readBytes("/proc/" + std::to_string(pid) + "/stat");
    if (stat.empty()) return true;
    auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

TEST(PrinterCommand, OneThatNeverEndsIsStoppedWithAllItStartedAsADeviceTimeout) {
    ScratchDirectory dir;
    std::string pids = dir / "pids";
    // Long enough for a shell to start and write its note on a loaded machine.
    SystemPrinter printer("|sleep 600 & echo $$ $! > '" + pids + "'; wait; true", milliseconds(2'000));
    PrintOutcome outcome = printWith(printer);
    EXPECT_EQ(outcome.faultNumber, faultNumber::deviceTimeout);
    EXPECT_TRUE(outcome.mainPageAfterF1);

    std::istringstream in(readBytes(pids));
    int shell = 0;
    int sleeper = 0;
    in >> shell >> sleeper;
    ASSERT_GT(shell, 0);
    ASSERT_GT(sleeper, 0);
    // The shell was reaped by the printer, not left as a zombie.
    EXPECT_NE(::kill(shell, 0), 0);
    // The sleep it started was stopped with it (its end is seen a moment later).
    bool sleeperEnded = false;
    for (int i = 0; i < 500 && !sleeperEnded; ++i) {
        sleeperEnded = processEnded(sleeper);
        if (!sleeperEnded) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(sleeperEnded);
}

// The process ids a command noted in a file, once the file is complete.
std::vector<int> notedPids(const std::string& path) {
    std::vector<int> pids;
    for (int i = 0; i < 1000; ++i) {
        std::string text = readBytes(path);
        if (!text.empty() && text.back() == '\n') {
            std::istringstream in(text);
            for (int pid = 0; in >> pid;) pids.push_back(pid);
            return pids;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pids;
}

bool endsSoon(int pid) {
    for (int i = 0; i < 500; ++i) {
        if (processEnded(pid)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// All of the printout was sent while the command was still there; it ended
// without reading it, so nothing was printed, whatever its status.
TEST(PrinterCommand, OneThatEndsWithThePrintoutUnreadIsADeviceFault) {
    auto job = startPrinterCommand("sleep 1", milliseconds(10'000));
    job->send(fixtureBytes("printout-start.prn"));
    try {
        job->finish();
        FAIL() << "an unread printout was taken for printed";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.number, faultNumber::deviceFault);
        EXPECT_EQ(fault.location, faultAt::printerCommandUnread);
    }
}

// A printout abandoned half way (a fault, an exception) stops the command
// and all it started at once, without waiting for the time limit.
TEST(PrinterCommand, AnAbandonedPrintoutStopsTheCommandAndAllItStarted) {
    ScratchDirectory dir;
    std::string pids = dir / "pids";
    auto job = startPrinterCommand("sleep 600 & echo $$ $! > '" + pids + "'; wait", milliseconds(60'000));
    std::vector<int> noted = notedPids(pids);
    ASSERT_EQ(noted.size(), 2u);
    auto before = std::chrono::steady_clock::now();
    job.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_TRUE(endsSoon(noted[0]));
    EXPECT_TRUE(endsSoon(noted[1]));
}

// A signal that ends the program while a printer command runs stops the
// command with all it started; Ctrl-C and Ctrl-\ end the program as F8 does.
TEST(PrinterCommand, ASignalThatEndsTheProgramStopsTheCommandFirst) {
    struct Case {
        int signal;
        bool exitsWithZero; // otherwise the program ends by the signal itself
    };
    const std::vector<Case> cases = {{SIGINT, true},   {SIGQUIT, true},  {SIGTERM, false},
                                     {SIGHUP, false},  {SIGUSR1, false}, {SIGUSR2, false},
                                     {SIGALRM, false}, {SIGVTALRM, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        ScratchDirectory dir;
        std::string pids = dir / "pids";
        pid_t program = fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            installEndingSignalHandlers(nullptr);
            auto job = startPrinterCommand("sleep 600 & echo $$ $! > '" + pids + "'; wait", milliseconds(60'000));
            ::pause();
            _exit(3);
        }
        std::vector<int> noted = notedPids(pids);
        EXPECT_EQ(noted.size(), 2u);
        ::kill(program, c.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(program, &status, 0), program);
        if (c.exitsWithZero) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        }
        for (int pid : noted) EXPECT_TRUE(endsSoon(pid)) << pid;
    }
}

} // namespace
} // namespace zok::test
