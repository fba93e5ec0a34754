#include "cli/CommandTable.h"

#include <algorithm>
#include <ostream>

#include "cli/Commands.h"
#include "cli/Files.h"

namespace zok::cli {

// The table of commands: one line each, in the order of the help.
#define ZOK_COMMANDS(COMMAND)                                                                                          \
    COMMAND(readEntry)                                                                                                 \
    COMMAND(writeEntry)                                                                                                \
    COMMAND(showEntry)                                                                                                 \
    COMMAND(diffEntry)                                                                                                 \
    COMMAND(checkEntry)                                                                                                \
    COMMAND(convertEntry)                                                                                              \
    COMMAND(portsEntry)                                                                                                \
    COMMAND(setEntry)                                                                                                  \
    COMMAND(serveEntry)                                                                                                \
    COMMAND(completionEntry)

#define ZOK_DECLARE_ENTRY(entry) extern const CommandEntry entry;
ZOK_COMMANDS(ZOK_DECLARE_ENTRY)
#undef ZOK_DECLARE_ENTRY

const std::vector<const CommandEntry*>& commandTable() {
#define ZOK_LIST_ENTRY(entry) &entry,
    static const std::vector<const CommandEntry*> table{ZOK_COMMANDS(ZOK_LIST_ENTRY)};
#undef ZOK_LIST_ENTRY
    return table;
}

const CommandEntry* commandNamed(std::string_view name) {
    const std::vector<const CommandEntry*>& table = commandTable();
    auto found = std::find_if(table.begin(), table.end(), [name](const CommandEntry* e) { return e->name == name; });
    return found == table.end() ? nullptr : *found;
}

std::vector<std::string> commandNames() {
    std::vector<std::string> names;
    for (const CommandEntry* entry : commandTable())
        if (entry->listed) names.emplace_back(entry->name);
    return names;
}

int runCommand(const Invocation& invocation, const Platform& platform, Run& run) {
    const CommandEntry* entry = commandNamed(invocation.command.name);
    if (entry == nullptr || entry->run == nullptr || invocation.command == Command::editor) return exitUsage;
    run.pacing = pacingOf(invocation);
    const int status = entry->run(invocation, platform, run);
    // What a command prints is part of its result (a diff's lines, a dry
    // run's changes, a radio's page): when standard output did not take it,
    // the command did not do what it was asked, whatever it found.
    // A stopped command keeps the status of its stop.
    run.out.flush();
    if (run.out || (status != exitDone && status != exitFailed)) return status;
    if (!run.outputFailureTold) run.err << message("standard output: cannot be written in full");
    return exitTrouble;
}

} // namespace zok::cli
