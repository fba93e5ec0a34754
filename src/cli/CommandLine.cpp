#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <set>

#include "cli/Completion.h"
#include "core/Printable.h"
#include "programming/Backup.h"
#include "cli/StandardStreams.h"
#include "formats/RadioFile.h"
#include "core/Version.h"

namespace zok::cli {

namespace {

const char* const programName = "zok-editor";

// A count of radios is written in decimal digits: "0x10" or "1e2" is no count.
std::string decimalCount(const std::string& value) {
    if (!value.empty() && std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }))
        return "";
    return "a number of radios, in digits";
}

// The help's heading of the options of the run on a command: the editor's
// port and cable options, -q and the pacing. They may come before the
// command word too.
const std::string runOptionsGroup = "Run options";

// The options of the run, on every command that talks to a radio; they mean
// what they mean for the editor. diff spells its quiet "--quiet" alone: its
// -q is --brief.
void addCableOptions(CLI::App& command, Invocation& invocation, const std::string& quietNames = "-q,--quiet") {
    const std::size_t before = command.get_options().size();
    addPortOptions(command, invocation.options);
    addLineOptions(command, invocation.options);
    command.add_flag(quietNames, invocation.quiet, "no progress and no line of success")->disable_flag_override();
    command
        .add_option("--pace", invocation.pace.pace,
                    "fast: each word as soon as the radio has answered it, falling back word by word to the "
                    "described pacing when the radio needs it; described: the fixed waits of the editor "
                    "(default described)")
        ->check(CLI::IsMember({"fast", "described"}))
        ->type_name("PACE");
    command
        .add_option("--guard", invocation.pace.guardMs,
                    "with --pace fast, the pause after each answer before the next request (0 to 1000, default 10)")
        ->check(CLI::Range(0, 1000))
        ->type_name("MS");
    const std::vector<CLI::Option*> options = command.get_options();
    for (std::size_t at = before; at < options.size(); ++at) options[at]->group(runOptionsGroup);
    command.footer(quietNames == "-q,--quiet"
                       ? "Run options may come before the command word too."
                       : "Run options may come before the command word too; there -q is --quiet.");
}

// --format (or --input-format, --output-format) for a radio file that is "-":
// standard input or output have no extension to tell it.
void addFormatOption(CLI::App& command, const std::string& name, std::string& format, const std::string& what) {
    command.add_option(name, format, what)->check(CLI::IsMember(formatNames(), CLI::ignore_case))->type_name("FORMAT");
}

CLI::App* addCommand(CLI::App& app, const std::string& name, const std::string& description) {
    CLI::App* command = app.add_subcommand(name, description);
    command->set_help_flag("-h,--help", "this text");
    return command;
}

