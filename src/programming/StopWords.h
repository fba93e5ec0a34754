#pragma once
// How a transfer that a signal stopped is told, in the words both faces use:
// which signal stopped it and which words it had moved by then.
#include <optional>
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
// The same where the rest is not known: a fast write whose pace fell back,
// stopped before a read-back showed the radio. "words 0-11 were written, word
// 12 may have been written, the rest not read back" (`mayHaveBeenWritten`
// only when a request was out); "words 0-11 were written, the rest
// unchanged" when `restKnown`.
std::string writtenWords(const std::vector<int>& written, std::optional<int> mayHaveBeenWritten, bool restKnown);

} // namespace zok
