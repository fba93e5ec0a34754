#pragma once
// The command line: the editor (no subcommand, or a radio file to start
// with) or one of the commands that work from scripts.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/EditorOptions.h"
#include "programming/Pacing.h"
#include "programming/Ports.h"

namespace zok::cli {

// A command by its word (the table of commands holds every one); the editor
// has none. The commands named here are those whose records the invocation
// holds; any other is known by its word alone.
struct Command {
    std::string_view name;
    bool operator==(const Command&) const = default;
    static const Command editor, read, write, show, diff, check, convert, ports, set, serve;
};
inline constexpr Command Command::editor{};
inline constexpr Command Command::read{"read"};
inline constexpr Command Command::write{"write"};
inline constexpr Command Command::show{"show"};
inline constexpr Command Command::diff{"diff"};
inline constexpr Command Command::check{"check"};
inline constexpr Command Command::convert{"convert"};
inline constexpr Command Command::ports{"ports"};
inline constexpr Command Command::set{"set"};
inline constexpr Command Command::serve{"serve"};

struct ReadArgs {
    bool operator==(const ReadArgs&) const = default;
    std::string port;   // a device, or "COM1:"/"COM2:"; empty: the device behind COM1:
    std::string output; // the file to write; empty: the page on standard output; "-": standard output in `format`
    std::string format; // with "-": fil, toml, json, csv or hex
};

struct WriteArgs {
    bool operator==(const WriteArgs&) const = default;
    std::string file;               // "-": standard input, in `format`
    std::string format;             // with "-": fil, toml, json, csv or hex
    std::vector<std::string> ports; // one radio per port, written at once; empty: COM1:
    bool keepId = false;            // RDYID: the radio keeps its own ID words
    bool writeOptionWords = false;  // EEPROM locations 4 to 7 are written too
    bool quietLink = false;         // the user QUIETLINK bit is set
    std::string backup;             // a directory for each radio's old programming; empty: the user's own
    bool noBackup = false;          // no radio's old programming is kept
    bool verify = false;            // read each radio back and compare every word
    bool yes = false;               // no confirmation
    bool dryRun = false;            // read each radio and show what would change; write nothing
    bool fitChannels = false;       // a 2-channel radio takes the first channels of a larger plan
    std::string idFrom;             // the first of the IDs the radios get, in the order of their ports
    std::string base;      // a CSV list's settings, ID and option words for every radio; empty: each radio's own
    bool renumber = false; // CSV rows in file order, whatever their Location
    bool watch = false;    // write each radio as its adapter is plugged in, until Ctrl-C
    std::string watchDir;  // the folder watched instead of /dev and /dev/serial/by-id
    std::string match;     // only names matching this pattern count; empty: the adapters' names
    int count = 0;         // end once this many radios are written; 0: no end
    std::string log;       // a file that gets one JSON line per radio; empty: none
};

struct ShowArgs {
    bool operator==(const ShowArgs&) const = default;
    std::string file;
    std::string format = "text"; // "text" (the printout's lines) or "json"
    std::string inputFormat;     // the format of "-" (standard input): fil, toml, json, csv or hex
};

struct DiffArgs {
    bool operator==(const DiffArgs&) const = default;
    std::string first; // a file, or "port:DEVICE" for a radio
    std::string second;
    bool brief = false; // -q: one line when they differ, nothing when alike
};

struct CheckArgs {
    bool operator==(const CheckArgs&) const = default;
    std::string file;    // "-": standard input, in `format`
    std::string format;  // with "-": fil, toml, json, csv or hex
    bool strict = false; // warnings fail the check too
    // For a channel list: the radio it goes onto, a file or an empty radio of
    // a band (none: the band its rows fall in).
    std::string base;
    std::string band;
    int channels = 14;
};

struct ConvertArgs {
    bool operator==(const ConvertArgs&) const = default;
    std::string in;    // "-": standard input
    std::string out;   // "-": standard output
    std::string base;  // the page a CSV file's channels go onto
    std::string band;  // or an empty radio of this band, "vhf" or "uhf"
    int channels = 14; // and this many channels
    bool skipUnfit = false;
    bool renumber = false; // CSV rows in file order, whatever their Location
    // The format of the side that is "-" (with both, of standard input), and
    // of standard output when both are.
    std::string format;
    std::string outputFormat;
};

struct PortsArgs {
    bool operator==(const PortsArgs&) const = default;
    std::string format = "text";    // "text" (a line each) or "json"
    std::vector<std::string> probe; // ports to wake and ask for band, channels and ID
    bool probeUsb = false;          // probe every USB serial adapter too
};

// --pace and --guard: how the word loops of a command's transfers go (the
// editor always goes at the described pacing).
struct PaceArgs {
    bool operator==(const PaceArgs&) const = default;
    std::string pace = "described"; // or "fast"
    int guardMs = 10;               // fast pace: the pause after each write's echo, in milliseconds
};

struct SetArgs {
    bool operator==(const SetArgs&) const = default;
    std::string file;
    std::vector<std::string> assignments; // "KEY=VALUE", as the radio text file names the fields
};

// serve: the bench in a browser.
struct ServeArgs {
    bool operator==(const ServeArgs&) const = default;
    std::string file;                      // a radio file the page starts with; empty: the default page
    std::string listen = "127.0.0.1:8454"; // HOST:PORT; port 0 picks a free one
    std::string dir;                       // the only folder whose files are served; empty: the current one
    bool allowRemote = false;              // a listen address other machines can reach
};

// A command's own record of its options, compared by what it holds.
struct OwnArgs {
    std::shared_ptr<void> args;
    bool (*same)(const void* one, const void* other) = nullptr;
    bool operator==(const OwnArgs& other) const {
        return same == other.same && (args == other.args || (args && other.args && same(args.get(), other.args.get())));
    }
};

struct Invocation {
    bool operator==(const Invocation&) const = default;
    Command command = Command::editor;
    Options options;    // the editor's options; the cable options serve the commands too
    bool quiet = false; // no progress and no line of success
    PaceArgs pace;
    ReadArgs read;
    WriteArgs write;
    ShowArgs show;
    DiffArgs diff;
    CheckArgs check;
    ConvertArgs convert;
    PortsArgs ports;
    SetArgs set;
    ServeArgs serve;
    // The records of commands that keep their options to themselves, by the
    // command's word (see ownArgs in CommandTable.h).
    std::map<std::string, OwnArgs> own;
};

// What parsing gives: an invocation to run, or a status to exit with at once
// and the texts for standard output (help, version) and standard error
// (what was wrong, then the usage).
struct Parsed {
    std::optional<Invocation> invocation;
    int exitStatus = 0;
    std::string out;
    std::string err;
};

// With no terminal on standard input, nobody can answer the question before
// a write: `write` then needs --yes.
Parsed parseCommandLine(int argc, const char* const* argv, bool inputIsTerminal = true);

// The pacing of the transfers the invocation asks for.
programming::Pacing pacingOf(const Invocation& invocation);

// The command line's own definition, as the parser holds it: what the manual
// page must describe and what the shell completions offer, so neither can
// fall behind the options.
enum class ValueKind {
    none,            // a flag
    radioFile,       // a radio file, by the extensions of the formats
    radioFileOrPort, // a radio file, or port:DEVICE for a radio (diff)
    anyFile,         // any file (a trace, a printer destination)
    directory,       // a directory
    device,          // a serial device, or COM1:/COM2:
    choice,          // one of `choices`
    other,           // anything else (a drive mapping, a number)
};

struct OptionDefinition {
    std::vector<std::string> names; // "--port", "-o", "--output"; for an argument its value name
    std::string valueName;          // what the help calls the value (FILE, DEVICE); empty for a flag
    ValueKind kind = ValueKind::none;
    bool repeatable = false;          // may be given more than once (--port of write, --drive)
    std::vector<std::string> choices; // the values of a choice
    std::string description;
};

struct CommandDefinition {
    std::string name; // "read", ...; empty for the editor (no command word)
    std::string description;
    bool listed = true;                      // offered among the commands (completion itself is not)
    std::vector<OptionDefinition> options;   // what starts with - or --
    std::vector<OptionDefinition> arguments; // the positional arguments, in order
};

// The editor first, then every command in the order of the help.
std::vector<CommandDefinition> commandLineDefinition();

// The extensions of the radio file formats: ".FIL", ".toml", ...
std::vector<std::string> radioFileExtensions();

} // namespace zok::cli