void addCommands(CLI::App& app, Invocation& invocation) {
    CLI::App* read = addCommand(app, "read", "read the radio (16 or 64 words) into FILE, or show its page");
    read->add_option(
            "--port", invocation.read.port,
            "the radio's serial device, or COM1: or COM2: (default: ZOK_EDITOR_PORT, else the config file's port)")
        ->type_name("DEVICE")
        ->check(notEmpty);
    read->add_option("-o,--output", invocation.read.output,
                     "the file to write (.FIL, .toml, .json, .csv, or .hex for the words exactly, by its "
                     "extension; - for standard output, with --format); without it the page goes to standard "
                     "output")
        ->type_name("FILE")
        ->check(notEmpty);
    addFormatOption(*read, "--format", invocation.read.format,
                    "with -o - (standard output): the format written (fil, toml, json, csv or hex, as the extensions)");
    addCableOptions(*read, invocation);

    CLI::App* write = addCommand(app, "write", "write FILE to the radio, or to several radios at once");
    write->add_option("file", invocation.write.file, "the radio file to write; - for standard input (with --format)")
        ->required()
        ->type_name("FILE")
        ->check(notEmpty);
    addFormatOption(*write, "--format", invocation.write.format,
                    "with FILE - (standard input): its format (fil, toml, json, csv or hex, as the extensions); "
                    "--yes is then needed");
    write
        ->add_option("--port", invocation.write.ports,
                     "a radio's serial device, or COM1: or COM2:; repeat it to write several radios at once "
                     "(default: ZOK_EDITOR_PORT, else the config file's port)")
        ->type_name("DEVICE")
        ->take_all()
        ->check(notEmpty);
    write->add_flag("--keep-id", invocation.write.keepId, "each radio keeps its own ID (RDYID)")
        ->disable_flag_override();
    write
        ->add_flag("--write-option-words", invocation.write.writeOptionWords,
                   "also write EEPROM locations 4 to 7, the option words (left alone without it)")
        ->disable_flag_override();
    write->add_flag("--quietlink", invocation.write.quietLink, "enable the user QUIETLINK (off without it)")
        ->disable_flag_override();
    write
        ->add_option("--backup", invocation.write.backup,
                     "read each radio first and keep its words in DIR, as a word file (.hex) named by its ID, "
                     "its port and the time, with a .FIL beside it when its texts give back the same words")
        ->type_name("DIR")
        ->check(notEmpty);
    write
        ->add_flag("--fit-channels", invocation.write.fitChannels,
                   "a 2-channel radio takes channels 1 and 2 of a plan that uses more, and its line says what was "
                   "left out (refused without it)")
        ->disable_flag_override();
    write
        ->add_option(
            "--id-from", invocation.write.idFrom,
            "give the radios the IDs NNNNNNN, NNNNNNN+1, ... in the order of their --port options, or with --watch "
            "in the order they are plugged in")
        ->type_name("NNNNNNN")
        ->check(notEmpty);
    write
        ->add_option("--base", invocation.write.base,
                     "a CSV channel list goes with the settings, ID and option words of FILE on every radio "
                     "(without it each radio is read first and keeps its own)")
        ->type_name("FILE")
        ->check(notEmpty);
    write
        ->add_flag("--renumber", invocation.write.renumber,
                   "CSV rows fill channels 1, 2, 3 ... in file order, whatever their Location")
        ->disable_flag_override();
    write->add_flag("--verify", invocation.write.verify, "read each radio back and compare every word")
        ->disable_flag_override();
    write->add_flag("-y,--yes", invocation.write.yes, "write without asking (needed when not on a terminal)")
        ->disable_flag_override();
    write
        ->add_flag("--dry-run", invocation.write.dryRun,
                   "read each radio and show what the write would change, as diff does; nothing is written "
                   "(exit 0 no change, 1 changes, 2 trouble)")
        ->disable_flag_override();
    write
        ->add_flag("--watch", invocation.write.watch,
                   "wait for radios to be plugged in and write each one as it comes, until Ctrl-C")
        ->disable_flag_override();
    write
        ->add_option("--watch-dir", invocation.write.watchDir,
                     "with --watch: watch DIR for new devices instead of /dev and /dev/serial/by-id")
        ->type_name("DIR")
        ->check(notEmpty);
    write
        ->add_option("--match", invocation.write.match,
                     "with --watch: only device names matching GLOB count (default: the USB serial adapters)")
        ->type_name("GLOB")
        ->check(notEmpty);
    write->add_option("--count", invocation.write.count, "with --watch: end once N radios are written")
        ->check(decimalCount)
        ->check(CLI::PositiveNumber)
        ->type_name("N");
    write
        ->add_option("--log", invocation.write.log,
                     "append one JSON line per radio to FILE: time, port, IDs, file and its SHA-256, options, "
                     "words written, verification, backup, failure")
        ->type_name("FILE")
        ->check(notEmpty);
    addCableOptions(*write, invocation);

    CLI::App* show = addCommand(app, "show", "show a radio file's page as text (or JSON)");
    show->add_option("file", invocation.show.file, "the radio file; - for standard input (with --input-format)")
        ->required()
        ->type_name("FILE")
        ->check(notEmpty);
    show->add_option("--format", invocation.show.format, "text (the printout's 23 lines) or json (default text)")
        ->check(CLI::IsMember({"text", "json"}))
        ->type_name("FORMAT");
    addFormatOption(*show, "--input-format", invocation.show.inputFormat,
                    "with FILE - (standard input): the format it comes in (fil, toml, json, csv or hex, as the "
                    "extensions); --format names what show prints");

    CLI::App* diff = addCommand(app, "diff", "what differs between two radios or files; exit 1 when they differ");
    diff->add_option("first", invocation.diff.first, "a radio file, or port:DEVICE for a radio")
        ->required()
        ->type_name("A")
        ->check(notEmpty);
    diff->add_option("second", invocation.diff.second, "a radio file, or port:DEVICE for a radio")
        ->required()
        ->type_name("B")
        ->check(notEmpty);
    diff->add_flag("-q,--brief", invocation.diff.brief,
                   "only say whether they differ: one line when they do, nothing when they are alike; no progress")
        ->disable_flag_override();
    addCableOptions(*diff, invocation, "--quiet");
    diff->get_option("--quiet")->description("no progress; the differences are still listed");

    CLI::App* check = addCommand(app, "check", "check every value of a radio file; exit 1 on any problem");
    check->add_option("file", invocation.check.file, "the radio file; - for standard input (with --format)")
        ->required()
        ->type_name("FILE")
        ->check(notEmpty);
    addFormatOption(*check, "--format", invocation.check.format,
                    "with FILE - (standard input): its format (fil, toml, json, csv or hex, as the extensions)");
    check
        ->add_flag("--strict", invocation.check.strict,
                   "exit 1 on warnings too (values a radio holds that the keyboard would not take)")
        ->disable_flag_override();

    CLI::App* convert = addCommand(app, "convert", "convert a radio file into another format, by the extensions");
    convert->add_option("in", invocation.convert.in, "the file to read; - for standard input")
        ->required()
        ->type_name("IN")
        ->check(notEmpty);
    convert->add_option("out", invocation.convert.out, "the file to write; never IN itself; - for standard output")
        ->required()
        ->type_name("OUT")
        ->check(notEmpty);
    addFormatOption(*convert, "--format", invocation.convert.format,
                    "the format of IN or OUT, whichever is - (standard input or output: fil, toml, json, csv or "
                    "hex, as the extensions); with both -, of IN");
    addFormatOption(*convert, "--output-format", invocation.convert.outputFormat,
                    "the format of OUT when it is - (standard output); needed when IN is - too");
    convert
        ->add_option("--base", invocation.convert.base,
                     "the radio file whose settings, ID and option words a CSV channel list goes with")
        ->type_name("FILE")
        ->check(notEmpty);
    convert
        ->add_option("--band", invocation.convert.band,
                     "instead of --base: a CSV channel list goes onto an empty radio of this band")
        ->check(CLI::IsMember({"vhf", "uhf"}))
        ->type_name("vhf|uhf");
    convert->add_option("--channels", invocation.convert.channels, "with --band: the radio's channels (default 14)")
        ->check(CLI::IsMember({2, 14}))
        ->type_name("14|2");
    convert
        ->add_flag("--renumber", invocation.convert.renumber,
                   "CSV rows fill channels 1, 2, 3 ... in file order, whatever their Location")
        ->disable_flag_override();
    convert
        ->add_flag("--skip-unfit", invocation.convert.skipUnfit,
                   "leave out CSV rows the radio cannot hold, and list them, instead of refusing the file")
        ->disable_flag_override();
}

