// The command line's parser: what the editor and every command declare
// becomes the options of one CLI11 application here and nowhere else, so
// that the commands' own files build without the parser's header.
#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <set>
#include <type_traits>
#include <variant>

#include "cli/CommandTable.h"
#include "core/Printable.h"
#include "programming/Backup.h"
#include "cli/StandardStreams.h"
#include "formats/RadioFile.h"
#include "core/Version.h"

namespace zok::cli {

namespace {

const char* const programName = "zok-editor";

// The help's heading of the options of the run on a command: the editor's
// port and cable options, -q and the pacing. They may come before the
// command word too.
const std::string runOptionsGroup = "Run options";

CLI::App* addCommand(CLI::App& app, const std::string& name, const std::string& description) {
    CLI::App* command = app.add_subcommand(name, description);
    command->set_help_flag("-h,--help", "this text");
    return command;
}

// What a part of the command line declares, made options of the parser's `part`, in the order declared.
void declareOn(CLI::App& part, const OptionDeclarations& declarations) {
    for (const OptionDeclaration& one : declarations.declared()) {
        CLI::Option* option = std::visit(
            [&](const auto& target) -> CLI::Option* {
                using Target = std::decay_t<decltype(target)>;
                if constexpr (std::is_same_v<Target, bool*>)
                    return part.add_flag(one.names, *target, one.help);
                else if constexpr (std::is_same_v<Target, OptionDeclaration::Take>)
                    return part.add_option(one.names, CLI::callback_t(target), one.help);
                else
                    return part.add_option(one.names, *target, one.help);
            },
            one.target);
        if (!one.valueName.empty()) option->type_name(one.valueName);
        for (const OptionDeclaration::Check& check : one.checks) {
            using Kind = OptionDeclaration::Check::Kind;
            switch (check.kind) {
            case Kind::test: option->check(check.test, check.shown); break;
            case Kind::texts:
                if (check.ignoreCase)
                    option->check(CLI::IsMember(check.texts, CLI::ignore_case));
                else
                    option->check(CLI::IsMember(check.texts));
                break;
            case Kind::numbers: option->check(CLI::IsMember(check.numbers)); break;
            case Kind::range: option->check(CLI::Range(check.numbers.at(0), check.numbers.at(1))); break;
            }
        }
        if (one.mustBeGiven) option->required();
        if (one.everyValue) option->take_all();
        if (one.refusesValue) option->disable_flag_override();
        if (!one.heading.empty()) option->group(one.heading);
    }
    if (!declarations.footer.empty()) part.footer(declarations.footer);
}

// The command the command line names: its entry in the table, or none (the editor).
const CommandEntry* entryOf(const CLI::App& app) {
    for (const CommandEntry* entry : commandTable())
        if (app.got_subcommand(std::string(entry->name))) return entry;
    return nullptr;
}

// The command the command line names (it parsed), or none: the editor.
const CLI::App* givenCommand(const CLI::App& app) {
    for (const CLI::App* command : app.get_subcommands())
        if (command->parsed()) return command;
    return nullptr;
}

// The usage of the command a wrong argument was given to, or the whole usage.
std::string usageOf(const CLI::App& app) {
    if (const CLI::App* command = givenCommand(app)) {
        // A command's usage line names the program too: "Usage: zok-editor read [OPTIONS]".
        std::string help = command->help();
        const std::string usage = "Usage: " + command->get_name();
        if (auto at = help.find(usage); at != std::string::npos)
            help.replace(at, usage.size(), "Usage: " + std::string(programName) + " " + command->get_name());
        return help;
    }
    return app.help();
}

// "Usage: zok-editor read [OPTIONS]", the first line of a command's usage (or of the editor's).
std::string usageLineOf(const CLI::App& command) {
    const std::string help = command.help();
    const std::size_t usage = help.find("Usage: ");
    if (usage == std::string::npos) return "";
    std::string line = help.substr(usage, help.find('\n', usage) - usage);
    if (command.get_parent() != nullptr) line.replace(0, 7, "Usage: " + std::string(programName) + " ");
    return line + "\n";
}

Parsed usageFailure(const std::string& text) {
    Parsed parsed;
    parsed.exitStatus = 2;
    parsed.err = text;
    return parsed;
}

// A misspelt or misplaced word: one line that says so, then the usage line of
// the command it belongs to, not the whole help. `what` may hold what the
// user typed.
Parsed toldWithUsageLine(const CLI::App& command, const std::string& what) {
    return usageFailure(std::string(programName) + ": " + printable(what) + "\n" + usageLineOf(command));
}

Parsed usageError(const CLI::App& app, const std::string& what) {
    // A misspelt command: the usage line of the command meant.
    const std::size_t meant = what.find("did you mean '");
    if (meant != std::string::npos) {
        const std::string name = what.substr(meant + 14, what.find('\'', meant + 14) - meant - 14);
        for (const CLI::App* command : app.get_subcommands({}))
            if (command->get_name() == name) return toldWithUsageLine(*command, what);
    }
    // A command's wrong argument or options that conflict: one line and the
    // command's usage line, as for a misspelling; its --help tells the rest.
    if (const CLI::App* command = givenCommand(app)) return toldWithUsageLine(*command, what);
    // `what` may hold what the user typed (an unknown option, a value).
    return usageFailure(std::string(programName) + ": " + printable(what) + "\n" + usageOf(app));
}

// What the help and the messages call a command: "read", or for the editor
// "zok-editor without a command".
std::string nameOf(const CLI::App& command) {
    return command.get_parent() ? command.get_name() : std::string(programName) + " without a command";
}

// "-q", "--port": every name of every option of `command`.
std::vector<std::string> optionNamesOf(const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options()) {
        for (const std::string& name : option->get_snames()) names.push_back("-" + name);
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    }
    return names;
}

// "the editor, read and write": the parts of the command line that take the option `name`.
std::string takersOf(const CLI::App& app, const std::string& name) {
    std::vector<std::string> takers;
    if (app.get_option_no_throw(name)) takers.push_back("the editor");
    for (const CLI::App* command : app.get_subcommands({}))
        if (command->get_option_no_throw(name)) takers.push_back(command->get_name());
    std::string text;
    for (std::size_t at = 0; at < takers.size(); ++at)
        text += (at == 0 ? "" : at + 1 == takers.size() ? " and " : ", ") + takers[at];
    return text;
}

// The option the user typed first (of the words given to the parser) that
// was taken nowhere: one line naming it and the command, with the nearest
// name the command has or the parts of the command line that take it, then
// the command's usage line. None when every option was taken.
std::optional<Parsed> unknownOption(const CLI::App& app, const std::vector<std::string>& words) {
    const CLI::App* command = givenCommand(app);
    std::size_t first = words.size();
    for (const CLI::App* part : {&app, command}) {
        if (part == nullptr) continue;
        for (const std::string& left : part->remaining()) {
            if (left.size() < 2 || left[0] != '-' || left == "--") continue;
            const auto at = std::find(words.begin(), words.end(), left);
            first = std::min(first, static_cast<std::size_t>(at - words.begin()));
        }
    }
    if (first == words.size()) return std::nullopt;
    const std::string typed = words[first];
    const std::string name = typed.rfind("--", 0) == 0 ? typed.substr(0, typed.find('=')) : typed.substr(0, 2);
    const CLI::App& judge = command ? *command : app;
    if (command && command->get_option_no_throw(name))
        // Only the options of the run go before the command word.
        return toldWithUsageLine(judge,
                                 name + " is an option of " + command->get_name() + ": it goes after the command word");
    if (const std::string takers = takersOf(app, name); !takers.empty())
        return toldWithUsageLine(judge, nameOf(judge) + " takes no " + name + "; " + takers +
                                            (takers.find(" and ") == std::string::npos ? " takes it" : " take it"));
    if (const std::string near = nearestName(name, optionNamesOf(judge)); !near.empty())
        return toldWithUsageLine(judge, "unknown option " + name + ": did you mean '" + near + "'?");
    // The editor, with nothing near: its whole usage, as for a word that is no command.
    if (!command)
        return usageFailure(std::string(programName) + ": unknown option " + printable(name) + "\n" + app.help());
    return toldWithUsageLine(judge, "unknown option " + name);
}

// An option given more often than it is taken ("--port A --port B"): one line
// that names it and how often it may be given, then the command's usage line.
// None when no option was given too often.
std::optional<Parsed> givenTooOften(const CLI::App& app) {
    const CLI::App* command = givenCommand(app);
    for (const CLI::App* part : {command, &app}) {
        if (part == nullptr) continue;
        for (const CLI::Option* option : part->get_options()) {
            if (option->get_multi_option_policy() != CLI::MultiOptionPolicy::Throw) continue;
            const std::size_t most = static_cast<std::size_t>(std::max(option->get_items_expected_max(), 1));
            const std::size_t count = option->count();
            if (count <= most) continue;
            const std::string name = option->get_name();
            const CLI::App& judge = command ? *command : app;
            const std::string taker = command ? command->get_name() : std::string(programName);
            if (most > 1)
                return toldWithUsageLine(judge, name + " takes at most " + std::to_string(most) + " values, not " +
                                                    std::to_string(count));
            const std::string times = count == 2 ? "twice" : std::to_string(count) + " times";
            return toldWithUsageLine(judge, name + " is given " + times + "; " + taker +
                                                (name == "--port" ? " takes one radio" : " takes it once"));
        }
    }
    return std::nullopt;
}

// Whether the option `name` was given, to the editor or to the command.
bool given(const CLI::App& app, const std::string& name) {
    if (const CLI::Option* option = app.get_option_no_throw(name); option && option->count() > 0) return true;
    const CLI::App* command = givenCommand(app);
    const CLI::Option* option = command ? command->get_option_no_throw(name) : nullptr;
    return option && option->count() > 0;
}

// Any option of the command line named `name` ("--trace", "-q"): the
// editor's or a command's; none when no part of the command line has one.
const CLI::Option* anyOption(const CLI::App& app, const std::string& name) {
    if (const CLI::Option* option = app.get_option_no_throw(name)) return option;
    for (const CLI::App* command : app.get_subcommands({}))
        if (const CLI::Option* option = command->get_option_no_throw(name)) return option;
    return nullptr;
}

// Whether `name` is an option of the run: one of the editor's but its help
// and version, or one a command takes among its options of the run.
bool isRunOption(const CLI::App& app, const std::string& name) {
    if (name == "-h" || name == "--help" || name == "--version") return false;
    if (app.get_option_no_throw(name)) return true;
    for (const CLI::App* command : app.get_subcommands({}))
        if (const CLI::Option* option = command->get_option_no_throw(name))
            if (option->get_group() == runOptionsGroup) return true;
    return false;
}

// The options of the run given before the command word go behind it, so
// that "zok-editor --trace t.log -q read" is "zok-editor read --trace t.log
// -q": the command takes them there, or says that it does not. What else
// stands before the word (the editor's file, --help, an option of a command)
// stays where it is, and a command line without a command word, or with a
// word before it that is no option known, is left as it is.
std::vector<std::string> runOptionsBehindTheCommand(const CLI::App& app, const std::vector<std::string>& words) {
    std::vector<std::string> before;
    std::vector<std::string> moved;
    std::vector<std::size_t> quiet; // where "-q" is among the moved, as an option (not a value)
    for (std::size_t at = 0; at < words.size(); ++at) {
        const std::string& word = words[at];
        bool isCommand = false;
        for (const CLI::App* command : app.get_subcommands({})) isCommand = isCommand || command->check_name(word);
        if (isCommand) {
            std::vector<std::string> result = before;
            result.push_back(word);
            // Before the word -q is the run's --quiet; diff's own -q is --brief.
            if (word == "diff")
                for (std::size_t q : quiet) moved[q] = "--quiet";
            result.insert(result.end(), moved.begin(), moved.end());
            result.insert(result.end(), words.begin() + static_cast<std::ptrdiff_t>(at) + 1, words.end());
            return result;
        }
        const bool longOption = word.size() > 2 && word.rfind("--", 0) == 0;
        const bool shortOption = word.size() == 2 && word[0] == '-' && word[1] != '-';
        if (!longOption && !shortOption) return words;
        const std::string name = word.substr(0, word.find('='));
        const CLI::Option* option = anyOption(app, name);
        if (option == nullptr) return words;
        std::vector<std::string>& into = isRunOption(app, name) ? moved : before;
        if (&into == &moved && word == "-q") quiet.push_back(moved.size());
        into.push_back(word);
        if (option->get_expected_max() > 0 && word.find('=') == std::string::npos && at + 1 < words.size())
            into.push_back(words[++at]);
    }
    return words;
}

// --guard says how fast the fast pace goes; with the described pacing it has nothing to say.
bool guardWithoutFastPace(const CLI::App& app, const Invocation& invocation) {
    if (invocation.pace.pace == "fast") return false;
    for (const CLI::App* command : app.get_subcommands())
        if (const CLI::Option* guard = command->get_option_no_throw("--guard"); guard && guard->count() > 0)
            return true;
    return false;
}

// The whole command line; parsing and the definition the manual page and the
// completions are checked against are built by this one function.
void defineCommandLine(CLI::App& app, Invocation& invocation) {
    app.description(editorDescription + "\nWithout a command the editor starts (with FILE loaded, when given).");
    app.set_help_flag();
    OptionDeclarations editor;
    addEditorOptions(editor, invocation.options);
    declareOn(app, editor);
    for (const CommandEntry* entry : commandTable()) {
        CLI::App* command = addCommand(app, std::string(entry->name), std::string(entry->help));
        if (!entry->listed) command->group("");
        OptionDeclarations declared;
        entry->declare(declared, invocation);
        declareOn(*command, declared);
    }
    app.require_subcommand(0, 1);
    app.footer("Exit status: 0 done, 1 a radio or file failure (diff: the two differ), 2 a wrong command line, "
               "130 stopped by Ctrl-C.\nzok-editor COMMAND --help tells more of each command.");
    // A command the help does not list tells the exit statuses itself.
    for (const CommandEntry* entry : commandTable())
        if (!entry->listed) app.get_subcommand(std::string(entry->name))->footer(app.get_footer());
}

// Named options whose value is a radio file; the positional arguments of
// every command are radio files (or, for diff, a port: radio) too.
bool takesRadioFile(const CLI::Option& option) {
    for (const std::string& name : option.get_lnames())
        if (name == "output" || name == "base") return true;
    return false;
}

// The values a member check names: CLI11 describes it as "{text,json}".
std::vector<std::string> choicesOf(CLI::Option& option) {
    std::vector<std::string> choices;
    try {
        std::string text = option.get_validator()->get_description();
        if (text.size() < 2 || text.front() != '{' || text.back() != '}') return choices;
        text = text.substr(1, text.size() - 2);
        for (std::size_t at = 0; at <= text.size();) {
            std::size_t comma = std::min(text.find(',', at), text.size());
            if (comma > at) choices.push_back(text.substr(at, comma - at));
            at = comma + 1;
        }
    } catch (const CLI::OptionNotFound&) {
        // no check: any value
    }
    return choices;
}

OptionDefinition definitionOf(CLI::Option& option) {
    OptionDefinition definition;
    definition.description = option.get_description();
    if (option.get_positional()) {
        definition.names.push_back(option.get_name());
        definition.valueName = option.get_type_name();
        definition.repeatable = option.get_items_expected_max() > 1;
        // A radio file (FILE, IN, OUT), or a radio by its port (diff's A and
        // B); any other argument (KEY=VALUE) has nothing to offer.
        const std::string& type = definition.valueName;
        const std::string& text = definition.description;
        if (text.find("port:") != std::string::npos)
            definition.kind = ValueKind::radioFileOrPort;
        else if (type == "FILE" || type == "IN" || type == "OUT" || text.find("radio file") != std::string::npos)
            definition.kind = ValueKind::radioFile;
        else
            definition.kind = ValueKind::other;
        return definition;
    }
    for (const std::string& name : option.get_snames()) definition.names.push_back("-" + name);
    for (const std::string& name : option.get_lnames()) definition.names.push_back("--" + name);
    if (option.get_expected_max() == 0) return definition; // a flag
    definition.repeatable =
        option.get_items_expected_max() > 1 || option.get_multi_option_policy() == CLI::MultiOptionPolicy::TakeAll;
    definition.valueName = option.get_type_name();
    definition.choices = choicesOf(option);
    const std::string& type = definition.valueName;
    if (!definition.choices.empty())
        definition.kind = ValueKind::choice;
    else if (takesRadioFile(option))
        definition.kind = ValueKind::radioFile;
    else if (type == "DEVICE" || type == "PORT")
        definition.kind = ValueKind::device;
    else if (type == "DIR")
        definition.kind = ValueKind::directory;
    else if (type == "FILE" || type == "DEST")
        definition.kind = ValueKind::anyFile;
    else
        definition.kind = ValueKind::other;
    return definition;
}

CommandDefinition definitionOf(CLI::App& command, const std::string& name) {
    CommandDefinition definition;
    definition.name = name;
    if (const CommandEntry* entry = commandNamed(name); entry && !name.empty()) definition.listed = entry->listed;
    definition.description = command.get_description();
    for (CLI::Option* option : command.get_options()) {
        OptionDefinition one = definitionOf(*option);
        (option->get_positional() ? definition.arguments : definition.options).push_back(std::move(one));
    }
    return definition;
}

} // namespace

