// completion bash|zsh: the shell completion script, made from the command
// line's own definition. Not listed in the help: the package installs both.
#include <ostream>

#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/Completion.h"
#include "cli/Files.h"

namespace zok::cli {

namespace {

struct CompletionArgs {
    bool operator==(const CompletionArgs&) const = default;
    std::string shell; // "bash" or "zsh"
};

void declare(OptionDeclarations& completion, Invocation& invocation) {
    CompletionArgs& args = ownArgs<CompletionArgs>(invocation, "completion");
    completion.option("shell", args.shell, "bash or zsh").required().oneOf({"bash", "zsh"});
}

std::string conflicts(const Invocation&, bool) { return ""; }

int completionCommand(const Invocation& invocation, const Platform&, Run& run) {
    run.out << completionScript(commandLineDefinition(), ownArgs<CompletionArgs>(invocation, "completion").shell);
    return outputWritten(run);
}

} // namespace

extern const CommandEntry completionEntry;
const CommandEntry completionEntry{
    "completion", "print the bash or zsh completion script", declare, conflicts, completionCommand, false};

} // namespace zok::cli
