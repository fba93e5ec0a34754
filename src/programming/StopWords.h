#pragma once
// How a transfer that a signal stopped is told, in the words both faces use:
// which signal stopped it and which words it had moved by then.
#include <string>
#include <vector>

namespace zok {

// "stopped by Ctrl-C" for SIGINT (or no signal), "stopped by SIGTERM" for the
// others a person or a program sends, "stopped by signal 40" for the rest.
std::string stoppedBy(int signal);

// Word addresses in the order moved, each run of neighbours joined: "0-3, 8-15".
std::string wordRanges(const std::vector<int>& addresses);

// What a write stopped after `written` says of the radio:
// "words 0-11 were written, the rest unchanged", or "nothing was written".
std::string writtenWords(const std::vector<int>& written);

} // namespace zok