// The options of the run mean what they mean for the editor.
void addRunOptions(OptionDeclarations& command, Invocation& invocation, const std::string& quietNames) {
    const std::size_t before = command.declared().size();
    addPortOptions(command, invocation.options);
    addLineOptions(command, invocation.options);
    command.flag(quietNames, invocation.quiet, "no progress and no line of success").noValue();
    command
        .option("--pace", invocation.pace.pace,
                "fast: each word as soon as the radio has answered it, falling back word by word to the "
                "described pacing when the radio needs it; described: the fixed waits of the editor "
                "(default described)")
        .oneOf({"fast", "described"})
        .typeName("PACE");
    command
        .option("--guard", invocation.pace.guardMs,
                "with --pace fast, the pause after each write's echo before the next request (0 to 1000, "
                "default 10)")
        .between(0, 1000)
        .typeName("MS");
    for (std::size_t at = before; at < command.declared().size(); ++at) command.declared()[at].group(runOptionsGroup);
    command.footer = quietNames == "-q,--quiet"
                         ? "Run options may come before the command word too."
                         : "Run options may come before the command word too; there -q is --quiet.";
}

void addFormatOption(OptionDeclarations& command, const std::string& name, std::string& format,
                     const std::string& what) {
    command.option(name, format, what).oneOf(formatNames(), true).typeName("FORMAT");
}