void addPortsCommand(CLI::App& app, Invocation& invocation) {
    CLI::App* ports =
        addCommand(app, "ports", "list the serial devices (opening none), or probe named ones for a radio");
    ports->add_option("--format", invocation.ports.format, "text (a line each) or json (default text)")
        ->check(CLI::IsMember({"text", "json"}))
        ->type_name("FORMAT");
    ports
        ->add_option("--probe", invocation.ports.probe,
                     "wake the radio on each PORT and read its band, channels and ID (nothing is written)")
        ->type_name("PORT");
    ports->add_flag("--probe-usb", invocation.ports.probeUsb, "probe every USB serial adapter (never a built-in port)")
        ->disable_flag_override();
    addCableOptions(*ports, invocation);
}

void addSetCommand(CLI::App& app, Invocation& invocation) {
    CLI::App* set = addCommand(app, "set", "change settings or channels of a radio file in place, KEY=VALUE each");
    set->add_option("file", invocation.set.file, "the radio file, rewritten whole in its own format")
        ->required()
        ->type_name("FILE");
    set->add_option("values", invocation.set.assignments,
                    "priority_channel=3, channel.5.rx_freq=146.55, channel.5.tx_ql=D023, channel.7=empty: the "
                    "radio text file's names")
        ->required()
        ->type_name("KEY=VALUE")
        ->check(CLI::Validator(
            [](std::string& text) {
                const auto equals = text.find('=');
                return equals == std::string::npos || equals == 0 ? "KEY=VALUE wanted, not " + text : std::string();
            },
            "KEY=VALUE"));
}

