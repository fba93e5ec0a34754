#pragma once
// Every signal whose default action ends the program first gives the
// terminal back and stops a running printer command with all it started;
// only then does the program end. Ctrl-C (SIGINT) and Ctrl-\ (SIGQUIT) end it
// as F8 does, with status 0; every other such signal ends it as that signal
// would have (a crash still dumps its core).
#include <sys/types.h>

#include <vector>

namespace zok {

// Installs the handlers (once; later calls change nothing). `restoreTerminal`
// runs first in the handler and must itself be async-signal-safe.
void installEndingSignalHandlers(void (*restoreTerminal)());

// The process group of the printer command while it runs; 0 when none runs.
// A signal that ends the program kills this group.
void setRunningPrinterGroup(pid_t group);

// The signals handled: every catchable signal whose default action ends the
// process.
const std::vector<int>& endingSignals();

} // namespace zok
