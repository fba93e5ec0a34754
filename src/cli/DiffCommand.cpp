// diff A B: what differs between two radios or radio files.
#include <CLI/CLI.hpp>

#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/EditorOptions.h"

namespace zok::cli {

namespace {

void declare(CLI::App& diff, Invocation& invocation) {
    diff.add_option("first", invocation.diff.first, "a radio file, or port:DEVICE for a radio")
        ->required()
        ->type_name("A")
        ->check(notEmpty);
    diff.add_option("second", invocation.diff.second, "a radio file, or port:DEVICE for a radio")
        ->required()
        ->type_name("B")
        ->check(notEmpty);
    diff.add_flag("-q,--brief", invocation.diff.brief,
                  "only say whether they differ: one line when they do, nothing when they are alike; no progress")
        ->disable_flag_override();
    addRunOptions(diff, invocation, "--quiet");
    diff.get_option("--quiet")->description("no progress; the differences are still listed");
}

std::string conflicts(const Invocation& invocation, bool) {
    for (const std::string* side : {&invocation.diff.first, &invocation.diff.second})
        if (*side == "port:") return "port: needs a device after it, as port:/dev/ttyUSB0";
    return "";
}

} // namespace

extern const CommandEntry diffEntry;
const CommandEntry diffEntry{"diff", "what differs between two radios or files; exit 1 when they differ", declare,
                             conflicts, diffCommand};

} // namespace zok::cli
