#pragma once
// The commands of the command line, one entry each: its name, its help, the
// options it declares and the function that runs it. Each entry lives in the
// command's own file beside its code; the table lists them, and parsing,
// dispatch, the did-you-mean matcher, the completions and the manual page's
// test all read the table, so a new command is one file and one line there.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/OptionDeclarations.h"

namespace zok {
struct Platform;
}

namespace zok::cli {

struct Run;

struct CommandEntry {
    std::string_view name; // the command word
    std::string_view help; // its line in the help's list
    // Declares the command's arguments and options on its own part of the
    // command line, bound to the invocation (its record there, or one of its own).
    void (*declare)(OptionDeclarations& command, Invocation& invocation);
    // What the parsed options say against each other (or against a standard
    // input that is no terminal), in one line; empty when nothing.
    std::string (*conflicts)(const Invocation& invocation, bool inputIsTerminal);
    // Runs the command: the program's exit status. None for a face of its
    // own that main.cpp starts (serve, the browser's), which the command line cannot reach.
    int (*run)(const Invocation& invocation, const Platform& platform, Run& run);
    bool listed = true; // named in the help's list of commands
};

// Every command, in the order of the help.
const std::vector<const CommandEntry*>& commandTable();
// The entry of the command word `name`; none for a word that is no command.
const CommandEntry* commandNamed(std::string_view name);
// The command words, in the order of the help.
std::vector<std::string> commandNames();

// A record of options that a command keeps for itself rather than in the
// invocation's own fields: made when the command declares its options, read
// when it runs.
template <class Args>
Args& ownArgs(Invocation& invocation, std::string_view command) {
    auto args = std::make_shared<Args>();
    invocation.own[std::string(command)] = {args, [](const void* one, const void* other) {
                                                return *static_cast<const Args*>(one) ==
                                                       *static_cast<const Args*>(other);
                                            }};
    return *args;
}
template <class Args>
const Args& ownArgs(const Invocation& invocation, std::string_view command) {
    return *static_cast<const Args*>(invocation.own.at(std::string(command)).args.get());
}

// --- what the commands declare alike --------------------------------------------
// The options of the run, on every command that talks to a radio: --com1,
// --com2, --trace, --ignore-dsr, -q, --pace and --guard, in their own group
// of the help. diff spells its quiet "--quiet" alone: its -q is --brief.
void addRunOptions(OptionDeclarations& command, Invocation& invocation, const std::string& quietNames = "-q,--quiet");
// --format (or --input-format, --output-format) for a radio file that is "-":
// standard input or output have no extension to tell it.
void addFormatOption(OptionDeclarations& command, const std::string& name, std::string& format,
                     const std::string& what);

} // namespace zok::cli
