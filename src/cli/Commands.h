#pragma once
// The commands of the command line; each returns the program's exit status:
// 0 done, 1 a radio or file failure (diff: the two differ), 130 stopped by
// Ctrl-C. Usage errors (2) are the parser's.
#include "cli/CommandLine.h"
#include "cli/Run.h"

namespace zok::cli {

inline constexpr int exitDone = 0;
inline constexpr int exitFailed = 1;
inline constexpr int exitUsage = 2;
inline constexpr int exitTrouble = 2; // a file or a radio that could not be read (diff, check, a dry run)
inline constexpr int exitStopped = 130;

// Runs the command the invocation names, by its entry in the table of commands.
int runCommand(const Invocation& invocation, const Platform& platform, Run& run);

// The run functions of the commands whose entries name them.
int showCommand(const Invocation& invocation, const Platform& platform, Run& run);
int checkCommand(const Invocation& invocation, const Platform& platform, Run& run);
int convertCommand(const Invocation& invocation, const Platform& platform, Run& run);
int diffCommand(const Invocation& invocation, const Platform& platform, Run& run);
int readCommand(const Invocation& invocation, const Platform& platform, Run& run);
int writeCommand(const Invocation& invocation, const Platform& platform, Run& run);
int portsCommand(const Invocation& invocation, const Platform& platform, Run& run);
int setCommand(const Invocation& invocation, const Platform& platform, Run& run);

} // namespace zok::cli