void addServeCommand(CLI::App& app, Invocation& invocation) {
    CLI::App* serve = addCommand(app, "serve", "serve the bench in a browser: the page, the API and the jobs' events");
    serve->add_option("file", invocation.serve.file, "a radio file the page starts with")->type_name("FILE");
    serve
        ->add_option("--listen", invocation.serve.listen,
                     "HOST:PORT to listen on (default 127.0.0.1:8454; :0 a free port)")
        ->type_name("HOST:PORT");
    serve
        ->add_option("--dir", invocation.serve.dir,
                     "the only folder whose files the page may open and save (default the current one)")
        ->type_name("DIR");
    serve->add_flag("--allow-remote", invocation.serve.allowRemote,
                    "listen on an address other machines reach: the token is then the only guard");
}

Command commandOf(const CLI::App& app) {
    static const std::pair<const char*, Command> commands[] = {
        {"read", Command::read},   {"write", Command::write}, {"show", Command::show},
        {"diff", Command::diff},   {"check", Command::check}, {"convert", Command::convert},
        {"ports", Command::ports}, {"set", Command::set},     {"serve", Command::serve}};
    for (const auto& [name, command] : commands)
        if (app.got_subcommand(name)) return command;
    return Command::editor;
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
    addEditorOptions(app, invocation.options);
    addCommands(app, invocation);
    addPortsCommand(app, invocation);
    addSetCommand(app, invocation);
    addServeCommand(app, invocation);
    app.require_subcommand(0, 1);
    app.footer("Exit status: 0 done, 1 a radio or file failure (diff: the two differ), 2 a wrong command line, "
               "130 stopped by Ctrl-C.\nzok-editor COMMAND --help tells more of each command.");
}

// The shell completion script: a command of its own, not listed in the help.
CLI::App* addCompletionCommand(CLI::App& app, std::string& shell) {
    CLI::App* completion = addCommand(app, "completion", "print the bash or zsh completion script");
    completion->group("");
    completion->add_option("shell", shell, "bash or zsh")->required()->check(CLI::IsMember({"bash", "zsh"}));
    return completion;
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
    definition.description = command.get_description();
    for (CLI::Option* option : command.get_options()) {
        OptionDefinition one = definitionOf(*option);
        (option->get_positional() ? definition.arguments : definition.options).push_back(std::move(one));
    }
    return definition;
}

} // namespace