programming::Pacing pacingOf(const Invocation& invocation) {
    programming::Pacing pacing;
    pacing.pace = invocation.pace.pace == "fast" ? programming::Pace::fast : programming::Pace::described;
    pacing.guardSeconds = invocation.pace.guardMs / 1000.0;
    return pacing;
}

std::vector<CommandDefinition> commandLineDefinition() {
    Invocation invocation;
    CLI::App app("", programName);
    defineCommandLine(app, invocation);
    std::vector<CommandDefinition> commands{definitionOf(app, "")};
    for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; }))
        commands.push_back(definitionOf(*command, command->get_name()));
    return commands;
}

std::vector<std::string> radioFileExtensions() {
    // ".FIL, .toml, .csv or .json": every word that starts with a point.
    std::vector<std::string> extensions;
    std::string word;
    for (char c : knownExtensions() + " ") {
        if (c == ' ' || c == ',') {
            if (word.size() > 1 && word[0] == '.') extensions.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return extensions;
}

Parsed parseCommandLine(int argc, const char* const* argv, bool inputIsTerminal) {
    Invocation invocation;
    CLI::App app("", programName);
    defineCommandLine(app, invocation);
    const std::vector<std::string> words =
        runOptionsBehindTheCommand(app, std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    std::vector<const char*> arguments{programName};
    for (const std::string& word : words) arguments.push_back(word.c_str());
    try {
        app.parse(static_cast<int>(arguments.size()), arguments.data());
    } catch (const CLI::CallForHelp&) {
        Parsed parsed;
        parsed.out = usageOf(app);
        return parsed;
    } catch (const CLI::ParseError& error) {
        const std::string what = error.what();
        // A misspelt command is told first: the options after it were meant for it.
        if (what.find("did you mean '") == std::string::npos)
            if (std::optional<Parsed> unknown = unknownOption(app, words)) return *unknown;
        if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr)
            if (std::optional<Parsed> tooOften = givenTooOften(app)) return *tooOften;
        return usageError(app, what);
    }
    if (invocation.options.help) {
        Parsed parsed;
        parsed.out = app.help();
        return parsed;
    }
    if (invocation.options.version) {
        Parsed parsed;
        parsed.out = std::string(programName) + " " + versionText + "\n";
        return parsed;
    }
    const CommandEntry* entry = entryOf(app);
    if (entry) invocation.command = Command{entry->name};
    invocation.options.com1Given = given(app, "--com1");
    if (guardWithoutFastPace(app, invocation)) return usageError(app, "--guard goes with --pace fast");
    if (entry && !invocation.options.file.empty())
        return usageError(app, "a radio file for the editor and a command cannot go together");
    if (const std::string problem = standardStreamProblem(invocation); !problem.empty())
        return usageError(app, problem);
    // What the options say against each other is known before any radio is read, not after.
    if (entry)
        if (const std::string problem = entry->conflicts(invocation, inputIsTerminal); !problem.empty())
            return usageError(app, problem);
    completeOptions(invocation.options);
    Parsed parsed;
    parsed.invocation = std::move(invocation);
    return parsed;
}

// The editor's options are parsed here too, by the parser of the whole command line.
std::variant<Options, std::string> parseOptions(int argc, const char* const* argv) {
    Options options;
    CLI::App app(editorDescription, "zok-editor");
    app.set_help_flag();
    OptionDeclarations editor;
    addEditorOptions(editor, options);
    declareOn(app, editor);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return std::string(error.what());
    }
    completeOptions(options);
    return options;
}

} // namespace zok::cli
