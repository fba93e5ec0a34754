/*
 * Turns a signal number and the addresses of moved words into phrases about a stopped transfer.
 * Both forms of writtenWords() join addresses through wordRanges(), and the longer hands over to
 * the shorter when nothing is in doubt.
 */
#include "programming/StopWords.h"

#include <csignal>
#include <utility>

namespace zok {

std::string stoppedBy(int signal) {
    if (signal == 0 || signal == SIGINT) return "stopped by Ctrl-C";
    // Named constants, since signal numbers differ between systems. A signal missing here is told
    // by its number.
    static const std::pair<int, const char*> names[] = {
        {SIGHUP, "SIGHUP"},   {SIGQUIT, "SIGQUIT"}, {SIGTERM, "SIGTERM"},     {SIGUSR1, "SIGUSR1"},
        {SIGUSR2, "SIGUSR2"}, {SIGALRM, "SIGALRM"}, {SIGPIPE, "SIGPIPE"},     {SIGXCPU, "SIGXCPU"},
        {SIGPROF, "SIGPROF"}, {SIGPOLL, "SIGPOLL"}, {SIGVTALRM, "SIGVTALRM"},
    };
    for (const auto& [number, name] : names)
        if (number == signal) return std::string("stopped by ") + name;
    return "stopped by signal " + std::to_string(signal);
}

std::string wordRanges(const std::vector<int>& addresses) {
    std::string text;
    // Each pass takes one run: for 0, 1, 2, 3, 8 the first stops at index 3 and adds "0-3", the
    // second adds "8". Only rising neighbours join, so 5, 4 stays "5, 4".
    for (std::size_t i = 0; i < addresses.size();) {
        std::size_t j = i;
        while (j + 1 < addresses.size() && addresses[j + 1] == addresses[j] + 1) ++j;
        if (!text.empty()) text += ", ";
        text += std::to_string(addresses[i]);
        if (j > i) text += "-" + std::to_string(addresses[j]);
        i = j + 1;
    }
    return text;
}

std::string writtenWords(const std::vector<int>& written) {
    if (written.empty()) return "nothing was written";
    return "words " + wordRanges(written) + " were written, the rest unchanged";
}

std::string writtenWords(const std::vector<int>& written, std::optional<int> mayHaveBeenWritten, bool restKnown) {
    if (restKnown && !mayHaveBeenWritten) return writtenWords(written);
    // A lost byte may have written any word: none is said to be unchanged.
    std::string text =
        written.empty() ? "no word was written and confirmed" : "words " + wordRanges(written) + " were written";
    if (mayHaveBeenWritten) text += ", word " + std::to_string(*mayHaveBeenWritten) + " may have been written";
    return text + (restKnown ? ", the rest unchanged" : ", the rest not read back");
}

} // namespace zok