radio::Pacing pacingOf(const Invocation& invocation) {
    radio::Pacing pacing;
    pacing.pace = invocation.pace.pace == "fast" ? radio::Pace::fast : radio::Pace::described;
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
    std::string shell;
    CLI::App* completion = addCompletionCommand(app, shell);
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
    if (completion->parsed()) {
        Parsed parsed;
        parsed.out = completionScript(commandLineDefinition(), shell);
        return parsed;
    }
    invocation.command = commandOf(app);
    invocation.options.com1Given = given(app, "--com1");
    if (guardWithoutFastPace(app, invocation)) return usageError(app, "--guard goes with --pace fast");
    if (invocation.command != Command::editor && !invocation.options.file.empty())
        return usageError(app, "a radio file for the editor and a command cannot go together");
    if (const std::string problem = standardStreamProblem(invocation); !problem.empty())
        return usageError(app, problem);
    // Known before the radio is read, not after.
    const std::string& output = invocation.read.output;
    const ConvertArgs& convertArgs = invocation.convert;
    if (invocation.command == Command::convert && formatOfFile(convertArgs.in, convertArgs.format) == FileFormat::csv &&
        convertArgs.base.empty() && convertArgs.band.empty())
        return usageError(app, "convert " + inputName(convertArgs.in) +
                                   ": a channel list has no settings: give --base FILE (the radio's settings, ID and "
                                   "option words) or --band vhf|uhf [--channels 14|2] (an empty radio of that kind)");
    if (invocation.command == Command::convert && !convertArgs.base.empty() && !convertArgs.band.empty())
        return usageError(app, "--base and --band cannot go together: the base names its band");
    if (invocation.command == Command::read && !output.empty() && !isStandardStream(output) && !formatOf(output))
        return usageError(app, "-o " + output + ": the name must end in " + knownExtensions());
    if (invocation.command == Command::diff)
        for (const std::string* side : {&invocation.diff.first, &invocation.diff.second})
            if (*side == "port:") return usageError(app, "port: needs a device after it, as port:/dev/ttyUSB0");
    if (invocation.command == Command::write) {
        std::set<std::string> devices;
        for (const std::string& port : invocation.write.ports)
            if (!devices.insert(deviceOf(port, invocation.options)).second)
                return usageError(app, "the port " + port + " is named twice: one radio per port");
        const std::string& idFromText = invocation.write.idFrom;
        if (!idFromText.empty() && !programming::idFromAcceptable(idFromText))
            return usageError(app, "--id-from " + idFromText + ": an ID of 7 digits, as 0001234");
        if (!idFromText.empty() && invocation.write.keepId)
            return usageError(app, "--id-from and --keep-id cannot go together");
        // A watch with --count numbers that many radios; one without it, as far as the IDs go.
        const std::size_t radios = invocation.write.watch
                                       ? static_cast<std::size_t>(std::max(invocation.write.count, 1))
                                       : std::max<std::size_t>(invocation.write.ports.size(), 1);
        if (!idFromText.empty() && !programming::idFrom(idFromText, static_cast<int>(radios) - 1))
            return usageError(app, "--id-from " + idFromText + ": " + std::to_string(radios) +
                                       " radios would count past 9999999");
        const WriteArgs& write = invocation.write;
        if (!write.watch) {
            if (!write.watchDir.empty()) return usageError(app, "--watch-dir goes with --watch");
            if (!write.match.empty()) return usageError(app, "--match goes with --watch");
            if (write.count != 0) return usageError(app, "--count goes with --watch");
        } else {
            if (!write.ports.empty())
                return usageError(app, "--watch writes the radios as they are plugged in: give no --port with it");
            if (write.dryRun) return usageError(app, "--dry-run and --watch cannot go together");
        }
        if (write.dryRun && !write.log.empty())
            return usageError(app, "--log records what was written, and a dry run writes nothing");
        if (!invocation.write.yes && !invocation.write.dryRun && !inputIsTerminal)
            return usageError(app, "write asks before it writes, and standard input is no terminal: give --yes");
    }
    completeOptions(invocation.options);
    Parsed parsed;
    parsed.invocation = std::move(invocation);
    return parsed;
}

} // namespace zok::cli
