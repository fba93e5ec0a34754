#pragma once
// Every signal whose default action ends the program first gives the
// terminal back and stops a running printer command with all it started;
// only then does the program end. Ctrl-C (SIGINT) and Ctrl-\ (SIGQUIT) end it
// as F8 does, with status 0; every other such signal ends it as that signal
// would have (a crash still dumps its core). The handler runs on a stack of
// its own, so that a stack that ran out still gives the terminal back. While
// an editor transfer runs (armTransferStop), a signal sent to end the program
// stops the transfer instead, which then ends the program itself.
#include <sys/types.h>
#include <termios.h>

#include <vector>

namespace zok {

// Installs the handlers (once; later calls change nothing). `restoreTerminal`
// runs first in the handler and must itself be async-signal-safe.
void installEndingSignalHandlers(void (*restoreTerminal)());

// While armed (a transfer of the editor runs), the first of the stopSignals
// does not end the program: it is kept for the transfer, which looks at it
// between two words, stops, and ends the program itself with the signal's
// status. A second signal, and every fault, ends the program at once, the
// terminal and the serial lines given back. Arming forgets an earlier signal.
void armTransferStop(bool armed);
// The signal that asked the armed transfer to stop; 0 for none.
int transferStopRequested();

// The process group of the printer command while it runs; 0 when none runs.
// A signal that ends the program kills this group.
void setRunningPrinterGroup(pid_t group);

// The signals handled: every catchable signal whose default action ends the
// process, but SIGXFSZ, which is ignored (ignoreFileSizeLimitSignal).
const std::vector<int>& endingSignals();

// The ending signals a person or another program sends (SIGTERM, SIGHUP,
// SIGUSR1, ...): all of them but those of a fault in the program itself
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS). The commands
// take them as Ctrl-C: the transfer in progress stops between two words.
const std::vector<int>& stopSignals();

// A file that reaches the size limit (ulimit -f) is a failed write, as a full
// disk is, told and handled where it happens, never an ending with nothing said.
void ignoreFileSizeLimitSignal();

// The serial lines open now, each with the settings it had before the
// program set it up: whatever signal ends the program, each is given its
// settings back and closed before the program ends. A port registers itself
// when it has set its line up and unregisters when it closes.
void registerOpenLine(int fd, const termios& before);
void unregisterOpenLine(int fd);
// Gives every registered line its settings back and closes it; safe in a
// signal handler.
void restoreOpenLines();

} // namespace zok
